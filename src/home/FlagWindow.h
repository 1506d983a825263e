#pragma once
// The nation choice (window Flag = 21): a grid of flags, a large preview and the Choose button. Opened by
// the login flow in first-choice mode (HideClose: no close button, the back key ignored); closing it in
// that mode ends the lobby and starts the tutorial. Choose stores the preview's picture name in the
// preference "SELECTED_FLAG". The paid change (OnClickSureWindowContinue, after ChangeNationSure) posts
// "country/replace" and takes the new balances and nation from a "200" answer.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class FlagWindow;

// One cell of the grid; its picture's name is its code.
class SingleFlag : public engine::MonoBehaviour {
public:
    engine::GameObject* frame = nullptr;
    FlagWindow* flagWindow = nullptr;
    engine::GameObject* TPEFlag = nullptr;
    std::string spriteName;
    std::string nation;

    bool IsSelect() const { return isSelect; }
    void Select();
    void UnSelect();
    void OnClickFlag();

    void Start() override;

private:
    bool isSelect = false;
};

class FlagWindow : public BaseWindow {
public:
    engine::Transform* root = nullptr;
    engine::Image* flag = nullptr;
    engine::Button* btnChoose = nullptr;
    engine::GameObject* btnClose = nullptr;
    // The paid change (ShowChangeNationSure), offered outside first-choice mode for a flag other than the
    // player's nation.
    engine::Button* btnChange = nullptr;
    std::vector<SingleFlag*> flags;
    std::string nation;
    bool HideClose = false;
    int tryTime = 0;

    // The picture name the preview shows ("AC" when there is none for the code).
    const std::string& PreviewName() const { return previewName; }

    void ClickFlag(SingleFlag* cell);
    void OnClickChoose();
    void OnClickClose();
    // Sends "Msg_ReLogin".
    void OnClickLogin();
    // The paid change to the picked nation: with enough cash "country/replace", else the shop's cash section.
    void OnClickSureWindowContinue();
    // The confirmation window's Show callback: Continue runs the paid change.
    void ShowChangeNationSure();

    // "game_flag/" picture name of a code: "AC" for none, "TW" for "TPE" outside Chinese system languages.
    static std::string FlagPictureName(const std::string& code);

    void Start() override;

protected:
    engine::Routine EnterAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    void Init();
    void ShowPreview(const std::string& code);
    void PostChange();
    void OnChangeAnswer(const NetResponse& response);

    std::string previewName = "AC";
};
