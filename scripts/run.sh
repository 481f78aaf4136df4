#!/usr/bin/env bash
# Main job: set up, build the plug-in, load it in our command-line host with a built-in test signal,
# render the editor after processing that signal to build/release/editor.png, and analyse the
# host's test signal from a WAV file with tvlm-analyse (report, plot in build/release/analysis.png).
# Then the same for Windows: both DLLs cross-built (to build/windows/32-bit and 64-bit), each
# loaded by the cross-built host under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
jobs="$(nproc)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target TarveloMeter tvlm-host tvlm-render tvlm_package_docs \
  tvlm-analyse tvlm_analyse_manpage tvlm-write-test-signal >/dev/null
echo
./build/release/tools/tvlm-host/tvlm-host --module ./build/release/TarveloMeter.so
echo
./build/release/tools/tvlm-render/tvlm-render --out ./build/release/editor.png "$@"
echo
./build/release/tools/tvlm-analyse/tvlm-write-test-signal ./build/release/test-signal.wav 10
./build/release/tools/tvlm-analyse/tvlm-analyse --scale K20 --plot ./build/release/analysis.png \
  ./build/release/test-signal.wav
echo "Plug-in: $root/build/release/TarveloMeter.so"
(cd build/release && cpack >/dev/null)
echo "Debian package: $root/build/release/tarvelo-meter_2.0.0_amd64.deb"

# The 64-bit DLL first: the 32-bit build makes the installer, which carries both.
for arch in x86_64 i686; do
  cmake --preset "windows-$arch" >/dev/null
  targets=(TarveloMeter tvlm-host)
  [ "$arch" = i686 ] && targets+=(tvlm_installer)
  cmake --build --preset "windows-$arch" -j "$jobs" --target "${targets[@]}" >/dev/null
  echo
  echo "=== Windows ($arch) under Wine ==="
  "./build/windows-$arch/wine-run.sh" "./build/windows-$arch/tools/tvlm-host/tvlm-host.exe"
  "./build/windows-$arch/wine-run.sh" --stop || true
done
echo
echo "Windows DLLs: $root/build/windows/32-bit/TarveloMeter.dll, $root/build/windows/64-bit/TarveloMeter.dll"
echo "Windows installer: $root/build/windows/TarveloMeter-2.0.0-setup.exe"
