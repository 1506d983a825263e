// The career card with its reset and rename, the avatar and frame choice, the settings, the language
// choice and the feedback form, against the game-server stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/WebRequest.h"
#include "home/ContactWindow.h"
#include "home/HomeTestSupport.h"
#include "home/LanguageWindow.h"
#include "home/LobbyWindow.h"
#include "home/ProfileWindow.h"
#include "home/RankCache.h"
#include "home/ResetSureWindow.h"
#include "home/SelectHeadWindow.h"
#include "home/SettingWindow.h"
#include "net/NetTestSupport.h"
#include "shell/GameUtil.h"
#include "shell/TipsSingleButtonWindow.h"
#include "support/FakeGameServer.h"

namespace {

using M = MessageDefine;
using Reply = FakeGameServer::Reply;

// An accepted answer to a reset. Its cost_cash of 300 differs from the 200 that SetUp puts into
// the career, so a test can tell whether the charge was made at the price held before the answer
// or at the new one.
const char* kResetAnswer =
    R"({"code":"200","success":"true","data":{"record":"0-0","rate":"0%","best_shoot_off":"0","cost_cash":300,)"
    R"("weekly_win":0,"empty":true,"bow":10101,"arrow":20101,"sight":30101,"guest_id":"100042"}})";

// Runs the home windows against a FakeGameServer of the test's own. SetUp points the game's
// requests at that server and fills in a player and a career; the helpers open windows, step
// frames until an answer has been handled, and count what the server received.
class ProfileTest : public HomeTest {
protected:
    std::vector<UIWindowName> RealWindows() const override {
        return {UIWindowName::Profile, UIWindowName::ResetSure, UIWindowName::SelectHead, UIWindowName::Setting,
                UIWindowName::Language, UIWindowName::Contact};
    }
    void SetUp() override {
        // The base goes first, so that the settings, user and prefs below are written over its
        // setup and not the other way round.
        HomeTest::SetUp();
        // The switch is static and outlives the test object, so TearDown has to set it back.
        engine::WebRequest::SetLoopbackOnly(true);
        // The address comes from this test's own server object, so it has to be written anew for
        // each test.
        engine::Settings::Set("server_base_url", server.baseUrl());
        engine::Settings::Set("dev_allow_plain_http", "true");
        HttpNetWork::isLogin = true;
        UserData* user = UserData::GetInstance();
        user->user_id = "100042";
        user->user_name = "Longbow";
        user->selectHead = 1;
        user->selectHeadFrame = 1;
        auto career = std::make_shared<CareerData>();
        // This is the price the confirmation shows. Cash stands at 1000 in tests that leave it
        // alone, so one charge leaves 800 and a second one would show as 600.
        career->cost_cash = 200;
        career->guest_id = "100042";
        career->best_shoot_off = "9.8";
        career->weekly_win = 4200;
        RankCache::Instance()->careerData = career;
        // The own card counts from these two prefs, not from the career object: 2 wins in 3 plays
        // must read "2 / 3" and "66.66667%". The career's record is left unset.
        engine::PlayerPrefs::SetInt("M_TOTALWIN", 2);
        engine::PlayerPrefs::SetInt("M_TOTALPLAY", 3);
    }
    void TearDown() override {
        engine::WebRequest::SetLoopbackOnly(false);
        HomeTest::TearDown();
    }

