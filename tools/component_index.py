#!/usr/bin/env python3
"""The component table of ARCHITECTURE.md, read from the sources, and the summary check of the
engine/ and platform/ headers. Python 3, standard library only.

  tools/component_index.py                    print the table
  tools/component_index.py --check            ARCHITECTURE.md's table lists exactly the sources'
                                              components (names, files, marks); exit 1 naming
                                              each missing, extra, moved or re-marked row
  tools/component_index.py --write            rewrite that table from the sources
  tools/component_index.py --check-summaries  every public function declared in engine/*.h and
                                              platform/*.h has a one-line summary

A component is a class that uses VZ_COMPONENT or derives, directly or through other components,
from Component. Its summary is the comment block directly above its class line; the line
`// Project addition: ...` directly above the class marks one the project added to the named
ones, and that line's text is its summary. A component without a comment keeps the summary the
table already gives it when the table is rewritten.
"""

import argparse
import os
import re
import sys

# Where components live, in layer order (the table's order).
LAYER_DIRS = ["engine", "platform", "game", "scenes", "front", "driver", "sim", "app", "web/src"]
SOURCE_EXTS = (".h", ".cpp")
DOC = "ARCHITECTURE.md"
BEGIN = "<!-- component-index:begin (tools/component_index.py --write) -->"
END = "<!-- component-index:end -->"
ADDITION = "project addition"
MARKER = re.compile(r"^\s*//\s*Project addition:\s*(.*?)\s*$")

# Headers whose public functions need a summary, and the ones skipped for now (their owners
# add the summaries themselves; remove a name here once it has them).
SUMMARY_DIRS = ["engine", "platform"]
SUMMARY_SKIP = set()


# ------------------------------------------------------------------ source text


