#!/usr/bin/env python3
"""The Debian package (CPack): it builds; its control file names this version, the games
section and, as dependencies, the package of every shared library the packaged executable
loads plus the window's font and the certificate bundle, and nothing for developers; it
recommends and suggests the helpers links and reminders use; it carries the game's files
under /usr, the executable in /usr/games, a copyright file and a changelog of this version;
the executable is built with Debian's hardening flags; lintian finds nothing to report; apt
accepts it; and the packaged game plays a script from its unpacked tree.

  package_test.py CPACK BUILD_DIR APP_ID"""
import glob
import gzip
import os
import re
import shutil
import sys
import tempfile

from checks import FAILURES, fail, run


def depends(field):
    """'a (>= 1), b | c' -> {'a', 'b', 'c'}"""
    names = set()
    for alternative in re.split(r"[,|]", field):
        name = alternative.strip().split(" ")[0].split(":")[0]
        if name:
            names.add(name)
    return names


def owner_of_libraries(exe):
    """soname -> Debian package, for every library the executable links directly (those of
    the libraries themselves are their packages' business)."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", run(["readelf", "-d", exe]).stdout)
    if not needed:
        fail("readelf found no shared library the executable needs")
    paths = dict(re.findall(r"^\s*(\S+) => (/\S+)", run(["ldd", exe]).stdout, re.M))
    owners = {}
    for soname in needed:
        path = paths.get(soname)
        if path is None:
            owners[soname] = None
            continue
        real = os.path.realpath(path)
        for candidate in [path, real, real.replace("/usr/lib/", "/lib/", 1),
                          path.replace("/lib/", "/usr/lib/", 1)]:
            q = run(["dpkg", "-S", candidate])
            if q.returncode == 0:
                owners[soname] = q.stdout.split(":")[0].strip()
                break
        else:
            owners[soname] = None
    return owners


def main():
    cpack, build, app_id = sys.argv[1], sys.argv[2], sys.argv[3]
    version = run([os.path.join(build, "app", "veravoz"), "--version"]).stdout.split()[-1]
    with tempfile.TemporaryDirectory(prefix="veravoz-package-") as tmp:
        p = run([cpack, "--config", os.path.join(build, "CPackConfig.cmake"), "-B", tmp], timeout=240)
        debs = glob.glob(os.path.join(tmp, "*.deb"))
        if p.returncode != 0 or len(debs) != 1:
            fail("cpack", p)
            print("\n".join(FAILURES))
            return 1
        deb = debs[0]
        info = {}
        for key in ["Package", "Version", "Architecture", "Section", "Depends", "Recommends", "Suggests",
                    "Maintainer", "Description"]:
            info[key] = run(["dpkg-deb", "-f", deb, key]).stdout.strip()
        if info["Package"] != "veravoz" or info["Version"] != version or info["Section"] != "games":
            fail(f"control file: {info}")
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        if info["Architecture"] != arch:
            fail(f"control file: architecture {info['Architecture']!r}, not {arch!r}")
        if not info["Maintainer"] or not info["Description"]:
            fail(f"control file: no maintainer or description: {info}")

        deps = depends(info["Depends"])
        dev = sorted(d for d in deps if d.endswith("-dev") or "-dev-" in d or d.endswith("-dbg"))
        if dev:
            fail(f"Depends names packages for developers: {dev}")
        tooling = sorted(d for d in deps if re.match(r"lib(asan|ubsan|gtest|gmock|benchmark)", d))
        if tooling:
            fail(f"Depends names test or sanitizer libraries: {tooling}")
        for needed, why in [("fonts-dejavu-core", "the window's font"),
                            ("ca-certificates", "the start-up probe checks certificates")]:
            if needed not in deps:
                fail(f"Depends does not name {needed} ({why})")
        for key, wanted in [("Recommends", {"xdg-utils"}), ("Suggests", {"libnotify-bin", "systemd"})]:
            if depends(info[key]) != wanted:
                fail(f"{key} is {info[key]!r}, not {', '.join(sorted(wanted))}")

        root = os.path.join(tmp, "root")
        p = run(["dpkg-deb", "-x", deb, root])
        exe = os.path.join(root, "usr", "games", "veravoz")
        if p.returncode != 0 or not os.access(exe, os.X_OK):
            fail("package: no usr/games/veravoz", p)
        else:
            dynamic = run(["readelf", "-d", exe]).stdout
            if not re.search(r"\(FLAGS\)\s.*\bBIND_NOW\b|\(BIND_NOW\)", dynamic):
                fail("the packaged executable is not linked with -z now (bindnow)")
            if not re.search(r"__\w+_chk\b", run(["readelf", "--dyn-syms", "-W", exe]).stdout):
                fail("the packaged executable calls no fortified function (_FORTIFY_SOURCE)")
            for soname, package in owner_of_libraries(exe).items():
                if package is None:
                    fail(f"{soname}: loaded by the game, owned by no package")
                elif package.split(":")[0] not in deps:
                    fail(f"{soname}: from {package}, which Depends does not name ({info['Depends']})")
        listing = run(["dpkg-deb", "-c", deb]).stdout
        if re.search(r"\s\./usr/bin/", listing):
            fail("package: something in /usr/bin (Debian keeps games in /usr/games)")
        for path in ["./usr/games/veravoz", "./usr/share/veravoz/settings.json",
                     "./usr/share/doc/veravoz/copyright", "./usr/share/doc/veravoz/changelog.gz",
                     "./usr/share/veravoz/playerData.json", f"./usr/share/applications/{app_id}.desktop",
                     f"./usr/share/metainfo/{app_id}.metainfo.xml",
                     f"./usr/share/icons/hicolor/48x48/apps/{app_id}.png",
                     "./usr/share/man/man6/veravoz.6.gz"]:
            if not re.search(r"\s" + re.escape(path) + r"$", listing, re.M):
                fail(f"package: no {path}")

        changelog = os.path.join(root, "usr", "share", "doc", "veravoz", "changelog.gz")
        if os.path.isfile(changelog):
            with gzip.open(changelog, "rt", encoding="utf-8") as f:
                top = f.readline()
            if not top.startswith(f"veravoz ({version}) "):
                fail(f"changelog: the latest entry is {top.strip()!r}, not version {version}")

        # lintian, as strict as it goes: no error, warning, information or pedantic note.
        p = run(["lintian", "-EvIL", "+pedantic", "--no-cfg", deb], timeout=600)
        tags = [line for line in p.stdout.splitlines() if re.match(r"^[EWIPX]: ", line)]
        if tags or p.returncode not in (0,):
            fail("lintian -EvIL +pedantic:\n  " + "\n  ".join(tags), p if not tags else None)

        # apt would install it here (dependencies resolved, nothing broken); a simulation only.
        if shutil.which("apt-get"):
            p = run(["apt-get", "install", "--simulate", "-q", os.path.abspath(deb)], timeout=120)
            if p.returncode != 0:
                fail("apt-get install --simulate", p)

        # The packaged game, unpacked anywhere, plays from its own data.
        if os.access(exe, os.X_OK):
            script = os.path.join(tmp, "boot.vz")
            with open(script, "w") as f:
                f.write("start\nwait 1\nexpect scene 0_CreaGiocatore\nexpect record roomLevel 1\n"
                        "expect pref AlredyExtracted 1\n")
            p = run([exe, "script", script, "--data-dir", os.path.join(tmp, "data")], cwd=tmp)
            if p.returncode != 0:
                fail("the packaged game does not play", p)
    print("\n".join(FAILURES) if FAILURES else "package: all checks passed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