    // Steps frames until done() holds or the given seconds of frame time have passed; 10 seconds
    // are about 600 frames, whatever the wall clock says. The condition is tested before each
    // frame, so one that already holds costs no frame.
    static bool RunUntilNet(const std::function<bool()>& done, float seconds = 10.0f) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            // Simulated frames can run much faster than a real answer arrives. While a request is
            // in flight the loop therefore pauses for network activity; with none in flight it
            // passes 0 and goes straight on.
            engine::WebRequest::WaitForActivity(engine::WebRequest::InFlightCount() ? 5 : 0);
            Frame(1.0f / 60.0f);
        }
        // The last frame may have made the condition true after the loop tested it, so it is asked
        // once more.
        return done();
    }
    template <class W>
    W* OpenWindow(UIWindowName id) {
        // Shows the window, waits for it to enter and hands it back as W. ASSERT cannot be used in
        // a function that returns a value, so a window that fails to enter is recorded as a
        // failure and the test still goes on with whatever Win finds.
        ui()->Show(id, true);
        EXPECT_TRUE(Entered(id));
        return Win<W>(id);
    }
    ProfileWindow* OwnCard() { return OpenWindow<ProfileWindow>(UIWindowName::Profile); }
    size_t Requests(const std::string& path) const {
        size_t n = 0;
        // The server records full paths while tests name the short one, hence FullPath. The count
        // runs over the whole test and includes exchanges answered with Drop, so a test with
        // several phases compares against an earlier count or a running total.
        for (const auto& r : server.Received()) n += r.path == FakeGameServer::FullPath(path) ? 1 : 0;
        return n;
    }
    std::string SingleTip() const {
        auto* tip = Win<TipsSingleButtonWindow>(UIWindowName::TipsSingleButton);
        // Empty stands for "no tip": the window is missing, not showing, or has no text object.
        // Checking Showing keeps the text left in a closed tip from passing for a new one.
        return tip && Showing(UIWindowName::TipsSingleButton) && tip->contentTxt ? tip->contentTxt->text() : "";
    }
    // Confirms a reset on the card and waits for its answer to be handled.
    void ConfirmReset(ProfileWindow* card) {
        card->OnClickReset();
        ASSERT_TRUE(Entered(UIWindowName::ResetSure));
        Win<ResetSureWindow>(UIWindowName::ResetSure)->OnClickContinue();
        // The wait ends when the confirmation is gone; callers wait for the outcome of the request
        // with RunUntilNet. A failed ASSERT in here ends this helper only, not the test that
        // called it.
        ASSERT_TRUE(Gone(UIWindowName::ResetSure));
    }

    // Built with the test object before SetUp runs, so baseUrl() is available there, and destroyed
    // after TearDown. A fresh server for each test means every request count starts at 0.
    FakeGameServer server;
};

// RecordText, RateText and IconPath are static and take plain numbers, so no window, user or
// server is needed and a bare TEST will do.
TEST(ProfileTexts, TheRecordTheRateAndTheEquipmentIcon) {
    struct Case {
        int wins, plays;
        const char* record;
        const char* rate;
    };
    // The last digits are those of single precision: 1/3 taken first and then multiplied by 100
    // gives 33.33334, while 100/3 would give 33.33333. With 0 plays the rate is 0% even for 4
    // wins, so nothing is divided by zero.
    for (const Case& c : {Case{2, 3, "2 / 3", "66.66667%"}, Case{1, 3, "1 / 3", "33.33334%"},
                          Case{3, 3, "3 / 3", "100%"}, Case{0, 0, "0 / 0", "0%"}, Case{4, 0, "4 / 0", "0%"}}) {
        EXPECT_EQ(ProfileWindow::RecordText(c.wins, c.plays), c.record);
        EXPECT_EQ(ProfileWindow::RateText(c.wins, c.plays), c.rate) << c.wins << " of " << c.plays;
    }
    // A five-digit id is cut to its first three digits, 10105 to 101, while the shorter ids 201
    // and 7 are used whole.
    EXPECT_EQ(ProfileWindow::IconPath(10105), "icon/101");
    EXPECT_EQ(ProfileWindow::IconPath(201), "icon/201");
    EXPECT_EQ(ProfileWindow::IconPath(7), "icon/7");
}

