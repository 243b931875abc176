#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Lines stay captured for assertions; echo them only when asked.
    engine::Log::SetEcho(std::getenv("TAPSTORY_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
