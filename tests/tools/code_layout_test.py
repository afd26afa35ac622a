#!/usr/bin/env python3
"""Checks the rules of the source tree that the compiler does not: the
folders of the program code are the rows of the README's layout table above
tests/, in the order the top CMakeLists.txt adds them; an include never runs
from a folder to one below it in that table (the build would let it pass,
since each library links everything its dependencies link); plain code never
includes Qt or a window header (those live in a ui/ folder, in platform/qt/
and in app/program/); the main window stands above its command modules
(they reach it through the command host, so only the window's own sources
and the program include the window's header); pi and the degree factors
have one home; no module of the platform's or the workbook's floor
includes another's header in a loop; no number conversion of the program
code follows the C library's locale (strtod and its kin, the printf and scanf families with a
floating-point conversion), so that a number reads and writes alike on
every desktop; a file is written only through the safe write, a file of
the user's on its road that keeps every name of a hard-linked file, as
judged by what each call does (its mode, followed across lines and to a
constant of the file), whatever its spelling; and a file is read only on
the one road of reads, where the journal of a save cut short is looked
for, whose doors stand on that road alone."""
import os
import re
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def layout_folders():
    """The folders of the README's layout table, top to bottom."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    section = text.split("\n## Layout\n", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"^\| `([a-z_]+)/` \|", section, re.M)


def program_folders():
    folders = layout_folders()
    return folders[:folders.index("tests")]


def program_files(folders, endings=(".h", ".cpp", ".inc"), skip=()):
    """The files below `folders` whose names end in one of `endings`, as
    paths from the root; folders named in `skip` are passed over."""
    for folder in folders:
        for base, dirs, names in os.walk(os.path.join(ROOT, folder)):
            dirs[:] = [d for d in dirs if d not in skip]
            for name in sorted(names):
                if name.endswith(endings):
                    yield os.path.relpath(os.path.join(base, name), ROOT)


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
WINDOW_CODE = re.compile(r"(^|/)ui/|^platform/qt/|^app/program/")


def includes(path):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


class FolderOrder(unittest.TestCase):
    def test_readme_table_and_cmake_list_the_same_folders_in_the_same_order(self):
        with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
            built = re.search(r"foreach\(dir ([^)]*)\)", f.read()).group(1).split()
        self.assertEqual(program_folders(), built)

    def test_no_include_runs_from_a_folder_to_one_below_it_or_from_plain_code_to_windows(self):
        folders = program_folders()
        rank = {folder: k for k, folder in enumerate(folders)}
        faults = []
        for path in program_files(folders):
            home = path.split("/", 1)[0]
            plain = not WINDOW_CODE.search(path)
            for number, bracket, target in includes(path):
                where = f"{path}:{number}: {target}"
                top = target.split("/", 1)[0]
                if bracket == '"' and top in rank and rank[top] > rank[home]:
                    faults.append(f"{where} (a folder below {home}/ in the layout table)")
                if plain and bracket == "<" and re.match(r"Q[A-Za-z]|qt", target):
                    faults.append(f"{where} (Qt in plain code)")
                if plain and bracket == '"' and WINDOW_CODE.search(target):
                    faults.append(f"{where} (a window header in plain code)")
        self.assertEqual(faults, [])


# The floors on which no two modules (a header and its source, named alike)
# include each other's headers in a loop, directly or through others of the
# same floor: such a pair can be neither read nor changed alone.
LOOP_FREE_FLOORS = ("platform", "workbook")


def include_loops(graph):
    """The loops of `graph` (module -> the modules whose headers it
    includes): each as the sorted list of the modules that reach one another
    (Tarjan's strongly connected components), sorted."""
    index, low, stack, on_stack, loops = {}, {}, [], set(), []
    for start in sorted(graph):
        if start in index:
            continue
        # Depth first without recursion: (module, the targets still to visit).
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            module, targets = work[-1]
            target = next((t for t in targets if t in graph), None)
            if target is not None:
                if target not in index:
                    index[target] = low[target] = len(index)
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(graph[target]))))
                elif target in on_stack:
                    low[module] = min(low[module], index[target])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[module])
            if low[module] == index[module]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == module:
                        break
                if len(component) > 1:
                    loops.append(sorted(component))
    return sorted(loops)


