"""The Windows installer under Wine: a silent install puts every file and the Help registry value
where promised, the installed 32-bit DLL then opens the manual through the registry (its editor's
Help, clicked in a real window), and the silent uninstall leaves nothing behind. Once into the
default folders, once into folders given on the command line.

installer_test.py <setup.exe> <32-bit DLL> <64-bit DLL> <manual folder> <tvlm_winui_host.exe (32-bit)>
                  <wine prefix> <output folder>
"""

import filecmp
import os
import shutil
import stat
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import editor_window_test  # noqa: E402
import wine_tools  # noqa: E402

SETTINGS_KEY = r"HKLM\SOFTWARE\Tarvelo\Tarvelo Meter VST"
UNINSTALL_KEY = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\TarveloMeter"
# Wine's own bookkeeping changes with every run; none of it is ours.
VOLATILE = ("windows", os.path.join("users", "root", "Temp"), os.path.join("users", "root", "AppData"),
            os.path.join("users", "Public"), "ProgramData")


def tree(root):
    """Every file and folder under drive C:, less what Wine itself keeps changing."""
    found = set()
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative != "." and relative.startswith(VOLATILE):
            dirs[:] = []
            continue
        for name in dirs + files:
            path = os.path.normpath(os.path.join(relative, name))
            if not path.startswith(VOLATILE):
                found.add(path)
    return found


def unix_path(wine, windows):
    """A C: path of the prefix as a Unix path."""
    assert windows[:3].upper() == "C:\\"
    return wine.drive_c(*windows[3:].split("\\"))


def main(argv):
    if len(argv) != 8:
        print(__doc__)
        return 2
    setup, dll32, dll64, manual, host_exe, prefix, out = argv[1:]
    wine_tools.require("Xvfb", "xdotool")
    if not os.path.exists(setup):
        wine_tools.fail(f"no installer at {setup} (the 32-bit build makes it after the 64-bit one)")
    os.makedirs(out, exist_ok=True)

    # Help hands the manual to the shell, and Wine's shell to xdg-open: ours records what it gets.
    tools = os.path.join(out, "bin")
    os.makedirs(tools, exist_ok=True)
    opened = os.path.join(out, "opened.txt")
    stub = os.path.join(tools, "xdg-open")
    with open(stub, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{opened}"\n')
    os.chmod(stub, os.stat(stub).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)

    server = wine_tools.Xvfb()
    wine = wine_tools.Wine(prefix, server.display)
    wine.env["PATH"] = tools + os.pathsep + wine.env.get("PATH", "")
    # Windows always knows .html; Wine without its HTML engine (left out here) does not.
    for view in (32, 64):
        wine.run(["reg", "add", r"HKLM\Software\Classes\.html", "/ve", "/d", "htmlfile", "/f", f"/reg:{view}"],
                 capture_output=True, timeout=120)
    checks = wine_tools.Checks()
    program_files = r"C:\Program Files"
    cases = [
        ("default folders", [],
         program_files + r" (x86)\Steinberg\VstPlugins", program_files + r"\Steinberg\VstPlugins",
         program_files + r"\Tarvelo\Tarvelo Meter"),
        ("chosen folders", [r"/VST32=C:\Audio\VST32", r"/VST64=C:\Audio\VST64", r"/D=C:\Audio\TarveloDocs"],
         r"C:\Audio\VST32", r"C:\Audio\VST64", r"C:\Audio\TarveloDocs"),
    ]
    try:
        for name, options, vst32, vst64, docs in cases:
            print(f"--- {name}")
            before = tree(wine.drive_c())
            result = wine.run([setup, "/S"] + options, timeout=300)
            wine.wait()
            checks.expect(result.returncode == 0, f"the silent install ends with status 0 ({result.returncode})")

            for folder, dll in ((vst32, dll32), (vst64, dll64)):
                installed = unix_path(wine, folder + r"\TarveloMeter.dll")
                checks.expect(os.path.exists(installed) and filecmp.cmp(installed, dll, shallow=False),
                              f"{folder}\\TarveloMeter.dll is the {'32' if dll is dll32 else '64'}-bit DLL")
            manual_index = docs + r"\manual\index.html"
            for entry in os.listdir(manual):
                installed = unix_path(wine, docs + "\\manual\\" + entry)
                checks.expect(os.path.exists(installed) and filecmp.cmp(installed, os.path.join(manual, entry),
                                                                         shallow=False),
                              f"the manual's {entry} is in {docs}\\manual")
            licences = unix_path(wine, docs + r"\licences")
            names = sorted(os.listdir(licences)) if os.path.isdir(licences) else []
            checks.expect("Tarvelo-Meter-licence.txt" in names and "LiberationSans-licence.txt" in names,
                          f"the licences are in {docs}\\licences ({', '.join(names)})")
            checks.expect(os.path.exists(unix_path(wine, docs + r"\Uninstall.exe")), "the uninstaller is there")
            for view in (32, 64):
                value = wine.registry_value(SETTINGS_KEY, "Help_file", view)
                checks.expect(value == manual_index, f"Help_file in the {view}-bit view is {value!r}")

            # The installed 32-bit DLL reads the registry itself: Help opens the installed manual.
            if os.path.exists(opened):
                os.remove(opened)
            host = editor_window_test.Host(wine, host_exe, unix_path(wine, vst32 + r"\TarveloMeter.dll"))
            # On a loaded machine a click can come before Wine shows the window or the list takes
            # input: open the list until it shows, pick Help, and try again (at most three times)
            # while the opener has not been called.
            def list_shows():
                return any(w[1:3] == (122, 86) and wine_tools.viewable(server.display, w[0])
                           for w in wine_tools.top_level_windows(server.display))

            def opener_called():
                return os.path.exists(opened) and os.path.getsize(opened) > 0

            for _ in range(3):
                for _ in range(3):
                    if list_shows():
                        break
                    wine_tools.xdotool(server.display, "mousemove", "--sync", "130", "92", "click", "1")
                    if wine_tools.settle(list_shows, 10.0):
                        break
                wine_tools.xdotool(server.display, "mousemove", "--sync", str(122 + 30), str(86 + 71), "click", "1")
                # The opener writes its argument just after it creates the file.
                if wine_tools.settle(opener_called, 10.0):
                    break
            host.quit()
            wine.end()
            target = open(opened).readline().strip() if os.path.exists(opened) else ""
            if target.startswith("file://"):
                target = urllib.parse.unquote(target[len("file://"):])
            expected = unix_path(wine, manual_index)
            checks.expect(bool(target) and os.path.realpath(target) == os.path.realpath(expected),
                          f"Help in the installed 32-bit DLL opens the installed manual ({target!r})")

            result = wine.run([unix_path(wine, docs + r"\Uninstall.exe"), "/S"], timeout=300)
            wine.wait()
            checks.expect(result.returncode == 0, f"the silent uninstall ends with status 0 ({result.returncode})")
            left = sorted(tree(wine.drive_c()) - before)
            checks.expect(not left, "the uninstaller leaves no file or folder behind" +
                          (f" ({', '.join(left)})" if left else ""))
            for view in (32, 64):
                checks.expect(not wine.registry_key_exists(r"HKLM\SOFTWARE\Tarvelo", view),
                              f"no Tarvelo key is left in the {view}-bit view")
            checks.expect(not wine.registry_key_exists(UNINSTALL_KEY, 64), "the uninstall entry is gone")
    finally:
        wine.end()
        server.stop()
        shutil.rmtree(tools, ignore_errors=True)
    checks.finish()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