// One window object serves both kinds of card, so the test goes own, other, own: each opening has
// to replace the texts and the button states that the one before left behind.
TEST_F(ProfileTest, TheOwnCardCountsOnThisDeviceAndAnotherPlayersCardShowsThatPlayersAnswer) {
    ProfileWindow* card = OwnCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->recordTxt->text(), "2 / 3");
    EXPECT_EQ(card->rateTxt->text(), "66.66667%");
    EXPECT_EQ(card->weekWinTxt->text(), "4,200");
    EXPECT_TRUE(card->resetBtn->gameObject()->activeSelf());
    EXPECT_TRUE(card->resetBtn->IsInteractable());
    card->OnClickClose();
    ASSERT_TRUE(Gone(UIWindowName::Profile));

    ProfileRequest other;
    // With IsSelf false the card takes its figures from CData and its name and avatar from RData.
    // The record is shown as the text it came as, "40-12", and the device's own win counters play
    // no part.
    other.IsSelf = false;
    other.CData = std::make_shared<CareerData>();
    other.CData->record = "40-12";
    other.CData->ten_point = 131;
    other.CData->country = "US";
    other.CData->bow = 10503;
    other.RData = std::make_shared<RankCellData>();
    other.RData->user_id = "200001";
    other.RData->user_name = "Arrowsmith";
    other.RData->head_id = 4;
    ProfileOpener::Show(other);
    ASSERT_TRUE(Entered(UIWindowName::Profile));
    card = Win<ProfileWindow>(UIWindowName::Profile);
    EXPECT_EQ(card->recordTxt->text(), "40-12");
    EXPECT_EQ(card->rateTxt->text(), "0%") << "no rate in the answer";
    EXPECT_EQ(card->tenPointTxt->text(), "131");
    EXPECT_EQ(card->myName->text(), "Arrowsmith");
    // The bow id 10503 goes through the same cut as in IconPath, to 105, and the sprite carries
    // the last part of that path as its name.
    EXPECT_EQ(card->bowImg->sprite()->name(), "105");
    EXPECT_EQ(card->flag->sprite()->name(), "US");
    EXPECT_EQ(card->head->sprite()->name(), "head_4");
    // Reset, rename and challenge are all withheld on another player's card. ShowChallenge was not
    // set in the request, and its default is expected to be false.
    for (engine::GameObject* go : {card->resetBtn->gameObject(), card->editPen, card->challengeBtn->gameObject()})
        EXPECT_FALSE(go->activeSelf()) << go->name();
    EXPECT_TRUE(card->ShowChallenge == false);

    // The shop page makes the card close into the cache; the own card opened next is the own one.
    HomePage::GoToShop(ShopPageEnum::Coin);
    ASSERT_TRUE(Gone(UIWindowName::Profile));
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Coin) << "the sender's section is kept";
    // IsSelf is left at its default here, which gives the own card. ShowChallenge is the one thing
    // asked for, and it brings back the button that was hidden a moment ago.
    ProfileRequest own;
    own.ShowChallenge = true;
    ProfileOpener::Show(own);
    ASSERT_TRUE(Entered(UIWindowName::Profile));
    card = Win<ProfileWindow>(UIWindowName::Profile);
    EXPECT_EQ(card->recordTxt->text(), "2 / 3");
    EXPECT_EQ(card->myName->text(), "Longbow");
    EXPECT_TRUE(card->resetBtn->gameObject()->activeSelf());
    EXPECT_TRUE(card->challengeBtn->gameObject()->activeSelf());
}

TEST_F(ProfileTest, AResetIsChargedOnceAtThePriceShownAndOnlyOnAnAcceptedAnswer) {
    // The price travels from the cached career to the confirmation and then to the charge: 1000 -
    // 200 = 800. The 300 in the answer only becomes the price of the next reset.
    server.SetReply("career/reset", Reply::Json(kResetAnswer));
    ProfileWindow* card = OwnCard();
    card->OnClickReset();
    ASSERT_TRUE(Entered(UIWindowName::ResetSure));
    EXPECT_EQ(Win<ResetSureWindow>(UIWindowName::ResetSure)->price->text(), "200");
    Win<ResetSureWindow>(UIWindowName::ResetSure)->OnClickContinue();
    ASSERT_TRUE(RunUntilNet([&] { return SingleTip() == "Reset success!"; }));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 800) << "the price held before the answer";
    EXPECT_EQ(RankCache::Instance()->careerData->cost_cash, 300);
    // The default of -1 keeps a missing key from passing for a stored 0: the counter has to be
    // written, not just absent.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("M_TOTALWIN", -1), 0);
    EXPECT_EQ(card->recordTxt->text(), "0 / 0");
    EXPECT_EQ(card->rateTxt->text(), "0%");
    EXPECT_FALSE(card->resetBtn->IsInteractable()) << "an empty career has nothing to reset";
    EXPECT_EQ(Requests("career/reset"), 1u);
}

