#!/usr/bin/env python3
"""Fails when a source file includes, or declares a type, across a forbidden edge of the layer order.

From the bottom: engine/platform, engine/core, engine/graphics, engine/interfaces,
engine/assets, engine/app, engine/gui, game/world, game/shell, game/screenkit (the screens'
controls, looks and drawing); then game/play, game/screens,
game/frontend and game/editor side by side (none includes another); game/program (the entry
point and its save-game adapter) on top. A layer includes only itself and the layers below it. modules/<plug-in> includes
engine/*, its own folder and modules/shared (header-only helpers the plug-ins share);
tools/ includes engine/*, game/world and the header-only options layout of game/shell;
tests/ and bench/ include anything. Operating-system and SDL headers are for
engine/platform, the plug-ins, tools, tests and bench only.

A forward declaration (`class Mesh;`, `namespace ui { struct Skin; }`) names a type as much as
an include does: it is refused when every header that defines the type (same name, same
namespace, at namespace scope) lies in a layer the declaring file may not include. So is an
elaborated type (`void f(class GSGame*);`, `friend class GSGame;`, `struct Skin* skin;`,
`template <class T = class GSGame>`), which declares the class in the enclosing namespace when
nothing is declared under its name yet; one in a function body declares a class of that body
and is left alone. Types that no header
defines (a plug-in's handle, defined in its own .cpp) are left alone.

Usage: check_layers.py <source root>. Prints one line per forbidden include or declaration.
"""
import os
import re
import sys

