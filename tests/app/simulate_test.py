#!/usr/bin/env python3
"""`veravoz simulate` end to end: the greedy pacing keeps its three targets (room 2 after about
20 minutes of play, room 4 after about three hours, room 8 after about two weeks at an hour a
day) within a factor of 1.5, never plays more than half an hour without a purchase (nor does
the casual player), and spends less than a quarter of the play on advertisements; the table
agrees with the save the run leaves, with its own sums and with the series it wrote; the series
and plots are written; the same seed gives the same table; bad options are refused with exit 2,
naming the option."""
import csv
import json
import os
import re
import subprocess
import sys
import tempfile

FAILURES = []
MINUTE, HOUR = 60, 3600
AD_SECONDS = 30
# No stretch of play without a purchase longer than half an hour, greedy or casual (an economy
# before, whose players left cheap upgrades unbought while saving, had nearly two hours).
LONGEST_STRETCH = 30 * MINUTE


def run(args, timeout=1200):
    return subprocess.run(args, capture_output=True, timeout=timeout, text=True)


def fail(what, p=None):
    if p is not None:
        what += f"\n  exit {p.returncode}\n  stdout: {p.stdout}\n  stderr: {p.stderr}"
    FAILURES.append(what)


def number(text):
    return int(text.replace(",", ""))


def hours_minutes(text):
    h, mi = text.split(":")
    return int(h) * HOUR + int(mi) * MINUTE


def parse_table(out):
    """Rows by room (None for a room not reached), the totals and the end state."""
    rooms, total, end, levels = {}, None, None, {}
    for line in out.splitlines():
        m = re.match(r"^\s*(\d)\s+(\S+)\s+(\S+)\s+([\d,]+)\s+([\d,]+)\s+(\d+)\s+(\d+)\s+(\d+)"
                     r"\s+(\S+)$", line)
        if m:
            reached = m.group(2) != "-"
            rooms[int(m.group(1))] = {
                "reached": reached,
                "play": hours_minutes(m.group(2)) if reached else 0,
                "day": int(m.group(3)) if reached else None,
                "earned": number(m.group(4)), "spent": number(m.group(5)),
                "vlips": int(m.group(6)), "upgrades": int(m.group(7)), "ads": int(m.group(8)),
                "stretch": hours_minutes(m.group(9)) if reached else None,
            }
        m = re.match(r"^Total\s+(\S+)\s+(\d+)\s+([\d,]+)\s+([\d,]+)\s+(\d+)\s+(\d+)\s+(\d+)"
                     r"\s+(\d+:\d\d)$", line)
        if m:
            total = {"play": hours_minutes(m.group(1)),
                     "earned": number(m.group(3)), "spent": number(m.group(4)),
                     "vlips": int(m.group(5)), "upgrades": int(m.group(6)), "ads": int(m.group(7)),
                     "stretch": hours_minutes(m.group(8))}
        m = re.match(r"^Longest stretch without a purchase: (\d+:\d\d) \(room (\d)\); "
                     r"advertisements: (\d+:\d\d) of play \((\d+) %\)$", line)
        if m:
            total["longest"] = hours_minutes(m.group(1))
            total["longest_room"] = int(m.group(2))
            total["ad_play"] = hours_minutes(m.group(3))
            total["ad_percent"] = int(m.group(4))
        m = re.match(r"^End: room (\d), coins ([\d,]+) \(([\d,]+) at the install \+ ([\d,]+) earned"
                     r" - ([\d,]+) spent\)", line)
        if m:
            end = {"room": int(m.group(1)), "coins": number(m.group(2)),
                   "start": number(m.group(3)), "earned": number(m.group(4)),
                   "spent": number(m.group(5))}
        if line.startswith("Levels:"):
            for part in line[len("Levels:"):].split(","):
                name, value = part.split()
                levels[name] = int(value)
    return rooms, total, end, levels


