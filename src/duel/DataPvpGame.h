#pragma once
// The scene controller of the friend challenge (template "prefab/gamelogic/DataPvpGame", mode 5): a duel
// against the replay of a match another player shared. The login flow leaves the challenger's record in
// OneVsOneGameConfig::oppRecordData (made playable by CheckChallengeData) and its arena in curEntry. The
// duel runs as the recorded-opponent duel's scene does, except:
//   - the local player is seat 1 and opens every set and the shoot-off;
//   - the range, the target and its speed, each set's distance and wind and the opponent's gear (the level-1
//     rows of the challenger's bow, sight and arrow) come from the record;
//   - the opponent's arrows are the recorded ones, recorded time-outs included, so the shot clock also runs
//     out on the opponent's turn (the invalid arrow is booked and the camera looks at the empty target);
//   - the match also ends when it has played as many sets as the record holds;
//   - the camera intro shows both full-body archers ("prefab/hero/hero_1"), which give way to the hands at
//     the entrance; the HUD is ChallengeGame (10), which uploads the result and opens the result window;
//   - leaving the app forfeits nothing.
// Ends on "CLOSE_ONEVSONE".
#include "duel/OneVsOneGame.h"

class DataPvpGame : public OneVsOneGame {
public:
    static constexpr const char* TemplatePath = "prefab/gamelogic/DataPvpGame";
    static constexpr const char* HeroTemplate = "prefab/hero/hero_1";

    // The full-body archers of the camera intro.
    engine::GameObject* Hero1() const { return hero1_.Get(); }
    engine::GameObject* Hero2() const { return hero2_.Get(); }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool) override {}
    void OnApplicationFocus(bool) override {}
    void OnGameUIEnter(const MsgData& data) override;

protected:
    TargetData* MatchTarget() override;
    Gear OpponentGear() override;
    engine::Routine LoadMan() override;
    std::string MusicName() const override;
    UIWindowName HudWindow() const override;
    void OppClockOut() override;

private:
    engine::Handle<engine::GameObject> hero1_;
    engine::Handle<engine::GameObject> hero2_;
};
