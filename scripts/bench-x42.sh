#!/usr/bin/env bash
# The metering loop against a peer on the same pinned core in the same run: BM_ProcessMetering/512
# (Leq(A)), BM_ProcessMeteringFlat/512 (RMS) and BM_ProcessMeteringBaseline/512 (the SSE2 loop)
# against Debian's x42 K20 stereo meter under lv2bench with blocks of 512 frames, in CPU time per
# stereo frame. lv2bench reports wall time, which a shared machine inflates by whatever else runs
# on the core, so its CPU time is taken instead: the difference between a long and a short run,
# which also takes out its start-up (loading the plug-in world). Every figure is the fastest of
# several interleaved rounds.
# Usage: scripts/bench-x42.sh [BENCH_EXECUTABLE] (run by bench.sh after the release build).
set -euo pipefail
bench="${1:-build/release/bench/engine/tvlm_engine_bench}"
uri='http://gareus.org/oss/lv2/meters#K20stereo'
core="${TVLM_BENCH_CORE:-$(( $(nproc) - 1 ))}"
rounds="${TVLM_BENCH_ROUNDS:-7}"
short=2000000
long=42000000
# (grep without -q: an early exit would end lv2ls with SIGPIPE, which pipefail counts as failure)
if ! command -v lv2bench >/dev/null || ! lv2ls 2>/dev/null | grep -xF "$uri" >/dev/null; then
  echo "bench-x42: lv2bench or the x42 meters are missing (scripts/packages/bench.txt); comparison skipped"
  exit 0
fi
echo "processor: $(lscpu | sed -n 's/^Model name: *//p'), pinned to core $core, fastest of $rounds rounds"
best() { sort -g | head -1; }
ours=$(mktemp); peer=$(mktemp)
trap 'rm -f "$ours" "$peer"' EXIT
for _ in $(seq "$rounds"); do
  # CPU time per iteration of 512 frames, in ns, for each benchmark.
  taskset -c "$core" "$bench" --benchmark_filter='BM_ProcessMetering(Flat|Baseline)?/512$' \
    --benchmark_format=csv 2>/dev/null | awk -F, 'NR > 1 { gsub(/"/, "", $1); print $1, $4 / 512 }' >>"$ours"
  TIMEFORMAT=%3U
  a=$( { time taskset -c "$core" lv2bench -b 512 -n "$short" "$uri" >/dev/null 2>&1; } 2>&1 )
  b=$( { time taskset -c "$core" lv2bench -b 512 -n "$long" "$uri" >/dev/null 2>&1; } 2>&1 )
  awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { print (b - a) / n * 1e9 }' >>"$peer"
done
x42=$(best <"$peer")
printf '%-34s %6.2f ns/frame\n' "x42 K20 stereo (lv2bench -b 512)" "$x42"
for name in BM_ProcessMetering/512 BM_ProcessMeteringFlat/512 BM_ProcessMeteringBaseline/512; do
  t=$(awk -v b="$name" '$1 == b { print $2 }' "$ours" | best)
  printf '%-34s %6.2f ns/frame  %.2fx x42\n' "$name" "$t" "$(awk -v a="$t" -v b="$x42" 'BEGIN { print a / b }')"
done
