#!/usr/bin/env python3
"""Checks the layers: every #include "..." of the game's own code names a header of its own
layer or of a layer below it, and the folders inside game/ include each other in one order.

    check_layers.py [ROOT]     check the tree at ROOT (default: this repository)
    check_layers.py --graph    print which game/ folders include which, with counts
    check_layers.py --self-test  check small trees with known faults, to show each is caught

Each broken include is printed as FILE:LINE: #include "..." and why; the exit status is 1.
The build enforces the layers too (each layer's library sees only the folders it may use);
this check also covers what the compiler cannot: "../" paths, the web build's sources and the
order inside game/.
"""
import os
import re
import shutil
import sys
import tempfile

# Each layer and what it may include besides itself, lowest first. scenes, front and driver
# stand side by side: none of them includes another. web/src is the web build's app.
BELOW = {}
LAYERS = []


def _layer(name, *uses):
    LAYERS.append(name)
    BELOW[name] = set(uses)


_layer("engine")
_layer("platform", "engine")
_layer("game", "engine", "platform")
_layer("scenes", "engine", "platform", "game")
_layer("front", "engine", "platform", "game")
_layer("driver", "engine", "platform", "game")
_layer("sim", "engine", "platform", "game", "scenes", "front", "driver")
_layer("app", "engine", "platform", "game", "scenes", "front", "driver", "sim")
_layer("web/src", "engine", "platform", "game", "scenes", "front", "driver", "sim", "app")

# The folders of game/, lowest first: each may include only the ones before it. A folder not
# listed here is held only to the rule that no two folders include each other, even through
# others; add it to the list where its includes put it.
GAME_ORDER = [
    "catalog",     # the game's words: categories, tracks, rooms, the counts
    "look",        # the palette the screens and the icon share
    "state",       # the record, its mirror, preferences and the save
    "shell",       # settings, terms, review prompt, panel behaviours
    "avatar",      # appearance and wardrobe
    "room",        # the room's camera, floor and wandering avatar
    "flow",        # scene names and openers, loading, top bar, amounts
    "services",    # connectivity, notifications, the interstitial
    "production",  # recording, the vlip result and its advertisements
    "economy",     # prices, unlocking, the upgrade tab
    "chat",        # the result panel's comments
    "feedback",    # what a reward looks and sounds like
    "income",      # passive, offline and extra coins
]

# Includes that break the order and are still to mend, each as (file, include): they are left out
# of the check and listed on every run. One that is gone from its file is a failure, so the list
# only ever shrinks.
KNOWN_BREAKS = []

SOURCE_SUFFIXES = {".h", ".hh", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".inc", ".ipp", ".tcc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]*)"|<([^>]*)>)')


def layer_of(rel):
    """The layer a root-relative path belongs to, or None."""
    for name in sorted(LAYERS, key=len, reverse=True):
        if rel == name or rel.startswith(name + "/"):
            return name
    return None


def game_folder(rel):
    """The game/ folder of a root-relative path under game/ ("" for a file directly in it)."""
    parts = rel.split("/")
    return parts[1] if len(parts) > 2 else ""


def generated_headers(root):
    """Headers the build writes into its generated folder, as the build files name them."""
    names = set()
    files = [os.path.join(root, "CMakeLists.txt")]
    cmake = os.path.join(root, "cmake")
    if os.path.isdir(cmake):
        files += [os.path.join(cmake, f) for f in sorted(os.listdir(cmake)) if f.endswith(".cmake")]
    for path in files:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                names.update(re.findall(r"/generated/([A-Za-z0-9_.]+\.h)\b", f.read()))
        except OSError:
            pass
    return names


def sources(root):
    for name in LAYERS:
        top = os.path.join(root, name)
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for f in sorted(files):
                suffix = os.path.splitext(f)[1]
                # Extension-less files are headers too (web/src/compat/coroutine).
                if suffix in SOURCE_SUFFIXES or suffix == "":
                    yield os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/")


def includes(root, rel):
    try:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if m and m.group(1) is not None:
                    yield number, m.group(1), '"%s"' % m.group(1)
                elif m:
                    yield number, m.group(2), "<%s>" % m.group(2)
    except OSError as e:
        yield 0, "", "(unreadable: %s)" % e.strerror


