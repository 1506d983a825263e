/*
 * Builds resource paths from a fixed prefix and a number, without checking the number's range or
 * that the resource exists. The ladder names index an array instead, so they are bounds-checked
 * before the translation is looked up.
 */
#include "shell/ResourcesPathGetter.h"

#include <cstdint>

#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Log.h"

std::string ResourcesPathGetter::GetLadderIcon(int level) {
    return "ladder/ladder_" + std::to_string(level);
}

std::string ResourcesPathGetter::GetLadderIcon(const std::string& level) {
    return "ladder/ladder_" + level;
}

std::string ResourcesPathGetter::GetLadderFrame(int level) {
    return "head/head_frame_" + std::to_string(level);
}

std::string ResourcesPathGetter::GetLadderHead(int level) {
    // The number is shifted by 16: level 0 gives "head/head_16" and level 3 gives "head/head_19".
    return "head/head_" + std::to_string(level + 16);
}

std::string ResourcesPathGetter::GetLadderName(int level) {
    if (level < 0 || level >= static_cast<int>(ladderName.size())) {
        engine::Debug::LogError("GetLadderName: no ladder grade " + std::to_string(level));
        return "";
    }
    return engine::LocalizationManager::GetTranslation(ladderName[level]);
}

std::string ResourcesPathGetter::GetLadderName(const std::string& level) {
    int32_t grade = 0;
    if (!engine::TryParseInt(level, grade)) {
        engine::Debug::LogError("GetLadderName: no ladder grade " + level);
        return "";
    }
    // Parsed text still goes through the range check of the int overload.
    return GetLadderName(grade);
}

std::string ResourcesPathGetter::GetChestPathByQuality(int quality) {
    // Quality 0 gives "chest/ui_chest_2"; the open picture's path adds its suffix to this result.
    return "chest/ui_chest_" + std::to_string(quality + 2);
}

std::string ResourcesPathGetter::GetChestOpenPathByQuality(int quality) {
    return GetChestPathByQuality(quality) + "_open";
}
