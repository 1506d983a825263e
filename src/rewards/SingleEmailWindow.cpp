/*
 * Shows one mail and carries out its three actions: claiming the attachment, deleting the mail and
 * following its link. Open hands the window a copy of the inbox record, OnEnter paints the widgets
 * from that copy, and the builder at the end creates the widgets and wires the buttons. Claim and
 * delete share hold_, so neither starts while it is held, and each answer releases it before
 * anything else. An accepted claim takes the rewards from DataCache and starts a chain: RewardAnim
 * shows one pop-up per call, and the message that a pop-up has ended calls it again.
 */
#include "rewards/SingleEmailWindow.h"

#include <cmath>

#include "data/DataCache.h"
#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "rewards/AddCurrencyWindow.h"
#include "rewards/GetItemWindow.h"
#include "rewards/GetRewardCard.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using M = MessageDefine;

namespace {

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

}  // namespace

// The callback carries its own copy of the record, so it does not depend on the pointer from
// FindMail staying valid. An id the inbox does not hold opens nothing. EData has to be set before
// OnEnter, which fills the widgets from it.
void SingleEmailWindow::Open(const std::string& mailId) {
    UIManager* ui = UIManager::Instance();
    const EmailCellData* mail = DataCache::Instance()->FindMail(mailId);
    if (!ui || !mail) return;
    ui->Show(UIWindowName::SingleEmail, true, [copy = *mail](BaseWindow* w) {
        if (auto* window = dynamic_cast<SingleEmailWindow*>(w)) window->EData = copy;
    });
}

// Rounds the ratio to the nearest whole number: a link 300 wide over a "_" 20 wide gives 15. An
// exact half goes to the even neighbour in the default rounding mode, so 250 over 20 (12.5) gives
// 12.
int SingleEmailWindow::UnderlineCount(float linkWidth, float underscoreWidth) {
    // Text that has not been measured can report no width; this keeps the division away from zero.
    if (underscoreWidth <= 0) return 1;
    const int n = static_cast<int>(std::nearbyint(linkWidth / underscoreWidth));
    return n >= 2 ? n : 1;
}