ORDER = [
    "engine/platform",
    "engine/core",
    "engine/graphics",
    "engine/interfaces",
    "engine/assets",
    "engine/app",
    "engine/gui",
    "game/world",
    "game/shell",
    "game/screenkit",
]
SIDE_BY_SIDE = ["game/play", "game/screens", "game/frontend", "game/editor"]
TOP = "game/program"
# Headers of game/shell that the data-set generator may use: they hold plain tables.
TOOLS_MAY_USE = {"game/shell/GameSettings.h"}
SCANNED = ["engine", "game", "modules", "tools"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
HEADER_SUFFIXES = (".h", ".hpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
# Operating-system and window-system headers: engine/platform (and the plug-ins) only.
OS_HEADER = re.compile(r'^(unistd|fcntl|dirent|dlfcn|errno|pthread|signal|poll|pwd|termios)\.h$|'
                       r'^(sys|SDL2?|GL|X11|linux|netinet|arpa)/|^SDL[_A-Za-z0-9]*\.h$')


def layer_of(path):
    """The layer name of a root-relative path, or None for a file outside every layer."""
    for layer in ORDER + SIDE_BY_SIDE + [TOP]:
        if path.startswith(layer + "/"):
            return layer
    parts = path.split("/")
    if parts[0] == "modules" and len(parts) > 2:
        return "modules/" + parts[1]
    if parts[0] in ("tools", "tests", "bench"):
        return parts[0]
    return None


def rank(layer):
    if layer in ORDER:
        return ORDER.index(layer)
    if layer in SIDE_BY_SIDE:
        return len(ORDER)
    if layer == TOP:
        return len(ORDER) + 1
    return None


def allowed(source, target_path):
    """Whether the file in layer `source` may include the root-relative `target_path`."""
    target = layer_of(target_path)
    if target is None or target == source:
        return True
    if source in ("tests", "bench"):
        return True
    if source.startswith("modules/"):
        return target.startswith("engine/") or target == "modules/shared"
    if source == "tools":
        return target.startswith("engine/") or target == "game/world" or target_path in TOOLS_MAY_USE
    source_rank, target_rank = rank(source), rank(target)
    if source_rank is None or target_rank is None:
        return False
    if source in SIDE_BY_SIDE and target in SIDE_BY_SIDE:
        return False
    return target_rank < source_rank


def may_use_os(source):
    return source == "engine/platform" or source.startswith("modules/") or source in ("tools", "tests", "bench")


def resolve(root, including, included):
    """The root-relative path an include names: from the root, else beside the includer."""
    if os.path.exists(os.path.join(root, included)):
        return included
    beside = os.path.normpath(os.path.join(os.path.dirname(including), included))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    return included  # generated or system-side: judged by its name alone

# ---------------------------------------------------------------- type declarations

# Comments, and string and character literals (kept as empty quotes, so `extern "C"` still reads).
CODE_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
NAMESPACE_HEAD = re.compile(r'^(?:inline\s+)?namespace\s*([\w:]*)$')
EXTERN_HEAD = re.compile(r'^extern\s*""$')
TEMPLATE_PREFIX = r'(?:template\s*<[^;{}]*>\s*)?'
ATTRIBUTES = r'(?:(?:\[\[[^\]]*\]\]|alignas\s*\([^)]*\))\s*)*'
FORWARD_HEAD = re.compile(r'^' + TEMPLATE_PREFIX + r'(?:class|struct|union)\s+' + ATTRIBUTES + r'([A-Za-z_]\w*)$')
DEFINITION_HEAD = re.compile(r'^' + TEMPLATE_PREFIX + r'(?:class|struct|union)\s+' + ATTRIBUTES +
                             r'([A-Za-z_]\w*)(?:\s+final)?\s*(?::[^{]*)?$')
# A class key and a plain name, anywhere in a statement. `enum class X` is no class, template
# parameters (`template <class T>`) are blanked before, and a name with `::` before or after it
# names a class declared already, which the include and declaration rules judge.
ELABORATED = re.compile(r'(?<![\w:])(enum\s+)?(?:class|struct|union)\s+' + ATTRIBUTES +
                        r'(::\s*)?([A-Za-z_]\w*)(?!\s*::)')
TEMPLATE_HEAD = re.compile(r'\btemplate\s*<')
LEADING_TEMPLATE = re.compile(r'^(?:template\s*<[^;{}]*>\s*)?')
ANONYMOUS = "(anonymous)"
CLASS_SCOPE = "(class)"
PREPROCESSOR = re.compile(r'^[ \t]*#[^\n]*(?:\\\n[^\n]*)*', re.M)


def blank_noise(match):
    text = match.group(0)
    if text.startswith('"'):
        return '""'
    if text.startswith("'"):
        return "' '"
    return re.sub(r'[^\n]', ' ', text)  # comments keep their line breaks


def default_arguments(parameters):
    """(start, end) of each default argument in a template parameter list's text: what follows
    the `=` of a parameter, up to the comma that ends it at the list's own depth."""
    spans, depth, start = [], 0, None
    for index, char in enumerate(parameters):
        if char in "<([":
            depth += 1
        elif char in ">)]":
            depth -= 1
        elif depth == 0 and char == "," and start is not None:
            spans.append((start, index))
            start = None
        elif depth == 0 and char == "=" and start is None:
            start = index + 1
    if start is not None:
        spans.append((start, len(parameters)))
    return spans


def blank_template_parameters(code):
    """The code with the parameter list of every `template <...>` blanked (line breaks kept),
    all but the elaborated types of its default arguments (`template <class T = class GSGame>`
    declares GSGame as much as `void f(class GSGame*)` does)."""
    out = list(code)
    for head in TEMPLATE_HEAD.finditer(code):
        depth, index = 1, head.end()
        while index < len(code) and depth > 0:
            char = code[index]
            if char in ";{}":
                break  # no template head after all (`x.template f<1>()` ...)
            depth += {"<": 1, ">": -1}.get(char, 0)
            if depth > 0 and char != "\n":
                out[index] = " "
            index += 1
        if depth > 0:
            continue
        first, last = head.end(), index - 1  # the list between its angle brackets
        for start, end in default_arguments(code[first:last]):
            for named in ELABORATED.finditer(code, first + start, first + end):
                out[named.start():named.end()] = code[named.start():named.end()]
    return "".join(out)


def elaborated_names(head, ends_with):
    """The names a statement head (ended by `ends_with`, '{' or ';') names by elaborated types.

    A head that is itself a forward declaration (`class X;`) or opens a class definition
    (`class X {`, `class X final : Base {`) is scan_types's own business and left out.
    """
    names = []
    for match in ELABORATED.finditer(head):
        if match.group(1) or match.group(2):
            continue
        rest = head[match.end():].strip()
        defines = ends_with == "{" and (rest == "" or rest.startswith("final") or
                                        (rest.startswith(":") and not rest.startswith("::")))
        declares = ends_with == ";" and rest == "" and LEADING_TEMPLATE.sub("", head[:match.start()]) == ""
        if not defines and not declares:
            names.append(match.group(3))
    return names


def scan_types(text):
    """The class and struct names a file defines and forward-declares at namespace scope.

    Returns (definitions, declarations): lists of (qualified name, line). Names inside an
    anonymous namespace belong to their file alone and are left out; so is anything inside a
    class or function body.
    """
    code = CODE_NOISE.sub(blank_noise, text)
    code = PREPROCESSOR.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), code)
    code = blank_template_parameters(code)
    definitions, declarations = [], []
    # One entry per open brace: the names a namespace brace opens (`namespace a::b {` opens
    # two, `extern "C" {` none), CLASS_SCOPE for a class body, or None for a function or any
    # other block.
    scopes = []
    head_start, head_line, line = 0, 1, 1

    def qualified(name):
        """The name in the namespaces open now; None inside a block or an anonymous namespace."""
        if any(scope is None or scope == CLASS_SCOPE for scope in scopes):
            return None
        names = [part for scope in scopes for part in scope]
        return None if ANONYMOUS in names else "::".join(names + [name])

    def qualified_elaborated(name):
        """Where an elaborated type declares its class: the namespaces open now, class bodies
        passed through; None inside a function body or an anonymous namespace."""
        if any(scope is None for scope in scopes):
            return None
        names = [part for scope in scopes if scope != CLASS_SCOPE for part in scope]
        return None if ANONYMOUS in names else "::".join(names + [name])

    for index, char in enumerate(code):
        if char == "\n":
            line += 1
        if char not in "{};":
            if index == head_start and char.isspace():
                head_start, head_line = index + 1, line
            continue
        head = " ".join(code[head_start:index].split())
        if char != "}":
            for elaborated in elaborated_names(head, char):
                name = qualified_elaborated(elaborated)
                if name:
                    declarations.append((name, head_line))
        if char == "{":
            namespace = NAMESPACE_HEAD.match(head)
            if namespace:
                scopes.append((namespace.group(1) or ANONYMOUS).split("::"))
            elif EXTERN_HEAD.match(head):
                scopes.append([])
            else:
                definition = DEFINITION_HEAD.match(head)
                name = qualified(definition.group(1)) if definition else None
                if name:
                    definitions.append((name, head_line))
                scopes.append(CLASS_SCOPE if definition else None)
        elif char == "}":
            if scopes:
                scopes.pop()
        else:
            forward = FORWARD_HEAD.match(head)
            name = qualified(forward.group(1)) if forward else None
            if name:
                declarations.append((name, head_line))
        head_start, head_line = index + 1, line
    return definitions, declarations