def module_graph(folders):
    graph = {}
    for path in program_files(folders):
        module = os.path.splitext(path)[0]
        targets = graph.setdefault(module, set())
        for _, bracket, target in includes(path):
            if bracket == '"' and target.split("/", 1)[0] in folders:
                targets.add(os.path.splitext(target)[0])
        targets.discard(module)
    return graph


class NoIncludeLoops(unittest.TestCase):
    def test_no_module_of_platform_or_workbook_includes_another_in_a_loop(self):
        loops = [" <-> ".join(loop) for loop in include_loops(module_graph(LOOP_FREE_FLOORS))]
        self.assertEqual(loops, [], "move what both need into a module of its own that neither includes back")

    def test_the_check_finds_a_loop_through_any_number_of_modules(self):
        graph = {"a": {"b"}, "b": {"c", "x"}, "c": {"a"}, "d": {"e"}, "e": {"d"}, "f": {"a", "e"}, "x": set()}
        self.assertEqual(include_loops(graph), [["a", "b", "c"], ["d", "e"]])
        self.assertEqual(include_loops({"a": {"b"}, "b": {"c"}, "c": set(), "d": {"b", "outside"}}), [])


WINDOW_HEADER = "app/ui/main_window.h"


class WindowAboveItsCommands(unittest.TestCase):
    def test_only_the_windows_own_sources_and_the_program_include_the_window(self):
        faults = []
        for path in program_files(program_folders()):
            if path.startswith(("app/program/", "app/ui/main_window.")):
                continue
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                text = without_comments(f.read())
            own = re.search(r"\bTMainForm::\w+\s*\(", text) is not None
            if any(target == WINDOW_HEADER for _, _, target in includes(path)) and not own:
                faults.append(f"{path} includes {WINDOW_HEADER} (take TCommandHost instead)")
            if re.search(r"\bTMainForm\s*[&*]", text) and not own:
                faults.append(f"{path} takes the window (take TCommandHost instead)")
        self.assertEqual(faults, [])


# Where pi and the degree factors are defined: the full-precision values in
# core/angle_constants.h, the truncated ones that published routines print
# in core/tabulated_constants.h.
CONSTANT_HOMES = {"core/angle_constants.h", "core/tabulated_constants.h"}
PRIVATE_CONSTANT = re.compile(
    r"\b(3\.14159|6\.28318|1\.570796|57\.29577|0\.01745329)\d*"  # pi, 2 pi, pi/2 or a degree factor as a number
    r"|\bM_PI"  # the C library's macros
    r"|\bconstexpr\b[^;]*std::numbers::pi"  # a private constant made from pi
    r"|std::numbers::pi(_v<[\w ]+>)?\s*/\s*(180|648000|3600)"  # a degree or arcsecond factor written out
    r"|\b(180|648000|206264)(\.0*)?L?\s*/\s*std::numbers::pi")


def without_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


class ConstantHomes(unittest.TestCase):
    def test_pi_and_the_degree_factors_are_defined_only_in_their_home(self):
        faults = []
        for path in program_files(program_folders()):
            if path in CONSTANT_HOMES:
                continue
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                text = without_comments(f.read())
            for number, line in enumerate(text.split("\n"), 1):
                m = PRIVATE_CONSTANT.search(line)
                if m:
                    faults.append(f"{path}:{number}: {m.group(0)}")
        self.assertEqual(faults, [], "use core/angle_constants.h or core/tabulated_constants.h")

    def test_the_check_finds_a_private_constant(self):
        for line in ["constexpr double kRad = 0.017453292519943334;", "x * 180.0 / std::numbers::pi",
                     "static constexpr long double kPiExt = std::numbers::pi_v<long double>;", "M_PI_2",
                     "y * std::numbers::pi / 180.0", "double twoPi = 6.283185307;"]:
            self.assertIsNotNone(PRIVATE_CONSTANT.search(line), line)
        for line in ["return kDegToRad * x;", "std::atan2(y, x) + kPi", "const double a = 57.3;"]:
            self.assertIsNone(PRIVATE_CONSTANT.search(line), line)


