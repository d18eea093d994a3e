#!/usr/bin/env bash
# Compares the CPU cost of a rendered frame of this checkout against another
# commit, measured in the same run under the same conditions: both builds of
# bench_frame_cost (bench/frame_cost.cpp) play the real game through the
# autopilot in a window on a virtual display, with Mesa's llvmpipe on two
# rasteriser threads, alternating old and new so load on the machine hits both.
#
#   bench/compare_frame_cost.sh [BASE] [SECONDS] [ROUNDS]
#
# BASE defaults to the commit before the frame-cost work; SECONDS (default 20)
# is the game time timed per measurement; ROUNDS (default 3) how many times
# each build is measured per window size (the median is kept). Prints, for
# 1000x800 and 540x960, the CPU milliseconds per frame of each build and the
# ratio new / old, and the draw calls per frame of each (the median frame).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

base=${1:-adab9b7}
seconds=${2:-20}
rounds=${3:-3}
jobs=$(( $(nproc 2>/dev/null || echo 2) / 2 ))
(( jobs < 1 )) && jobs=1
(( jobs > 3 )) && jobs=3  # a shared machine

# The old commit's files in a folder of their own (exported, not a worktree, so
# the repository keeps no trace of it); the measuring program is ours, so it is
# copied over (it only uses interfaces the old commit has too). The folder and
# its build are kept per commit (RUNNER_COMPARE_CACHE, default
# ~/.cache/runner-compare), so measuring again against the same commit does not
# build it again.
cache=${RUNNER_COMPARE_CACHE:-$HOME/.cache/runner-compare}
sha=$(git -C "$root" rev-parse --verify "$base^{commit}")
basedir="$cache/$sha"
if [[ ! -f "$basedir/CMakeLists.txt" ]]; then
  mkdir -p "$basedir"
  git -C "$root" archive "$sha" | tar -x -C "$basedir"
fi
cp bench/frame_cost.cpp "$basedir/bench/frame_cost.cpp"

build() {  # source dir
  (cd "$1" && cmake --preset release >/dev/null && cmake --build --preset release -j "$jobs" --target bench_frame_cost >/dev/null)
}
echo "building this checkout and $base ..." >&2
build "$root"
build "$basedir"
new_bin="$root/build/release/bench/bench_frame_cost"
old_bin="$basedir/build/release/bench/bench_frame_cost"

measure() {  # binary width height -> "cpu-ms-per-frame draw-calls"
  LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x1024x24" "$1" --width "$2" --height "$3" --seconds "$seconds" |
    sed -n 's/.*"cpuMsPerFrame": \([0-9.]*\).*"drawCalls": \([0-9]*\).*/\1 \2/p'
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

for size in 1000x800 540x960; do
  w=${size%x*}
  h=${size#*x}
  old=()
  new=()
  old_calls=()
  new_calls=()
  for ((r = 0; r < rounds; ++r)); do
    read -r ms calls < <(measure "$old_bin" "$w" "$h")
    old+=("$ms")
    old_calls+=("$calls")
    read -r ms calls < <(measure "$new_bin" "$w" "$h")
    new+=("$ms")
    new_calls+=("$calls")
    echo "  $size round $((r + 1)): $base ${old[-1]} ms, this checkout ${new[-1]} ms" >&2
  done
  o=$(printf '%s\n' "${old[@]}" | median)
  n=$(printf '%s\n' "${new[@]}" | median)
  oc=$(printf '%s\n' "${old_calls[@]}" | median)
  nc=$(printf '%s\n' "${new_calls[@]}" | median)
  awk -v s="$size" -v o="$o" -v n="$n" -v b="$base" -v oc="$oc" -v nc="$nc" \
    'BEGIN {printf "%s: %s %.2f ms/frame (%d draw calls), this checkout %.2f ms/frame (%d draw calls), ratio %.3f (%.1fx cheaper)\n", s, b, o, oc, n, nc, n / o, o / n}'
done
