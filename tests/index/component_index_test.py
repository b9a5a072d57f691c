#!/usr/bin/env python3
"""The index tool on small made-up trees: which classes count as components, what their summary
and mark are, what --check reports, what --write keeps, and which header declarations need a
summary. Run as `python3 component_index_test.py` (CTest does)."""

import contextlib
import io
import os
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import component_index as ci  # noqa: E402


def make_tree(files):
    root = tempfile.mkdtemp(prefix="vz-index-")
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text))
    return root


def run(root, *args):
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        code = ci.main(["--root", root] + list(args))
    return code, out.getvalue(), err.getvalue()


ENGINE = """\
    #pragma once
    namespace vz {
    class Object {};
    class Component : public Object {
     public:
      virtual ~Component() = default;
    };
    // A tappable control.
    class Selectable : public Component {
     public:
      bool interactable = true;
    };
    class Button : public Selectable {
     public:
      VZ_COMPONENT(Button)
    };
    }  // namespace vz
    """

GAME = """\
    #pragma once
    #include "engine/object.h"
    namespace vz {
    enum class Kind : int { A, B };
    struct Options : Base {};  // not a component: Base is none
    // The recording countdown. It counts down every frame.
    // A second line of the same comment.
    class VlipTimerV2 : public Component {
     public:
      VZ_COMPONENT(VlipTimerV2)
      struct Row : Helper {};
    };
    // ------------------------------------------------- feedback
    // Project addition: squeezes a button while held.
    class PressFeel final : public vz::Component {
      VZ_COMPONENT(PressFeel)
    };
    // Shared by the panels.
    class PanelBase : public Component {};
    class SmartPanel : public PanelBase {
     public:
      VZ_COMPONENT(SmartPanel)
    };
    // ------------------------------------------------- holders
    template <class T>
    class Holder : public Component {};
    // ------------------------------------------------- more
    // Sits under a divider; e.g. this sentence is not cut at "e.g.".
    class UnderDivider : public Component {};
    class Undocumented : public Component {
      VZ_COMPONENT(Undocumented)
    };
    #define VZ_SHEET(N)                                \\
      class Room##N##_sheet : public PanelBase {       \\
       public:                                         \\
        VZ_COMPONENT(Room##N##_sheet)                  \\
      };
    VZ_SHEET(1)
    // The second room's sheet.
    VZ_SHEET(2)
    #undef VZ_SHEET
    #define VZ_HOLD(T) class HolderOfOne : public Component { T value; };
    // Made by a macro without a pasted name.
    VZ_HOLD(int)
    const char* kText = "class Fake : public Component {";
    }  // namespace vz
    """

LATER = """\
    #include "engine/object.h"
    namespace vz {
    namespace {
    // Feeds the clock every frame.
    class Pump : public Component {
      VZ_COMPONENT(Pump)
    };
    }  // namespace
    }  // namespace vz
    """


class ComponentsTest(unittest.TestCase):
    def setUp(self):
        self.root = make_tree({
            "engine/object.h": ENGINE,
            "game/production/timer.h": GAME,
            "platform/platform.cpp": LATER,
            "tests/game/fixture.h": "class TestOnly : public Component { VZ_COMPONENT(TestOnly) };\n",
        })
        self.comps = {c.name: c for c in ci.components(self.root)}

    def test_which_classes_are_components(self):
        expected = {"Selectable", "Button", "VlipTimerV2", "PressFeel", "PanelBase", "SmartPanel",
                    "Holder", "UnderDivider", "Undocumented", "Room1_sheet", "Room2_sheet", "HolderOfOne", "Pump"}
        self.assertEqual(set(self.comps), expected)

    def test_each_component_is_listed_once(self):
        names = [c.name for c in ci.components(self.root)]
        self.assertEqual(len(names), len(set(names)))

    def test_order_follows_the_layers(self):
        names = [c.name for c in ci.components(self.root)]
        self.assertLess(names.index("Button"), names.index("Pump"))  # engine before platform
        self.assertLess(names.index("Pump"), names.index("VlipTimerV2"))  # platform before game

    def test_files_summaries_and_marks(self):
        cases = [
            # name, file, summary, addition
            ("Selectable", "engine/object.h", "A tappable control.", False),
            ("Button", "engine/object.h", "", False),
            ("VlipTimerV2", "game/production/timer.h", "The recording countdown.", False),
            ("PressFeel", "game/production/timer.h", "squeezes a button while held.", True),
            ("Holder", "game/production/timer.h", "", False),
            ("UnderDivider", "game/production/timer.h", "Sits under a divider; e.g. this sentence is not cut at \"e.g.\".", False),
            ("Room1_sheet", "game/production/timer.h", "", False),
            ("Room2_sheet", "game/production/timer.h", "The second room's sheet.", False),
            ("HolderOfOne", "game/production/timer.h", "Made by a macro without a pasted name.", False),
            ("Pump", "platform/platform.cpp", "Feeds the clock every frame.", False),
        ]
        for name, path, summary, addition in cases:
            with self.subTest(name=name):
                c = self.comps[name]
                self.assertEqual(c.path, path)
                self.assertEqual(c.summary, summary)
                self.assertEqual(c.addition, addition)

    def test_a_marker_not_directly_above_does_not_mark(self):
        root = make_tree({"game/a.h": """\
            // Project addition: a note about the next class.
            // Its summary.
            class Late : public Component { VZ_COMPONENT(Late) };
            """})
        (c,) = ci.components(root)
        self.assertFalse(c.addition)


