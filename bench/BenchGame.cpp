/*
 * Puts the process back to a new player's start before a benchmark pass and offers helpers for
 * timing and naming its frames. FreshGame clears the engine, the preferences and the previous
 * folder, then builds the new game on top, so the scene, clock and answer objects have to be added
 * after it. The folder's path is kept in g_scratch between passes, and the last one stays on disk
 * until RemoveScratchFolder is called.
 */
#include "BenchGame.h"

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define BENCH_TOGGLE_COLLECT() ((void)0)
#endif

#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "shell/LoadResJason.h"
#include "shell/ManagerScene.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"

namespace bench {
namespace {

std::string g_scratch;

}  // namespace

void RemoveScratchFolder() {
    std::error_code ec;
    // The error_code overload reports a failed removal in ec instead of throwing. The path is
    // empty before the first pass.
    if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ec);
    g_scratch.clear();
}

void FreshGame(const char* name) {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    RemoveScratchFolder();
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(name) + "_XXXXXX")).string();
    // mkdtemp replaces the X's inside tmpl itself, so afterwards tmpl holds the real folder name.
    if (mkdtemp(tmpl.data())) {
        g_scratch = tmpl;
        engine::Application::SetPersistentDataPath(g_scratch);
    }
    GameData::ResetForTests();
    GameData::GetInstance()->GetData();
    // As at start-up: the term table is read before any frame.
    engine::LocalizationManager::Load();
    SoundManager::GetInstance();
    UIManager::BuildUIRoot();
    // As after the login screen: its frames have read the picture table ahead of the first page.
    engine::Resources::ReadAhead(SIZE_MAX);
}

void CountFrame(int frame, bool starting) {
    static const int target = [] {
        const char* at = getenv("ARCHERY_BENCH_COUNT_FRAME");
        return at ? atoi(at) : -1;
    }();
    static bool counting = false, counted = false;
    if (target < 0 || frame != target || counted) return;
    // The macro flips collection rather than setting it, so a repeated call with the same
    // `starting` must not reach it. With target 120, (120, true) flips it on, (120, false) flips
    // it off and sets counted, and frame 120 of later passes is ignored.
    if (starting == counting) return;
    counting = starting;
    if (!starting) counted = true;
    BENCH_TOGGLE_COLLECT();
}

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Two windows A and B over a scene S give "A+B over S".
std::string Showing() {
    std::string shown;
    if (UIManager* ui = UIManager::Instance())
        for (UIWindowLayer layer :
             {UIWindowLayer::Normal, UIWindowLayer::Fix, UIWindowLayer::Pop, UIWindowLayer::Top})
            for (BaseWindow* w : ui->LayerWindows(layer))
                if (w->IsAlive() && w->gameObject()->activeInHierarchy())
                    shown += (shown.empty() ? "" : "+") + w->name();
    if (engine::GameObject* scene = ManagerScene::CurSceneController())
        shown += (shown.empty() ? "" : " over ") + scene->name();
    return shown.empty() ? "-" : shown;
}

void AddResourceAnswers() {
    engine::GameObject::Create("LoadResJason")->AddComponent<LoadResJason>();
}

void AddClocks() {
    engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
}

void AddSceneRoot() {
    ManagerScene::ResetForTests();
    ManagerScene::SetCurScene(engine::GameObject::Create("Scene")->transform());
}

}  // namespace bench
