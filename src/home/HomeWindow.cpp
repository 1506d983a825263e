#include "home/HomeWindow.h"

#include <string>

#include "home/HomeGamePanel.h"
#include "rewards/CardsWindow.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

void HomeWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_HomeShowPage, &HomeWindow::OnShowPage);
}

void HomeWindow::OnShowPage(HomePageEnum page) {
    ShowPage(page);
}

bool HomeWindow::ShowPage(HomePageEnum target) {
    if (target != HomePageEnum::Match && !HttpNetWork::isLogin) return false;
    current = target;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == static_cast<int>(target));
    return true;
}

void HomeWindow::OnClickExit() {
    SDKManager::Quit();
}

void HomeWindow::OnEnter() {
    auto& centre = UnsafeMsgCenter::Instance();
    centre.RunListener(MessageDefine::Msg_StopHeartBeat);
    centre.RunListener(MessageDefine::Msg_StopServer);
    if (HttpNetWork::isLogin && SawLoggedInPlayer) SawLoggedInPlayer();
    if (!ShowPage(page)) ShowPage(HomePageEnum::Match);
}

namespace {

void BuildHome(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<HomeWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    static const char* kNames[5] = {"Inbox", "Equip", "Match", "Shop", "Rank"};
    static const char* kPictures[5] = {"ui/mail", "ui/bow", "ui/target", "ui/cart", "ui/trophy"};
    for (int i = 0; i < 5; ++i) {
        engine::RectTransform* pageRoot = WindowFactory::AddStretched(std::string("page") + kNames[i], t);
        engine::Text* title = WindowFactory::AddText("titleTxt", pageRoot, {800, 120}, 60);
        title->SetText(kNames[i]);
        title->rectTransform()->SetAnchoredPosition({0, 700});
        pageRoot->gameObject()->SetActive(i == 2);
        w->pages[i] = pageRoot->gameObject();
        if (i == static_cast<int>(HomePageEnum::Match)) {
            auto* games = pageRoot->gameObject()->AddComponent<HomeGamePanel>();
            engine::Button* single = WindowFactory::AddButton("btnSingle", pageRoot, {700, 300}, w,
                                                              [games] { games->OnClickSingle(); });
            WindowFactory::AddText("singleTxt", single->transform(), {600, 120}, 56)->SetText("Campaign");
            CardsWindow::Build(pageRoot);
        }
        auto page = static_cast<HomePageEnum>(i);
        engine::Button* tab = WindowFactory::AddButton(std::string("tab") + kNames[i], t, {200, 150}, w,
                                                       [w, page] { w->ShowPage(page); });
        tab->rectTransform()->SetAnchoredPosition({-430.0f + 215.0f * i, -860.0f});
        WindowFactory::SetPicture(tab, kPictures[i]);
    }
    engine::Button* exit = WindowFactory::AddButton("btnExit", t, {150, 100}, w, [w] { w->OnClickExit(); });
    exit->rectTransform()->SetAnchoredPosition({440, 700});
    WindowFactory::SetPicture(exit, "ui/exit");
}

}  // namespace

REGISTER_WINDOW(Home, BuildHome);

[[maybe_unused]] static const bool kHomePageConnected = [] {
    HomePage::SetPage = [](BaseWindow* w, HomePageEnum page) {
        if (auto* home = dynamic_cast<HomeWindow*>(w)) home->page = page;
    };
    return true;
}();