bool SingleEmailWindow::IsWebAddress(const std::string& url) {
    auto starts = [&url](const char* scheme) {
        const std::string s(scheme);
        // Also keeps url[i] in range in the loop below.
        if (url.size() <= s.size()) return false;
        // The scheme literals are lower case, so only the address is lowered. The cast to unsigned
        // char matters because tolower is undefined for negative values, which bytes of non-ASCII
        // text can be.
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

void SingleEmailWindow::RegisterWindowEvent() {
    Listen(M::Msg_RewardAnimOver, &SingleEmailWindow::RewardAnim);
}

// The chain state is cleared before the mail is drawn, so a pop-up ending elsewhere cannot start
// RewardAnim until a claim has been accepted.
void SingleEmailWindow::OnEnter() {
    rewardAnimProgress = 0;
    isRewarding = false;
    Fill();
}

void SingleEmailWindow::Fill() {
    if (sender) sender->SetText(EData.sender);
    if (title) title->SetText(EData.title);
    if (sendDate) sendDate->SetText(EData.send_date);
    if (expireDate) expireDate->SetText(std::to_string(EData.expiry_date));
    if (content) content->SetText(EData.content);
    if (link) {
        link->gameObject()->SetActive(EData.have_link);
        if (EData.have_link) {
            link->SetText(EData.link_show);
            AdjustUnderline();
        }
    }
    // Exactly one of the two buttons shows: a mail that still has its attachment can be claimed
    // but not deleted.
    if (btnDelete) btnDelete->SetActive(!EData.have_attachment);
    if (btnGet) btnGet->SetActive(EData.have_attachment);
    if (!rewardRoot) return;
    // Old cards go before the attachment test, so a mail without rewards does not keep them.
    // Counting down keeps the indexes right even if a child leaves the list at once.
    for (int i = rewardRoot->childCount() - 1; i >= 0; --i) engine::Object::Destroy(rewardRoot->GetChild(i)->gameObject());
    if (!EData.have_attachment) return;
    const float step = 200.0f;
    // Centres the row on rewardRoot: three cards start at -200 and stand at -200, 0 and 200; two
    // stand at -100 and 100.
    const float start = -step * 0.5f * static_cast<float>(EData.rewards.size() - 1);
    for (size_t i = 0; i < EData.rewards.size(); ++i) {
        GetRewardCard* card = GetRewardCard::Make(rewardRoot, EData.rewards[i]);
        if (auto* rt = dynamic_cast<engine::RectTransform*>(card->transform()))
            rt->SetAnchoredPosition({start + step * static_cast<float>(i), 0});
        card->gameObject()->SetActive(true);
    }
}

// Measures a single "_" in the label's own font, then repeats it to the link's width. The link
// text must already be set, which is why Fill calls this after SetText.
void SingleEmailWindow::AdjustUnderline() {
    if (!underline || !link) return;
    if (auto* rt = underline->rectTransform()) rt->StretchToParent();
    underline->SetText("_");
    const float w = underline->preferredWidth();
    underline->SetText(std::string(static_cast<size_t>(UnderlineCount(link->preferredWidth(), w)), '_'));
}

// A known in-game target closes the mail before the jump. An unknown target does nothing, and both
// it and a web link leave the mail open.
void SingleEmailWindow::OnClickLink() {
    if (!EData.have_link) return;
    if (EData.link_type == 0) {
        const std::string& target = EData.link_url;
        if (target == "shop") {
            Close();
            HomePage::GoToShop(ShopPageEnum::Normal);
        } else if (target == "contact_us") {
            Close();
            if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Contact, true);
        } else if (target == "lucky_wheel" || target == "super_wheel") {
            Close();
            UnsafeMsgCenter::Send(M::Msg_Jump2Wheel, target);
        }
    } else if (EData.link_type == 1) {
        // Mail comes from outside: only a web page may open, never another kind of address.
        if (IsWebAddress(EData.link_url))
            engine::Application::OpenURL(EData.link_url);
        else
            engine::Debug::LogWarning("SingleEmailWindow: a mail link that is not a web address was refused");
    }
}

// have_attachment turns false on an accepted claim, so later taps stop here even after the hold
// has ended.
void SingleEmailWindow::OnClickGet() {
    if (hold_.Held() || !EData.have_attachment) return;
    hold_.Begin(kRequestWaitSeconds);
    HttpNetWork::GetInstance()->GetEmailReward(EData.id, NetCallback(this, [this](NetResponse r) { OnGetReward(r); }));
}

void SingleEmailWindow::OnGetReward(const NetResponse& r) {
    // Released before the outcome is looked at: Retry goes back through OnClickGet, which returns
    // at once while the hold is on.
    hold_.End();
    if (!AcceptedAnswer::Check(r, "SingleEmailWindow: claim")) {
        // The question can outlive this window, so the retry goes through a handle and does
        // nothing if the window is gone.
        TipsDoubleButtonWindow::Ask(T("Network error: Failed to receive"), T("Retry"), T("Cancel"),
                                    [self = engine::Handle<SingleEmailWindow>(this)] {
                                        if (SingleEmailWindow* w = self.Get()) w->OnClickGet();
                                    },
                                    nullptr);
        return;
    }
    // What the inbox still holds decides: a mail claimed meanwhile (claim-all) grants nothing twice.
    EData.rewards = DataCache::Instance()->GetEmailReward(EData.id);
    UnsafeMsgCenter::Send(M::Msg_EmailReward, EData.id);
    // From here OnClickGet refuses and OnClickDelete accepts, matching the button swap below.
    EData.have_attachment = false;
    if (btnDelete) btnDelete->SetActive(true);
    if (btnGet) btnGet->SetActive(false);
    // Must be set before the call below, which returns at once otherwise. That call shows the
    // first reward; the later ones follow on Msg_RewardAnimOver.
    isRewarding = true;
    if (rewardRoot)
        for (int i = 0; i < rewardRoot->childCount(); ++i) rewardRoot->GetChild(i)->gameObject()->SetActive(false);
    RewardAnim();
}

// With two rewards, the first call shows index 0, the second index 1, and the third finds progress
// 2 and ends the chain. An empty list ends on the first call. Outside a claim the message is
// ignored, since other pop-ups may send it too.
void SingleEmailWindow::RewardAnim(const MsgData&) {
    if (!isRewarding) return;
    if (rewardAnimProgress >= static_cast<int>(EData.rewards.size())) {
        isRewarding = false;
        return;
    }
    // Copied and counted before the pop-up opens, so the next message finds the index already
    // moved on.
    const RewardData r = EData.rewards[rewardAnimProgress++];
    if (r.item_id == 800) {
        AddCurrencyWindow::Pop(CurrencyAnimType::Coin, r.count);
    } else if (r.item_id == 900) {
        AddCurrencyWindow::Pop(CurrencyAnimType::Cash, r.count);
    } else if (UIManager* ui = UIManager::Instance()) {
        ui->Show(UIWindowName::GetItem, false, [r](BaseWindow* w) {
            if (auto* item = dynamic_cast<GetItemWindow*>(w)) item->reward = r;
        });
    }
}

// Refuses a mail whose attachment is still unclaimed, whatever the buttons show.
void SingleEmailWindow::OnClickDelete() {
    if (hold_.Held() || EData.have_attachment) return;
    hold_.Begin(kRequestWaitSeconds);
    HttpNetWork::GetInstance()->DeleteEmail(EData.id, NetCallback(this, [this](NetResponse r) { OnDeleteEmail(r); }));
}

// The inbox record is removed only after an accepted answer; a refused one leaves mail and window
// as they were and offers Retry.
void SingleEmailWindow::OnDeleteEmail(const NetResponse& r) {
    hold_.End();
    if (!AcceptedAnswer::Check(r, "SingleEmailWindow: delete")) {
        TipsDoubleButtonWindow::Ask(T("Network error: Failed to delete"), T("Retry"), T("Cancel"),
                                    [self = engine::Handle<SingleEmailWindow>(this)] {
                                        if (SingleEmailWindow* w = self.Get()) w->OnClickDelete();
                                    },
                                    nullptr);
        return;
    }
    DataCache::Instance()->DeleteEmail(EData.id);
    Close();
}

void SingleEmailWindow::Close() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

void SingleEmailWindow::OnClickClose() {
    Close();
}

// Back is ignored while the window does not take input.
void SingleEmailWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickClose();
}

