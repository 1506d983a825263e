/*
 * Follows localized text from bytes on disk to labels on screen: decoding a file, importing the
 * CSV table, choosing a language, looking up terms and notifying listeners. LocalizationManager is
 * used through static functions, so its tables, current language and OnLocalizeEvent listeners are
 * shared by everything in a test. An import or a real language change fires the event, and
 * Localize components respond by rewriting the Text on their object. The fixture gives each test a
 * temporary assets folder, because the default table is read from there on first use.
 */
#include "engine/Localization.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/Application.h"
#include "engine/Localize.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using engine::LocalizationManager;
using Encoding = engine::LocalizationManager::Encoding;

namespace {

// The first three columns describe the term and the rest are languages. Cancel has an empty
// Spanish cell to exercise the missing translation case. In English, OK equals its own term, so
// tests switch to Chinese or Spanish when they must tell a translation from the fallback.
const char* kTable =
    "Key,Type,Desc,English,Chinese,Spanish\n"
    "OK,Text,,OK,确定,Aceptar\n"
    "Cancel,Text,,Cancel,取消,\n";

class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("loc_test");
        // A fatal check, because with an empty path the lines below would create Resources
        // relative to the working directory.
        ASSERT_FALSE(dir_.empty());
        std::filesystem::create_directories(dir_ / "Resources");
        // No default table unless a test writes one.
        engine::Application::SetAssetsPath(dir_.string());
    }
    // The folder is deleted last, after the engine is torn down and the assets path no longer
    // points into it.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::ResetForTests();
        test_support::RemoveTempDir(dir_);
    }
    // Binary mode keeps byte order marks and line ends exactly as given, and writing a std::string
    // includes its zero bytes. The stream is a temporary, so the file is flushed and closed before
    // the path is returned.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // ImportCSV returns an empty string on success and an error text otherwise. With its default
    // arguments it splits at commas and replaces the current table. A failed assertion here leaves
    // only this helper; the calling test carries on.
    static void Load(const char* table = kTable) { ASSERT_EQ(LocalizationManager::ImportCSV(table), ""); }

    std::filesystem::path dir_;
};

// Encodes each character as four bytes, lowest first, without a byte order mark. For example,
// U+1F3F9 becomes F9 F3 01 00.
std::string Utf32Le(const std::u32string& s) {
    std::string out;
    for (char32_t c : s)
        for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<uint32_t>(c) >> (8 * i)) & 0xFF);
    return out;
}

TEST_F(LocalizationTest, ImportHandlesQuotedSeparatorsEscapedQuotesAndLineBreaks) {
    // Covers the quoting rules in one table: separators and line breaks inside quotes belong to
    // the cell, and a doubled quote stands for one. The French cell of "quote" is four quote
    // characters, an outer pair around one escaped quote. There is also an empty line, and a last
    // row without a line end.
    const char* table =
        "Key,Type,Desc,English,French\r\n"
        "\"Lose connection,please login!\",Text,\"a, b\",\"Connection lost, log in\",\"Connexion perdue\"\r\n"
        "quote,Text,,\"He said \"\"hi\"\"\",\"\"\"\"\r\n"
        "multi,Text,,\"line one\nline two\",\"x\r\ny\"\r\n"
        "\r\n"
        "last,Text,,end,fin";
    Load(table);
    EXPECT_EQ(LocalizationManager::GetTranslation("Lose connection,please login!"),
              "Connection lost, log in");
    EXPECT_EQ(LocalizationManager::GetTranslation("quote"), "He said \"hi\"");
    EXPECT_EQ(LocalizationManager::GetTranslation("multi"), "line one\nline two");
    EXPECT_EQ(LocalizationManager::GetTranslation("last"), "end");
    LocalizationManager::SetCurrentLanguage("French");
    EXPECT_EQ(LocalizationManager::GetTranslation("quote"), "\"");
    // A line break inside quotes is kept as written, so \r\n is not reduced to \n even though \r\n
    // also ends rows in this table.
    EXPECT_EQ(LocalizationManager::GetTranslation("multi"), "x\r\ny");
    EXPECT_EQ(LocalizationManager::GetTranslation("last"), "fin");
}

