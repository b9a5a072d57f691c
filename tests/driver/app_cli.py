#!/usr/bin/env python3
"""The veravoz executable's command line: --help, --version, bad arguments, where the data folder
is, scripts that never play over a player's save, and a script played in the window (under
Xvfb) passing and failing as it does headless. Exit 77 (skipped) when
Xvfb is missing."""
import os
import re
import shutil
import subprocess
import sys
import tempfile


HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WITH_XVFB = os.path.join(ROOT, "tools", "with-xvfb.sh")


def pinned_libraries():
    """Libraries SDL opens and closes at run time, kept loaded under the sanitizer so that the
    leak checker can name their process-long caches (lsan.supp): the window tests' own list."""
    with open(os.path.join(ROOT, "tests", "front", "pin_libraries.h")) as f:
        return re.findall(r'"([^"]+\.so[.0-9]*)"', f.read())


def run(args, timeout=120, env=None):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout, env=env)


def window_command(exe, xvfb=True):
    """A private Xvfb around exe (unless xvfb is False), with the sanitizer's run-time set up
    when exe was built with it."""
    asan = None
    ldd = run(["ldd", exe])
    for line in ldd.stdout.splitlines():
        if "libasan" in line and "=>" in line:
            asan = line.split("=>")[1].split()[0]
    cmd = [WITH_XVFB] if xvfb else []
    if asan:
        cmd += ["env", "LD_PRELOAD=" + " ".join([asan] + pinned_libraries())]
    return cmd + [exe]


def player_save(exe, tmp, failures):
    """A player's save (room 4, 987,654 coins) exported as plain JSON; returns its path."""
    made, exported = os.path.join(tmp, "made"), os.path.join(tmp, "player.json")
    rec = os.path.join(tmp, "rec.vz")
    with open(rec, "w") as f:
        f.write("save nickname=Zoe coins=987654 roomLevel=4 smartphoneLevel=3 internetLevel=2 "
                "entertainmentLevel=2\n")
    for args in (["script", rec, "--data-dir", made], ["export-save", exported, "--data-dir", made]):
        p = run([exe] + args)
        if p.returncode != 0:
            failures.append(f"making a player's save: {' '.join(args)}: exit {p.returncode}\n{p.stderr}")
    return exported


def folder_bytes(folder):
    out = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            out[name] = f.read()
    return out


def scripts_leave_the_players_save(exe, failures):
    """A script's set-up commands never play over a player's save: without --data-dir the
    script runs in a temporary folder of its own (removed after), headless and in the window;
    with --data-dir naming a folder that holds a save, that save is copied aside, byte for byte,
    before the first set-up command touches it (once), and a folder without a save gets no
    copy."""
    with tempfile.TemporaryDirectory(prefix="veravoz-app-") as tmp:
        exported = player_save(exe, tmp, failures)
        env = {k: v for k, v in os.environ.items() if k not in ("XDG_DATA_HOME", "HOME", "TMPDIR")}
        env.update(HOME=os.path.join(tmp, "home"), XDG_DATA_HOME=os.path.join(tmp, "xdg"),
                   TMPDIR=os.path.join(tmp, "scratch"))
        os.makedirs(env["TMPDIR"])
        folder = os.path.join(tmp, "xdg", "veravoz")
        p = run([exe, "import-save", exported], env=env)
        if p.returncode != 0:
            return failures.append(f"import-save of the player's save: exit {p.returncode}\n{p.stderr}")
        # The script's own save, started and quit on, then removed and damaged: all its own.
        script = os.path.join(tmp, "bug-report.vz")
        with open(script, "w") as f:
            f.write("save coins=5 roomLevel=1 smartphoneLevel=1 internetLevel=1 entertainmentLevel=1\n"
                    "pref AlredyPlayed int 0\nexpect record coins 5\nstart\nwait 1\nquit\n"
                    "remove-save\ndamage-save\n")
        kept = folder_bytes(folder)
        window = dict(env, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software",
                      LSAN_OPTIONS="suppressions=" + os.path.join(HERE, "lsan.supp") + ":print_suppressions=0")
        for what, args, run_env in [
            ("script", [exe, "script", script], env),
            ("play --script", window_command(exe, xvfb=False) + ["play", "--script", script, "--fast"], window),
        ]:
            p = run(args, env=run_env)
            if p.returncode != 0:
                failures.append(f"{what} without --data-dir: exit {p.returncode}\n{p.stderr}")
            if folder_bytes(folder) != kept:
                failures.append(f"{what} without --data-dir changed the player's data folder {folder}")
            if os.listdir(env["TMPDIR"]):
                failures.append(f"{what} left its temporary folder: {os.listdir(env['TMPDIR'])}")

        # --data-dir named: the save there is kept aside before a set-up command changes it.
        save_line = "save coins=5 roomLevel=1 smartphoneLevel=1 internetLevel=1 entertainmentLevel=1"
        for lines, copies in [
            ([save_line], 1),
            (["remove-save"], 1),
            (["damage-save"], 1),
            (["pref AlredyExtracted int 0"], 1),
            ([save_line, "remove-save", "damage-save", "pref AlredyPlayed int 0"], 1),
            (["start", "wait 1", "quit"], 0),
        ]:
            named = os.path.join(tmp, "named")
            shutil.rmtree(named, ignore_errors=True)
            shutil.copytree(folder, named)
            with open(script, "w") as f:
                f.write("\n".join(lines) + "\n")
            p = run([exe, "script", script, "--data-dir", named], env=env)
            what = "script --data-dir with " + " / ".join(lines)
            if p.returncode != 0:
                failures.append(f"{what}: exit {p.returncode}\n{p.stderr}")
            aside = [n for n in os.listdir(named) if n.startswith("playerData.json.before-script-")]
            if len(aside) != copies:
                failures.append(f"{what}: {len(aside)} copies of the save kept aside, not {copies}")
            elif aside and folder_bytes(named)[aside[0]] != kept["playerData.json"]:
                failures.append(f"{what}: the copy kept aside is not the player's save")
            elif aside and aside[0] not in p.stderr:
                failures.append(f"{what}: the copy kept aside is not named\n{p.stderr}")
        # No save there to begin with: nothing to keep, the script's own save is no player's.
        empty = os.path.join(tmp, "empty")
        with open(script, "w") as f:
            f.write(save_line + "\nremove-save\n" + save_line + "\n")
        p = run([exe, "script", script, "--data-dir", empty], env=env)
        if p.returncode != 0 or any(n.startswith("playerData.json.before-") for n in os.listdir(empty)):
            failures.append(f"a script in an empty --data-dir kept its own save aside: {os.listdir(empty)}")


