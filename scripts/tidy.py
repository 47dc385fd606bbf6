#!/usr/bin/env python3
"""Runs clang-tidy (the root .clang-tidy) over our own sources, in parallel, and fails on a finding.

    scripts/tidy.py BUILD_DIR [JOBS]

Reads BUILD_DIR/compile_commands.json and checks the sources under engine/, framework/, game/, app/
and tools/ (their headers through the header filter). A source that passed is remembered (in
$XDG_CACHE_HOME/racer-tidy, else ~/.cache/racer-tidy) by a hash of the check set, its compile
command with the tree's path left out, and the contents of every file it includes (from the
compiler's dependency file), so only what changed is checked again, in any clone of the tree.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHECKED = ("engine/", "framework/", "game/", "app/", "tools/")


def dependencies(entry):
    """The files the source includes, from the dependency file next to its object; None if unknown."""
    args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    if "-o" not in args:
        return None
    obj = os.path.join(entry["directory"], args[args.index("-o") + 1])
    try:
        with open(obj + ".d", encoding="utf-8") as depfile:
            text = depfile.read()
    except OSError:
        return None
    text = text.replace("\\\n", " ")
    _, _, files = text.partition(":")
    return [f for f in files.split() if f]


def key_of(entry, config):
    digest = hashlib.sha256(config)
    command = entry.get("command", " ".join(entry.get("arguments", [])))
    digest.update(command.replace(ROOT, "<root>").replace(entry["directory"], "<build>").encode())
    deps = dependencies(entry)
    if deps is None:
        return None
    for path in [entry["file"], *deps]:
        try:
            with open(path if os.path.isabs(path) else os.path.join(entry["directory"], path), "rb") as f:
                digest.update(f.read())
        except OSError:
            return None
    return digest.hexdigest()


def run(entry, build, stamp_dir, config):
    key = key_of(entry, config)
    stamp = os.path.join(stamp_dir, key) if key else None
    if stamp and os.path.exists(stamp):
        return entry["file"], True, ""
    result = subprocess.run(
        # The compiler's own warnings are GCC's to report (with -Werror); clang's differ.
        ["clang-tidy", "-p", build, "--quiet", "--use-color=false", "--extra-arg=-Wno-everything", entry["file"]],
        capture_output=True,
        text=True,
        cwd=ROOT,
    )
    findings = [line for line in result.stdout.splitlines() if re.search(r": (warning|error): ", line)]
    passed = result.returncode == 0 and not findings
    if passed and stamp:
        with open(stamp, "w", encoding="utf-8"):
            pass
    return entry["file"], passed, result.stdout + result.stderr


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(argv[0])
    jobs = int(argv[1]) if len(argv) > 1 else os.cpu_count() or 1
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    sources = [e for e in entries if os.path.relpath(e["file"], ROOT).startswith(CHECKED)]
    with open(os.path.join(ROOT, ".clang-tidy"), "rb") as f:
        config = f.read() + subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    stamp_dir = os.path.join(cache, "racer-tidy")
    os.makedirs(stamp_dir, exist_ok=True)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for path, passed, output in pool.map(lambda e: run(e, build, stamp_dir, config), sources):
            if not passed:
                failed += 1
                print(output, end="")
    print(f"clang-tidy: {len(sources)} sources, {failed} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