# Where a file is written: only through the safe write (an exclusive
# temporary file beside the target, synced, then one rename keeping the
# mode, owner and links), and a file the user picks on the road of the
# user's files, which keeps every name of a hard-linked file and refuses a
# read-only one with its cause (THardLinks::Keep: SaveUserFile,
# WriteFileReplacing and ReplaceWithTemporary with it, TSafeOutputFile).
# The check goes by what a call does, not by its spelling: a call is read
# across lines, a mode or links argument that is a constant of the same file
# is followed to its value, and a mode it cannot know counts as a write.
SAFE_WRITE_HOMES = {"platform/safe_file_write.cpp", "platform/safe_file_write.h", "platform/safe_output_file.cpp",
                    "platform/safe_output_file.h", "platform/file_system_calls.cpp", "platform/file_system_calls.h",
                    "platform/save_journal.cpp", "platform/save_journal.h"}

# The program's own files, which may be written otherwise: (file, what) and
# why. The tests and the benchmarks (tests/, bench/) are not looked at: they
# write only scratch files of their own.
OWN_FILES = {
    ("app/settings_io.cpp", "detached safe write"): "jdlist.txt, the data folder's list of integration dates",
    ("app/asteroid_list_check.cpp", "detached safe write"): "astsrc.txt and astdst.txt, the data folder's lists of "
                                                            "database files",
    ("catalogues/asteroid_selection.cpp", "detached safe write"): "the same two lists, as the selection dialog keeps "
                                                                  "them",
    ("setup/clock_list.cpp", "detached safe write"): "clocks.dat, the data folder's list of world clocks",
    ("workbook/xls_reader.cpp", "mkstemp"): "a private copy of an old workbook's bytes in the system's "
                                                      "temporary folder, for its reader; removed with its object",
    ("workbook/xlsx_writer.cpp", "workbook_new_opt"): "the library fills a temporary of the safe write "
                                                               "(CreateTemporaryBeside), put in place by "
                                                               "ReplaceWithTemporary",
    ("workbook/xlsx_package.cpp", "zipOpen64"): "the package's copy goes into a temporary of the safe write "
                                                         "in the same way",
}

NOT_AFTER_MEMBER = r"(?<![\w.>])"  # a free function, not a member or a longer name
FOPEN_CALL = re.compile(NOT_AFTER_MEMBER + r"(?:std::|::)?(fopen|fopen64|freopen|fdopen)\s*\(")
POSIX_OPEN_CALL = re.compile(NOT_AFTER_MEMBER + r"(?:::)?(open|open64|openat|creat)\s*\(")
MEMBER_OPEN_CALL = re.compile(r"(\w+)\s*(?:\.|->)\s*open\s*\(")
CREATES = re.compile(NOT_AFTER_MEMBER + r"(?:std::|::)?(mkstemp|mkostemp|mkstemps|mkostemps|tmpfile|tmpfile64)\s*\("
                     r"|\b(QTemporaryFile|QSaveFile)\b"
                     r"|" + NOT_AFTER_MEMBER + r"(workbook_new|workbook_new_opt|zipOpen|zipOpen64|zipOpen2|zipOpen2_64)"
                     r"\s*\(")
RENAMES = re.compile(NOT_AFTER_MEMBER + r"(?:std::|::)?(rename|renameat|renameat2)\s*\("
                     r"|(?:\.|->)\s*(rename)\s*\(|\bQFile::(copy|rename|link|resize)\s*\(")
OUTPUT_STREAM = re.compile(r"\b(?:std::)?(w?ofstream|basic_ofstream)\b")
BOTH_WAYS_STREAM = re.compile(r"\b(?:std::)?(w?fstream|basic_fstream|w?filebuf|basic_filebuf)\b")
SAFE_WRITE_CALL = re.compile(NOT_AFTER_MEMBER + r"(?:kvx::)?(WriteFileReplacing|ReplaceWithTemporary)\s*\(")

POSIX_WRITE_FLAGS = re.compile(r"\bO_(?:WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)\b")
QT_WRITE_FLAGS = re.compile(r"\b(?:WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b")
QT_READ_WORDS = {"QIODevice", "QIODeviceBase", "QFile", "QFileDevice", "OpenModeFlag", "ReadOnly", "Text",
                 "Unbuffered", "ExistingOnly"}
