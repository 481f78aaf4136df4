"""Finding the installed Ardour tools and giving each test run its own throw-away home.

Shared by the host tests; each test is a script that exits 0 (pass), 1 (fail) or 77 (skipped).
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
SECONDS = 3
RESULT = re.compile(r"TVLM-RESULT frames=(\d+) differing=(\d+) first=(-?\d+) channel=(\d) "
                    r"expected=(\S+) got=(\S+)")


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def fail(reason):
    print(f"FAIL: {reason}")
    sys.exit(1)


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
        self.root = tempfile.mkdtemp(prefix="tvlm-ardour-")
        self.env = ardour.environment(self.root)
        os.makedirs(self.env["LXVST_PATH"])
        self.module = os.path.join(self.env["LXVST_PATH"], os.path.basename(module))
        shutil.copy2(module, self.module)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def run(self, command, timeout):
        try:
            return subprocess.run(command, env=self.env, cwd=self.root, stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            fail(f"{os.path.basename(command[0])} did not finish within {timeout} s")

    def install_test_scripts(self):
        """The Lua test source and checker, where Ardour looks for the user's scripts."""
        scripts = os.path.join(self.ardour.user_config_dir(self.env), "scripts")
        os.makedirs(scripts, exist_ok=True)
        for name in ("tvlm_test_source.lua", "tvlm_test_checker.lua"):
            shutil.copy(os.path.join(HERE, name), scripts)

    def scan(self):
        """Runs Ardour's VST2 scanner on the module; answers the attributes of each effect it cached."""
        result = self.run([self.ardour.scanner, "-f", "-v", self.module], timeout=60)
        if result.returncode != 0:
            print(result.stdout + result.stderr)
            fail(f"the scanner exited with status {result.returncode}")
        import xml.etree.ElementTree as ElementTree

        found = []
        for cache in glob.glob(os.path.join(self.ardour.vst_cache_dir(self.env), "*.v2i")):
            for info in ElementTree.parse(cache).getroot().iter("VST2Info"):
                found.append(dict(info.attrib))
        return result, found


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
        print(output)
        fail(f"{name}: the session runs at {engine}, expected {rate} Hz and {buffer} frames")
    chain = [line.split(" ", 2)[2] for line in output.splitlines() if line.startswith("TVLM-CHAIN")]
    if dut == "meter":
        read = [(line.split(" ", 3)[3], float(line.split(" ", 3)[2]))
                for line in output.splitlines() if line.startswith("TVLM-PARAM")]
        if read != parameters:
            fail(f"{name}: Ardour reads the parameters as {read}, expected {parameters}")
    match = RESULT.search(output)
    if not match:
        print(output)
        fail(f"{name}: the session did not report a result")
    frames, differing, first, channel = (int(v) for v in match.groups()[:4])
    expected, got = match.group(5), match.group(6)
    if frames < SECONDS * rate:
        print(output)
        fail(f"{name}: only {frames} frames reached the checker, expected {SECONDS * rate}")
    return chain, frames, differing, first, channel, expected, got, output
