#pragma once
// Probe windows that record their steps, and a fixture with a window table of probe templates.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "shell/BaseWindow.h"
#include "shell/UIManager.h"
#include "shell/UIMaskManager.h"
#include "shell/WindowRegistry.h"
#include "support/EngineFixture.h"

// One recorded step: "<Name>.<step>" and the frame it ran in.
struct ProbeStep {
    std::string what;
    int frame;
};

class ProbeWindow : public BaseWindow {
public:
    static inline std::vector<ProbeStep> steps;

    float enterSeconds = 0.0f;  // scripted animation lengths (0: ends at once)
    float exitSeconds = 0.0f;
    int awakeCount = 0;
    int startCount = 0;
    int tag = 0;  // a field a caller sets, to see it kept across cached showings
    int tagAtEnter = -1;

    using BaseWindow::canvasGroup;

    void Awake() override {
        BaseWindow::Awake();
        ++awakeCount;
    }
    void Start() override {
        BaseWindow::Start();
        ++startCount;
    }

protected:
    void Record(const char* step) {
        steps.push_back({std::string(WindowNameString()) + "." + step, engine::Time::frameCount()});
    }
    void RegisterWindowEvent() override { Record("register"); }
    void RemoveWindowEvent() override { Record("remove"); }
    void OnEnter() override {
        tagAtEnter = tag;
        Record("enter");
    }
    engine::Routine EnterAnimatoion() override {
        if (enterSeconds > 0) co_await engine::WaitForSeconds(enterSeconds);
    }
    void OnDidEnter() override { Record("didEnter"); }
    void OnPause() override { Record("pause"); }
    void OnResume() override { Record("resume"); }
    void OnExit() override { Record("exit"); }
    engine::Routine ExitAnimatoion() override {
        if (exitSeconds > 0) co_await engine::WaitForSeconds(exitSeconds);
    }
    void OnDidExit() override {
        Record("didExit");
        BaseWindow::OnDidExit();
    }
    void OnBack() override { Record("back"); }
};

struct ProbeSpec {
    UIWindowLayer layer = UIWindowLayer::Normal;
    CacheImportance cache = CacheImportance::Normal;
    bool hidePrevious = false;
    float stayTime = 30.0f;
    float enterSeconds = 0.0f;
    float exitSeconds = 0.0f;
};

// A fresh scene with "uiroot" and a window table whose ids point at probe templates under "test/ui/".
class WindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ProbeWindow::steps.clear();
    }
    void TearDown() override {
        for (const auto& path : registered_) engine::Resources::Unregister(path);
        engine::Resources::Unregister("UIPath");
        ProbeWindow::steps.clear();
        EngineTest::TearDown();
    }

    static std::string ProbePath(UIWindowName id) { return std::string("test/ui/") + ToString(id); }

    void Probe(UIWindowName id, ProbeSpec spec = {}) {
        std::string path = ProbePath(id);
        WindowRegistry::Register(path, std::string(ToString(id)) + "Window",
                                 [spec](engine::GameObject* root) {
                                     auto* w = WindowFactory::MakeWindow<ProbeWindow>(root);
                                     w->SetWindowLayer(spec.layer);
                                     w->SetCacheLevel(spec.cache);
                                     if (spec.cache == CacheImportance::Custom) w->SetStayTime(spec.stayTime);
                                     w->SetHidePrevious(spec.hidePrevious);
                                     w->enterSeconds = spec.enterSeconds;
                                     w->exitSeconds = spec.exitSeconds;
                                 });
        registered_.push_back(path);
        table_[id] = path;
    }
    // Points the id at a path of the caller's choosing (a real template, or none).
    void Route(UIWindowName id, const std::string& path) { table_[id] = path; }

    // Writes the window table and makes the UI root (the manager reads the table when it is made).
    UIManager* Build() {
        std::string json = "{\"infoList\":[";
        bool first = true;
        for (const auto& [id, path] : table_) {
            if (!first) json += ",";
            first = false;
            json += "{\"windowName\":0,\"windowNameString\":\"" + std::string(ToString(id)) +
                    "\",\"path\":\"" + path + "\"}";
        }
        json += "]}";
        engine::Resources::Register("UIPath", std::make_shared<engine::TextAsset>("UIPath", json));
        ui_ = UIManager::BuildUIRoot();
        return ui_;
    }

    UIManager* ui() const { return ui_; }

    template <class T = ProbeWindow>
    T* Win(UIWindowName id) const {
        return dynamic_cast<T*>(ui_->GetWindow(id));
    }

    // Shows synchronously and runs frames until the window has fully entered.
    ProbeWindow* Open(UIWindowName id) {
        ui_->Show(id, false);
        for (int i = 0; i < 600 && Win(id) && Win(id)->CurState() != UIWindowState::DidEnter; ++i) Frame();
        return Win(id);
    }

    // Runs frames until `done` holds (at most `seconds`); true when it did.
    template <class F>
    static bool RunUntil(F done, float seconds = 10.0f, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds; t += dt) {
            if (done()) return true;
            Frame(dt);
        }
        return done();
    }

    // The recorded steps of one window, in order, without frame numbers.
    static std::vector<std::string> StepsOf(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& s : ProbeWindow::steps)
            if (s.what.rfind(name + ".", 0) == 0) out.push_back(s.what.substr(name.size() + 1));
        return out;
    }
    static int FrameOf(const std::string& what) {
        for (const auto& s : ProbeWindow::steps)
            if (s.what == what) return s.frame;
        return -1;
    }
    static int Count(const std::string& what) {
        int n = 0;
        for (const auto& s : ProbeWindow::steps)
            if (s.what == what) ++n;
        return n;
    }

    std::map<UIWindowName, std::string> table_;
    std::vector<std::string> registered_;
    UIManager* ui_ = nullptr;
};
