/*
 * Checks the cache of player data that is neither the balance nor the items: ladder unlocks, the
 * mail inbox, new boxes and the slots of other features. Most tests fill the DataCache singleton
 * directly, call one operation, and compare its result with the balances in UserData, the messages
 * sent and the items saved on disk. For mails the main rule is that an attachment is paid once,
 * even when a later list or a restart brings it back. Tests that need an empty cache call
 * ResetForTests or rely on starting with a new one.
 */
#include "data/Grant.h"
#include "data/OwnData.h"
#include "engine/File.h"
#include "data/PlayerDataTestSupport.h"
#include "shell/MessageDefine.h"

class DataCacheTest : public PlayerDataTest {
protected:
    static LadderRule Rule(int head, int frame) {
        LadderRule r;
        r.head_id = head;
        r.frame_id = frame;
        return r;
    }
    static EmailCellData Mail(const std::string& id, std::vector<RewardData> rewards, bool read = false) {
        EmailCellData m;
        m.id = id;
        m.have_read = read;
        // Derived from rewards, so it has to be set before the list is moved away on the next
        // line.
        m.have_attachment = !rewards.empty();
        m.rewards = std::move(rewards);
        return m;
    }
    static DataCache* CacheWithInbox(std::vector<EmailCellData> mails) {
        DataCache* cache = DataCache::Instance();
        // Replaces the inbox only and leaves the rest of the cache alone, so a second call plays a
        // newly arrived mail list.
        cache->inboxData = std::make_shared<EmailListData>();
        cache->inboxData->list = std::move(mails);
        return cache;
    }
    // Both ends are included: Range(0, 15) has 16 entries.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
};

