#!/usr/bin/env bash
# Runs every fuzz target of BUILD for FUZZ_SECONDS (default 60) each, two at a time, starting from
# the kept corpus in tests/fuzz/corpus/<target>. New inputs go to BUILD/fuzz-corpus/<target>, so the
# kept corpus only changes when someone copies an input worth keeping into it. A finding (a crash,
# a sanitizer report, a failed round trip) is left as BUILD/fuzz-findings/<target>-crash-* and
# fails the run. Prints each target's executions and coverage at the end.
set -uo pipefail

build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(tables save content text image)

mkdir -p "$build/fuzz-findings"
run_target() {
  local name=$1
  mkdir -p "$build/fuzz-corpus/$name"
  "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$name-" \
    "$build/fuzz-corpus/$name" "$root/tests/fuzz/corpus/$name" >"$build/fuzz-$name.log" 2>&1
}

status=0
pids=()
for name in "${targets[@]}"; do
  run_target "$name" &
  pids+=($!)
  if [ ${#pids[@]} -ge 2 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done

printf '%-8s %12s %8s %8s %s\n' target executions cov ft result
for name in "${targets[@]}"; do
  log="$build/fuzz-$name.log"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
  result=ok
  if ls "$build/fuzz-findings/$name-"* >/dev/null 2>&1; then
    result="FINDING: $(ls "$build/fuzz-findings/$name-"* | head -1) (see $log)"
    status=1
  fi
  printf '%-8s %12s %8s %8s %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
