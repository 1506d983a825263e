#include <gtest/gtest.h>

#include "engine/Log.h"

int main(int argc, char** argv) {
    // Keep test output readable: log lines are asserted through LogCapture.
    engine::Debug::SetEcho(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