def strip_code(text):
    """The text with comments and the insides of string and character literals blanked to
    spaces, newlines kept, so that offsets and line numbers match the original."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif c == "/" and i + 1 < n and text[i + 1] == "*":
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\ \n]{0,16})\(', text[i:])
            if not m:
                i += 1
                continue
            close = ")" + m.group(1) + '"'
            j = text.find(close, i + m.end())
            j = n if j < 0 else j + len(close)
            blank(i + 2, j - 1)
            i = j
        elif c in "\"'":
            # A digit separator (1'000) is not a literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum() and text[i - 1].isdigit():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def match_brace(code, open_at):
    """Offset just past the brace that closes the one at open_at."""
    depth = 0
    for k in range(open_at, len(code)):
        if code[k] == "{":
            depth += 1
        elif code[k] == "}":
            depth -= 1
            if depth == 0:
                return k + 1
    return len(code)


def comment_block_above(lines, index):
    """The `//` comment lines directly above lines[index] (0-based), top first. A template
    header line between the comment and the class belongs to the class."""
    k = index - 1
    if k >= 0 and re.match(r"^\s*template\s*<", lines[k]):
        k -= 1
    block = []
    # A divider (`// ----- topic`) heads a section, not the class.
    while k >= 0 and re.match(r"^\s*//", lines[k]) and not re.match(r"^\s*//\s*[-=*]{4,}", lines[k]):
        block.append(lines[k])
        k -= 1
    block.reverse()
    return block, k + 1


SENTENCE_END = re.compile(r"(?<=[a-z0-9)`'\"%])[.!?](?=\s+[A-Z`\"(]|$)")


def comment_text(block):
    """The first sentence of a comment block: the table gives one line per component."""
    parts = []
    for line in block:
        t = re.sub(r"^\s*//+\s?", "", line).strip()
        if t:
            parts.append(t)
    text = " ".join(parts)
    m = SENTENCE_END.search(text)
    return text[: m.end()] if m else text


# ------------------------------------------------------------------ components

CLASS_RE = re.compile(
    r"\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+(?:::\w+)*)\s*(final\s*)?:(?!:)\s*([^;{}()]*?)\{"
)
DEFINE_RE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)\(\s*(\w+)\s*\)((?:[^\n]*\\\n)*[^\n]*)", re.M)
MACRO_CLASS_RE = re.compile(r"\bclass\s+([\w#]+)\s*(final\s*)?:(?!:)\s*([^{]*?)\{")


class ClassDecl:
    def __init__(self, name, path, line, bases, uses_macro, summary, addition):
        self.name = name
        self.path = path
        self.line = line
        self.bases = bases
        self.uses_macro = uses_macro
        self.summary = summary
        self.addition = addition


def base_names(clause):
    names = []
    depth = 0
    current = ""
    for ch in clause:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == "," and depth == 0:
            names.append(current)
            current = ""
            continue
        if depth == 0 and ch not in "<>":
            current += ch
    names.append(current)
    out = []
    for b in names:
        words = [w for w in b.split() if w not in ("public", "protected", "private", "virtual")]
        if words:
            out.append(words[-1].split("::")[-1])
    return out


def describe(lines, line_index):
    """(summary, addition) from the comments directly above a class line (0-based index)."""
    block, _ = comment_block_above(lines, line_index)
    if block and MARKER.match(block[-1]):
        return MARKER.match(block[-1]).group(1), True
    return comment_text(block), False


def classes_in_file(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    code = strip_code(text)
    found = []

    # Classes a macro stamps out (`#define M(N) class Name##N : public Base {...}` and M(1) ...).
    macro_spans = []
    for d in DEFINE_RE.finditer(code):
        macro_spans.append((d.start(), d.end()))
        name, param, body = d.group(1), d.group(2), d.group(3).replace("\\\n", " ")
        mc = MACRO_CLASS_RE.search(body)
        if not mc:
            continue
        uses = "VZ_COMPONENT" in body
        undef = re.search(r"^[ \t]*#[ \t]*undef[ \t]+" + name + r"\b", code[d.end():], re.M)
        scope_end = d.end() + undef.start() if undef else len(code)
        for call in re.finditer(r"^[ \t]*" + name + r"\(\s*(\w+)\s*\)", code[d.end():scope_end], re.M):
            value = call.group(1)
            parts = [value if p.strip() == param else p.strip() for p in mc.group(1).split("##")]
            at = line_of(code, d.end() + call.start()) - 1
            summary, addition = describe(lines, at)
            if not summary:
                summary, _ = describe(lines, line_of(code, d.start()) - 1)
            found.append(ClassDecl("".join(parts), rel, at + 1, base_names(mc.group(3)), uses, summary, addition))

    for m in CLASS_RE.finditer(code):
        if any(a <= m.start() < b for a, b in macro_spans):
            continue
        open_at = m.end() - 1
        body = code[open_at:match_brace(code, open_at)]
        name = m.group(2)
        short = name.split("::")[-1]
        uses = re.search(r"\bVZ_COMPONENT\s*\(\s*" + re.escape(short) + r"\s*\)", body) is not None
        at = line_of(code, m.start()) - 1
        # The class keyword may stand after a template header on the same line.
        summary, addition = describe(lines, at)
        found.append(ClassDecl(short, rel, at + 1, base_names(m.group(4)), uses, summary, addition))
    return found


def source_files(root, dirs):
    for top in dirs:
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for fn in sorted(filenames):
                if fn.endswith(SOURCE_EXTS):
                    yield os.path.relpath(os.path.join(dirpath, fn), root).replace(os.sep, "/")


def layer_rank(path):
    for i, top in enumerate(LAYER_DIRS):
        if path == top or path.startswith(top + "/"):
            return i
    return len(LAYER_DIRS)


def components(root):
    """Every component of the sources, in layer order, then file, then line."""
    decls = []
    for rel in source_files(root, LAYER_DIRS):
        decls.extend(classes_in_file(root, rel))
    known = {"Component"}
    chosen = {}
    changed = True
    while changed:
        changed = False
        for d in decls:
            key = (d.name, d.path, d.line)
            if key in chosen or d.name == "Component":
                continue
            if d.uses_macro or any(b in known for b in d.bases):
                chosen[key] = d
                known.add(d.name)
                changed = True
    out = list(chosen.values())
    out.sort(key=lambda d: (layer_rank(d.path), d.path, d.line))
    return out


# ------------------------------------------------------------------ the table

HEADER = "| Component | File | Added | What it does |"
RULE = "|---|---|---|---|"


def cell(text):
    return text.replace("|", "\\|").strip()


def render_table(comps, keep=None):
    keep = keep or {}
    rows = [HEADER, RULE]
    for c in comps:
        summary = c.summary or keep.get(c.name, "")
        summary = summary[:1].upper() + summary[1:]
        mark = ADDITION if c.addition else ""
        rows.append("| `%s` | %s | %s | %s |" % (c.name, c.path, mark, cell(summary)))
    return "\n".join(rows) + "\n"


def split_cells(row):
    cells, current, k = [], "", 0
    body = row.strip()
    if body.startswith("|"):
        body = body[1:]
    if body.endswith("|") and not body.endswith("\\|"):
        body = body[:-1]
    while k < len(body):
        if body[k] == "\\" and k + 1 < len(body) and body[k + 1] == "|":
            current += "|"
            k += 2
            continue
        if body[k] == "|":
            cells.append(current.strip())
            current = ""
        else:
            current += body[k]
        k += 1
    cells.append(current.strip())
    return cells


class TableError(Exception):
    pass


def read_table(doc_text):
    """The rows between the markers as (name, file, addition, summary, line number)."""
    start = doc_text.find(BEGIN)
    end = doc_text.find(END)
    if start < 0 or end < 0 or end < start:
        raise TableError("%s has no component table between %r and %r" % (DOC, BEGIN, END))
    first_line = doc_text.count("\n", 0, start) + 1
    rows = []
    for i, raw in enumerate(doc_text[start:end].split("\n")[1:], start=first_line + 1):
        line = raw.strip()
        if not line.startswith("|") or line == HEADER or re.fullmatch(r"\|[-| :]+\|", line):
            continue
        cells = split_cells(line)
        if len(cells) != 4:
            raise TableError("%s:%d: a component row has 4 cells, this one %d" % (DOC, i, len(cells)))
        name = cells[0].strip("`")
        mark = cells[2].lower()
        if mark not in ("", ADDITION):
            raise TableError("%s:%d: the Added cell is empty or %r, not %r" % (DOC, i, ADDITION, cells[2]))
        rows.append((name, cells[1], mark == ADDITION, cells[3], i))
    return rows


def compare(comps, rows):
    """Messages naming each difference between the sources and the table (empty: they agree)."""
    problems = []
    src = {}
    for c in comps:
        src.setdefault(c.name, []).append(c)
    table = {}
    for r in rows:
        table.setdefault(r[0], []).append(r)
    for name in sorted(set(src) | set(table)):
        s = src.get(name, [])
        t = table.get(name, [])
        s_files = sorted(c.path for c in s)
        t_files = sorted(r[1] for r in t)
        if not t:
            for c in s:
                problems.append("missing from %s: component %s (%s:%d)" % (DOC, name, c.path, c.line))
            continue
        if not s:
            for r in t:
                problems.append("extra in %s:%d: component %s (%s) is not in the sources" % (DOC, r[4], name, r[1]))
            continue
        if s_files != t_files:
            if len(s) == 1 and len(t) == 1:
                problems.append("moved: component %s is in %s, %s:%d says %s" % (name, s[0].path, DOC, t[0][4], t[0][1]))
            else:
                problems.append("component %s is in %s, %s says %s" % (name, ", ".join(s_files), DOC, ", ".join(t_files)))
            continue
        for c in s:
            r = next(r for r in t if r[1] == c.path)
            if r[2] != c.addition:
                if c.addition:
                    problems.append("mark: component %s (%s:%d) is a project addition, %s:%d does not say so" % (name, c.path, c.line, DOC, r[4]))
                else:
                    problems.append("mark: %s:%d marks component %s as a project addition, %s:%d has no `// Project addition:` line above it" % (DOC, r[4], name, c.path, c.line))
    return problems


def write_table(root, comps):
    path = os.path.join(root, DOC)
    with open(path, encoding="utf-8") as f:
        doc = f.read()
    keep = {name: summary for name, _file, _mark, summary, _line in read_table(doc) if summary}
    start = doc.index(BEGIN) + len(BEGIN)
    end = doc.index(END)
    new = doc[:start] + "\n" + render_table(comps, keep) + doc[end:]
    if new != doc:
        with open(path, "w", encoding="utf-8") as f:
            f.write(new)
    return sum(1 for c in comps if not (c.summary or keep.get(c.name)))


# ------------------------------------------------------------------ header summaries

QUALIFIERS = re.compile(
    r"^(?:\s|const\b|noexcept\b(?:\s*\([^)]*\))?|override\b|final\b|&&|&|=\s*0\b|=\s*delete\b|=\s*default\b|->\s*[\w:<>,\s*&]+)*$"
)
NOT_FUNCTIONS = ("using ", "typedef ", "friend ", "static_assert", "return ", "namespace ", "extern \"", "template class ")


def top_level(text):
    """The text with everything inside () <> [] {} removed, the outermost brackets kept."""
    out, depth = [], 0
    for ch in text:
        if ch in "([{":
            if depth == 0:
                out.append(ch)
            depth += 1
        elif ch in ")]}":
            depth -= 1
            if depth == 0:
                out.append(ch)
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def function_declaration(stmt, class_name):
    """The function's name when stmt (without its `;`) declares a function, else None."""
    s = " ".join(stmt.split())
    if not s or s.startswith(NOT_FUNCTIONS) or s.startswith("#"):
        return None
    s = re.sub(r"^template\s*<.*?>\s*(?=[A-Za-z_~\[])", "", s)
    s = re.sub(r"\[\[[^\]]*\]\]\s*", "", s)
    top = top_level(s)
    if "(" not in top:
        return None
    head, _, tail = top.partition("(")
    is_operator = re.search(r"\boperator\b", head) is not None
    if "=" in head and not is_operator:  # a variable with an initialiser
        return None
    args = s[len(head) + 1:].lstrip()
    if re.match(r"[\"'0-9]", args):  # a variable built from a literal: std::string name("x")
        return None
    tail = tail[tail.index(")") + 1:] if ")" in tail else ""
    if not QUALIFIERS.match(tail):
        return None
    if re.search(r"=\s*(delete|default)\b", tail) or re.search(r"\boverride\b", tail):
        return None
    words = head.replace("*", " ").replace("&", " ").split()
    if not words:
        return None
    if is_operator:
        return "operator"
    name = words[-1]
    if not re.fullmatch(r"~?\w+(::\w+)*", name):
        return None
    bare = name.split("::")[-1]
    if len(words) == 1 or (len(words) == 2 and words[0] in ("explicit", "constexpr", "inline")):
        # Only a constructor or destructor goes without a return type.
        if class_name and bare.lstrip("~") == class_name:
            return bare
        return None
    return bare


