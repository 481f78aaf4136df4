"""The Windows module's editor in a real Win32 parent window under Wine and Xvfb.

editor_window_test.py <tvlm_winui_host.exe> <TarveloMeter.dll> <wine prefix> <output folder>

The cross-built host opens the editor into its window at the screen's corner; the picture is read
back from the X server and compared pixel for pixel with the headless rendering of the same code;
xdotool clicks the controls; the option menu's list, the open/close cycles with audio running and
the editor's rest while it cannot be seen are checked through the same host.
"""

import os
import queue
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_tools  # noqa: E402
from wine_tools import Checks, settle  # noqa: E402
import xwd  # noqa: E402

WIDTH, HEIGHT = 157, 645
PARAM_CALIBRATION, PARAM_KXX, PARAM_NOISE = 0, 2, 5


class Host:
    def __init__(self, wine, exe, dll):
        self.prefix = wine.prefix
        self.program = os.path.basename(exe).encode()
        self.process = wine.start([exe, wine_tools.windows_path(dll)], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        line = self._answer("start", 120)
        if line != "ready":
            wine_tools.fail(f"the host did not open the editor: {line!r}")

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())
        self.lines.put(None)

    def _answer(self, command, timeout):
        try:
            line = self.lines.get(timeout=timeout)
        except queue.Empty:
            self.process.kill()
            wine_tools.fail(f"no answer from the host to {command!r} in {timeout} s")
        if line is None:
            wine_tools.fail(f"the host ended during {command!r}")
        return line

    def ask(self, command, timeout=60):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return self._answer(command, timeout)

    def processes(self):
        """The Unix processes of the host program in our prefix: Wine may start a 64-bit program
        through start.exe, as a process of its own that is not our child."""
        found = set()
        marker = ("WINEPREFIX=" + self.prefix).encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    command = f.read()
                with open(f"/proc/{entry}/environ", "rb") as f:
                    environment = f.read().split(b"\0")
            except OSError:
                continue
            if self.program in command and b"start.exe" not in command and marker in environment:
                found.add(int(entry))
        return found

    def threads(self):
        """The Linux thread ids of the host's processes (a Windows thread is one of them under Wine)."""
        found = set()
        for pid in self.processes():
            try:
                found.update(int(task) for task in os.listdir(f"/proc/{pid}/task"))
            except OSError:
                continue
        return found

    @staticmethod
    def sleeps(threads):
        """How often the threads have gone to sleep (waited, been put to sleep) so far, as the kernel
        counts it: a thread that sleeps once and is never woken counts one."""
        total = 0
        for tid in threads:
            try:
                with open(f"/proc/{tid}/status") as f:
                    for line in f:
                        if line.startswith("voluntary_ctxt_switches:"):
                            total += int(line.split()[1])
            except OSError:
                pass
        return total

    def param(self, index):
        return float(self.ask(f"param {index}").split()[1])

    def quit(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            self.process.wait(timeout=30)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.process.kill()


def reddish(p):
    return (p >> 16) & 0xFF > 150 and (p >> 8) & 0xFF < 110


def red_pixels(rows, x, y):
    return sum(1 for j in range(y, y + 14) for i in range(x, x + 27) if reddish(rows[j][i]))


def lit_bar_pixels(rows):
    """Bright pixels in the four bars' columns (LEDs lit above their dark unlit picture)."""
    count = 0
    for x0, x1 in ((9, 20), (33, 44), (64, 75), (88, 99)):
        for y in range(90, 575):
            for x in range(x0, x1):
                p = rows[y][x]
                if max((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) > 170:
                    count += 1
    return count


def main(argv):
    if len(argv) != 5:
        print(__doc__)
        return 2
    exe, dll, prefix, out = argv[1:]
    wine_tools.require("Xvfb", "xdotool", "xwd", "xwininfo")
    os.makedirs(out, exist_ok=True)
    server = wine_tools.Xvfb()
    wine = wine_tools.Wine(prefix, server.display)
    host = None
    checks = Checks()
    try:
        host = Host(wine, exe, dll)
        window = wine_tools.find_window(server.display, "Tarvelo Meter test host")
        if window is None:
            wine_tools.fail("the host's window is not on the X server")
        display = server.display

        def capture():
            return xwd.capture(display, window=window)

        def click(x, y):
            wine_tools.xdotool(display, "mousemove", "--sync", str(x), str(y), "click", "1")
            time.sleep(0.3)

        # The picture on the screen is the headless rendering, pixel for pixel.
        time.sleep(0.3)
        shown = capture()
        xwd.write_png(os.path.join(out, "editor-wine.png"), shown)
        reference_file = os.path.join(out, "editor-headless.argb")
        checks.expect(host.ask("reference " + wine_tools.windows_path(reference_file)) == "ok",
                      "the host renders the headless reference")
        with open(reference_file, "rb") as f:
            words = struct.unpack(f"<{WIDTH * HEIGHT}I", f.read())
        differing = sum(1 for y in range(HEIGHT) for x in range(WIDTH)
                        if shown[y][x] != words[y * WIDTH + x] & 0xFFFFFF)
        checks.expect(differing == 0, f"window and headless rendering differ in {differing} pixels")

        # Clicks reach the controls.
        click(121 + 22, 507 + 5)
        checks.expect(settle(lambda: host.param(PARAM_CALIBRATION) == 1.0), "the calibration selector's upper arrow selects L")
        click(121 + 22, 507 + 17)
        checks.expect(settle(lambda: host.param(PARAM_CALIBRATION) == 0.0), "its lower arrow goes back to Off")
        click(134, 208 + 8)
        checks.expect(settle(lambda: host.param(PARAM_KXX) == 2.0), "the K14 button selects K14")
        click(136, 208 + 10)
        checks.expect(settle(lambda: host.param(PARAM_KXX) == 0.0), "the lit K14 button again leaves the plain scale")

        # The wheel moves the selector one entry a notch; a fine-grained wheel's fractions add up.
        wine_tools.xdotool(display, "mousemove", "--sync", "143", "512", "click", "4")
        time.sleep(0.3)
        checks.expect(settle(lambda: host.param(PARAM_CALIBRATION) == 1.0), "a notch of the wheel up over the selector selects L")
        for step in range(3):
            host.ask("wheel 143 512 -40")
            if step < 2:
                checks.expect(host.param(PARAM_CALIBRATION) == 1.0, f"{40 * (step + 1)}/120 of a notch changes nothing")
        checks.expect(host.param(PARAM_CALIBRATION) == 0.0, "three thirds of a notch down take one step back to Off")

        host.ask("audio overs")
        time.sleep(0.6)
        host.ask("audio off")
        time.sleep(0.3)
        def lamps_lit():
            lamps = capture()
            return red_pixels(lamps, 6, 40) > 40 and red_pixels(lamps, 86, 40) > 40

        def lamps_out():
            lamps = capture()
            return red_pixels(lamps, 6, 40) < 10 and red_pixels(lamps, 86, 40) < 10

        checks.expect(settle(lamps_lit), "overs light both clip lamps")
        click(19, 47)
        checks.expect(settle(lamps_out),
                      "a click on the left lamp puts both out")

        # The option menu's list: a pop-up window at the menu's top edge, as drawn on X11.
        noise = host.param(PARAM_NOISE)
        def open_list():
            return [w for w in wine_tools.top_level_windows(display)
                    if w[1:3] == (122, 86) and wine_tools.viewable(display, w[0])]

        click(130, 92)
        settle(lambda: bool(open_list()))
        popup = open_list()
        checks.expect(len(popup) == 1, "the option menu opens its list at the menu's top-left corner")
        if popup:
            ident, _, _, width, height = popup[0]
            picture = xwd.capture(display, window=ident)
            xwd.write_png(os.path.join(out, "option-list-wine.png"), picture)
            checks.expect(height == 2 + 4 * 18 + 7, f"the list is 4 entries and a separator high ({height})")
            checks.expect(picture[0][0] == 0x767676 and picture[height // 2][width - 3] == 0xF2F2F2,
                          "the list has its border and background")
        # Keys go to the window with the X input focus: the host's, as on a desktop.
        wine_tools.xdotool(display, "windowfocus", "--sync", str(window))
        wine_tools.xdotool(display, "key", "Escape")
        checks.expect(settle(lambda: not open_list()), "Escape closes the list")
        checks.expect(host.param(PARAM_NOISE) == noise, "Escape chooses nothing")
        click(130, 92)
        settle(lambda: bool(open_list()))
        # Away from the list nothing is highlighted; Down then lights the first entry.
        wine_tools.xdotool(display, "mousemove", "--sync", "140", "400")
        wine_tools.xdotool(display, "windowfocus", "--sync", str(window))
        wine_tools.xdotool(display, "key", "--delay", "100", "Down", "Return")
        time.sleep(0.3)
        checks.expect(settle(lambda: host.param(PARAM_NOISE) != noise), "Down and Return choose the first entry, BP Noise")
        click(130, 92)
        settle(lambda: bool(open_list()))
        click(122 + 30, 86 + 10)
        checks.expect(settle(lambda: host.param(PARAM_NOISE) == noise), "a click on BP Noise in the list toggles it back")

        # Open and close a hundred times while audio runs.
        host.ask("audio overs")
        answer = host.ask("cycles 100").split()
        checks.expect(answer[0] == "cycles" and answer[1] == "100", f"100 open/close cycles ({' '.join(answer)})")
        if len(answer) == 4:
            grown = int(answer[3]) - int(answer[2])
            checks.expect(grown < 8 * 1024, f"resident memory grew by {grown} KiB over the cycles")

        # The host destroys its window under the open editor, closes the editor, opens it anew.
        checks.expect(host.ask("orphan") == "ok", "the editor survives its parent window and opens again")
        window = wine_tools.find_window(display, "Tarvelo Meter test host")
        click(134, 168 + 8)
        checks.expect(settle(lambda: host.param(PARAM_KXX) == 1.0), "in the new window the K20 button works")

        # Rest while the editor cannot be seen: its refresh worker, which paints the bars many times
        # a second while they show, sleeps until they show again, with audio running. The worker is
        # the thread the editor starts as it opens; the kernel counts every time a thread sleeps, so
        # a resting worker's count stands still. (The UI thread's look whether the window can be
        # seen goes on: it is how the editor knows when to wake.)
        host.ask("audio overs")
        host.ask("close")
        before = host.threads()
        host.ask("open")
        worker = host.threads() - before
        checks.expect(bool(worker), f"the editor starts its refresh worker as it opens (threads {sorted(worker)})")

        def sleeps_during(seconds):
            start = host.sleeps(worker)
            time.sleep(seconds)
            return host.sleeps(worker) - start

        shown = sleeps_during(1.0)
        checks.expect(shown >= 10, f"shown, the worker wakes to paint ({shown} times in a second)")
        for hide, unhide in (("hide", "show"), ("minimise", "restore"), ("cover", "uncover")):
            host.ask(hide)
            # The editor looks whether it can be seen every 40 ms; a loaded machine may take longer.
            checks.expect(settle(lambda: sleeps_during(0.5) == 0, 10.0),
                          f"{hide}: the worker rests (half a second without waking)")
            host.ask(unhide)
            checks.expect(settle(lambda: sleeps_during(0.2) > 0), f"{unhide}: the worker wakes again")
        host.ask("audio off")

        # The picture is current the moment the editor shows again.
        time.sleep(3.5)  # the bars fall back to empty
        host.ask("minimise")
        host.ask("audio overs")
        time.sleep(1.0)
        host.ask("restore")
        time.sleep(0.1)
        first = capture()
        xwd.write_png(os.path.join(out, "editor-wine-restored.png"), first)
        host.ask("audio off")
        checks.expect(lit_bar_pixels(first) > 200,
                      f"restored while audio runs, the bars show it at once ({lit_bar_pixels(first)} lit pixels)")
    finally:
        if host:
            host.quit()
        wine.end()
        server.stop()
    checks.finish()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
