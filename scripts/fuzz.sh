#!/usr/bin/env bash
# A longer fuzzing run: builds the fuzz preset (clang, libFuzzer, address and undefined checks) and
# runs every target at once for SECONDS (default 60), starting from the committed seed corpus.
# New inputs collect in build/fuzz/fuzz/work/<target>, faults in build/fuzz/fuzz/faults/.
# Prints each target's executions and time; fails when any target found a fault.
#   ./scripts/fuzz.sh 120
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-60}"
case "$seconds" in '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;; esac
bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
out="build/fuzz/fuzz"
mkdir -p "$out/faults"
pids=()
names=()
while read -r name maxlen; do
  [ -n "$name" ] || continue
  mkdir -p "$out/work/$name"
  "$out/$name" -max_total_time="$seconds" -max_len="$maxlen" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/faults/$name-" \
    "$out/work/$name" "fuzz/corpus/$name" >"$out/$name.log" 2>&1 &
  pids+=("$!")
  names+=("$name")
done <"$out/targets.txt"
status=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  if wait "${pids[$i]}"; then result=clean; else result="FAULT (see $out/$name.log)"; status=1; fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$name.log" | tail -n1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/$name.log" | tail -n1)"
  corpus="$(find "$out/work/$name" -type f | wc -l)"
  printf '%-24s %s s  %12s executions  %8s/s  %6s inputs kept  %s\n' \
    "$name" "$seconds" "${runs:-?}" "${rate:-?}" "$corpus" "$result"
done
exit $status