TEST_F(LocalizationTest, ImportWithAnotherSeparator) {
    // With ';' as the separator a comma is ordinary text, so "OK, fine" needs no quotes.
    ASSERT_EQ(LocalizationManager::ImportCSV("Key;Type;Desc;English;German\nOK;Text;;OK, fine;Gut\n", ';'),
              "");
    EXPECT_EQ(LocalizationManager::GetAllLanguages(), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "OK, fine");
}

TEST_F(LocalizationTest, MissingTranslationFallsBackToTheTerm) {
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "OK") << "no table at all";
    Load();
    LocalizationManager::SetCurrentLanguage("Spanish");
    std::string out = "untouched";
    EXPECT_TRUE(LocalizationManager::TryGetTranslation("OK", out));
    EXPECT_EQ(out, "Aceptar");
    // Set again so that the check after the failed lookup shows the output argument was not
    // touched.
    out = "untouched";
    // An empty cell counts as no translation: TryGetTranslation returns false, and GetTranslation
    // hands back the term.
    EXPECT_FALSE(LocalizationManager::TryGetTranslation("Cancel", out)) << "empty cell";
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(LocalizationManager::GetTranslation("Cancel"), "Cancel");
    EXPECT_FALSE(LocalizationManager::TryGetTranslation("Nope", out));
    EXPECT_EQ(LocalizationManager::GetTranslation("Nope"), "Nope");
    EXPECT_EQ(LocalizationManager::GetTranslation("ok"), "ok") << "terms are case-sensitive";
}

TEST_F(LocalizationTest, HasLanguageIgnoresCaseAndOptionallyTheRegion) {
    // A header without rows is a valid table and is enough to define the languages.
    Load("Key,Type,Desc,English,Chinese (Traditional),Spanish\n");
    // With allowRegion set, a part in parentheses is ignored on both sides, so "Chinese
    // (Simplified)" matches the column "Chinese (Traditional)". Without it the full name must
    // match, apart from case. "Eng" shows that a mere prefix is no match.
    struct Case {
        const char* name;
        bool allowRegion;
        bool expected;
    } cases[] = {
        {"English", true, true},
        {"english", true, true},
        {"ENGLISH", false, true},
        {"English (Canada)", true, true},
        {"english (canada)", true, true},
        {"English (Canada)", false, false},
        {"chinese (traditional)", false, true},
        {"Chinese", true, true},  // the table's own region part is ignored too
        {"Chinese", false, false},
        {"Chinese (Simplified)", true, true},
        {"Spanish (Mexico)", true, true},
        {"French", true, false},
        {"", true, false},
        {"Eng", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationManager::HasLanguage(c.name, c.allowRegion), c.expected)
            << c.name << " allowRegion=" << c.allowRegion;
}

TEST_F(LocalizationTest, SetCurrentLanguageUsesTheTableSpellingAndIgnoresUnknownNames) {
    Load();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English") << "first language after the first import";
    LocalizationManager::SetCurrentLanguage("chinese");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Chinese");
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "确定");
    // No column has this full name, so the region is dropped and the Spanish column is selected
    // under the table's spelling.
    LocalizationManager::SetCurrentLanguage("Spanish (Spain)");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Spanish");

    // The capture is created before the call so that it sees the warning for the unknown name.
    engine::LogCapture cap;
    LocalizationManager::SetCurrentLanguage("Klingon");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Spanish");
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "Klingon"));
}

