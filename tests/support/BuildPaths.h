#pragma once
// Where this checkout keeps the assets and the test fixtures, and where the build put the game's
// binary. The paths are compiled into BuildPaths.cpp alone: every other test file is the same
// object in any checkout, so a fresh clone somewhere else (CI's) reuses ccache's objects.
namespace testsupport::paths {
extern const char* const kBinary;        // the tapstory executable of this build
extern const char* const kAssetsDir;     // assets/
extern const char* const kTestFixtures;  // tests/fixtures/
extern const char* const kE2eDir;        // tests/e2e/
extern const char* const kSourceDir;     // the checkout's root
}  // namespace testsupport::paths

// The names the tests use.
#define TAPSTORY_BINARY ::testsupport::paths::kBinary
#define TAPSTORY_ASSETS_DIR ::testsupport::paths::kAssetsDir
#define TAPSTORY_TEST_FIXTURES ::testsupport::paths::kTestFixtures
#define TAPSTORY_E2E_DIR ::testsupport::paths::kE2eDir
#define TAPSTORY_SOURCE_DIR ::testsupport::paths::kSourceDir