# Folders the web build adds to every file's include path, after the root.
WEB_INCLUDES = ["web/src"]


def resolve(root, rel, name, angled=False):
    """Where a compiler finds an include: a quoted one beside the including file, then from
    the root (every layer's folders keep their root-relative names), then in the web build's
    own folders; an angled one from the root. None when the tree does not hold it."""
    for base in ([""] if angled else [os.path.dirname(rel), ""] + WEB_INCLUDES):
        candidate = os.path.normpath(os.path.join(base, name)).replace(os.sep, "/")
        if candidate.startswith("../") or candidate == ".." or os.path.isabs(candidate):
            continue
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def check(root, known=None):
    """Returns (problems, edges, notes): problems and notes as printable lines, edges as
    {(from_folder, to_folder): [where, ...]} between game/ folders."""
    known = list(KNOWN_BREAKS if known is None else known)
    unseen = set(known)
    problems, notes = [], []
    edges = {}
    generated = generated_headers(root)
    for rel in sources(root):
        own = layer_of(rel)
        for number, name, spelt in includes(root, rel):
            where = "%s:%d: #include %s" % (rel, number, spelt)
            angled = spelt.startswith("<")
            target = resolve(root, rel, name, angled)
            if target is None:
                if angled:
                    continue  # a system or library header
                if name in generated:
                    continue  # the build's generated folder, open to every layer
                problems.append("%s: no such header in the tree" % where)
                continue
            to = layer_of(target)
            if to is None:
                problems.append("%s: %s is in no layer (%s may use %s)" %
                                (where, target, own, uses_text(own)))
                continue
            if to != own and to not in BELOW[own]:
                problems.append("%s: %s may not include %s (%s may use %s)" %
                                (where, own, to, own, uses_text(own)))
                continue
            if own == "game" and to == "game":
                a, b = game_folder(rel), game_folder(target)
                if (rel, target) in known:
                    unseen.discard((rel, target))
                    notes.append("%s: known, still to mend" % where)
                    continue
                if a != b:
                    edges.setdefault((a, b), []).append(where)
    problems += order_problems(edges)
    problems += build_table_problems(root)
    for rel, target in sorted(unseen):
        problems.append('%s no longer includes "%s": take it off KNOWN_BREAKS' % (rel, target))
    return problems, edges, notes


def build_table_problems(root):
    """The build's own table (cmake/Veravoz.cmake) must say what this one says, so that the
    compiler and this check hold the layers to the same rule."""
    path = os.path.join(root, "cmake", "Veravoz.cmake")
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    problems = []
    for layer in LAYERS:
        if "/" in layer:
            continue  # web/src: the web build keeps the root
        m = re.search(r"set\(VERAVOZ_LAYER_USES_%s\b([^)]*)\)" % re.escape(layer), text)
        if not m:
            problems.append("cmake/Veravoz.cmake: no VERAVOZ_LAYER_USES_%s" % layer)
            continue
        uses = set(m.group(1).replace('""', "").split())
        if uses != BELOW[layer]:
            problems.append("cmake/Veravoz.cmake: %s may use %s in the build, %s here" %
                            (layer, ", ".join(sorted(uses)) or "nothing",
                             ", ".join(sorted(BELOW[layer])) or "nothing"))
    return problems


def uses_text(layer):
    below = [l for l in LAYERS if l in BELOW[layer]]
    return ", ".join(below) if below else "nothing below it"


def folder_text(folder):
    return "game/" + folder if folder else "game/ itself"


def order_problems(edges):
    problems = []
    for (a, b), wheres in sorted(edges.items()):
        if a in GAME_ORDER and b in GAME_ORDER and GAME_ORDER.index(b) > GAME_ORDER.index(a):
            for where in wheres:
                problems.append("%s: %s comes below %s in the order of game/ (%s)" %
                                (where, folder_text(a), folder_text(b), " < ".join(GAME_ORDER)))
    # Cycles through any folders, listed or not: each shown once, by its includes.
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    seen_cycles = set()
    for cycle in find_cycles(graph):
        key = frozenset(cycle)
        if key in seen_cycles:
            continue
        seen_cycles.add(key)
        steps = list(zip(cycle, cycle[1:] + cycle[:1]))
        problems.append("game/ folders include each other: %s" %
                        " -> ".join(folder_text(f) for f in cycle + cycle[:1]))
        for a, b in steps:
            problems.append("  %s" % edges[(a, b)][0])
    return problems


