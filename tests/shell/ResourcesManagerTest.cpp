/*
 * Exercises asset loading through ResourcesManager, and with it the path builder and the reader of
 * canned JSON answers. The fixture points the application at a temporary folder with a Resources
 * tree, so that real files are loaded. Asynchronous requests are routines that have to be started
 * on a component; they run their first step at once and finish in a later frame. Paths in progress
 * are kept in loadingRes and finished ones in loadedRes, and the tests read both maps directly.
 * Resources::LoadCount tells a real load from an answer out of the cache.
 */
#include "shell/ResourcesManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "shell/LoadResJason.h"
#include "shell/ResourcesPathGetter.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using engine::Asset;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;
using engine::Sprite;
using engine::TextAsset;
namespace fs = std::filesystem;

namespace {

// Owns the routines of a test.
class Host : public engine::MonoBehaviour {};

class ResourcesManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("shell_resources");
        ASSERT_FALSE(dir_.empty());
        // The assets path is a setting of the whole process, so it is remembered here and put back
        // in TearDown.
        old_assets_ = engine::Application::assetsPath();
        engine::Application::SetAssetsPath(dir_.string());
        Put("json/login.json", R"({"code":"200"})");
        // Describes a sprite by its size, without an image file; its key is the path under which
        // the sprite is requested.
        Put("sprites.json", R"({"ladder/ladder_3": {"w": 64, "h": 64}})");
        host_ = engine::GameObject::Create("host")->AddComponent<Host>();
    }
    // The folder goes last, after the engine has been torn down.
    void TearDown() override {
        engine::Application::SetAssetsPath(old_assets_);
        EngineTest::TearDown();
        test_support::RemoveTempDir(dir_);
    }
    void Put(const std::string& relative, const std::string& content) {
        // Paths are relative to the Resources folder, so "json/login.json" is later requested as
        // "json/login".
        fs::path p = dir_ / "Resources" / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // A callback that records its tag and the asset it got.
    ResourcesManager::Callback Record(const std::string& tag) {
        // The callback refers to the fixture and stores the asset in calls_, which also keeps the
        // asset in use until calls_ is cleared.
        return [this, tag](std::shared_ptr<Asset> asset) { calls_.push_back({tag, asset}); };
    }
    void Start(engine::Routine routine) { host_->StartCoroutine(std::move(routine)); }

    struct Call {
        std::string tag;
        std::shared_ptr<Asset> asset;
    };
    fs::path dir_;
    std::string old_assets_;
    // Owned by the engine, so the pointer is stale after an engine reset and has to be set again.
    Host* host_ = nullptr;
    std::vector<Call> calls_;
};

TEST_F(ResourcesManagerTest, ConcurrentAsyncRequestsShareOneLoadAndCallBackInOrder) {
    Start(ResourcesManager::LoadAsync("json/login", Record("a")));
    Start(ResourcesManager::LoadAsync("json/login"));  // a preload adds no callback
    Start(ResourcesManager::LoadAsync("json/login", Record("b")));
    EXPECT_TRUE(calls_.empty());
    // The first request enters the path while it is being started; the other two find the entry
    // and join it.
    EXPECT_EQ(ResourcesManager::loadingRes.count("json/login"), 1u);
    Frame();
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].tag, "a");
    EXPECT_EQ(calls_[1].tag, "b");
    ASSERT_NE(calls_[0].asset, nullptr);
    EXPECT_EQ(calls_[0].asset, calls_[1].asset);
    // Three requests, one load: the waiters receive the same object and not equal copies.
    EXPECT_EQ(Resources::LoadCount("json/login"), 1);
    EXPECT_TRUE(ResourcesManager::loadingRes.empty());
    EXPECT_EQ(ResourcesManager::loadedRes.at("json/login"), calls_[0].asset);

    // Later requests are served from the cache in their first step.
    Start(ResourcesManager::LoadAsync("json/login", Record("c")));
    ResourcesManager::LoadSync("json/login", Record("d"));
    ASSERT_EQ(calls_.size(), 4u);
    EXPECT_EQ(calls_[2].asset, calls_[0].asset);
    EXPECT_EQ(calls_[3].asset, calls_[0].asset);
    Frames(2);
    EXPECT_EQ(calls_.size(), 4u);
    EXPECT_EQ(Resources::LoadCount("json/login"), 1);
}

