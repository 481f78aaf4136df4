"""A Wine prefix, and the X windows the Windows window, installer and LMMS tests look at.

The tests of one build share its prefix, one at a time (CTest's resource lock): Wine's desktop
process belongs to the display it was started on, so each test ends the prefix's processes.
"""

import fcntl
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import script_test  # noqa: E402
from script_test import Checks, Xvfb, fail, settle, skip  # noqa: E402,F401


def require(*programs):
    script_test.require(*programs, hint="see scripts/packages/windows-ui.txt")


def windows_path(path):
    """The path as a Windows program under Wine sees it (drive Z: is the Unix root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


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
    ids = []

    def found():
        ids[:] = subprocess.run(["xdotool", "search", "--name", name], env=dict(os.environ, DISPLAY=display),
                                capture_output=True, text=True).stdout.split()
        return bool(ids)
    return int(ids[0]) if settle(found, timeout) else None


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
