#pragma once
// The about page (window About = 2, TOLVA channel only): the maker's WeChat official account, the
// customer-service telephone and the support e-mail, each handed to the platform. While shown it answers
// "Msg_NoWechat" (the platform found no WeChat app) with a tip. Its texts are the maker's fixed Chinese
// texts, the same in every language.
#include "engine/GameObject.h"
#include "shell/BaseWindow.h"

class AboutWindow : public BaseWindow {
public:
    engine::GameObject* Wechat = nullptr;
    engine::GameObject* phoneNumber = nullptr;
    engine::GameObject* email = nullptr;

    void OnClickWechat();
    void OnClickPhoneNumber();
    void OnClickEmail();
    void OnClickClose();
    void OnNoWechat(const MsgData&);

    void Start() override;

protected:
    void RegisterWindowEvent() override;
    void OnBack() override;
};
