#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "rewards/OpenBoxWindow.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowTestSupport.h"

namespace {

class OpenBoxWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Route(UIWindowName::OpenBox, WindowRegistry::DefaultPath(UIWindowName::OpenBox));
        Build();
        UnsafeMsgCenter::Instance().Register(MessageDefine::PLAY_EFFECT,
                                             funmsg(this, "sound", [this](const MsgData& d) {
                                                 if (auto* m = std::any_cast<MicData>(&d))
                                                     sounds.push_back(m->path);
                                             }));
    }
    void TearDown() override {
        UnsafeMsgCenter::Instance().Dispose();
        WindowTest::TearDown();
    }

    OpenBoxWindow* OpenChest(int box, const OpenBoxReward& reward) {
        ui()->Show(UIWindowName::OpenBox, true, [box, reward](BaseWindow* w) {
            auto* chest = static_cast<OpenBoxWindow*>(w);
            chest->box = box;
            chest->rewardData = reward;
        });
        auto* w = Win<OpenBoxWindow>(UIWindowName::OpenBox);
        EXPECT_TRUE(RunUntil([&] {
            w = Win<OpenBoxWindow>(UIWindowName::OpenBox);
            return w && w->CurState() == UIWindowState::DidEnter;
        }));
        return w;
    }
    static void Press(OpenBoxWindow* w, const std::string& name) {
        GameUtil::FindChild(w->gameObject(), name)->GetComponent<engine::Button>()->Press();
    }

    std::vector<std::string> sounds;
};

TEST_F(OpenBoxWindowTest, RevealsCoinsCashThenCardsOneTapEachAndOkClosesAndDestroys) {
    OpenBoxReward reward;
    reward.coin = 300;
    reward.cash = 7;
    reward.cards = {{202, 3, true}, {101, 5, false}};
    OpenBoxWindow* w = OpenChest(4, reward);
    ASSERT_EQ(w->Cards().size(), 4u);
    EXPECT_EQ(w->Cards()[0].id, 800);
    EXPECT_EQ(w->Cards()[0].count, 300);
    EXPECT_EQ(w->Cards()[1].id, 900);
    EXPECT_EQ(w->Cards()[2].id, 202);
    EXPECT_EQ(w->Cards()[3].id, 101);
    EXPECT_EQ(w->boxImg->sprite(), w->boxSps[3]);
    EXPECT_FALSE(w->highlight->activeSelf());
    EXPECT_FALSE(w->okBtn->gameObject()->activeSelf());

    for (int tap = 1; tap <= 4; ++tap) {
        Press(w, "btnTap");
        EXPECT_EQ(w->Revealed(), tap);
        EXPECT_EQ(w->okBtn->gameObject()->activeSelf(), tap == 4);
    }
    EXPECT_EQ(w->cardTxt->text(), "101 x5");
    Press(w, "btnTap");
    EXPECT_EQ(w->Revealed(), 4);

    Press(w, "btnOk");
    EXPECT_FALSE(w->GetCanvasGroup()->interactable());
    engine::Engine::RunFor(0.5f);
    EXPECT_EQ(Win<OpenBoxWindow>(UIWindowName::OpenBox), nullptr);
    EXPECT_TRUE(ui()->CachedWindows().empty());
}

TEST_F(OpenBoxWindowTest, TheOpeningSoundAndHighlightFollowTheChestKind) {
    struct Case {
        int box;
        const char* sound;
        bool highlight;
    } cases[] = {{3, "box_out", false},
                 {5, "box_down_high", false},
                 {6, "box_out", false},
                 {7, "box_down_high", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        sounds.clear();
        OpenBoxWindow* w = OpenChest(c.box, OpenBoxReward{});
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0], c.sound);
        EXPECT_EQ(w->highlight->activeSelf(), c.highlight);
        EXPECT_TRUE(w->okBtn->gameObject()->activeSelf());  // nothing to reveal
        ui()->Close(UIWindowName::OpenBox, false, true);
        Frame();
    }
}

}  // namespace