def find_cycles(graph):
    """One cycle through each strongly connected group of two or more folders."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(set(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    cycles = []
    for group in groups:
        start = min(group)
        # Shortest way back to the start inside the group.
        paths, frontier, found = {start: [start]}, [start], None
        while frontier and not found:
            nxt = []
            for v in frontier:
                for w in sorted(graph.get(v, ())):
                    if w not in group:
                        continue
                    if w == start:
                        found = paths[v]
                        break
                    if w not in paths:
                        paths[w] = paths[v] + [w]
                        nxt.append(w)
                if found:
                    break
            frontier = nxt
        cycles.append(found)
    return cycles


# ---- the check of the check ------------------------------------------------------------------

# (what, files of a small tree, the text every problem line must show; None: no problem).
FAULTS = [
    ("a sound tree passes",
     {"engine/a.h": "", "platform/b.h": '#include "engine/a.h"\n',
      "game/state/s.h": '#include "platform/b.h"\n',
      "game/flow/f.cpp": '#include "game/state/s.h"\n#include "f.h"\n',
      "game/flow/f.h": "", "scenes/s.cpp": '#include "game/flow/f.h"\n#include "veravoz_build_info.h"\n',
      "app/m.cpp": '#include "scenes/s.h"\n#include "sim/x.h"\n', "scenes/s.h": "",
      "sim/x.h": '#include "front/w.h"\n#include "driver/d.h"\n', "front/w.h": "",
      "driver/d.h": "", "web/src/w.cpp": '#include "app/m.h"\n#include "w.h"\n',
      "web/src/w.h": "", "app/m.h": "",
      "CMakeLists.txt": 'configure_file(x.in "${CMAKE_BINARY_DIR}/generated/veravoz_build_info.h")\n'},
     None),
    ("a layer includes one above it",
     {"engine/a.h": '#include "platform/b.h"\n', "platform/b.h": ""},
     ['engine/a.h:1: #include "platform/b.h": engine may not include platform']),
    ("front includes scenes beside it",
     {"front/icon.cpp": '#include <cmath>\n\n#include "scenes/ui_kit.h"\n', "scenes/ui_kit.h": ""},
     ['front/icon.cpp:3: #include "scenes/ui_kit.h": front may not include scenes']),
    ("a ../ path climbs out of its layer",
     {"game/state/s.cpp": '  #  include "../../scenes/x.h"\n', "scenes/x.h": ""},
     ['game/state/s.cpp:1: #include "../../scenes/x.h": game may not include scenes']),
    ("platform reaches into the web build",
     {"platform/http.cpp": '#ifdef WEB\n#include "web/src/web_http.h"\n#endif\n',
      "web/src/web_http.h": ""},
     ['platform/http.cpp:2: #include "web/src/web_http.h": platform may not include web/src']),
    ("platform finds a web header through the web build's include path",
     {"platform/http.cpp": '#include "web_http.h"\n', "web/src/web_http.h": ""},
     ['platform/http.cpp:1: #include "web_http.h": platform may not include web/src']),
    ("angle brackets do not hide an include of a layer above",
     {"platform/a.cpp": '#include <vector>\n#include <scenes/ui_kit.h>\n', "scenes/ui_kit.h": ""},
     ['platform/a.cpp:2: #include <scenes/ui_kit.h>: platform may not include scenes']),
    ("a layer includes a test helper",
     {"game/a.cpp": '#include "tests/support/x.h"\n', "tests/support/x.h": ""},
     ['game/a.cpp:1: #include "tests/support/x.h": tests/support/x.h is in no layer']),
    ("an include that names no header",
     {"scenes/a.cpp": '#include "ui_kti.h"\n', "scenes/ui_kit.h": ""},
     ['scenes/a.cpp:1: #include "ui_kti.h": no such header in the tree']),
    ("a game/ folder includes one above it in the order",
     {"game/state/s.cpp": '#include "game/income/i.h"\n', "game/income/i.h": ""},
     ['game/state/s.cpp:1: #include "game/income/i.h": game/state comes below game/income']),
    ("two game/ folders include each other",
     {"game/production/p.cpp": '#include "game/services/a.h"\n', "game/production/p.h": "",
      "game/services/a.cpp": '\n#include "game/production/p.h"\n', "game/services/a.h": ""},
     ["game/services/a.cpp:2: #include \"game/production/p.h\": game/services comes below",
      "game/ folders include each other: game/production -> game/services -> game/production",
      '  game/production/p.cpp:1: #include "game/services/a.h"',
      '  game/services/a.cpp:2: #include "game/production/p.h"']),
    ("a known break is left out, and the rest still checked",
     {"game/state/r.cpp": '#include "game/economy/u.h"\n#include "game/flow/f.h"\n',
      "game/economy/u.h": '#include "game/state/s.h"\n', "game/state/s.h": "", "game/flow/f.h": ""},
     ['game/state/r.cpp:2: #include "game/flow/f.h": game/state comes below game/flow'],
     [("game/state/r.cpp", "game/economy/u.h")]),
    ("a known break that is mended must leave the list",
     {"game/state/r.cpp": '#include "game/state/s.h"\n', "game/state/s.h": ""},
     ['game/state/r.cpp no longer includes "game/economy/u.h": take it off KNOWN_BREAKS'],
     [("game/state/r.cpp", "game/economy/u.h")]),
    ("the build's table lets a layer see more than the rule",
     {"engine/a.h": "", "cmake/Veravoz.cmake": "".join(
         'set(VERAVOZ_LAYER_USES_%s %s)\n' % (l, " ".join(sorted(BELOW[l])) or '""')
         for l in LAYERS if "/" not in l).replace("USES_front engine game platform",
                                                  "USES_front engine game platform scenes")},
     ["cmake/Veravoz.cmake: front may use engine, game, platform, scenes in the build, "
      "engine, game, platform here"]),
    ("folders outside the order include each other through a third",
     {"game/x/a.cpp": '#include "game/y/b.h"\n', "game/y/b.h": '#include "game/z/c.h"\n',
      "game/z/c.h": '#include "../x/a.h"\n', "game/x/a.h": ""},
     ["game/ folders include each other: game/x -> game/y -> game/z -> game/x",
      '  game/x/a.cpp:1: #include "game/y/b.h"', '  game/y/b.h:1: #include "game/z/c.h"',
      '  game/z/c.h:1: #include "../x/a.h"']),
]


def self_test():
    failures = 0
    for what, files, expected, *rest in FAULTS:
        known = rest[0] if rest else []
        root = tempfile.mkdtemp(prefix="layers-")
        try:
            for rel, text in files.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            problems, _, _ = check(root, known)
        finally:
            shutil.rmtree(root)
        ok = (not problems) if expected is None else (
            len(problems) == len(expected) and
            all(p.startswith(e) for p, e in zip(problems, expected)))
        print("%s: %s" % ("ok" if ok else "FAILED", what))
        if not ok:
            failures += 1
            print("  expected: %s" % (expected or "no problem"))
            for p in problems or ["no problem"]:
                print("  found:    %s" % p)
    return 1 if failures else 0


def main(argv):
    if argv[1:2] == ["--self-test"]:
        return self_test()
    graph = argv[1:2] == ["--graph"]
    rest = argv[2:] if graph else argv[1:]
    root = os.path.abspath(rest[0] if rest else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    problems, edges, notes = check(root)
    for n in notes:
        print(n)
    if graph:
        for (a, b), wheres in sorted(edges.items()):
            print("%s -> %s  (%d)" % (folder_text(a), folder_text(b), len(wheres)))
    for p in problems:
        print(p)
    if problems:
        print("%d broken include%s of the layers (see tests/layers/check_layers.py)" %
              (sum(1 for p in problems if p[:1] != " "), "" if len(problems) == 1 else "s"))
        return 1
    print("layers hold: %d files checked" % sum(1 for _ in sources(root)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
