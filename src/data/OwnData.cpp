/*
 * Loads and saves the owned equipment as JSON through engine::SaveFile. ReadFromDisk accepts the
 * file or its last good copy, and ends in Init, so the caller gets at least the starting items.
 */
#include "data/OwnData.h"

#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "engine/SaveFile.h"

using engine::Debug;
using engine::File;

std::string OwnData::FilePath() {
    return engine::Application::persistentDataPath() + "/ownData.txt";
}

bool OwnData::ReadFromDisk(OwnData& out) {
    std::string path = FilePath();
    // Cleared first, so that the missing and damaged cases leave an empty record for Init to fill.
    out = OwnData{};
    OwnData read;
    // The writer always writes "items": JSON without it is of another shape.
    auto isOwnData = [&read](const std::string& text) {
        engine::JsonValue json;
        OwnData parsed;
        if (!engine::TryParseJson(text, json) || !json.is_object() || !json.contains("items") ||
            !engine::TryFromJsonValue(json, parsed, engine::JsonReadPolicy::Utility()))
            return false;
        // Only a fully accepted text reaches read; a failed parse cannot leave half a list there.
        read = std::move(parsed);
        return true;
    };
    std::string text;
    bool ok = true;
    switch (engine::SaveFile::Read(path, isOwnData, text, "OwnData")) {
        case engine::SaveFile::Source::File:
        case engine::SaveFile::Source::LastGood:
            out = std::move(read);
            break;
        case engine::SaveFile::Source::Missing:
            Debug::Log("OwnData: no " + path + ", starting with the starting items");
            break;
        case engine::SaveFile::Source::Damaged:
            Debug::LogError("OwnData: " + path + " is damaged; starting with the starting items");
            ok = false;
            break;
    }
    // Runs after a successful read too: a valid file whose items list is empty also gets the
    // starting items.
    out.Init();
    return ok;
}

void OwnData::Init() {
    if (!items.empty()) return;
    // Each id is category * 100 + level: 101 * 100 + 1 = 10101, so all three start at level 1.
    items = {{10101, 1, 101}, {20101, 1, 201}, {30101, 1, 301}};
}

bool OwnData::WriteToDisk() const {
    std::string path = FilePath();
    // The folder must exist before the write; if creating it fails, the write is not tried.
    if (!File::CreateDirectory(engine::Application::persistentDataPath()) ||
        !engine::SaveFile::Write(path, Tojson())) {
        Debug::LogError("Write To " + path + " Error! ErrorLog: the file could not be written");
        return false;
    }
    return true;
}

std::string OwnData::Tojson() const {
    return engine::JsonUtility::ToJson(*this);
}
