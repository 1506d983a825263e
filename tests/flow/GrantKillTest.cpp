// Every path that grants commits once: a child runs the grant through the real save code and is killed at
// each point of it (every write asked for and every step of the commit); after a restart on the folder the
// player's saves are those from before the grant or those after it, never a mix, and every file reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "campaign/SingleGameConfig.h"
#include "data/DataCache.h"
#include "data/Grant.h"
#include "data/PlayerDataTestSupport.h"
#include "support/KillAtPoint.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/OneVsOneGameWindow.h"
#include "engine/File.h"
#include "engine/SaveCommit.h"
#include "home/LuckyWheelSuperWindow.h"
#include "net/HttpNetWork.h"
#include "rewards/BonusWindow.h"
#include "rewards/ChestBoxes.h"
#include "rewards/ChestGrant.h"
#include "rewards/DailyWindow.h"
#include "rewards/RewardCache.h"
#include "shop/EquipRows.h"
#include "shop/PendingPurchases.h"
#include "shop/PurchaseVerification.h"

namespace {

// The id is part of the record file names, as in purchase_u5.txt, so it must match the names used
// when the files are damaged further down.
constexpr const char* kUser = "u5";

// Equal arguments give equal records, so a row can append a payment in setUp and settle its own
// copy in grant. The order goes into the JSON unescaped and must hold no quotes.
PurchaseRecord Payment(const std::string& product, const std::string& order, int item = 0) {
    PurchaseRecord r;
    r.user_id = kUser;
    r.identifier = product;
    r.oder = order;
    r.item_id = item;
    r.json = R"({"orderId":")" + order + R"("})";
    return r;
}

PvpBoxData Slot(int position, int quality) {
    PvpBoxData slot;
    slot.position = position;
    slot.quality = quality;
    slot.coolDown = 3600;
    return slot;
}

OpenBoxReward TenCards() {
    OpenBoxReward reward;
    reward.coin = 150;
    reward.cash = 4;
    // Even i gives 10201 and odd i gives 20201, with 1 to 10 as the second value, so one reward
    // names the same two items over and over and the repeats have to add up.
    for (int i = 0; i < 10; ++i) reward.cards.push_back(OpenBoxOneCard{i % 2 ? 20201 : 10201, 1 + i, false});
    return reward;
}

EmailCellData Mail(const std::string& id, std::vector<RewardData> rewards) {
    EmailCellData mail;
    mail.id = id;
    mail.have_attachment = true;
    mail.rewards = std::move(rewards);
    return mail;
}

// The inbox as the server's mail list leaves it in memory (it is not saved on the device).
void Inbox(std::vector<EmailCellData> mails) {
    auto inbox = std::make_shared<EmailListData>();
    inbox->list = std::move(mails);
    DataCache::Instance()->inboxData = inbox;
}

// One granting path. The child's memory dies with it, so whatever grant does can be seen only
// through what it left on disk; state that setUp puts in memory is there for the child to use.
struct Row {
    const char* name;
    std::function<void()> setUp;  // in the parent, before the grant
    std::function<void()> grant;  // in the child
};

class GrantKillTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        HttpNetWork::ResetForTests();
        SingleGameConfig::ResetForTests();
        game_ = GameData::GetInstance();
        // The configuration is loaded once per test and before Fresh, which works through game_
        // and does not load it again.
        game_->GetData();
        Fresh();
    }
    void TearDown() override {
        SingleGameConfig::ResetForTests();
        PlayerDataTest::TearDown();
    }

    // The player every row starts from: balances, the starting items, an open level map, the records.
    void Fresh() {
        // Deleting the files is not enough, since preferences and singletons keep their values in
        // memory; those are reset too before the player is built up again.
        for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e.path());
        engine::PlayerPrefs::ResetForTests();
        UserData* user = Reopen();
        user->user_id = kUser;
        user->SetCoin(5000, false);
        user->SetCash(300, false);
        user->ReadPurchaseRecord();
        user->ReadPvpRecord();
        user->ReadDotRecord();
        game_->OwnItemDic.clear();
        game_->ReadOwnItemData();
        game_->ConvertStringToLevels("5!1,3;2,2;3,1;4,3;5,0");
        game_->WriteLevel2Local();
        BoxData chests;
        chests.free_box.count = 1;
        chests.major_box_box.count = 1;
        // One chest in position 1: the slot rows remove this one, and the duel row adds its chest
        // at position 3, so both changes show in the list of slots.
        chests.box = {Slot(1, 2)};
        ChestBoxes::Store(chests);
        ChestBoxes::SaveLocal();
    }
    // A new run on the folder; the configuration stays loaded (it is not the player's).
    static UserData* Reopen() {
        // Writes still queued by the previous run are finished before its singletons are dropped,
        // so the new run reads everything that run had asked to save.
        engine::File::FlushBackgroundWrites();
        UserData::ResetForTests();
        DataCache::ResetForTests();
        VerifyCodeCache::ResetForTests();
        engine::PlayerPrefs::ReloadForTests();
        Grant::ResetForTests();
        // Recovery has to come before LoadData, so that a commit cut short is dealt with before
        // the player's save is read. Otherwise the new run could hold values from before the
        // recovery.
        engine::SaveCommit::Recover(engine::Application::persistentDataPath());
        UserData* user = UserData::GetInstance();
        user->LoadData();
        return user;
    }
    // Puts the parent's state on disk so that nothing is still pending when a grant starts or a
    // file is damaged. A failed ASSERT here leaves only this helper; the calling test goes on.
    void Settle() {
        engine::PlayerPrefs::Save();
        ASSERT_TRUE(engine::File::FlushBackgroundWrites());
    }

    // Everything a grant may change, as the next start reads it.
    std::string Saves() {
        UserData* user = Reopen();
        // Reopen builds a new UserData, and the id must be in place before the records are read
        // because their file names contain it.
        user->user_id = kUser;
        std::string s =
            "coin " + std::to_string(user->GetCoin()) + " cash " + std::to_string(user->GetCash());
        EXPECT_TRUE(user->ReadPurchaseRecord());
        for (const auto& r : user->purchaseRecordList->list) s += " pending " + r.oder;
        EXPECT_TRUE(user->ReadPvpRecord());
        s += " duel " + std::to_string(user->pvpRecord->field);
        // game_ survives Reopen, so its items are cleared first; otherwise items from the run
        // before could hide ones that the file lacks.
        game_->OwnItemDic.clear();
        EXPECT_TRUE(game_->ReadOwnItemData());
        for (const auto& [cate, item] : game_->OwnItemDic)
            s += " item " + std::to_string(item.id) + "x" + std::to_string(item.exp);
        game_->ReadUnlockLevelData();
        s += " levels " + game_->ConvertLevelsToString() + " copy " +
             engine::PlayerPrefs::GetString("CURRENT_LEVEL_", "");
        s += " wins " + std::to_string(engine::PlayerPrefs::GetInt("MULTIPLAYER_WIN_COUNT", 0)) + " bow " +
             std::to_string(engine::PlayerPrefs::GetInt("EquipBow", 0));
        // The default of -1 keeps a clock that was never set apart from one set to 0, which the
        // free coins row uses as its starting value.
        s += " bonus clock " + std::to_string(engine::PlayerPrefs::GetInt("BONUS_TIME", -1)) + " day " +
             std::to_string(engine::PlayerPrefs::GetInt("NewDailyRewardCurrentDay", 0));
        s += " wheel owes " + engine::PlayerPrefs::GetString(LuckyWheelSuperWindow::kOwedKey, "none");
        // Some rewards start from data that is not saved on the device, so the settled mark is the
        // saved sign that they were taken. Only marks that exist are added to the string.
        for (const char* id : {"mail:m1", "mail:m2", "sevenday:1"})
            if (Grant::IsSettled(id)) s += std::string(" settled ") + id;
        BoxData chests;
        EXPECT_TRUE(ChestBoxes::LoadLocal(chests));
        s += " free " + std::to_string(chests.free_box.count) + " master " +
             std::to_string(chests.major_box_box.count);
        for (const auto& slot : chests.box) s += " slot " + std::to_string(slot.position);
        return s;
    }

    GameData* game_ = nullptr;
};


