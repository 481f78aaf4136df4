#!/usr/bin/env python3
"""After a system-wide style install, Ardour offers the meter from where the install put it.

`cmake --install` into a staged /usr/local, Ardour's own default Linux VST folders kept in
LXVST_PATH with the staged folder added (what the README tells a per-user install to do), one
"Discover" (the scanner on the installed file), then a headless session: Ardour must find Tarvelo
Meter at the installed path and load it.

Usage: ardour_install_test.py BUILD_DIR [--sanitizer-build]
"""

import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree clean when run by hand

from ardour_tools import Ardour, fail, run, run_scanner, skip_if_sanitized

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "package"))
from staged_install import staged_install  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def default_vst_path(ardour):
    """Ardour's built-in Linux VST search path, read from its library (not our own idea of it)."""
    library = os.path.join(ardour.libdir, "libardour.so")
    strings = subprocess.run(["strings", library], capture_output=True, text=True).stdout.splitlines()
    for line in strings:
        if re.fullmatch(r"(/[\w./-]+:)+/[\w./-]+", line) and "/lxvst" in line and line.endswith("/vst"):
            return line
    fail(f"no default LXVST path found in {library}")


def main(argv):
    skip_if_sanitized(argv)
    build_dir = os.path.abspath(argv[1])
    ardour = Ardour()
    with tempfile.TemporaryDirectory(prefix="tvlm-ardour-install-", ignore_cleanup_errors=True) as root:
        with staged_install(build_dir, "/usr/local", fail) as (stage, _):
            look_up(ardour, root, stage)


def look_up(ardour, root, stage):
    """Ardour, with its default folders and the staged one, must offer and load the installed meter."""
    installed_dir = stage + "/usr/local/lib/vst"
    installed = os.path.join(installed_dir, "TarveloMeter.so")
    if not os.path.isfile(installed):
        fail(f"the install did not write {installed}")

    env = ardour.environment(os.path.join(root, "home"))
    defaults = default_vst_path(ardour)
    env["LXVST_PATH"] = defaults + ":" + installed_dir

    def run_here(command, timeout):
        return run(command, timeout, env=env, cwd=root)

    run_scanner(ardour, installed, run_here)

    with open(os.path.join(HERE, "ardour_install_lookup.lua")) as template:
        script = template.read().replace("@SESSION_DIR@", os.path.join(root, "session"))
    script_path = os.path.join(root, "lookup.lua")
    with open(script_path, "w") as out:
        out.write(script)
    result = run_here([ardour.luasession, script_path], timeout=90)
    output = result.stdout + result.stderr
    found = [line.split(" ", 1)[1] for line in output.splitlines() if line.startswith("TVLM-FOUND ")]
    loaded = [line.split(" ", 1)[1] for line in output.splitlines() if line.startswith("TVLM-LOADED ")]
    if found != [installed]:
        fail(f"Ardour offers Tarvelo Meter from {found}, expected {installed}", output)
    if loaded != ["true"]:
        fail("Ardour found the installed meter but could not load it", output)
    print(f"PASS: Ardour {ardour.major} finds and loads {installed} with its default folders "
          f"({defaults}) kept in LXVST_PATH")


if __name__ == "__main__":
    main(sys.argv)
