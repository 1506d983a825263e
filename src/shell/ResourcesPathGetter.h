#pragma once
// Resource paths of the ladder, head and chest pictures. Numbers are written in decimal without leading
// zeros; the text overloads take the number as text and give the same paths.
#include <array>
#include <string>

class ResourcesPathGetter {
public:
    // Localisation terms of the ladder grades 0 to 6, translated on use.
    static inline const std::array<std::string, 7> ladderName = {
        "Beginner",      "Junior Archer", "Intermediate Archer", "Senior Archer", "Professional Archer",
        "Expert Archer", "Top Archer",
    };

    static std::string GetLadderIcon(int level);  // "ladder/ladder_<level>"
    static std::string GetLadderIcon(const std::string& level);
    static std::string GetLadderFrame(int level);  // "head/head_frame_<level>"
    static std::string GetLadderHead(int level);   // "head/head_<level + 16>"
    // The translation of ladderName[level]; a grade outside 0..6 (or a text that is no number) gives an
    // empty text and an error line.
    static std::string GetLadderName(int level);
    static std::string GetLadderName(const std::string& level);
    static std::string GetChestPathByQuality(int quality);      // "chest/ui_chest_<quality + 2>"
    static std::string GetChestOpenPathByQuality(int quality);  // "chest/ui_chest_<quality + 2>_open"
};
