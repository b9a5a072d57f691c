#!/usr/bin/env python3
"""Shows that the build itself refuses a wrong include: for each layer's target, one header it
may include and ones it may not are compiled with exactly the flags the build gives that
target's own sources (from the build's compile_commands.json). An allowed one must compile; a
forbidden one must fail because the header is not found; a header beside its includer is
still found by its bare name.

    build_probe.py BUILD_DIR
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# (target, header, whether the target may include it).
CASES = [
    ("veravoz_engine", "engine/math.h", True),
    ("veravoz_engine", "platform/ads.h", False),
    ("veravoz_platform", "platform/ad_loading.h", True),
    ("veravoz_platform", "game/look/palette.h", False),
    ("veravoz_game", "platform/ad_loading.h", True),
    ("veravoz_game", "game/look/palette.h", True),
    ("veravoz_game", "scenes/ui_kit.h", False),
    ("veravoz_game", "front/game_icon.h", False),
    ("veravoz_game", "driver/script.h", False),
    ("veravoz_scenes", "game/look/palette.h", True),
    ("veravoz_scenes", "front/game_icon.h", False),
    ("veravoz_scenes", "driver/script.h", False),
    ("veravoz_scenes", "sim/series.h", False),
    ("veravoz_front", "game/look/palette.h", True),
    ("veravoz_front", "scenes/ui_kit.h", False),
    ("veravoz_front", "driver/script.h", False),
    ("veravoz_driver", "driver/script.h", True),
    ("veravoz_driver", "game/look/palette.h", False),  # the core builds without the game
    ("veravoz_driver_game", "game/look/palette.h", True),
    ("veravoz_driver_game", "scenes/ui_kit.h", False),
    ("veravoz_sim", "scenes/ui_kit.h", True),
    ("veravoz_sim", "front/game_icon.h", True),
    ("veravoz_sim", "app/save_transfer.h", False),
    ("veravoz", "sim/series.h", True),
    ("veravoz", "app/save_transfer.h", True),
]


def command_for(entries, target):
    """The compile command of one of `target`'s own sources, as a list of arguments."""
    marker = "/CMakeFiles/%s.dir/" % target
    for e in entries:
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        output = e.get("output") or next(
            (b for a, b in zip(args, args[1:]) if a == "-o"), "")
        if marker in "/" + output:
            return e["directory"], args, e["file"]
    return None


def probe_args(args, source, probe):
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MT", "-MF", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a == source:
            continue
        out.append(a)
    return out + ["-fsyntax-only", probe]


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    with open(os.path.join(argv[1], "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    failures = 0
    with tempfile.TemporaryDirectory(prefix="layers-probe-") as tmp:
        for n, (target, header, allowed) in enumerate(CASES):
            found = command_for(entries, target)
            if not found:
                print("FAILED: no compile command of %s in the build" % target)
                failures += 1
                continue
            directory, args, source = found
            probe = os.path.join(tmp, "probe%d.cpp" % n)  # alone in its folder: no neighbours
            with open(probe, "w", encoding="utf-8") as f:
                f.write('#include "%s"\n' % header)
            run = subprocess.run(probe_args(args, source, probe), cwd=directory,
                                 capture_output=True, text=True)
            if allowed:
                ok = run.returncode == 0
            else:
                ok = run.returncode != 0 and header in run.stderr and (
                    "No such file" in run.stderr or "not found" in run.stderr)
            verdict = "may" if allowed else "may not"
            print("%s: %s %s include %s" % ("ok" if ok else "FAILED", target, verdict, header))
            if not ok:
                failures += 1
                print("  exit %d; %s" % (run.returncode, run.stderr.strip()[:2000] or "no message"))
        # A header beside its includer is still found by its bare name, whatever the layer.
        for target in sorted({t for t, _, _ in CASES}):
            found = command_for(entries, target)
            if not found:
                continue
            directory, args, source = found
            folder = os.path.join(tmp, "beside_" + target)
            os.makedirs(folder)
            with open(os.path.join(folder, "neighbour.h"), "w", encoding="utf-8") as f:
                f.write('#pragma once\n#include "engine/math.h"\ninline int kNeighbour = 1;\n')
            probe = os.path.join(folder, "probe.cpp")
            with open(probe, "w", encoding="utf-8") as f:
                f.write('#include "neighbour.h"\nint Probe() { return kNeighbour; }\n')
            run = subprocess.run(probe_args(args, source, probe), cwd=directory,
                                 capture_output=True, text=True)
            ok = run.returncode == 0
            print("%s: %s finds a header beside its includer" % ("ok" if ok else "FAILED", target))
            if not ok:
                failures += 1
                print("  exit %d; %s" % (run.returncode, run.stderr.strip()[:2000] or "no message"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
