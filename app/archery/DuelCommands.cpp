/*
 * Lets a script enter duels, matchmaking and the balloon game directly, by setting up the state
 * that their screens expect. Arguments are checked when a line is parsed; the returned action
 * looks up game objects only when it runs and reports an error if they are not there. The duel and
 * matchmaking commands store the arena in the static fields of OneVsOneGameConfig before they open
 * anything, since the screens take no arena as an argument. FindArena supplies the rows for both
 * of them and for the arena chooser.
 */
#include "DuelCommands.h"

#include <string>

#include "ScriptRunner.h"
#include "data/DataCache.h"
#include "duel/ChallengeRecordWindow.h"
#include "minigame/ARGame.h"
#include "minigame/ARHeroContrl.h"
#include "minigame/Qiqiu.h"
#include "minigame/QiqiuPool.h"
#include "duel/DuelCache.h"
#include "data/GameData.h"
#include "duel/HeadPicture.h"
#include "duel/MatchWindow.h"
#include "duel/OneVsOneGame.h"
#include "duel/SelectEntryWindow.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/PvpCondom.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "gameplay/GameShare.h"
#include "shell/LoadResJason.h"
#include "shell/ManagerScene.h"
#include "shell/UIManager.h"

using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;

namespace {

// Three digits at most, which is enough for the ranges used here and keeps std::stoi from
// overflowing. The number is stored before its range is checked, so `out` may change even when
// this returns false.
bool ParseWhole(const std::string& text, int min, int max, int& out) {
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return out >= min && out <= max;
}

// The arena's row: from the arena list the game holds, else from the configuration.
bool FindArena(int arena, EntryData& out) {
    // The held list may be null, and it may lack the arena; both cases go on to the configuration.
    // If an id occurs twice, the first row wins. `out` is written only when a row is found.
    if (const auto& list = DuelCache::Instance()->entryData)
        for (const EntryData& e : list->data)
            if (e.id == arena) {
                out = e;
                return true;
            }
    const auto& table = GameData::GetInstance()->MatchDic;
    auto it = table.find(arena);
    if (it == table.end()) return false;
    out = it->second.entry;
    return true;
}

}  // namespace

