#!/usr/bin/env python3
"""`veravoz export-save` and `veravoz import-save` end to end: a record written by the game
round-trips through plain JSON into another data folder; an import keeps the previous save
aside and the imported player plays on; every damaged file is refused with the first wrong
field named, and then not one byte of the data folder has changed."""
import json
import os
import stat
import subprocess
import sys
import tempfile

FAILURES = []


def run(args, cwd=None, timeout=120):
    return subprocess.run(args, capture_output=True, timeout=timeout, cwd=cwd)


def fail(what, p=None):
    if p is not None:
        what += (f"\n  exit {p.returncode}\n  stdout: {p.stdout.decode(errors='replace')}"
                 f"\n  stderr: {p.stderr.decode(errors='replace')}")
    FAILURES.append(what)


def script(exe, tmp, data, text, name="s.vz"):
    path = os.path.join(tmp, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return run([exe, "script", path, "--data-dir", data])


def snapshot(folder):
    """Every file of the folder, name -> bytes."""
    out = {}
    for root, _, files in os.walk(folder):
        for f in files:
            p = os.path.join(root, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, folder)] = fh.read()
    return out


def record_fields(exe, tmp):
    """The record's members in declared order, as the game prints a fresh save."""
    data = os.path.join(tmp, "fields")
    p = script(exe, tmp, data, "save\nprint record\n", "fields.vz")
    if p.returncode != 0:
        fail("print record", p)
        return {}
    return json.loads(p.stdout.decode().strip().splitlines()[-1])


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


# The highest value the game can give a field (the lowest is 0, room 1); None: no top.
TOPS = {"roomLevel": 8, "skinColor": 6, "hairType": 3, "hairColor": 11, "shirtType": 1,
        "shirtColor": 8, "pantsType": 1, "pantsColor": 8, "shoesColor": 8,
        "smartphoneLevel": 330, "internetLevel": 330, "entertainmentLevel": 330, "voiceOver": 330,
        "challengeLevel": 330, "danceLevel": 330, "gamingLevel": 330, "fitnessLevel": 330,
        "kitchenLevel": 330}


def in_range(name, n):
    """A value of field `name` the game can produce, picked by n."""
    top = TOPS.get(name)
    low = 1 if name == "roomLevel" else 0
    return low + n % (top - low + 1) if top is not None else n


def round_trip(exe, tmp, fields):
    # Every field a value of its own within its range, the top of the 32-bit range included.
    record, n = {}, -3
    for name, value in fields.items():
        if isinstance(value, str):
            record[name] = 'Zoë "B" 😀 \\ x'
        else:
            n += 7919
            record[name] = in_range(name, n)
    record["coins"], record["followers"] = 2**31 - 1, 0
    args = " ".join(f"{k}={quoted(v) if isinstance(v, str) else v}" for k, v in record.items())
    a = os.path.join(tmp, "rt-a")
    p = script(exe, tmp, a, f"save {args}\n", "rt.vz")
    if p.returncode != 0:
        return fail("round trip: writing the save", p)
    out = os.path.join(tmp, "exported.json")
    p = run([exe, "export-save", out, "--data-dir", a])
    if p.returncode != 0 or not os.path.isfile(out):
        return fail("export-save", p)
    with open(out, "rb") as f:
        text = f.read()
    exported = json.loads(text.decode("utf-8"), object_pairs_hook=lambda kv: kv)
    if [k for k, _ in exported] != list(fields):
        fail(f"export: members not in declared order: {[k for k, _ in exported]}")
    if dict(exported) != record:
        fail(f"export: {dict(exported)} != {record}")
    if b"\n    \"coins\"" not in text:
        fail("export: not pretty-printed JSON:\n" + text.decode(errors="replace"))
    with open(os.path.join(a, "playerData.json"), "rb") as f:
        if f.read() == text:
            fail("export: the file is the scrambled save, not plain JSON")

    # Into a data folder that has never been played.
    b = os.path.join(tmp, "rt-b")
    p = run([exe, "import-save", out, "--data-dir", b])
    if p.returncode != 0:
        return fail("import-save into a fresh folder", p)
    with open(os.path.join(b, "playerData.json"), "rb") as f:
        stored = f.read()
    if b"coins" in stored or b"Zo" in stored:
        fail("import: the save was not stored scrambled")
    checks = "".join(f"expect record {k} {quoted(v) if isinstance(v, str) else v}\n"
                     for k, v in record.items())
    p = script(exe, tmp, b, checks + "expect pref AlredyExtracted 1\n", "rt-check.vz")
    if p.returncode != 0:
        fail("import: the save read by the game differs from the file", p)
    again = os.path.join(tmp, "again.json")
    p = run([exe, "export-save", again, "--data-dir", b])
    with open(again, "rb") as f:
        if p.returncode != 0 or f.read() != text:
            fail("export of the imported save differs from the file imported", p)