TEST_F(LocalizationTest, LocalizeEventFiresOnLanguageChangeAndImportButNotForRemovedListeners) {
    Load();
    // The counters separate the two listeners: a stays registered throughout, while b is removed
    // halfway and must stop at 1.
    int a = 0, b = 0;
    int idA = LocalizationManager::OnLocalizeEvent.AddListener([&] { ++a; });
    int idB = LocalizationManager::OnLocalizeEvent.AddListener([&] { ++b; });
    EXPECT_NE(idA, idB);

    LocalizationManager::SetCurrentLanguage("Chinese");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    LocalizationManager::SetCurrentLanguage("chinese");  // already current
    EXPECT_EQ(a, 1);
    LocalizationManager::SetCurrentLanguage("Klingon");  // ignored
    EXPECT_EQ(a, 1);

    LocalizationManager::OnLocalizeEvent.RemoveListener(idB);
    // The current language stays Chinese here, so it is the import alone that raises a from 1 to
    // 2.
    Load();
    EXPECT_EQ(a, 2) << "an import fires the event";
    EXPECT_EQ(b, 1);
    EXPECT_NE(LocalizationManager::ImportCSV("\"broken"), "");
    EXPECT_EQ(a, 2) << "a failed import does not";
}

TEST_F(LocalizationTest, LocalizeEventSurvivesListenersThatRemoveOthersOrThrow) {
    int later = 0, after = 0;
    // Captured by reference, because the listener that removes this id is registered before the id
    // exists.
    int laterId = 0;
    // Runs first and removes the next listener while the event is being delivered. That listener
    // must then be skipped in the same run, which is why later stays 0.
    LocalizationManager::OnLocalizeEvent.AddListener(
        [&] { LocalizationManager::OnLocalizeEvent.RemoveListener(laterId); });
    laterId = LocalizationManager::OnLocalizeEvent.AddListener([&] { ++later; });
    // An exception from one listener must not stop the run: it is logged as an error and the
    // listener after it is still called.
    LocalizationManager::OnLocalizeEvent.AddListener([] { throw std::runtime_error("listener fault"); });
    LocalizationManager::OnLocalizeEvent.AddListener([&] { ++after; });
    engine::LogCapture cap;
    Load();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "listener fault"));
}

TEST_F(LocalizationTest, FailedImportReportsAnErrorAndKeepsTheTable) {
    Load();
    // Three kinds of bad input: no text at all, a header without the expected leading columns, and
    // a quote that is never closed and so swallows the rest of the text.
    const char* bad[] = {"", "Name,English\nOK,OK\n", "Key,Type,Desc,English\n\"OK,Text,,OK\n"};
    for (const char* text : bad) {
        EXPECT_NE(LocalizationManager::ImportCSV(text), "") << text;
        EXPECT_EQ(LocalizationManager::GetAllLanguages().size(), 3u);
        EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "OK");
        EXPECT_TRUE(LocalizationManager::HasLanguage("Spanish"));
    }
}

TEST_F(LocalizationTest, ReplaceDropsOldTermsWhileMergeKeepsThem) {
    Load();
    LocalizationManager::SetCurrentLanguage("Spanish");
    // The last argument, false, asks for a merge. Columns are matched by language name and not by
    // position: Spanish is the first language here but the third in the existing table. French is
    // new and goes to the end of the list.
    ASSERT_EQ(LocalizationManager::ImportCSV(
                  "Key,Type,Desc,Spanish,French\nRetry,Text,,Reintentar,Réessayer\n", ',', false),
              "");
    EXPECT_EQ(LocalizationManager::GetAllLanguages(),
              (std::vector<std::string>{"English", "Chinese", "Spanish", "French"}));
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "Aceptar");
    EXPECT_EQ(LocalizationManager::GetTranslation("Retry"), "Reintentar");

    // Without the last argument the import replaces the table, so OK is no longer known and its
    // lookup returns the term.
    ASSERT_EQ(
        LocalizationManager::ImportCSV("Key,Type,Desc,German,Spanish\nRetry,Text,,Wiederholen,Otra vez\n"),
        "");
    EXPECT_EQ(LocalizationManager::GetAllLanguages(), (std::vector<std::string>{"German", "Spanish"}));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Spanish") << "kept: the new table has it";
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "OK");
    EXPECT_EQ(LocalizationManager::GetTranslation("Retry"), "Otra vez");

    // Spanish is missing from this table, so the current language cannot be kept and moves to
    // Korean, the first one listed.
    ASSERT_EQ(LocalizationManager::ImportCSV("Key,Type,Desc,Korean,German\nRetry,Text,,다시,Wiederholen\n"),
              "");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Korean") << "gone: the first language is taken";
}