DOC_HEAD = "# Architecture\n\nText.\n\n" + ci.BEGIN + "\n"
DOC_TAIL = ci.END + "\n\nMore text.\n"


def doc(rows):
    return DOC_HEAD + ci.HEADER + "\n" + ci.RULE + "\n" + "".join(r + "\n" for r in rows) + DOC_TAIL


SOURCE = """\
    // Counts down.
    class Timer : public Component { VZ_COMPONENT(Timer) };
    // Project addition: a squeeze on press.
    class PressFeel : public Component { VZ_COMPONENT(PressFeel) };
    class Bare : public Component { VZ_COMPONENT(Bare) };
    """

GOOD_ROWS = [
    "| `Timer` | game/a.h |  | Counts down. |",
    "| `PressFeel` | game/a.h | project addition | A squeeze on press. |",
    "| `Bare` | game/a.h |  | Hand-written summary. |",
]


class CheckTest(unittest.TestCase):
    def check(self, rows):
        root = make_tree({"game/a.h": SOURCE, "ARCHITECTURE.md": doc(rows)})
        return run(root, "--check")

    def test_a_true_table_passes(self):
        code, out, err = self.check(GOOD_ROWS)
        self.assertEqual(code, 0, err)
        self.assertIn("3 components", out)

    def test_each_difference_is_named(self):
        cases = [
            ("missing", GOOD_ROWS[1:], "missing from ARCHITECTURE.md: component Timer (game/a.h:2)"),
            ("extra", GOOD_ROWS + ["| `Gone` | game/b.h |  | Was here. |"],
             "component Gone (game/b.h) is not in the sources"),
            ("moved", [GOOD_ROWS[0].replace("game/a.h", "scenes/a.cpp")] + GOOD_ROWS[1:],
             "moved: component Timer is in game/a.h, ARCHITECTURE.md:"),
            ("mark lost", [GOOD_ROWS[0], GOOD_ROWS[1].replace("project addition", ""), GOOD_ROWS[2]],
             "component PressFeel (game/a.h:4) is a project addition"),
            ("mark added", [GOOD_ROWS[0].replace("|  |", "| project addition |")] + GOOD_ROWS[1:],
             "marks component Timer as a project addition"),
        ]
        for what, rows, message in cases:
            with self.subTest(what=what):
                code, _, err = self.check(rows)
                self.assertEqual(code, 1)
                self.assertIn(message, err)
                self.assertIn("--write", err)

    def test_summaries_are_not_compared(self):
        rows = [r.replace("Counts down.", "Some other words.") for r in GOOD_ROWS]
        self.assertEqual(self.check(rows)[0], 0)

    def test_a_malformed_table_fails(self):
        cases = [
            ("no markers", "# Architecture\n", "no component table"),
            ("three cells", doc(["| `Timer` | game/a.h | Counts down. |"]), "has 4 cells"),
            ("unknown mark", doc(["| `Timer` | game/a.h | new | Counts down. |"]), "Added cell"),
        ]
        for what, text, message in cases:
            with self.subTest(what=what):
                root = make_tree({"game/a.h": SOURCE, "ARCHITECTURE.md": text})
                code, _, err = run(root, "--check")
                self.assertEqual(code, 1)
                self.assertIn(message, err)

    def test_write_regenerates_and_keeps_hand_summaries(self):
        root = make_tree({"game/a.h": SOURCE, "ARCHITECTURE.md": doc([GOOD_ROWS[2]])})
        code, _, _ = run(root, "--write")
        self.assertEqual(code, 0)
        with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
            text = f.read()
        self.assertTrue(text.startswith(DOC_HEAD) and text.endswith(DOC_TAIL))
        for row in GOOD_ROWS:
            self.assertIn(row, text)
        self.assertEqual(run(root, "--check")[0], 0)
        # Twice gives the same file.
        run(root, "--write")
        with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
            self.assertEqual(f.read(), text)

    def test_a_pipe_in_a_summary_survives(self):
        root = make_tree({"game/a.h": "// Reads a | b.\nclass P : public Component { VZ_COMPONENT(P) };\n",
                          "ARCHITECTURE.md": doc([])})
        run(root, "--write")
        with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
            rows = ci.read_table(f.read())
        self.assertEqual([(r[0], r[1], r[3]) for r in rows], [("P", "game/a.h", "Reads a | b.")])


