#include "tests/support/BuildPaths.h"

// The build defines these on this file only (tests/CMakeLists.txt).
namespace testsupport::paths {
const char* const kBinary = BUILD_PATH_BINARY;
const char* const kAssetsDir = BUILD_PATH_ASSETS;
const char* const kTestFixtures = BUILD_PATH_TEST_FIXTURES;
const char* const kE2eDir = BUILD_PATH_E2E;
const char* const kSourceDir = BUILD_PATH_SOURCE;
}  // namespace testsupport::paths
