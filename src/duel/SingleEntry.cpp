#include "duel/SingleEntry.h"

#include <any>
#include <string>

#include "duel/OneVsOneGameConfig.h"
#include "engine/Log.h"
#include "platform/InterstitialController.h"
#include "platform/VideoRewardHandler.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

void EnterFree(const SingleEntry& cell, int arena) {
    engine::Debug::Log("Data id Called" + std::to_string(cell.data.id));
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ClickEntryCell, MsgData(arena));
}

// The card that asked is paid, wherever it sits.
template <void (SingleEntry::*Handler)()>
bool PayEntryCard() {
    SingleEntry* card = SingleEntry::me.Get();
    if (!card) return false;
    (card->*Handler)();
    return true;
}

}  // namespace

void SingleEntry::OnVideoSuccessSingleEntryOnClickVideo1() {
    EnterFree(*this, 1);
}

void SingleEntry::OnVideoSuccessSingleEntryOnClickVideo2() {
    EnterFree(*this, 2);
}

REGISTER_VIDEO_REWARD(SingleEntryOnClickVideo1,
                      PayEntryCard<&SingleEntry::OnVideoSuccessSingleEntryOnClickVideo1>);
REGISTER_VIDEO_REWARD(SingleEntryOnClickVideo2,
                      PayEntryCard<&SingleEntry::OnVideoSuccessSingleEntryOnClickVideo2>);
REGISTER_VIDEO_STATE_RESET(ArenaCards, [] { SingleEntry::clickedVideo = false; });

// The interstitial rules of joining an arena count the arena of the duel being set up.
[[maybe_unused]] static const bool kArenaConnected = [] {
    InterstitialController::CurrentArena = [] { return OneVsOneGameConfig::pvpEntry; };
    return true;
}();