TEST_F(ResourcesManagerTest, PreloadCachesAndMissingPathsAreCachedAsNothing) {
    Start(ResourcesManager::LoadAsync("json/login"));
    Frame();
    EXPECT_NE(ResourcesManager::loadedRes.at("json/login"), nullptr);
    Start(ResourcesManager::LoadAsync("json/login"));  // cached: nothing to do
    EXPECT_TRUE(ResourcesManager::loadingRes.empty());

    // Nothing exists at this path. The null result is cached like an asset, so the asynchronous
    // request on the next line is answered without a second attempt.
    ResourcesManager::LoadSync("json/none", Record("sync"));
    Start(ResourcesManager::LoadAsync("json/none", Record("async")));
    Start(ResourcesManager::LoadAsync("json/other", Record("other")));
    Frame();
    // The same in the other order: the asynchronous load caches the miss and the synchronous call
    // is served from it.
    ResourcesManager::LoadSync("json/other", Record("again"));
    ASSERT_EQ(calls_.size(), 4u);
    for (auto& c : calls_) EXPECT_EQ(c.asset, nullptr) << c.tag;
    EXPECT_EQ(ResourcesManager::loadedRes.count("json/none"), 1u);
    EXPECT_EQ(Resources::LoadCount("json/none"), 1);
    EXPECT_EQ(Resources::LoadCount("json/other"), 1);
}

TEST_F(ResourcesManagerTest, RemovingDropsCacheEntriesButNotRunningLoads) {
    // A null callback is allowed and makes this a plain preload.
    ResourcesManager::LoadSync("json/login", nullptr);
    ResourcesManager::RemoveFromResDic("json/login");
    ResourcesManager::RemoveFromResDic("json/never");
    EXPECT_TRUE(ResourcesManager::loadedRes.empty());

    Start(ResourcesManager::LoadAsync("json/login", Record("running")));
    // RemoveAll clears the cache while the load is under way. The load still finishes, calls its
    // waiter and enters its asset in the cache.
    ResourcesManager::RemoveAll();
    Frame();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_NE(calls_[0].asset, nullptr);
    EXPECT_EQ(ResourcesManager::loadedRes.at("json/login"), calls_[0].asset);

    // RemoveAll lets the engine drop what nobody holds: the next load reads the file again.
    calls_.clear();
    // The path has already been loaded in this test, so the count is compared with its present
    // value and not with 1.
    int before = Resources::LoadCount("json/login");
    ResourcesManager::RemoveAll();
    ResourcesManager::LoadSync("json/login", nullptr);
    EXPECT_EQ(Resources::LoadCount("json/login"), before + 1);
}

TEST_F(ResourcesManagerTest, SyncLoadDuringAsyncLoadIsCachedAndWaitersGetTheAsyncAsset) {
    auto first = std::make_shared<TextAsset>("first", "1");
    auto second = std::make_shared<TextAsset>("second", "2");
    Resources::Register("race/x", first);
    Start(ResourcesManager::LoadAsync("race/x", Record("async")));
    // The path is loading but not cached yet, so the synchronous call loads it itself, gets first
    // and caches it.
    ResourcesManager::LoadSync("race/x", Record("sync"));
    Resources::Register("race/x", second);  // the running load will find another asset
    Frame();
    // The registration is made outside the manager, so it is withdrawn here and not left for later
    // tests.
    Resources::Unregister("race/x");

    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].tag, "sync");
    EXPECT_EQ(calls_[0].asset, first);
    EXPECT_EQ(calls_[1].tag, "async");
    EXPECT_EQ(calls_[1].asset, second);
    // The finishing load hands second to its own waiter but does not replace the cache entry that
    // the synchronous call made.
    EXPECT_EQ(ResourcesManager::loadedRes.at("race/x"), first);
    EXPECT_TRUE(ResourcesManager::loadingRes.empty());
}

TEST_F(ResourcesManagerTest, TypedRequestsPassTheAssetAsTheirTypeOrNothing) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<std::shared_ptr<TextAsset>> texts;
    auto onSprite = [&](std::shared_ptr<Sprite> s) { sprites.push_back(s); };
    auto onText = [&](std::shared_ptr<TextAsset> t) { texts.push_back(t); };
    Start(ResourcesManager::LoadAsync<Sprite>(ResourcesPathGetter::GetLadderIcon(3), onSprite));
    // This is the path that GetLadderIcon(3) builds, requested as another type. The callback still
    // runs, with null, so a typed caller has to check what it gets.
    Start(ResourcesManager::LoadAsync<TextAsset>("ladder/ladder_3", onText));
    Start(ResourcesManager::LoadAsync<Sprite>("json/login", onSprite));
    Frame();
    ASSERT_EQ(sprites.size(), 2u);
    ASSERT_NE(sprites[0], nullptr);
    EXPECT_FLOAT_EQ(sprites[0]->width(), 64);
    EXPECT_EQ(sprites[1], nullptr);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], nullptr);
    EXPECT_NE(ResourcesManager::loadedRes.at("json/login"), nullptr) << "the cache keeps the untyped asset";
}

