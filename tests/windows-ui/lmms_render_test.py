"""A real Windows VST host: Debian's LMMS renders a project with the 32-bit module on an instrument
track's effect chain, through its Windows VST server under Wine, and the audio comes out exactly as
the same project renders without it.

lmms_render_test.py <TarveloMeter.dll> <wine prefix> <output folder>

LMMS renders a dry project when a plug-in fails to load and still exits 0, so the test also reads
its log for the plug-in's identity as the VST server reports it. The renders are compared sample
for sample (32-bit float data chunks; the files' headers carry a time stamp).
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_tools  # noqa: E402

VST_SERVER_DIRS = ["/usr/lib/i386-linux-gnu/lmms", "/usr/lib/lmms"]

# One instrument track: the triple oscillator playing a chord of three notes for two bars, on the
# project's 44.1 kHz rate; the effect chain holds the plug-in, or nothing for the dry render.
PROJECT = """<?xml version="1.0"?>
<!DOCTYPE lmms-project>
<lmms-project version="1.0" creator="LMMS" creatorversion="1.2.2" type="song">
  <head timesig_numerator="4" mastervol="100" timesig_denominator="4" bpm="140" masterpitch="0"/>
  <song>
    <trackcontainer type="song" visible="1" width="600" height="300" x="5" y="5" maximized="0" minimized="0">
      <track muted="0" type="0" name="Lead" solo="0">
        <instrumenttrack pan="0" fxch="0" usemasterpitch="1" pitchrange="1" pitch="0" basenote="57" vol="100">
          <instrument name="tripleoscillator">
            <tripleoscillator vol0="33" vol1="33" vol2="33" pan0="0" pan1="0" pan2="0" coarse0="0" coarse1="-12"
              coarse2="-24" finel0="0" finel1="0" finel2="0" finer0="0" finer1="0" finer2="0" phoffset0="0"
              phoffset1="0" phoffset2="0" stphdetun0="0" stphdetun1="0" stphdetun2="0" wavetype0="1" wavetype1="2"
              wavetype2="0" modalgo1="2" modalgo2="2" modalgo3="2" userwavefile0="" userwavefile1=""
              userwavefile2=""/>
          </instrument>
          <eldata fres="0.5" ftype="0" fcut="14000" fwet="0">
            <elvol lspd_denominator="4" sustain="0.5" pdel="0" userwavefile="" dec="0.5" lamt="0" latt="0"
              rel="0.1" amt="0" x100="0" att="0" lpdel="0" hold="0.5" lspd_syncmode="0" lshp="0" lspd="0.1"
              ctlenvamt="0" lspd_numerator="4"/>
            <elcut lspd_denominator="4" sustain="0.5" pdel="0" userwavefile="" dec="0.5" lamt="0" latt="0"
              rel="0.1" amt="0" x100="0" att="0" lpdel="0" hold="0.5" lspd_syncmode="0" lshp="0" lspd="0.1"
              ctlenvamt="0" lspd_numerator="4"/>
            <elres lspd_denominator="4" sustain="0.5" pdel="0" userwavefile="" dec="0.5" lamt="0" latt="0"
              rel="0.1" amt="0" x100="0" att="0" lpdel="0" hold="0.5" lspd_syncmode="0" lshp="0" lspd="0.1"
              ctlenvamt="0" lspd_numerator="4"/>
          </eldata>
          <chordcreator chord="0" chordrange="1" chord-enabled="0"/>
          <arpeggiator arptime="100" arprange="1" arpskip="0" arptime_denominator="4" arptime_syncmode="0"
            arpmode="0" arpcycle="0" arp-enabled="0" arp="0" arptime_numerator="4" arpdir="0" arpmiss="0"
            arpgate="100"/>
          <midiport inputcontroller="0" fixedoutputvelocity="-1" inputchannel="0" outputcontroller="0" writable="0"
            outputchannel="1" fixedinputvelocity="-1" fixedoutputnote="-1" outputprogram="1" basevelocity="63"
            readable="0"/>
          {effects}
        </instrumenttrack>
        <pattern steps="32" muted="0" type="1" name="Lead" pos="0" len="384">
          <note pan="0" key="57" vol="100" pos="0" len="336"/>
          <note pan="-40" key="61" vol="80" pos="48" len="288"/>
          <note pan="40" key="64" vol="90" pos="96" len="240"/>
        </pattern>
      </track>
    </trackcontainer>
  </song>