STREAM_WRITE_FLAGS = re.compile(r"\b(?:out|app|trunc)\b")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")


def line_of(text, at):
    return text.count("\n", 0, at) + 1


def literal_end(text, at):
    """The index after the string or character literal that opens at `at`."""
    quote, at = text[at], at + 1
    while at < len(text) and text[at] != quote:
        at += 2 if text[at] == "\\" else 1
    return at + 1


def call_arguments(text, open_paren):
    """The arguments of the call whose "(" stands at `open_paren`, split at
    its own commas (literals taken whole, across lines); None when it does
    not close."""
    args, depth, start, at = [], 0, open_paren + 1, open_paren
    while at < len(text):
        c = text[at]
        if c in "\"'":
            at = literal_end(text, at)
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                last = text[start:at].strip()
                return args + [last] if last or args else args
        elif c == "," and depth == 1:
            args.append(text[start:at].strip())
            start = at + 1
        at += 1
    return None


def constant_value(text, name):
    """What the constant `name` of the file is set to (const or constexpr,
    set once), or None."""
    found = re.findall(r"\b(?:constexpr|const)\b[^;{}()]*?[\s*&]" + re.escape(name) +
                       r"\s*(?:\[\s*\])?\s*(?:=\s*([^;]+?)|\{([^;]*?)\}|\(([^;]*?)\))\s*;", text)
    values = {next(v for v in groups if v).strip() for groups in found if any(groups)}
    return values.pop() if len(values) == 1 else None


def names_of(expression, known=()):
    """The identifiers of `expression` outside its literals and `known`."""
    bare = STRING_LITERAL.sub(" ", expression)
    return [n for n in IDENTIFIER.findall(bare) if n not in known and not n.isupper() and not n.startswith("O_")]


def flags_write(expression, text, write_flags, known, seen=()):
    """Whether flags or an open mode `expression` may write: a write flag,
    or a name that is no constant of the file naming only other flags."""
    if write_flags.search(expression):
        return True
    for name in names_of(expression, known):
        value = constant_value(text, name)
        if value is None or name in seen or flags_write(value, text, write_flags, known, seen + (name,)):
            return True
    return False


def fopen_mode_writes(mode, text, seen=()):
    """Whether a C library open mode may write: its letters where it is a
    literal or a constant of the file, else (unknown) yes."""
    mode = re.sub(r"\s*(?:\.|->)\s*(?:c_str|data)\s*\(\s*\)\s*$", "", mode.strip()).strip()
    if re.fullmatch(r'(?:\s*"(?:[^"\\]|\\.)*")+', mode):
        return bool(set("".join(m.group(0) for m in STRING_LITERAL.finditer(mode))) & set("wa+"))
    if IDENTIFIER.fullmatch(mode) and mode not in seen:
        value = constant_value(text, mode)
        return value is None or fopen_mode_writes(value, text, seen + (mode,))
    return True


def keeps_links(links, text, seen=()):
    """Whether a links argument of the safe write is THardLinks::Keep, itself
    or as a constant of the file."""
    links = links.strip()
    if re.fullmatch(r"(?:kvx::)?THardLinks::Keep", links):
        return True
    if IDENTIFIER.fullmatch(links) and links not in seen:
        value = constant_value(text, links)
        return value is not None and keeps_links(value, text, seen + (links,))
    return False


def filesystem_calls(text):
    """The calls of std::filesystem that write: a copy, a rename, a size."""
    spellings = [r"(?:std::)?filesystem::"]
    spellings += [re.escape(alias) + "::" for alias in
                  re.findall(r"\bnamespace\s+(\w+)\s*=\s*(?:::)?std::filesystem\s*;", text)]
    calls = r"copy|copy_file|copy_symlink|rename|resize_file"
    pattern = r"(?<![\w.>])(?:" + "|".join(spellings) + r")(" + calls + r")\s*\("
    pattern += r"|\b(copy_file|copy_symlink|resize_file)\s*\("
    if re.search(r"\busing\s+namespace\s+std::filesystem\s*;", text):
        pattern += r"|(?<![\w.>:])(copy)\s*\("
    return re.compile(pattern)