SAVE_LEVELS = {"smartphone": "smartphoneLevel", "internet": "internetLevel",
               "intrattenimento": "entertainmentLevel", "voiceover": "voiceOver",
               "sfida": "challengeLevel", "ballo": "danceLevel", "videogiochi": "gamingLevel",
               "fitness": "fitnessLevel", "cucina": "kitchenLevel"}


def check_pacing_and_save(exe, tmp):
    data, out = os.path.join(tmp, "greedy-data"), os.path.join(tmp, "greedy-out")
    p = run([exe, "simulate", "--policy", "greedy", "--hours-per-day", "1", "--days", "21",
             "--until-room", "8", "--seed", "1", "--data-dir", data, "--out", out])
    if p.returncode != 0:
        return fail("the greedy run", p)
    if "\r" in p.stderr or "[#" in p.stderr:
        fail("a progress bar was drawn on a stderr that is not a terminal", p)
    rooms, total, end, levels = parse_table(p.stdout)
    ended = re.search(r"^End: .*, day (\d+)$", p.stdout, re.M)
    if ended and speed_line_days(p) != int(ended.group(1)):
        fail(f"a run --until-room ended on day {ended.group(1)}: the speed line says otherwise", p)
    if len(rooms) != 8 or total is None or end is None or len(levels) != 9 or \
            "longest" not in total:
        return fail("the table does not read as a table", p)

    # The three targets, each within a factor of 1.5.
    for room, target in ((2, 20 * MINUTE), (4, 3 * HOUR), (8, 14 * HOUR)):
        r = rooms[room]
        if not r["reached"]:
            fail(f"room {room} was never reached", p)
        elif not target / 1.5 <= r["play"] <= target * 1.5:
            fail(f"room {room} reached after {r['play'] / HOUR:.2f} h of play; the target is "
                 f"{target / HOUR:.2f} h within a factor of 1.5", p)
    # At an hour a day, play time and calendar days go together.
    if rooms[8]["reached"] and not 10 <= rooms[8]["day"] <= 21:
        fail(f"room 8 reached on day {rooms[8]['day']}, not in about two weeks", p)
    reached = [rooms[r]["play"] for r in range(1, 9) if rooms[r]["reached"]]
    if reached != sorted(reached):
        fail("rooms were reached out of order", p)

    # The table adds up: its rows to its totals, its totals to the end balance.
    for key in ("earned", "spent", "vlips", "upgrades", "ads"):
        if sum(r[key] for r in rooms.values()) != total[key]:
            fail(f"the rooms' {key} do not add up to the total", p)
    if end["start"] + total["earned"] - total["spent"] != end["coins"]:
        fail("start + earned - spent is not the end balance", p)
    if total["ads"] == 0 or total["vlips"] == 0 or total["upgrades"] == 0:
        fail("a run of two weeks with no vlip, upgrade or advertisement", p)
    check_stretches(rooms, total, p)
    check_ads(total, p)

    # The save the run left says the same.
    exported = os.path.join(tmp, "save.json")
    e = run([exe, "export-save", exported, "--data-dir", data])
    if e.returncode != 0:
        return fail("export-save after the run", e)
    with open(exported, encoding="utf-8") as f:
        save = json.load(f)
    if save["coins"] != end["coins"] or save["roomLevel"] != end["room"]:
        fail(f"the save holds room {save['roomLevel']} and {save['coins']} coins; the table says "
             f"room {end['room']} and {end['coins']}", p)
    for name, field in SAVE_LEVELS.items():
        if save[field] != levels[name]:
            fail(f"the save's {field} is {save[field]}, the table's {name} {levels[name]}", p)
    if save["uploadedVlips"] != total["vlips"]:
        fail(f"the save counts {save['uploadedVlips']} vlips, the table {total['vlips']}", p)

    # The series: time goes forward, the last sample is the end, the rooms file matches.
    with open(os.path.join(out, "series.csv"), newline="") as f:
        rows = list(csv.DictReader(f))
    if len(rows) < 100:
        fail(f"series.csv has {len(rows)} samples for some 14 hours of play")
    elif rows:
        plays = [float(r["play_seconds"]) for r in rows]
        calendar = [float(r["calendar_seconds"]) for r in rows]
        if plays != sorted(plays) or calendar != sorted(calendar):
            fail("series.csv goes back in time")
        last = rows[-1]
        if int(last["coins"]) != end["coins"] or int(last["room"]) != end["room"]:
            fail("series.csv's last sample is not the end of the run")
        if int(last["smartphone"]) != levels["smartphone"]:
            fail("series.csv's last levels are not the end's")
        if calendar[-1] < 12 * 24 * HOUR:
            fail("series.csv's calendar time does not cover the days played")
        check_stretch_against_series(rows, total["stretch"])
    with open(os.path.join(out, "rooms.csv"), newline="") as f:
        room_rows = {int(r["room"]): r for r in csv.DictReader(f)}
    for room, r in rooms.items():
        if int(room_rows[room]["vlips"]) != r["vlips"] or \
                int(room_rows[room]["coins_earned"]) != r["earned"]:
            fail(f"rooms.csv and the table disagree on room {room}")
    for png in ("rooms.png", "coins.png", "levels.png"):
        path = os.path.join(out, png)
        with open(path, "rb") as f:
            if f.read(8) != b"\x89PNG\r\n\x1a\n":
                fail(f"{png} is not a PNG")


