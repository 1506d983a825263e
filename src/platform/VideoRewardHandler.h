#pragma once
// Remembers who asked for the rewarded video now playing, so that the advertising wrapper pays the right
// window when the video has been watched to the end. A window sets rewardType just before it asks.
//
// How a kind of video pays is registered by the feature that offers it, from its own .cpp:
//
//   REGISTER_VIDEO_REWARD(OnClickVideoCoin,
//                         (VideoRewardHandler::PayOpen<BonusWindow,
//                         &BonusWindow::OnVideoSuccessOnClickVideoCoin>));
//
// and a feature that keeps its own "a video was asked for" state registers what clears it whenever a video
// shows, hides, fails or ends (REGISTER_VIDEO_STATE_RESET).
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

enum class RewardType {
    None = 0,
    OnClickSingleVideo = 1,        // level win window
    OnClickVideo = 2,              // daily reward panel
    OnClickVideoCoin = 3,          // bonus panel, coins
    OnClickVideoCash = 4,          // bonus panel, cash
    SingleEntryOnClickVideo1 = 5,  // arena entry card 1
    SingleEntryOnClickVideo2 = 6,  // arena entry card 2
};

class VideoRewardHandler : public engine::MonoBehaviour {
public:
    // Pays a finished video; false when nobody is there to pay.
    using Payer = bool (*)();

    RewardType rewardType = RewardType::None;

    // Its object survives scene loads from its first frame on.
    void Start() override;

    // Return true so that they can initialise a static.
    static bool RegisterPayer(RewardType type, Payer pay);
    static bool RegisterVideoStateReset(void (*reset)());
    // The kind's payer, or null.
    static Payer PayerOf(RewardType type);
    // Runs every registered reset (the platform bridge, on each video show, hide, failure and end).
    static void ResetVideoState();

    // The first active component of type T in the scene: only an open window's panel is found.
    template <class T>
    static T* FindInScene() {
        for (engine::GameObject* root : engine::Engine::Roots())
            if (T* found = root->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    // A payer that calls the handler of the open T.
    template <class T, void (T::*Handler)()>
    static bool PayOpen() {
        T* owner = FindInScene<T>();
        if (!owner) return false;
        (owner->*Handler)();
        return true;
    }

private:
    static std::map<RewardType, Payer>& Payers();
    static std::vector<void (*)()>& Resets();
};

#define REGISTER_VIDEO_REWARD(TYPE, PAYER)                             \
    [[maybe_unused]] static const bool kVideoRewardRegistered_##TYPE = \
        VideoRewardHandler::RegisterPayer(RewardType::TYPE, PAYER)
#define REGISTER_VIDEO_STATE_RESET(NAME, RESET)                            \
    [[maybe_unused]] static const bool kVideoStateResetRegistered_##NAME = \
        VideoRewardHandler::RegisterVideoStateReset(RESET)