TEST_F(DataCacheTest, LadderRulesUnlockHeadsAndFramesUpToTheCurrentLevel) {
    // A rule's place in the list is its level. Head 3 and frame 0 of the first rule are already
    // among the starting ones, so they must not appear twice.
    const std::vector<LadderRule> rules = {Rule(3, 0), Rule(16, 1), Rule(17, 2)};
    struct Case {
        int current;
        std::vector<int> heads;
        std::vector<int> frames;
        // Empty when the level has no rule of its own, in which case currentRule must be empty
        // too.
        std::optional<int> currentHead;
        bool error;
    };
    // Level 2 adds heads 16 and 17 to the starting 0 to 15. Level -1 is the state before the
    // ladder is unlocked and no error. Level 5 lies past the three rules: everything is unlocked,
    // but there is no current rule and an error is logged. Level -3 is an error as well and
    // unlocks nothing extra.
    const Case cases[] = {
        {-1, Range(0, 15), {0}, std::nullopt, false},
        {0, Range(0, 15), {0}, 3, false},
        {2, Range(0, 17), {0, 1, 2}, 17, false},
        {5, Range(0, 17), {0, 1, 2}, std::nullopt, true},  // past the rules
        {-3, Range(0, 15), {0}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        DataCache* cache = DataCache::Instance();
        // A new capture per case, so an error logged for one level is not counted for the next.
        engine::LogCapture cap;
        cache->CalLadderRule(c.current, rules);
        EXPECT_EQ(cache->ladder_level, c.current);
        EXPECT_EQ(cache->unlockHeads, c.heads);
        EXPECT_EQ(cache->unlockFrames, c.frames);
        EXPECT_EQ(cache->currentRule.has_value(), c.currentHead.has_value());
        if (c.currentHead && cache->currentRule) {
            EXPECT_EQ(cache->currentRule->head_id, *c.currentHead);
        }
        EXPECT_EQ(cap.Contains(engine::LogLevel::Error, "has no rule"), c.error);
    }
}

TEST_F(DataCacheTest, UnlockingTheLadderMovesToDivisionZero) {
    DataCache* cache = DataCache::Instance();
    // The rule list is a temporary that is gone after this line. UnlockLadder still finds head 20
    // and frame 4, so the cache has to keep the rules itself.
    cache->CalLadderRule(-1, {Rule(20, 4)});
    cache->UnlockLadder();
    EXPECT_TRUE(cache->UnlockJustNow);
    EXPECT_EQ(cache->ladder_level, 0);
    EXPECT_EQ(cache->unlockHeads.back(), 20);
    EXPECT_EQ(cache->unlockFrames, (std::vector<int>{0, 4}));
    // Without rules nothing breaks.
    DataCache::ResetForTests();
    DataCache::Instance()->UnlockLadder();
    EXPECT_FALSE(DataCache::Instance()->currentRule);
}

TEST_F(DataCacheTest, AllAttachmentsAreMergedGrantedAndTheEquipmentSaved) {
    User()->LoadData();
    GameData::GetInstance()->ReadOwnItemData();
    // Mails m1 and m3 both hold reward 800, which must come back as one entry of 100 + 50 = 150;
    // m2 has nothing to give.
    DataCache* cache = CacheWithInbox(
        {Mail("m1", {{800, 100}}), Mail("m2", {}, false), Mail("m3", {{800, 50}, {10101, 3}})});
    MessageLog log({MessageDefine::Msg_CoinUpdate});

    std::vector<RewardData> got = cache->GetAllReward();
    EXPECT_EQ(got, (std::vector<RewardData>{{800, 150}, {10101, 3}}));
    EXPECT_EQ(User()->GetCoin(), 1150);
    // One message for the merged coins, not one per mail. Its payload is true here, while taking a
    // single mail sends false.
    EXPECT_EQ(log.Payloads<bool>(MessageDefine::Msg_CoinUpdate), std::vector<bool>{true});
    for (const char* id : {"m1", "m3"}) {
        const auto& mail = *std::find_if(cache->inboxData->list.begin(), cache->inboxData->list.end(),
                                         [id](const EmailCellData& m) { return m.id == id; });
        EXPECT_TRUE(mail.have_read);
        EXPECT_FALSE(mail.have_attachment);
    }
    EXPECT_FALSE(cache->inboxData->list[1].have_read);  // no attachment: untouched

    // The granted experience is on disk.
    OwnData saved;
    // Read back from the file instead of from GameData, so a grant that stayed in memory would
    // fail here.
    ASSERT_TRUE(OwnData::ReadFromDisk(saved));
    auto bow = std::find_if(saved.items.begin(), saved.items.end(),
                            [](const OwnItem& i) { return i.cate_id == 101; });
    ASSERT_NE(bow, saved.items.end());
    // Reward 10101 goes to the item with cate_id 101, and its count of 3 is part of the saved exp
    // of 4.
    EXPECT_EQ(bow->exp, 1 + 3);
}

TEST_F(DataCacheTest, AClaimOfChosenMailsGrantsOnlyThoseStillHoldingTheirAttachmentAndOnlyOnce) {
    User()->LoadData();
    DataCache* cache = CacheWithInbox(
        {Mail("m1", {{800, 100}}), Mail("m2", {{800, 40}}), Mail("m3", {{900, 20}}), Mail("m4", {{800, 7}})});
    // m2 was claimed in the mail window while the claim of m1..m3 was on its way; m4 came later.
    EXPECT_EQ(cache->GetEmailReward("m2"), (std::vector<RewardData>{{800, 40}}));
    // Taken after m2 was paid, so its 40 coins are already in the base and the differences below
    // show only what the later claims add.
    const int64_t coins = User()->GetCoin();
    const int64_t cash = User()->GetCash();

    // Of the three ids sent, m2 is passed over because its attachment has gone; 100 coins and 20
    // cash remain. Mail m4 still has an attachment but is not among the ids.
    EXPECT_EQ(cache->GetAllReward(std::vector<std::string>{"m1", "m2", "m3"}),
              (std::vector<RewardData>{{800, 100}, {900, 20}}));
    EXPECT_EQ(User()->GetCoin(), coins + 100);
    EXPECT_EQ(User()->GetCash(), cash + 20);
    EXPECT_TRUE(cache->inboxData->list[3].have_attachment) << "a mail not sent is not granted";

    // The same answer again grants nothing.
    EXPECT_TRUE(cache->GetAllReward(std::vector<std::string>{"m1", "m2", "m3"}).empty());
    EXPECT_EQ(User()->GetCoin(), coins + 100);

    // A mail list that still shows them with their attachments, in this run or the next, pays none twice.
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "in the same run");
        if (restarted) {
            // Writes run in the background, so they have to be finished before the memory of Grant
            // is dropped. After that only what is on disk can tell that these mails were paid.
            ASSERT_TRUE(engine::File::FlushBackgroundWrites());
            Grant::ResetForTests();
        }
        // The list arrives with its attachments again, so the attachment flag alone cannot stop a
        // second payment.
        cache = CacheWithInbox({Mail("m1", {{800, 100}}), Mail("m2", {{800, 40}}), Mail("m3", {{900, 20}})});
        EXPECT_TRUE(cache->GetEmailReward("m2").empty());
        EXPECT_TRUE(cache->GetAllReward(std::vector<std::string>{"m1", "m3"}).empty());
        // A refused mail loses its attachment flag all the same, so it is no longer offered for
        // claiming.
        EXPECT_FALSE(cache->inboxData->list[0].have_attachment);
        EXPECT_EQ(User()->GetCoin(), coins + 100);
        EXPECT_EQ(User()->GetCash(), cash + 20);
    }
}