def import_over_a_save_and_play(exe, tmp):
    data = os.path.join(tmp, "over")
    p = script(exe, tmp, data, 'save nickname="Old" coins=5 roomLevel=1\npref TermsAccettati int 1\n',
               "old.vz")
    if p.returncode != 0:
        return fail("import over a save: set-up", p)
    with open(os.path.join(data, "playerData.json"), "rb") as f:
        old = f.read()
    src = os.path.join(tmp, "ada-src")
    p = script(exe, tmp, src, 'save nickname="Ada" coins=123456 roomLevel=3 smartphoneLevel=5 '
               'internetLevel=4 entertainmentLevel=3 voiceOver=1 challengeLevel=1\n', "ada.vz")
    ada = os.path.join(tmp, "ada.json")
    p2 = run([exe, "export-save", ada, "--data-dir", src])
    if p.returncode != 0 or p2.returncode != 0:
        return fail("import over a save: making the file", p2)
    p = run([exe, "import-save", ada, "--data-dir", data])
    if p.returncode != 0 or b"previous save is kept as" not in p.stdout:
        return fail("import-save over an existing save", p)
    aside = [f for f in os.listdir(data) if f.startswith("playerData.json.before-import-")]
    if len(aside) != 1:
        return fail(f"import: expected one save kept aside, found {os.listdir(data)}")
    with open(os.path.join(data, aside[0]), "rb") as f:
        if f.read() != old:
            fail("import: the save kept aside is not the previous save")
    # The imported player goes straight to their room, under their own name.
    p = script(exe, tmp, data, "lang en\nstart\nwait 6\nexpect scene Room3\n"
               'expect text TopBar/NicknameText "Ada"\nexpect text TopBar/CoinsText "123.5K"\n'
               "expect record coins 123456\n", "play.vz")
    if p.returncode != 0:
        fail("the imported save does not play", p)
    # A second import keeps a second copy; none overwrites another.
    p = run([exe, "import-save", ada, "--data-dir", data])
    aside = [f for f in os.listdir(data) if f.startswith("playerData.json.before-import-")]
    if p.returncode != 0 or len(aside) != 2:
        fail(f"second import: {os.listdir(data)}", p)


