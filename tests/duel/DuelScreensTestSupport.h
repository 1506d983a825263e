#pragma once
// The screens around a duel: a finished match state set by hand (arena, sets, reward), the game server
// stand-in, and frame loops that wait on the network.
#include <string>

#include "duel/DuelTestSupport.h"
#include "data/DataCache.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "support/FakeGameServer.h"

class DuelScreensTest : public DuelPlayTest {
protected:
    void SetUp() override {
        DuelPlayTest::SetUp();
        engine::Settings::Set("server_base_url", server_.baseUrl());
        engine::Settings::Set("dev_allow_plain_http", "true");
        GameShare::CurMode = 3;
        RealPVPGameData::first_index = 1;
        OneVsOneGameConfig::Init();
    }

    // The arena being played.
    static void Arena(int number, int fee, int price) {
        OneVsOneGameConfig::pvpEntry = number;
        OneVsOneGameConfig::curEntry = EntryData{};
        OneVsOneGameConfig::curEntry.id = number;
        OneVsOneGameConfig::curEntry.fee = fee;
        OneVsOneGameConfig::curEntry.price = price;
    }
    // A finished match: the set points, both sides' arrows of sets 1 and 2 (and 3 when played), the
    // recording and the reward answer.
    static void Finished(int own, int opp, int sets, int boxCount) {
        using Config = OneVsOneGameConfig;
        for (int set = 1; set <= sets && set <= 3; ++set)
            for (int slot = 0; slot < 2; ++slot) {
                Config::Player1Grades[set - 1][slot] = Shot(set <= own ? 10 : 6);
                Config::Player2Grades[set - 1][slot] = Shot(set <= own ? 6 : 10);
            }
        Config::Player1WonSet = own;
        Config::Player2WonSet = opp;
        PvpCondom recording;
        recording.data.opp_info.name = "Kestrel";
        recording.data.opp_info.country = "GB";
        Config::CheckData(recording);
        PvpRewardData reward;
        reward.box_count = boxCount;
        reward.box_position = 2;
        reward.box_quality = 3;
        Config::rewardData = reward;
    }
    static std::shared_ptr<OneShotData> Shot(int grade, float distance = 0.1f, bool valid = true) {
        auto s = std::make_shared<OneShotData>();
        s->valid = valid;
        s->result = grade;
        s->distance = distance;
        return s;
    }
    static bool RunUntilNet(const std::function<bool()>& done, float seconds = 10.0f) {
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            engine::WebRequest::WaitForActivity(engine::WebRequest::InFlightCount() ? 5 : 0);
            engine::Engine::Step(kStep);
        }
        return done();
    }

    FakeGameServer server_;
};
