/*
 * Runs the Home screen: one page at a time behind a row of toggles, red dots on two of them, and
 * page content built in small steps. Requests for a page go through SwitchTo to a toggle, whose
 * change calls OnTab; that is where login is checked and pages are switched on and off. made_ and
 * built_ record how far each page's content has come, shared by ReadyToEnter before the entry,
 * BuildRemainingPages after it and EnsurePageBuilt when a page is needed at once.
 */
#include "home/HomeWindow.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/DataCache.h"
#include "data/UserData.h"
#include "duel/DuelPopUps.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Material.h"
#include "home/HomeGamePanel.h"
#include "home/HomeTemplate.h"
#include "home/LoginTip.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "shell/HomePageContent.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

namespace {

// A negative value becomes a huge size_t, so a test against the array size turns it away too.
size_t Slot(HomePageEnum p) {
    return static_cast<size_t>(p);
}


void ShowDot(engine::GameObject* dot, engine::Text* text, int n) {
    if (!dot) return;
    dot->SetActive(n > 0);
    if (n > 0 && text) text->SetText(std::to_string(n));
}

}  // namespace

void HomeWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_HomeShowPage, &HomeWindow::OnShowPage);
    Listen(MessageDefine::Msg_UpdateEquipDot, &HomeWindow::OnEquipDot);
    Listen(MessageDefine::Msg_UpdateInboxDot, &HomeWindow::OnInboxDot);
}

void HomeWindow::OnEquipDot(const MsgData&) {
    UpdateEquipDot();
}

void HomeWindow::OnInboxDot(const MsgData&) {
    UpdateInboxDot();
}

HomePageEnum HomeWindow::CurrentPage() const {
    for (int i = 0; i < kPages; ++i)
        if (pages[i] && pages[i]->activeSelf()) return static_cast<HomePageEnum>(i);
    return HomePageEnum::Match;
}

bool HomeWindow::IsPageActive(HomePageEnum target) const {
    engine::GameObject* p = Slot(target) < pages.size() ? pages[Slot(target)] : nullptr;
    return p && p->activeSelf();
}

bool HomeWindow::IsPageBuilt(HomePageEnum target) const {
    return Slot(target) < built_.size() && built_[Slot(target)];
}

namespace {

// The steps of a page's content: the whole build (or, for a page nothing registers, its title), then its parts.
size_t FirstPart(const HomePageContent* content) {
    return content && !content->build && !content->parts.empty() ? 0 : 1;
}

// A build with three parts makes 4 steps, three parts without a build make 3, and a page with
// nothing registered makes 1, its title.
size_t Steps(const HomePageContent* content) {
    return FirstPart(content) + (content ? content->parts.size() : 0);
}

}  // namespace

// Makes one step of a page's content and returns true; false means there was nothing to do,
// because the slot is out of range, has no object or is finished. Callers use that to spread the
// work over frames or to loop until done.
bool HomeWindow::BuildNextPart(HomePageEnum target) {
    const size_t i = Slot(target);
    if (i >= pages.size() || !pages[i] || built_[i]) return false;
    const HomePageContent* content = HomePageContent::Of(target);
    const size_t steps = Steps(content);
    // Counted before the step runs, so a call for the same page from inside it would take the next
    // step rather than repeat this one.
    const size_t step = made_[i]++;
    if (made_[i] >= steps) built_[i] = true;
    // Built switched off, its behaviours wake when the page is switched on.
    engine::GameObject* root = pages[i];
    const bool wasActive = root->activeSelf();
    engine::Engine::ConstructionScope scope(root);
    if (wasActive) root->SetActive(false);
    // With a build and two parts, step 0 fills the page, step 1 runs parts[0] and step 2 parts[1].
    // Null content has a single step and never reaches parts.
    if (step < FirstPart(content))
        HomeTemplate::FillPage(root, target);
    else if (const auto& part = content->parts[step - FirstPart(content)])
        part(root);
    if (wasActive) root->SetActive(true);
    return true;
}

void HomeWindow::EnsurePageBuilt(HomePageEnum target) {
    while (BuildNextPart(target)) {
    }
}

HomePageEnum HomeWindow::EntryPage() const {
    const int p = static_cast<int>(page);
    // Values outside 1 to 4 give Inbox: 0 because it is Inbox, a stray 7 as a fallback.
    HomePageEnum target = p < 1 || p > 4 ? HomePageEnum::Inbox : page;
    // A login-only page sends a logged-out player to Match (OnTab).
    if (target != HomePageEnum::Match && !HttpNetWork::isLogin) target = HomePageEnum::Match;
    return target;
}

