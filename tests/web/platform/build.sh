#!/usr/bin/env bash
# Builds the platform harness (harness.cpp with the engine's web pieces) with
# emscripten into OUT (default build/web-platform): harness.js, .wasm, .worker.js.
# Built the way the game is: threads, a growing memory.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../../.." && pwd)
OUT=${1:-$ROOT/build/web-platform}
mkdir -p "$OUT/include/engine/net"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export NODE_OPTIONS=--no-experimental-fetch

# The build's settings header, as CMake makes it for the game.
sed -e 's/@TAPSTORY_PACKAGE_ID@/com.tapstory.game/' \
    -e 's|@TAPSTORY_STORE_LISTING_PREFIX@|https://play.google.com/store/apps/details?id=|' \
    -e 's|@TAPSTORY_TERMS_OF_SERVICE_URL@|https://tapstory.example/terms|' \
    -e 's|@TAPSTORY_PRIVACY_POLICY_URL@|https://tapstory.example/privacy|' \
    "$ROOT/engine/net/BuildSettings.h.in" > "$OUT/include/engine/net/BuildSettings.h"
# Only nlohmann's headers from the system's folder: the rest of /usr/include is not for wasm.
ln -sfn /usr/include/nlohmann "$OUT/include/nlohmann"
# What emscripten 3.1.6's libc++ lacks (<coroutine>), as the game's build has it.
em++ -std=c++20 -pthread -O1 -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Werror \
  -I"$ROOT/engine/compat/web" -I"$ROOT" -I"$OUT/include" \
  "$ROOT/tests/web/platform/harness.cpp" "$ROOT"/engine/net/web/*.cpp "$ROOT"/engine/video/web/*.cpp \
  "$ROOT/engine/net/ApplicationSettings.cpp" "$ROOT/engine/core/Log.cpp" "$ROOT/engine/core/MainThreadQueue.cpp" \
  -sALLOW_MEMORY_GROWTH=1 -sPTHREAD_POOL_SIZE=2 -sEXIT_RUNTIME=0 \
  -sEXPORTED_RUNTIME_METHODS=ccall -Wno-pthreads-mem-growth \
  -o "$OUT/harness.js"
