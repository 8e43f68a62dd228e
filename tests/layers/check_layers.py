#!/usr/bin/env python3
"""Fails when a source file includes across a forbidden edge of the layer order.

From the bottom: engine/platform, engine/core, engine/graphics, engine/interfaces,
engine/assets, engine/app, engine/gui, game/world, game/shell; then game/play, game/screens, game/frontend
and game/editor side by side (none includes another); the entry point game/shell/main.cpp (and
its save-game adapter, ProgramSaveGames.h) on
top. A layer includes only itself and the layers below it. modules/<plug-in> includes
engine/*, its own folder and modules/shared (header-only helpers the plug-ins share);
tools/ includes engine/*, game/world and the header-only options layout of game/shell;
tests/ and bench/ include anything. Operating-system and SDL headers are for
engine/platform, the plug-ins, tools, tests and bench only.

Usage: check_layers.py <source root>. Prints one line per forbidden include.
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
]
SIDE_BY_SIDE = ["game/play", "game/screens", "game/frontend", "game/editor"]
ENTRY_POINT = "game/shell/main.cpp"
# The entry point's save-game adapter stands on its level (the scripted play-throughs use it too).
ENTRY_POINT_FILES = {ENTRY_POINT, "game/shell/ProgramSaveGames.h"}
# Headers of game/shell that the data-set generator may use: they hold plain tables.
TOOLS_MAY_USE = {"game/shell/GameSettings.h"}
SCANNED = ["engine", "game", "modules", "tools"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
# Operating-system and window-system headers: engine/platform (and the plug-ins) only.
OS_HEADER = re.compile(r'^(unistd|fcntl|dirent|dlfcn|errno|pthread|signal|poll|pwd|termios)\.h$|'
                       r'^(sys|SDL2?|GL|X11|linux|netinet|arpa)/|^SDL[_A-Za-z0-9]*\.h$')


def layer_of(path):
    """The layer name of a root-relative path, or None for a file outside every layer."""
    if path in ENTRY_POINT_FILES:
        return ENTRY_POINT
    for layer in ORDER + SIDE_BY_SIDE:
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
    if layer == ENTRY_POINT:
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


def main():
    if len(sys.argv) != 2:
        print("usage: check_layers.py <source root>")
        return 2
    root = os.path.abspath(sys.argv[1])
    faults = []
    scanned = 0
    for top in SCANNED:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                source = layer_of(path)
                if source is None:
                    faults.append(f"{path}: lies in no layer")
                    continue
                scanned += 1
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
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
    for fault in faults:
        print(fault)
    if scanned == 0:
        print("no source files found under", root)
        return 1
    print(f"{scanned} files checked, {len(faults)} forbidden includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