// A call that made a step answers false, so a page with three steps left gives false three times
// and then true. The first call notes the time for EnterAnimatoion.
bool HomeWindow::ReadyToEnter() {
    if (!preparing_) {
        preparing_ = true;
        askedToEnterAt_ = engine::Time::time();
    }
    // The entry (switching the page on wakes all of it) gets a frame of its own.
    return !BuildNextPart(EntryPage());
}

// Makes one step a frame, lowest unfinished page first. A page opened meanwhile is finished by
// EnsurePageBuilt and then passed over here.
engine::Routine HomeWindow::BuildRemainingPages() {
    while (true) {
        co_await engine::NextFrame();
        int next = 0;
        while (next < kPages && built_[next]) ++next;
        if (next == kPages) co_return;
        BuildNextPart(static_cast<HomePageEnum>(next));
    }
}

void HomeWindow::SetPageActive(HomePageEnum target, bool on) {
    if (Slot(target) >= pages.size() || !pages[Slot(target)]) return;
    if (on) EnsurePageBuilt(target);
    pages[Slot(target)]->SetActive(on);
}

// Turns on the toggle rather than the page: the change reaches OnTab, and the group turns off the
// old toggle, whose own OnTab call hides the old page.
void HomeWindow::SwitchTo(HomePageEnum target) {
    if (engine::Toggle* t = toggles[Slot(target)]) t->SetIsOn(true);
}

void HomeWindow::OnTab(HomePageEnum target, bool on) {
    // The group settles its toggles when the template wakes; only a showing Home switches pages.
    if (curState == UIWindowState::None) return;
    if (!on) {
        SetPageActive(target, false);
        return;
    }
    if (target == HomePageEnum::Match) {
        SetPageActive(target, true);
        return;
    }
    if (!HttpNetWork::isLogin) {
        LoginTip::Show(LoginTip::LoginSide::Left);
        // The refused page was not switched on; going back through the toggle moves the highlight
        // to Match too.
        SwitchTo(HomePageEnum::Match);
        return;
    }
    switch (target) {
        case HomePageEnum::Inbox: HomeGamePanel::CountPageSwitch(2); break;
        case HomePageEnum::Equip: HomeGamePanel::CountPageSwitch(3); break;
        case HomePageEnum::Rank: HomeGamePanel::CountPageSwitch(4); break;
        case HomePageEnum::Shop:
            // When outMsg is up, ShowPage asked for the shop: shopGotoPage is left as it is and
            // the mark is used up. A tap by the player resets shopGotoPage to ifShopGotoPos.
            if (outMsg)
                outMsg = false;
            else
                HomePage::shopGotoPage = HomePage::ifShopGotoPos;
            break;
        default: break;
    }
    SetPageActive(target, true);
}

void HomeWindow::OnShowPage(HomePageEnum target) {
    ShowPage(target);
}

void HomeWindow::ShowPage(HomePageEnum target) {
    if (Slot(target) >= pages.size()) target = HomePageEnum::Inbox;
    page = target;
    if (target == HomePageEnum::Shop) {
        // Raised before SwitchTo, as OnTab reads it during the switch. A shop already showing
        // would get no toggle change, so its showAgain is called instead.
        outMsg = true;
        if (IsPageActive(HomePageEnum::Shop)) {
            const HomePageContent* shop = HomePageContent::Of(HomePageEnum::Shop);
            if (shop && shop->showAgain) shop->showAgain(pages[Slot(HomePageEnum::Shop)]);
            return;
        }
    }
    SwitchTo(target);
}

void HomeWindow::UpdateEquipDot() {
    if (!HttpNetWork::isLogin) return;
    const auto& record = UserData::GetInstance()->dotRecord;
    ShowDot(EquipDot, EquipDotTxt, record ? record->GetTotalDots() : 0);
}

void HomeWindow::UpdateInboxDot() {
    DataCache* cache = DataCache::Instance();
    // Counted from the inbox data once it is there; until then the number kept in the cache is
    // shown.
    const int n = cache->inboxData ? cache->GenarateUnreadEmailNumber() : cache->unreadEmails;
    ShowDot(InboxDot, InboxDotTxt, n);
}

void HomeWindow::DoMoveAnim() {
    engine::Toggle* equip = toggles[Slot(HomePageEnum::Equip)];
    if (!equip) return;
    const engine::Vector3 target = equip->transform()->position();
    for (size_t i = 0; i < list.size(); ++i) {
        engine::RectTransform* item = list[i];
        if (!item) continue;
        item->gameObject()->SetActive(true);
        // Items leave 0.2 s apart and are removed as their move ends: the third starts at 0.4 s
        // and is destroyed at 1.2 s.
        const float start = 0.2f * static_cast<float>(i);
        engine::DOMove(item, target, 0.8f)->SetDelay(start);
        engine::Object::Destroy(item->gameObject(), start + 0.8f);
    }
}

void HomeWindow::OnClickSetting() {
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Setting, true);
}