TEST_F(ResourcesManagerTest, WaitersStillGetTheAssetWhenTheLoadingRoutineIsStopped) {
    auto* doomed = engine::GameObject::Create("doomed")->AddComponent<Host>();
    // The routine that starts the load belongs to an object destroyed before the load ends, so
    // finishing the load cannot depend on that routine alone.
    doomed->StartCoroutine(ResourcesManager::LoadAsync("json/login", Record("starter")));
    Start(ResourcesManager::LoadAsync("json/login", Record("joined")));
    engine::Object::Destroy(doomed->gameObject());
    Frame();  // the request completes; the starting routine is gone
    Frame();
    ASSERT_EQ(calls_.size(), 2u);
    // The starter's callback is called too. It refers to the fixture and not to the destroyed
    // object.
    EXPECT_EQ(calls_[0].tag, "starter");
    EXPECT_EQ(calls_[1].tag, "joined");
    EXPECT_NE(calls_[1].asset, nullptr);
    EXPECT_TRUE(ResourcesManager::loadingRes.empty());
    EXPECT_EQ(ResourcesManager::loadedRes.count("json/login"), 1u);
    // Further frames would show a callback being run twice.
    Frames(2);
    EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(ResourcesManagerTest, RequestsMadeFromACompletionCallbackAreServed) {
    int cached = 0, reloaded = 0;
    // The finished asset must be in the cache and its loadingRes entry gone before this callback
    // runs. The first inner request is then served at once; after the removal the second finds
    // neither entry and starts a load of its own, which ends in a later frame.
    Start(ResourcesManager::LoadAsync("json/login", [&](std::shared_ptr<Asset>) {
        Start(ResourcesManager::LoadAsync("json/login",
                                          [&](std::shared_ptr<Asset> a) { cached += a != nullptr; }));
        ResourcesManager::RemoveFromResDic("json/login");
        Start(ResourcesManager::LoadAsync("json/login",
                                          [&](std::shared_ptr<Asset> a) { reloaded += a != nullptr; }));
    }));
    Frame();
    EXPECT_EQ(cached, 1) << "the completed load is already in the cache";
    EXPECT_EQ(reloaded, 0);
    Frames(2);
    EXPECT_EQ(reloaded, 1) << "a new load, not a join of the finished one";
    EXPECT_TRUE(ResourcesManager::loadingRes.empty());
}

TEST_F(ResourcesManagerTest, ResReferenceDropsThePathWhenTheLastHoldGoes) {
    ResourcesManager::LoadSync("json/login", nullptr);
    ResourcesManager::ResReference ref("json/login");
    EXPECT_EQ(ref.path(), "json/login");
    EXPECT_EQ(ref.reference(), 0);
    // The count goes 0, 1, 2, 1 with the cache untouched, and the release that brings it back to 0
    // drops the path.
    ref.Retain();
    ref.Retain();
    ref.Release();
    EXPECT_EQ(ref.reference(), 1);
    EXPECT_EQ(ResourcesManager::loadedRes.count("json/login"), 1u);
    ref.Release();
    EXPECT_EQ(ref.reference(), 0);
    EXPECT_EQ(ResourcesManager::loadedRes.count("json/login"), 0u);

    ResourcesManager::LoadSync("json/login", nullptr);
    ref.Release();  // never below 0, and still drops the path
    EXPECT_EQ(ref.reference(), 0);
    EXPECT_EQ(ResourcesManager::loadedRes.count("json/login"), 0u);
}

TEST_F(ResourcesManagerTest, ResetEmptiesTheManager) {
    ResourcesManager::LoadSync("json/login", nullptr);
    // Left unfinished on purpose, so that the reset meets an entry in loadingRes.
    Start(ResourcesManager::LoadAsync("json/pending"));
    engine::Engine::Reset();
    EXPECT_TRUE(ResourcesManager::loadedRes.empty());
    EXPECT_TRUE(ResourcesManager::loadingRes.empty());
    // The reset took the old host with it, so a new one has to run the next routine.
    host_ = engine::GameObject::Create("host")->AddComponent<Host>();
    Start(ResourcesManager::LoadAsync("json/pending", Record("fresh")));
    Frame();
    // Had the old entry survived, this request would have joined a load that no longer runs and
    // waited for ever. The file does not exist, so the call itself is what counts.
    EXPECT_EQ(calls_.size(), 1u);
}

TEST(ResourcesPathGetterTest, PathsAreBuiltFromDecimalNumbers) {
    // Icons and frames use the number as it is, heads add 16 and chests add 2: head 6 gives 22,
    // and chest quality 10 gives 12.
    struct Case {
        std::string got, want;
    } cases[] = {
        {ResourcesPathGetter::GetLadderIcon(0), "ladder/ladder_0"},
        {ResourcesPathGetter::GetLadderIcon(6), "ladder/ladder_6"},
        {ResourcesPathGetter::GetLadderIcon("6"), "ladder/ladder_6"},
        {ResourcesPathGetter::GetLadderFrame(2), "head/head_frame_2"},
        {ResourcesPathGetter::GetLadderHead(0), "head/head_16"},
        {ResourcesPathGetter::GetLadderHead(6), "head/head_22"},
        {ResourcesPathGetter::GetChestPathByQuality(0), "chest/ui_chest_2"},
        {ResourcesPathGetter::GetChestPathByQuality(3), "chest/ui_chest_5"},
        {ResourcesPathGetter::GetChestOpenPathByQuality(0), "chest/ui_chest_2_open"},
        {ResourcesPathGetter::GetChestOpenPathByQuality(10), "chest/ui_chest_12_open"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ResourcesPathGetterTest, LadderNamesAreTranslatedAndUnknownGradesGiveEmptyText) {
    // Localization state is global, so it is reset before and after, and the sources are cleared
    // to begin without a table.
    engine::LocalizationManager::ResetForTests();
    engine::LocalizationManager::ClearSources();
    EXPECT_EQ(ResourcesPathGetter::GetLadderName(0), "Beginner") << "no table: the term itself";
    ASSERT_EQ(engine::LocalizationManager::ImportCSV("Key,Type,Desc,English,German\n"
                                                     "Top Archer,Text,,Top Archer,Meisterschuetze\n"),
              "");
    engine::LocalizationManager::SetCurrentLanguage("German");
    EXPECT_EQ(ResourcesPathGetter::GetLadderName(6), "Meisterschuetze");
    EXPECT_EQ(ResourcesPathGetter::GetLadderName("6"), "Meisterschuetze");
    // The table has no row for this term, so it comes back untranslated although German is
    // selected.
    EXPECT_EQ(ResourcesPathGetter::GetLadderName(1), "Junior Archer");

    LogCapture cap;
    // Grades 0 to 6 have names. 7 and -1 lie outside them and "seven" is no number; each of the
    // three logs one error.
    EXPECT_EQ(ResourcesPathGetter::GetLadderName(7), "");
    EXPECT_EQ(ResourcesPathGetter::GetLadderName(-1), "");
    EXPECT_EQ(ResourcesPathGetter::GetLadderName("seven"), "");
    EXPECT_EQ(cap.Count(LogLevel::Error), 3u);
    engine::LocalizationManager::ResetForTests();
}

TEST_F(ResourcesManagerTest, LoadResJasonReadsAnswersUnderJsonAndSurvivesSceneLoads) {
    auto* go = engine::GameObject::Create("LoadResJason");
    auto* reader = go->AddComponent<LoadResJason>();
    // Adding the component is enough to set the instance; no frame is needed.
    EXPECT_EQ(LoadResJason::_instance.Get(), reader);
    engine::Engine::LoadScene();
    Frame();
    ASSERT_EQ(LoadResJason::_instance.Get(), reader) << "kept across scene loads";

    Put("json/match.json", R"({"code":"200","data":{}})");
    // The text ".json" is taken out wherever it stands, not just at the end: ".jsonmatch.json" and
    // "ma.jsontch" both become "match", which is read from "json/match".
    for (std::string name : {"match", "match.json", ".jsonmatch.json", "ma.jsontch"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadResJason::_instance->LoadResourceTextfile(name), R"({"code":"200","data":{}})");
    }
    LogCapture cap;
    EXPECT_EQ(reader->LoadResourceTextfile("matchplayer21"), "");
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "LoadResJason: no resource answer \"json/matchplayer21\""));

    engine::Object::Destroy(go);
    // The instance reads as null as soon as destruction is requested, before a frame carries it
    // out.
    EXPECT_EQ(LoadResJason::_instance.Get(), nullptr);
}

}  // namespace
