#!/usr/bin/env bash
# Renders every sprite folder to one labelled contact sheet, for looking over the art:
#   tools/contact_sheets.sh [OUT_DIR]     (default /tmp/tapstory-sheets)
# Needs rsvg-convert (Debian librsvg2-bin) and ImageMagick's montage.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-/tmp/tapstory-sheets}
for tool in rsvg-convert montage; do
  command -v "$tool" >/dev/null || { echo "contact_sheets: $tool is missing (Debian: librsvg2-bin, imagemagick)" >&2; exit 1; }
done
mkdir -p "$out"
for dir in assets/Sprites/*/; do
  name=$(basename "$dir")
  tmp=$(mktemp -d)
  for svg in "$dir"*.svg; do
    rsvg-convert "$svg" -o "$tmp/$(basename "${svg%.svg}").png"
  done
  montage -font DejaVu-Sans -pointsize 11 -label '%t' "$tmp"/*.png -geometry 180x180+6+6 -tile 6x \
    -background '#d8d2e0' "$out/$name.png"
  rm -rf "$tmp"
  echo "$out/$name.png"
done
