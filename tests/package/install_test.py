#!/usr/bin/env python3
"""`cmake --install` into a staged root, then the uninstall target: the manifest lists every file
the install wrote (the help setting included), and uninstalling leaves none of them behind.

Usage: install_test.py BUILD_DIR
"""

import os
import subprocess
import sys

from staged_install import staged_install

PREFIX = "/usr/local"


def fail(reason):
    print(f"FAIL: {reason}")
    sys.exit(1)


def run(command, env):
    result = subprocess.run(command, env=env, capture_output=True, text=True, stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        print(result.stdout + result.stderr)
        fail(f"{' '.join(command)} exited with status {result.returncode}")
    return result.stdout


def files_under(root):
    return {os.path.join(folder, name) for folder, _, names in os.walk(root) for name in names}


def main(argv):
    build_dir = os.path.abspath(argv[1])
    manifest = os.path.join(build_dir, "install_manifest.txt")
    with staged_install(build_dir, PREFIX, fail) as (stage, env):
        written = files_under(stage)
        expected = {stage + PREFIX + "/lib/vst/TarveloMeter.so",
                    stage + PREFIX + "/share/doc/tarvelo-meter/manual/index.html",
                    stage + "/etc/tarvelo/tarvelo-meter.conf"}
        if not expected <= written:
            fail(f"the install did not write {sorted(expected - written)}")
        with open(stage + "/etc/tarvelo/tarvelo-meter.conf") as conf:
            if f"Help_file={PREFIX}/share/doc/tarvelo-meter/manual/index.html" not in conf.read().splitlines():
                fail("the help setting does not name the installed manual")
        with open(manifest) as listed:
            listed = {stage + path for path in listed.read().split("\n") if path}
        if listed != written:
            fail(f"manifest and install differ: unlisted {sorted(written - listed)}, "
                 f"listed but not written {sorted(listed - written)}")

        run(["cmake", "--build", build_dir, "--target", "uninstall"], env)
        left = files_under(stage)
        if left:
            fail(f"uninstall left {sorted(left)}")
        for ours in ("/etc/tarvelo", PREFIX + "/share/doc/tarvelo-meter"):
            if os.path.exists(stage + ours):
                fail(f"uninstall left the folder {ours}")
        print(f"PASS: {len(written)} files installed, listed and removed again")


if __name__ == "__main__":
    main(sys.argv)
