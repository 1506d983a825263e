// The campaign HUD's wind banner, score pop-up and aim-item button, and the gift shelf.
#include <algorithm>
#include <any>
#include <set>
#include <string>

#include "CampaignLevelSupport.h"
#include "campaign/Gift.h"
#include "campaign/Jiazi.h"
#include "campaign/ShotHud.h"
#include "campaign/SingleGameWindow.h"
#include "engine/Format.h"
#include "shell/MSGCenter.h"
#include "shell/MicData.h"
#include "shell/MsgDefine.h"

namespace {

class CampaignHudTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        Record(MessageDefine::Msg_WindAnimOver);
        Record(MessageDefine::Msg_CameraGoBack);
        UnsafeMsgCenter::Instance().Register(MessageDefine::PLAY_EFFECT,
                                             funmsg(this, "sound", [this](const MsgData& d) {
                                                 if (auto* m = std::any_cast<MicData>(&d))
                                                     sounds_.push_back(m->path);
                                             }));
        SingleGameConfig::config = GameData::GetInstance()->LevelDic[1];
        Rules().InitCurData();
    }
    SingleGameWindow* OpenHud() {
        UI()->Show(UIWindowName::SingleGame);
        EXPECT_TRUE(StepUntil([] { return Entered(UIWindowName::SingleGame); }));
        return Win<SingleGameWindow>(UIWindowName::SingleGame);
    }
    static void Send(const char* id, const MsgData& data = MsgData()) {
        UnsafeMsgCenter::Instance().RunListener(id, data);
    }

    std::vector<std::string> sounds_;
};

TEST_F(CampaignHudTest, NoWindHidesTheBannerAndLetsThePlayerDrawAtOnce) {
    SingleGameWindow* hud = OpenHud();
    Rules().Wind = 0.0f;
    Send(MessageDefine::Msg_ShowWindAnim);
    EXPECT_EQ(Count(MessageDefine::Msg_WindAnimOver), 1);
    EXPECT_FALSE(hud->windAnimObj->activeSelf());
}

TEST_F(CampaignHudTest, TheWindBannerComesFromTheWindsSideAndEndsAtItsPlace) {
    SingleGameWindow* hud = OpenHud();
    struct Case {
        int dir;
        float arrowX, scaleX;
    };
    for (Case c : {Case{1, -240, 1}, Case{0, 240, -1}}) {
        SCOPED_TRACE(c.dir);
        const int before = Count(MessageDefine::Msg_WindAnimOver);
        Rules().Wind = 3.0f;
        Rules().WindDir = c.dir;
        Send(MessageDefine::Msg_ShowWindAnim);
        EXPECT_TRUE(hud->windAnimObj->activeSelf());
        EXPECT_FLOAT_EQ(hud->windAnimArrowTrans->anchoredPosition().x, c.arrowX);
        EXPECT_FLOAT_EQ(hud->windAnimArrowTrans->localScale().x, c.scaleX);
        EXPECT_EQ(Count(MessageDefine::Msg_WindAnimOver), before) << "the player waits for the banner";
        ASSERT_TRUE(StepUntil([&] { return Count(MessageDefine::Msg_WindAnimOver) > before; }, 5.0f));
        EXPECT_FLOAT_EQ(hud->windAnimArrowTrans->anchoredPosition().x, 0.0f);
        EXPECT_NEAR(hud->windAnimTrans->anchoredPosition().x, 107.0f, 0.01f);
        EXPECT_NEAR(hud->windAnimTrans->anchoredPosition().y, -312.0f, 0.01f);
    }
    // The felt wind: the equipped arrow takes off its resistance.
    const double d = UserData::GetInstance()->GetEquipArrowData().defend;
    EXPECT_NE(hud->windText->text().find(engine::Format("{0:F1}", 3.0 * (1.0 - d / 100.0))),
              std::string::npos)
        << hud->windText->text();
}

