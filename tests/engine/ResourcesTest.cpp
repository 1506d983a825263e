/*
 * Exercises asset lookup, instantiation of scene object templates, the fast JSON reader with the
 * sprite looks built from it, and the pixel store of textures. The lookup tests write small files
 * into a temporary assets folder, load them by path, and compare the result, the load count and
 * the captured log. The instantiation tests register factories and check the order in which the
 * built components wake. The reader tests parse the same text twice, once with PlainDocument and
 * once with the JSON library, and demand identical documents, looks and error texts. Registrations
 * and the assets path are shared by the whole process, so the fixture records what a test adds and
 * takes it back afterwards.
 */
#include "engine/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ResourcesRow.h"
#include "engine/SpriteLook.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points the engine at a private assets folder for the length of one test. Tests should add assets
// through Reg, RegTemplate and Provide rather than directly, because TearDown removes only the
// paths and prefixes noted here.
class ResourcesTest : public EngineTest {
protected:
    // The base fixture is set up first, and the old assets path is read before it is replaced, so
    // that TearDown can put it back. The assets folder itself is not created here; Put makes it
    // when the first file is written.
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("engine_resources");
        ASSERT_FALSE(dir_.empty());
        old_assets_ = Application::assetsPath();
        Application::SetAssetsPath((dir_ / "assets").string());
    }
    // Undoes SetUp in reverse: registrations and providers go first, then the path is restored,
    // and the temporary folder is deleted last, once the engine no longer points into it.
    void TearDown() override {
        for (auto& p : registered_) Resources::Unregister(p);
        // A prefix is cleared by registering a null provider for it.
        for (auto& p : providers_) Resources::RegisterProvider(p, nullptr);
        Application::SetAssetsPath(old_assets_);
        EngineTest::TearDown();
        test_support::RemoveTempDir(dir_);
    }
    // Writes a file under the assets folder's Resources/.
    void Put(const std::string& relative, const std::string& content) {
        fs::path p = dir_ / "assets" / "Resources" / relative;
        fs::create_directories(p.parent_path());
        // Binary mode keeps zero bytes, byte order marks and line ends exactly as given. The
        // temporary stream closes at the end of the statement, so the file is complete before the
        // test loads it.
        std::ofstream(p, std::ios::binary) << content;
    }
    // The path is noted before the asset is handed over, so TearDown removes it even if the test
    // stops right after this call.
    void Reg(const std::string& path, std::shared_ptr<Asset> asset) {
        registered_.push_back(path);
        Resources::Register(path, std::move(asset));
    }
    // Covers templates with the default root transform; a test that wants another transform type
    // calls RegisterTemplate itself and must note the path by hand.
    template <class F>
    void RegTemplate(const std::string& path, const std::string& name, F factory) {
        registered_.push_back(path);
        Resources::RegisterTemplate(path, name, factory);
    }
    // Takes a path prefix, not a full path: every path that starts with it may be offered to the
    // provider.
    void Provide(const std::string& prefix, Resources::Provider p) {
        providers_.push_back(prefix);
        Resources::RegisterProvider(prefix, std::move(p));
    }

    fs::path dir_;
    std::string old_assets_;
    // Full asset paths and provider prefixes are kept apart because TearDown clears them through
    // different calls.
    std::vector<std::string> registered_, providers_;
};

TEST_F(ResourcesTest, TextFilesLoadByPathWithoutExtensionInExtensionOrder) {
    Put("json/login.json", "{\"code\":\"200\"}");
    Put("cfg/table.csv", "a,b");
    // The length is given because the content starts with a zero byte; built from the bare
    // literal, the string would be empty.
    Put("data/blob.bytes", std::string("\x00\x01\x02", 3));
    Put("ui/list.xml", "<x/>");
    // Two files share the path "both", so the load has to choose by extension: the .txt file wins
    // although the .json file was written first.
    Put("both.json", "from json");
    Put("both.txt", "from txt");
    // The three bytes before the word are the UTF-8 byte order mark. The letter h is not a hex
    // digit, so the last escape ends where it should.
    Put("bom.txt", "\xEF\xBB\xBFhello");

    struct Case {
        std::string path, name, text;
    } cases[] = {
        {"json/login", "login", "{\"code\":\"200\"}"},
        {"cfg/table", "table", "a,b"},
        {"ui/list", "list", "<x/>"},
        {"both", "both", "from txt"},
        {"bom", "bom", "hello"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto text = Resources::Load<TextAsset>(c.path);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->name(), c.name);
        EXPECT_EQ(text->text(), c.text);
    }
    // bytes() gives the file as stored, mark included, whereas text() in the loop above gave
    // "hello" without it.
    EXPECT_EQ(Resources::Load<TextAsset>("bom")->bytes(), "\xEF\xBB\xBFhello");
    EXPECT_EQ(Resources::Load<TextAsset>("data/blob")->bytes(), std::string("\x00\x01\x02", 3));
    EXPECT_EQ(Resources::Load("json/login.json"), nullptr) << "paths carry no extension";
}

