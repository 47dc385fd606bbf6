#!/usr/bin/env python3
"""Measures the figures of BENCHMARKS.md and prints them as Markdown, medians of several runs.

    scripts/perf_figures.py [BUILD_DIR] [--core N] [--runs R] [--only race,game,process,startup,loads]

Headless figures run pinned to one core (taskset -c N, default 3) unless the figure compares pinned
with unpinned. The machine may be shared: medians damp the noise, they do not remove it.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(cmd, **kwargs):
    return subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True, check=False, **kwargs)


def bench_entries(args):
    """The race benchmark's results (the game prints its own lines on standard output)."""
    with tempfile.NamedTemporaryFile(suffix=".json") as results:
        out = run(args + [f"--benchmark_out={results.name}", "--benchmark_out_format=json"])
        if out.returncode != 0:
            sys.exit(f"race_bench failed: {out.stderr[-2000:]}")
        with open(results.name, encoding="utf-8") as text:
            return json.load(text)["benchmarks"]


def bench_json(build, core, pattern, runs):
    """The race benchmark's medians of `runs` repetitions: {name: counters}."""
    medians = {}
    for entry in bench_entries(["taskset", "-c", str(core), f"{build}/race_bench", f"--benchmark_filter={pattern}",
                                f"--benchmark_repetitions={runs}", "--benchmark_report_aggregates_only=true"]):
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry
    return medians


def races(build, core, runs):
    medians = bench_json(build, core, "^(Perfect|Wrong|Idle)Race/", runs)
    rows = {}
    for name, entry in medians.items():
        match = re.match(r"(\w+)Race/(\d+)", name)
        rows.setdefault(int(match.group(2)), {})[match.group(1)] = entry
    print("| level | perfect sim s/wall s | wrong | idle | allocs/steady frame (perfect) | allocs/change (perfect) |")
    print("|---|---|---|---|---|---|")
    worst = None
    for level in sorted(rows):
        row = rows[level]
        rates = [row[k]["simSecondsPerWallSecond"] for k in ("Perfect", "Wrong", "Idle")]
        worst = min(rates) if worst is None else min(worst, min(rates))
        print(f"| {level} | {rates[0]:.0f} | {rates[1]:.0f} | {rates[2]:.0f} | "
              f"{row['Perfect']['allocsPerSteadyFrame']:.2f} | {row['Perfect']['allocsPerChange']:.0f} |")
    all_steady = [r[k]["allocsPerSteadyFrame"] for r in rows.values() for k in r]
    all_change = [r[k]["allocsPerChange"] for r in rows.values() for k in r if r[k]["allocsPerChange"] > 0]
    print(f"\nslowest race: {worst:.0f} sim s/wall s; allocations per steady frame: median "
          f"{statistics.median(all_steady):.2f}, max {max(all_steady):.2f}; per change: median "
          f"{statistics.median(all_change):.0f}, max {max(all_change):.0f}")


def whole_game(build, core, runs):
    medians = bench_json(build, core, "^WholeGame/", runs)
    for name, entry in medians.items():
        print(f"{name}: {entry['simSecondsPerWallSecond']:.0f} sim s/wall s "
              f"({entry['simSeconds']:.0f} simulated s, {entry['real_time'] / 1000:.2f} wall s, "
              f"{entry['cpu_time'] / 1000:.2f} CPU s of the main thread: "
              f"{entry['simSeconds'] / (entry['cpu_time'] / 1000):.0f} sim s per CPU s, {entry['races']:.0f} races)")


def process_cost(build, runs):
    cost = {}
    for _ in range(runs):
        for kind in ("Unpinned", "Pinned"):
            for entry in bench_entries([f"{build}/race_bench", f"--benchmark_filter=^RaceProcess{kind}/"]):
                level = entry["name"].split("/")[1]
                cost.setdefault((level, kind), []).append((entry["cpuSeconds"], entry["wallSeconds"]))
    for level in sorted({level for level, _ in cost}, key=int):
        unpinned = cost[(level, "Unpinned")]
        pinned = cost[(level, "Pinned")]
        cpu_u = statistics.median(c for c, _ in unpinned)
        cpu_p = statistics.median(c for c, _ in pinned)
        wall_u = statistics.median(w for _, w in unpinned)
        wall_p = statistics.median(w for _, w in pinned)
        print(f"level {level}: CPU unpinned {cpu_u * 1000:.0f} ms, pinned {cpu_p * 1000:.0f} ms "
              f"(ratio {cpu_u / cpu_p:.2f}); wall unpinned {wall_u * 1000:.0f} ms, pinned {wall_p * 1000:.0f} ms")


