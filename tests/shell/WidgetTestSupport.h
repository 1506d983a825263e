#pragma once
// Shared set-up for the widget and timer tests: a fresh persistent folder (preferences), the wall clock
// frozen at a local date (offset 0 unless a test sets one), message recording and UI object helpers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

// Milliseconds since the Unix epoch of a wall-clock time at UTC offset `offsetSeconds`.
inline int64_t LocalMillis(int year, int month, int day, int hour, int minute, int second = 0,
                           int offsetSeconds = 0) {
    engine::DateTime utc(year, month, day, hour, minute, second, engine::DateTimeKind::Utc);
    return (utc.ToUnixSeconds() - offsetSeconds) * 1000;
}

class WidgetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("shell_widgets");
        ASSERT_FALSE(dir_.empty());
        ResetAll();
        engine::Application::SetPersistentDataPath(dir_.string());
        engine::Clock::SetLocalOffsetSeconds(0);
        engine::Clock::SetFake(LocalMillis(2026, 6, 15, 12, 0));
    }
    void TearDown() override {
        for (auto& [id, listener] : listeners_) UnsafeMsgCenter::Instance().Remove(id, listener);
        listeners_.clear();
        EngineTest::TearDown();
        ResetAll();
        test_support::RemoveTempDir(dir_);
    }
    static void ResetAll() {
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        engine::Clock::ResetForTests();
        engine::Application::ResetForTests();
        engine::Screen::SetSize(1080, 1920);
        engine::Time::SetTimeScale(1.0f);
    }

    // Every message of that id from now on, with its payload.
    std::vector<MsgData>& Record(const std::string& id) {
        auto& list = received_[id];
        funmsg listener(this, "record " + id, [&list](const MsgData& d) { list.push_back(d); });
        UnsafeMsgCenter::Instance().Register(id, listener);
        listeners_.push_back({id, listener});
        return list;
    }

    static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent,
                                       engine::Vector2 size) {
        engine::RectTransform* rt = engine::UI::CreateObject(name, parent);
        rt->SetSizeDelta(size);
        return rt;
    }

    // A template whose root is a rect of that size; `fill` may add more.
    static std::shared_ptr<engine::GameObjectTemplate> RectTemplate(
        const std::string& name, engine::Vector2 size, std::function<void(engine::GameObject*)> fill = {}) {
        return std::make_shared<engine::GameObjectTemplate>(
            name,
            [size, fill](engine::GameObject* root) {
                static_cast<engine::RectTransform*>(root->transform())->SetSizeDelta(size);
                if (fill) fill(root);
            },
            [](const std::string& n) { return engine::GameObject::CreateWith<engine::RectTransform>(n); });
    }

    std::filesystem::path dir_;

private:
    std::map<std::string, std::vector<MsgData>> received_;
    std::vector<std::pair<std::string, funmsg>> listeners_;
};
