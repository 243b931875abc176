#!/usr/bin/env bash
# Runs platform.test.mjs (which builds the harness into OUT first) in Chromium.
#   tests/web/platform/run.sh [OUT]      (ctest: web.platform)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
export HARNESS_DIR=${1:-$HERE/../../../build/web-platform}
# Playwright needs Node's own fetch, which only the emscripten build switches off.
unset NODE_OPTIONS
cd "$HERE"
exec node --test --test-reporter=spec platform.test.mjs