TEST_F(LocalizationTest, ClearingTheFirstSourceEmptiesItButKeepsTheLanguageName) {
    Load();
    LocalizationManager::SetCurrentLanguage("Chinese");
    // Removes the terms and languages but remembers that Chinese was chosen. The next import
    // therefore selects Chinese again; had the name been forgotten, it would start with English.
    LocalizationManager::ClearFirstSource();
    EXPECT_TRUE(LocalizationManager::GetAllLanguages().empty());
    EXPECT_FALSE(LocalizationManager::HasLanguage("Chinese"));
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "OK");
    Load();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Chinese");
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "确定");

    LocalizationManager::ClearSources();
    EXPECT_TRUE(LocalizationManager::GetAllLanguages().empty());
}

TEST_F(LocalizationTest, ReadsUtf32LittleEndianWithoutMark) {
    // There is no mark to detect, so the encoding passed to ReadCSVFile decides. The bow is one
    // four-byte unit in this file and has to come out as a single character in UTF-8.
    std::string path = WriteFile(
        "local.csv", Utf32Le(U"Key,Type,Desc,English,Chinese\nOK,Text,,OK,确定\nbow,,,🏹,弓\n"));
    std::string text = LocalizationManager::ReadCSVFile(path, Encoding::UTF32LE);
    EXPECT_EQ(text, "Key,Type,Desc,English,Chinese\nOK,Text,,OK,确定\nbow,,,🏹,弓\n");
    ASSERT_EQ(LocalizationManager::ImportCSV(text), "");
    EXPECT_EQ(LocalizationManager::GetTranslation("bow"), "🏹");
}

TEST_F(LocalizationTest, ByteOrderMarkOverridesTheGivenEncoding) {
    // The file is UTF-8 with a mark while the caller claims UTF-32. The mark wins and is removed
    // from the result; left in place it would become part of the first header name, Key.
    std::string path = WriteFile("bom.csv", "\xEF\xBB\xBFKey,Type,Desc,English\nOK,Text,,Okay\n");
    std::string text = LocalizationManager::ReadCSVFile(path, Encoding::UTF32LE);
    EXPECT_EQ(text, "Key,Type,Desc,English\nOK,Text,,Okay\n");
    ASSERT_EQ(LocalizationManager::ImportCSV(text), "");
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "Okay");
}

