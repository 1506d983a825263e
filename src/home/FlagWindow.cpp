/*
 * Lets the player pick a flag from a grid and either store it or pay to change nation. The cells
 * report taps to the window, which keeps one of them selected, remembers its nation code and shows
 * the matching picture. HideClose marks the first choice: there is no way out but Choose, which
 * also sets the nation, and leaving starts the guide. Otherwise a change goes through the
 * confirmation, a cash check and a request whose answer brings the new balances and nation. Nation
 * codes and picture names differ for one cell, so both are kept.
 */
#include "home/FlagWindow.h"

#include <memory>

#include "data/Grant.h"
#include "data/UserData.h"
#include "engine/Localization.h"
#include "home/ChangeNationSureWindow.h"
#include "home/LoginTip.h"
#include "home/NationRecords.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "shell/HomePageEnum.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "platform/SDKManager.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "shell/WindowRegistry.h"

namespace {

// Only these two language values count; any other Chinese variant the system reports gives false.
bool ChineseSystem() {
    auto lang = engine::Application::systemLanguage();
    return lang == engine::SystemLanguage::Chinese || lang == engine::SystemLanguage::ChineseSimplified;
}

}  // namespace

// `nation` is the code compared with the player's, `spriteName` the picture. They differ only for
// the "TW" cell, whose nation is "TPE" and whose second picture is shown on a Chinese system.
void SingleFlag::Start() {
    nation = spriteName;
    if (spriteName == "TW") {
        nation = "TPE";
        if (TPEFlag) TPEFlag->SetActive(ChineseSystem());
    }
}

void SingleFlag::Select() {
    isSelect = true;
    if (frame) frame->SetActive(true);
}

void SingleFlag::UnSelect() {
    isSelect = false;
    if (frame) frame->SetActive(false);
}

// A tap on the selected cell does nothing, so the buttons and the preview stay as they are.
void SingleFlag::OnClickFlag() {
    if (!isSelect && flagWindow) flagWindow->ClickFlag(this);
}

// Turns a nation code into a picture name: "TPE" gives "TPE" on a Chinese system and "TW"
// elsewhere, an empty code gives "AC", and any other code is its own name. Whether that picture
// exists is for the caller to check.
std::string FlagWindow::FlagPictureName(const std::string& code) {
    if (code.empty()) return "AC";
    if (code == "TPE") return ChineseSystem() ? "TPE" : "TW";
    return code;
}

// Collects the cells that Init and ClickFlag go through. Only direct children of the grid are
// looked at, so a cell placed deeper would never be selected or cleared.
void FlagWindow::Start() {
    BaseWindow::Start();
    flags.clear();
    if (root)
        for (int i = 0; i < root->childCount(); ++i)
            if (auto* cell = root->GetChild(i)->gameObject()->GetComponent<SingleFlag>())
                flags.push_back(cell);
    if (HideClose && btnClose) btnClose->SetActive(false);
    if (btnChange) btnChange->gameObject()->SetActive(!HideClose);
    // With the change button hidden, Choose moves from x = -200 to the middle.
    if (HideClose && btnChoose) btnChoose->rectTransform()->SetAnchoredPosition({0, -560});
}

// Keeps previewName equal to the picture really on screen, because OnClickChoose stores it.
void FlagWindow::ShowPreview(const std::string& code) {
    previewName = FlagPictureName(code);
    auto sprite = engine::Resources::Load<engine::Sprite>("game_flag/" + previewName);
    if (!sprite) {
        // The name stored on Choose is the picture shown: a code without a flag keeps the fallback.
        previewName = "AC";
        sprite = engine::Resources::Load<engine::Sprite>("game_flag/" + previewName);
    }
    if (flag) {
        flag->SetSprite(sprite);
        flag->gameObject()->SetActive(true);
    }
}

// With a stored nation both buttons start disabled until another flag is tapped. Without one the
// platform's country is proposed and Choose is enabled at once, so the player can accept it
// without a tap.
void FlagWindow::Init() {
    std::string code = UserData::GetInstance()->GetNation();
    bool chooseOn = false;
    if (code.empty()) {
        code = SDKManager::GetCountry();
        chooseOn = true;
    }
    if (btnChoose) btnChoose->SetInteractable(chooseOn);
    if (btnChange) btnChange->SetInteractable(false);
    for (SingleFlag* cell : flags) {
        if (cell->nation == code)
            cell->Select();
        else
            cell->UnSelect();
    }
    ShowPreview(code);
    // No code from either source leaves "AC", so that a nation chosen without a tap is never
    // empty.
    nation = code.empty() ? "AC" : code;
}

