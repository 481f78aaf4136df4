#!/usr/bin/env bash
# Every test: a release build (warnings as errors), then the whole suite again under
# AddressSanitizer+UndefinedBehaviorSanitizer and under ThreadSanitizer, then the fuzz targets
# (clang, libFuzzer) over their seed corpus, then the 64- and 32-bit Windows DLLs cross-built with
# their tests, run under Wine (the 32-bit build makes the installer, which carries both DLLs).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
jobs="$(nproc)"
# Most of the tests' time is waiting (on Xvfb, Wine, a host starting, their threads' timing):
# CTest runs three at once per core, the longest first (their COST).
test_jobs=$((3 * jobs))
# The presets named on the command line, or all of them.
presets=(release asan tsan fuzz windows-x86_64 windows-i686)
if [ $# -gt 0 ]; then presets=("$@"); fi
status=0
times=()
retried=()
for preset in "${presets[@]}"; do
  echo "=== $preset build ==="
  start=$SECONDS
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  built=$SECONDS
  echo "=== $preset tests ==="
  # TSan needs a fixed address layout on kernels with high mmap randomisation.
  runner=()
  if [ "$preset" = tsan ] && command -v setarch >/dev/null; then runner=(setarch "$(uname -m)" -R); fi
  # A failed test runs once more; failed twice, it fails the run. Under Wine a test process now
  # and then dies as it starts or exits, for reasons of Wine's own (about one in a thousand on a
  # loaded machine), and a shared machine can starve a test that drives Xvfb or a host. The
  # summary below names every test that needed the second run.
  if ! "${runner[@]}" ctest --test-dir "build/$preset" -j "$test_jobs" --output-on-failure --timeout 600 \
    --repeat until-pass:2 |
    tee "build/$preset/test-run.log"; then
    status=1
  fi
  # Every failed attempt, for the summary.
  while read -r line; do retried+=("$preset: $line"); done < <(
    grep -oE 'Test +#[0-9]+: [^ ]+ [.]*[*]{3}(Failed|Timeout|Exception|Not Run)' "build/$preset/test-run.log" |
      sed -E 's/ [.]+[*]{3}/ /')
  if [ -x "build/$preset/wine-run.sh" ]; then
    "build/$preset/wine-run.sh" --stop || true
    # The Wine prefixes (over a gigabyte each) are the tests' scratch state: the next configure
    # makes them afresh.
    rm -rf "build/$preset"/wineprefix*
  fi
  times+=("$(printf '%-16s build %4d s   tests %4d s' "$preset" $((built - start)) $((SECONDS - built)))")
done
echo "=== times ==="
printf '%s\n' "${times[@]}"
if [ ${#retried[@]} -gt 0 ]; then
  echo "=== failed attempts (each test named here failed once; passed on its second run unless the run failed) ==="
  printf '%s\n' "${retried[@]}"
fi
exit $status