TEST_F(LocalizationTest, DecodesEveryMarkedEncodingAndReplacesBrokenUnits) {
    using namespace std::string_literals;
    // The bytes use the s suffix so that embedded zeros count towards the length. The UTF-32 LE
    // mark FF FE 00 00 begins with the UTF-16 LE mark FF FE, so the longer one has to be tested
    // first. In the unmarked UTF-32 case, A is followed by a lone surrogate, the value 0x110000
    // just above the Unicode range, and a single leftover byte; each of the three becomes U+FFFD.
    struct Case {
        std::string bytes;
        Encoding given;
        std::string expected;
    } cases[] = {
        {"\xFF\xFE"
         "A\0"
         "\x3C\xD8\xF9\xDF"s,
         Encoding::UTF8, "A🏹"},  // UTF-16 LE, surrogate pair
        {"\xFE\xFF"
         "\0A"
         "\x5F\x13"s,
         Encoding::UTF32LE, "A弓"},  // UTF-16 BE
        {"\x00\x00\xFE\xFF"
         "\x00\x00\x00\x41"s,
         Encoding::UTF8, "A"},  // UTF-32 BE
        {"\xFF\xFE\x00\x00"
         "\x41\x00\x00\x00"s,
         Encoding::UTF16BE, "A"},  // UTF-32 LE
        {"A\0\0\0"
         "\x00\xD8\0\0"
         "\0\0\x11\0"
         "B"s,
         Encoding::UTF32LE, "A\uFFFD\uFFFD\uFFFD"},
        {"\0A"
         "\xD8\x00"
         "\0B"s,
         Encoding::UTF16BE, "A\uFFFDB"},  // lone surrogate
        {"plain"s, Encoding::UTF8, "plain"},
        {""s, Encoding::UTF32LE, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalizationManager::DecodeText(c.bytes, c.given), c.expected);
}

TEST_F(LocalizationTest, MissingFileReadsAsEmptyWithAnError) {
    engine::LogCapture cap;
    // An empty result alone could also mean an empty file, so the logged error is what tells the
    // two apart.
    EXPECT_EQ(LocalizationManager::ReadCSVFile((dir_ / "absent.csv").string(), Encoding::UTF32LE), "");
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1u);
}

TEST_F(LocalizationTest, DefaultTableIsReadFromTheAssetsAtFirstUse) {
    // The file must exist before the first call to the manager, because the lookup below is what
    // triggers loading it.
    WriteFile("Resources/Localization.csv",
              "\xEF\xBB\xBF"
              "Key,Type,Desc,English,German\nOK,Text,,Fine,Gut\n");
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "Fine");
    LocalizationManager::SetCurrentLanguage("german");
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "Gut");

    // After the reset the next call loads the default table again. Here that call is
    // CurrentLanguage, so asking for the language is enough to trigger loading.
    engine::Engine::Reset();  // back to first use
    WriteFile("Resources/Localization.csv", "Key,Type,Desc,French\nOK,Text,,Bien\n");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "French");
    EXPECT_EQ(LocalizationManager::GetTranslation("OK"), "Bien");
}

TEST_F(LocalizationTest, ShippedTableHasTheGameLanguages) {
    // Drops the temporary folder set by the fixture, so that the first use below reads the table
    // from the normal assets path.
    engine::Application::ResetForTests();
    engine::LogCapture cap;
    EXPECT_EQ(LocalizationManager::GetAllLanguages(),
              (std::vector<std::string>{"English", "Chinese", "Spanish", "Portuguese", "French", "German",
                                        "Russian", "Japanese", "Korean", "Turkish"}));
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    for (const char* term :
         {"Loading", "OK", "Cancel", "Connect", "Retry", "Lose connection,please login!"}) {
        for (const auto& lang : LocalizationManager::GetAllLanguages()) {
            LocalizationManager::SetCurrentLanguage(lang);
            std::string out;
            // Uses TryGetTranslation because GetTranslation would hide an empty cell by returning
            // the term.
            EXPECT_TRUE(LocalizationManager::TryGetTranslation(term, out)) << term << " in " << lang;
        }
    }
}