TEST_F(ProfileTest, TheConfirmationTakenAgainFromTheCacheAndCancelledRunsNothing) {
    int runs = 0;
    ResetSureWindow::Ask(200, [&] { ++runs; });
    ASSERT_TRUE(Entered(UIWindowName::ResetSure));
    Win<ResetSureWindow>(UIWindowName::ResetSure)->OnClickContinue();
    ASSERT_TRUE(Gone(UIWindowName::ResetSure));
    EXPECT_EQ(runs, 1);
    // Both callbacks raise the same counter, so a cancel that ran either the new one or the one
    // kept from the first Ask would show as 2.
    ResetSureWindow::Ask(200, [&] { ++runs; });
    ASSERT_TRUE(Entered(UIWindowName::ResetSure));
    Win<ResetSureWindow>(UIWindowName::ResetSure)->OnClickCancel();
    ASSERT_TRUE(Gone(UIWindowName::ResetSure));
    EXPECT_EQ(runs, 1);
}

TEST_F(ProfileTest, LostExchangesAreSentThreeTimesThenRetryAndARefusalChangesNothing) {
    server.SetReply("career/reset", Reply::Drop());
    ProfileWindow* card = OwnCard();
    ConfirmReset(card);
    // A lost exchange ends in the two-button tip that TipText reads, while a refusal ends in the
    // single-button one. Waiting on the right tip tells the two outcomes apart.
    ASSERT_TRUE(RunUntilNet([&] { return !TipText().empty(); }));
    EXPECT_EQ(Requests("career/reset"), 3u);
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 1000);

    // The reply is swapped while the retry prompt is open, so the retry is the first request to
    // meet a refusal: 3 lost sends and 1 refused make 4.
    server.SetReply("career/reset", Reply::Json(R"({"code":"500","success":"false"})"));
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickLeft();  // Retry
    ASSERT_TRUE(RunUntilNet([&] { return !SingleTip().empty(); }));
    EXPECT_EQ(Requests("career/reset"), 4u) << "a refusal is not sent again";
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 1000);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("M_TOTALWIN", -1), 2);
    EXPECT_EQ(card->recordTxt->text(), "2 / 3");
}

TEST_F(ProfileTest, TooLittleCashOpensTheCashShopWithoutARequestAndExactlyEnoughIsEnough) {
    server.SetReply("career/reset", Reply::Json(kResetAnswer));
    ProfileWindow* card = OwnCard();
    UserData::GetInstance()->SetCash(199, true);
    // Goes straight to the step behind the confirmation, so no ResetSure window takes part in this
    // test. 199 is one short of the price of 200.
    card->OnClickSure();
    // The condition never holds, so this runs the full half second, about 30 frames. That a
    // request is not sent can only be shown by giving it time to go out, and the result is not
    // needed.
    RunUntilNet([] { return false; }, 0.5f);
    EXPECT_EQ(Requests("career/reset"), 0u);
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Cash);
    EXPECT_FALSE(Showing(UIWindowName::Profile)) << "the card makes way for the shop page";

    // The shop page closed the card, so it is opened again and the pointer is fetched anew before
    // use.
    card = OwnCard();
    UserData::GetInstance()->SetCash(200, true);
    card->OnClickSure();
    ASSERT_TRUE(RunUntilNet([&] { return SingleTip() == "Reset success!"; }));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 0);
}

TEST_F(ProfileTest, ARenameOfBlanksKeepsTheNameAndAnyOtherTextIsStoredAsTyped) {
    ProfileWindow* card = OwnCard();
    // The empty text, one space, and spaces with a tab all count as blank. Each round opens the
    // popup again, because OK closes it even when the name is kept.
    for (const char* blank : {"", " ", "   \t"}) {
        card->NameChangeClick();
        card->NameInputField->SetTextAndEndEdit(blank);
        card->NameChangeOKClick();
        EXPECT_EQ(card->myName->text(), "Longbow");
        EXPECT_FALSE(card->nameChangePopup->activeSelf());
    }
    card->NameChangeClick();
    // Blanks matter only when there is nothing else: the spaces around "Tell" are kept, and the
    // same text must reach the card, the stored pref and the user data.
    card->NameInputField->SetTextAndEndEdit(" Tell ");
    card->NameChangeOKClick();
    EXPECT_EQ(card->myName->text(), " Tell ");
    EXPECT_EQ(engine::PlayerPrefs::GetString("New_username", ""), " Tell ");
    EXPECT_EQ(UserData::GetInstance()->user_name, " Tell ");
}