def public_declarations(text):
    """(name, first line, last line) of each function declared with `;` at namespace scope or in a
    public section of a class, in a header's text (1-based lines)."""
    code = strip_code(text)
    # Preprocessor lines (with their continuations) are no statements.
    code = re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", lambda m: re.sub(r"[^\n]", " ", m.group(0)), code, flags=re.M)
    # Macro uses without a `;` (VZ_COMPONENT(Name)) end the statement before them.
    code = re.sub(r"^[ \t]*[A-Z][A-Z0-9_]+\([^()\n]*\)[ \t]*$", lambda m: " " * len(m.group(0)) + "\x00", code, flags=re.M)
    found = []
    # Scope stack: (kind, access, class name); kinds: ns, class, skip.
    stack = [("ns", "public", None)]
    stmt, stmt_start = "", None
    paren = 0
    i, n = 0, len(code)
    line = 1

    def visible():
        return all(kind == "ns" or (kind == "class" and access == "public") for kind, access, _ in stack)

    while i < n:
        ch = code[i]
        if ch == "\n":
            line += 1
        if stack[-1][0] == "skip":
            if ch == "{":
                stack.append(("skip", "", None))
            elif ch == "}":
                stack.pop()
                if stack[-1][0] != "skip":
                    stmt += "{}"
            i += 1
            continue
        if ch == "\x00":
            stmt, stmt_start = "", None
            i += 1
            continue
        if ch in "([":
            paren += 1
        elif ch in ")]":
            paren -= 1
        if paren > 0:
            stmt += ch
            i += 1
            continue
        if ch == ":" and stack[-1][0] == "class" and code[i + 1:i + 2] != ":" and code[i - 1:i] != ":":
            label = stmt.strip()
            if label in ("public", "private", "protected"):
                kind, _, cname = stack[-1]
                stack[-1] = (kind, label, cname)
                stmt, stmt_start = "", None
                i += 1
                continue
        if ch == ";":
            if stmt.strip() and stack[-1][0] in ("ns", "class") and visible():
                cname = stack[-1][2] if stack[-1][0] == "class" else None
                name = function_declaration(stmt, cname)
                if name:
                    found.append((name, stmt_start, line))
            stmt, stmt_start = "", None
        elif ch == "{":
            s = " ".join(stmt.split())
            m = re.search(r"\b(class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)?[^()]*$", s)
            if re.match(r"^(inline\s+)?namespace\b", s) or s.startswith('extern "'):
                stack.append(("ns", "public", None))
                stmt, stmt_start = "", None
            elif m and not re.search(r"\benum\b", s) and "=" not in s:
                access = "private" if m.group(1) == "class" else "public"
                stack.append(("class", access, m.group(2)))
                stmt, stmt_start = "", None
            else:
                # A function body, an enum, a brace initialiser: its inside is no declaration.
                stack.append(("skip", "", None))
                if top_level(s).rstrip().endswith(")") or re.search(r"\)\s*(const|noexcept|override|final|->)", s):
                    stmt, stmt_start = "", None  # a definition: no `;` follows
                    stack[-1] = ("skip", "body", None)
        elif ch == "}":
            if len(stack) > 1:
                stack.pop()
            stmt, stmt_start = "", None
        else:
            if stmt_start is None and not ch.isspace():
                stmt_start = line
            stmt += ch
        i += 1
    return found


