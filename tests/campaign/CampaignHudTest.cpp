// The campaign HUD's wind banner, score pop-up and aim-item button, and the gift shelf.
#include <algorithm>
#include <any>
#include <set>
#include <string>

#include "CampaignLevelSupport.h"
#include "campaign/Gift.h"
#include "campaign/Jiazi.h"
#include "gameplay/ShotHud.h"
#include "campaign/SingleGameWindow.h"
#include "engine/Format.h"
#include "engine/Screen.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "shell/MSGCenter.h"
#include "shell/MicData.h"
#include "shell/MsgDefine.h"

namespace {

// Drives the HUD by messages instead of by arrows: a test sets the rules' fields, sends the
// message the HUD listens to, and reads the HUD's objects, the recorded message counts and the
// sounds asked for.
class CampaignHudTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        Record(MessageDefine::Msg_WindAnimOver);
        Record(MessageDefine::Msg_CameraGoBack);
        UnsafeMsgCenter::Instance().Register(MessageDefine::PLAY_EFFECT,
                                             funmsg(this, "sound", [this](const MsgData& d) {
                                                 // The pointer form of any_cast gives null for
                                                 // another payload type, so a sound message without
                                                 // MicData is passed over instead of throwing.
                                                 if (auto* m = std::any_cast<MicData>(&d))
                                                     sounds_.push_back(m->path);
                                             }));
        // The level is chosen first, because InitCurData fills the play data, such as the number
        // of arrows, from it.
        SingleGameConfig::config = GameData::GetInstance()->LevelDic[1];
        Rules().InitCurData();
    }
    // Shows the HUD and steps frames until it has fully entered. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value; on a timeout the failure is noted
    // and the lookup still runs.
    SingleGameWindow* OpenHud() {
        UI()->Show(UIWindowName::SingleGame);
        EXPECT_TRUE(StepUntil([] { return Entered(UIWindowName::SingleGame); }));
        return Win<SingleGameWindow>(UIWindowName::SingleGame);
    }
    // The listeners have run by the time this returns, so tests can check the HUD's reaction
    // without stepping a frame.
    static void Send(const char* id, const MsgData& data = MsgData()) {
        UnsafeMsgCenter::Instance().RunListener(id, data);
    }

    std::vector<std::string> sounds_;
};

TEST_F(CampaignHudTest, NoWindHidesTheBannerAndLetsThePlayerDrawAtOnce) {
    SingleGameWindow* hud = OpenHud();
    Rules().Wind = 0.0f;
    Send(MessageDefine::Msg_ShowWindAnim);
    // Without a banner to wait for, its end must still be announced, and at once: that message is
    // what the player's turn waits on.
    EXPECT_EQ(Count(MessageDefine::Msg_WindAnimOver), 1);
    EXPECT_FALSE(hud->windAnimObj->activeSelf());
}