TEST_F(ProfileTest, AnAvatarOrFrameBecomesTheChoiceOnlyOnAnAcceptedUpload) {
    // The log starts before any window opens, so the counts checked below cover the whole test,
    // including the failed uploads.
    MessageLog sent;
    for (const char* id : {M::Msg_SelectHead, M::Msg_HeadDownloaded, M::Msg_HeadFrameSelect, M::Msg_HeadFrameChange})
        sent.Watch(id);
    // The top bar's avatar shows the choice in force, and a new one as soon as the server accepts it.
    auto* top = OpenWindow<LobbyWindow>(UIWindowName::Top);
    // The avatar is the image on the button object itself and the frame is the one on its child
    // "headFrame"; any name other than "headFrame" reads the avatar. A picture without a sprite
    // gives an empty name.
    auto barPicture = [&](const std::string& name) {
        engine::GameObject* frame = GameUtil::FindChild(top->headBtn->gameObject(), "headFrame");
        engine::Image* image = (name == "headFrame" ? frame : top->headBtn->gameObject())->GetComponent<engine::Image>();
        return image->sprite() ? image->sprite()->name() : std::string();
    };
    EXPECT_EQ(barPicture("btnHead"), "head_1");
    EXPECT_EQ(barPicture("headFrame"), "head_frame_1");
    auto* w = OpenWindow<SelectHeadWindow>(UIWindowName::SelectHead);
    auto cell = [&](const char* name) { return GameUtil::FindChild(w->HeadPanel, name)->GetComponent<SingleHead>(); };

    cell("head1")->OnClickSelf();  // the avatar already chosen
    RunUntilNet([] { return false; }, 0.3f);
    EXPECT_EQ(Requests("head/image/upload"), 0u);

    // One refusal and one lost exchange must both leave the choice as it was. An upload that is
    // lost has gone out once when its tip appears, where a lost reset is sent three times.
    for (Reply failure : {Reply::Json(R"({"code":"500","success":"false"})"), Reply::Drop()}) {
        server.SetReply("head/image/upload", failure);
        const size_t before = Requests("head/image/upload");
        cell("head5")->OnClickSelf();
        // Takes either kind of tip, since the refusal and the lost exchange may report through
        // different windows. The count is part of the condition, so a tip alone does not end the
        // wait.
        ASSERT_TRUE(RunUntilNet([&] { return Requests("head/image/upload") == before + 1 && (!SingleTip().empty() || !TipText().empty()); }));
        // SetUp writes the choice to the user data only, so the pref is still missing and -1 shows
        // that the failed upload did not store it.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SELECTED_HEAD", -1), -1);
        EXPECT_EQ(UserData::GetInstance()->selectHead, 1);
        // A tip left open would satisfy the next round's wait as soon as its request reached the
        // server, before the answer had been handled. The half second after this lets the closing
        // finish.
        ui()->Close(UIWindowName::TipsSingleButton, false);
        ui()->Close(UIWindowName::TipsDoubleButton, false);
        RunUntil([] { return false; }, 0.5f);
    }
    EXPECT_EQ(sent.Count(M::Msg_SelectHead), 0u);
    EXPECT_EQ(barPicture("btnHead"), "head_1");

    server.SetReply("head/image/upload", Reply::Json(R"({"code":"200","success":"true"})"));
    cell("head5")->OnClickSelf();
    ASSERT_TRUE(RunUntilNet([] { return UserData::GetInstance()->selectHead == 5; }));
    // The id goes out as a JSON string, "5" in quotes, not as a number.
    EXPECT_EQ(server.Last("head/image/upload")->json.find("\"head_id\":\"5\"") != std::string::npos, true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SELECTED_HEAD", -1), 5);
    // Comparing the whole list shows that exactly one message was sent and that it carried the
    // player's own id.
    EXPECT_EQ(sent.Texts(M::Msg_HeadDownloaded), std::vector<std::string>{"100042"});
    EXPECT_TRUE(cell("head5")->selectObj->activeSelf());
    EXPECT_FALSE(cell("head1")->selectObj->activeSelf());
    EXPECT_EQ(barPicture("btnHead"), "head_5");

    server.SetReply("user/frame/edit", Reply::Json(R"({"code":"200","success":"true"})"));
    // The frame cells are on a panel of their own; the head toggle goes off and two frames pass
    // before a cell is looked up there.
    w->headToogle->SetIsOn(false);
    Frames(2);
    GameUtil::FindChild(w->FramePanel, "frame3")->GetComponent<SingleHeadFrame>()->OnClickSelf();
    ASSERT_TRUE(RunUntilNet([] { return UserData::GetInstance()->selectHeadFrame == 3; }));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SELECTED_HEAD_FRAME", -1), 3);
    EXPECT_EQ(sent.Count(M::Msg_HeadFrameChange), 1u);
    EXPECT_EQ(barPicture("headFrame"), "head_frame_3");
}

TEST_F(ProfileTest, TheLanguageWindowStartsFromTheLanguageInUseAndOKAppliesThePickAtOnce) {
    MessageLog sent;
    sent.Watch(M::Msg_UploadLanguage);
    auto* settings = OpenWindow<SettingWindow>(UIWindowName::Setting);
    // The settings stay open beneath the language window and this text object is kept, so the last
    // check can see the same title change language.
    engine::Text* title = GameUtil::FindChild(settings->gameObject(), "titleTxt")->GetComponent<engine::Text>();
    EXPECT_EQ(title->text(), "Settings");

    auto* w = OpenWindow<LanguageWindow>(UIWindowName::Language);
    const auto& names = LanguageWindow::Languages();
    // countries runs parallel to Languages(), so a name's position there picks its toggle. The
    // name must match exactly, in lower case: an unknown one gives names.size(), which is past the
    // end.
    auto index = [&](const std::string& name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    // No table column, not offered.
    EXPECT_FALSE(w->countries[index("italian")]->gameObject()->activeSelf());
    EXPECT_FALSE(w->countries[index("chinese (traditional)")]->gameObject()->activeSelf());
    EXPECT_TRUE(w->countries[index("english")]->isOn());
    w->countries[index("french")]->SetIsOn(true);
    w->OnClickClose();
    ASSERT_TRUE(Gone(UIWindowName::Language));
    // LocalizationManager names languages with a capital, "English", while the window's list, lan
    // and the stored pref use "english".
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "English");

    w = OpenWindow<LanguageWindow>(UIWindowName::Language);
    EXPECT_TRUE(w->countries[index("english")]->isOn()) << "a pick closed without OK is forgotten";
    EXPECT_EQ(w->lan, "english");
    w->countries[index("french")]->SetIsOn(true);
    // No frame is run between OK and the checks, so the language, the pref, the message and the
    // title must all have changed within this call.
    w->OnClickOk();
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "French");
    EXPECT_EQ(engine::PlayerPrefs::GetString("language", ""), "french");
    EXPECT_EQ(sent.Count(M::Msg_UploadLanguage), 1u);
    EXPECT_EQ(title->text(), "Paramètres") << "the open settings follow at once";
}