TEST_F(DataCacheTest, OneMailsAttachmentIsGrantedWithAnimatedCountersAndSaved) {
    User()->LoadData();
    GameData::GetInstance()->ReadOwnItemData();
    DataCache* cache = CacheWithInbox({Mail("m1", {{900, 30}, {10501, 2}}), Mail("m2", {})});
    MessageLog log({MessageDefine::Msg_CashUpdate});
    EXPECT_EQ(cache->GetEmailReward("m1"), (std::vector<RewardData>{{900, 30}, {10501, 2}}));
    EXPECT_EQ(User()->GetCash(), 1030);
    // The payload false is what asks for the animated counter; claiming all mails sends true.
    EXPECT_EQ(log.Payloads<bool>(MessageDefine::Msg_CashUpdate), std::vector<bool>{false});
    OwnData saved;
    // The single claim saves the equipment as well: reward 10501 must be on disk as cate_id 105.
    ASSERT_TRUE(OwnData::ReadFromDisk(saved));
    EXPECT_TRUE(std::any_of(saved.items.begin(), saved.items.end(),
                            [](const OwnItem& i) { return i.cate_id == 105; }));

    // A second take and a mail without attachment give nothing but are marked read.
    EXPECT_TRUE(cache->GetEmailReward("m1").empty());
    EXPECT_TRUE(cache->GetEmailReward("m2").empty());
    EXPECT_TRUE(cache->inboxData->list[1].have_read);
    EXPECT_EQ(User()->GetCash(), 1030);
}

TEST_F(DataCacheTest, GiftCodeGrantsAreSaved) {
    User()->LoadData();
    GameData::GetInstance()->ReadOwnItemData();
    // This overload takes the rewards themselves and needs no inbox. It must still save: 20301 is
    // looked for on disk under cate_id 203.
    DataCache::Instance()->GetAllReward(std::vector<RewardData>{{20301, 4}, {800, 5}});
    EXPECT_EQ(User()->GetCoin(), 1005);
    OwnData saved;
    ASSERT_TRUE(OwnData::ReadFromDisk(saved));
    EXPECT_TRUE(std::any_of(saved.items.begin(), saved.items.end(),
                            [](const OwnItem& i) { return i.cate_id == 203; }));
}

