// The player cards: which ids are WeChat ids, the local card's flag, frame and avatar from the profile's
// preferences, the picture downloads they ask for, and the generic card of a described player.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "duel/DuelScreensTestSupport.h"
#include "duel/PlayerInfoComponent.h"
#include "duel/WifiPlayerInfoComponent.h"
#include "net/TextureDownloadUnit.h"
#include "shell/WindowRegistry.h"

namespace {

// Gives an empty string for a null image or one without a sprite, so a missing picture fails a
// comparison instead of crashing the test.
std::string SpriteName(engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name() : std::string();
}

}  // namespace

// Catches the download requests instead of letting them pass unseen: cards are built under
// parent_, and whatever they ask for lands in jobs_, where the tests count and inspect it.
class PlayerCardTest : public DuelScreensTest {
protected:
    // The base set-up has to come first, since the window layer used below belongs to the UI it
    // prepares. The listener is in place before any card exists, so a request made while a card is
    // being built is recorded too.
    void SetUp() override {
        DuelScreensTest::SetUp();
        // The pointer form of any_cast gives null for a payload of another type, so such a message
        // is skipped without an exception. The unit is copied into jobs_, so later changes to the
        // shared one do not alter the record.
        UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_DownLoadHead, funmsg(this, "dl", [this](const MsgData& d) {
                                                 if (auto* u = std::any_cast<std::shared_ptr<TextureDownloadUnit>>(&d))
                                                     jobs_.push_back(**u);
                                             }));
        parent_ = WindowFactory::AddStretched("cards", UI()->LayerRoot(UIWindowLayer::Normal));
        // This texture is static and outlives a test. It is dropped so that no picture left by an
        // earlier test counts as cached, which the fallback to head_1 depends on.
        GameShare::player1Tex.reset();
    }
    // Steps one frame after building, so the card's per-frame work has run before a test reads its
    // texts and sprites.
    PlayerInfoComponent* LocalCard() {
        PlayerInfoComponent* card = PlayerInfoComponent::Build(parent_, {0, 0});
        engine::Engine::Step(kStep);
        return card;
    }
    // The object stays inactive while the component is added and its fields are filled, and is
    // switched on only then. Otherwise the component could start with no head image, no name text
    // and no player data. The guest picture set beforehand lets a test tell an untouched head from
    // a replaced one.
    WifiPlayerInfoComponent* GenericCard(const SinglePlayerData& player) {
        engine::RectTransform* rt = WindowFactory::AddRect("wifiCard", parent_, {300, 300});
        rt->gameObject()->SetActive(false);
        auto* card = rt->gameObject()->AddComponent<WifiPlayerInfoComponent>();
        card->head = WindowFactory::AddImage("head", rt, {200, 200});
        WindowFactory::SetPicture(card->head, "ui/guest");
        card->myName = WindowFactory::AddText("name", rt, {300, 60});
        card->playerData = player;
        rt->gameObject()->SetActive(true);
        engine::Engine::Step(kStep);
        return card;
    }

    engine::RectTransform* parent_ = nullptr;
    std::vector<TextureDownloadUnit> jobs_;
};

TEST_F(PlayerCardTest, AnIdOfDigitsIsASocialIdAndAnyOtherNonEmptyIdAWechatId) {
    struct Case {
        const char* id;
        bool wechat;
    };
    // One character that is not a digit is enough: "12_3" counts as a WeChat id although it starts
    // with digits. The empty id is the exception and is not one.
    for (const Case& c : {Case{"12345", false}, Case{"", false}, Case{"oX_7ab", true}, Case{"wx123", true},
                          Case{"12_3", true}})
        EXPECT_EQ(PlayerInfoComponent::IsWechatId(c.id), c.wechat) << c.id;
}

