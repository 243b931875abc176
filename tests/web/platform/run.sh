#!/usr/bin/env bash
# Builds the platform harness into OUT and runs platform.test.mjs against it in Chromium.
#   tests/web/platform/run.sh [OUT]      (ctest: web.platform)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${1:-$HERE/../../../build/web-platform}
"$HERE/build.sh" "$OUT"
# Playwright needs Node's own fetch, which the emscripten build had to switch off.
unset NODE_OPTIONS
cd "$HERE"
HARNESS_DIR=$OUT exec node --test --test-reporter=spec platform.test.mjs
