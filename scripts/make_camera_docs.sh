#!/bin/sh
# Takes a binned, a full-resolution and a guider frame with the simulated box
# and renders them as the PNGs under docs/images/ that the README shows.
# Usage: scripts/make_camera_docs.sh [BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cli=$build/src/vesperin-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$here/docs/images"
"$cli" capture "$work/binned.fit" --simulator --root "$work" --mode binned2x2 --unit s --count 2
"$cli" capture "$work/full.fit" --simulator --root "$work" --mode progressive --unit s --count 10
"$cli" guider-capture "$work/guider.bmp" --simulator --root "$work" --unit s --count 2
/usr/bin/python3 "$here/scripts/render_camera_pngs.py" \
    "$work/binned.fit" "$here/docs/images/sim_binned_2x2.png" \
    "$work/full.fit" "$here/docs/images/sim_full_resolution.png" \
    "$work/guider.bmp" "$here/docs/images/sim_guider.png"
