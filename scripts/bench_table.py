#!/usr/bin/env python3
"""Pairs the benchmarks `ours/<op>` and `anchor/<op>` of Google Benchmark JSON
files, takes each one's median over its repetitions, sets the ratio beside the
goal of the goals table, prints one line per operation and writes the same as
JSON. Called by scripts/bench.sh; the standard library only.

Exit status 1 when a benchmark reported an error; a missed goal is reported,
not failed.
"""

import argparse
import json
import statistics
import sys

# Benchmark names carry their options after the operation's name.
DECORATIONS = ("real_time", "manual_time", "process_time", "repeats:", "iterations:", "min_time:", "threads:")
TO_MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def read_goals(path):
    """operation -> {"kind": "ratio" | "ours_us", "limit": float, "time": "cpu" | "real"}"""
    goals = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 4 or fields[1] not in ("ratio", "ours_us") or fields[3] not in ("cpu", "real"):
                sys.exit(f"{path}:{number}: expected operation, ratio|ours_us, limit, cpu|real separated by tabs")
            goals[fields[0]] = {"kind": fields[1], "limit": float(fields[2]), "time": fields[3]}
    return goals


def split_name(name):
    """("ours" | "anchor", operation) for a paired benchmark name, else None."""
    parts = name.split("/")
    if len(parts) < 2 or parts[0] not in ("ours", "anchor"):
        return None
    rest = [p for p in parts[1:] if not p.startswith(DECORATIONS)]
    return parts[0], "/".join(rest)


def read_runs(paths):
    """(side, operation) -> {"program", "real": [us...], "cpu": [us...]}, and the names that reported errors."""
    runs, errors, context = {}, [], None
    for path in paths:
        with open(path, encoding="utf-8") as f:
            try:
                data = json.load(f)
            except json.JSONDecodeError as e:
                errors.append(f"{path}: {e}")
                continue
        context = context or data.get("context")
        program = data.get("context", {}).get("executable", path).rsplit("/", 1)[-1]
        for b in data.get("benchmarks", []):
            name = b.get("run_name", b.get("name", ""))
            if b.get("error_occurred"):
                errors.append(f"{program}: {name}: {b.get('error_message', 'error')}")
                continue
            if b.get("run_type", "iteration") != "iteration":
                continue
            key = split_name(name)
            if key is None:
                continue
            scale = TO_MICROSECONDS.get(b.get("time_unit", "ns"), 1e-3)
            entry = runs.setdefault(key, {"program": program, "real": [], "cpu": []})
            entry["real"].append(b["real_time"] * scale)
            entry["cpu"].append(b["cpu_time"] * scale)
    return runs, errors, context


def summarise(runs, goals):
    rows = []
    operations = sorted({op for _, op in runs}, key=lambda op: (list(goals).index(op) if op in goals else len(goals), op))
    for op in operations:
        goal = goals.get(op)
        time = goal["time"] if goal else "cpu"
        ours, anchor = runs.get(("ours", op)), runs.get(("anchor", op))
        ours_us = statistics.median(ours[time]) if ours else None
        anchor_us = statistics.median(anchor[time]) if anchor else None
        ratio = ours_us / anchor_us if ours_us is not None and anchor_us else None
        met = None
        if goal and goal["kind"] == "ratio" and ratio is not None:
            met = ratio <= goal["limit"]
        elif goal and goal["kind"] == "ours_us" and ours_us is not None:
            met = ours_us <= goal["limit"]
        rows.append({
            "operation": op,
            "program": (ours or anchor)["program"],
            "time": time,
            "ours_us": ours_us,
            "anchor_us": anchor_us,
            "ratio": ratio,
            "goal": goal and {"kind": goal["kind"], "limit": goal["limit"]},
            "met": met,
        })
    return rows


def anchor_text(row):
    if row["anchor_us"] is not None:
        return f"{row['anchor_us']:,.1f}"
    # An operation with a goal of its own time has no anchor to miss.
    return "-" if row["goal"] and row["goal"]["kind"] == "ours_us" else "no anchor"


def goal_text(goal):
    if not goal:
        return "-"
    if goal["kind"] == "ratio":
        return f"<= {goal['limit']:.1f}x"
    return f"ours <= {goal['limit']:g} us"


def print_table(rows):
    header = ("operation", "time", "ours (us)", "anchor (us)", "ratio", "goal", "met")
    lines = [header]
    for r in rows:
        lines.append((
            r["operation"],
            r["time"],
            f"{r['ours_us']:,.1f}" if r["ours_us"] is not None else "-",
            anchor_text(r),
            f"{r['ratio']:.2f}" if r["ratio"] is not None else "-",
            goal_text(r["goal"]),
            {True: "yes", False: "NO", None: "-"}[r["met"]],
        ))
    widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
    for line in lines:
        cells = [line[0].ljust(widths[0]), line[1].ljust(widths[1])]
        cells += [line[i].rjust(widths[i]) for i in (2, 3, 4)]
        cells += [line[5].ljust(widths[5]), line[6]]
        print("  ".join(cells).rstrip())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--goals", required=True)
    parser.add_argument("--json", required=True)
    parser.add_argument("--repetitions", type=int, default=1)
    parser.add_argument("--complete", action="store_true", help="every program ran unfiltered: name goals not measured")
    parser.add_argument("--failed", action="append", default=[], help="a program that failed (kept in the JSON)")
    parser.add_argument("results", nargs="*")
    args = parser.parse_args()

    goals = read_goals(args.goals)
    runs, errors, context = read_runs(args.results)
    errors = [f"{name}: the program failed" for name in args.failed] + errors
    rows = summarise(runs, goals)
    if rows:
        print_table(rows)
    else:
        print("no paired benchmarks (ours/<operation>, anchor/<operation>) were run")
    missing = [op for op in goals if op not in {r["operation"] for r in rows}] if args.complete else []
    if missing:
        print("not measured: " + ", ".join(missing))
    for e in errors:
        print(f"error: {e}", file=sys.stderr)

    context = context or {}
    report = {
        "date": context.get("date"),
        "host": context.get("host_name"),
        "cpus": context.get("num_cpus"),
        "mhz_per_cpu": context.get("mhz_per_cpu"),
        "repetitions": args.repetitions,
        "statistic": "median",
        "operations": rows,
        "not_measured": missing,
        "errors": errors,
    }
    with open(args.json, "w", encoding="utf-8") as f:
        json.dump(report, f, indent=2)
        f.write("\n")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