HEADER = """\
    // What the file is for.
    #pragma once
    #include <string>
    #define VZ_THING(x) x
    namespace vz {
    // Documented above.
    int Documented(int a);
    int Trailing(int a);  // documented at the end
    int Bare(int a);
    bool Wrapped(const std::string& a,
                 int b);  // documented on its last line
    int kValue = Compute(kBase);
    std::string kName("x");
    inline int Inline(int a) { return a; }
    template <class T>
    T Templated(T a);
    using Fn = int(int);
    class Thing : public Base {
     public:
      VZ_COMPONENT(Thing)
      Thing();
      explicit Thing(int n);  // from a count
      ~Thing();
      Thing(const Thing&) = delete;
      void Update() override;
      void PublicBare();
      int Value() const { return v_; }
      std::function<void()> onDone;
      struct Inner {
        void InnerBare();
      };
      // Sums the rows.
      int Sum(std::vector<int> rows = {1, 2}) const;
      bool operator==(const Thing&) const;

     private:
      void PrivateBare();
      int v_ = 0;
    };
    struct Plain {
      void PlainBare() noexcept;
    };
    enum class Kind { A, B };
    }  // namespace vz
    """


class SummaryTest(unittest.TestCase):
    def setUp(self):
        self.root = make_tree({
            "engine/thing.h": HEADER,
            "engine/object.h": "namespace vz {\nvoid Skipped();\n}\n",
            "engine/thing.cpp": "namespace vz {\nvoid InSource();\n}\n",
            "platform/p.h": "namespace vz {\n// Read.\nint A();\nint B();\n}\n",
        })

    def test_declarations_found(self):
        with open(os.path.join(self.root, "engine/thing.h"), encoding="utf-8") as f:
            found = [name for name, _, _ in ci.public_declarations(f.read())]
        self.assertEqual(found, ["Documented", "Trailing", "Bare", "Wrapped", "Templated", "Thing",
                                 "Thing", "~Thing", "PublicBare", "InnerBare", "Sum", "operator",
                                 "PlainBare"])

    def test_the_ones_without_a_summary_are_named(self):
        code, _, err = run(self.root, "--check-summaries")
        self.assertEqual(code, 1)
        named = sorted(line.split(": ")[1].split(" has")[0] for line in err.splitlines() if " has no " in line)
        self.assertEqual(named, sorted(["Bare", "Templated", "Thing", "~Thing", "PublicBare", "InnerBare",
                                        "operator", "PlainBare", "B"]))
        self.assertIn("engine/thing.h:9: Bare", err)
        self.assertNotIn("Skipped", err)  # engine/object.h waits for its owner
        self.assertNotIn("InSource", err)

    def test_a_summarised_tree_passes(self):
        root = make_tree({"engine/a.h": "namespace vz {\n// Read.\nint A();\nint B();  // write\n}\n"})
        self.assertEqual(run(root, "--check-summaries")[0], 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
