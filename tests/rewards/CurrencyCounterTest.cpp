// The coin and cash labels of the top bars.
#include <any>

#include "data/DataCache.h"
#include "data/UserData.h"
#include "engine/Format.h"
#include "engine/ui/Text.h"
#include "rewards/CashUpdater.h"
#include "rewards/CoinUpdater.h"
#include "shell/MessageDefine.h"
#include "shell/NumberChange.h"
#include "shell/WidgetTestSupport.h"

using engine::GameObject;

namespace {

// Drops the commas from the label's text and reads the rest as an integer, so "1,234" gives 1234.
// A text that doesn't parse records a test failure that quotes the label, and the test still goes
// on.
int64_t Shown(const engine::Text* label) {
    std::string digits;
    for (char c : label->text())
        if (c != ',') digits += c;
    int64_t v = 0;
    EXPECT_TRUE(engine::TryParseInt64(digits, v)) << label->text();
    return v;
}

// ---------------------------------------------------------------- CoinUpdater / CashUpdater

class BalanceLabelTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        UserData::ResetForTests();
        DataCache::ResetForTests();
    }
    void TearDown() override {
        WidgetTest::TearDown();
        UserData::ResetForTests();
        DataCache::ResetForTests();
    }
};

TEST_F(BalanceLabelTest, LabelsFollowTheirBalanceAndRollWhenTheCoinsArrive) {
    // One row per balance, so both labels go through the same steps. The lambdas capture nothing,
    // which is what lets them convert to the plain function pointers held here.
    struct Kind {
        const char* name;
        const char* startChange;
        void (*set)(int64_t, bool);
        GameObject* (*make)();
    };
    const Kind kinds[] = {
        {"coins", MessageDefine::Msg_CoinStartChange,
         [](int64_t v, bool now) { UserData::GetInstance()->SetCoin(v, now); },
         [] {
             GameObject* go = engine::UI::CreateObject("coins")->gameObject();
             go->AddComponent<engine::Text>();
             go->AddComponent<NumberChange>();
             go->AddComponent<CoinUpdater>();
             return go;
         }},
        {"cash", MessageDefine::Msg_CashStartChange,
         [](int64_t v, bool now) { UserData::GetInstance()->SetCash(v, now); },
         [] {
             GameObject* go = engine::UI::CreateObject("cash")->gameObject();
             go->AddComponent<engine::Text>();
             go->AddComponent<NumberChange>();
             go->AddComponent<CashUpdater>();
             return go;
         }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // The balance is set before the label exists, so the first check shows that a new label
        // reads the stored balance and doesn't depend on hearing a change message.
        k.set(1500, true);
        GameObject* go = k.make();
        auto* label = go->GetComponent<engine::Text>();
        Frame();
        EXPECT_EQ(label->text(), "1,500");
        k.set(1234567, true);
        EXPECT_EQ(label->text(), "1,234,567");  // at once, through the message
        // Without show-now the old number stays for the coin flight to roll in, and the balance shows by
        // itself when no flight comes.
        k.set(1300, false);
        // 60 frames on, the old number must still stand. The next 150 make 210 without a start
        // message, and by then the label has caught up by itself.
        Frames(60);
        EXPECT_EQ(label->text(), "1,234,567");
        Frames(150);
        EXPECT_EQ(label->text(), "1,300");

        // A roll counts from what the label shows; the refresh waits for it.
        label->SetText("1,000");
        k.set(2000, false);
        // The payload has to be a float inside the std::any: a plain 1.0 would store a double,
        // which any_cast<float> rejects. The roll is checked in progress after 30 frames and
        // finished after 65.
        UnsafeMsgCenter::Instance().RunListener(k.startChange, std::any(1.0f));
        Frames(30);
        int64_t halfway = Shown(label);
        EXPECT_GT(halfway, 1000);
        EXPECT_LT(halfway, 2000);
        Frames(35);
        EXPECT_EQ(label->text(), "2,000");
        // The frame after Destroy lets the removal take effect before the next row and before the
        // listener counts below.
        engine::Object::Destroy(go);
        Frame();
    }
    // One message is sampled from each balance. A count above zero would mean that a destroyed
    // label is still registered.
    EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(MessageDefine::Msg_CoinUpdate), 0u);
    EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(MessageDefine::Msg_CashStartChange), 0u);
}

}  // namespace
