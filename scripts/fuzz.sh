#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in a build folder of their own, then runs each
# for a few seconds on its seeds. New corpus entries go to a temporary folder;
# a failing input is kept there and its path printed.
#   VESPERIN_FUZZ_BUILD_DIR  build folder (default build-fuzz)
#   VESPERIN_FUZZ_SECONDS    seconds per target (default 10)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
build_dir=${VESPERIN_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${VESPERIN_FUZZ_SECONDS:-10}
targets=(image_loader fits_header file_layout hot_pixel_map settings_loader foreign_image)

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESPERIN_FUZZ=ON -DVESPERIN_BUILD_UI=OFF -DVESPERIN_BUILD_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
for t in "${targets[@]}"; do
  mkdir "$work/$t"
  if ! "$build_dir/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/$t-" \
      "$work/$t" "fuzz/corpus/$t" >"$work/$t.log" 2>&1; then
    tail -n 40 "$work/$t.log"
    echo "fuzz: $t failed; its log and input are in $work" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")
  echo "fuzz: $t: $runs runs in ${seconds} s, no crash"
done
rm -rf "$work"