// Listeners come and go in any order (every hidden text drops its own): the rest keep firing once each,
// in the order they were added, and the count follows.
TEST_F(LocalizationTest, LocalizeEventKeepsOrderAndCountThroughManyRemovalsAndAdditions) {
    auto& event = LocalizationManager::OnLocalizeEvent;
    // Other listeners may already be registered, so counts are compared with this starting value.
    const size_t base = event.ListenerCount();
    std::vector<int> fired, ids;
    // Listener i records its own number and its id is stored at ids[i], so the numbers below serve
    // both as index and as expected call.
    for (int i = 0; i < 20; ++i) ids.push_back(event.AddListener([&fired, i] { fired.push_back(i); }));
    // Twelve of the twenty are removed: both ends, the unbroken run from 7 to 14, and a few near
    // the front, in no sorted order. Eight remain.
    for (int i : {3, 0, 19, 7, 8, 9, 10, 11, 12, 13, 14, 2}) event.RemoveListener(ids[i]);
    event.RemoveListener(ids[3]);  // twice: nothing more
    event.RemoveListener(-5);      // never given
    EXPECT_EQ(event.ListenerCount(), base + 8);
    // Lands at ids[20], matching the number it records. It must be called last, with no attempt to
    // fill a gap left by a removal.
    ids.push_back(event.AddListener([&fired] { fired.push_back(20); }));
    event.Invoke();
    EXPECT_EQ(fired, (std::vector<int>{1, 4, 5, 6, 15, 16, 17, 18, 20}));
    for (int i : {1, 4, 5, 6, 15, 16, 17, 18, 20}) event.RemoveListener(ids[i]);
    EXPECT_EQ(event.ListenerCount(), base);
    fired.clear();
    event.Invoke();
    EXPECT_TRUE(fired.empty());
}

// A listener set aside and resumed is called where one removed and added again would be: checked against a
// second event driven that way, through a fixed run of adds, removals, set-asides and resumes.
TEST_F(LocalizationTest, ASetAsideListenerResumedTakesTheTurnOfOneRemovedAndAddedAgain) {
    // The two events take the same steps in different ways: kept suspends and resumes a listener
    // under one id, while remade removes it and adds a new one. Their call lists must stay equal.
    engine::LocalizeEvent kept, remade;
    std::vector<int> keptCalls, remadeCalls;
    struct Listener {
        // keptId survives being switched off and on, whereas remadeId is replaced each time the
        // listener is added again.
        int keptId = 0, remadeId = 0;
        bool on = false;
    };
    std::vector<Listener> listeners(12);
    auto add = [&](int i) {
        listeners[i].keptId = kept.AddListener([&keptCalls, i] { keptCalls.push_back(i); });
        listeners[i].remadeId = remade.AddListener([&remadeCalls, i] { remadeCalls.push_back(i); });
        listeners[i].on = true;
    };
    for (int i = 0; i < 12; ++i) add(i);
    // A fixed seed gives the same 400 steps on each run, so a failure reported at some step can be
    // repeated.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined. The result is taken from
        // the upper bits because the low bits of such a generator repeat in short cycles.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
        const int i = static_cast<int>(next(12));
        Listener& l = listeners[i];
        switch (next(4)) {
            case 0:  // switched off (a text hidden)
                if (!l.on) break;
                kept.Suspend(l.keptId);
                remade.RemoveListener(l.remadeId);
                l.on = false;
                break;
            case 1:  // switched on again
                if (l.on || !l.keptId) break;
                ASSERT_TRUE(kept.Resume(l.keptId));
                l.remadeId = remade.AddListener([&remadeCalls, i] { remadeCalls.push_back(i); });
                l.on = true;
                break;
            case 2:  // gone for good, then made again
                // The listener may be active or set aside at this point, and removal must work in
                // both states. If it was already off, remadeId has been removed before and the
                // second removal does nothing.
                kept.RemoveListener(l.keptId);
                remade.RemoveListener(l.remadeId);
                // Resuming must fail after a removal, otherwise the listener would be back beside
                // the one that add creates next.
                EXPECT_FALSE(kept.Resume(l.keptId)) << "a removed listener cannot come back";
                add(i);
                break;
            default:
                // Both lists are emptied first so that the comparison covers this run only. The
                // counts must agree too, which means that a suspended listener is not counted.
                keptCalls.clear();
                remadeCalls.clear();
                kept.Invoke();
                remade.Invoke();
                ASSERT_EQ(keptCalls, remadeCalls) << "step " << step;
                ASSERT_EQ(kept.ListenerCount(), remade.ListenerCount()) << "step " << step;
        }
    }
    // Set aside and resumed while the event runs: like one removed and added then, it waits for the next run.
    int first = 0, second = 0, secondId = 0;
    engine::LocalizeEvent event;
    event.AddListener([&] {
        // Only the first run disturbs the second listener. It is suspended and resumed before its
        // turn came, yet has to wait, so second is 0 after one run and 1 after two.
        if (++first > 1) return;
        event.Suspend(secondId);
        event.Resume(secondId);
    });
    secondId = event.AddListener([&] { ++second; });
    event.Invoke();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(first, 1);
    event.Invoke();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1) << "the next run reaches it";
}

