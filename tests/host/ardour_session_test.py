#!/usr/bin/env python3
"""A headless Ardour session passes audio through the module unchanged.

On the dummy audio backend, a stereo bus runs a deterministic test source, then the device under
test, then a checker that compares every sample with what the source made. Tarvelo Meter must
pass every sample at each rate and cycle size, also after Ardour has set each of its parameters to 1
(the host's set-parameter request changes nothing), and again in the saved session reloaded; a control run with a -6 dB gain in its place must be caught, or
the checker is not doing its job.

Usage: ardour_session_test.py MODULE [--sanitizer-build]
"""

import sys

sys.dont_write_bytecode = True  # keep the source tree clean when run by hand

from ardour_tools import Ardour, Workspace, fail, run_session, skip_if_sanitized

PARAMETERS = [("Calibration", 0.0), ("Overs", 2.0), ("Kxx", 0.0), ("Method", 2.0), ("Peakhold", 0.0),
              ("Noise Type", 1.0)]

RUNS = [
    # name, create or reload, device under test, sample rate, frames per cycle, must pass unchanged
    ("meter at 44100 Hz, 1024 frames", "create", "meter", 44100, 1024, True),
    ("meter at 96000 Hz, 64 frames", "create", "meter", 96000, 64, True),
    ("meter at 48000 Hz, 4096 frames", "create", "meter", 48000, 4096, True),
    ("meter in the saved 44100 Hz session, reloaded", "reload", "meter", 44100, 1024, True),
    ("control: -6 dB gain instead of the meter", "create", "gain", 44100, 1024, False),
]


def main(argv):
    skip_if_sanitized(argv)
    module = argv[1]
    ardour = Ardour()
    with Workspace(ardour, module) as work:
        work.prepare_sessions()

        failures = []
        for name, mode, dut, rate, buffer, must_pass in RUNS:
            chain, frames, differing, first, channel, expected, got, output = run_session(work, ardour, name, mode,
                                                                                          dut, rate, buffer,
                                                                                          PARAMETERS)
            # Ardour's own latency-compensation delay line carries an address in its name.
            shown = [c.rsplit(" ", 1)[0] for c in chain if not c.startswith("latcomp-")]
            print(f"{name}: {' > '.join(shown)}")
            if dut == "meter":
                print(f"  parameters as Ardour reads them: {', '.join(f'{n} {v:g}' for n, v in PARAMETERS)}")
            side = "left" if channel == 0 else "right"
            detail = (f"{differing} of {2 * frames} samples differ" if differing else
                      f"all {2 * frames} samples unchanged")
            if differing:
                detail += f"; first at frame {first}, {side}: expected {expected}, got {got}"
            print(f"  {detail}")
            if must_pass and differing:
                print(output)
                failures.append(f"{name}: the audio changed")
            if not must_pass and not differing:
                failures.append(f"{name}: the checker missed a -6 dB change")
            if not any(("Tarvelo Meter" if dut == "meter" else "ACE Amplifier") in c and c.endswith(" active")
                       for c in chain):
                failures.append(f"{name}: the device under test is not active in the chain")
        if failures:
            fail("; ".join(failures))
        print(f"PASS: Ardour {ardour.major} passes every sample through Tarvelo Meter; the control run was caught")


if __name__ == "__main__":
    main(sys.argv)