void HomeWindow::OnClickLogin() {
    UnsafeMsgCenter::Send(MessageDefine::Msg_ReLogin);
}

void HomeWindow::OnClickExit() {
    SDKManager::Quit();
}

void HomeWindow::OnEnter() {
    if (!HttpNetWork::isLogin) {
        for (engine::Image* img : imgs) {
            if (!img) continue;
            auto gray = std::make_shared<engine::Material>("UI/Gray");
            gray->SetFloat("_UseUIGrayScale", 1.0f);
            img->SetMaterial(gray);
        }
    } else {
        // Clears the grey left by an earlier logged-out showing.
        for (engine::Image* img : imgs)
            if (img) img->SetMaterial(nullptr);
    }
    SDKManager::SetChallengeEnable(true);
    willGoto = HomePageEnum::Match;
    UpdateEquipDot();
    UpdateInboxDot();
    if (HttpNetWork::isLogin && SawLoggedInPlayer) SawLoggedInPlayer();
    HomePageEnum target = page;
    const int p = static_cast<int>(page);
    // A logged-out player is not turned to Match here, as in EntryPage: OnTab does that and shows
    // the login tip.
    if (p < 1 || p > 4) target = HomePageEnum::Inbox;
    // Set here as well, because OnTab leaves it alone while outMsg is up.
    if (target == HomePageEnum::Shop) HomePage::shopGotoPage = HomePage::ifShopGotoPos;
    // A toggle still on from the last showing does not switch on again: its handler runs all the same, so
    // that the page, the gate and the counting come as from a switch.
    engine::Toggle* toggle = toggles[Slot(target)];
    if (toggle && toggle->isOn())
        OnTab(target, true);
    else
        SwitchTo(target);
    UnsafeMsgCenter::Send(MessageDefine::Msg_StopHeartBeat);
    UnsafeMsgCenter::Send(MessageDefine::Msg_StopServer);
    if (std::find(built_.begin(), built_.end(), false) != built_.end()) StartCoroutine(BuildRemainingPages());
}

engine::Routine HomeWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(1.0f);
    // Input comes a second after the window could first have entered: the frames that made the page count.
    const float made = preparing_ ? engine::Time::time() - askedToEnterAt_ : 0.0f;
    preparing_ = false;
    // A page made in 0.3 s leaves 0.7 s to wait; one that took 1.4 s leaves none.
    co_await engine::WaitForSeconds(std::max(0.0f, 1.0f - made));
}

void HomeWindow::OnDidEnter() {
    UnsafeMsgCenter::Send(MessageDefine::Msg_HomeResume);
}

void HomeWindow::OnResume() {
    UnsafeMsgCenter::Send(MessageDefine::Msg_HomeResume);
}

void HomeWindow::OnExit() {
    preparing_ = false;
    // The pages go off but the toggles keep their state, which is why OnEnter may find its toggle
    // already on.
    for (engine::GameObject* p : pages)
        if (p) p->SetActive(false);
}

void HomeWindow::AskExit() {
    using engine::LocalizationManager;
    std::string question;
    // Without a translation the key itself, plain English, is the question.
    if (!LocalizationManager::TryGetTranslation("Do you want to exit game?", question))
        question = "Do you want to exit game?";
    TipsDoubleButtonWindow::Ask(question, LocalizationManager::GetTranslation("Cancel"),
                                LocalizationManager::GetTranslation("Exit"), {}, [] { SDKManager::Quit(); }, false);
}

void HomeWindow::OnBack() {
    if (IsPageActive(HomePageEnum::Inbox) || IsPageActive(HomePageEnum::Equip)) {
        ShowPage(HomePageEnum::Match);
    } else if (IsPageActive(HomePageEnum::Match)) {
        if (canvasGroup && canvasGroup->interactable()) AskExit();
    } else if (IsPageActive(HomePageEnum::Shop)) {
        ShowPage(HomePageEnum::Match);
    } else if (IsPageActive(HomePageEnum::Rank)) {
        const HomePageContent* rank = HomePageContent::Of(HomePageEnum::Rank);
        // The rank page is asked first; true means it dealt with the back action itself.
        if (rank && rank->onBack && rank->onBack(pages[Slot(HomePageEnum::Rank)])) return;
        ShowPage(HomePageEnum::Match);
    }
}

REGISTER_WINDOW(Home, HomeTemplate::Build);

REGISTER_HOOK(HomeSetPage, HomePage::SetPage, [](BaseWindow* w, HomePageEnum page) {
    // Stores the page without switching to it; EntryPage and OnEnter read it at the next entry.
    if (auto* home = dynamic_cast<HomeWindow*>(w)) home->page = page;
});
REGISTER_HOOK(HomeNextPage, DuelPopUps::SetHomeNextPage,
              [](HomePageEnum page) { HomeWindow::willGoto = page; });