def qfile_types(text):
    """The names `text` gives QFile: itself and its aliases ("using File =
    QFile;", "typedef QFile File;")."""
    aliases = re.findall(r"\busing\s+(\w+)\s*=\s*(?:::)?QFile\s*;", text)
    aliases += re.findall(r"\btypedef\s+(?:::)?QFile\s+(\w+)\s*;", text)
    return ["QFile"] + aliases


def is_qfile(text, name):
    """Whether the object `name` of `text` is a QFile: declared as one (or a
    pointer or smart pointer to one, under any of its names), or made by
    "auto name = QFile(...)", new, or std::make_unique/make_shared."""
    types = "|".join(re.escape(t) for t in qfile_types(text))
    name = re.escape(name)
    return re.search(r"\b(?:" + types + r")\b[\s*&>]*" + name + r"\b|\b" + name + r"\s*=\s*(?:new\s+(?:" + types +
                     r")\b|std::make_(?:unique|shared)\s*<\s*(?:" + types + r")\s*>|(?:" + types + r")\s*[({])",
                     text) is not None


def code_of(text):
    """`text` without its comments and include lines (their line numbers kept)."""
    text = without_comments(text)
    return "\n".join("" if INCLUDE.match(line) else line for line in text.split("\n"))


class FoundPlaces:
    """What a finder found in `text` (the code, as code_of gives it): one
    place per line and kind, with the line's text."""

    def __init__(self, text):
        self.text, self.lines, self.found = text, text.split("\n"), {}

    def add(self, at, what):
        number = line_of(self.text, at)
        self.found.setdefault((number, what), self.lines[number - 1].strip())

    def sorted(self):
        """The places as (line number, what, line's text), in line order."""
        return [(number, what, line) for (number, what), line in sorted(self.found.items())]


def plain_writes(text):
    """The (line, what, text) of each write in C++ `text` that passes by the
    safe write, or takes it without keeping a user's file's links."""
    text = code_of(text)
    found = FoundPlaces(text)
    for m in FOPEN_CALL.finditer(text):
        args = call_arguments(text, m.end() - 1)
        if args is None or len(args) < 2 or fopen_mode_writes(args[1], text):
            found.add(m.start(), "fopen for writing")
    for m in POSIX_OPEN_CALL.finditer(text):
        args = call_arguments(text, m.end() - 1) or []
        flags = args[2 if m.group(1) == "openat" else 1] if len(args) > (2 if m.group(1) == "openat" else 1) else None
        if m.group(1) == "creat" or (flags is not None and flags_write(flags, text, POSIX_WRITE_FLAGS, ())):
            found.add(m.start(), "open for writing")
    for m in MEMBER_OPEN_CALL.finditer(text):
        args = call_arguments(text, m.end() - 1) or []
        mode = " ".join(args[1:]) if re.search(r"\bios(?:_base)?::", " ".join(args[1:])) else " ".join(args)
        qfile = is_qfile(text, m.group(1))
        if re.search(r"\bios(?:_base)?::", mode):
            if STREAM_WRITE_FLAGS.search(mode):
                found.add(m.start(), "a file stream for output")
        elif QT_WRITE_FLAGS.search(mode) or (qfile and flags_write(mode, text, QT_WRITE_FLAGS,
                                                                   QT_READ_WORDS | set(qfile_types(text)))):
            found.add(m.start(), "QFile for writing")
    for pattern in (CREATES, RENAMES, OUTPUT_STREAM, filesystem_calls(text)):
        for m in pattern.finditer(text):
            found.add(m.start(), next(g for g in m.groups() if g))
    for m in BOTH_WAYS_STREAM.finditer(text):
        statement = text[m.start():text.find(";", m.start())]
        if STREAM_WRITE_FLAGS.search(statement) or not re.search(r"\bios(?:_base)?::in\b", statement):
            found.add(m.start(), "a file stream for output")
    for m in SAFE_WRITE_CALL.finditer(text):
        args = call_arguments(text, m.end() - 1) or []
        if len(args) < 4 or not keeps_links(args[3], text):
            found.add(m.start(), "detached safe write")
    for m in re.finditer(r"\bTHardLinks::Detach\b", text):
        found.add(m.start(), "detached safe write")
    return found.sorted()


