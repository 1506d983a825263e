/*
 * Stores the section before sending the message, so that listeners find it already set.
 */
#include "shell/HomePageEnum.h"

#include "shell/MessageDefine.h"
#include "shell/MsgPayload.h"
#include "shell/UnsafeMsgCenter.h"

void HomePage::GoToShop(ShopPageEnum section) {
    shopGotoPage = section;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_HomeShowPage, MsgData(HomePageEnum::Shop));
}