// A text switched off and on again translates after the listeners that came before that; one left on keeps
// its place. A listener added in between reads both texts while the language changes under them.
TEST_F(LocalizationTest, ALocalizedTextSwitchedOnAgainTranslatesAfterListenersAddedBefore) {
    Load();
    // Builds an object with a Text and a Localize showing the term OK. Each such label registers
    // one listener, so the order of creation decides the order of translation.
    auto label = [](const char* name) {
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name);
        go->AddComponent<engine::Text>();
        go->AddComponent<engine::Localize>()->SetTerm("OK");
        return go;
    };
    engine::GameObject* toggled = label("toggled");
    engine::GameObject* steady = label("steady");
    std::vector<std::string> seen;
    // Registered after both labels, so at this point it would see both texts already translated.
    // Toggling the first label moves that label behind it.
    const int reader = LocalizationManager::OnLocalizeEvent.AddListener([&] {
        seen = {toggled->GetComponent<engine::Text>()->text(), steady->GetComponent<engine::Text>()->text()};
    });
    const size_t count = LocalizationManager::OnLocalizeEvent.ListenerCount();
    for (int round = 0; round < 3; ++round) {
        toggled->SetActive(false);
        // A hidden label gives up its place in the count, and showing it adds exactly one back.
        // Repeating this three times would reveal listeners piling up or getting lost.
        EXPECT_EQ(LocalizationManager::OnLocalizeEvent.ListenerCount(), count - 1);
        toggled->SetActive(true);
        EXPECT_EQ(LocalizationManager::OnLocalizeEvent.ListenerCount(), count);
    }
    LocalizationManager::SetCurrentLanguage("Chinese");
    // The reader ran between the two labels: steady had been translated already, while toggled
    // still showed the English text. After the event both are Chinese.
    EXPECT_EQ(seen, (std::vector<std::string>{"OK", "确定"})) << "the toggled text comes after the reader";
    EXPECT_EQ(toggled->GetComponent<engine::Text>()->text(), "确定");
    LocalizationManager::OnLocalizeEvent.RemoveListener(reader);
    engine::Object::Destroy(toggled);
    // The count is checked only after a frame has run, by which time the destroyed label has
    // released its listener. Two are then gone: the reader and toggled.
    Frame();
    EXPECT_EQ(LocalizationManager::OnLocalizeEvent.ListenerCount(), count - 2);
    engine::Object::Destroy(steady);
    Frame();
    EXPECT_EQ(LocalizationManager::OnLocalizeEvent.ListenerCount(), count - 3);
}