void AddDuelCommands(ScriptRunner& runner) {
    runner.AddCommand("duel", [](const ScriptLine& line, std::string& error) -> Action {
        int arena = 0, recording = 0, seat = 0;
        if (line.args.size() != 3) {
            error = "usage: duel ARENA RECORDING SEAT";
            return nullptr;
        }
        if (!ParseWhole(line.args[0], 1, 6, arena)) {
            error = "bad arena (1 to 6): " + line.args[0];
            return nullptr;
        }
        if (!ParseWhole(line.args[1], 1, 20, recording)) {
            error = "bad recording (1 to 20): " + line.args[1];
            return nullptr;
        }
        if (!ParseWhole(line.args[2], 1, 2, seat)) {
            error = "bad seat (1 or 2): " + line.args[2];
            return nullptr;
        }
        // The arena, the loader and the recording are checked before the first static field is
        // written, so a failed command leaves the previous match setup as it was.
        return [arena, recording, seat](ScriptRunner& r) {
            EntryData entry;
            if (!FindArena(arena, entry)) return r.Error("no arena " + std::to_string(arena));
            LoadResJason* loader = LoadResJason::_instance.Get();
            if (!loader) return r.Error("the game has no resource answers yet");
            PvpCondom answer;
            std::string why;
            // The number is put in without leading zeros: both "7" and "007" in the script give
            // "matchplayer7".
            const std::string name = "matchplayer" + std::to_string(recording);
            if (!engine::JsonUtility::TryFromJson(loader->LoadResourceTextfile(name), answer, &why))
                return r.Error("the recording " + name + " is unreadable: " + why);
            // These fields are in place before the game mode is entered at the end. The opponent's
            // picture is looked up after CheckData has been given the answer, and the opening seat
            // is set before the duel's template can start.
            OneVsOneGameConfig::curEntry = entry;
            OneVsOneGameConfig::pvpEntry = arena;
            OneVsOneGameConfig::CheckData(answer);
            OneVsOneGameConfig::player2Tex = HeadPicture::BuiltIn(answer.data.opp_info.head_id);
            GameShare::CurMode = 3;
            OneVsOneGame::openingSeat = seat;
            ManagerScene::EnterGameMode(OneVsOneGame::TemplatePath, false);
            return Outcome::Next;
        };
    });

    // The arena card's way in: the arena chosen, Home and the top bar closed, the matchmaking window.
    runner.AddCommand("match", [](const ScriptLine& line, std::string& error) -> Action {
        int arena = 0;
        // One word or two are allowed, and the second can only be "free": "match 3 free" passes,
        // while "match 3 now" gets the usage text.
        if (line.args.empty() || line.args.size() > 2 || (line.args.size() == 2 && line.args[1] != "free")) {
            error = "usage: match ARENA [free]";
            return nullptr;
        }
        if (!ParseWhole(line.args[0], 1, 6, arena)) {
            error = "bad arena (1 to 6): " + line.args[0];
            return nullptr;
        }
        // The check above leaves "free" as the only possible second word, so counting the words is
        // enough.
        const bool free = line.args.size() == 2;
        return [arena, free](ScriptRunner& r) {
            EntryData entry;
            if (!FindArena(arena, entry)) return r.Error("no arena " + std::to_string(arena));
            UIManager* ui = UIManager::Instance();
            if (!ui) return r.Error("no window manager");
            // Written before the matchmaking window is shown. The arena row and the window manager
            // have been checked by now, so an error changes nothing.
            OneVsOneGameConfig::pvpEntry = arena;
            OneVsOneGameConfig::curEntry = entry;
            ui->Close(UIWindowName::Top, true, false);
            ui->Close(UIWindowName::Home, true, false);
            // The flag is set through the callback because the window's object is only available
            // there. If the window is not a MatchWindow, the cast gives null and the flag is left
            // alone.
            ui->Show(UIWindowName::Match, true, [free](BaseWindow* w) {
                if (auto* m = dynamic_cast<MatchWindow*>(w)) m->FreeMatch = free;
            });
            return Outcome::Next;
        };
    });
    // The arena chooser over the arena list the game holds (else the configuration's arenas).
    runner.AddCommand("choose", [](const ScriptLine& line, std::string& error) -> Action {
        if (!line.args.empty()) {
            error = "usage: choose";
            return nullptr;
        }
        return [](ScriptRunner& r) {
            UIManager* ui = UIManager::Instance();
            if (!ui) return r.Error("no window manager");
            // Built afresh at each run in the order 1 to 6. An arena that has no row is left out,
            // so the list may be shorter than six or empty. The callback keeps its own copy, as
            // this local ends with the action.
            EntryCondom list;
            list.code = "200";
            for (int arena = 1; arena <= 6; ++arena) {
                EntryData entry;
                if (FindArena(arena, entry)) list.data.push_back(entry);
            }
            ui->Show(UIWindowName::SelectEntry, true, [list](BaseWindow* w) {
                if (auto* s = dynamic_cast<SelectEntryWindow*>(w)) s->entryData = list;
            });
            return Outcome::Next;
        };
    });
    // The profile page's challenge-record button: the career, when logged in.
    runner.AddCommand("career", [](const ScriptLine& line, std::string& error) -> Action {
        if (!line.args.empty()) {
            error = "usage: career";
            return nullptr;
        }
        return [](ScriptRunner&) {
            ChallengeRecordWindow::Open();
            return Outcome::Next;
        };
    });
    // The balloon game, as the Match page's AR button enters it when the setting allows.
    // "balloon aim": the view turned to the nearest balloon in play, as a player turns the phone to it.
    runner.AddCommand("balloon", [](const ScriptLine& line, std::string& error) -> Action {
        // No words means enter the game and the single word "aim" means turn the view; anything
        // else is a usage error.
        const bool aim = line.args.size() == 1 && line.args[0] == "aim";
        if (!line.args.empty() && !aim) {
            error = "usage: balloon [aim]";
            return nullptr;
        }
        return [aim](ScriptRunner& r) {
            if (!aim) {
                ARGame::Enter();
                return Outcome::Next;
            }
            // The root, the game, its pool and its controller may each be missing when the balloon
            // game is not running, so they are tested in turn before use.
            engine::GameObject* root = ManagerScene::CurSceneController();
            ARGame* game = root ? root->GetComponent<ARGame>() : nullptr;
            if (!game || !game->qPool || !game->contrl1.Get()) return r.Error("no balloon game");
            Qiqiu* nearest = nullptr;
            // Picks the smallest z among the balloons in use that are not marked `die`: with z at
            // 4, -2 and 3, the one at -2 is taken. On equal z the earlier one in the list stays.
            for (Qiqiu* q : game->qPool->usingList)
                if (!q->die && (!nearest || q->transform()->position().z < nearest->transform()->position().z))
                    nearest = q;
            // With no balloon left to aim at, the view stays as it is and the command still
            // succeeds.
            if (nearest) game->contrl1.Get()->LookAt(nearest->transform()->position());
            return Outcome::Next;
        };
    });
}
