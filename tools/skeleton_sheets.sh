#!/usr/bin/env bash
# Pictures of every shipped skeleton in each animation at 0, 1/4, 1/2 and 3/4
# of its length (and in each skin), drawn by the engine's software renderer,
# as one contact sheet per skeleton:
#   tools/skeleton_sheets.sh [OUT_DIR]     (default /tmp/tapstory-skeletons)
# Needs a built build/release (`./dev build`) (the test binary draws them) and ImageMagick's montage.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-/tmp/tapstory-skeletons}
tests=build/release/tests/tapstory_tests
[ -x "$tests" ] || { echo "skeleton_sheets: build first (./dev build)" >&2; exit 1; }
command -v montage >/dev/null || { echo "skeleton_sheets: montage is missing (Debian: imagemagick)" >&2; exit 1; }
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
TAPSTORY_SKELETON_SHOTS="$shots" "$tests" --gtest_filter='SkeletonPictureTest.Pictures' >/dev/null
mkdir -p "$out"
for name in $(ls "$shots" | sed 's/-.*//' | sort -u); do
  # The middle of the 600 x 800 screen, where the skeleton stands.
  montage -font DejaVu-Sans -pointsize 11 -label '%t' "$shots/$name"-*.png -crop 560x460+20+190 -geometry 224x184+4+4 \
    -tile 6x -background '#d8d2e0' "$out/$name.png"
  echo "$out/$name.png"
done
