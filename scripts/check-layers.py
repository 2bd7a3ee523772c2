#!/usr/bin/env python3
"""Fails when an include runs upwards or reaches past the platform layer.

Layers, lowest first:
  platform (with its backends) < core < cloud < windows < commands < settings < app
A file may include its own folder and any lower layer, always in quotes and
folder-qualified from the one include root ("core/inifileinf.h"). The window
system, device, sound, desktop and crypto libraries (X11, xcb, xkbcommon,
Qt's qpa and X11 extras, hidapi, udev, libpulse, GLib/GIO, OpenSSL) are
included under platform/ only. tests/, bench/ and tools/ stand outside the layers.

Every file of the layers with a C or C++ name is read the way the
preprocessor reads it: lines joined at a trailing backslash, comments and
literals skipped, a directive wherever '#' opens a line. What is judged is
the path an include (#include, #include_next, #import, __has_include) names,
normalised. An include the check cannot read (a macro, no header name) or
one whose spelling hides its path (a line break or a comment inside it, a
path that is not written as it normalises) is refused.
"""
import bisect
import os
import posixpath
import re
import sys

LAYERS = ["platform", "core", "cloud", "windows", "commands", "settings", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
# Folders of the tree besides the layers: a project header named in angle
# brackets would compile through the one include root.
OTHER_PROJECT_DIRS = ["forms", "resources", "tests", "bench", "tools", "scripts", "packaging"]

HEADER_EXTS = {".h", ".hh", ".hpp", ".hxx", ".h++", ".inl", ".ipp", ".tcc", ".txx"}
SOURCE_EXTS = {".c", ".cc", ".cpp", ".cxx", ".c++", ".m", ".mm", ".moc"}
READ_EXTS = HEADER_EXTS | SOURCE_EXTS
# What the build generates and the sources include by bare name.
GENERATED = re.compile(r"(ui_\w+\.h|moc_\w+\.cpp|\w+\.moc)\Z")

# Libraries only platform/ includes: a pattern on the normalised path, and
# the library's name for the message.
PLATFORM_ONLY = [
    (r"X11/", "X11"),
    (r"xcb/", "xcb"),
    (r"xkbcommon/", "xkbcommon"),
    (r"(.*/)?qpa/", "Qt's platform plug-in interface"),
    (r"QtPlatformHeaders/|QXcb", "Qt's platform headers"),
    (r"QX11Info|QtX11Extras/", "Qt's X11 extras"),
    (r"hidapi", "hidapi"),
    (r"libudev\.h", "udev"),
    (r"pulse/", "libpulse"),
    (r"linux/(hidraw|input|input-event-codes|uinput)\.h", "the kernel's device interface"),
    (r"gio/|gio-unix|glib\.h|glib/|glib-object\.h|glib-unix\.h|gobject/|gmodule\.h", "GLib/GIO"),
    (r"openssl/", "OpenSSL"),
]
PLATFORM_ONLY = [(re.compile(p, re.I), name) for p, name in PLATFORM_ONLY]

INCLUDE_DIRECTIVES = {"include", "include_next", "import"}
HAS_INCLUDE = {"__has_include", "__has_include_next"}

# One token of the text after the lines are joined. Literals come before
# identifiers so that a prefix (u8"", L'', R"()") belongs to its literal.
TOKEN = re.compile(
    r"""
      (?P<nl>\n)
    | (?P<ws>[ \t\f\v\0]+)
    | (?P<lc>//[^\n]*)
    | (?P<bc>/\*.*?\*/)
    | (?P<bcopen>/\*)
    | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^ ()\\\t\v\f\n"]{0,16})\()
    | (?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"?)
    | (?P<chr>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'?)
    | (?P<num>\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*)
    | (?P<id>[A-Za-z_$][A-Za-z0-9_$]*)
    | (?P<hash>\#|%:|\?\?=)
    | (?P<other>.)
    """,
    re.X | re.S,
)
BLANK = re.compile(r"(?:[ \t\f\v\0]+|/\*.*?\*/)*", re.S)
IDENT = re.compile(r"[A-Za-z_$][A-Za-z0-9_$]*")
SPLICE = re.compile(r"\\[ \t\f\v]*\n")


class Source:
    """One file's text with its lines joined, and the way back to its lines."""

    def __init__(self, text):
        if text.startswith("\ufeff"):
            text = text[1:]
        text = text.replace("\r\n", "\n").replace("\r", "\n")
        pieces = SPLICE.split(text)
        self.text = "".join(pieces)
        # Offsets in the joined text where a line break was taken out.
        self.joins = []
        at = 0
        for piece in pieces[:-1]:
            at += len(piece)
            self.joins.append(at)

    def line(self, pos):
        return self.text.count("\n", 0, pos) + bisect.bisect_right(self.joins, pos) + 1

    def joined_within(self, start, end):
        return bisect.bisect_right(self.joins, start) < bisect.bisect_left(self.joins, end)


def skip_blank(text, pos):
    """Skips blanks and block comments; tells whether a comment was among them."""
    end = BLANK.match(text, pos).end()
    return end, "/*" in text[pos:end]


def header_name(text, pos):
    """The header name at pos: (path, angled, end), or None."""
    if pos >= len(text) or text[pos] not in "\"<":
        return None
    close = '"' if text[pos] == '"' else ">"
    end = text.find(close, pos + 1)
    newline = text.find("\n", pos + 1)
    if end < 0 or (0 <= newline < end) or end == pos + 1:
        return None
    return text[pos + 1:end], close == ">", end + 1


class Checker:
    def __init__(self, root):
        self.root = root
        entries = {e for e in os.listdir(root) if not e.startswith(".")}
        self.project_entries = {e.lower() for e in entries | set(LAYERS) | set(OTHER_PROJECT_DIRS)}
        self.problems = []

    def refuse(self, where, message):
        self.problems.append("%s: %s" % (where, message))

    def run(self):
        for layer in LAYERS:
            top = os.path.join(self.root, layer)
            if not os.path.isdir(top):
                continue
            for folder, dirs, files in os.walk(top):
                dirs.sort()
                for name in sorted(dirs + files):
                    path = os.path.join(folder, name)
                    rel = os.path.relpath(path, self.root)
                    if os.path.islink(path):
                        self.refuse(rel, "a link in a layer folder hides where an include leads")
                    elif name in files and os.path.splitext(name)[1].lower() in READ_EXTS:
                        self.check_file(layer, rel, path)
        return self.problems

    def check_file(self, layer, rel, path):
        with open(path, encoding="utf-8", errors="replace") as f:
            src = Source(f.read())
        text = src.text
        pos, line_start = 0, True
        while pos < len(text):
            m = TOKEN.match(text, pos)
            kind = m.lastgroup
            end = m.end()
            if kind == "nl":
                line_start = True
            elif kind in ("ws", "lc", "bc"):
                pass
            elif kind == "bcopen":
                self.refuse("%s:%d" % (rel, src.line(pos)), "the file ends inside a comment")
                return
            elif kind == "raw":
                close = text.find(")" + m.group("delim") + '"', end)
                if close < 0:
                    self.refuse("%s:%d" % (rel, src.line(pos)), "the file ends inside a raw string")
                    return
                end = close + len(m.group("delim")) + 2
                line_start = False
            elif kind == "hash" and line_start:
                end = self.directive(layer, rel, src, pos, end, m.group() != "#")
                line_start = False
            elif kind == "id" and m.group() in HAS_INCLUDE:
                end = self.has_include(layer, rel, src, pos, end)
                line_start = False
            else:
                line_start = False
            pos = end

    def directive(self, layer, rel, src, start, pos, odd_hash):
        text = src.text
        pos, comment = skip_blank(text, pos)
        m = IDENT.match(text, pos)
        if not m or m.group() not in INCLUDE_DIRECTIVES:
            return pos
        pos, comment2 = skip_blank(text, m.end())
        return self.include(layer, rel, src, start, pos, "#" + m.group(),
                            odd_hash or comment or comment2)

    def has_include(self, layer, rel, src, start, pos):
        text = src.text
        after, comment = skip_blank(text, pos)
        if not text.startswith("(", after):
            return pos  # named, not asked: #ifdef __has_include
        pos, comment2 = skip_blank(text, after + 1)
        return self.include(layer, rel, src, start, pos, text[start:after], comment or comment2)

    def include(self, layer, rel, src, start, pos, what, odd):
        where = "%s:%d" % (rel, src.line(start))
        found = header_name(src.text, pos)
        if found is None:
            self.refuse(where, "%s names no header in quotes or angle brackets; the check "
                        "cannot read it" % what)
            return pos
        inc, angled, end = found
        if odd or src.joined_within(start, end):
            self.refuse(where, "%s is split by a comment, a line break or an alternative '#'; "
                        "write it on one line" % what)
        for message in self.judge(layer, inc, angled):
            self.refuse(where, message)
        return end

    def judge(self, layer, inc, angled):
        shown = "<%s>" % inc if angled else '"%s"' % inc
        if "\\" in inc:
            return ["include %s: folders are separated by '/'" % shown]
        if inc.startswith("/"):
            return ["include %s names an absolute path" % shown]
        norm = posixpath.normpath(inc)
        if norm == ".." or norm.startswith("../"):
            return ["include %s leaves the include root" % shown]
        problems = []
        if norm != inc:
            problems.append("include %s: write the path as \"%s\"" % (shown, norm))
        top = norm.split("/")[0]
        if angled:
            if top.lower() not in self.project_entries:
                for pattern, library in PLATFORM_ONLY:
                    if layer != "platform" and pattern.match(norm):
                        problems.append("%s/ may not include %s (%s): only platform/ talks to the "
                                        "window system, devices and desktop" % (layer, shown, library))
                        break
                return problems
            problems.append("include %s names a project header in angle brackets; use \"%s\""
                            % (shown, norm))
        elif GENERATED.match(inc):
            return problems
        if top == norm:
            problems.append("include %s names no folder" % shown)
        elif top not in RANK or RANK[top] > RANK[layer]:
            problems.append("%s/ may not include %s" % (layer, shown))
        elif os.path.splitext(norm)[1].lower() not in READ_EXTS:
            problems.append("include %s names no C or C++ file" % shown)
        return problems


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = Checker(root).run()
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("layers: every include runs down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