// The others are cleared before this cell is marked, which keeps at most one selected. Both
// buttons then depend on whether the code differs from the player's, so going back to the current
// nation disables them again.
void FlagWindow::ClickFlag(SingleFlag* cell) {
    for (SingleFlag* other : flags)
        if (other != cell) other->UnSelect();
    cell->Select();
    nation = cell->nation == "TW" ? "TPE" : cell->nation;
    if (btnChoose) btnChoose->SetInteractable(nation != UserData::GetInstance()->GetNation());
    if (btnChange) btnChange->SetInteractable(nation != UserData::GetInstance()->GetNation());
    ShowPreview(nation);
}

void FlagWindow::OnClickChoose() {
    // What is stored is the picture name and not the nation code: nation "TPE" on a system that is
    // not Chinese stores "TW".
    engine::PlayerPrefs::SetString("SELECTED_FLAG", previewName);
    // A local login knows no country: the first choice is the player's nation, or every later login would
    // ask again.
    if (HideClose && UserData::GetInstance()->GetNation().empty()) UserData::GetInstance()->SetNation(nation);
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName());
}

void FlagWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName());
}

void FlagWindow::OnClickLogin() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ReLogin);
}

// The confirmation knows nothing of flags; it gets its action here, once it is shown. The handle
// covers the case that this window is gone by the time Continue is pressed.
void FlagWindow::ShowChangeNationSure() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::Handle<FlagWindow> self(this);
    ui->Show(UIWindowName::ChangeNationSure, true, [self](BaseWindow* w) {
        auto* sure = dynamic_cast<ChangeNationSureWindow*>(w);
        if (!sure) return;
        sure->OnClickContinueButton = [self] {
            if (FlagWindow* flag = self.Get()) flag->OnClickSureWindowContinue();
        };
    });
}

void FlagWindow::OnClickSureWindowContinue() {
    UserData* user = UserData::GetInstance();
    UIManager* ui = UIManager::Instance();
    // Cash equal to the cost is enough. With less, no request is sent and the player is taken to
    // the cash page of the shop.
    if (user->GetCash() < user->ChangeNationCost) {
        if (ui) ui->Close(WindowName());
        HomePage::GoToShop(ShopPageEnum::Cash);
        return;
    }
    // Begun here and not in PostChange, so that one wait spans the first request and its silent
    // repeats.
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    PostChange();
}

// Sends whatever `nation` holds now. It is separate from the confirmation step so that a repeat
// skips the cash check and does not begin the wait again.
void FlagWindow::PostChange() {
    HttpNetWork::GetInstance()->CountryReplace(
        nation, NetCallback(this, [this](NetResponse r) { OnChangeAnswer(r); }));
}

// Sorts the answer into three cases: the server replied, the request failed while connected, or
// the connection is lost. Only the first can change the user data.
void FlagWindow::OnChangeAnswer(const NetResponse& response) {
    using engine::LocalizationManager;
    UIManager* ui = UIManager::Instance();
    if (!response.NetWorkError) {
        // A reply ends the run of failures, so the next change starts with its full number of
        // repeats.
        tryTime = 0;
        waiting_.End();
        NationCondom answer;
        // The balances and the country name must pass this check before anything is stored; a
        // failed one leaves the user data as it was and shows the error.
        if (AcceptedAnswer::Read(response, answer, "FlagWindow: nation change",
                                 {{"data.coin", AnswerField::Balance},
                                  {"data.cash", AnswerField::Balance},
                                  {"data.country.name", AnswerField::Text}})) {
            UserData* user = UserData::GetInstance();
            {
                // The price and the new nation are saved together.
                Grant grant("nation change");
                // The balances are the server's own figures, not the old cash minus the price, so
                // the two sides cannot drift apart.
                user->SetCash(answer.data.cash, true);
                user->SetCoin(answer.data.coin, true);
                user->SetNation(answer.data.country.name);
            }
            // Set after the grant's scope has closed. The cost is the one the next confirmation
            // shows and the next cash check uses.
            user->FreeNationCount = answer.data.country.count;
            user->ChangeNationCost = answer.data.country.cost;
            if (ui) ui->Close(WindowName());
            return;
        }
        const std::string error = response.Error;
        if (ui)
            TipsSingleButtonWindow::Tell(error, LocalizationManager::GetTranslation("Continue"), {}, false);
        return;
    }
    if (HttpNetWork::isConnect) {
        // Counts silent repeats: the first failure moves it from 0 to 1, the second to 2, and the
        // third stops and asks the player. That makes three requests in all, under the same wait.
        if (tryTime < 2) {
            ++tryTime;
            PostChange();
            return;
        }
        tryTime = 0;
        waiting_.End();
        // Retry runs the paid change again (the Choose button's action would only store the flag).
        engine::Handle<FlagWindow> self(this);
        TipsDoubleButtonWindow::Ask(AcceptedAnswer::RefusalText(response), LocalizationManager::GetTranslation("Retry"), LocalizationManager::GetTranslation("Cancel"), [self] {
                          if (FlagWindow* flag = self.Get()) flag->OnClickSureWindowContinue();
                      }, {}, false);
        return;
    }
    waiting_.End();
    if (ui)
        TipsSingleButtonWindow::Tell("Lose connection,please login!", "Continue", [] { UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ReLogin); }, false);
}

