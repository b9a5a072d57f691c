#!/usr/bin/env python3
"""The simulator's table is a function of the seed, the options and the shipped data: two runs
recorded with the tables under tables/ must print them again byte for byte. A change to how fast
the game runs must never change what it plays. When the game's data or rules change on purpose,
record the tables anew with --record (and say so in the commit)."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# (table file, options): a greedy run and a casual one that switches away between sessions.
RUNS = [
    ("greedy-seed1.txt", ["--days", "3", "--hours-per-day", "1", "--seed", "1"]),
    ("casual-seed2.txt", ["--policy", "casual", "--days", "3", "--hours-per-day", "1",
                          "--sessions-per-day", "3", "--seed", "2"]),
]


def main():
    exe = sys.argv[1]
    record = "--record" in sys.argv[2:]
    failures = []
    for name, options in RUNS:
        p = subprocess.run([exe, "simulate", *options], capture_output=True, text=True,
                           timeout=1200)
        path = os.path.join(HERE, "tables", name)
        if p.returncode != 0:
            failures.append(f"{name}: exit {p.returncode}\n{p.stderr}")
            continue
        if record:
            with open(path, "w", encoding="utf-8") as f:
                f.write(p.stdout)
            continue
        with open(path, encoding="utf-8") as f:
            want = f.read()
        if p.stdout != want:
            failures.append(f"{name}: the table differs\n--- recorded\n{want}--- now\n{p.stdout}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
