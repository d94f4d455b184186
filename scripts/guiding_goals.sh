#!/bin/bash
# The guiding figures on the simulator: a training, a guided and an unguided
# run of ten simulated minutes for five camera angles, without and with
# 500 ms of Dec backlash. Each line gives the trained East direction and
# rate, the guided figures with the run's real seconds, and the unguided
# figures; the guide logs stay in the folder named at the end.
#     scripts/guiding_goals.sh [path/to/vesperin-cli]
CLI=${1:-build/src/vesperin-cli}
ROOT=$(mktemp -d)
for backlash in 0 500; do
  for angle in 0 30 60 135 250; do
    sim="--simulator --root $ROOT --sim-angle $angle --sim-backlash $backlash"
    trained=$($CLI train $sim 2>/dev/null | grep simulated)
    guided=$( { /usr/bin/time -f "%e s real" $CLI guide $sim --log "$ROOT/guided_${angle}_${backlash}.txt" 2>&1; } |
              grep -E "^guided|s real$" | tr '\n' ' ')
    unguided=$($CLI guide $sim --no-guide --log "$ROOT/unguided_${angle}_${backlash}.txt" 2>/dev/null | grep unguided)
    echo "backlash $backlash ms, angle $angle | $trained | $guided| $unguided"
  done
done
echo "guide logs in $ROOT"
