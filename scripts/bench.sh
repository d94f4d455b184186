#!/usr/bin/env bash
# Runs every benchmark program of a build with repetitions and prints one line
# per operation: our median, the anchor's median, their ratio and the goal of
# bench/goals.tsv; writes the same as JSON. It reports and does not gate: a
# missed goal still exits 0; a program that fails (or a benchmark that reports
# an error) makes the exit status non-zero.
#
# usage: scripts/bench.sh [BENCH_DIR] [--json FILE] [--program NAME]...
#                         [--filter REGEX] [--repetitions N] [--goals FILE]
#   BENCH_DIR        where the *_bench programs are (default build/bench)
#   --json FILE      the results as JSON (default bench-results.json)
#   --program NAME   run only this program (e.g. files_io_bench); repeatable
#   --filter REGEX   run only the benchmarks whose names match (e.g. 'fits_')
#   --repetitions N  runs of each benchmark; the median is reported (default 3)
#   --goals FILE     the goals table (default bench/goals.tsv)
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
bench_dir="$here/build/bench"
json_out="bench-results.json"
goals="$here/bench/goals.tsv"
filter=""
repetitions=3
programs=()

usage() { sed -n '8,15p' "$0" | sed 's/^# \{0,1\}//' >&2; exit "${1:-2}"; }

while [ $# -gt 0 ]; do
    case "$1" in
        --json) json_out=${2:?--json needs a file}; shift 2 ;;
        --program) programs+=("${2:?--program needs a name}"); shift 2 ;;
        --filter) filter=${2:?--filter needs a regular expression}; shift 2 ;;
        --repetitions) repetitions=${2:?--repetitions needs a number}; shift 2 ;;
        --goals) goals=${2:?--goals needs a file}; shift 2 ;;
        -h|--help) usage 0 ;;
        -*) echo "bench.sh: unknown option $1" >&2; usage ;;
        *) bench_dir=$1; shift ;;
    esac
done

case "$repetitions" in
    ''|*[!0-9]*|0) echo "bench.sh: --repetitions needs a positive number" >&2; exit 2 ;;
esac
python=$(command -v python3 || echo /usr/bin/python3)
if [ ! -x "$python" ]; then echo "bench.sh: python3 is needed to read the results" >&2; exit 2; fi
if [ ! -d "$bench_dir" ]; then
    echo "bench.sh: no benchmark folder $bench_dir (build with Google Benchmark installed)" >&2
    exit 2
fi

explicit_programs=${#programs[@]}
if [ ${#programs[@]} -eq 0 ]; then
    for p in "$bench_dir"/*_bench; do
        [ -f "$p" ] && [ -x "$p" ] && programs+=("$(basename "$p")")
    done
fi
if [ ${#programs[@]} -eq 0 ]; then echo "bench.sh: no *_bench programs in $bench_dir" >&2; exit 2; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vesperin-bench-results-XXXXXX")
trap 'rm -rf "$work"' EXIT

status=0
results=()
failed=()
for name in "${programs[@]}"; do
    program="$bench_dir/$name"
    if [ ! -x "$program" ]; then
        echo "bench.sh: no program $program" >&2
        failed+=(--failed "$name")
        status=1
        continue
    fi
    out="$work/$name.json"
    # The repetitions of a program's benchmarks run in a shuffled order, so
    # that both sides of a pair meet the same load of a shared machine.
    args=(--benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true
          --benchmark_display_aggregates_only=true --benchmark_out="$out" --benchmark_out_format=json)
    [ -n "$filter" ] && args+=(--benchmark_filter="$filter")
    echo "== $name" >&2
    # The programs' own tables go to the error stream, so that the summary
    # below is the whole of the standard output.
    if ! "$program" "${args[@]}" >&2; then
        echo "bench.sh: $name failed" >&2
        failed+=(--failed "$name")
        status=1
    fi
    [ -s "$out" ] && results+=("$out")
done

# A run of everything names the goals that no program measured.
complete=()
[ -z "$filter" ] && [ "$explicit_programs" -eq 0 ] && complete=(--complete)
"$python" "$here/scripts/bench_table.py" --goals "$goals" --json "$json_out" --repetitions "$repetitions" \
    "${complete[@]}" "${failed[@]}" "${results[@]}" || status=1
exit $status