TEST(ContactEmail, WhatCountsAsAnAddress) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Blanks around the address are allowed. The part before the @ is stricter at its start:
    // "müller" is refused, "robin.müller" accepted. It may not end in a dot or hold a plus. The
    // domain needs a dot, and its last part is refused with one letter ("c") and with six
    // ("museum"), while two and three pass.
    for (const Case& c : {Case{"robin@mail.com", true}, Case{"  robin.hood@mail.example.org  ", true},
                          Case{"robin-hood_7@mail.com", true}, Case{"robin.h00d.x@mail.co", true},
                          Case{"müller@post.de", false}, Case{"robin.müller@post.de", true},
                          Case{"robin@почта.рф", true}, Case{"robin@mail.c", false}, Case{"robin@mail.museum", false},
                          Case{"robin@mail", false}, Case{"robin.@mail.com", false}, Case{"robin@@mail.com", false},
                          Case{"robin+tag@mail.com", false}, Case{"robin@mail..com", false}, Case{"", false},
                          Case{"@mail.com", false}}) {
        EXPECT_EQ(ContactWindow::IsEmail(c.text), c.ok) << c.text;
    }
}

TEST_F(ProfileTest, FeedbackIsSentOnlyWithAMessageAndAnAddressAndTheFirstSuccessIsCountedOnce) {
    server.SetReply("feedback", Reply::Json(R"({"code":"200","success":"true"})"));
    auto* w = OpenWindow<ContactWindow>(UIWindowName::Contact);
    // Both fields are empty here, and the message is the one asked for first.
    w->OnClickContact();
    const std::string askForMessage = engine::LocalizationManager::GetTranslation("please enter your feedback!");
    EXPECT_TRUE(RunUntil([&] { return SingleTip() == askForMessage; }));
    ui()->Close(UIWindowName::TipsSingleButton, false);
    w->contentField->SetTextAndEndEdit("The wind flag is hard to read.");
    // The address is judged when editing ends, so the warning is already up before the send button
    // is pressed.
    w->emailField->SetTextAndEndEdit("robin@mail");
    EXPECT_EQ(w->emailWarn->text(), "Invalid email!");
    w->OnClickContact();
    RunUntilNet([] { return false; }, 0.3f);
    // Zero covers both attempts, the one without a message and the one with a bad address.
    EXPECT_EQ(Requests("feedback"), 0u);

    w->emailField->SetTextAndEndEdit("robin@mail.com");
    EXPECT_EQ(w->emailWarn->text(), "");
    w->OnClickContact();
    ASSERT_TRUE(RunUntilNet([&] { return SingleTip() == "Send success!"; }));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("contact", 0), 1);
    // The form is emptied when the success tip is acknowledged. contentOK falls back to false with
    // it, so the next feedback needs a new message.
    Win<TipsSingleButtonWindow>(UIWindowName::TipsSingleButton)->OnClick();
    EXPECT_TRUE(RunUntil([&] { return w->contentField->text().empty(); }));
    EXPECT_FALSE(w->contentOK);
}

