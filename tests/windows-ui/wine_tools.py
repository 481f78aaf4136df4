"""A private Xvfb server and a Wine prefix for the Windows window, installer and LMMS tests.

Each test is a script that exits 0 (pass), 1 (fail) or 77 (skipped: a tool is not installed).
The tests of one build share its prefix, one at a time (CTest's resource lock): Wine's desktop
process belongs to the display it was started on, so each test ends the prefix's processes.
"""

import fcntl
import os
import re
import shutil
import subprocess
import sys
import time

SKIP = 77


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def fail(reason):
    print(f"FAIL: {reason}")
    sys.exit(1)


def require(*programs):
    for program in programs:
        if not shutil.which(program):
            skip(f"{program} is not installed; see scripts/packages/windows-ui.txt")


def windows_path(path):
    """The path as a Windows program under Wine sees it (drive Z: is the Unix root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Xvfb:
    def __init__(self, width=800, height=800):
        self.process = None
        for number in range(120 + os.getpid() % 300, 1000):
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            self.display = f":{number}"
            self.process = subprocess.Popen(
                ["Xvfb", self.display, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(200):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    break
                if self.process.poll() is not None:
                    break
                time.sleep(0.025)
            if self.process.poll() is None:
                return
        fail("could not start Xvfb")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)


class Wine:
    """Wine on one prefix, made on first use, shown on one X display."""

    def __init__(self, prefix, display, arch="win64"):
        require("wine", "wineserver")
        self.prefix = os.path.abspath(prefix)
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": self.prefix,
            "WINEDEBUG": "-all",
            # No Mono or Gecko installers, no desktop menu entries.
            "WINEDLLOVERRIDES": "mscoree=;mshtml=;winemenubuilder.exe=d",
            "DISPLAY": display,
        })
        self.env.pop("WAYLAND_DISPLAY", None)
        if arch == "win32":
            self.env["WINEARCH"] = "win32"
        os.makedirs(os.path.dirname(self.prefix), exist_ok=True)
        with open(self.prefix + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not os.path.exists(os.path.join(self.prefix, ".tvlm-ready")):
                os.makedirs(self.prefix, exist_ok=True)
                subprocess.run(["wineboot", "--init"], env=self.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=300)
                self.wait()
                open(os.path.join(self.prefix, ".tvlm-ready"), "w").close()
        self.end()  # a desktop process left on another display would take our windows

    def run(self, args, **kwargs):
        return subprocess.run(["wine"] + args, env=self.env, **kwargs)

    def start(self, args, **kwargs):
        return subprocess.Popen(["wine"] + args, env=self.env, **kwargs)

    def wait(self):
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=300)

    def end(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=120)

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def registry_value(self, key, name, view):
        """A registry value as `reg query` shows it in the 32- or 64-bit view, None when absent."""
        result = self.run(["reg", "query", key, "/v", name, f"/reg:{view}"], capture_output=True, text=True,
                          timeout=120)
        for line in result.stdout.splitlines():
            fields = line.strip().split(None, 2)
            if len(fields) == 3 and fields[0] == name:
                return fields[2]
        return None

    def registry_key_exists(self, key, view):
        result = self.run(["reg", "query", key, f"/reg:{view}"], capture_output=True, text=True, timeout=120)
        return result.returncode == 0


def xdotool(display, *args):
    subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=display), check=True, timeout=60,
                   stdout=subprocess.DEVNULL)


def find_window(display, name, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        found = subprocess.run(["xdotool", "search", "--name", name], env=dict(os.environ, DISPLAY=display),
                               capture_output=True, text=True)
        ids = found.stdout.split()
        if ids:
            return int(ids[0])
        time.sleep(0.1)
    return None


def top_level_windows(display):
    """(id, x, y, width, height) of the root window's children, top of the stack first."""
    listing = subprocess.run(["xwininfo", "-root", "-children", "-display", display], capture_output=True,
                             text=True, check=True).stdout
    windows = []
    for line in listing.splitlines():
        match = re.match(r"\s*(0x[0-9a-f]+) .*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s", line + " ")
        if match:
            ident, width, height, x, y = match.groups()
            windows.append((int(ident, 16), int(x), int(y), int(width), int(height)))
    return windows


def viewable(display, window):
    """Whether the X window is mapped with all its ancestors (Wine makes a window's X window
    when it creates it, and maps it when it shows it)."""
    info = subprocess.run(["xwininfo", "-id", str(window), "-display", display], capture_output=True, text=True)
    return "IsViewable" in info.stdout
