/*
 * Plays one campaign level by stepping the engine frame by frame and feeding an archer that
 * touches the shooter. Messages from the level fill the grades and tell whether the wind banner is
 * up, while windows on screen decide when the loop stops and whether the level was won.
 */
#include "CampaignBot.h"

#include "campaign/SingleGame.h"
#include "campaign/SingleGameConfig.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

// Null while there is no scene controller or it carries no SingleGame; Play then only steps the
// engine, so this is asked again each frame.
SingleGame* RunningLevel() {
    engine::GameObject* go = ManagerScene::CurSceneController();
    return go ? go->GetComponent<SingleGame>() : nullptr;
}

bool Showing(UIWindowName id) {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsWindowInShowing(id);
}

}  // namespace

std::string CampaignBot::Outcome::Describe() const {
    // A run that never ended reads "unfinished" whatever `won` holds. Example: "level 3: won, 3
    // stars, score 27, grades 9 9 9".
    std::string result = !ended ? "unfinished" : won ? "won" : "lost";
    std::string line = "level " + std::to_string(level) + ": " + result + ", " + std::to_string(stars) +
                       " stars, score " + std::to_string(score) + ", grades";
    for (int g : grades) line += " " + std::to_string(g);
    return line;
}

CampaignBot::Outcome CampaignBot::Play(int level, const Stepper& step, float dt) {
    Outcome out;
    out.level = level;
    auto it = GameData::GetInstance()->LevelDic.find(level);
    // An unknown level returns with `ended` false and 0 frames, before any handler is registered.
    if (it == GameData::GetInstance()->LevelDic.end() || !it->second) return out;

    // What the level info window's Play does.
    SingleGameConfig::config = it->second;
    ManagerScene::EnterGameMode(ManagerScene::SingleTemplate, false);

    ArcherBot archer(style_);
    // The grade is read from the rules while the message is being delivered, since a later arrow
    // may change it.
    const funmsg booked(this, "booked", [&out](const MsgData&) {
        out.grades.push_back(SingleGameConfig::GetInstance()->CurBull);
    });
    // A player waits for the wind banner before drawing: the banner's end makes the shooter ready once
    // more, and on a level's first arrow it would otherwise come while that arrow is in the air.
    bool banner = false;
    const funmsg bannerUp(this, "bannerUp", [&banner](const MsgData&) { banner = true; });
    const funmsg bannerDown(this, "bannerDown", [&banner](const MsgData&) { banner = false; });
    UnsafeMsgCenter& centre = UnsafeMsgCenter::Instance();
    centre.Register(MessageDefine::Msg_BullNum, booked);
    centre.Register(MessageDefine::Msg_ShowWindAnim, bannerUp);
    centre.Register(MessageDefine::Msg_WindAnimOver, bannerDown);
    SingleGameConfig& rules = *SingleGameConfig::GetInstance();
    // Time is simulated, not wall clock: 300 s at 1/60 s gives 18000 frames.
    const int maxFrames = static_cast<int>(kLevelSeconds / dt);
    for (; out.frames < maxFrames; ++out.frames) {
        if (Showing(UIWindowName::SingleWin) || Showing(UIWindowName::SingleLose) ||
            Showing(UIWindowName::SingleMoreArrow)) {
            out.ended = true;
            break;
        }
        SingleGame* game = RunningLevel();
        if (game && game->contrl.Get()) {
            // Before play has started, a touch anywhere starts it (and may also draw the bow).
            const bool starting = game->canRuchang && !game->ruchang;
            // The starting touch goes ahead even under the banner, but a touch already held falls
            // through to the other two cases.
            const ArcherBot::Press press = starting && !archer.touching() ? ArcherBot::Press::Now
                                           : banner                           ? ArcherBot::Press::Wait
                                                                              : ArcherBot::Press::WhenReady;
            archer.Act(game->contrl.Get(), SingleGameConfig::CurTarget.Get(), {rules.Wind, rules.WindDir}, dt,
                       press);
        }
        if (step)
            step(dt);
        else
            engine::Engine::Step(dt);
    }
    archer.Lift();
    out.won = Showing(UIWindowName::SingleWin);
    out.stars = out.won ? rules.CurData.Star : 0;
    out.score = rules.TotalBull;
    // These handlers refer to locals of Play, so they must be gone before it returns.
    centre.Remove(MessageDefine::Msg_BullNum, booked);
    centre.Remove(MessageDefine::Msg_ShowWindAnim, bannerUp);
    centre.Remove(MessageDefine::Msg_WindAnimOver, bannerDown);
    return out;
}