// Screen boxes of a rect and of a text's glyphs.
engine::Rect ScreenBox(const engine::RectTransform* rt) {
    auto c = rt->GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Taking the extremes over all the corners keeps the box upright even when the rect is
    // mirrored, as the wind arrow is with a horizontal scale of -1.
    for (const auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

// Measures the text's mesh rather than its rect, which can be larger than the letters drawn. The
// mesh must be current, so callers update the canvases first.
engine::Rect GlyphBox(engine::Text* text) {
    const engine::Matrix4x4 m = text->transform()->localToWorldMatrix();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::UIVertex& v : text->mesh().vertices()) {
        engine::Vector3 p = m.MultiplyPoint3x4(v.position);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

bool Inside(const engine::Rect& r) {
    return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= engine::Screen::width() &&
           r.yMax() <= engine::Screen::height();
}

TEST_F(CampaignHudTest, TheWindBannerComesFromTheWindsSideAndEndsAtItsPlace) {
    SingleGameWindow* hud = OpenHud();
    engine::SoftwareRenderer renderer;
    // Half the 1080 x 1920 screen in each direction, which is why screen coordinates are divided
    // by 2 before pixels are read.
    renderer.SetOutputSize(540, 960);
    struct Case {
        int dir;
        float arrowX, scaleX;
    };
    // With direction 1 the arrow starts at -240 and slides right to 0; with direction 0 it starts
    // at 240, mirrored, and slides left to 0.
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
        // All the way the arrow stays clear of the texts.
        ASSERT_TRUE(StepUntil(
            [&] {
                // Runs on every frame of the wait, so an overlap anywhere along the way fails and
                // not just one at the end. The update comes first because the boxes are read from
                // layout and meshes.
                engine::Canvas::ForceUpdateCanvases();
                const engine::Rect arrow = ScreenBox(hud->windAnimArrowTrans);
                EXPECT_FALSE(arrow.Overlaps(GlyphBox(hud->windText))) << "over the strength";
                EXPECT_FALSE(arrow.Overlaps(GlyphBox(hud->windLose))) << "over the resistance";
                return Count(MessageDefine::Msg_WindAnimOver) > before;
            },
            5.0f));
        EXPECT_FLOAT_EQ(hud->windAnimArrowTrans->anchoredPosition().x, 0.0f);
        EXPECT_NEAR(hud->windAnimTrans->anchoredPosition().x, 107.0f, 0.01f);
        EXPECT_NEAR(hud->windAnimTrans->anchoredPosition().y, -312.0f, 0.01f);
        // At rest the banner and what it says lie on the screen.
        engine::Canvas::ForceUpdateCanvases();
        EXPECT_TRUE(Inside(ScreenBox(hud->windAnimTrans)));
        EXPECT_TRUE(Inside(GlyphBox(hud->windText)));
        EXPECT_TRUE(Inside(GlyphBox(hud->windLose)));
        // Drawn, the arrow's head (its tallest columns) lies on the side the wind blows to.
        const engine::PixelBuffer& img = renderer.RenderToImage();
        const engine::Rect arrow = ScreenBox(hud->windAnimArrowTrans);
        const int x0 = static_cast<int>(arrow.xMin() / 2), x1 = static_cast<int>(arrow.xMax() / 2);
        int tallest = 0;
        float sum = 0, columns = 0;
        // The first pass finds the largest count of arrow pixels in a column, the second averages
        // the positions of the columns that reach it. Two passes are needed because the maximum is
        // not known until all columns have been seen.
        for (int pass = 0; pass < 2; ++pass)
            for (int x = x0; x < x1; ++x) {
                int n = 0;
                for (int y = static_cast<int>(arrow.yMin() / 2); y < static_cast<int>(arrow.yMax() / 2); ++y) {
                    engine::Color32 p = img.GetPixel(x, y);
                    // Strong green with little red picks the arrow's pixels out of whatever else
                    // is drawn inside its box.
                    n += p.g > 170 && p.r < 120 ? 1 : 0;
                }
                if (pass == 0) tallest = std::max(tallest, n);
                if (pass == 1 && n == tallest) sum += static_cast<float>(x), ++columns;
            }
        // With no arrow pixels every column would tie at 0 and the average would fall near the
        // middle, telling nothing about a direction.
        ASSERT_GT(tallest, 0);
        // The distance of the head from the middle of the box. For a box from 100 to 140 with the
        // tallest columns at 126 to 128 it is 127 - 120 = 7, so the arrow points right.
        const float head = sum / columns - 0.5f * static_cast<float>(x0 + x1);
        if (c.dir == 1)
            EXPECT_GT(head, 1.0f) << "points right";
        else
            EXPECT_LT(head, -1.0f) << "points left";
    }
    // The felt wind: the equipped arrow takes off its resistance.
    const double d = UserData::GetInstance()->GetEquipArrowData().defend;
    // The resistance is a percentage taken off the wind: a value of 10 would turn 3.0 into 2.7,
    // shown with one decimal.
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
    // A miss (-1) and a 0 share one clip and the longer time. The lower part shows for 7 and 10,
    // but not for 11, which has a clip of its own.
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
        // The end is bracketed to allow for whole frames: for 1.9 seconds the camera message must
        // be absent at about 1.7 and present by about 2.0.
        RunFor(c.seconds - 0.2f);
        EXPECT_EQ(Count(MessageDefine::Msg_CameraGoBack), before);
        RunFor(0.3f);
        EXPECT_EQ(Count(MessageDefine::Msg_CameraGoBack), before + 1);
        EXPECT_FALSE(hud->scoreAnimObj->activeSelf());
    }
    EXPECT_EQ(ShotHud::ScorePicture(7), "score/game_battle_num7");
    // A search backwards from position 0 can match nowhere but at the start, so this tests the
    // prefix. Grade 11 has a picture in the same folder, but not one named by its number.
    EXPECT_EQ(ShotHud::ScorePicture(11).rfind("score/", 0), 0u);
    EXPECT_NE(ShotHud::ScorePicture(11), "score/game_battle_num11");
}

TEST_F(CampaignHudTest, TheAimItemButtonFollowsTheItemAndTheLogin) {
    // Login and item are set before the HUD opens, so the button's first state has to come from
    // them without any message.
    HttpNetWork::isLogin = true;
    Rules().HaveAim = true;
    SingleGameWindow* hud = OpenHud();
    EXPECT_TRUE(hud->aim->gameObject()->activeSelf());
    // Bought before a retry and not used yet: still armed.
    EXPECT_TRUE(hud->aimInuse->activeSelf());
    // While an item is held the button cannot be pressed, so a second one cannot be asked for.
    EXPECT_FALSE(hud->aim->interactable());
    Rules().HaveAim = false;
    Send(MessageDefine::Msg_ChangeAim);
    EXPECT_TRUE(hud->aimCanbuy->activeSelf());
    EXPECT_TRUE(hud->aim->interactable());
    // The payload false takes away the pause button and the aim button together.
    Send(MessageDefine::Msg_EnablePasue, false);
    EXPECT_FALSE(hud->aim->gameObject()->activeSelf());
    EXPECT_FALSE(hud->pause->activeSelf());
    Send(MessageDefine::Msg_EnablePasue, true);
    EXPECT_TRUE(hud->pause->activeSelf());
    HttpNetWork::isLogin = false;
    // The login is looked at when the message is handled, so it is sent again after the logout:
    // the aim button stays hidden even though the payload is true.
    Send(MessageDefine::Msg_EnablePasue, true);
    EXPECT_FALSE(hud->aim->gameObject()->activeSelf());
}

TEST_F(CampaignHudTest, TheBackKeyAsksToLeaveOnlyWhileThePauseButtonShows) {
    SingleGameWindow* hud = OpenHud();
    Send(MessageDefine::Msg_EnablePasue, false);
    UI()->OnBackPress();
    // Long enough for a wrongly opened dialog to turn up before its absence is checked.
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
    // Nine boxes fill every slot and four leave five free; the shelf has nine slots in both cases.
    for (int boxes : {9, 4}) {
        SCOPED_TRACE(boxes);
        engine::GameObject* shelfObject = engine::GameObject::Create("Jiazi");
        std::vector<engine::Transform*> gifts;
        for (int i = 0; i < boxes; ++i)
            gifts.push_back(engine::GameObject::Create("box", shelfObject->transform())->transform());
        auto* shelf = shelfObject->AddComponent<Jiazi>();
        shelf->boxs = gifts;
        // The boxes are handed over after the component was added, so the shelf needs a frame to
        // place them.
        Frame();
        std::set<std::pair<float, float>> slots;
        for (engine::Transform* box : gifts) slots.insert({box->localPosition().x, box->localPosition().z});
        // The set drops equal pairs, so its size matches the number of boxes just when no two of
        // them share a slot.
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
    // A second burst of the same box must leave it as the first did: dead and hidden.
    gift->ShowBoom();
    EXPECT_TRUE(gift->isDie);
    EXPECT_FALSE(box->activeSelf());

    MSGCenter::GetInstance()->RunListener(MsgDefine::Msg_ShowBoxEff, engine::Vector3(1, 2, 3));
    Frame();
    EXPECT_TRUE(shelf->boxeff->gameObject()->activeSelf());
    EXPECT_EQ(shelf->boxeff->position(), engine::Vector3(1, 2, 3));
    engine::Time::SetTimeScale(0.1f);
    // At a time scale of 0.1 these 0.9 seconds are just 0.09 of game time, so a timer on scaled
    // time would still show the effect.
    RunFor(0.9f);
    EXPECT_FALSE(shelf->boxeff->gameObject()->activeSelf());
    engine::Time::SetTimeScale(1.0f);

    // The box is inactive at this point, so the refresh has to reach it by message to bring it
    // back.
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
    // BookArrow goes through the current shot rules, so the campaign's must be installed before
    // the first arrow is booked.
    SingleGameConfig::InstallShotRules();
    ShotRules::Current().BookArrow(8);
    ShotRules::Current().BookArrow(-1);
    ShotRules::Current().BookArrow(5);
    // The miss is added as it comes, so the sum is 8 - 1 + 5 = 12 and not 13.
    EXPECT_EQ(Rules().TotalBull, 12);
    EXPECT_EQ(Rules().MissNum, 0) << "the gift level counts no misses while it is played";
    // Set by hand, since booking left it at 0. One miss does the task with number 2 but not the
    // one with number 1: the misses must stay below the number. With the 12 points against 10 that
    // makes two stars.
    Rules().MissNum = 1;
    Rules().CalResultSp();
    EXPECT_TRUE(Rules().CurData.TwoComplete);
    EXPECT_FALSE(Rules().CurData.ThreeComplete);
    EXPECT_EQ(Rules().CurData.Star, 2);
    EXPECT_EQ(Rules().CurData.Score, 12);
}

}  // namespace