TEST_F(PlayerCardTest, TheLocalCardFollowsTheProfilesChoices) {
    UserData* user = UserData::GetInstance();
    user->user_name = "Robin";
    // Deliberately differs from the preference below: the card must show head_7, not head_4, so
    // the stored preference wins over this field.
    user->selectHead = 4;
    engine::PlayerPrefs::SetInt("SELECTED_HEAD", 7);
    engine::PlayerPrefs::SetInt("SELECTED_HEAD_FRAME", 3);
    engine::PlayerPrefs::SetString("SELECTED_FLAG", "DE");
    PlayerInfoComponent* card = LocalCard();
    EXPECT_EQ(card->myName->text(), "Robin");
    EXPECT_EQ(SpriteName(card->head), "head_7");
    EXPECT_EQ(SpriteName(card->headFrame), "head_frame_3");
    EXPECT_EQ(SpriteName(card->flag), "DE");
    // A new flag shows within a frame without any message; a new frame on its message.
    engine::PlayerPrefs::SetString("SELECTED_FLAG", "NO");
    engine::PlayerPrefs::SetInt("SELECTED_HEAD_FRAME", 5);
    engine::Engine::Step(kStep);
    EXPECT_EQ(SpriteName(card->flag), "NO");
    EXPECT_EQ(SpriteName(card->headFrame), "head_frame_3");
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_HeadFrameChange);
    EXPECT_EQ(SpriteName(card->headFrame), "head_frame_5");
    // A built-in head needs no picture, so none of the steps above may have asked for a download.
    EXPECT_TRUE(jobs_.empty());
}

TEST_F(PlayerCardTest, WithoutABuiltInHeadTheLocalCardAsksForTheSocialPictureOnce) {
    UserData* user = UserData::GetInstance();
    // Zero stands for no built-in head, which sends the card to the player's id. The id consists
    // of digits only, so the social address is expected.
    user->selectHead = 0;
    user->facebook_id = "12345";
    PlayerInfoComponent* card = LocalCard();
    ASSERT_EQ(jobs_.size(), 1u);
    EXPECT_EQ(jobs_[0].id, "12345");
    EXPECT_NE(jobs_[0].path.find("/12345/picture?type=large"), std::string::npos) << jobs_[0].path;
    EXPECT_EQ(SpriteName(card->head), "guest") << "unchanged until the picture comes";
    // Another player's picture changes nothing; the own id with nothing cached shows the first head.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_HeadDownloaded, std::string("999"));
    EXPECT_EQ(SpriteName(card->head), "guest");
    // The id matches this time, but player1Tex was emptied in SetUp, so the card has no picture to
    // show and falls back to the first head.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_HeadDownloaded, std::string("12345"));
    EXPECT_EQ(SpriteName(card->head), "head_1");
}

TEST_F(PlayerCardTest, TheGenericCardShowsAHeadNumberTheFirstHeadOrAskedForPicture) {
    HttpNetWork::isLogin = true;
    struct Case {
        const char* name;
        int head;
        const char* facebook;
        std::optional<std::string> url;
        const char* shown;
        size_t jobs;
    };
    // A head number comes before the id: the second row has an id and still asks for nothing.
    // Without a number, a WeChat id needs a non-empty address to start a download, while the
    // social id 777 needs none. In the rows that expect "guest" the starting picture stays, since
    // no download is answered here.
    const Case cases[] = {
        {"no head, no id", 0, "", std::nullopt, "head_1", 0},
        {"head 7", 7, "12345", std::nullopt, "head_7", 0},
        {"WeChat id without an address", 0, "oX_7ab", std::string(""), "guest", 0},
        {"WeChat id with an address", 0, "oX_7ab", std::string("https://pictures.example/7.png"), "guest", 1},
        {"social id", 0, "777", std::nullopt, "guest", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list grows over the whole test, so it is emptied to make the expected number count
        // for this case alone.
        jobs_.clear();
        SinglePlayerData p;
        p.name = "Player2";
        p.head = c.head;
        p.facebook_id = c.facebook;
        p.head_url = c.url;
        WifiPlayerInfoComponent* card = GenericCard(p);
        EXPECT_EQ(card->myName->text(), "Player2");
        EXPECT_EQ(SpriteName(card->head), c.shown);
        EXPECT_EQ(jobs_.size(), c.jobs);
    }
}
