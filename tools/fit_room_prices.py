#!/usr/bin/env python3
"""Fits data/room_prices.json with the simulator: each room's price is scaled until the greedy
player (seeds 1, 2 and 7, an hour a day) spends the planned play in the room before it, then the
greedy and casual runs are reported with their longest stretch without a purchase.

    tools/fit_room_prices.py build/app/veravoz [--iterations N] [--report-only]

The game reads its data from the source tree, so every trial rewrites data/room_prices.json;
the best prices found are left there. At most four simulator runs at once (a shared machine).
"""
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
PRICES = os.path.join(HERE, "..", "data", "room_prices.json")
SEEDS = [1, 2, 7]
# When each room should be reached (play minutes): 20 min, 3 h and 14 h are the targets, the
# rooms between share the time so that each lasts a little longer than the one before.
TARGET = {2: 19, 3: 95, 4: 180, 5: 320, 6: 465, 7: 625, 8: 800}
ROW = re.compile(r"^\s+(\d)\s+(\d+):(\d\d)\s+(\d+)\s+.*\s(\d+):(\d\d)$")
FOOT = re.compile(r"^Longest stretch without a purchase: (\d+):(\d\d) \(room (\d)\); "
                  r"advertisements: (\d+):(\d\d) of play \((\d+) %\)")


def run(exe, args):
    p = subprocess.run([exe, "simulate", "--no-progress", *args], capture_output=True, text=True,
                       timeout=1800)
    if p.returncode != 0:
        raise RuntimeError(f"{args}: exit {p.returncode}: {p.stderr.strip()[-400:]}")
    reached, stretch = {}, {}
    foot = None
    for line in p.stdout.splitlines():
        m = ROW.match(line)
        if m:
            room = int(m.group(1))
            reached[room] = int(m.group(2)) * 60 + int(m.group(3))
            stretch[room] = int(m.group(5)) * 60 + int(m.group(6))
        m = FOOT.match(line)
        if m:
            foot = (int(m.group(1)) * 60 + int(m.group(2)), int(m.group(3)), int(m.group(6)))
    return {"reached": reached, "stretch": stretch, "longest": foot[0], "room": foot[1],
            "ads": foot[2]}


def runs(exe, jobs):
    with ThreadPoolExecutor(max_workers=4) as pool:
        return list(pool.map(lambda a: run(exe, a), jobs))


def three_figures(x):
    """A price a player reads easily: rounded to three significant figures."""
    return int(round(x, 2 - len(str(int(x)))))


def hm(minutes):
    return f"{minutes // 60}:{minutes % 60:02d}"


def report(exe):
    jobs = []
    for policy in ["greedy", "casual"]:
        for seed in SEEDS:
            jobs.append(["--policy", policy, "--seed", str(seed)])
    for args, r in zip(jobs, runs(exe, jobs)):
        rooms = " ".join(f"{room}:{hm(r['reached'][room])}" for room in sorted(r["reached"]))
        print(f"{' '.join(args):28} longest {hm(r['longest'])} (room {r['room']}), "
              f"ads {r['ads']} %  reached {rooms}")


def main():
    exe = sys.argv[1]
    iterations = 6
    if "--iterations" in sys.argv:
        iterations = int(sys.argv[sys.argv.index("--iterations") + 1])
    if "--report-only" in sys.argv:
        report(exe)
        return 0
    with open(PRICES, encoding="utf-8") as f:
        doc = json.load(f)
    prices = doc["roomPrices"][0]
    best, bestError = dict(prices), None
    for it in range(iterations):
        with open(PRICES, "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=4)
            f.write("\n")
        results = runs(exe, [["--seed", str(s), "--days", "30", "--until-room", "8"]
                             for s in SEEDS])
        mean = {room: sum(r["reached"].get(room, 10**6) for r in results) / len(results)
                for room in TARGET}
        error = max(abs(mean[room] - TARGET[room]) / TARGET[room] for room in TARGET)
        print(f"[{it}] " + " ".join(f"{room}:{hm(int(mean[room]))}" for room in TARGET) +
              f"  worst {error:.1%}  " + " ".join(str(prices[f"room{r}"]) for r in TARGET),
              flush=True)
        if bestError is None or error < bestError:
            best, bestError = dict(prices), error
        # The time spent saving for a room grows about as its price: scale each price by how
        # much longer or shorter the room before it lasted than planned.
        for room in TARGET:
            before = 0 if room == 2 else TARGET[room - 1]
            spent = mean[room] - (0 if room == 2 else mean[room - 1])
            want = TARGET[room] - before
            ratio = max(0.5, min(2.0, want / max(spent, 1)))
            prices[f"room{room}"] = three_figures(prices[f"room{room}"] * ratio ** 0.8)
    doc["roomPrices"][0] = best
    with open(PRICES, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=4)
        f.write("\n")
    print("kept:", " ".join(str(best[f"room{r}"]) for r in TARGET), f"worst {bestError:.1%}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