TEST_F(CampaignHudTest, TheScorePopupShowsTheGradeAndSendsTheCameraBack) {
    SingleGameWindow* hud = OpenHud();
    struct Case {
        int grade;
        std::string clip;
        bool lowerPart;
        float seconds;
    };
    for (Case c : {Case{-1, "0", false, 2.0f}, Case{0, "0", false, 2.0f}, Case{7, "7", true, 1.9f},
                   Case{10, "10", true, 1.9f}, Case{11, "11", false, 1.9f}}) {
        SCOPED_TRACE(c.grade);
        sounds_.clear();
        const int before = Count(MessageDefine::Msg_CameraGoBack);
        Rules().CurBull = c.grade;
        Send(MessageDefine::Msg_ShowScoreAnim);
        EXPECT_EQ(sounds_, std::vector<std::string>{c.clip});
        EXPECT_TRUE(hud->scoreAnimObj->activeSelf());
        EXPECT_EQ(hud->scoreBot->activeSelf(), c.lowerPart);
        RunFor(c.seconds - 0.2f);
        EXPECT_EQ(Count(MessageDefine::Msg_CameraGoBack), before);
        RunFor(0.3f);
        EXPECT_EQ(Count(MessageDefine::Msg_CameraGoBack), before + 1);
        EXPECT_FALSE(hud->scoreAnimObj->activeSelf());
    }
    EXPECT_EQ(ShotHud::ScorePicture(7), "score/game_battle_num7");
    EXPECT_EQ(ShotHud::ScorePicture(11).rfind("score/", 0), 0u);
    EXPECT_NE(ShotHud::ScorePicture(11), "score/game_battle_num11");
}

TEST_F(CampaignHudTest, TheAimItemButtonFollowsTheItemAndTheLogin) {
    HttpNetWork::isLogin = true;
    Rules().HaveAim = true;
    SingleGameWindow* hud = OpenHud();
    EXPECT_TRUE(hud->aim->gameObject()->activeSelf());
    // Bought before a retry and not used yet: still armed.
    EXPECT_TRUE(hud->aimInuse->activeSelf());
    EXPECT_FALSE(hud->aim->interactable());
    Rules().HaveAim = false;
    Send(MessageDefine::Msg_ChangeAim);
    EXPECT_TRUE(hud->aimCanbuy->activeSelf());
    EXPECT_TRUE(hud->aim->interactable());
    Send(MessageDefine::Msg_EnablePasue, false);
    EXPECT_FALSE(hud->aim->gameObject()->activeSelf());
    EXPECT_FALSE(hud->pause->activeSelf());
    Send(MessageDefine::Msg_EnablePasue, true);
    EXPECT_TRUE(hud->pause->activeSelf());
    HttpNetWork::isLogin = false;
    Send(MessageDefine::Msg_EnablePasue, true);
    EXPECT_FALSE(hud->aim->gameObject()->activeSelf());
}

TEST_F(CampaignHudTest, TheBackKeyAsksToLeaveOnlyWhileThePauseButtonShows) {
    SingleGameWindow* hud = OpenHud();
    Send(MessageDefine::Msg_EnablePasue, false);
    UI()->OnBackPress();
    RunFor(0.6f);
    EXPECT_FALSE(Showing(UIWindowName::TipsDoubleButton));
    Send(MessageDefine::Msg_EnablePasue, true);
    UI()->OnBackPress();
    EXPECT_TRUE(StepUntil([] { return Showing(UIWindowName::TipsDoubleButton); }, 2.0f));
    EXPECT_TRUE(hud->pause->activeSelf());
}

class GiftShelfTest : public LevelPlayTest {};

