#!/usr/bin/env python3
"""The Debian package: built by cpack, the files where hosts and users look, the help setting as a
configuration file naming the installed manual, Depends covering every library the module needs,
no lintian errors, and the unpacked module still loading in our host.

Usage: deb_test.py BUILD_DIR TVLM_HOST
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

PACKAGE = "tarvelo-meter"
VERSION = "2.0.0"
CONF = "/etc/tarvelo/tarvelo-meter.conf"
MANUAL = "/usr/share/doc/tarvelo-meter/manual/index.html"
EXPECTED_FILES = {
    "/usr/lib/vst/TarveloMeter.so",
    MANUAL,
    "/usr/share/doc/tarvelo-meter/copyright",
    "/usr/share/doc/tarvelo-meter/changelog.gz",
    "/usr/share/doc/tarvelo-meter/LiberationSans-LICENSE.txt",
    CONF,
}
# Files another part of the product may add (the analyser and its manual page); allowed, not required.
OPTIONAL_PREFIXES = ("/usr/bin/", "/usr/share/man/man1/")


def fail(reason):
    print(f"FAIL: {reason}")
    sys.exit(1)


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL, **kwargs)
    if result.returncode != 0:
        print(result.stdout + result.stderr)
        fail(f"{' '.join(command)} exited with status {result.returncode}")
    return result.stdout


def package_of(library_path):
    """The Debian package that owns a library file, by dpkg's own records."""
    real = os.path.realpath(library_path)
    for candidate in (library_path, real, real.replace("/usr/lib/", "/lib/", 1)):
        result = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        if result.returncode == 0:
            return result.stdout.split(":", 1)[0].strip()
    fail(f"no package owns {library_path}")


def main(argv):
    build_dir, host = argv[1], argv[2]
    for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps", "lintian"):
        if not shutil.which(tool):
            fail(f"{tool} is missing (scripts/setup.sh installs it)")
    work = tempfile.mkdtemp(prefix="tvlm-deb-")
    try:
        run(["cpack", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-B", work])
        debs = glob.glob(os.path.join(work, "*.deb"))
        if [os.path.basename(d) for d in debs] != [f"{PACKAGE}_{VERSION}_amd64.deb"]:
            fail(f"cpack made {debs}, expected {PACKAGE}_{VERSION}_amd64.deb")
        deb = debs[0]

        listing = run(["dpkg-deb", "-c", deb]).splitlines()
        files = {line.split()[-1].lstrip(".") for line in listing if not line.startswith("d")}
        missing = EXPECTED_FILES - files
        unexpected = {f for f in files - EXPECTED_FILES if not f.startswith(OPTIONAL_PREFIXES)}
        if missing or unexpected:
            fail(f"package files: missing {sorted(missing)}, unexpected {sorted(unexpected)}")

        fields = {name: run(["dpkg-deb", "-f", deb, name]).strip()
                  for name in ("Package", "Version", "Architecture", "Section", "Depends")}
        if (fields["Package"], fields["Version"], fields["Architecture"]) != (PACKAGE, VERSION, "amd64"):
            fail(f"control fields {fields}")
        depends = {entry.split()[0] for entry in fields["Depends"].split(", ")}

        root = os.path.join(work, "root")
        run(["dpkg-deb", "-x", deb, root])
        control = os.path.join(work, "control")
        run(["dpkg-deb", "-e", deb, control])
        with open(os.path.join(control, "conffiles")) as conffiles:
            if conffiles.read().split() != [CONF]:
                fail("the help setting is not the package's configuration file")
        with open(root + CONF) as conf:
            if f"Help_file={MANUAL}" not in conf.read().splitlines():
                fail(f"{CONF} does not name {MANUAL}")

        # Every library the module links must come from a package named in Depends.
        module = os.path.join(root, "usr/lib/vst/TarveloMeter.so")
        direct = {line.split("[", 1)[1].split("]", 1)[0]
                  for line in run(["readelf", "-d", module]).splitlines() if "(NEEDED)" in line}
        needed = {}
        for line in run(["ldd", module]).splitlines():
            parts = line.split()
            if "=>" in parts and len(parts) > 2 and parts[0] in direct and parts[2].startswith("/"):
                needed[parts[0]] = package_of(parts[2])
            elif parts and parts[0].startswith("/") and os.path.basename(parts[0]) in direct:
                needed[os.path.basename(parts[0])] = package_of(parts[0])  # the dynamic loader
        if set(needed) != direct:
            fail(f"cannot resolve {sorted(direct - set(needed))}")
        uncovered = {lib: pkg for lib, pkg in needed.items() if pkg.split(":")[0] not in depends}
        if not needed or uncovered:
            fail(f"Depends {sorted(depends)} does not cover {uncovered or 'anything'}")
        if any(name.endswith("-dev") for name in depends):
            fail(f"Depends names a development package: {fields['Depends']}")

        lint = subprocess.run(["lintian", "--no-tag-display-limit", deb], capture_output=True, text=True)
        errors = [line for line in (lint.stdout + lint.stderr).splitlines() if line.startswith("E:")]
        if errors:
            fail("lintian: " + "; ".join(errors))

        # The stripped, unpacked module is still a working plug-in.
        run([host, "--module", module])
        print(f"PASS: {os.path.basename(deb)}: {len(files)} files, Depends: {fields['Depends']}; lintian clean")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv)
