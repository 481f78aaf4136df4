#!/usr/bin/env python3
"""Debian's LMMS (32-bit, VST through Wine) keeps the meter's stored state in a project.

A project with a tone and the meter in the track's effect chain, its state stored as LMMS stores
it (the chunk, base64, in the effect's controls): K-14, Leq(A) off, overs 5, peak hold on, plain
noise, calibration L/R, a program name. Rendered, every sample equals the render of the same
project without the meter (calibration came back off, the audio passed). Opened in LMMS's window and
saved by LMMS itself (its Save button, on a private Xvfb), the project's chunk holds the same state
with calibration off and the name, and that saved project renders the same samples again.

Usage: lmms_session_test.py DLL
"""

import base64
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from script_test import Xvfb, fail, require, run, stop  # noqa: E402

STORED = [3.0, 4.0, 2.0, 1.0, 1.0, 0.0]
RESTORED = [0.0] + STORED[1:]
NAME = "LMMS K14"


def program_file(values, name):
    """A VST 2 program file: 'CcnK', size, 'FxCk', version 1, id 'TVLM', version 2000, six values."""
    return (struct.pack(">4sI4sI4sII", b"CcnK", 72, b"FxCk", 1, b"TVLM", 2000, len(values)) +
            name.encode().ljust(28, b"\0") + struct.pack(">6f", *values))


def project(dll, chunk):
    effect = "" if chunk is None else f"""
            <effect autoquit="0" gate="0" wet="1" name="vsteffect" on="1" syncmode="0">
              <vsteffectcontrols plugin="{dll}" chunk="{base64.b64encode(chunk).decode()}" program="0"/>
              <key><attribute name="file" value="{dll}"/></key>
            </effect>"""
    count = 0 if chunk is None else 1
    return f"""<?xml version="1.0"?>
<!DOCTYPE lmms-project>
<lmms-project version="1.0" creator="LMMS" creatorversion="1.2.2" type="song">
  <head timesig_numerator="4" mastervol="100" timesig_denominator="4" bpm="140" masterpitch="0"/>
  <song>
    <trackcontainer width="600" x="5" y="5" maximized="0" height="300" visible="1" type="song" minimized="0">
      <track muted="0" type="0" name="Osc" solo="0">
        <instrumenttrack pan="0" fxch="0" pitchrange="1" pitch="0" basenote="57" vol="100">
          <instrument name="tripleoscillator"><tripleoscillator/></instrument>
          <fxchain enabled="{count}" numofeffects="{count}">{effect}
          </fxchain>
        </instrumenttrack>
        <pattern steps="16" muted="0" type="0" name="" pos="0" len="192">
          <note pan="0" key="57" vol="100" pos="0" len="192"/>
        </pattern>
      </track>
    </trackcontainer>
    <fxmixer width="543" x="5" y="310" maximized="0" height="333" visible="1" minimized="0">
      <fxchannel num="0" muted="0" volume="1" name="Master"><fxchain enabled="0" numofeffects="0"/></fxchannel>
    </fxmixer>
  </song>
</lmms-project>
"""


def settings(home):
    work = os.path.join(home, "lmms")
    os.makedirs(work, exist_ok=True)
    # Configured already, so no first-start questions; audio to nowhere.
    return f"""<?xml version="1.0"?>
<!DOCTYPE lmms-config-file>
<lmms version="1.2.2">
  <app nomsgaftersetup="1" openlastproject="0" language="en" configured="1" nommpz="1" disablebackup="1"/>
  <mixer audiodev="Dummy (no sound output)" framesperaudiobuffer="256" hqaudio="0" mididev="Dummy (no MIDI support)"/>
  <paths workingdir="{work}/" vstdir="{work}/" laddir="{work}/" sf2dir="{work}/" gigdir="{work}/"
         stkdir="/usr/share/stk/rawwaves/" artwork="data:/themes/default/" backgroundartwork="" defaultsf2=""/>
  <ui vstembedmethod="none" enableautosave="0" disableautoquit="1" syncvstplugins="1"/>
</lmms>
"""


