/*
 * Logs a fixed player in on top of the home fixture and builds rank data whose every value follows
 * from a row's place, so a test can predict what a page should show. A test makes a board or
 * ladder group, puts it into the shared RankCache, and only then opens the Rank page, which reads
 * from there. The cache, the login and the TimeManager moments are all global state.
 */
#pragma once
// The Rank page on a logged-in Home, with boards and ladder groups made to measure, and the windows the
// rank rows and the check-out open as probes (the chest reveal, the chest contents, the profile).
#include <memory>
#include <string>

#include "engine/Time.h"
#include "home/HomeTestSupport.h"
#include "home/RankCache.h"
#include "home/RankNationalPage.h"
#include "home/RankPage.h"
#include "home/RankWindow.h"
#include "net/NetTestSupport.h"
#include "shell/TimeManager.h"

class RankTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        HttpNetWork::isLogin = true;
        UserData::GetInstance()->user_id = "100042";
        UserData::GetInstance()->user_name = "Longbow";
    }

    // Row(3) gives rank "3", user_id "20003", name "p3" and gold 3000. With places from 1 up no id
    // equals the logged-in "100042", so no row is the player's own.
    static RankCellData Row(int place, const std::string& name = "") {
        RankCellData r;
        r.rank = std::to_string(place);
        r.user_id = "2000" + std::to_string(place);
        r.user_name = name.empty() ? "p" + std::to_string(place) : name;
        r.name = r.user_name;
        r.country = "DE";
        r.head_id = 2;
        r.frame_id = 1;
        r.gold = 1000 * place;
        return r;
    }
    static std::shared_ptr<RankData> Board(int rows, const std::string& prefix = "p") {
        auto b = std::make_shared<RankData>();
        for (int i = 1; i <= rows; ++i) {
            // The prefix names only this week's rows. Last week's are "last1", "last2" and so on,
            // which tells the two lists apart although their user ids are the same.
            b->week.push_back(Row(i, prefix + std::to_string(i)));
            b->last_week.push_back(Row(i, "last" + std::to_string(i)));
        }
        // The player's own places are fixed whatever the number of rows, so Board(3) leaves the
        // player outside the list.
        b->current_rank = "12";
        b->last_rank = "20";
        b->gold = 4200;
        b->last_gold = 3900;
        b->reward = {5000, 3000, 2000, 1000, 800, 600, 400};
        return b;
    }
    static std::shared_ptr<RankLevelData> Group(int rows, int place, int level = 0) {
        auto g = std::make_shared<RankLevelData>();
        for (int i = 1; i <= rows; ++i) g->rank.push_back(Row(i));
        g->ladder_info.rank_current = place;
        g->ladder_info.ladder_level = level;
        g->ladder_info.rank_reward_id = 90417;
        return g;
    }
    // The national board cached just now, so the page shows it without asking.
    static void CacheNational(std::shared_ptr<RankData> board) {
        RankCache::Instance()->nationalData = std::move(board);
        TimeManager::SetNationalRankMoment = engine::Time::realtimeSinceStartup();
    }

    RankWindow* OpenRank() {
        HomeWindow* home = OpenHome(HomePageEnum::Rank);
        // The frames let the page come up before its component is looked up. The result is null
        // when home did not open.
        Frames(3);
        return home ? home->pages[static_cast<int>(HomePageEnum::Rank)]->GetComponent<RankWindow>() : nullptr;
    }
    static RankNationalPage* PageOf(RankWindow* w, int kind) {
        return (kind == 0 ? w->nationalPanel : w->globalPanel)->GetComponent<RankNationalPage>();
    }
};
