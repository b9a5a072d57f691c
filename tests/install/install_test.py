#!/usr/bin/env python3
"""`cmake --install` into a temporary prefix: the executable, the shipped data, a desktop entry
and AppStream metainfo that their validators accept, an icon at every hicolor size, and a man
page that covers every command of --help. Then the installed game plays a script headless
from an unrelated folder, reading the data of its own prefix (a template save changed there
shows up in the new player's save).

  install_test.py CMAKE BUILD_DIR APP_ID"""
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

from checks import FAILURES, fail, run

ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    entry, section = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                section = line
            elif section == "[Desktop Entry]" and "=" in line:
                k, _, v = line.partition("=")
                entry[k] = v
    return entry


def check_tree(prefix, app_id):
    exe = os.path.join(prefix, "bin", "veravoz")
    if not os.access(exe, os.X_OK):
        return fail(f"no executable at {exe}")
    share = os.path.join(prefix, "share")
    for f in ["settings.json", "phrases.json", "playerData.json", "version.json", "audio/music_loop.wav"]:
        if not os.path.isfile(os.path.join(share, "veravoz", f)):
            fail(f"shipped data: no share/veravoz/{f}")
    leftovers = [f for f in os.listdir(os.path.join(share, "veravoz"))
                 if f.endswith((".in", ".txt")) or f == "playerData.source.json"]
    if leftovers:
        fail(f"build inputs installed as data: {leftovers}")

    for f in ["copyright", "changelog.gz"]:
        if not os.path.isfile(os.path.join(share, "doc", "veravoz", f)):
            fail(f"no share/doc/veravoz/{f}")

    # Desktop entry: valid, launching the installed binary's name, with the installed icon.
    desktop = os.path.join(share, "applications", app_id + ".desktop")
    if not os.path.isfile(desktop):
        return fail(f"no desktop entry {desktop}")
    p = run(["desktop-file-validate", desktop])
    if p.returncode != 0 or p.stdout.strip() or p.stderr.strip():
        fail("desktop-file-validate", p)
    entry = desktop_entry(desktop)
    if entry.get("Exec", "").split()[:1] != ["veravoz"] or entry.get("Icon") != app_id:
        fail(f"desktop entry: Exec {entry.get('Exec')!r} / Icon {entry.get('Icon')!r}")
    if "Game" not in entry.get("Categories", "").split(";"):
        fail(f"desktop entry: not in the Game category: {entry.get('Categories')!r}")

    for size in ICON_SIZES:
        png = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", app_id + ".png")
        if not os.path.isfile(png):
            fail(f"no {size}x{size} icon")
        elif png_size(png) != (size, size):
            fail(f"{png}: a PNG of {png_size(png)}, not {size}x{size}")

    # Metainfo: valid, naming this desktop entry and this version.
    meta = os.path.join(share, "metainfo", app_id + ".metainfo.xml")
    if not os.path.isfile(meta):
        return fail(f"no metainfo {meta}")
    p = run(["appstreamcli", "validate", "--no-net", meta])
    if p.returncode != 0:
        fail("appstreamcli validate", p)
    with open(meta, encoding="utf-8") as f:
        xml = f.read()
    version = run([exe, "--version"]).stdout.split()[-1]
    if f"<id>{app_id}</id>" not in xml or f">{app_id}.desktop</launchable>" not in xml:
        fail("metainfo: id or launchable do not match the desktop entry")
    if f'version="{version}"' not in xml:
        fail(f"metainfo: no release of version {version}")

    # Man page: one section-6 page that knows every command --help lists.
    man = os.path.join(share, "man", "man6", "veravoz.6.gz")
    if not os.path.isfile(man):
        return fail("no man page share/man/man6/veravoz.6.gz")
    with gzip.open(man, "rt", encoding="utf-8") as f:
        page = f.read()
    if not re.search(r'^\.TH VERAVOZ "?6"?', page, re.M):
        fail("man page: no .TH VERAVOZ 6 header")
    helptext = run([exe, "--help"]).stdout
    commands = re.findall(r"^  ([a-z][a-z-]+|--[a-z]+)\b", helptext, re.M)
    flat = page.replace("\\-", "-").replace("\\fB", "").replace("\\fR", "").replace("\\fI", "")
    for c in set(commands) | {"--data-dir", "--seed", "--lang", "--settings"}:
        if c not in flat:
            fail(f"man page: nothing about {c}")
    check_rendered_page(man, helptext)
    if shutil.which("groff"):
        p = subprocess.run(["groff", "-man", "-ww", "-z", "-Tutf8"], input=page.encode(),
                           capture_output=True, timeout=60)
        if p.returncode != 0 or p.stderr:
            fail("man page: groff warnings: " + p.stderr.decode(errors="replace"))


def help_sections(helptext):
    """--help's headed lists: [(heading, [[tag, description], ...])]. An entry starts at column
    2, its description after the first run of two spaces; deeper lines go on with it."""
    sections = []
    for line in helptext.splitlines():
        if re.match(r"^\S.*:$", line):
            sections.append((line[:-1], []))
        elif sections and re.match(r"^  \S", line):
            tag, _, description = line.strip().partition("  ")
            sections[-1][1].append([tag, description.strip()])
        elif sections and sections[-1][1] and line.startswith("   "):
            sections[-1][1][-1][1] += " " + line.strip()
    return sections