TEST_F(ResourcesTest, DiskAssetsAreCachedWhileHeldAndReadAgainAfterUnload) {
    Put("json/a.json", "A");
    Put("json/b.json", "B");
    auto a = Resources::Load("json/a");
    auto b = Resources::Load("json/b");
    // The same pointer comes back and the count stays at 1, so the count measures real reads and
    // not calls that the cache answers.
    EXPECT_EQ(Resources::Load("json/a"), a);
    EXPECT_EQ(Resources::LoadCount("json/a"), 1);

    // Dropping the only outside reference makes b unused while a is still held, so the unload has
    // one asset to drop and one to keep.
    b.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load("json/a"), a) << "held assets survive the unload";
    EXPECT_EQ(Resources::LoadCount("json/a"), 1);

    // The changed content proves that b is read from disk again: a stale cached copy would still
    // say "B". Its count goes from 1 to 2.
    Put("json/b.json", "B2");
    auto again = Resources::Load<TextAsset>("json/b");
    EXPECT_EQ(again->text(), "B2");
    EXPECT_EQ(Resources::LoadCount("json/b"), 2);
}

// The assets folder is not written while the game runs: a folder's text files are those it held when a
// path in it was first looked up, until the engine is reset; a picture of the table in a folder without
// files, or in one without the path's file, is found all the same.
TEST_F(ResourcesTest, AFoldersTextFilesAreListedOnceUntilReset) {
    // cfg/pic lies in a folder that has files but none of that name, and icon/1 in a folder that
    // does not exist on disk. Both must come from the table.
    Put("sprites.json", R"({"cfg/pic": {"w": 8, "h": 8}, "icon/1": {"w": 4, "h": 4}})");
    Put("cfg/a.json", "A");
    EXPECT_NE(Resources::Load<TextAsset>("cfg/a"), nullptr);
    EXPECT_NE(Resources::Load<Sprite>("cfg/pic"), nullptr);
    EXPECT_NE(Resources::Load<Sprite>("icon/1"), nullptr);
    // The load of cfg/a has already listed the cfg folder, so this later file stays unseen until
    // the reset.
    Put("cfg/b.txt", "B");
    EXPECT_EQ(Resources::Load("cfg/b"), nullptr);
    Put("other/c.xml", "C");
    EXPECT_NE(Resources::Load<TextAsset>("other/c"), nullptr) << "a folder not looked in yet is listed now";

    // The reset drops the folder listings but leaves the assets path as it was, since cfg/b is
    // then found in the same folder.
    Engine::Reset();
    auto b = Resources::Load<TextAsset>("cfg/b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), "B");
}

TEST_F(ResourcesTest, MissingAndRefusedPathsGiveNoneAndEveryMissCounts) {
    EXPECT_EQ(Resources::Load("nothing/here"), nullptr);
    EXPECT_EQ(Resources::Load("nothing/here"), nullptr);
    // A miss is not remembered as an answer: both lookups count, unlike repeated loads of a held
    // asset.
    EXPECT_EQ(Resources::LoadCount("nothing/here"), 2);

    // This file really exists one level above Resources, so "../secret" would find it if the path
    // were merely joined. A null result therefore shows that the path was refused, not that the
    // file was absent.
    std::ofstream(dir_ / "assets" / "secret.txt") << "outside";
    Put("inside.txt", "in");
    LogCapture cap;
    // The last entry is "inside", a zero byte and "x", eight bytes in all. inside.txt exists, so a
    // lookup that stopped at the zero byte would wrongly succeed.
    const std::vector<std::string> refused = {
        "", "/etc/hostname", "../secret", "x/../../secret", "..", "a\\b", std::string("inside\0x", 8)};
    for (const std::string& bad : refused) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Resources::Load(bad), nullptr);
    }
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Resources: refused path"));
    EXPECT_NE(Resources::Load("inside"), nullptr);
    EXPECT_NE(Resources::Load("./inside"), nullptr) << "a lone dot stays inside the folder";
}

