// An arena card's faces and texts: the fee and prize grouped by thousands, the card counts of its chests,
// the ladder line by the player's ladder rule, and the flip of every card between the picture and the
// reward face.
#include <gtest/gtest.h>

#include <string>

#include "data/DataCache.h"
#include "duel/SingleEntry.h"
#include "engine/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"

namespace {

// Builds cards by hand, without a window around them, and drives them frame by frame. Login, the
// chosen face and the ladder rule are static or shared state, so they outlive a card and have to
// be put back after each test.
class ArenaCardTest : public EngineTest {
protected:
    // The shared values are reset before the base class takes the engine down; a login or flipped
    // face left behind would change how the next test's cards start.
    void TearDown() override {
        HttpNetWork::isLogin = false;
        SingleEntry::showReward = false;
        DataCache::Instance()->currentRule.reset();
        UnsafeMsgCenter::Instance().Dispose();
        EngineTest::TearDown();
    }
    static engine::Text* AddText(const char* name, engine::Transform* parent) {
        return engine::UI::CreateObject(name, parent)->gameObject()->AddComponent<engine::Text>();
    }
    static engine::CanvasGroup* AddFace(const char* name, engine::Transform* parent) {
        return engine::UI::CreateObject(name, parent)->gameObject()->AddComponent<engine::CanvasGroup>();
    }
    // Wires up the members that a card uses, with the picture face holding fee, prize and name,
    // and the reward face holding the ladder line and chest counts. Callers run a frame before
    // using the card.
    static SingleEntry* MakeCard() {
        engine::RectTransform* root = engine::UI::CreateObject("card");
        auto* card = root->gameObject()->AddComponent<SingleEntry>();
        card->imgBg = AddFace("imgBg", root);
        card->rewardBg = AddFace("rewardBg", root);
        // The card starts on its picture face, so the reward face has to be inactive from the
        // beginning.
        card->rewardBg->gameObject()->SetActive(false);
        card->Fee = AddText("Fee", card->imgBg->transform());
        card->Prize = AddText("Prize", card->imgBg->transform());
        card->arenaName = AddText("arenaName", card->imgBg->transform());
        card->ladderBuff = AddText("ladder", card->rewardBg->transform());
        // Three texts, matched by index to the three counts in EntryData::cards.
        for (int i = 0; i < 3; ++i) card->rewardTxt.push_back(AddText("reward", card->rewardBg->transform()));
        return card;
    }
};

TEST_F(ArenaCardTest, TheCardShowsTheArenasFeePrizeNameCardsAndLadderBonus) {
    HttpNetWork::isLogin = true;
    LadderRule rule;
    rule.income_add = 15;
    DataCache::Instance()->currentRule = rule;
    SingleEntry* card = MakeCard();
    Frame();
    EntryData entry;
    entry.id = 4;
    entry.name = "Snow Range";
    entry.fee = 12000;
    entry.price = 1500;
    entry.cards = {3, 10, 1};
    card->Init(entry);
    using engine::LocalizationManager;
    EXPECT_EQ(card->Fee->text(), LocalizationManager::GetTranslation("ENTRY FEE:") + "12,000");
    EXPECT_EQ(card->Prize->text(), "1,500");
    EXPECT_EQ(card->arenaName->text(), LocalizationManager::GetTranslation("Snow Range"));
    EXPECT_EQ(card->rewardTxt[0]->text(), "x3");
    EXPECT_EQ(card->rewardTxt[1]->text(), "x10");
    EXPECT_EQ(card->rewardTxt[2]->text(), "x1");
    EXPECT_TRUE(card->ladderBuff->gameObject()->activeSelf());
    // Only the bonus is searched for, because the rest of the line may be translated; an
    // income_add of 15 must read as +15%.
    EXPECT_NE(card->ladderBuff->text().find("+15%"), std::string::npos) << card->ladderBuff->text();

    // Dropping the rule does not touch the card by itself. OnLocalized rewrites the texts from the
    // current rule and hides the ladder line when there is none.
    DataCache::Instance()->currentRule.reset();
    card->OnLocalized();
    EXPECT_FALSE(card->ladderBuff->gameObject()->activeSelf());
}

TEST_F(ArenaCardTest, EveryCardFlipsToTheRewardFaceAndBackOnlyTheLoggedInPlayerMayAskForIt) {
    SingleEntry* a = MakeCard();
    SingleEntry* b = MakeCard();
    Frame();
    a->OnClickBtnReward();  // logged out: nothing
    // Thirty frames is the time a real flip gets below (6 + 24), so a flip started by mistake
    // would show here.
    Frames(30);
    EXPECT_FALSE(SingleEntry::showReward);
    EXPECT_FALSE(b->rewardBg->gameObject()->activeSelf());

    HttpNetWork::isLogin = true;
    // Only the first card is clicked, yet both must turn.
    a->OnClickBtnReward();
    Frames(6);
    for (SingleEntry* card : {a, b}) {
        EXPECT_TRUE(card->imgBg->gameObject()->activeSelf()) << "both faces while they fade";
        EXPECT_TRUE(card->rewardBg->gameObject()->activeSelf());
        // The incoming face takes no input until the fade is over.
        EXPECT_FALSE(card->rewardBg->interactable());
    }
    Frames(24);
    for (SingleEntry* card : {a, b}) {
        EXPECT_FALSE(card->imgBg->gameObject()->activeSelf());
        EXPECT_TRUE(card->rewardBg->gameObject()->activeSelf());
        EXPECT_TRUE(card->rewardBg->interactable());
        EXPECT_NEAR(card->rewardBg->alpha(), 1.0f, 1e-4f);
    }
    // Going back needs no login, and the other card may ask for it.
    HttpNetWork::isLogin = false;
    b->OnClickBtnBack();
    Frames(30);
    for (SingleEntry* card : {a, b}) {
        EXPECT_TRUE(card->imgBg->gameObject()->activeSelf());
        EXPECT_FALSE(card->rewardBg->gameObject()->activeSelf());
        EXPECT_NEAR(card->imgBg->alpha(), 1.0f, 1e-4f);
    }
}

}  // namespace
