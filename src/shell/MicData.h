#pragma once
// A sound request, the payload of "PLAY_EFFECT", "PLAY_LobbyBGM" and "PLAY_IngameBGM": a clip name under
// "music/" and whether it loops. Sent boxed by value:
//
//   UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData("tap", false));
#include <string>
#include <utility>

struct MicData {
    std::string path;
    bool loop = false;

    MicData() = default;
    MicData(std::string path, bool loop) : path(std::move(path)), loop(loop) {}
};
