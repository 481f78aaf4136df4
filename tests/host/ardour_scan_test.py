#!/usr/bin/env python3
"""Ardour's VST2 scanner recognises the module: name, maker, category, id, channels, editor.

Usage: ardour_scan_test.py MODULE [--sanitizer-build]
"""

import sys

sys.dont_write_bytecode = True  # keep the source tree clean when run by hand

from ardour_tools import Ardour, Workspace, fail, skip_if_sanitized

EXPECTED = {
    "name": "Tarvelo Meter",
    "creator": "Tarvelo Audio Engineering",
    "category": "Mastering",
    "id": str(0x54564C4D),  # 'TVLM'
    "n_inputs": "2",
    "n_outputs": "2",
    "n_midi_inputs": "0",
    "n_midi_outputs": "0",
    "is_instrument": "0",
    "can_process_replace": "1",
    "has_editor": "1",
}


def main(argv):
    skip_if_sanitized(argv)
    module = argv[1]
    ardour = Ardour()
    with Workspace(ardour, module) as work:
        result, found = work.scan()
        print(result.stdout.strip())
        if len(found) != 1:
            fail(f"the scanner cached {len(found)} effects, expected one")
        info = found[0]
        wrong = [f"{key}={info.get(key)!r} (expected {value!r})" for key, value in EXPECTED.items()
                 if info.get(key) != value]
        if wrong:
            fail("Ardour sees " + ", ".join(wrong))
        print(f"PASS: Ardour {ardour.major} lists \"{info['name']}\" by {info['creator']}, "
              f"{info['n_inputs']} in / {info['n_outputs']} out, editor, category {info['category']}")


if __name__ == "__main__":
    main(sys.argv)