def main():
    exe = sys.argv[1]
    failures = []

    def check(what, ok, p):
        if not ok:
            failures.append(f"{what}: exit {p.returncode}\n--- stdout\n{p.stdout}--- stderr\n{p.stderr}")

    p = run([exe, "--version"])
    check("--version", p.returncode == 0 and p.stdout.startswith("veravoz "), p)
    p = run([exe, "--help"])
    check("--help", p.returncode == 0 and all(c in p.stdout for c in
                                              ["script FILE", "play", "export-save FILE", "import-save FILE"]), p)
    cases = [
        ([], "usage: veravoz"),
        (["frobnicate"], 'unknown command "frobnicate"'),
        (["script"], "missing the script FILE"),
        (["script", "a.vz", "--seed", "x"], '--seed must be a whole number'),
        (["script", "a.vz", "--bogus"], 'unknown option "--bogus"'),
        (["play", "--fast"], "--fast only applies with --script FILE"),
        (["play", "extra"], 'unexpected argument "extra"'),
    ]
    for args, text in cases:
        p = run([exe] + args)
        check(" ".join(args) or "(no arguments)", p.returncode == 2 and text in p.stderr, p)

    # The data folder's place, made owner-only: the XDG data folder, else ~/.local/share (a
    # relative XDG_DATA_HOME is ignored). An import writes the save, preferences and log there.
    with tempfile.TemporaryDirectory(prefix="veravoz-app-") as tmp:
        exported = player_save(exe, tmp, failures)
        base = {k: v for k, v in os.environ.items() if k not in ("XDG_DATA_HOME", "HOME")}
        for what, env, folder in [
            ("XDG_DATA_HOME", dict(base, XDG_DATA_HOME=os.path.join(tmp, "xdg"), HOME=os.path.join(tmp, "h1")),
             os.path.join(tmp, "xdg", "veravoz")),
            ("HOME", dict(base, HOME=os.path.join(tmp, "h2")), os.path.join(tmp, "h2", ".local", "share", "veravoz")),
            ("relative XDG_DATA_HOME", dict(base, XDG_DATA_HOME="rel", HOME=os.path.join(tmp, "h3")),
             os.path.join(tmp, "h3", ".local", "share", "veravoz")),
        ]:
            p = run([exe, "import-save", exported], env=env)
            check("import-save without --data-dir (" + what + ")", p.returncode == 0, p)
            found = [f for f in ("playerData.json", "prefs.json", "veravoz.log")
                     if os.path.isfile(os.path.join(folder, f))]
            if len(found) != 3:
                failures.append(f"{what}: only {found} in {folder}")
            elif os.stat(folder).st_mode & 0o777 != 0o700:
                failures.append(f"{what}: {folder} has mode {oct(os.stat(folder).st_mode & 0o777)}")

    scripts_leave_the_players_save(exe, failures)

    # A script or settings file that is not a file: refused at once, never waited on or read
    # without end; the same for a log file that is a FIFO.
    with tempfile.TemporaryDirectory(prefix="veravoz-app-") as tmp:
        fifo = os.path.join(tmp, "fifo")
        os.mkfifo(fifo)
        script = os.path.join(tmp, "boot.vz")
        with open(script, "w") as f:
            f.write("start\nframes 3\nexpect scene Boot\n")
        data = os.path.join(tmp, "data")
        for what, args, code, text in [
                ("script FIFO", ["script", fifo], 2, "is not a regular file"),
                ("script /dev/zero", ["script", "/dev/zero"], 2, "is not a regular file"),
                ("--settings FIFO", ["script", script, "--settings", fifo], 2, "is not a regular file"),
                ("--settings /dev/zero", ["script", script, "--settings", "/dev/zero"], 2,
                 "is not a regular file")]:
            try:
                p = run([exe] + args + ["--data-dir", data], timeout=20)
                check(what, p.returncode == code and text in p.stderr, p)
            except subprocess.TimeoutExpired:
                failures.append(what + ": still running after 20 s")
        logged = os.path.join(tmp, "fifo-log")
        os.mkdir(logged)
        os.mkfifo(os.path.join(logged, "veravoz.log"))
        try:
            p = run([exe, "script", script, "--data-dir", logged], timeout=20)
            check("veravoz.log a FIFO", p.returncode == 0 and "the log file" in p.stderr, p)
        except subprocess.TimeoutExpired:
            failures.append("veravoz.log a FIFO: still running after 20 s")

    # No display at all: a clear message and exit 1 at once, not a game running unseen; a video
    # driver the user chose is taken as meant.
    with tempfile.TemporaryDirectory(prefix="veravoz-app-") as tmp:
        script = os.path.join(tmp, "boot.vz")
        with open(script, "w") as f:
            f.write("start\nframes 3\nexpect scene Boot\n")
        bare = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        bare.update(SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")
        message = "no display found: run it from a desktop session, or use `veravoz script FILE` headless"
        for what, args in [("play", []), ("play --script", ["--script", script, "--fast"])]:
            try:
                p = run([exe, "play"] + args + ["--data-dir", os.path.join(tmp, "data")], timeout=30, env=bare)
                check(what + " with no display", p.returncode == 1 and message in p.stderr, p)
            except subprocess.TimeoutExpired:
                failures.append(what + " with no display: still running after 30 s")
        p = run(window_command(exe, xvfb=False) + ["play", "--script", script, "--fast", "--data-dir", os.path.join(tmp, "chosen")],
                env=dict(bare, SDL_VIDEODRIVER="offscreen",
                         LSAN_OPTIONS="suppressions=" + os.path.join(HERE, "lsan.supp") + ":print_suppressions=0"))
        check("play --script with SDL_VIDEODRIVER=offscreen", p.returncode == 0 and message not in p.stderr, p)

    if shutil.which("Xvfb") is None:
        print("\n".join(failures) or "Xvfb missing: window part skipped")
        return 1 if failures else 77
    with tempfile.TemporaryDirectory(prefix="veravoz-app-") as tmp:
        good = os.path.join(tmp, "good.vz")
        bad = os.path.join(tmp, "bad.vz")
        shot = os.path.join(tmp, "shot.png")
        with open(good, "w") as f:
            f.write(f"start\nframes 3\nscreenshot {shot}\nexpect scene Boot\n")
        with open(bad, "w") as f:
            f.write("start\nexpect scene NoSuchScene\n")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software",
                   LSAN_OPTIONS="suppressions=" + os.path.join(HERE, "lsan.supp") + ":print_suppressions=0")
        for script, code, text in [(good, 0, ""), (bad, 1, ':2: expect scene NoSuchScene: expected "NoSuchScene", found "Boot"')]:
            data = os.path.join(tmp, "data-" + os.path.basename(script))
            p = run(window_command(exe) + ["play", "--script", script, "--fast", "--data-dir", data], env=env)
            check("play --script " + os.path.basename(script), p.returncode == code and text in p.stderr, p)
        if not os.path.exists(shot):
            failures.append("play --script: no screenshot written")
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
