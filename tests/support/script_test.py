"""What the tests written as Python scripts share: how they end, the tools they need, the
programs they run with bounded waits, and a private Xvfb server.

Each test is a script that exits 0 (pass), 1 (fail) or 77 (skipped: a tool is not installed,
CTest's SKIP_RETURN_CODE). A script finds this module through its own path:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import time

SKIP = 77


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def fail(reason, output=None):
    """Ends the test as failed; output (what a program printed) goes first, to show why."""
    if output:
        print(output)
    print(f"FAIL: {reason}")
    sys.exit(1)


def require(*programs, hint=None):
    """Skips the test unless every program is on the PATH."""
    for program in programs:
        if not shutil.which(program):
            skip(f"{program} is not installed" + (f"; {hint}" if hint else ""))


def run(command, timeout, **kwargs):
    """Runs command to its end with its output captured as text and no input; a command that is
    still running after timeout seconds fails the test."""
    try:
        return subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout,
                              **kwargs)
    except subprocess.TimeoutExpired:
        fail(f"{os.path.basename(command[0])} did not finish within {timeout} s")


def stop(process, timeout=5, group=False):
    """Asks a process started with Popen to end (with group, every process of its session), and
    kills what has not ended within timeout seconds."""
    def send(sig):
        try:
            if group:
                os.killpg(process.pid, sig)
            elif process.poll() is None:
                process.send_signal(sig)
        except ProcessLookupError:
            pass
    send(signal.SIGTERM)
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        send(signal.SIGKILL)
        process.wait()


def settle(condition, timeout=5.0, step=0.1):
    """Whether condition() comes true within timeout seconds: a loaded machine may take a while to
    deliver a click through the X server, or a program to show its window."""
    end = time.monotonic() + timeout
    while True:
        if condition():
            return True
        if time.monotonic() > end:
            return False
        time.sleep(step)


class Checks:
    """Checks that all run, each reported as it is made; the test fails at the end if any did."""

    def __init__(self):
        self.failures = []

    def expect(self, condition, message):
        print(("ok:   " if condition else "FAIL: ") + message)
        if not condition:
            self.failures.append(message)

    def finish(self):
        if self.failures:
            fail(f"{len(self.failures)} checks failed")
        print("PASS")


class Xvfb:
    """An X server of our own on a display it picks itself (free of every other server's), ready
    when this returns."""

    def __init__(self, width=800, height=800):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        # It writes its display number and a newline once it accepts connections.
        number = b""
        with os.fdopen(read_end, "rb", buffering=0) as announced:
            while not number.endswith(b"\n") and select.select([announced], [], [], 10.0)[0]:
                chunk = announced.read(16)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            stop(self.process)
            fail("could not start Xvfb")
        self.display = ":" + number.decode().strip()

    def stop(self):
        stop(self.process)