TEST_F(GrantKillTest, AKillAtAnyPointOfAGrantLeavesAllOfItOrNone) {
    // These are balances after the purchase, not amounts to add: 5000 is what Fresh gives, and
    // 1300 is its 300 cash plus 1000.
    const CoinShopData balances{5000, 1300};
    const std::vector<Row> rows = {
        {"cash pack paid",
         [] { pending_purchases::Append(Payment("vantoril.shooting.free.game.android.cash.1", "GPA.1")); },
         [balances] {
             PurchaseVerification::Settle(Payment("vantoril.shooting.free.game.android.cash.1", "GPA.1"),
                                          PurchaseKind::CashPack, PurchaseVerdict::Granted, balances, true,
                                          true);
         }},
        {"epic item paid",
         [] {
             pending_purchases::Append(
                 Payment("vantoril.shooting.free.game.android.bow.epic.1999", "GPA.2", 111));
         },
         [balances] {
             PurchaseVerification::Settle(
                 Payment("vantoril.shooting.free.game.android.bow.epic.1999", "GPA.2", 111),
                 PurchaseKind::EpicItem, PurchaseVerdict::Granted, balances, false, false);
         }},
        {"offer pack restored",
         [] {
             pending_purchases::Append(Payment("vantoril.shooting.free.game.android.pack.499", "GPA.3", 205));
         },
         [balances] {
             PurchaseVerification::Settle(
                 Payment("vantoril.shooting.free.game.android.pack.499", "GPA.3", 205),
                 PurchaseKind::OfferPack, PurchaseVerdict::Granted, balances, false, true);
         }},
        {"duel won with a chest",
         [] {
             UserData* user = UserData::GetInstance();
             *user->pvpRecord = LocalPvpResultRecord{kUser, "200", 3, 2, true};
             user->WritePvpRecord();
             // The price lives in memory only, so it is set after Fresh has run and not saved with
             // the duel record.
             OneVsOneGameConfig::curEntry.price = 800;
         },
         [] {
             PvpRewardData reward;
             reward.box_count = 2;
             reward.box_position = 3;
             reward.box_quality = 2;
             OneVsOneGameWindow::GrantResult(true, reward);
         }},
        {"chest slot opened", [] {},
         [] {
             // Declared first so that removing the chest, adding its cards and saving the chests
             // all fall inside one scope. If the scope ended earlier, a kill could leave the cards
             // granted and the chest still in its slot.
             Grant grant("slot");
             ChestBoxes::SettledBy(grant);
             ChestBoxes::Remove(1);
             ChestGrant::Grant(TenCards(), "slot");
             ChestBoxes::SaveLocal();
         }},
        {"free chest opened", [] {},
         [] {
             Grant grant("free chest");
             ChestBoxes::SettledBy(grant);
             RewardCache::Instance()->freeBoxData->count -= 1;
             ChestGrant::Grant(TenCards(), "free chest");
             ChestBoxes::SaveLocal();
         }},
        {"master chest opened", [] { engine::PlayerPrefs::SetInt("MULTIPLAYER_WIN_COUNT", 10); },
         [] {
             Grant grant("master chest");
             ChestBoxes::SettledBy(grant);
             RewardCache::Instance()->masterBoxData->count -= 1;
             ChestGrant::Grant(TenCards(), "master chest");
             // The win count is a preference while the chest count is in the chest record, so this
             // row checks that two different stores change together.
             engine::PlayerPrefs::SetInt("MULTIPLAYER_WIN_COUNT", 0);
             ChestBoxes::SaveLocal();
         }},
        {"chest opened at once after a duel", [] {},
         [] {
             OpenBoxData opened;
             opened.reward = TenCards();
             opened.current_cash = 100;
             Grant grant("quick open");
             ChestGrant::Grant(opened, ChestGrant::Cash::FromAnswer, "quick open");
         }},
        {"star box", [] {}, [] { ChestGrant::Grant(TenCards(), "star box"); }},
        {"video coins", [] {},
         [] {
             Grant grant("video coins");
             UserData::GetInstance()->SetCoin(6000, true);
         }},
        {"bow equipped",
         [] {
             GameData::GetInstance()->AddItem(10201, 1, false);
             GameData::GetInstance()->RefreshAndUpdateItemTable();
         },
         [] { equip_rows::Equip(EquipKind::Bow, 102); }},
        {"bow upgraded",
         [] {
             GameData::GetInstance()->AddItem(10101, 200, false);
             GameData::GetInstance()->RefreshAndUpdateItemTable();
         },
         [] {
             Grant grant("upgrade");
             // The payment of 700 coins and the upgrade share one grant, since a kill between them
             // must not cost the coins without improving the bow.
             UserData::GetInstance()->SetCoin(UserData::GetInstance()->GetCoin() - 700, true);
             GameData::GetInstance()->UpgradeBow(101);
         }},
        {"level won", [] {},
         [] {
             SingleGameConfig::config = GameData::GetInstance()->LevelDic[5];
             SingleGameConfig* rules = SingleGameConfig::GetInstance();
             rules->InitCurData();
             for (int g : {10, 10, 10}) {
                 rules->Shoot();
                 rules->OneShootResult(g);
             }
             // No Grant is opened in this row, so the result passes only if the code under
             // CalResult saves the win as one commit.
             rules->CalResult();
         }},
        {"free coins", [] { engine::PlayerPrefs::SetInt("BONUS_TIME", 0); },
         [] { BonusWindow::GrantFreeCoins(); }},
        {"seven-day item", [] {}, [] { DailyWindow::GrantDay(RewardData{20201, 3}); }},
        {"seven-day cash", [] {}, [] { DailyWindow::GrantDay(RewardData{900, 20}); }},
        {"mail claimed", [] {},
         [] {
             Inbox({Mail("m1", {{800, 250}, {20201, 2}})});
             DataCache::Instance()->GetEmailReward("m1");
         }},
        {"mails claimed at once", [] {},
         [] {
             // Both mails go through one call and count as one grant: a restart that finds m1
             // claimed and m2 not is a mix and fails.
             Inbox({Mail("m1", {{800, 250}, {20201, 2}}), Mail("m2", {{900, 15}, {30201, 1}})});
             DataCache::Instance()->GetAllReward(std::vector<std::string>{"m1", "m2"});
         }},
        {"super wheel spin taken", [] {}, [] { LuckyWheelSuperWindow::TakeSpin(80, RewardData{800, 3000}); }},
        {"owed super wheel prize paid", [] { LuckyWheelSuperWindow::TakeSpin(80, RewardData{20201, 2}); },
         [] { LuckyWheelSuperWindow::PayOwedSpin(); }},
        {"gift code", [] {},
         [] { DataCache::Instance()->GetAllReward(std::vector<RewardData>{{800, 500}, {10301, 1}}); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each run starts from the same folder and the same memory.
        auto prepare = [&] {
            Fresh();
            row.setUp();
            Settle();
        };
        prepare();
        const std::string before = Saves();
        // Reading the state reopened the player, so files and memory are built again before the
        // grant runs.
        prepare();
        // 1000 has to lie beyond the grant's last point, so this run finishes and returns how many
        // points there are. A grant with more points would be cut short here.
        const int points = test_support::RunKilledAt(1000, row.grant);
        ASSERT_GT(points, 0);
        const std::string after = Saves();
        // Without a difference the loop below would prove nothing, as every restart would match.
        ASSERT_NE(before, after) << "the row grants nothing";
        for (int stop = 0; stop < points; ++stop) {
            SCOPED_TRACE("killed at point " + std::to_string(stop) + " of " + std::to_string(points));
            // Each kill starts from a rebuilt folder, so damage from one stop cannot reach the
            // next. With 7 points, the stops run from 0 to 6.
            prepare();
            test_support::RunKilledAt(stop, row.grant);
            // Capture starts after the kill, so it covers just the restart and the reading:
            // recovering from a cut commit must not log an error.
            engine::LogCapture cap;
            const std::string seen = Saves();
            EXPECT_TRUE(seen == before || seen == after)
                << "seen   " << seen << "\nbefore " << before << "\nafter  " << after;
            EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0u);
            // The restart must also have cleared the journal, so that the next start has no old
            // grant left to deal with.
            EXPECT_FALSE(Exists("grant.journal"));
        }
    }
}

}  // namespace

