// The player's saves found damaged at a start: the last good copy is used and the damaged file is kept
// aside. (The record files: UserRecordsTest.)
#include <filesystem>

#include "data/PlayerDataTestSupport.h"
#include "engine/File.h"
#include "support/SaveFileTestSupport.h"

using engine::LogLevel;
using engine::PlayerPrefs;

// Each test saves a good state and then makes one more write. That second write leaves the good
// state behind as the .bak copy, which is what EachDamage() damages around and what the checks
// expect to find.
class SaveDamageTest : public PlayerDataTest {
protected:
    // Called after each group of changes, so the good state is on disk before the next write turns
    // it into the last good copy.
    static void Flush() { ASSERT_TRUE(engine::File::FlushBackgroundWrites()); }
    // Damages `name`, starts again, and checks that what `check` sees came from the last good copy.
    template <class Start, class Check>
    void EachDamage(const std::string& name, Start start, Check check) {
        for (const SaveDamage& damage : SaveDamages()) {
            SCOPED_TRACE(name + ": " + damage.name);
            // Without a last good copy there would be nothing to fall back to, and the round would
            // test something else.
            ASSERT_TRUE(Exists(name + ".bak"));
            const std::string good = Read(name + ".bak");
            damage.apply(Path(name));
            // Started before Restart(), because that already reloads the preferences and may log
            // their damage before start() runs.
            engine::LogCapture cap;
            Restart();
            start();
            check();
            EXPECT_TRUE(cap.Contains(LogLevel::Error, Path(name) + " is damaged"));
            EXPECT_TRUE(cap.Contains(LogLevel::Error, "using its last good copy"));
            EXPECT_EQ(DamagedPaths(dir_, name).size(), 1u);
            // Removed so that the next damage again finds exactly one file kept aside.
            for (const auto& p : DamagedPaths(dir_, name)) std::filesystem::remove(p);
            // The same good state again for the next damage.
            std::filesystem::copy_file(Path(name + ".bak"), Path(name),
                                       std::filesystem::copy_options::overwrite_existing);
            // The file was just copied from .bak, so this shows that the fallback left the good
            // copy itself unchanged.
            EXPECT_EQ(Read(name), good);
        }
    }
};

TEST_F(SaveDamageTest, DamagedPreferencesKeepTheBalancesNationTutorialAndLevelText) {
    PlayerPrefs::SetInt("firstinstall", 0);
    PlayerPrefs::SetString("nation", "DE");
    PlayerPrefs::SetInt("CompleteGuide", 1);
    PlayerPrefs::SetString("CURRENT_LEVEL_", "3!1,3;2,2;3,0");
    // Both amounts differ from the default of 1000, so a balance that was reset instead of
    // recovered would be noticed.
    User()->SetCoin(4321, true);
    User()->SetCash(8765, true);
    Flush();
    PlayerPrefs::SetString("language", "english");  // the change after the good state
    Flush();
    EachDamage(
        "prefs.json", [] { User()->LoadData(); },
        [] {
            EXPECT_EQ(User()->GetCoin(), 4321);
            EXPECT_EQ(User()->GetCash(), 8765);
            EXPECT_EQ(User()->GetNation(), "DE");
            // The fallback argument is 1, so a lost key would fail here instead of looking like
            // the saved 0.
            EXPECT_EQ(PlayerPrefs::GetInt("firstinstall", 1), 0) << "no agreement again";
            EXPECT_EQ(PlayerPrefs::GetInt("CompleteGuide", 0), 1);
            EXPECT_EQ(PlayerPrefs::GetString("CURRENT_LEVEL_"), "3!1,3;2,2;3,0");
        });
}

TEST_F(SaveDamageTest, DamagedLevelProgressKeepsTheLevelsAndStars) {
    GameData* game = GameData::GetInstance();
    ASSERT_TRUE(game->ConvertStringToLevels("3!1,3;2,2;3,0"));
    game->WriteLevel2Local();
    Flush();
    // The write that gets damaged. The copy behind it still ends at level 3, so level 4 is missing
    // from the expected text.
    game->UnlockLevel(4);
    Flush();
    EachDamage(
        "UnlockLevelEncrypt.txt", [] { GameData::GetInstance()->ReadUnlockLevelData(); },
        [] {
            GameData* g = GameData::GetInstance();
            EXPECT_EQ(g->ConvertLevelsToString(), "3!1,3;2,2;3,0");
            EXPECT_EQ(GameData::GetNewstLevel(), 3);
        });
}

TEST_F(SaveDamageTest, DamagedOwnedEquipmentKeepsTheItems) {
    GameData* game = GameData::GetInstance();
    game->ReadOwnItemData();
    game->OwnItemDic[102] = OwnItem{10203, 5, 102};
    game->RefreshAndUpdateItemTable();
    // The 9 exists only in the second write, which is the one damaged; the checks therefore expect
    // the starting 1.
    game->OwnItemDic[201].exp = 9;
    game->RefreshAndUpdateItemTable();
    EachDamage(
        "ownData.txt", [] { EXPECT_TRUE(GameData::GetInstance()->ReadOwnItemData()); },
        [] {
            auto& items = GameData::GetInstance()->OwnItemDic;
            ASSERT_EQ(items.count(102), 1u);
            EXPECT_EQ(items[102].id, 10203);
            EXPECT_EQ(items[102].exp, 5);
            EXPECT_EQ(items[201].exp, 1) << "the version before the last write";
        });
}