def has_summary(lines, first, last):
    """A `//` comment on the line above the declaration, or at the end of one of its lines."""
    above = lines[first - 2] if first >= 2 else ""
    if re.match(r"^\s*(//|/\*|\*)", above) or above.rstrip().endswith("*/"):
        return True
    code_lines = strip_code("\n".join(lines[first - 1:last])).split("\n")
    for raw, stripped in zip(lines[first - 1:last], code_lines):
        if len(raw.rstrip()) > len(stripped.rstrip()) and "//" in raw[len(stripped.rstrip()):]:
            return True
    return False


def missing_summaries(root, skip=SUMMARY_SKIP):
    problems = []
    for rel in source_files(root, SUMMARY_DIRS):
        if not rel.endswith(".h") or rel in skip:
            continue
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            text = f.read()
        lines = text.split("\n")
        for name, first, last in public_declarations(text):
            if not has_summary(lines, first, last):
                problems.append("%s:%d: %s has no one-line summary (a comment above it or at the end of its line)" % (rel, first, name))
    return problems


# ------------------------------------------------------------------ command line


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.dirname(here), help="the repository (default: this tool's)")
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true", help="fail unless %s's table matches the sources" % DOC)
    mode.add_argument("--write", action="store_true", help="rewrite %s's table from the sources" % DOC)
    mode.add_argument("--check-summaries", action="store_true", help="fail on a public function of engine/ or platform/ headers without a summary")
    args = ap.parse_args(argv)
    root = args.root

    if args.check_summaries:
        problems = missing_summaries(root)
        for p in problems:
            print(p, file=sys.stderr)
        if problems:
            print("%d public functions without a summary" % len(problems), file=sys.stderr)
            return 1
        print("every public function of the engine/ and platform/ headers has a summary")
        return 0

    comps = components(root)
    if args.write:
        try:
            bare = write_table(root, comps)
        except TableError as e:
            print(e, file=sys.stderr)
            return 1
        print("%s: %d components written" % (DOC, len(comps)))
        if bare:
            print("%d components have no summary: add a comment above their class" % bare, file=sys.stderr)
        return 0
    if args.check:
        try:
            with open(os.path.join(root, DOC), encoding="utf-8") as f:
                rows = read_table(f.read())
        except (OSError, TableError) as e:
            print(e, file=sys.stderr)
            return 1
        problems = compare(comps, rows)
        for p in problems:
            print(p, file=sys.stderr)
        if problems:
            print("%s's component table is out of date: run tools/component_index.py --write" % DOC, file=sys.stderr)
            return 1
        print("%s lists all %d components" % (DOC, len(comps)))
        return 0
    sys.stdout.write(render_table(comps))
    return 0


if __name__ == "__main__":
    sys.exit(main())
