"""`cmake --install` of a build into a scratch root, for the tests that check what an install writes.

The install step rewrites the build's install_manifest.txt; the one from a real install survives.
"""

import contextlib
import os
import shutil
import subprocess
import tempfile


@contextlib.contextmanager
def staged_install(build_dir, prefix, fail):
    """Installs under a fresh DESTDIR; yields (stage, env with DESTDIR); removes it all afterwards."""
    manifest = os.path.join(build_dir, "install_manifest.txt")
    kept = manifest + ".before-test"
    if os.path.exists(manifest):
        shutil.copy2(manifest, kept)
    stage = tempfile.mkdtemp(prefix="tvlm-install-")
    env = dict(os.environ, DESTDIR=stage)
    try:
        result = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix], env=env,
                                capture_output=True, text=True, stdin=subprocess.DEVNULL)
        if result.returncode != 0:
            print(result.stdout + result.stderr)
            fail("cmake --install failed")
        yield stage, env
    finally:
        shutil.rmtree(stage, ignore_errors=True)
        if os.path.exists(kept):
            os.replace(kept, manifest)
        elif os.path.exists(manifest):
            os.remove(manifest)