namespace {

// What a grant settled stays settled when the record file it rewrote is damaged later: the last good
// copy, older than the grant, is not read back as it stands.
TEST_F(GrantKillTest, ADamagedRecordsLastGoodCopyNeverBringsBackWhatAGrantSettled) {
    const CoinShopData balances{5000, 1300};
    // A payment that is still pending survives the damage; the granted one does not come back.
    pending_purchases::Append(Payment("vantoril.shooting.free.game.android.cash.1", "GPA.1"));
    // Two payments are pending and only the first is settled, so a correct recovery is told apart
    // from one that loses the list and from one that brings both back.
    pending_purchases::Append(Payment("vantoril.shooting.free.game.android.cash.2", "GPA.2"));
    PurchaseVerification::Settle(Payment("vantoril.shooting.free.game.android.cash.1", "GPA.1"),
                                 PurchaseKind::CashPack, PurchaseVerdict::Granted, balances, true, true);
    // A duel result settled with its prize.
    UserData* user = UserData::GetInstance();
    *user->pvpRecord = LocalPvpResultRecord{kUser, "200", 3, 2, true};
    user->WritePvpRecord();
    OneVsOneGameWindow::GrantResult(true, PvpRewardData{});
    // A chest opened from its slot.
    {
        // The inner block ends the grant before Settle is called, so its commit is done when the
        // files are flushed and then damaged.
        Grant grant("slot");
        ChestBoxes::SettledBy(grant);
        ChestBoxes::Remove(1);
        ChestGrant::Grant(TenCards(), "slot");
        ChestBoxes::SaveLocal();
    }
    // A write still in the background could otherwise land on top of the damage and repair the
    // file.
    Settle();
    for (const char* name : {"purchase_u5.txt", "pvp_u5.txt", "chest_u5.txt"}) {
        // The older copy must exist, or there would be nothing to fall back on and the checks
        // below would pass without trying that path.
        ASSERT_TRUE(Exists(std::string(name) + ".bak")) << name;
        Write(name, "{damaged");
    }
    engine::LogCapture cap;
    user = Reopen();
    user->user_id = kUser;
    user->ReadPurchaseRecord();
    ASSERT_EQ(user->purchaseRecordList->list.size(), 1u);
    // GPA.1 was pending before the grant too, so an older copy read back as it stands could list
    // it again; only the unsettled payment may remain.
    EXPECT_EQ(user->purchaseRecordList->list[0].oder, "GPA.2");
    user->ReadPvpRecord();
    EXPECT_EQ(user->pvpRecord->field, 0) << "a settled result is not sent again";
    // No readable chest record: neither the copy with the opened chest nor the shipped chests.
    BoxData chests;
    EXPECT_FALSE(ChestBoxes::LoadLocal(chests));
}

}  // namespace