// A text shown again is the term's translation as things stand then: after the language, the table or the
// text itself changed while it was hidden, and after a new term.
TEST_F(LocalizationTest, ALocalizedTextShownAgainIsRewrittenWhenAnythingItShowsChanged) {
    Load();
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("label");
    auto* text = go->AddComponent<engine::Text>();
    auto* loc = go->AddComponent<engine::Localize>();
    loc->SetTerm("OK");
    EXPECT_EQ(text->text(), "OK");
    // The cases run in order on one label and build on each other. Chinese stays selected after
    // the third case, the merge in the fourth keeps Cancel from the first table, and the last case
    // shows the bare term because no table is left.
    struct Case {
        const char* what;
        std::function<void()> whileHidden;
        const char* shown;
    } cases[] = {
        {"nothing", [] {}, "OK"},
        {"the text overwritten", [&] { text->SetText("scribble"); }, "OK"},
        {"the language", [] { LocalizationManager::SetCurrentLanguage("Chinese"); }, "确定"},
        {"the table", [] { ASSERT_EQ(LocalizationManager::ImportCSV("Key,Type,Desc,Chinese\nOK,Text,,好\n", ',', false), ""); }, "好"},
        {"the term set while hidden", [&] { loc->SetTerm("Cancel"); }, "取消"},
        {"the tables cleared", [] { LocalizationManager::ClearSources(); }, "Cancel"},
    };
    for (const Case& c : cases) {
        // Hiding, changing and showing must happen in this order: the change has to be missed by
        // the hidden label and made up for when it is shown.
        go->SetActive(false);
        c.whileHidden();
        go->SetActive(true);
        EXPECT_EQ(text->text(), c.shown) << c.what;
    }
}

// The text it writes to is the object's Text as it stands: one put in place of the first gets the
// translation; a term changed and changed back is written again over what someone else wrote meanwhile.
TEST_F(LocalizationTest, ALocalizedTextWritesToTheTextItsObjectHasNowAndFollowsTermsChangedBack) {
    Load();
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("label");
    auto* first = go->AddComponent<engine::Text>();
    auto* loc = go->AddComponent<engine::Localize>();
    loc->SetTerm("OK");
    EXPECT_EQ(first->text(), "OK");
    loc->SetTerm("Cancel");
    first->SetText("scribble");
    // The term returns to a value it had before, but the Text now holds "scribble". Treating OK as
    // already written would leave the scribble in place.
    loc->SetTerm("OK");
    EXPECT_EQ(first->text(), "OK");

    go->SetActive(false);
    // Destroyed at once, so that the object has only the new Text when it is shown again. A
    // pointer to the first Text kept by Localize would now be dangling.
    engine::Object::DestroyImmediate(first);
    auto* second = go->AddComponent<engine::Text>();
    go->SetActive(true);
    EXPECT_EQ(second->text(), "OK");
    // The new Text must also be the target of later language changes, not just of the write made
    // when the label is shown.
    LocalizationManager::SetCurrentLanguage("Chinese");
    EXPECT_EQ(second->text(), "确定");
}

TEST_F(LocalizationTest, LocalizeComponentFollowsTheLanguageWhileEnabled) {
    Load();
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("label");
    auto* text = go->AddComponent<engine::Text>();
    // Adding a Localize without a term must not blank or replace this text.
    text->SetText("placeholder");
    auto* loc = go->AddComponent<engine::Localize>();
    EXPECT_EQ(text->text(), "placeholder") << "no term yet";
    loc->SetTerm("OK");
    EXPECT_EQ(text->text(), "OK");

    LocalizationManager::SetCurrentLanguage("Chinese");
    EXPECT_EQ(text->text(), "确定");

    // Only the component is disabled while the object stays active. The switch to Spanish is
    // missed and then caught up with when the component is enabled.
    loc->SetEnabled(false);
    LocalizationManager::SetCurrentLanguage("Spanish");
    EXPECT_EQ(text->text(), "确定") << "disabled: left alone";
    loc->SetEnabled(true);
    EXPECT_EQ(text->text(), "Aceptar");

    loc->SetTerm("Cancel");  // empty Spanish cell
    EXPECT_EQ(text->text(), "Cancel");

    // Taken just before the label is destroyed, so the difference of one is this label's own
    // listener.
    size_t before = LocalizationManager::OnLocalizeEvent.ListenerCount();
    engine::Object::Destroy(go);
    Frame();
    EXPECT_EQ(LocalizationManager::OnLocalizeEvent.ListenerCount(), before - 1);
    // Fires the event once more now that the label is gone. A listener left behind would write to
    // a destroyed Text here.
    LocalizationManager::SetCurrentLanguage("English");
}

}  // namespace
