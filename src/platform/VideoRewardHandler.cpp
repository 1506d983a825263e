#include "platform/VideoRewardHandler.h"

#include "engine/GameObject.h"

void VideoRewardHandler::Start() {
    engine::Object::DontDestroyOnLoad(gameObject());
}