def uses_beside_the_road(homes, find, named):
    """What `find` (a file's text -> (line number, what, line)) finds in the
    program files outside `homes`: the places `named` ((path, what) -> its
    reason) does not name, as "path:number: what: line", and the entries of
    `named` that nothing found, sorted."""
    faults, used = [], set()
    for path in program_files(program_folders()):
        if path in homes:
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            for number, what, line in find(f.read()):
                if (path, what) in named:
                    used.add((path, what))
                else:
                    faults.append(f"{path}:{number}: {what}: {line}")
    return faults, sorted(set(named) - used)


class OneRoadForWrites(unittest.TestCase):
    def test_files_are_written_only_through_the_safe_write(self):
        faults, unused = uses_beside_the_road(SAFE_WRITE_HOMES, plain_writes, OWN_FILES)
        self.assertEqual(faults, [], "write through platform/safe_file_write.h or platform/safe_output_file.h, a "
                                     "user's file with THardLinks::Keep (SaveUserFile)")
        self.assertEqual(unused, [], "an entry of OWN_FILES no longer needed")

    def test_the_check_finds_a_write_however_it_is_spelt(self):
        for code in ['FILE* f = std::fopen(p, mode);', 'constexpr const char* kMode = "ab";\nFILE* f = fopen(p, kMode);',
                     'std::FILE* f = std::fopen(path.c_str(),\n                        "w+b");',
                     'std::fopen(p, append ? "ab" : "rb")', 'QFile file(name);\nfile.open(QIODevice::WriteOnly);',
                     'QFile file(name);\nif (!file.open(mode)) return;', 'QSaveFile out(name);', 'QFile::copy(a, b);',
                     'auto file = QFile(name);\nfile.open(mode);', 'auto file = QFile{name};\nfile.open(kMode);',
                     'using Out = QFile;\nOut file(name);\nfile.open(flags);',
                     'typedef QFile Out;\nauto out = std::make_unique<Out>(name);\nout->open(QIODevice::Append);',
                     'std::filesystem::copy(a, b);', 'namespace fs = std::filesystem;\nfs::copy(a, b, options);',
                     'fs::copy_file(a, b);', 'std::ofstream out(path, std::ios::binary);', 'std::fstream f(path);',
                     'std::fstream f(path, std::ios::in |\n std::ios::out);', 'int fd = ::open(p, O_WRONLY, 0644);',
                     'const int kFlags = O_RDWR | O_CREAT;\nint fd = open(p, kFlags);', 'std::rename(a, b);',
                     'dir.rename(a, b);', 'int fd = mkstemp(name.data());', 'WriteFileReplacing(path, bytes, error);',
                     'WriteFileReplacing(path, bytes,\n    error, THardLinks::Detach);', 'TSafeOutputFile out(p, links);\n'
                     'constexpr THardLinks links = THardLinks::Detach;']:
            self.assertTrue(plain_writes(code), code)
        for code in ['std::FILE* in = std::fopen(path.c_str(), "rb");', 'fopen(name,\n      "r")',
                     'constexpr char kRead[] = "rb";\nstd::fopen(p, kRead);', 'std::ifstream in(p);',
                     'std::fstream f(p, std::ios::in | std::ios::binary);', 'QFile f(p);\nf.open(QIODevice::ReadOnly);',
                     'int fd = ::open(p, O_RDONLY | O_CLOEXEC);', 'std::copy(a.begin(), a.end(), out);',
                     'using In = QFile;\nIn f(p);\nf.open(In::ReadOnly);',
                     'WriteFileReplacing(path, bytes, error, THardLinks::Keep);', 'item.Rename(name);',
                     'ReplaceWithTemporary(temporary,\n    path, error, THardLinks::Keep);', 'in.open(p, std::ios::binary);',
                     '#include <fstream>']:
            self.assertFalse(plain_writes(code), code)


# Where a file is read: only on the one road of reads
# (platform/file_reading.h: OpenForReading, and TInputFile,
# OpenStreamForReading and ReadFileBytes built on it), which settles the
# journal of a save of the file cut short before its first byte is read.
# Every opening of a file otherwise is a read beside the road, whatever its
# mode: a C or POSIX open, a file stream, a QFile, a library that opens a
# file by its name. The road's own homes open files themselves.
READ_ROAD_HOMES = {"platform/file_reading.cpp", "platform/file_reading.h", "platform/save_journal.cpp",
                   "platform/file_system_calls.cpp"}