def source_files(root):
    """(root-relative path, text) of every source file below the scanned folders."""
    for top in SCANNED:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                        yield path, text.read()


def include_faults(root, path, source, text):
    faults = []
    for number, line in enumerate(text.splitlines(), 1):
        system = SYSTEM_INCLUDE.match(line)
        if system:
            if OS_HEADER.search(system.group(1)) and not may_use_os(source):
                faults.append(f"{path}:{number}: {source} must not include <{system.group(1)}>")
            continue
        match = INCLUDE.match(line)
        if not match:
            continue
        target = resolve(root, path, match.group(1))
        if not allowed(source, target):
            faults.append(f"{path}:{number}: {source} must not include {target}")
    return faults


def declaration_faults(path, source, declarations, homes):
    """Forward declarations of types whose every defining header lies out of reach."""
    faults = []
    for name, number in declarations:
        defined_in = sorted(home for home in homes.get(name, ()) if home != path)
        if defined_in and not any(allowed(source, home) for home in defined_in):
            faults.append(f"{path}:{number}: {source} must not declare {name} of {defined_in[0]}")
    return faults


def main():
    if len(sys.argv) != 2:
        print("usage: check_layers.py <source root>")
        return 2
    root = os.path.abspath(sys.argv[1])
    files = list(source_files(root))
    faults = []
    scanned = 0
    homes = {}  # qualified type name -> the headers that define it
    declared = {}
    for path, text in files:
        definitions, declared[path] = scan_types(text)
        if path.endswith(HEADER_SUFFIXES):
            for name, _ in definitions:
                homes.setdefault(name, set()).add(path)
    include_count = declaration_count = 0
    for path, text in files:
        source = layer_of(path)
        if source is None:
            faults.append(f"{path}: lies in no layer")
            continue
        scanned += 1
        found = include_faults(root, path, source, text)
        include_count += len(found)
        faults += found
        found = declaration_faults(path, source, declared[path], homes)
        declaration_count += len(found)
        faults += found
    for fault in faults:
        print(fault)
    if scanned == 0:
        print("no source files found under", root)
        return 1
    print(f"{scanned} files checked, {include_count} forbidden includes, {declaration_count} forbidden declarations")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
