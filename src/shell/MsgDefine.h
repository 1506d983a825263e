#pragma once
// Ids of the queued message centre (a few repeat ids of MessageDefine with the same values).

class MsgDefine {
public:
    static constexpr const char* Msg_ShowBoxEff = "Msg_ShowBoxEff";
    static constexpr const char* Msg_EnableBlank = "Msg_EnableBlank";
    static constexpr const char* Msg_GiftBoxRefresh = "Msg_GiftBoxRefresh";
    static constexpr const char* Msg_RemoveGuide = "Msg_RemoveGuide";
    static constexpr const char* Msg_KeyBack = "Msg_KeyBack";
    static constexpr const char* Msg_Retry = "Msg_Retry";
    static constexpr const char* Msg_PaySuccess = "Msg_PaySuccess";
};