def samples(path):
    import wave

    with wave.open(path) as w:
        return w.getnchannels(), w.getframerate(), w.readframes(w.getnframes())


def stored_chunk(path):
    match = re.search(r'vsteffectcontrols[^>]*chunk="([^"]+)"', open(path).read())
    return base64.b64decode(match.group(1)) if match else None


def main(argv):
    dll = os.path.abspath(argv[1])
    require("lmms", "wine", "Xvfb", "xdotool")
    if not os.path.isfile(dll):
        fail(f"module not found: {dll}")
    with tempfile.TemporaryDirectory(prefix="tvlm-lmms-", ignore_cleanup_errors=True) as root:
        server = Xvfb(1280, 800)
        try:
            session(dll, root, server.display)
        finally:
            server.stop()


def session(dll, root, display):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WINEPREFIX")}
    env.update(HOME=os.path.join(root, "home"), DISPLAY=display, WINEDEBUG="-all",
               XDG_RUNTIME_DIR=os.path.join(root, "run"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    os.makedirs(env["HOME"])
    with open(os.path.join(env["HOME"], ".lmmsrc.xml"), "w") as out:
        out.write(settings(env["HOME"]))
    lmms = ["lmms"] + (["--allowroot"] if os.geteuid() == 0 else [])

    def render(name):
        out = os.path.join(root, name + ".wav")
        result = run(lmms + ["render", os.path.join(root, name + ".mmp"), "-o", out, "-f", "wav"], timeout=240,
                     env=env, cwd=root)
        if result.returncode != 0 or not os.path.isfile(out):
            fail(f"LMMS did not render {name}.mmp (status {result.returncode})", result.stdout + result.stderr)
        return result.stdout + result.stderr, samples(out)

    for name, chunk in (("plain", None), ("meter", program_file(STORED, NAME))):
        with open(os.path.join(root, name + ".mmp"), "w") as out:
            out.write(project(dll, chunk))
    _, plain = render("plain")
    log, metered = render("meter")
    if "unique ID: TVLM" not in log:
        fail("LMMS did not load the meter", log)
    if metered != plain:
        fail("the render through the stored meter state differs from the render without the meter")
    print(f"render: {len(plain[2]) // 2} samples through the meter equal those without it")

    # Reopened in LMMS's window and saved there: LMMS asks the meter for its state again.
    shutil.copy(os.path.join(root, "meter.mmp"), os.path.join(root, "saved.mmp"))
    saved = os.path.join(root, "saved.mmp")
    before = os.stat(saved).st_mtime_ns
    gui = subprocess.Popen(lmms + [saved], env=env, cwd=root, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        deadline = time.time() + 120
        while os.stat(saved).st_mtime_ns == before and time.time() < deadline and gui.poll() is None:
            time.sleep(5)
            # The main window's Save button, top left of a window at the screen's origin.
            subprocess.run(["xdotool", "mousemove", "134", "36", "click", "1"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        stop(gui, timeout=20, group=True)
    if os.stat(saved).st_mtime_ns == before:
        fail("LMMS's window did not save the project")
    chunk = stored_chunk(saved)
    wanted = program_file(RESTORED, NAME)
    if chunk != wanted:
        fail(f"LMMS saved the chunk {chunk.hex() if chunk else None}, expected {wanted.hex()}")
    print("reopened in LMMS and saved: K-14, Leq(A) off, overs 5, peak hold on, plain noise, calibration "
          f"off, \"{NAME}\"")
    _, again = render("saved")
    if again != plain:
        fail("the project LMMS saved renders differently")
    print("PASS: LMMS keeps the meter's state in its project; renders pass the audio unchanged")


if __name__ == "__main__":
    main(sys.argv)
