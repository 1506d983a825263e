/*
 * Checks a per-user store of codes kept ready ahead of use. ProvideCodes primes the codes that
 * requests are answered with; the first GetInstance call with a user id set builds the shared
 * instance, loads what was saved for that user and asks for one more code. GetCode takes a code
 * from the queue and has it replaced, and Save writes the state to a preference whose key starts
 * with the user id. Each test therefore primes codes and user before it asks for the instance.
 */
#include "data/PlayerDataTestSupport.h"

using engine::PlayerPrefs;

class VerifyCodeCacheTest : public PlayerDataTest {};

TEST_F(VerifyCodeCacheTest, NoCacheWithoutAUser) {
    ProvideCodes();
    EXPECT_EQ(VerifyCodeCache::GetInstance(), nullptr);
    EXPECT_EQ(VerifyCodeCache::_instance, nullptr);
}

TEST_F(VerifyCodeCacheTest, ANewCacheStartsWithOneCodeAndEachHandedOutCodeIsReplaced) {
    ProvideCodes("c1");
    User()->user_id = "u1";
    VerifyCodeCache* cache = VerifyCodeCache::GetInstance();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->codes.size(), 1u);
    EXPECT_TRUE(cache->requetingCode);

    EXPECT_EQ(cache->GetCode(), "c1");
    EXPECT_EQ(cache->usingCode, "c1");
    EXPECT_EQ(cache->codes.size(), 1u);  // refilled
    EXPECT_EQ(cache->GetCode(), "c1");
    EXPECT_EQ(VerifyCodeCache::GetInstance(), cache);
}

TEST_F(VerifyCodeCacheTest, AtMostThreeCodesWait) {
    ProvideCodes("c");
    User()->user_id = "u1";
    VerifyCodeCache* cache = VerifyCodeCache::GetInstance();
    // Creation already brought one code, so five more requests could make six; the queue must stop
    // at three.
    for (int i = 0; i < 5; ++i) cache->Refresh();
    EXPECT_EQ(cache->codes.size(), 3u);
}

TEST_F(VerifyCodeCacheTest, ConsumingAnyCodeClearsTheCodeInUse) {
    ProvideCodes("c");
    User()->user_id = "u1";
    VerifyCodeCache* cache = VerifyCodeCache::GetInstance();
    cache->GetCode();
    // The argument differs from the code handed out, so clearing must not depend on a match.
    cache->Cusume("something else");
    EXPECT_EQ(cache->usingCode, "");
}

TEST_F(VerifyCodeCacheTest, EmptyQueueAnswersNothing) {
    User()->user_id = "u1";  // no resource answers: no code arrives
    VerifyCodeCache* cache = VerifyCodeCache::GetInstance();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetCode(), std::nullopt);
}

TEST_F(VerifyCodeCacheTest, SavedCodesAreReadAndDamagedOnesGiveAnEmptyCache) {
    struct Case {
        std::string saved;
        std::vector<std::string> codes;
        bool error;
    };
    // A good save keeps its order and gains one fresh code at the end: a, b, then c. Broken JSON
    // and a "codes" field of the wrong type are both logged and replaced by a single fresh code.
    const Case cases[] = {
        {R"({"codes":["a","b"],"usingCode":"z","requetingCode":false})", {"a", "b", "c"}, false},
        {"", {"c"}, false},
        {"{broken", {"c"}, true},
        {R"({"codes":"a"})", {"c"}, true},
    };
    ProvideCodes("c");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        PlayerPrefs::SetString("u1verifyCodeCahce", c.saved);
        User()->user_id = "u1";
        // The reset comes after the preference and user are set, so GetInstance builds anew from
        // this case's text rather than returning the previous case's instance.
        VerifyCodeCache::ResetForTests();
        engine::LogCapture cap;
        VerifyCodeCache* cache = VerifyCodeCache::GetInstance();
        EXPECT_EQ(cache->codes, c.codes);
        EXPECT_EQ(cap.Contains(engine::LogLevel::Error, "saved codes are damaged"), c.error);
    }
}

TEST_F(VerifyCodeCacheTest, SaveWritesThePreferenceOnlyWithAUser) {
    ProvideCodes("c");
    User()->user_id = "u1";
    VerifyCodeCache* cache = VerifyCodeCache::GetInstance();
    cache->Save();
    EXPECT_EQ(PlayerPrefs::GetString("u1verifyCodeCahce"),
              R"({"codes":["c"],"usingCode":"","requetingCode":true})");

    User()->user_id.clear();
    engine::LogCapture cap;
    cache->Save();
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "user id is null,do not save and ignore."));
    // The key is the user id plus this suffix, so a save that slipped past the check would land
    // under the bare suffix.
    EXPECT_FALSE(PlayerPrefs::HasKey("verifyCodeCahce"));
}
