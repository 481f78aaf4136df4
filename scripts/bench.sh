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
