// The app installs the engine's systems as its flags say.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApp.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "tests/support/Process.h"

namespace {

TEST(EngineSystemsTest, HeadlessRunsHearThroughTheNullAudioBackend) {
    app::Options options;
    options.headless = true;
    options.dataDir = testsupport::MakeTempDir("tapstory-systems");
    {
        // The inner block destroys the game before its data directory is removed.
        app::GameApp game(options);
        std::string error;
        ASSERT_TRUE(game.Start(&error)) << error;
        // Asserted rather than expected, because the next line dereferences it.
        ASSERT_NE(engine::AudioSystem::Current(), nullptr);
        EXPECT_NE(engine::AudioSystem::Current()->nullBackend(), nullptr);
        ASSERT_TRUE(game.Restart(&error)) << error;
        // Current() is asked again instead of keeping the earlier pointer, so the check does not
        // rest on an object from before the restart.
        EXPECT_NE(engine::AudioSystem::Current()->nullBackend(), nullptr) << "a restart installs it again";
    }
    std::filesystem::remove_all(options.dataDir);
}

}  // namespace