TEST_F(DataCacheTest, DeletingMailsAnnouncesEachRemovedMailOnce) {
    DataCache* cache = CacheWithInbox({Mail("a", {}), Mail("b", {}), Mail("c", {})});
    // Reading the same mail twice notes it once, and an id that is not in the inbox is not noted.
    cache->ReadEmail("b");
    cache->ReadEmail("b");
    cache->ReadEmail("zz");
    EXPECT_EQ(cache->readEmails, std::vector<std::string>{"b"});

    // Records how long the inbox is at the moment each message arrives, which shows whether the
    // mail is still there for a listener to look at.
    std::vector<size_t> sizesWhenSent;
    funmsg probe(this, "probe",
                 [&](const MsgData&) { sizesWhenSent.push_back(cache->inboxData->list.size()); });
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_EmailDelete, probe);
    MessageLog log({MessageDefine::Msg_EmailDelete});
    // A repeated id and an unknown one send nothing. The messages follow the order asked for, b
    // before a, not that of the inbox.
    cache->DeleteEmails({"b", "b", "zz", "a"});
    // Removed before the test ends, because the probe refers to local variables.
    UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_EmailDelete, probe);

    EXPECT_EQ(log.Payloads<std::string>(MessageDefine::Msg_EmailDelete),
              (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(sizesWhenSent, (std::vector<size_t>{3, 2}));  // sent before the mail leaves
    ASSERT_EQ(cache->inboxData->list.size(), 1u);
    EXPECT_EQ(cache->inboxData->list[0].id, "c");
    // Deleting b also takes it off the list of read mails.
    EXPECT_TRUE(cache->readEmails.empty());
}

TEST_F(DataCacheTest, MailListsFollowTheInboxOrder) {
    DataCache* cache =
        CacheWithInbox({Mail("a", {{800, 1}}), Mail("b", {}, true), Mail("c", {{900, 1}}), Mail("d", {})});
    // Deletable means without an attachment, read or not: d is unread and still listed. Mails a
    // and c wait until their rewards are taken.
    EXPECT_EQ(cache->GenarateDeletAbleEmail(), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(cache->GenarateAllRewardEmail(), (std::vector<std::string>{"a", "c"}));
    // Mails a, c and d; only b was made as read.
    EXPECT_EQ(cache->GenarateUnreadEmailNumber(), 3);
}

TEST_F(DataCacheTest, InboxOperationsWithoutAnInboxDoNothing) {
    // A new cache has no inbox object at all, which is a different state from an empty list; each
    // call below has to cope with that.
    DataCache* cache = DataCache::Instance();
    MessageLog log({MessageDefine::Msg_EmailDelete});
    EXPECT_EQ(cache->GenarateUnreadEmailNumber(), 0);
    cache->ReadEmail("a");
    cache->DeleteEmail("a");
    EXPECT_TRUE(cache->GetEmailReward("a").empty());
    EXPECT_TRUE(cache->GetAllReward().empty());
    EXPECT_TRUE(cache->GenarateDeletAbleEmail().empty());
    EXPECT_TRUE(log.seen.empty());
    // Without an inbox the id cannot be matched to a mail, so ReadEmail must not note it either.
    EXPECT_TRUE(cache->readEmails.empty());
}

TEST_F(DataCacheTest, NewBoxesAreFoundBySlot) {
    DataCache* cache = DataCache::Instance();
    EXPECT_FALSE(cache->HaveNewBox());
    // The first value is the slot: the entry answers for slot 2 and not for slot 1.
    cache->newBoxes.push_back({2, 5});
    EXPECT_TRUE(cache->HaveNewBox());
    EXPECT_TRUE(cache->IsInNewBox(2));
    EXPECT_FALSE(cache->IsInNewBox(1));
}

TEST_F(DataCacheTest, NewCacheHoldsItsStartingValues) {
    const DataCache* cache = DataCache::Instance();
    EXPECT_EQ(cache->special_time, -1);
    // The same -1 that stands for a ladder not yet unlocked.
    EXPECT_EQ(cache->ladder_level, -1);
    EXPECT_EQ(cache->apkUrl,
              "https://update.example.com/pellorn_config/download?type=1&fileName=Vantoril.apk");
}

// A subsystem's slot, as the features keep theirs.
struct CountingSlot {
    int answers = 0;
    bool loginBound = false;
    // Called by the cache from ClearPerLoginData. It resets only what belongs to one login, so
    // answers is left alone.
    void ClearPerLogin() { loginBound = false; }
};

TEST_F(DataCacheTest, SlotsAreMadeOnceAndForgetTheirLoginBoundDataWithTheCachesOwn) {
    DataCache* cache = DataCache::Instance();
    CountingSlot& slot = cache->Slot<CountingSlot>();
    // Compares addresses: the second call must return the existing object and not a fresh one, or
    // what a feature stored would be lost.
    EXPECT_EQ(&cache->Slot<CountingSlot>(), &slot) << "one slot per type";
    slot.answers = 3;
    slot.loginBound = true;
    cache->inboxData = std::make_shared<EmailListData>();
    cache->normalAnnoucementPoped = true;
    cache->newBoxes.push_back({1, 2});
    cache->readEmails = {"m1"};
    // This flag lives in GameData and not in the cache, yet clearing the login's data has to reset
    // it too.
    GameData::GetInstance()->LevelSync = true;

    cache->ClearPerLoginData();
    EXPECT_FALSE(slot.loginBound);
    EXPECT_EQ(slot.answers, 3) << "what the slot keeps over a login stays";
    EXPECT_FALSE(cache->inboxData);
    EXPECT_FALSE(cache->normalAnnoucementPoped);
    EXPECT_TRUE(cache->newBoxes.empty());
    EXPECT_FALSE(GameData::GetInstance()->LevelSync);
    EXPECT_EQ(cache->readEmails, std::vector<std::string>{"m1"}) << "read mails still go up";

    // The next access makes a new cache and a new slot with answers at 0, so cache and slot from
    // above are not used after this line.
    DataCache::ResetForTests();
    EXPECT_EQ(DataCache::Instance()->Slot<CountingSlot>().answers, 0) << "slots go with the cache";
}
