"""Finding the installed Ardour tools and giving each test run its own throw-away home.

Shared by the host tests; each test is a script that exits 0 (pass), 1 (fail) or 77 (skipped).
"""

import glob
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from script_test import fail, run, skip  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SECONDS = 3
RESULT = re.compile(r"TVLM-RESULT frames=(\d+) differing=(\d+) first=(-?\d+) channel=(\d) "
                    r"expected=(\S+) got=(\S+)")


def skip_if_sanitized(argv):
    # An instrumented module needs the sanitizer runtime preloaded into the host process.
    if "--sanitizer-build" in argv:
        skip("sanitizer build: Ardour would load an instrumented module")


class Ardour:
    """The newest Ardour found under /usr/lib: its VST2 scanner and its headless Lua session tool."""

    def __init__(self):
        candidates = []
        for scanner in glob.glob("/usr/lib/ardour*/ardour-vst-scanner"):
            libdir = os.path.dirname(scanner)
            match = re.fullmatch(r"ardour(\d+)", os.path.basename(libdir))
            if match:
                candidates.append((int(match.group(1)), libdir))
        if not candidates:
            skip("Ardour is not installed (apt-get install ardour)")
        self.major, self.libdir = max(candidates)
        self.scanner = os.path.join(self.libdir, "ardour-vst-scanner")
        self.luasession = os.path.join(self.libdir, "luasession")
        self.datadir = f"/usr/share/ardour{self.major}"
        self.configdir = f"/etc/ardour{self.major}"
        if not os.access(self.luasession, os.X_OK):
            skip(f"{self.luasession} is missing")

    def environment(self, home):
        """What the package's wrapper scripts set, with every per-user directory under `home`."""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "VST_PATH")}
        for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                          ("XDG_DATA_HOME", "data"), ("XDG_STATE_HOME", "state")):
            env[name] = os.path.join(home, sub)
            os.makedirs(env[name], exist_ok=True)
        library_path = env.get("LD_LIBRARY_PATH")
        env["LD_LIBRARY_PATH"] = self.libdir + (":" + library_path if library_path else "")
        env["ARDOUR_DATA_PATH"] = self.datadir
        env["ARDOUR_CONFIG_PATH"] = self.configdir
        env["ARDOUR_DLL_PATH"] = self.libdir
        env["VAMP_PATH"] = os.path.join(self.libdir, "vamp")
        env["LXVST_PATH"] = os.path.join(home, "vst")
        return env

    def user_config_dir(self, env):
        return os.path.join(env["XDG_CONFIG_HOME"], f"ardour{self.major}")

    def vst_cache_dir(self, env):
        return os.path.join(env["XDG_CACHE_HOME"], f"ardour{self.major}", "vst")


class Workspace:
    """A temporary home with the module copied into its own plug-in folder; removed on exit."""

    def __init__(self, ardour, module):
        if not os.path.isfile(module):
            fail(f"module not found: {module}")
        self.ardour = ardour
        self.scratch = tempfile.TemporaryDirectory(prefix="tvlm-ardour-", ignore_cleanup_errors=True)
        self.root = self.scratch.name
        self.env = ardour.environment(self.root)
        os.makedirs(self.env["LXVST_PATH"])
        self.module = os.path.join(self.env["LXVST_PATH"], os.path.basename(module))
        shutil.copy2(module, self.module)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.scratch.cleanup()
        return False

    def run(self, command, timeout):
        return run(command, timeout, env=self.env, cwd=self.root)

    def prepare_sessions(self):
        """The module scanned and listed by Ardour; the Lua test source and checker where Ardour
        looks for the user's scripts."""
        result, found = self.scan()
        if not any(info.get("name") == "Tarvelo Meter" for info in found):
            fail("Ardour's scanner did not list Tarvelo Meter", result.stdout + result.stderr)
        scripts = os.path.join(self.ardour.user_config_dir(self.env), "scripts")
        os.makedirs(scripts, exist_ok=True)
        for name in ("tvlm_test_source.lua", "tvlm_test_checker.lua"):
            shutil.copy(os.path.join(HERE, name), scripts)

    def scan(self):
        """Runs Ardour's VST2 scanner on the module; answers the attributes of each effect it cached."""
        result = run_scanner(self.ardour, self.module, self.run)
        import xml.etree.ElementTree as ElementTree

        found = []
        for cache in glob.glob(os.path.join(self.ardour.vst_cache_dir(self.env), "*.v2i")):
            for info in ElementTree.parse(cache).getroot().iter("VST2Info"):
                found.append(dict(info.attrib))
        return result, found


def run_scanner(ardour, module, run):
    """Ardour's VST2 scanner on the module, through run(command, timeout); fails unless it succeeds."""
    result = run([ardour.scanner, "-f", "-v", module], timeout=60)
    if result.returncode != 0:
        fail(f"the scanner exited with status {result.returncode}", result.stdout + result.stderr)
    return result


def run_session(work, ardour, name, mode, dut, rate, buffer, parameters):
    """Runs session_check.lua once; `parameters` are the (name, value) pairs Ardour must read from the
    meter. A reload opens the session its create run saved; with the meter, every run saves."""
    session_dir = os.path.join(work.root, f"session-{dut}-{rate}-{buffer}")
    with open(os.path.join(HERE, "session_check.lua")) as template:
        script = (template.read().replace("@MODE@", mode).replace("@DUT@", dut).replace("@SESSION_DIR@", session_dir)
                  .replace("@SECONDS@", str(SECONDS)).replace("@RATE@", str(rate))
                  .replace("@BUFFER@", str(buffer)))
    script_path = os.path.join(work.root, f"check-{mode}-{dut}-{rate}-{buffer}.lua")
    with open(script_path, "w") as out:
        out.write(script)
    result = work.run([ardour.luasession, script_path], timeout=SECONDS + 60)
    output = result.stdout + result.stderr
    engine = [line.split()[1:] for line in output.splitlines() if line.startswith("TVLM-ENGINE")]
    if engine != [[str(rate), str(buffer)]]:
        fail(f"{name}: the session runs at {engine}, expected {rate} Hz and {buffer} frames", output)
    chain = [line.split(" ", 2)[2] for line in output.splitlines() if line.startswith("TVLM-CHAIN")]
    if dut == "meter":
        read = [(line.split(" ", 3)[3], float(line.split(" ", 3)[2]))
                for line in output.splitlines() if line.startswith("TVLM-PARAM")]
        if read != parameters:
            fail(f"{name}: Ardour reads the parameters as {read}, expected {parameters}")
    match = RESULT.search(output)
    if not match:
        fail(f"{name}: the session did not report a result", output)
    frames, differing, first, channel = (int(v) for v in match.groups()[:4])
    expected, got = match.group(5), match.group(6)
    if frames < SECONDS * rate:
        fail(f"{name}: only {frames} frames reached the checker, expected {SECONDS * rate}", output)
    return chain, frames, differing, first, channel, expected, got, output