TEST_F(ResourcesTest, SpritesAndClipsComeFromTheirTablesWithDefaults) {
    // The three rows cover a full description, an empty one that takes the defaults, and one whose
    // look cannot be read.
    Put("sprites.json", R"({
        "icon/801": {"w": 128, "h": 64, "pivot": [0, 1], "border": [1, 2, 3, 4], "texture": "atlas",
                     "draw": [{"panel": {}}, {"icon": "coin"}]},
        "animCoin": {},
        "broken": {"w": 10, "draw": {"glow": 1}}
    })");
    // A clip row may be a bare number, which is then its length in place of an object with fields.
    // The last row names a synth kind that is not known.
    Put("audio.json", R"({"music/bgm": 93.5,
        "sound/hit": {"length": 0.25, "channels": 1, "frequency": 22050, "synth": {"kind": "thud"}},
        "sound/odd": {"length": 0.5, "synth": {"kind": "kazoo"}}})");
    LogCapture cap;

    auto icon = Resources::Load<Sprite>("icon/801");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name(), "801");
    EXPECT_EQ(icon->textureName(), "atlas");
    EXPECT_FLOAT_EQ(icon->width(), 128);
    EXPECT_FLOAT_EQ(icon->height(), 64);
    EXPECT_FLOAT_EQ(icon->pivot().x, 0);
    EXPECT_FLOAT_EQ(icon->pivot().y, 1);
    EXPECT_FLOAT_EQ(icon->border().x, 1);
    EXPECT_FLOAT_EQ(icon->border().w, 4);
    ASSERT_NE(icon->look(), nullptr);
    // The draw list gives one layer per entry, here the panel and the icon.
    EXPECT_EQ(icon->look()->layers.size(), 2u);
    // A row whose look cannot be read is a plain sprite, and the log names it.
    auto broken = Resources::Load<Sprite>("broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->look(), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Resources: sprite broken"));

    auto coin = Resources::Load<Sprite>("animCoin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->textureName(), "animCoin");
    // An empty row still makes a sprite: the pivot falls back to the centre, the size to 0 and the
    // texture name to animCoin.
    EXPECT_FLOAT_EQ(coin->pivot().x, 0.5f);
    EXPECT_FLOAT_EQ(coin->width(), 0);
    EXPECT_EQ(coin->look(), nullptr) << "a name says nothing of the look";

    auto bgm = Resources::Load<AudioClip>("music/bgm");
    ASSERT_NE(bgm, nullptr);
    EXPECT_FLOAT_EQ(bgm->length(), 93.5f);
    // With only a length in the row, the clip gets 2 channels at 44100; sound/hit below overrides
    // both.
    EXPECT_EQ(bgm->channels(), 2);
    EXPECT_EQ(bgm->frequency(), 44100);
    auto hit = Resources::Load<AudioClip>("sound/hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->channels(), 1);
    EXPECT_EQ(hit->frequency(), 22050);
    EXPECT_EQ(hit->sound().kind, SoundRecipe::Kind::Thud);
    EXPECT_EQ(bgm->sound().kind, SoundRecipe::Kind::Default);
    auto odd = Resources::Load<AudioClip>("sound/odd");
    ASSERT_NE(odd, nullptr);
    // An unknown synth kind costs the clip only its recipe: it still loads, with the default
    // sound, and the log names it.
    EXPECT_EQ(odd->sound().kind, SoundRecipe::Kind::Default);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Resources: clip sound/odd"));

    EXPECT_EQ(Resources::Load<Sprite>("icon/802"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("music/other"), nullptr);
    // The asset exists but is a sprite, so the typed load filters it out instead of handing back
    // an object of the wrong type.
    EXPECT_EQ(Resources::Load<AudioClip>("icon/801"), nullptr) << "another type gives none";
    EXPECT_EQ(Resources::Load<Sprite>("music/bgm"), nullptr);
}

TEST_F(ResourcesTest, TablesFollowTheAssetsFolderAndABrokenTableIsLoggedAndEmpty) {
    Put("sprites.json", R"({"a": {"w": 1}})");
    // Loads from the first table, so the null after the switch of folders proves that rows already
    // read from the old table are no longer used.
    EXPECT_NE(Resources::Load<Sprite>("a"), nullptr);

    fs::path other = dir_ / "other";
    fs::create_directories(other / "Resources");
    std::ofstream(other / "Resources" / "sprites.json") << "{ not json";
    Application::SetAssetsPath(other.string());
    LogCapture cap;
    EXPECT_EQ(Resources::Load<Sprite>("a"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Resources: unreadable table"));
}

TEST_F(ResourcesTest, SpriteRowsAreReadWhenFirstLoadedAndABadRowSpoilsOnlyItself) {
    // Strings holding the scan's own marks, an escaped key, a nested look, a bare number row, a bad row.
    Put("sprites.json", "{ \"a\\\"b\" : {\"w\": 3, \"texture\": \"x},]{\\\"\"},\n"
                        "  \"nested\": {\"draw\": [{\"panel\": {}}, {\"icon\": \"c]oin\"}], \"h\": 7} ,\n"
                        "  \"number\": 12,\n"
                        "  \"bad\": {\"w\": tru},\n"
                        "  \"last\": {\"w\": 5}\t}\n");
    LogCapture cap;
    // The key is written with an escaped quote in the table and asked for unescaped. The row's
    // texture holds braces, a bracket, a comma and a quote, none of which may end the row early.
    auto quoted = Resources::Load<Sprite>("a\"b");
    ASSERT_NE(quoted, nullptr);
    EXPECT_FLOAT_EQ(quoted->width(), 3);
    EXPECT_EQ(quoted->textureName(), "x},]{\"");
    auto nested = Resources::Load<Sprite>("nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_FLOAT_EQ(nested->height(), 7);
    ASSERT_NE(nested->look(), nullptr);
    EXPECT_EQ(nested->look()->layers.size(), 2u);
    // A row that is a bare number is no error for a sprite; it still yields one.
    ASSERT_NE(Resources::Load<Sprite>("number"), nullptr);
    ASSERT_NE(Resources::Load<Sprite>("last"), nullptr);
    EXPECT_FLOAT_EQ(Resources::Load<Sprite>("last")->width(), 5);
    // Four good rows have been loaded by now and the log has not mentioned the bad one, so reading
    // the table does not parse its rows in full.
    EXPECT_FALSE(cap.Contains(LogLevel::Error, "bad")) << "a row is judged when it is loaded";
    EXPECT_EQ(Resources::Load<Sprite>("bad"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Resources: sprite bad: unreadable row"));

    // A table that is not one object of rows is refused whole.
    int folder = 0;
    // In turn: an array, a missing closing brace, text after the object, a missing colon, an
    // unclosed string, a bracket closed by a brace, and an empty file. Some of them hold a good
    // row "a", which must not be served either.
    for (const char* text : {"[1]", "{\"a\": {\"w\": 1}", "{\"a\": {\"w\": 1}} x", "{\"a\" {}}",
                             "{\"a\": \"open}", "{\"a\": {\"w\": [1}}", ""}) {
        SCOPED_TRACE(text);
        // Each text gets its own folder, so changing the assets path makes the engine read a new
        // table every time.
        fs::path other = dir_ / ("refused" + std::to_string(folder++));
        fs::create_directories(other / "Resources");
        std::ofstream(other / "Resources" / "sprites.json") << text;
        Application::SetAssetsPath(other.string());
        // A fresh capture for each text, so that a message logged for an earlier one cannot
        // satisfy the check.
        LogCapture refused;
        EXPECT_EQ(Resources::Load<Sprite>("a"), nullptr);
        EXPECT_TRUE(refused.Contains(LogLevel::Error, "Resources: unreadable table"));
    }
}

struct Level {
    int number = 0;
};

TEST_F(ResourcesTest, RegisteredAssetsWinOverProvidersAndTheLongestPrefixAnswers) {
    // The shorter of two overlapping prefixes; it answers levels/x, but not the level_ paths,
    // which the longer one takes.
    Provide("levels/", [](const std::string&) { return std::make_shared<TextAsset>("generic", ""); });
    Provide("levels/level_", [](const std::string& path) -> std::shared_ptr<Asset> {
        // The prefix "levels/level_" is 13 characters long, so "levels/level_12" leaves "12". The
        // rest of the path must start with a number, or stoi throws.
        int n = std::stoi(path.substr(13));
        // Null means "not mine", not "does not exist": for 999 the search goes on to the files and
        // finds the one on disk.
        if (n < 1 || n > 240) return nullptr;
        return std::make_shared<TypedAsset<Level>>(path, Level{n});
    });
    auto special = std::make_shared<TypedAsset<Level>>("special", Level{-1});
    // The number -1 lies outside what the provider can make, and the check below compares
    // pointers, so the registered asset cannot be mistaken for a provided one.
    Reg("levels/level_7", special);
    Put("levels/level_999.json", "on disk");

    auto l12 = Resources::Load<TypedAsset<Level>>("levels/level_12");
    ASSERT_NE(l12, nullptr);
    EXPECT_EQ(l12->value.number, 12);
    EXPECT_EQ(Resources::Load("levels/level_7"), special);
    EXPECT_NE(Resources::Load<TextAsset>("levels/x"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("levels/level_999")->text(), "on disk")
        << "a provider without an asset leaves the path to the files";
    EXPECT_EQ(Resources::Load<TypedAsset<int>>("levels/level_12"), nullptr);
    // The two counted loads are the one for l12 and the one that asked for the wrong type just
    // above, so a provider load counts even when the type filter rejects its result.
    EXPECT_EQ(Resources::LoadCount("levels/level_12"), 2) << "provider loads are not cached";

    // Registering null takes the asset away, after which the provider answers for level 7 as for
    // any other level.
    Resources::Register("levels/level_7", nullptr);
    EXPECT_EQ(Resources::Load<TypedAsset<Level>>("levels/level_7")->value.number, 7);

    // An exception from a provider must not reach the caller of Load: it becomes a null result,
    // and its text goes to the log.
    Provide("boom/", [](const std::string&) -> std::shared_ptr<Asset> { throw std::runtime_error("bad"); });
    LogCapture cap;
    EXPECT_EQ(Resources::Load("boom/1"), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "bad"));
}

// Issues an asynchronous load in its first Update and records what it sees.
class AsyncProbe : public MonoBehaviour {
public:
    // Must be set before the first frame, because the first Update issues the load with it.
    std::string path;
    std::shared_ptr<ResourceRequest> request;
    std::vector<std::pair<int, bool>> seen;  // frame, isDone seen in Update
    // Starts as true, so the test fails if LateUpdate never ran in the frame that issued the
    // request.
    bool doneInLateUpdateOfIssue = true;
    void Update() override {
        if (!request) {
            request = Resources::LoadAsync(path);
            // Returning here keeps the issuing frame out of seen, whose first entry then belongs
            // to the next frame.
            return;
        }
        seen.push_back({Time::frameCount(), request->isDone()});
    }
    void LateUpdate() override {
        // seen is empty only in the frame that issued the request. Update has run earlier in that
        // frame, so request is set by now.
        if (seen.empty()) doneInLateUpdateOfIssue = request->isDone();
    }
};

TEST_F(ResourcesTest, AsyncLoadsCompleteEarlyInALaterFrame) {
    Put("json/a.json", "A");
    auto* probe = GameObject::Create("probe")->AddComponent<AsyncProbe>();
    probe->path = "json/a";
    Frame();  // Start, then Update issues the request
    ASSERT_NE(probe->request, nullptr);
    EXPECT_FALSE(probe->doneInLateUpdateOfIssue);
    EXPECT_FLOAT_EQ(probe->request->progress(), 0);
    EXPECT_EQ(probe->request->asset(), nullptr);
    Frame();
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_TRUE(probe->seen[0].second) << "done before the next frame's Update";
    EXPECT_FLOAT_EQ(probe->request->progress(), 1);
    // The request holds the asset, so this load is served from the cache and the count below stays
    // at 1.
    EXPECT_EQ(probe->request->asset(), Resources::Load("json/a"));
    EXPECT_EQ(Resources::LoadCount("json/a"), 1);
}

TEST_F(ResourcesTest, AsyncLoadsLookUpAtCompletionAndFilterByType) {
    // Four requests are open before anything exists at either path. If the lookup ran when they
    // were made, all of them would end up empty.
    auto any = Resources::LoadAsync("late/one");
    auto asText = Resources::LoadAsync<TextAsset>("late/one");
    auto asSprite = Resources::LoadAsync<Sprite>("late/one");
    auto missing = Resources::LoadAsync("late/none");
    auto text = std::make_shared<TextAsset>("one", "x");
    Reg("late/one", text);  // registered after the requests were made
    Frame();
    // Finding nothing, or finding the wrong type, still completes a request; only its asset is
    // null.
    for (auto& r : {any, asText, asSprite, missing}) EXPECT_TRUE(r->isDone()) << r->path();
    EXPECT_EQ(any->asset(), text);
    EXPECT_EQ(asText->asset(), text);
    EXPECT_EQ(asSprite->asset(), nullptr);
    EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(ResourcesTest, AsyncLoadIsAwaitableAndResetDropsPendingRequests) {
    struct Waiter : MonoBehaviour {
        bool finished = false;
        std::shared_ptr<Asset> got;
        // A static coroutine that takes the request by value: the parameter is copied into the
        // coroutine's frame and so keeps the request alive while it is suspended. self is a plain
        // pointer, so the component must outlive the wait.
        static Routine Wait(Waiter* self, std::shared_ptr<ResourceRequest> r) {
            co_await WaitFor<ResourceRequest>(r);
            self->got = r->asset();
            self->finished = true;
        }
    };
    Put("t.txt", "t");
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(Waiter::Wait(w, Resources::LoadAsync("t")));
    // StartCoroutine runs the body up to its first wait, and the request cannot complete before a
    // frame has passed.
    EXPECT_FALSE(w->finished);
    Frame();
    EXPECT_TRUE(w->finished);
    EXPECT_NE(w->got, nullptr);

    // The test's own reference keeps the request readable after the reset. Three frames give it
    // ample time to complete if it were still queued.
    auto pending = Resources::LoadAsync("t");
    Engine::Reset();
    Frames(3);
    EXPECT_FALSE(pending->isDone());
}

// ---------------------------------------------------------------- instantiation

struct CallLog {
    // One entry per callback in the order they ran, so comparing the whole vector checks order and
    // count together.
    std::vector<std::string> lines;
};

// Writes its wake-up callbacks to a log shared by the whole tree. log is used without a check, so
// it must be set before Awake runs; the factories set it after AddComponent and rely on Awake
// being held back until they return.
class Recorder : public MonoBehaviour {
public:
    CallLog* log = nullptr;
    std::string tag;
    void Awake() override {
        // The child count and the parent's name are read during Awake itself, which shows how much
        // of the tree was in place at that moment.
        std::string parent = transform()->parent() ? transform()->parent()->name() : "-";
        log->lines.push_back("Awake " + tag + " children=" + std::to_string(gameObject()->childCount()) +
                             " parent=" + parent);
    }
    void OnEnable() override { log->lines.push_back("OnEnable " + tag); }
};

TEST_F(ResourcesTest, InstantiateBuildsTheWholeTreeBeforeAwakeAndParentsIt) {
    CallLog log;
    RegTemplate("prefab/Box", "Box", [&log](GameObject* root) {
        // The factory runs again for each instantiation and the log already holds earlier entries,
        // so it compares against the size at its own start and not against zero.
        size_t atStart = log.lines.size();
        auto* r = root->AddComponent<Recorder>();
        r->log = &log;
        r->tag = "root";
        auto* lid = GameObject::Create("lid", root->transform());
        auto* l = lid->AddComponent<Recorder>();
        l->log = &log;
        l->tag = "lid";
        root->transform()->SetLocalPosition({1, 2, 3});
        EXPECT_EQ(log.lines.size(), atStart) << "Awake waits for the tree";
    });
    auto* holder = GameObject::Create("holder");
    // The holder is moved away from the origin so that local and world positions differ in the
    // checks below.
    holder->transform()->SetPosition({10, 0, 0});

    auto* box = Instantiate(Resources::Load("prefab/Box"), holder->transform());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name(), "Box(Clone)");
    EXPECT_EQ(box->parent(), holder);
    EXPECT_EQ(box->transform()->localPosition(), Vector3(1, 2, 3)) << "local pose kept by default";
    // The parent wakes before its child, and each object is enabled before the next one wakes. The
    // root already has its child, its parent and its "(Clone)" name by then.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Awake root children=1 parent=holder", "OnEnable root",
                                        "Awake lid children=0 parent=Box(Clone)", "OnEnable lid"}));

    // With true as the last argument the world position stays at 1, 2, 3; under a holder at x = 10
    // the local x becomes 1 - 10 = -9.
    auto* world = Instantiate(*Resources::Load<GameObjectTemplate>("prefab/Box"), holder->transform(), true);
    EXPECT_EQ(world->transform()->position(), Vector3(1, 2, 3)) << "world pose kept";
    EXPECT_EQ(world->transform()->localPosition(), Vector3(-9, 2, 3));

    // The pose given here replaces the one set by the factory, whose y was 2. The angles pass
    // through a quaternion, hence the tolerance.
    auto* placed = Instantiate(Resources::Load("prefab/Box"), Vector3(0, 5, 0), Quaternion::Euler(0, 90, 0),
                               holder->transform());
    EXPECT_EQ(placed->parent(), holder);
    EXPECT_NEAR(placed->transform()->position().y, 5, 1e-5);
    EXPECT_NEAR(placed->transform()->eulerAngles().y, 90, 1e-3);

    auto* loose = Instantiate(Resources::Load("prefab/Box"));
    EXPECT_EQ(loose->parent(), nullptr);
}

TEST_F(ResourcesTest, InstantiateUnderAnInactiveParentDefersAwake) {
    CallLog log;
    RegTemplate("prefab/Quiet", "Quiet", [&log](GameObject* root) {
        auto* r = root->AddComponent<Recorder>();
        r->log = &log;
        r->tag = "q";
    });
    auto* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    auto* q = Instantiate(Resources::Load("prefab/Quiet"), hidden->transform());
    ASSERT_NE(q, nullptr);
    // Under an inactive parent the tree is built but sleeps. Activating the parent then gives the
    // two entries, one Awake and one OnEnable.
    EXPECT_TRUE(log.lines.empty());
    hidden->SetActive(true);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(ResourcesTest, InstantiateRefusesNullNonTemplatesAndThrowingFactories) {
    LogCapture cap;
    EXPECT_EQ(Instantiate(std::shared_ptr<Asset>()), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "The Object you want to instantiate is null."));
    EXPECT_EQ(Instantiate(std::make_shared<TextAsset>("words", "")), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "\"words\" is not a scene object template"));

    CallLog log;
    // Throws only after a component has been added and filled in, so there is a half-built object
    // to dispose of.
    GameObjectTemplate broken("Broken", [&log](GameObject* root) {
        auto* r = root->AddComponent<Recorder>();
        r->log = &log;
        r->tag = "b";
        throw std::runtime_error("half built");
    });
    EXPECT_EQ(Instantiate(broken), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Instantiate Broken failed: half built"));
    EXPECT_TRUE(log.lines.empty()) << "a broken tree is never woken";
    // A frame passes before the roots are counted, so that nothing of the broken object may remain
    // once the engine has gone round.
    Frame();
    EXPECT_TRUE(Engine::Roots().empty());
}

// Adds nothing to Transform; it exists so that a dynamic_cast can tell it from the default type.
class WideTransform : public Transform {};

TEST_F(ResourcesTest, TemplatesCanAskForAnotherRootTransformType) {
    // Noted by hand because RegTemplate has no parameter for the transform type; otherwise
    // TearDown would leave the template registered.
    registered_.push_back("prefab/Wide");
    Resources::RegisterTemplate<WideTransform>("prefab/Wide", "Wide", [](GameObject* root) {
        // Checked inside the factory as well, because the root must have its special transform
        // before the factory runs, not get it afterwards.
        EXPECT_NE(dynamic_cast<WideTransform*>(root->transform()), nullptr);
    });
    auto* go = Instantiate(Resources::Load("prefab/Wide"));
    ASSERT_NE(go, nullptr);
    EXPECT_NE(dynamic_cast<WideTransform*>(go->transform()), nullptr);
}

// The quick reader's document against the library's: the same type at every node (an unsigned integer is
// not a signed one, nor 1 the same as 1.0), the same values to the bit, the same member order.
::testing::AssertionResult SameDocument(const PlainValue& a, const JsonValue& b,
                                        const std::string& at = "$") {
    using K = PlainValue::Kind;
    // Puts the path of the node in front of the message, for instance "$/draw/1" for the second
    // element of the member draw.
    auto fail = [&](const std::string& what) {
        return ::testing::AssertionFailure() << at << ": " << what << " against " << b.dump();
    };
    switch (a.kind()) {
        case K::Null:
            return b.is_null() ? ::testing::AssertionSuccess() : fail("null");
        case K::Boolean:
            return b.is_boolean() && b.get<bool>() == a.AsBool() ? ::testing::AssertionSuccess()
                                                                 : fail("a boolean");
        case K::Unsigned:
            return b.is_number_unsigned() && b.get<uint64_t>() == a.AsUnsigned()
                       ? ::testing::AssertionSuccess()
                       : fail("an unsigned number");
        case K::Signed:
            // The library counts unsigned numbers as integers too, so they are excluded by hand;
            // otherwise a difference in type would pass.
            return b.is_number_integer() && !b.is_number_unsigned() && b.get<int64_t>() == a.AsSigned()
                       ? ::testing::AssertionSuccess()
                       : fail("a signed number");
        case K::Float: {
            const double d = a.AsDouble();
            // Comparing bytes tells -0.0 from 0.0, which == treats as equal.
            return b.is_number_float() && std::memcmp(&d, &b.get_ref<const double&>(), sizeof d) == 0
                       ? ::testing::AssertionSuccess()
                       : fail("a double");
        }
        case K::String:
            return b.is_string() && b.get<std::string>() == a.AsText() ? ::testing::AssertionSuccess()
                                                                       : fail("a string");
        case K::Array:
        case K::Object:
            break;
    }
    // Only containers get this far. Sizes are compared before the walk, so a[k] stays in range for
    // every member of b.
    if (a.is_array() != b.is_array() || a.is_object() != b.is_object() || a.size() != b.size())
        return fail("a container");
    size_t k = 0;
    for (auto j = b.begin(); j != b.end(); ++j, ++k) {
        // Members are paired by position and not looked up by key, so the same members in another
        // order count as a difference.
        if (a.is_object() && a[k].key() != j.key()) return fail("member " + std::string(a[k].key()));
        if (auto r = SameDocument(a[k], *j, at + "/" + (a.is_object() ? j.key() : std::to_string(k))); !r)
            return r;
    }
    return ::testing::AssertionSuccess();
}

// To the bit (the types' own == allows a small difference).
template <class T>
bool Bits(const T& a, const T& b) {
    // Compares every byte, any padding included, so it suits only plain value types without
    // padding.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <class T>
bool Bits(const std::vector<T>& a, const std::vector<T>& b) {
    // Vectors need this overload because the bytes of a vector object are its pointers, not its
    // elements. The empty case is settled first, since data() may then be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

::testing::AssertionResult SameShape(const LookShape& a, const LookShape& b) {
    // The counts of cut and clip shapes are compared here, so the loops below can index both sides
    // with one bound.
    if (a.kind != b.kind || !Bits(a.at, b.at) || !Bits(a.r, b.r) || !Bits(a.half, b.half) ||
        !Bits(a.round, b.round) || a.fractions != b.fractions || !Bits(a.rect, b.rect) ||
        !Bits(a.width, b.width) || !Bits(a.points, b.points) || a.cut.size() != b.cut.size() ||
        a.clip.size() != b.clip.size())
        return ::testing::AssertionFailure() << "shapes differ";
    // Cuts and clips are shapes themselves and may hold more of them; the recursion ends at a
    // shape that has none.
    for (size_t i = 0; i < a.cut.size(); ++i)
        if (auto r = SameShape(a.cut[i], b.cut[i]); !r) return r;
    for (size_t i = 0; i < a.clip.size(); ++i)
        if (auto r = SameShape(a.clip[i], b.clip[i]); !r) return r;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameLook(const SpriteLook& a, const SpriteLook& b) {
    if (a.layers.size() != b.layers.size()) return ::testing::AssertionFailure() << "layer counts differ";
    for (size_t i = 0; i < a.layers.size(); ++i) {
        const LookLayer& x = a.layers[i];
        const LookLayer& y = b.layers[i];
        // Floating-point fields are compared by their bits, because both documents should feed the
        // same numbers to the same arithmetic.
        if (x.kind != y.kind || !Bits(x.colour, y.colour) || x.contrast != y.contrast ||
            x.tinted != y.tinted || x.name != y.name || !Bits(x.scale, y.scale) ||
            !Bits(x.radius, y.radius) || !Bits(x.width, y.width) || !Bits(x.outline, y.outline) ||
            x.vertical != y.vertical || !Bits(x.colours, y.colours))
            return ::testing::AssertionFailure() << "layer " << i << " differs";
        // Adds the layer number to a message that may come from a shape nested several levels
        // down.
        if (auto r = SameShape(x.shape, y.shape); !r) return r << " in layer " << i;
    }
    return ::testing::AssertionSuccess();
}

TEST(PlainRowTest, EveryRowOfTheShippedSpriteTableReadsQuicklyAsTheLibraryReadsIt) {
    std::string text;
    ASSERT_TRUE(File::ReadAllText(std::string(ARCHERY_ASSETS_DIR) + "/Resources/sprites.json", text));
    // The whole table is one plain document of every row: all of it within the quick reader's reach.
    PlainDocument quick;
    ASSERT_TRUE(quick.Read(text));
    const JsonValue library = JsonValue::parse(text);
    // Guards against a table that parses but is nearly empty, for which the comparison below would
    // prove little.
    ASSERT_GT(library.size(), 100u);
    EXPECT_TRUE(SameDocument(quick.root(), library));
    // And every look comes out the same from either document.
    size_t looks = 0;
    for (const PlainValue& row : quick.root()) {
        SCOPED_TRACE(std::string(row.key()));
        const PlainValue* draw = row.Member("draw");
        // Rows without a look are passed over and not counted.
        if (!draw) continue;
        std::string quickError, libraryError;
        auto fromQuick = SpriteLook::ParsePlain(*draw, quickError);
        auto fromLibrary = SpriteLook::Parse(library[std::string(row.key())]["draw"], libraryError);
        // The library's result is checked first: null here means the shipped row itself is at
        // fault, while null from the quick side alone means the two disagree.
        ASSERT_NE(fromLibrary, nullptr) << libraryError;
        ASSERT_NE(fromQuick, nullptr) << quickError;
        EXPECT_TRUE(SameLook(*fromQuick, *fromLibrary));
        ++looks;
    }
    // Keeps the loop from passing just because hardly any row had a look to compare.
    EXPECT_GT(looks, 100u);
}

TEST(PlainRowTest, ALookThatCannotBeReadGivesTheSameReasonFromEitherDocument) {
    // All of these are well-formed JSON within the quick reader's reach, so each refusal must come
    // from the look parser and not from the reader.
    const char* draws[] = {
        R"({"icon": ""})",
        R"({"panel": 3})",
        R"([{"circle": {"at": [0, 0]}, "colour": "#FF0000"}])",
        R"({"box": {"at": [0, 0]}})",
        R"({"segment": {"from": [0, 0], "to": [1, 1]}})",
        R"({"stripes": ["#12345G"]})",
        R"({"stripes": ["#FFFFFF"], "direction": "diagonal"})",
        R"({"symbol": "pause", "colour": [1, 0]})",
        R"({"circle": {"r": 1}, "cut": [{"colour": "#FFFFFF"}]})",
        R"([])",
        R"({"tinted": 1, "icon": "coin"})",
    };
    for (const char* draw : draws) {
        SCOPED_TRACE(draw);
        PlainDocument quick;
        ASSERT_TRUE(quick.Read(draw));
        std::string quickError, libraryError;
        EXPECT_EQ(SpriteLook::ParsePlain(quick.root(), quickError), nullptr);
        EXPECT_EQ(SpriteLook::Parse(JsonValue::parse(draw), libraryError), nullptr);
        // Without this, two parsers that both failed without giving a reason would pass the
        // comparison below.
        EXPECT_FALSE(quickError.empty());
        EXPECT_EQ(quickError, libraryError);
    }
}

TEST(PlainRowTest, WhatTheQuickReaderTakesReadsAsTheLibraryReadsItAndTheRestIsLeftToTheLibrary) {
    struct Case {
        const char* text;
        bool quick;  // within the quick reader's reach
    };
    // The false cases mix two kinds: text that is not JSON at all, and valid JSON that the quick
    // reader declines, such as escapes, characters past ASCII and repeated keys.
    const Case cases[] = {
        {R"({"w": 3, "h": 4.5, "pivot": [0.5, 0.5], "texture": "atlas", "tinted": false, "x": null})", true},
        {" \n\t{ \"a\" : [ ] , \"b\" : { } , \"c\" : [ [ 1 ] , { \"d\": [true] } ] }\r\n ", true},
        {"-0", true},
        {"-0.0", true},
        {"0", true},
        {"1E+2", true},
        {"0.1e-2", true},
        {"-12.75e1", true},
        {"4.9e-324", true},
        {"18446744073709551615", true},  // the largest unsigned
        {"18446744073709551616", true},  // one more: a double
        {"-9223372036854775808", true},  // the smallest signed
        {"-9223372036854775809", true},  // one less: a double
        {"0.30000000000000004", true},
        {"1e400", false},                      // out of a double's range
        {R"({"a\"b": 1})", false},             // an escape
        {"\"caf\xC3\xA9\"", false},            // past ASCII
        {R"({"a": 1, "a": 2})", false},        // a repeated key
        {R"({"a": {"b": 1}, "b": 2})", true},  // one key in two objects
        {"", false},
        {"{\"a\":}", false},
        {"[1,]", false},
        {"[1 2]", false},
        {"01", false},
        {"1.", false},
        {".5", false},
        {"-", false},
        {"+1", false},
        {"tru", false},
        {"nul", false},
        {"{\"a\" 1}", false},
        {"{a: 1}", false},
        {"\"open", false},
        {"\"tab\there\"", false},
        {"{} x", false},
        {"{\"a\": 1", false},
    };
    PlainDocument quick;  // one reader for all: each read starts afresh
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const bool read = quick.Read(c.text);
        EXPECT_EQ(read, c.quick);
        JsonValue library;
        bool libraryRead = true;
        try {
            // The library reports bad text by throwing, so the exception is turned into a flag to
            // compare with the quick reader's return value.
            library = JsonValue::parse(std::string_view(c.text));
        } catch (const JsonValue::exception&) {
            libraryRead = false;
        }
        if (read) {
            // The rule runs one way only: what the quick reader takes, the library must take too.
            // A refusal says nothing about the library, which can still read an escaped key, for
            // example.
            ASSERT_TRUE(libraryRead);
            EXPECT_TRUE(SameDocument(quick.root(), library));
        } else {
            // A refused read leaves a null root, so nothing of the previous case shows through the
            // shared reader.
            EXPECT_TRUE(quick.root().is_null());
        }
    }
    // Deeper than any row: left to the library, which reads it.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // 200 nested arrays are valid JSON, so the refusal is a limit on depth and not a syntax error;
    // the next line shows that the library reads them.
    EXPECT_FALSE(quick.Read(deep));
    EXPECT_NO_THROW(JsonValue::parse(deep));
}

TEST(Texture2DTest, PixelsAreRgbaFromTheBottomRowAndReadsClampToTheEdge) {
    Texture2D tex(2, 3, "pic");
    // Two columns by three rows at four bytes per pixel make 24 bytes.
    EXPECT_EQ(tex.pixels().size(), 2u * 3u * 4u);
    tex.SetPixel(1, 0, Color32(1, 2, 3, 4));
    tex.SetPixel(5, 5, Color32(9, 9, 9, 9));  // ignored
    // Pixel (1, 0) is the second of the first stored row, so its bytes start at (0 * 2 + 1) * 4 =
    // 4: red is at 4 and alpha at 7.
    EXPECT_EQ(tex.pixels()[4], 1);
    EXPECT_EQ(tex.pixels()[7], 4);
    // Reads clamp where writes are dropped: x = 7 becomes 1 and y = -2 becomes 0, which is the
    // pixel set above.
    EXPECT_EQ(tex.GetPixel(7, -2), Color32(1, 2, 3, 4));
    tex.SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(tex.wrapMode(), TextureWrapMode::Clamp);
    // A negative width is taken as 0, which leaves no pixels to clamp to, so a read then gives the
    // default colour.
    tex.Reinitialize(-1, 4);
    EXPECT_EQ(tex.width(), 0);
    EXPECT_TRUE(tex.pixels().empty());
    EXPECT_EQ(tex.GetPixel(0, 0), Color32());

    auto shared = std::make_shared<Texture2D>(4, 4, "head");
    // With no pivot given, the sprite is centred; it shares the texture instead of copying it and
    // takes its name.
    auto sprite = Sprite::Create(shared, Rect(0, 0, 4, 4));
    EXPECT_EQ(sprite->texture(), shared);
    EXPECT_EQ(sprite->name(), "head");
    EXPECT_FLOAT_EQ(sprite->pivot().y, 0.5f);
}

}  // namespace
