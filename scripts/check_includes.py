#!/usr/bin/env python3
"""Reports include cycles between the folders of engine/ and of game/.

A folder is the first level below engine/ or game/ (engine/render,
game/board). It also checks the layers: engine/ includes nothing outside
engine/, and game/ nothing outside game/ and engine/.

    scripts/check_includes.py            # engine/ only
    scripts/check_includes.py --game     # game/ as well

Exit status: 0 clean, 1 a cycle or a layer broken, 2 bad usage or tree.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
# What each tree may include besides itself.
ALLOWED_LAYERS = {"engine": set(), "game": {"engine"}}
PROJECT_TREES = ("engine", "game", "apps", "tests", "tools", "bench")


def folder_of(relative):
    """The folder of a path relative to its tree (None for files at the top)."""
    parts = relative.split("/")
    return parts[0] if len(parts) > 1 else None


def scan(root, tree):
    """Folder edges of `tree` with one example each, and includes across layers."""
    edges = {}
    layer_breaks = []
    base = os.path.join(root, tree)
    for directory, _, files in os.walk(base):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, base).replace(os.sep, "/")
            source = folder_of(relative)
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    head, _, rest = target.partition("/")
                    where = f"{tree}/{relative}:{number}"
                    if head in PROJECT_TREES and head != tree:
                        if head not in ALLOWED_LAYERS[tree]:
                            layer_breaks.append(f"{where}: includes {target}")
                        continue
                    if head != tree:
                        continue  # a system or library header
                    destination = folder_of(rest)
                    if source and destination and source != destination:
                        edges.setdefault((source, destination), f"{where}: includes {target}")
    return edges, layer_breaks


def cycles(edges):
    """Strongly connected groups of more than one folder (Tarjan)."""
    graph = defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
        graph.setdefault(b, set())
    index, low, on_stack, stack, groups = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(groups)


def report(tree, edges, layer_breaks):
    """Prints what is wrong in `tree`; returns (cycle count, layer break count)."""
    groups = cycles(edges)
    for line in layer_breaks:
        print(f"layer: {line}")
    pairs = sorted((a, b) for (a, b) in edges if a < b and (b, a) in edges)
    for group in groups:
        print(f"cycle in {tree}/: {' '.join(group)}")
        for (a, b), example in sorted(edges.items()):
            if a in group and b in group:
                print(f"  {a} -> {b}   {example}")
    if pairs:
        print(f"{tree}/: {len(pairs)} folder pairs include each other: " + ", ".join(f"{a}<->{b}" for a, b in pairs))
    if not groups and not layer_breaks:
        print(f"{tree}/: no include cycles between folders")
    return len(groups), len(layer_breaks)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--game", action="store_true", help="check game/ as well as engine/")
    options = parser.parse_args()
    root = os.path.abspath(options.root)
    for tree in ("engine", "game"):
        if not os.path.isdir(os.path.join(root, tree)):
            print(f"check_includes: no {tree}/ under {root}", file=sys.stderr)
            return 2

    failed = False
    engine_cycles, engine_breaks = report("engine", *scan(root, "engine"))
    failed |= engine_cycles > 0 or engine_breaks > 0
    if options.game:
        game_cycles, game_breaks = report("game", *scan(root, "game"))
        failed |= game_cycles > 0 or game_breaks > 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
