#pragma once
// A lobby on a fresh scene: Home, the top bar, the level map, the tips and the nation windows from their
// real templates; the windows other features build (the match screen, the shop prompt, the LAN browser,
// the bonus page, the super wheel...) as probes, and the lucky wheel as a window with no template. Logged out, with 1000 coins and cash, unless a test says else.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "duel/DuelCache.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/SingleEntry.h"
#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "home/HomeGamePanel.h"
#include "home/HomeWindow.h"
#include "home/LobbyWindow.h"
#include "net/HttpNetWork.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "rewards/RewardCache.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UnsafeMsgCenter.h"
#include "data/PlayerDataTestSupport.h"
#include "shell/WindowTestSupport.h"

class HomeTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        std::string tmpl = (std::filesystem::temp_directory_path() / "home_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ResetAll();
        engine::Application::SetPersistentDataPath(dir_.string());
        GameData::GetInstance()->GetData();
        UserData::GetInstance()->SetCoin(1000, true);
        UserData::GetInstance()->SetCash(1000, true);
        InterstitialController::OpData =
            std::make_shared<LocalOperationData>(LocalOperationData::Fresh());
        for (UIWindowName id : {UIWindowName::Home, UIWindowName::Top, UIWindowName::Map,
                                UIWindowName::TipsSingleButton, UIWindowName::TipsDoubleButton,
                                UIWindowName::Waiting, UIWindowName::Flag, UIWindowName::ChangeNationSure,
                                UIWindowName::LadderCheckOut, UIWindowName::LadderPack, UIWindowName::FlyBox,
                                UIWindowName::Credits, UIWindowName::SpecialThanks})
            Route(id, WindowRegistry::DefaultPath(id));
        for (UIWindowName id : {UIWindowName::Match, UIWindowName::GotoCoinShop, UIWindowName::HomeSearch,
                                UIWindowName::AllBonus, UIWindowName::Setting, UIWindowName::Profile,
                                UIWindowName::SuperWheel, UIWindowName::AddCurrency,
                                UIWindowName::LevelInfo, UIWindowName::OpenBox})
            Probe(id, {UIWindowLayer::Pop});
        for (UIWindowName id : RealWindows()) Route(id, WindowRegistry::DefaultPath(id));
        Build();
    }
    void TearDown() override {
        UnsafeMsgCenter::Instance().Dispose();
        ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        WindowTest::TearDown();
    }
    // Windows a fixture takes from their real templates instead of the probes above.
    virtual std::vector<UIWindowName> RealWindows() const { return {}; }
    static void ResetAll() {
        UserData::ResetForTests();
        DataCache::ResetForTests();
        GameData::ResetForTests();
        InterstitialController::ResetForTests();
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        HttpNetWork::isLogin = false;
        HomeGamePanel::lastIndex = 2;
        HomeGamePanel::showAward = false;
        HomeWindow::willGoto = HomePageEnum::Match;
        HomePage::shopGotoPage = ShopPageEnum::Normal;
        HomePage::ifShopGotoPos = ShopPageEnum::Normal;
        SingleEntry::showReward = false;
        SingleEntry::clickedVideo = false;
        LobbyWindow::canTouch = true;
        OneVsOneGameConfig::pvpEntry = 1;
        SDKManager::videoPos = "coin";
    }

    // Home with its top bar, fully entered on `page`.
    HomeWindow* OpenHome(HomePageEnum page = HomePageEnum::Match) {
        ui()->Show(UIWindowName::Top, true);
        ui()->Show(UIWindowName::Home, true, [page](BaseWindow* w) { HomePage::Set(w, page); });
        EXPECT_TRUE(Entered(UIWindowName::Home));
        return Win<HomeWindow>(UIWindowName::Home);
    }
    // The arena list as the login-time request leaves it, announced to the Match page.
    void ArenaListArrives() {
        auto list = std::make_shared<EntryCondom>();
        const auto& table = GameData::GetInstance()->MatchDic;
        for (const auto& [key, row] : table) list->data.push_back(row.entry);
        DuelCache::Instance()->entryData = list;
        Send(MessageDefine::Msg_GetEnryInfoSuccess);
    }
    HomeGamePanel* Panel(HomeWindow* home) const {
        return home->pages[static_cast<int>(HomePageEnum::Match)]->GetComponent<HomeGamePanel>();
    }

    bool Showing(UIWindowName id) const { return ui()->IsWindowInShowing(id); }
    bool Entered(UIWindowName id, float seconds = 5.0f) {
        return RunUntil(
            [&] { return Win<BaseWindow>(id) && Win<BaseWindow>(id)->CurState() == UIWindowState::DidEnter; },
            seconds);
    }
    bool Gone(UIWindowName id, float seconds = 5.0f) {
        return RunUntil(
            [&] {
                BaseWindow* w = Win<BaseWindow>(id);
                return !Showing(id) && (!w || w->CurState() == UIWindowState::None);
            },
            seconds);
    }
    // The text of the two-button tip showing now, or empty.
    std::string TipText() const {
        auto* tip = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
        return tip && Showing(UIWindowName::TipsDoubleButton) && tip->contentTxt ? tip->contentTxt->text() : "";
    }
    static std::string LoginTipText() {
        return engine::LocalizationManager::GetTranslation("Lose connection,please login!");
    }
    static void Send(const std::string& id, const MsgData& data = MsgData()) {
        UnsafeMsgCenter::Instance().RunListener(id, data);
    }

    std::filesystem::path dir_;
};
