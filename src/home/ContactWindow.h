#pragma once
// The feedback form (window Contact = 14), opened by the settings while logged in: name, e-mail address and
// message, posted to the game server's "feedback" with Send. A message left empty asks for one with a tip; an
// address that is not an e-mail address shows "Invalid email!" under its field and sends nothing. A lost or
// refused answer offers Retry; an accepted one says "Send success!", empties the message and, on the first
// accepted feedback of the device, stores "contact" = 1 and sends its attribution event.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class ContactWindow : public BaseWindow {
public:
    engine::RectTransform* bg = nullptr;
    engine::GameObject* btnBack = nullptr;
    engine::GameObject* btnSend = nullptr;
    engine::InputField* nameField = nullptr;
    engine::InputField* emailField = nullptr;
    engine::InputField* contentField = nullptr;
    engine::Text* emailWarn = nullptr;
    engine::Text* contentWarn = nullptr;
    engine::GameObject* contentTxt = nullptr;
    bool emailOK = false;
    bool contentOK = false;

    // An e-mail address: blanks around it allowed; a local part of letters A-Z, digits, "_" and "-", then
    // dotted groups of word characters; "@"; dotted groups of word characters ending in one of 2 to 5.
    // Word characters are letters of any script, digits and "_".
    static bool IsEmail(const std::string& text);

    void OnEmailEnd(const std::string& text);
    void OnContentEnd(const std::string& text);
    void OnClickContact();
    void OnSendSuccess();
    void OnClickClose();

    void Start() override;

protected:
    void RegisterWindowEvent() override;
    engine::Routine EnterAnimatoion() override;
    void OnBack() override;

private:
    void OnFeedBack(const NetResponse& response);
    // The warnings are terms shown while their check fails; they follow the language.
    void OnLocalize();

    WaitingHold waiting_;
};
