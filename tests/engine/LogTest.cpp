/*
 * A LogCapture alive during the calls records each line with its level, so text logged at another
 * level does not match.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"

using namespace engine;

TEST(Log, CaptureSeesLinesAtTheirLevels) {
    LogCapture cap;
    Debug::Log("hello");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    ASSERT_EQ(cap.Lines().size(), 3u);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "careful"));
    EXPECT_FALSE(cap.Contains(LogLevel::Info, "broken"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
}
