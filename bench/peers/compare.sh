#!/usr/bin/env bash
# CPU per frame of the same synthetic scene in our engine and in Godot 3.2's
# headless server (bench/peers/tapstory, bench/peers/godot). Each engine runs
# headless for 0 and for N frames of 1/60 s, the four runs interleaved and
# repeated; a run's CPU is user + system time. Per frame: the median of
# (CPU of N frames - CPU of 0 frames) / N. Neither draws, neither waits for a
# display or a clock (Godot: --fixed-fps 60 and no low-processor sleep).
#   bench/peers/compare.sh [FRAMES] [ROUNDS]     (defaults 10000 and 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
frames=${1:-10000}
rounds=${2:-5}
ours=build/release/bench/tapstory_peer_scene
[ -x "$ours" ] || { echo "build first: ./dev build ($ours is missing)" >&2; exit 2; }
command -v godot3-server >/dev/null || { echo "godot3-server is missing (./dev bench installs it)" >&2; exit 2; }

# cpu_seconds CMD...: user + system seconds of one run, all its threads (getrusage: to the
# microsecond, where /usr/bin/time rounds to 10 ms).
cpu_seconds() {
  python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.6f" % (r.ru_utime + r.ru_stime))' "$@" || { echo "failed: $*" >&2; exit 1; }
}
run_ours() { cpu_seconds "$ours" --frames "$1"; }
run_godot() { cpu_seconds godot3-server --fixed-fps 60 --path bench/peers/godot -- "frames=$1"; }

ours_per=() godot_per=()
for _ in $(seq 1 "$rounds"); do
  o0=$(run_ours 0); g0=$(run_godot 0); oN=$(run_ours "$frames"); gN=$(run_godot "$frames")
  ours_per+=("$(awk -v a="$oN" -v b="$o0" -v n="$frames" 'BEGIN { printf "%.3f", (a - b) / n * 1e6 }')")
  godot_per+=("$(awk -v a="$gN" -v b="$g0" -v n="$frames" 'BEGIN { printf "%.3f", (a - b) / n * 1e6 }')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
o=$(median "${ours_per[@]}")
g=$(median "${godot_per[@]}")
echo "peer scene, CPU per frame over $frames frames (median of $rounds interleaved rounds):"
echo "  tapstory ${o} us (rounds: ${ours_per[*]})"
echo "  godot    ${g} us (rounds: ${godot_per[*]})"
awk -v o="$o" -v g="$g" 'BEGIN { if (o > 0) printf "  godot / tapstory = %.2f (goal: at least 5)\n", g / o; else print "  tapstory: too fast to measure" }'
