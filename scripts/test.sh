#!/usr/bin/env bash
# Sets everything up, builds, and runs every test (the UI tests offscreen);
# then builds the fuzz targets with clang and runs each for a few seconds.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build_dir=${VESPERIN_BUILD_DIR:-build}
(cd "$here/$build_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
"$here/scripts/fuzz.sh"