TEST_F(GiftShelfTest, BoxesTakeDistinctSlotsAtTheTargetDistance) {
    auto record = std::make_shared<LevelInfo>();
    record->levelId = SingleGameConfig::kGiftLevelId;
    record->TargetDistance = 15.0f;
    SingleGameConfig::config = record;
    EXPECT_TRUE(Rules().IsSpLevel());
    for (int boxes : {9, 4}) {
        SCOPED_TRACE(boxes);
        engine::GameObject* shelfObject = engine::GameObject::Create("Jiazi");
        std::vector<engine::Transform*> gifts;
        for (int i = 0; i < boxes; ++i)
            gifts.push_back(engine::GameObject::Create("box", shelfObject->transform())->transform());
        auto* shelf = shelfObject->AddComponent<Jiazi>();
        shelf->boxs = gifts;
        Frame();
        std::set<std::pair<float, float>> slots;
        for (engine::Transform* box : gifts) slots.insert({box->localPosition().x, box->localPosition().z});
        EXPECT_EQ(slots.size(), static_cast<size_t>(boxes));
        EXPECT_EQ(shelf->pos.size(), 9u);
        for (int i = 0; i < boxes; ++i) EXPECT_EQ(gifts[i]->localPosition(), shelf->pos[i]);
        EXPECT_FLOAT_EQ(shelfObject->transform()->position().z, 15.0f);
        engine::Object::Destroy(shelfObject);
        Frame();
    }
}

TEST_F(GiftShelfTest, ABurstBoxStaysHiddenUntilTheRefreshAndTheEffectHidesInRealTime) {
    engine::GameObject* shelfObject = engine::GameObject::Create("Jiazi");
    auto* shelf = shelfObject->AddComponent<Jiazi>();
    shelf->boxeff = engine::GameObject::Create("boxeff", shelfObject->transform())->transform();
    shelf->boxeff->gameObject()->SetActive(false);
    engine::GameObject* box = engine::GameObject::Create("box");
    auto* gift = box->AddComponent<Gift>();
    Frame();
    gift->ShowBoom();
    gift->ShowBoom();
    EXPECT_TRUE(gift->isDie);
    EXPECT_FALSE(box->activeSelf());

    MSGCenter::GetInstance()->RunListener(MsgDefine::Msg_ShowBoxEff, engine::Vector3(1, 2, 3));
    Frame();
    EXPECT_TRUE(shelf->boxeff->gameObject()->activeSelf());
    EXPECT_EQ(shelf->boxeff->position(), engine::Vector3(1, 2, 3));
    engine::Time::SetTimeScale(0.1f);
    RunFor(0.9f);
    EXPECT_FALSE(shelf->boxeff->gameObject()->activeSelf());
    engine::Time::SetTimeScale(1.0f);

    MSGCenter::GetInstance()->RunListener(MsgDefine::Msg_GiftBoxRefresh);
    Frame();
    EXPECT_FALSE(gift->isDie);
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(GiftShelfTest, TheGiftLevelBooksEveryGradeAndJudgesMissesAtTheEnd) {
    auto record = std::make_shared<LevelInfo>();
    record->levelId = SingleGameConfig::kGiftLevelId;
    record->taskOneScore = 10;
    record->taskTwoType = 4;
    record->taskTwoNum = 2;
    record->taskThreeType = 4;
    record->taskThreeNum = 1;
    SingleGameConfig::config = record;
    Rules().InitCurData();
    SingleGameConfig::InstallShotRules();
    ShotRules::Current().BookArrow(8);
    ShotRules::Current().BookArrow(-1);
    ShotRules::Current().BookArrow(5);
    EXPECT_EQ(Rules().TotalBull, 12);
    EXPECT_EQ(Rules().MissNum, 0) << "the gift level counts no misses while it is played";
    Rules().MissNum = 1;
    Rules().CalResultSp();
    EXPECT_TRUE(Rules().CurData.TwoComplete);
    EXPECT_FALSE(Rules().CurData.ThreeComplete);
    EXPECT_EQ(Rules().CurData.Star, 2);
    EXPECT_EQ(Rules().CurData.Score, 12);
}

}  // namespace
