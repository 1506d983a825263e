// The decoder fuzz target's seed corpus, run through the target in the normal build: files named "ok_*"
// decode to a JSON object with the cipher, "plain_*" only without it, "bad_*" not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Json.h"
#include "engine/Settings.h"
#include "net/NetMsgHelper.h"
#include "support/EngineFixture.h"

// Both the signature and the C linkage must match libFuzzer's entry point, or the call below won't
// link.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

class DecoderCorpusTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Settings are static, so values an earlier test left behind would otherwise reach the
        // decoder.
        engine::Settings::ResetForTests();
    }
};

}  // namespace

TEST_F(DecoderCorpusTest, EverySeedRunsThroughTheFuzzTargetAndDecodesAsItsNameSays) {
    namespace fs = std::filesystem;
    const fs::path corpus = fs::path(ARCHERY_TEST_SOURCE_DIR) / "net" / "fuzz" / "corpus";
    // directory_iterator throws on a missing path, so the test stops here with a plain failure
    // instead.
    ASSERT_TRUE(fs::is_directory(corpus));
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        // Binary mode and istreambuf_iterator keep each byte, whitespace included; an empty file
        // becomes a body of size 0.
        std::string body((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(body.data()), body.size()), 0);

        auto withCipher = VT::Net::NetMsgHelper::Decode(body, true);
        auto withoutCipher = VT::Net::NetMsgHelper::Decode(body, false);
        engine::JsonValue json;
        if (name.starts_with("ok_")) {
            // The assertion guards the dereference below; when it fails, the remaining seeds are
            // not run.
            ASSERT_TRUE(withCipher.has_value());
            EXPECT_TRUE(engine::TryParseJson(*withCipher, json) && json.is_object());
        } else if (name.starts_with("plain_")) {
            // A plain seed must be refused with the cipher on, so unencrypted text can't pass for
            // an encrypted answer.
            EXPECT_FALSE(withCipher.has_value());
            ASSERT_TRUE(withoutCipher.has_value());
            EXPECT_TRUE(engine::TryParseJson(*withoutCipher, json) && json.is_object());
        } else {
            // A file with none of the three prefixes lands here and fails, so a misnamed seed is
            // not skipped.
            EXPECT_TRUE(name.starts_with("bad_")) << "seed names say what they are";
            EXPECT_FALSE(withCipher.has_value());
            EXPECT_FALSE(withoutCipher.has_value());
        }
        ++seeds;
    }
    // Without this an empty corpus directory would pass with nothing checked.
    EXPECT_GT(seeds, 0);
}