def startup(build, runs):
    values = []
    after_main = []
    shown = []
    headless = []
    for _ in range(runs):
        out = run([f"{build}/startup_bench"])
        match = re.search(r"home frame (\d+) ms after the process started \((\d+) ms after main, (\d+) frames\); "
                          r"home shown at (\d+) ms", out.stdout)
        if match:
            values.append(int(match.group(1)))
            after_main.append(int(match.group(2)))
            shown.append(int(match.group(4)))
        out = run([f"{build}/startup_bench", "--headless"])
        match = re.search(r"home frame (\d+) ms after the process started", out.stdout)
        if match:
            headless.append(int(match.group(1)))
    if values:
        print(f"first interactive home frame: median {statistics.median(values):.0f} ms after the process "
              f"started ({statistics.median(after_main):.0f} ms after main); home first shown (under the fading "
              f"cover) at {statistics.median(shown):.0f} ms; runs {values}")
    if headless:
        print(f"without a window: median {statistics.median(headless):.0f} ms; runs {headless}")


def load_times(lines):
    times = {}
    for line in lines.splitlines():
        if "levelloading" in line:
            event = json.loads(line[line.index("{"):])
            times[int(event["level"])] = int(event["loadtime"])
    return times


def first_load(build, cores, level):
    """A race of one level prints only its result: its load time is read from its log."""
    with tempfile.NamedTemporaryFile(suffix=".log") as log:
        run(["taskset", "-c", cores, f"{build}/racer", "--headless", "--race", str(level), "--log", log.name])
        with open(log.name, encoding="utf-8") as text:
            return load_times(text.read())


def loads(build, core, runs):
    warm = {}
    cold = {}
    cold4 = {}
    four = f"{core}-{core + 3}"  # a phone's few big cores: images decode side by side on the job layer
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as data:
            out = run(["taskset", "-c", str(core), f"{build}/racer", "--headless", "--autoplay", "perfect",
                       "--levels", "30", "--data-dir", data])
            for level, ms in load_times(out.stdout).items():
                warm.setdefault(level, []).append(ms)
        for level in range(1, 31):
            for lvl, ms in first_load(build, str(core), level).items():
                cold.setdefault(lvl, []).append(ms)
            for lvl, ms in first_load(build, four, level).items():
                cold4.setdefault(lvl, []).append(ms)
    print("| level | load in a game (ms) | first load of a process (ms) | first load, 4 cores (ms) |")
    print("|---|---|---|---|")
    for level in range(1, 31):
        w = statistics.median(warm.get(level, [0]))
        c = statistics.median(cold.get(level, [0]))
        c4 = statistics.median(cold4.get(level, [0]))
        print(f"| {level} | {w:.0f} | {c:.0f} | {c4:.0f} |")
    print(f"\nmax load in a game: {max(statistics.median(v) for v in warm.values()):.0f} ms; "
          f"max first load: {max(statistics.median(v) for v in cold.values()):.0f} ms on one core, "
          f"{max(statistics.median(v) for v in cold4.values()):.0f} ms on four")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--core", type=int, default=3)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only", default="race,game,process,startup,loads")
    args = parser.parse_args()
    parts = args.only.split(",")
    build = os.path.abspath(os.path.join(ROOT, args.build))
    for part, title, action in (
        ("race", "Races", lambda: races(build, args.core, args.runs)),
        ("game", "Whole game", lambda: whole_game(build, args.core, args.runs)),
        ("process", "Process CPU, unpinned and pinned", lambda: process_cost(build, args.runs)),
        ("startup", "Start-up", lambda: startup(build, max(args.runs, 5))),
        ("loads", "Level loads", lambda: loads(build, args.core, args.runs)),
    ):
        if part in parts:
            print(f"\n## {title}\n", flush=True)
            action()
            sys.stdout.flush()


if __name__ == "__main__":
    main()