</lmms-project>
"""

EFFECT = """<fxchain numofeffects="1" enabled="1">
            <effect name="vsteffect" on="1" wet="1" gate="0" autoquit="1" autoquit_syncd="0" autoquit_numerator="4"
              autoquit_denominator="4">
              <vsteffectcontrols plugin="{dll}"/>
              <key>
                <attribute name="file" value="{dll}"/>
              </key>
            </effect>
          </fxchain>"""

DRY = '<fxchain numofeffects="0" enabled="0"/>'


def wav_frames(path):
    """The data chunk of a RIFF WAVE file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        wine_tools.fail(f"{path} is not a WAVE file")
    at = 12
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], int.from_bytes(data[at + 4:at + 8], "little")
        if kind == b"data":
            return data[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)
    wine_tools.fail(f"{path} has no data chunk")


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    dll, prefix, out = argv[1:]
    wine_tools.require("lmms", "Xvfb")
    if not any(os.path.exists(os.path.join(d, "RemoteVstPlugin")) for d in VST_SERVER_DIRS):
        wine_tools.skip("LMMS's Windows VST server is not installed (lmms-vst-server:i386)")
    os.makedirs(out, exist_ok=True)
    plugin_dir = os.path.join(out, "vst")
    os.makedirs(plugin_dir, exist_ok=True)
    plugin = os.path.join(plugin_dir, "TarveloMeter.dll")
    shutil.copyfile(dll, plugin)
    home = os.path.join(out, "home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)

    server = wine_tools.Xvfb()
    wine = wine_tools.Wine(prefix, server.display)
    env = dict(wine.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    renders = {}
    logs = {}
    try:
        for kind, effects in (("dry", DRY), ("wet", EFFECT.format(dll=plugin))):
            project = os.path.join(out, f"{kind}.mmp")
            with open(project, "w") as f:
                f.write(PROJECT.replace("{effects}", effects))
            wav = os.path.join(out, f"{kind}.wav")
            if os.path.exists(wav):
                os.remove(wav)
            result = subprocess.run(["lmms", "--allowroot", "render", project, "-o", wav, "-f", "wav", "-a",
                                     "-x", "1", "-s", "44100"],
                                    env=env, capture_output=True, text=True, timeout=300)
            logs[kind] = result.stdout + result.stderr
            with open(os.path.join(out, f"{kind}.log"), "w") as f:
                f.write(logs[kind])
            if result.returncode != 0 or not os.path.exists(wav):
                wine_tools.fail(f"LMMS did not render the {kind} project (status {result.returncode}):\n"
                                + logs[kind][-2000:])
            renders[kind] = wav_frames(wav)
            wine.end()
    finally:
        wine.end()
        server.stop()

    log = logs["wet"]
    for sign in ("could not be loaded", "could not load", "failed to load", "not a valid"):
        if sign in log.lower():
            wine_tools.fail(f"LMMS's log reports a problem with the plug-in ({sign!r}):\n" + log[-2000:])
    # The VST server reports the effect's identity and its inputs and outputs once it runs it.
    for sign in ("unique ID: TVLM", "inputs: 2  output: 2"):
        if sign not in log:
            wine_tools.fail(f"LMMS's log does not show the plug-in running ({sign!r} missing):\n" + log[-2000:])
    dry, wet = renders["dry"], renders["wet"]
    if not dry.strip(b"\x00"):
        wine_tools.fail("the dry render is silent")
    if dry != wet:
        differing = sum(1 for a, b in zip(dry, wet) if a != b)
        wine_tools.fail(f"the render through the plug-in differs from the dry render "
                        f"({len(wet)} against {len(dry)} bytes, {differing} bytes differ)")
    print(f"PASS: {len(wet) // 8} stereo frames of 32-bit float through Tarvelo Meter equal the dry render")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
