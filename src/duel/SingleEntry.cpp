#include "duel/SingleEntry.h"

#include <any>
#include <string>

#include "engine/Log.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

void EnterFree(const SingleEntry& cell, int arena) {
    engine::Debug::Log("Data id Called" + std::to_string(cell.data.id));
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ClickEntryCell, MsgData(arena));
}

}  // namespace

void SingleEntry::OnVideoSuccessSingleEntryOnClickVideo1() {
    EnterFree(*this, 1);
}

void SingleEntry::OnVideoSuccessSingleEntryOnClickVideo2() {
    EnterFree(*this, 2);
}
