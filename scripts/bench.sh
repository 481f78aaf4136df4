#!/usr/bin/env bash
# Benchmarks (release build): engine, transform and editor refresh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
for exe in $(find build/release/bench -type f -executable -name 'tvlm_*bench*' | sort); do
  echo "=== $exe ==="
  "$exe" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
done
# The real editor window under Xvfb for 10 s with audio running: the editor threads' share of a core.
if [ -x build/release/bench/editor/tvlm_editor_x11_load ]; then
  echo "=== build/release/bench/editor/tvlm_editor_x11_load ==="
  build/release/bench/editor/tvlm_editor_x11_load
fi
# The metering loop against the x42 K20 stereo meter, same core, same run, with the ratio.
echo "=== metering against x42 K20 stereo ==="
bash scripts/bench-x42.sh build/release/bench/engine/tvlm_engine_bench
