#!/usr/bin/env bash
# Peak memory (resident set) of whole-process runs of the release binary:
# a 10-minute headless session (bench/session.play) and the window under Xvfb
# for 60 s. Run by `./dev bench`; the limits are 40 MB headless, 120 MB windowed,
# and the script fails when the headless session passes its limit or one of its
# commands fails.
set -uo pipefail
cd "$(dirname "$0")/.."
bin=build/release/app/tapstory
limit_mb=40
status=0
data=$(mktemp -d "${TMPDIR:-/tmp}/tapstory-mem-XXXXXX")
trap 'rm -rf "$data"' EXIT
/usr/bin/time -o "$data/headless.kb" -f '%M' "$bin" --headless --script bench/session.play --data-dir "$data/headless" \
  >"$data/headless.out" 2>/dev/null || { echo "the headless session failed:"; grep '"ok":false' "$data/headless.out"; status=1; }
kb=$(tail -1 "$data/headless.kb")
echo "peak memory, 10-minute headless session: $((kb / 1024)) MB (limit $limit_mb)"
[ "$kb" -le $((limit_mb * 1024)) ] || { echo "over the limit"; status=1; }
# The window: peak resident memory, and the part that is the game's own
# (anonymous) memory. Under Xvfb the GL driver is Mesa's llvmpipe, whose code
# (libLLVM, swrast) alone maps about 60 MB; a phone's or desktop's GPU driver differs.
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s '-screen 0 1080x1920x24' timeout -s INT 60 "$bin" --data-dir "$data/window" >/dev/null 2>&1 &
  peak=0 anon=0
  for _ in $(seq 1 110); do
    sleep 0.5
    pid=$(pgrep -x tapstory -n) || continue
    rss=$(awk '/^VmHWM/{print $2}' "/proc/$pid/status" 2>/dev/null) || continue
    a=$(awk '/^RssAnon/{print $2}' "/proc/$pid/status" 2>/dev/null) || continue
    [ -n "$rss" ] && [ "$rss" -gt "$peak" ] && peak=$rss
    [ -n "$a" ] && [ "$a" -gt "$anon" ] && anon=$a
  done
  wait
  echo "peak memory, 60 s in the window: $((peak / 1024)) MB resident, $((anon / 1024)) MB of it the game's own (limit 120)"
else
  echo "peak memory in the window: not measured (no xvfb-run)"
fi
exit $status
