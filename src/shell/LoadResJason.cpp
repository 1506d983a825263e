/*
 * Maps a file-like name to a path under "json/" and returns that resource's text, with an empty
 * string standing for a missing one.
 */
#include "shell/LoadResJason.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Resources.h"

void LoadResJason::Awake() {
    _instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

std::string LoadResJason::LoadResourceTextfile(const std::string& name) const {
    static const std::string kExtension = ".json";
    std::string bare = name;
    // Both "login" and "login.json" end up as the path "json/login".
    for (size_t at = bare.find(kExtension); at != std::string::npos; at = bare.find(kExtension, at))
        bare.erase(at, kExtension.size());
    std::string path = "json/" + bare;
    auto text = engine::Resources::Load<engine::TextAsset>(path);
    if (!text) {
        engine::Debug::LogError("LoadResJason: no resource answer \"" + path + "\"");
        return "";
    }
    return text->text();
}