def damaged_imports(exe, tmp, fields):
    data = os.path.join(tmp, "damaged")
    p = script(exe, tmp, data, 'save nickname="Keep" coins=77 roomLevel=2\npref AlredyPlayed int 1\n'
               "pref PlayerNickname text Keep\n", "keep.vz")
    if p.returncode != 0:
        return fail("damaged imports: set-up", p)
    good = {k: ("Neo" if isinstance(v, str) else 1) for k, v in fields.items()}

    def doc(**changes):
        d = dict(good)
        for k, v in changes.items():
            if v is None:
                d.pop(k)
            else:
                d[k] = v
        return json.dumps(d, indent=4).encode()

    def deep(levels):
        return doc(extra="@").replace(b'"@"', b"[" * levels + b"]" * levels)

    names = list(fields)
    big = dict(good, nickname="x" * (70 * 1024))
    cases = [
        ("a wrong type", doc(coins="many"), "coins: expected an integer, found string"),
        ("text for a number", doc(nickname=7), "nickname: expected a string, found number"),
        ("a fraction", doc(likes=1.5), "likes: expected an integer"),
        ("past 32 bits", doc(gems=2**31), "gems: number out of range"),
        ("below 32 bits", doc(gems=-2**31 - 1), "gems: number out of range"),
        ("null", doc().replace(b'"roomLevel": 1', b'"roomLevel": null'),
         "roomLevel: expected an integer, found null"),
        ("a missing field", doc(roomLevel=None), "roomLevel: missing"),
        ("the last field missing", doc(**{names[-1]: None}), names[-1] + ": missing"),
        # The first wrong field in the record's order, whatever kind of wrong.
        ("missing before wrong", doc(followers=None, gems="x"), "followers: missing"),
        ("wrong before missing", doc(coins="x", likes=None), "coins: expected an integer"),
        ("not JSON", doc()[:-20], "not valid JSON"),
        ("empty", b"", "not valid JSON"),
        ("not an object", b"[1, 2, 3]", "expected a JSON object, found array"),
        ("not UTF-8", doc(nickname="@").replace(b"@", b"\xff\xfe"), "not valid JSON"),
        ("a lone surrogate", doc(nickname="@").replace(b'"@"', b'"\\ud800"'), "not valid JSON"),
        ("too big", doc() + b" " * (64 * 1024), "more than the 65536 it may hold"),
        ("a huge nickname", json.dumps(big).encode(), "more than the 65536 it may hold"),
        ("nested too deep", deep(70), "nested deeper than 64 levels"),
        ("nested very deep", deep(20000), "nested deeper than 64 levels"),
        # What the game could never produce, named with its range.
        ("negative followers", doc(followers=-1), "followers: -1 is outside the range (at least 0)"),
        ("room 0", doc(roomLevel=0), "roomLevel: 0 is outside 1..8"),
        ("room 9", doc(roomLevel=9), "roomLevel: 9 is outside 1..8"),
        ("room -1", doc(roomLevel=-1), "roomLevel: -1 is outside 1..8"),
        ("a negative smartphone", doc(smartphoneLevel=-2), "smartphoneLevel: -2 is outside 0..330"),
        ("a level past the top", doc(kitchenLevel=331), "kitchenLevel: 331 is outside 0..330"),
        ("a negative category", doc(danceLevel=-5), "danceLevel: -5 is outside 0..330"),
        ("a colour past the list", doc(hairColor=12), "hairColor: 12 is outside 0..11"),
        ("the lowest int", doc(coins=-2**31), "coins: -2147483648 is outside the range"),
        # One reader: what the loader refuses is refused here too.
        ("a NUL byte and more", doc() + b"\0{\"coins\": 5}", "a NUL byte at"),
        ("a number below the smallest", doc().replace(b'"coins": 1', b'"coins": 1e-400'),
         "coins: expected an integer"),
        ("a number just off a whole one",
         doc().replace(b'"coins": 1', b'"coins": 1.0000000000000000001'), "coins: expected an integer"),
    ]
    before = snapshot(data)
    for what, body, message in cases:
        path = os.path.join(tmp, "bad.json")
        with open(path, "wb") as f:
            f.write(body)
        p = run([exe, "import-save", path, "--data-dir", data])
        err = p.stderr.decode(errors="replace")
        if p.returncode != 1 or message not in err or "nothing was changed" not in err:
            fail(f"damaged import ({what}): expected exit 1 and \"{message}\"", p)
        if snapshot(data) != before:
            fail(f"damaged import ({what}) changed the data folder")
            before = snapshot(data)
    # Not a file at all.
    fifo = os.path.join(tmp, "fifo")
    os.mkfifo(fifo)
    for what, path, message in [("a folder", tmp, "is not a regular file"),
                                ("a FIFO", fifo, "is not a regular file"),
                                ("no such file", os.path.join(tmp, "nope.json"), "cannot open")]:
        p = run([exe, "import-save", path, "--data-dir", data], timeout=20)
        if p.returncode != 1 or message.encode() not in p.stderr:
            fail(f"import of {what}: expected exit 1 and \"{message}\"", p)
    if snapshot(data) != before:
        fail("an import of something that is not a file changed the data folder")
    # And the save is still the one it was.
    p = script(exe, tmp, data, 'expect record coins 77\nexpect record nickname "Keep"\n', "still.vz")
    if p.returncode != 0:
        fail("after refused imports the save is not the old one", p)