def speed_line_days(p):
    """The days the closing speed line says the run covered, or None."""
    m = re.search(r"^veravoz simulate: (\d+) days? \([\d.]+ h of play\) in [\d.]+ s, \d+ times faster",
                  p.stderr, re.M)
    return int(m.group(1)) if m else None


def check_casual_stretch(exe, tmp):
    """Two weeks of four short sessions a day, to the top room and on in it: the same bound on
    the stretches without a purchase, the table's own figures consistent."""
    p = run([exe, "simulate", "--policy", "casual", "--days", "14", "--seed", "1"])
    if p.returncode != 0:
        return fail("the casual run", p)
    rooms, total, _, _ = parse_table(p.stdout)
    if len(rooms) != 8 or total is None or "longest" not in total:
        return fail("the casual table does not read as a table", p)
    if not rooms[8]["reached"]:
        fail("the casual player did not reach room 8 in two weeks", p)
    check_stretches(rooms, total, p)


def check_stretches(rooms, total, p):
    """Each room's longest stretch without a purchase fits the time spent in the room, the
    total is the longest of them and stays under the bound."""
    reached = [r for r in range(1, 9) if rooms[r]["reached"]]
    for i, room in enumerate(reached):
        left = rooms[reached[i + 1]]["play"] if i + 1 < len(reached) else total["play"]
        # Both figures are floored to the minute.
        if rooms[room]["stretch"] > left - rooms[room]["play"] + MINUTE:
            fail(f"room {room}'s longest stretch {rooms[room]['stretch'] // MINUTE} min is longer "
                 f"than the {(left - rooms[room]['play']) // MINUTE} min played there", p)
    longest = max(rooms[r]["stretch"] for r in reached)
    if total["stretch"] != longest or total["longest"] != longest or \
            rooms[total["longest_room"]]["stretch"] != longest:
        fail("the total's longest stretch is not the longest of the rooms'", p)
    if longest > LONGEST_STRETCH:
        fail(f"{longest // MINUTE} min of play without a purchase in room "
             f"{total['longest_room']}; at most {LONGEST_STRETCH // MINUTE} are expected", p)


def check_ads(total, p):
    """Advertisements take less than a quarter of the play, and their play is what their count
    takes."""
    ad_play = total["ads"] * AD_SECONDS
    if not total["play"] or ad_play >= total["play"] / 4:
        fail(f"advertisements took {ad_play / max(total['play'], 1):.0%} of the play; "
             f"less than a quarter is the aim", p)
    if abs(total["ad_play"] - ad_play) > MINUTE:
        fail(f"{total['ads']} advertisements are not {total['ad_play'] // MINUTE} min of play", p)
    if total["play"] and abs(total["ad_percent"] - 100 * ad_play / total["play"]) > 1.5:
        fail(f"the advertisements' share reads {total['ad_percent']} %", p)


