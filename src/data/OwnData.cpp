#include "data/OwnData.h"

#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Log.h"

using engine::Debug;
using engine::File;

std::string OwnData::FilePath() {
    return engine::Application::persistentDataPath() + "/ownData.txt";
}

bool OwnData::ReadFromDisk(OwnData& out) {
    std::string path = FilePath();
    out = OwnData{};
    bool ok = true;
    if (!File::Exists(path)) {
        Debug::Log("OwnData: no " + path + ", starting with the starting items");
    } else {
        std::string text, error;
        OwnData read;
        if (!File::ReadAllText(path, text)) {
            ok = false;
            error = "cannot read the file";
        } else if (!engine::JsonUtility::TryFromJson(text, read, &error)) {
            ok = false;
        }
        if (ok) {
            out = std::move(read);
        } else {
            Debug::LogError("OwnData: " + path + " is damaged (" + error +
                            "); starting with the starting items");
        }
    }
    out.Init();
    return ok;
}

void OwnData::Init() {
    if (!items.empty()) return;
    items = {{10101, 1, 101}, {20101, 1, 201}, {30101, 1, 301}};
}

bool OwnData::WriteToDisk() const {
    std::string path = FilePath();
    if (!File::CreateDirectory(engine::Application::persistentDataPath()) ||
        !File::WriteAllText(path, Tojson())) {
        Debug::LogError("Write To " + path + " Error! ErrorLog: the file could not be written");
        return false;
    }
    return true;
}

std::string OwnData::Tojson() const {
    return engine::JsonUtility::ToJson(*this);
}
