#!/usr/bin/env bash
# Contact sheets of the cosmetics for docs/: Pip in every hat, every skin and on
# every vehicle and the prize wheel turning (drawn by the engine's software renderer), and
# the reward icons.
#   tools/shop_sheets.sh [OUT_DIR]     (default docs)
# Needs a built build/release (`./dev build`), rsvg-convert (librsvg2-bin) and ImageMagick's montage.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs}
tests=build/release/tests/tapstory_tests
[ -x "$tests" ] || { echo "shop_sheets: build first (./dev build)" >&2; exit 1; }
for tool in rsvg-convert montage; do
  command -v "$tool" >/dev/null || { echo "shop_sheets: $tool is missing" >&2; exit 1; }
done
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
TAPSTORY_SHOP_SHOTS="$shots" "$tests" --gtest_filter='ShopPicturesTest.*:PrizeWheelDrawingTest.*' >/dev/null
mkdir -p "$out" "$shots/icons"
sheet() {  # name, files...
  local name=$1; shift
  montage -font DejaVu-Sans -pointsize 11 -label '%t' "$@" -crop 300x480+50+130 +repage -geometry 150x240+4+4 \
    -tile 9x -background '#d8d2e0' "$out/$name.png"
  echo "$out/$name.png"
}
sheet shop-hats $(ls "$shots"/Hat_*.png | sort -V)
sheet shop-skins $(ls "$shots"/Skin_*.png | sort -V)
sheet shop-vehicles $(ls "$shots"/Vehicle_*.png | sort -V)
montage -font DejaVu-Sans -pointsize 14 -label '%t' "$shots"/Wheel_rest.png "$shots"/Wheel_turning.png "$shots"/Wheel_stopped.png \
  -crop 760x900+160+400 +repage -geometry 300x355+6+6 -tile 3x -background '#d8d2e0' "$out/shop-wheel.png"
echo "$out/shop-wheel.png"
for f in assets/Shop/HatReward/*.svg; do rsvg-convert -w 120 "$f" -o "$shots/icons/$(basename "${f%.svg}").png"; done
montage -font DejaVu-Sans -pointsize 11 -label '%t' $(ls "$shots"/icons/*.png | sort -V) -geometry 120x120+4+4 -tile 10x \
  -background '#d8d2e0' "$out/shop-icons.png"
echo "$out/shop-icons.png"