def check_stretch_against_series(rows, stretch):
    """The series samples the levels and the room each minute of play: a purchase shows as a
    change between two samples, so the longest time between changes is the table's longest
    stretch within the sampling (a minute at each end, and the table's minute)."""
    key = lambda r: tuple(r[k] for k in ("room",) + tuple(SAVE_LEVELS))
    changes = [0.0]
    for before, after in zip(rows, rows[1:]):
        if key(before) != key(after):
            changes.append(float(after["play_seconds"]))
    changes.append(float(rows[-1]["play_seconds"]))
    seen = max(b - a for a, b in zip(changes, changes[1:]))
    if abs(seen - stretch) > 3 * MINUTE:
        fail(f"the series shows {seen / MINUTE:.0f} min without a purchase at the longest, the "
             f"table {stretch // MINUTE}")


def check_same_seed(exe, tmp):
    args = ["simulate", "--policy", "casual", "--days", "2", "--seed", "5"]
    a, b = run([exe] + args), run([exe] + args)
    c = run([exe] + args[:-1] + ["6"])
    for p in (a, b, c):
        if p.returncode != 0:
            return fail("a short casual run", p)
    # The speed line counts the days as --days does (a run of N days is N, not N - 1).
    one = run([exe, "simulate", "--policy", "greedy", "--days", "1", "--hours-per-day", "0.5"])
    for days, p in [(2, a), (1, one)]:
        if speed_line_days(p) != days:
            fail(f"--days {days}: the speed line does not say {days}", p)
    if a.stdout != b.stdout:
        fail(f"the same seed gave two tables:\n{a.stdout}\n---\n{b.stdout}")
    if a.stdout.replace("seed 5", "seed 6") == c.stdout:
        fail("another seed played exactly the same game")


def check_bad_options(exe, tmp):
    full = os.path.join(tmp, "not-empty")
    os.makedirs(full)
    with open(os.path.join(full, "playerData.json"), "w") as f:
        f.write("a player's own save")
    cases = [
        (["--policy", "lazy"], "--policy"),
        (["--policy"], "--policy"),
        (["--days", "0"], "--days"),
        (["--days", "two"], "--days"),
        (["--days", "--seed", "1"], "--days"),
        (["--hours-per-day", "-1"], "--hours-per-day"),
        (["--hours-per-day", "nan"], "--hours-per-day"),
        (["--sessions-per-day", "0"], "--sessions-per-day"),
        (["--hours-per-day", "0.1", "--sessions-per-day", "8"], "two minutes"),
        (["--ads", "maybe"], "--ads"),
        (["--seed", "-3"], "--seed"),
        (["--until-room", "9"], "--until-room"),
        (["--frobnicate"], "--frobnicate"),
        (["extra"], "extra"),
        (["--data-dir", full], "not an empty folder"),
    ]
    for args, named in cases:
        p = run([exe, "simulate"] + args, timeout=60)
        if p.returncode != 2:
            fail(f"simulate {' '.join(args)}: exit {p.returncode}, not 2", p)
        elif named not in p.stderr or "usage" not in p.stderr and "--data-dir" not in args:
            fail(f"simulate {' '.join(args)}: the error does not name {named}", p)
        elif p.stdout:
            fail(f"simulate {' '.join(args)}: printed a table", p)
    with open(os.path.join(full, "playerData.json")) as f:
        if f.read() != "a player's own save":
            fail("a refused run touched the save in the folder it was given")


def main():
    exe = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        check_bad_options(exe, tmp)
        check_same_seed(exe, tmp)
        check_pacing_and_save(exe, tmp)
        check_casual_stretch(exe, tmp)
    for f in FAILURES:
        print("FAIL:", f)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
