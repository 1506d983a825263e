/*
 * Keeps two tables filled by the registration macros: one payer for each reward type, and a list
 * of reset functions. They are looked up or run later, when a video changes state.
 */
#include "platform/VideoRewardHandler.h"

#include "engine/GameObject.h"

void VideoRewardHandler::Start() {
    engine::Object::DontDestroyOnLoad(gameObject());
}

// Built on first use, because registrations run while statics of other .cpp files initialise, in
// no fixed order between files.
std::map<RewardType, VideoRewardHandler::Payer>& VideoRewardHandler::Payers() {
    static std::map<RewardType, Payer> payers;
    return payers;
}

std::vector<void (*)()>& VideoRewardHandler::Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

// A second registration for the same type replaces the first.
bool VideoRewardHandler::RegisterPayer(RewardType type, Payer pay) {
    Payers()[type] = pay;
    return true;
}

bool VideoRewardHandler::RegisterVideoStateReset(void (*reset)()) {
    Resets().push_back(reset);
    return true;
}

VideoRewardHandler::Payer VideoRewardHandler::PayerOf(RewardType type) {
    auto it = Payers().find(type);
    return it == Payers().end() ? nullptr : it->second;
}

// Resets run in registration order, which is not fixed across files, so none may depend on
// another.
void VideoRewardHandler::ResetVideoState() {
    for (auto reset : Resets()) reset();
}