def edited_file_accepted(exe, tmp, fields):
    """A file edited by hand or by another editor: members in any order, Windows line ends, a
    byte-order mark, an unknown member, 3.0 for 3. All accepted, as the loader takes them."""
    record = {k: ("Éd" if isinstance(v, str) else in_range(k, i))
              for i, (k, v) in enumerate(fields.items())}
    text = json.dumps(dict(reversed(list(record.items())), futureThing=[1, {"a": 2}]), indent=2,
                      ensure_ascii=False)
    text = text.replace('"coins": %d' % record["coins"], '"coins": %d.0' % record["coins"])
    path = os.path.join(tmp, "edited.json")
    with open(path, "wb") as f:
        f.write(b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8"))
    data = os.path.join(tmp, "edited")
    p = run([exe, "import-save", path, "--data-dir", data])
    if p.returncode != 0:
        return fail("import of a hand-edited file", p)
    out = os.path.join(tmp, "edited-out.json")
    p = run([exe, "export-save", out, "--data-dir", data])
    with open(out, encoding="utf-8") as f:
        if p.returncode != 0 or json.load(f) != record:
            fail("the hand-edited file did not become the save", p)
    # UTF-16 with its byte-order mark, either order, as the save loader reads it.
    for bom, codec in [(b"\xff\xfe", "utf-16-le"), (b"\xfe\xff", "utf-16-be")]:
        with open(path, "wb") as f:
            f.write(bom + json.dumps(record, ensure_ascii=False).encode(codec))
        data16 = os.path.join(tmp, "edited-" + codec)
        p = run([exe, "import-save", path, "--data-dir", data16])
        p2 = run([exe, "export-save", out, "--data-dir", data16])
        with open(out, encoding="utf-8") as f:
            if p.returncode != 0 or p2.returncode != 0 or json.load(f) != record:
                fail(f"import of a {codec} file with its byte-order mark", p)


def refused_exports(exe, tmp):
    out = os.path.join(tmp, "out.json")
    empty = os.path.join(tmp, "never-played")
    os.mkdir(empty)
    p = run([exe, "export-save", out, "--data-dir", empty])
    if p.returncode != 1 or b"no save in" not in p.stderr or os.path.exists(out):
        fail("export without a save", p)
    missing = os.path.join(tmp, "typo")
    p = run([exe, "export-save", out, "--data-dir", missing])
    if p.returncode != 1 or os.path.exists(missing):
        fail("export from a data folder that does not exist (must not create it)", p)
    damaged = os.path.join(tmp, "damaged-save")
    p = script(exe, tmp, damaged, "save coins=1\ndamage-save\n", "dmg.vz")
    p = run([exe, "export-save", out, "--data-dir", damaged])
    if p.returncode != 1 or b"does not read" not in p.stderr or os.path.exists(out):
        fail("export of a damaged save", p)
    # Never over a file of the data folder (plain JSON over the save would destroy it).
    ok = os.path.join(tmp, "ok")
    script(exe, tmp, ok, "save coins=9\n", "ok.vz")
    before = snapshot(ok)
    for target in [os.path.join(ok, "playerData.json"), os.path.join(ok, "prefs.json"),
                   os.path.join(ok, "sub", "..", "x.json")]:
        p = run([exe, "export-save", target, "--data-dir", ok])
        if p.returncode != 1 or b"inside the data folder" not in p.stderr:
            fail(f"export to {target}", p)
    if snapshot(ok) != before:
        fail("a refused export changed the data folder")
    p = run([exe, "export-save", tmp, "--data-dir", ok])
    if p.returncode != 1 or b"is a folder" not in p.stderr:
        fail("export onto a folder", p)
    # Never renamed over something that is not a file, never into a folder that is not there.
    fifo = os.path.join(tmp, "export-fifo")
    os.mkfifo(fifo)
    link = os.path.join(tmp, "link-to-null")
    os.symlink("/dev/null", link)
    for what, target, message in [
            ("a device", "/dev/null", "exists and is not a regular file"),
            ("a FIFO", fifo, "exists and is not a regular file"),
            ("a link to a device", link, "exists and is not a regular file"),
            ("a missing folder", os.path.join(tmp, "no-such-folder", "x.json"), "no folder")]:
        p = run([exe, "export-save", target, "--data-dir", ok], timeout=20)
        if p.returncode != 1 or message.encode() not in p.stderr:
            fail(f"export onto {what}: expected exit 1 and \"{message}\"", p)
    if not stat.S_ISCHR(os.stat("/dev/null").st_mode) or not stat.S_ISFIFO(os.stat(fifo).st_mode):
        fail("a refused export replaced a device or a FIFO")
    if os.path.exists(os.path.join(tmp, "no-such-folder")):
        fail("an export created the folder it was refused for")
    # A relative FILE is relative to where the command runs.
    elsewhere = os.path.join(tmp, "elsewhere")
    os.mkdir(elsewhere)
    p = run([exe, "export-save", "mine.json", "--data-dir", ok], cwd=elsewhere)
    if p.returncode != 0 or not os.path.isfile(os.path.join(elsewhere, "mine.json")):
        fail("export to a relative path", p)


def usage_errors(exe):
    for args, text in [
        (["export-save"], "missing the FILE"),
        (["import-save"], "missing the FILE"),
        (["import-save", "a.json", "--data-dir"], "--data-dir needs a folder"),
        (["export-save", "a.json", "--data-dir", "--seed"], "--data-dir needs a folder"),
        (["export-save", "a.json", "--seed", "3"], 'unknown option "--seed"'),
        (["import-save", "a.json", "b.json"], 'unexpected argument "b.json"'),
    ]:
        p = run([exe] + args)
        if p.returncode != 2 or text.encode() not in p.stderr or b"usage: veravoz" not in p.stderr:
            fail(" ".join(args) + f": expected exit 2 and \"{text}\"", p)


def main():
    exe = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="veravoz-transfer-") as tmp:
        fields = record_fields(exe, tmp)
        if fields:
            round_trip(exe, tmp, fields)
            damaged_imports(exe, tmp, fields)
            edited_file_accepted(exe, tmp, fields)
        import_over_a_save_and_play(exe, tmp)
        refused_exports(exe, tmp)
        usage_errors(exe)
    print("\n".join(FAILURES) if FAILURES else "save transfer: all cases passed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