# Reads beside the road, (file, what) and why: none of a file the user
# opens or picks.
READS_BESIDE_THE_ROAD = {
    ("platform/safe_file_write.cpp", "a file stream"): "/proc/self/status, the process's umask",
    ("workbook/isolated_read.cpp", "a file stream"): "/proc/self/statm, the size of the process's memory",
    ("workbook/xls_reader.cpp", "freexl_open"): "the library opens by name the file whose bytes the reader took on "
                                                "the road just before, or the private copy made of them",
    ("workbook/xlsx_package.cpp", "unzOpen2_64"): "the package is opened through OpenStreamForReading, given to "
                                                  "the library as its file functions",
}

FILE_STREAM = re.compile(r"\b(?:std::)?(?:w?[io]?fstream|basic_[io]?fstream|w?filebuf|basic_filebuf)\b")
LIBRARY_OPENS = re.compile(NOT_AFTER_MEMBER + r"(unzOpen|unzOpen64|unzOpen2|unzOpen2_64|freexl_open|freexl_open_info)"
                           r"\s*\(")


def reads_beside_the_road(text):
    """The (line, what, text) of each opening of a file in C++ `text` that
    is not the road of reads."""
    text = code_of(text)
    found = FoundPlaces(text)
    for m in FOPEN_CALL.finditer(text):
        if m.group(1) != "fdopen":
            found.add(m.start(), "fopen")
    for m in POSIX_OPEN_CALL.finditer(text):
        found.add(m.start(), "open")
    for m in FILE_STREAM.finditer(text):
        found.add(m.start(), "a file stream")
    for m in MEMBER_OPEN_CALL.finditer(text):
        if is_qfile(text, m.group(1)):
            found.add(m.start(), "QFile")
    for m in LIBRARY_OPENS.finditer(text):
        found.add(m.start(), m.group(1))
    return found.sorted()


def function_body(text, name):
    """The body of the function `name` defined in `text` (from its "{" to
    its "}"), or None."""
    m = re.search(r"\b" + re.escape(name) + r"\s*\([^;{]*\)\s*\{", text)
    if m is None:
        return None
    depth, at = 0, m.end() - 1
    for at in range(m.end() - 1, len(text)):
        depth += {"{": 1, "}": -1}.get(text[at], 0)
        if depth == 0:
            return text[m.end() - 1:at + 1]
    return None


# The journal's doors: the calls that find the interrupted save of a file
# read and act on it. They stand on the road alone, each once, in the door
# of the road (SettleInterruptedSave), which OpenForReading alone passes.
READ_ROAD = "platform/file_reading.cpp"
JOURNAL_DOORS = ("FindInterruptedSave", "PutOldContentsBack", "KeepOldContents", "KeptCopyName")