namespace {

void BuildSingleEmail(engine::GameObject* root) {
    using WF = WindowFactory;
    auto* w = WF::MakeWindow<SingleEmailWindow>(root);
    w->SetInteractableByState();
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WF::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* bg = WF::AddImage("Bg", t, {960, 1400}, engine::Color(0.14f, 0.18f, 0.28f, 0.97f));
    engine::Transform* b = bg->transform();
    w->title = WF::Label("title", b, {820, 90}, 50, "", {0, 620});
    WF::Label("senderTag", b, {200, 50}, 32, T("From"), {-320, 540}, engine::TextAnchor::MiddleLeft);
    w->sender = WF::Label("sender", b, {600, 50}, 34, "", {120, 540}, engine::TextAnchor::MiddleLeft);
    WF::Label("dateTag", b, {200, 50}, 32, T("Sent"), {-320, 485}, engine::TextAnchor::MiddleLeft);
    w->sendDate = WF::Label("sendDate", b, {600, 50}, 32, "", {120, 485}, engine::TextAnchor::MiddleLeft);
    WF::Label("expireTag", b, {200, 50}, 32, T("Expires"), {-320, 430}, engine::TextAnchor::MiddleLeft);
    w->expireDate = WF::Label("expireDate", b, {600, 50}, 32, "", {120, 430}, engine::TextAnchor::MiddleLeft);
    w->content = WF::Label("content", b, {840, 520}, 38, "", {0, 110}, engine::TextAnchor::UpperLeft);
    w->link = WF::Label("link", b, {840, 60}, 36, "", {0, -200});
    w->link->SetColor(engine::Color(0.45f, 0.7f, 1, 1));
    // The label must receive touches for the Button added to its object to be clicked.
    w->link->SetRaycastTarget(true);
    auto* linkButton = w->link->gameObject()->AddComponent<engine::Button>();
    linkButton->onClick.AddListener(w, [w] { w->OnClickLink(); });
    // Parented to the link, so hiding the link in Fill hides its underline as well.
    engine::RectTransform* under = WF::AddRect("underlineRoot", w->link->rectTransform(), {840, 60});
    w->underline = WF::Label("underline", under, {840, 60}, 36, "_");
    w->underline->SetColor(engine::Color(0.45f, 0.7f, 1, 1));
    w->rewardRoot = WF::AddRect("rewardRoot", b, {900, 220});
    w->rewardRoot->SetAnchoredPosition({0, -380});
    // Claim and Delete stand in the same place; Fill and OnGetReward keep only one of them active.
    w->btnGet = WF::LabelledButton("btnGet", b, {360, 120}, w, [w] { w->OnClickGet(); }, T("Claim"), {0, -600},
                                   engine::Color(0.25f, 0.62f, 0.3f, 1))->gameObject();
    w->btnDelete = WF::LabelledButton("btnDelete", b, {360, 120}, w, [w] { w->OnClickDelete(); }, T("Delete"),
                                      {0, -600}, engine::Color(0.7f, 0.3f, 0.3f, 1))->gameObject();
    WF::LabelledButton("btnClose", b, {110, 110}, w, [w] { w->OnClickClose(); }, "X", {420, 640},
                       engine::Color(0.7f, 0.25f, 0.25f, 1), 50);
}

}  // namespace

REGISTER_WINDOW(SingleEmail, BuildSingleEmail);
