#!/usr/bin/env bash
# From process start to the first frame written as a PNG: the release binary,
# headless, on a script of `screenshot` then `quit`, each run on a fresh data
# folder. Wall-clock time of the whole process, the median of RUNS runs (the
# machine may be shared: the median keeps other work out). Run by `./dev bench`;
# the limit is 100 ms. The rasterised-art cache (~/.cache/tapstory/rasters) is
# not in the data folder: the first run fills it, the others read it.
#   bench/start_time.sh [RUNS]     (default 11)
set -uo pipefail
cd "$(dirname "$0")/.."
bin=build/release/app/tapstory
runs=${1:-11}
limit_ms=100
data=$(mktemp -d "${TMPDIR:-/tmp}/tapstory-start-XXXXXX")
trap 'rm -rf "$data"' EXIT
printf 'screenshot %s/first.png\nquit\n' "$data" >"$data/script.play"
times=()
for i in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  "$bin" --headless --script "$data/script.play" --data-dir "$data/run$i" >/dev/null 2>&1 || { echo "the run failed"; exit 1; }
  end=$(date +%s%N)
  [ -s "$data/first.png" ] || { echo "no PNG written"; exit 1; }
  rm -f "$data/first.png"
  times+=($(((end - start) / 1000000)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "start to the first frame as PNG: ${median} ms (median of $runs runs: ${times[*]}; limit $limit_ms)"
[ "$median" -le "$limit_ms" ] || { echo "over the limit"; exit 1; }