class OneRoadForReads(unittest.TestCase):
    def test_files_are_read_only_on_the_one_road(self):
        faults, unused = uses_beside_the_road(READ_ROAD_HOMES, reads_beside_the_road, READS_BESIDE_THE_ROAD)
        self.assertEqual(faults, [], "read through platform/file_reading.h (OpenForReading, TInputFile, "
                                     "OpenStreamForReading) or ReadFileBytes")
        self.assertEqual(unused, [], "an entry no longer needed")

    def test_the_journals_doors_stand_on_the_road_alone(self):
        doors = []
        for path in program_files(program_folders()):
            if path.startswith("platform/save_journal."):
                continue
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                text = code_of(f.read())
            for door in JOURNAL_DOORS:
                doors += [(door, path) for _ in re.finditer(NOT_AFTER_MEMBER + r"(?:kvx::)?" + door + r"\s*\(", text)]
        self.assertEqual(sorted(doors), sorted((door, READ_ROAD) for door in JOURNAL_DOORS))
        with open(os.path.join(ROOT, READ_ROAD), encoding="utf-8") as f:
            road = code_of(f.read())
        door = function_body(road, "SettleInterruptedSave")
        self.assertIsNotNone(door)
        self.assertEqual([d for d in JOURNAL_DOORS if not re.search(r"\b" + d + r"\s*\(", door)], [])
        self.assertEqual(len(re.findall(r"\bSettleInterruptedSave\s*\(", road)), 2)  # defined, called once
        self.assertRegex(function_body(road, "OpenForReading"), r"\bSettleInterruptedSave\s*\(")

    def test_the_check_finds_a_read_beside_the_road(self):
        for code in ['std::ifstream in(path, std::ios::binary);', 'std::FILE* f = std::fopen(p.c_str(), "rb");',
                     'int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);', 'std::fstream f(p, std::ios::in);',
                     'QFile file(name);\nfile.open(QIODevice::ReadOnly);', 'auto file = QFile(name);\nfile.open(mode);',
                     'using File = QFile;\nFile f(name);\nf.open(File::ReadOnly);', 'unzFile z = unzOpen64(p.c_str());',
                     'std::ifstream in;\nin.open(p);']:
            self.assertTrue(reads_beside_the_road(code), code)
        for code in ['TInputFile in(path);', 'TInputFile in;\nin.open(fileName);', 'ReadFileBytes(p, bytes, error);',
                     'std::FILE* f = OpenStreamForReading(p);', 'const int fd = OpenForReading(p);',
                     'std::istringstream in(text);', 'std::FILE* f = ::fdopen(fd, "rb");', '#include <fstream>']:
            self.assertFalse(reads_beside_the_road(code), code)


# Conversions that read or write the decimal mark of the C library's
# locale: the readers outright, the printf and scanf families when their
# format has a floating-point conversion.
LOCALE_READER = re.compile(r"(?<![\w.])(?:std::)?(?:atof|strtod|strtof|strtold|stod|stof|stold)\s*\(")
FORMATTED_CALL = re.compile(r"(?<![\w.])(?:std::)?(?:v?s?n?printf|v?fprintf|v?sscanf|v?fscanf|v?scanf)\s*\(")
FLOAT_CONVERSION = re.compile(r"%[-+ #0']*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:L|l)?[fFeEgGaA]")
STRING_LITERAL = re.compile(r'"(?:[^"\\]|\\.)*"')


def locale_conversions(text):
    """The (line, text) of each conversion in C++ `text` that follows the C
    library's locale."""
    found = []
    lines = without_comments(text).split("\n")
    for index, line in enumerate(lines):
        if LOCALE_READER.search(line):
            found.append((index + 1, line.strip()))
            continue
        if FORMATTED_CALL.search(line):
            # The format stands in the call's first lines.
            call = " ".join(lines[index:index + 3])
            formats = "".join(m.group(0) for m in STRING_LITERAL.finditer(call)).replace("%%", "")
            if FLOAT_CONVERSION.search(formats):
                found.append((index + 1, line.strip()))
    return found


class LocaleFreeNumbers(unittest.TestCase):
    def test_no_number_conversion_follows_the_c_librarys_locale(self):
        faults = []
        for path in program_files(program_folders()):
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                faults += [f"{path}:{number}: {line}" for number, line in locale_conversions(f.read())]
        self.assertEqual(faults, [], "use std::from_chars, std::to_chars or core/text_conversion.h "
                                     "(FixedPointText, StrToFloatDot)")

    def test_the_check_finds_a_conversion_that_follows_the_locale(self):
        for code in ['x = std::strtod(t.c_str(), nullptr);', 'double v = atof(s);',
                     'std::snprintf(b, sizeof b, "%.6f", v);', 'snprintf(b, n, "%02d:%7.*Lf", h, d, s);',
                     'std::snprintf(buffer, sizeof buffer,\n    "%g", v);', 'sscanf(text, "%d:%lf", &h, &s);']:
            self.assertTrue(locale_conversions(code), code)
        for code in ['std::snprintf(b, sizeof b, "%02d.%02d.%04d", d, m, y);', 'printf("100%%");',
                     'std::from_chars(a, b, x); // strtod would follow the locale', 'MyStrtod(x);',
                     'sscanf(text, "%d-%d-%d", &y, &m, &d);']:
            self.assertFalse(locale_conversions(code), code)


if __name__ == "__main__":
    sys.exit(unittest.main())
