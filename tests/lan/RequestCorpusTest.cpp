// The LAN request fuzz target's seed corpus, run through the target in the normal build: a seed named
// "answered_*" gets an answer, "unanswered_*" none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Settings.h"
#include "fuzz/RequestFuzz.h"
#include "support/EngineFixture.h"

// The fuzzer's standard entry point, declared by hand because no header here offers it. C linkage
// is needed for the linker to find the target's definition.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(RequestCorpus, EverySeedRunsThroughTheFuzzTargetAndIsAnsweredAsItsNameSays) {
    // Engine and settings start fresh, so a seed's outcome does not depend on tests that ran
    // before in the same process.
    engine::Engine::Reset();
    engine::Settings::ResetForTests();
    namespace fs = std::filesystem;
    // Found from this source file's own path, so the source tree must be present where the test
    // runs.
    const fs::path corpus = fs::path(__FILE__).parent_path() / "fuzz" / "corpus";
    ASSERT_TRUE(fs::is_directory(corpus));
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_EQ(LLVMFuzzerTestOneInput(data, bytes.size()), 0);
        // The bytes are handled a second time because the entry point's return value of 0 does not
        // tell whether there was an answer.
        const bool answered = HandleFuzzedRequest(data, bytes.size()).has_value();
        if (name.starts_with("answered_")) {
            EXPECT_TRUE(answered);
        } else {
            EXPECT_TRUE(name.starts_with("unanswered_")) << "seed names say what they are";
            EXPECT_FALSE(answered);
        }
        ++seeds;
    }
    // An empty folder would skip the loop and pass without testing anything.
    EXPECT_GT(seeds, 0);
    engine::Engine::Reset();
}