def page_sections(text):
    """The rendered page: {heading: [lines]} for its sections (column 0) and subsections
    (column 3, the heading with its colon dropped)."""
    sections, current = {}, None
    for line in text.splitlines():
        if re.match(r"^[A-Z][A-Z ]+$", line):
            current = sections.setdefault(line, [])
        elif re.match(r"^   \S.*:$", line):
            current = sections.setdefault(line.strip()[:-1], [])
        elif current is not None:
            current.append(line)
    return sections


def check_rendered_page(man, helptext):
    """The page as `man` shows it: every list of --help under its own heading, each entry once,
    its tag on one line and its whole description beneath it (no wrapped usage line read as
    a paragraph of its own, no option under another command); SYNOPSIS and EXIT STATUS name
    every command."""
    env = dict(os.environ, MANWIDTH="200", LANG="C.UTF-8")
    env.pop("MAN_KEEP_FORMATTING", None)
    p = run(["man", "--nh", "--nj", "-l", man], env=env)
    if p.returncode != 0 or not p.stdout.strip():
        return fail("man cannot render the page", p)
    page = page_sections(p.stdout.replace("\u2010", "-").replace("\u2212", "-"))
    for heading, entries in help_sections(helptext):
        lines = page.get(heading)
        if lines is None:
            fail(f"man page: no subsection {heading!r} (has {sorted(page)})")
            continue
        rendered, current = [], None
        for line in lines:
            if re.match(r"^ {7}\S", line):
                current = [line[7:], ""]
                rendered.append(current)
            elif re.match(r"^ {14}\S", line) and current is not None:
                current[1] += " " + line.strip()
            elif line.strip() and current is not None:
                fail(f"man page, {heading}: a line outside every entry: {line!r}")
        for tag, description in entries:
            found = [r for r in rendered if r[0] == tag or r[0].startswith(tag + " ")]
            if len(found) != 1:
                fail(f"man page, {heading}: {tag!r} is {len(found)} entries, not one")
                continue
            body = (found[0][0][len(tag):] + found[0][1]).split()
            if body != description.split():
                fail(f"man page, {heading}: under {tag!r} it reads {' '.join(body)!r}, "
                     f"not {description!r}")
        tags = [t for t, _ in entries]
        for r in rendered:
            if not any(r[0] == t or r[0].startswith(t + " ") for t in tags):
                fail(f"man page, {heading}: {r[0]!r} stands as an entry of its own")
    commands = ["play", "play --script", "script", "simulate", "export-save", "import-save"]
    synopsis = [line.split("[")[0].split() for line in page.get("SYNOPSIS", [])]
    for c in commands:
        # "veravoz play --script FILE [--fast]" -> "veravoz play --script"
        if [" ".join(w for w in words if not w.isupper()) for words in synopsis].count("veravoz " + c) != 1:
            fail(f"man page: SYNOPSIS does not show `veravoz {c}` once")
    status = " ".join(" ".join(page.get("EXIT STATUS", [])).split())
    for c in commands:
        if not re.search(r"(^|[\s(])" + re.escape(c) + r"([\s:,)]|$)", status):
            fail(f"man page: EXIT STATUS says nothing of {c}")


def installed_game_plays(prefix, tmp):
    exe = os.path.join(prefix, "bin", "veravoz")
    elsewhere = os.path.join(tmp, "elsewhere")
    os.makedirs(elsewhere)
    # A template with a coin count of its own, scrambled by the installed game itself.
    source = os.path.join(tmp, "template-source")
    with open(os.path.join(elsewhere, "rec.vz"), "w") as f:
        f.write("save coins=4242 roomLevel=1 smartphoneLevel=1 internetLevel=1 entertainmentLevel=1\n")
    p = run([exe, "script", "rec.vz", "--data-dir", source], cwd=elsewhere)
    if p.returncode != 0:
        return fail("installed game: writing a save", p)
    shutil.copyfile(os.path.join(source, "playerData.json"),
                    os.path.join(prefix, "share", "veravoz", "playerData.json"))
    with open(os.path.join(elsewhere, "first.vz"), "w") as f:
        f.write("start\nwait 1\nexpect scene 0_CreaGiocatore\nexpect log \"Estraggo il file json\"\n"
                "expect record coins 4242\nexpect pref AlredyExtracted 1\n")
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env["HOME"] = os.path.join(tmp, "home")
    p = run([exe, "script", "first.vz", "--data-dir", "data"], cwd=elsewhere, env=env)
    if p.returncode != 0:
        fail("the installed game, run from another folder, does not play from its own data", p)
    # Without --data-dir a script plays in a temporary folder of its own, from the same data,
    # and leaves the user's data folder alone.
    p = run([exe, "script", "first.vz"], cwd=elsewhere, env=env)
    if p.returncode != 0:
        fail("the installed game without --data-dir", p)
    if os.path.exists(os.path.join(env["HOME"], ".local", "share", "veravoz")):
        fail("a script without --data-dir made the user's data folder", p)


def main():
    cmake, build, app_id = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory(prefix="veravoz-install-") as tmp:
        prefix = os.path.join(tmp, "prefix with space")
        p = run([cmake, "--install", build, "--prefix", prefix], timeout=120)
        if p.returncode != 0:
            fail("cmake --install", p)
        else:
            check_tree(prefix, app_id)
            installed_game_plays(prefix, tmp)
    print("\n".join(FAILURES) if FAILURES else "install: all checks passed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
