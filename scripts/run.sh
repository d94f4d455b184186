#!/usr/bin/env bash
# Sets everything up, builds, and starts the program with the simulated camera.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build_dir=${VESPERIN_BUILD_DIR:-build}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != offscreen ]]; then
  echo "vesperin: no display available; run it under a virtual one: xvfb-run -a $here/$build_dir/src/vesperin --simulator" >&2
  exit 1
fi
exec "$here/$build_dir/src/vesperin" --simulator "$@"
