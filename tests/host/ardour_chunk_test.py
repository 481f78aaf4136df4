#!/usr/bin/env python3
"""A headless Ardour session keeps the meter's settings: saved, closed and reopened.

A session with the meter is created and saved; its stored state (the program chunk, base64 in the
session file, the way Ardour writes it) must be the meter's program file with the defaults. The
chunk is then replaced with a non-default program (K-14, Leq(A) off, overs 5, peak hold on, plain
noise, calibration on, a program name) and the session reopened: Ardour must read the non-default
values back through the plug-in's get-parameter, with calibration off and every sample of the audio
passing unchanged. That session is saved by Ardour itself, closed and reopened once more, and the
chunk Ardour stored the second time must hold the same program, name included.

Usage: ardour_chunk_test.py MODULE [--sanitizer-build]
"""

import base64
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # keep the source tree clean when run by hand

from ardour_tools import Ardour, Workspace, fail, run_session, skip_if_sanitized

NAMES = ["Calibration", "Overs", "Kxx", "Method", "Peakhold", "Noise Type"]
DEFAULTS = [0.0, 2.0, 0.0, 2.0, 0.0, 1.0]
STORED = [3.0, 4.0, 2.0, 1.0, 1.0, 0.0]
RESTORED = [0.0] + STORED[1:]
RATE, BUFFER = 44100, 1024


def program_file(values, name):
    """A VST 2 program file: 'CcnK', size, 'FxCk', version 1, id 'TVLM', version 2000, six values."""
    body = struct.pack(">4sI4s", b"CcnK", 72, b"FxCk") + struct.pack(">I4sII", 1, b"TVLM", 2000, len(values))
    body += name.encode().ljust(28, b"\0") + struct.pack(">6f", *values)
    return body


def meter_chunk(session_file):
    """The meter's chunk element in a saved session, and the parsed tree to write it back."""
    tree = ElementTree.parse(session_file)
    for processor in tree.getroot().iter("Processor"):
        if processor.get("name") == "Tarvelo Meter" and processor.get("type") == "lxvst":
            chunk = processor.find("lxvst/chunk")
            if chunk is None:
                fail("Ardour stored no chunk for the meter (is the program-chunks flag set?)")
            return tree, chunk
    fail(f"no Tarvelo Meter processor in {session_file}")


def expect_chunk(session_file, values, name, when):
    _, chunk = meter_chunk(session_file)
    stored = base64.b64decode(chunk.text or "")
    wanted = program_file(values, name)
    if stored != wanted:
        fail(f"{when}: the stored chunk is {stored.hex()}, expected {wanted.hex()}")


def main(argv):
    skip_if_sanitized(argv)
    module = argv[1]
    ardour = Ardour()
    with Workspace(ardour, module) as work:
        work.prepare_sessions()
        session_file = os.path.join(work.root, f"session-meter-{RATE}-{BUFFER}", "tvlm.ardour")

        def run(label, mode, values):
            chain, frames, differing, *_ = run_session(work, ardour, label, mode, "meter", RATE, BUFFER,
                                                       list(zip(NAMES, values)))
            if not any("Tarvelo Meter" in c and c.endswith(" active") for c in chain):
                fail(f"{label}: the meter is not active in the chain")
            if differing:
                fail(f"{label}: {differing} of {2 * frames} samples changed")
            print(f"{label}: Ardour reads {', '.join(f'{n} {v:g}' for n, v in zip(NAMES, values))}; "
                  f"all {2 * frames} samples unchanged")

        run("new session", "create", DEFAULTS)
        expect_chunk(session_file, DEFAULTS, "Init", "saved new session")

        tree, chunk = meter_chunk(session_file)
        chunk.text = base64.b64encode(program_file(STORED, "Session K14")).decode()
        tree.write(session_file, encoding="UTF-8", xml_declaration=True)
        print("stored state replaced: K-14, Leq(A) off, overs 5, peak hold on, plain noise, calibration L/R, "
              "\"Session K14\"")

        run("reopened with the stored state", "reload", RESTORED)
        expect_chunk(session_file, RESTORED, "Session K14", "session saved again by Ardour")
        run("reopened once more", "reload", RESTORED)
        print(f"PASS: Ardour {ardour.major} keeps the meter's settings and program name across save and reopen")


if __name__ == "__main__":
    main(sys.argv)