TEST(SettingInputs, TheDeveloperInputsClampWhatTheyRead) {
    struct Case {
        const char* text;
        bool read;
        int entry, run;
    };
    // Both inputs lift anything below 1 to 1, but only the entry has the upper limit of 6: 40 is
    // read as entry 6 and run 40. Text with something after the number, "4x", is refused whole and
    // not read as 4.
    for (const Case& c : {Case{"0", true, 1, 1}, Case{"-3", true, 1, 1}, Case{"3", true, 3, 3}, Case{"9", true, 6, 9},
                          Case{"40", true, 6, 40}, Case{"4x", false, 0, 0}, Case{"", false, 0, 0}}) {
        int entry = 0, run = 0;
        EXPECT_EQ(SettingWindow::ParseEntryId(c.text, entry), c.read) << c.text;
        EXPECT_EQ(SettingWindow::ParseRunLimite(c.text, run), c.read) << c.text;
        // On a refusal only the return value is checked; the zeros in those rows are fillers.
        if (c.read) {
            EXPECT_EQ(entry, c.entry) << c.text;
            EXPECT_EQ(run, c.run) << c.text;
        }
    }
}

TEST_F(ProfileTest, TheSettingsShowTheChannelsRowAndTheDeveloperInputsOnlyWithTheDeveloperSetting) {
    auto* w = OpenWindow<SettingWindow>(UIWindowName::Setting);
    EXPECT_FALSE(w->developerPanel->activeSelf());
    EXPECT_FALSE(w->btnCDKey->activeSelf());
    EXPECT_TRUE(w->btnFansPage->activeSelf());
    EXPECT_TRUE(w->log->activeSelf());
    w->OnClickRate();
    // The second press must leave the stored value at 1 and not count up to 2.
    w->OnClickRate();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rate", 0), 1);
    w->OnClickCLose();
    ASSERT_TRUE(Gone(UIWindowName::Setting));

    engine::Settings::Set("developer_tools", "true");
    engine::Settings::Set("project_channel", "3");
    // The channel is read from the config object held by GameData, so a changed setting takes
    // effect only once the config is loaded again. The window is closed at this point and shows
    // the new rows when it opens.
    GameData::GetInstance()->projectConfig = ProjectConfig::Load();
    w = OpenWindow<SettingWindow>(UIWindowName::Setting);
    EXPECT_TRUE(w->developerPanel->activeSelf());
    EXPECT_TRUE(w->btnCDKey->activeSelf());
    EXPECT_TRUE(w->btnAbout->activeSelf());
    EXPECT_FALSE(w->btnFansPage->activeSelf());
    EXPECT_FALSE(w->log->activeSelf());
}

}  // namespace