// In the first choice the back key is ignored, because closing would skip the choice.
void FlagWindow::OnBack() {
    if (!HideClose) OnClickClose();
}

// Init reads the list made in Start and the nation each cell sets in its own Start, and the short
// wait gives them time to run. The window is transparent until then, so the unfilled grid is not
// seen.
engine::Routine FlagWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    co_await engine::WaitForSeconds(0.1f);
    Init();
    co_await BaseWindow::EnterAnimatoion();
}

// The guide begins only after the window has fully closed, and only after the first choice.
void FlagWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    if (HideClose) ManagerScene::EnterGameMode(ManagerScene::GuideTemplate, false);
}

namespace {

// Every country the game shows a flag of (the opponents' recordings included).
const char* kFlagCodes[] = {"CN", "US", "GB", "DE", "FR", "ES", "IT", "JP", "KR", "BR", "TR", "TW",
                            "AR", "CA", "IN", "IR", "NG", "NO", "RU", "SE"};

void BuildFlag(engine::GameObject* rootObject) {
    auto* w = WindowFactory::MakeWindow<FlagWindow>(rootObject);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = rootObject->transform();
    WindowFactory::AddImage("Bg", t, {1000, 1500}, engine::Color(0.15f, 0.2f, 0.3f, 1));
    w->flag = WindowFactory::AddImage("flag", t, {400, 260});
    w->flag->rectTransform()->SetAnchoredPosition({0, 520});
    engine::RectTransform* grid = WindowFactory::AddRect("root", t, {900, 760});
    w->root = grid;
    int i = 0;
    for (const char* code : kFlagCodes) {
        engine::Button* button =
            WindowFactory::AddButton(std::string("flag_") + code, grid, {200, 140}, w, [] {});
        engine::GameObject* cellObject = button->gameObject();
        WindowFactory::SetPicture(button, std::string("game_flag/") + code);
        auto* cell = cellObject->AddComponent<SingleFlag>();
        // The button had to exist before the cell could be added to its object, so it was made
        // with an empty action. That one is dropped here and replaced by the cell's.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(cell, [cell] { cell->OnClickFlag(); });
        cell->flagWindow = w;
        // Must be set before the cell's Start runs, which derives the nation from it.
        cell->spriteName = code;
        cell->frame = WindowFactory::AddImage("frame", cellObject->transform(), {210, 150})->gameObject();
        WindowFactory::SetPicture(cell->frame->transform(), "ui/frame");
        cell->frame->SetActive(false);
        // Compared as a std::string, since `==` on the two character pointers would compare
        // addresses.
        if (std::string(code) == "TW") {
            cell->TPEFlag =
                WindowFactory::AddImage("TPEFlag", cellObject->transform(), {200, 140})->gameObject();
            WindowFactory::SetPicture(cell->TPEFlag->transform(), "game_flag/TPE");
            cell->TPEFlag->SetActive(false);
        }
        // Four cells to a row, 220 apart across and 150 down. Index 5 is column 1 of row 1, at
        // (-110, 80), and the last of the twenty, index 19, is at (330, -370).
        button->rectTransform()->SetAnchoredPosition({-330.0f + 220.0f * (i % 4), 230.0f - 150.0f * (i / 4)});
        ++i;
    }
    w->btnChoose = WindowFactory::AddButton("btnChoose", t, {360, 130}, w, [w] { w->OnClickChoose(); });
    w->btnChoose->rectTransform()->SetAnchoredPosition({-200, -560});
    w->btnChoose->GetComponent<engine::Image>()->SetColor(engine::Color(0.3f, 0.68f, 0.36f, 1));
    // Opens the confirmation only; nothing is paid until Continue is pressed there.
    w->btnChange = WindowFactory::AddButton("btnChange", t, {360, 130}, w, [w] { w->ShowChangeNationSure(); });
    w->btnChange->rectTransform()->SetAnchoredPosition({200, -560});
    w->btnChange->GetComponent<engine::Image>()->SetColor(engine::Color(0.95f, 0.62f, 0.15f, 1));
    WindowFactory::AddText("changeTxt", w->btnChange->transform(), {340, 110}, 40)
        ->SetText(engine::LocalizationManager::GetTranslation("Change nation"));
    WindowFactory::AddText("chooseTxt", w->btnChoose->transform(), {340, 110}, 44)
        ->SetText(engine::LocalizationManager::GetTranslation("Choose"));
    engine::Button* close =
        WindowFactory::AddButton("btnClose", t, {120, 120}, w, [w] { w->OnClickClose(); });
    close->rectTransform()->SetAnchoredPosition({440, 700});
    WindowFactory::SetPicture(close, "ui/close");
    w->btnClose = close->gameObject();
}

}  // namespace

REGISTER_WINDOW(Flag, BuildFlag);
