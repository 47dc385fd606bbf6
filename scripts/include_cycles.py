#!/usr/bin/env python3
"""Counts the include edges between game/'s folders and fails when they form a circle.

An edge runs from a file's folder to the folder of a game header it includes (`#include "game/..."`).
Two levels are checked: the folders directly under game/ (a subfolder counts as its top folder,
files in game/ itself as "game"), and, inside each of those, its subfolders against each other
(the files at a folder's own top may use its subfolders and be used by them).

    scripts/include_cycles.py [--list] [ROOT]

--list prints every edge with its number of include lines. Exit status 1 on a circle.
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"(game/[^"]+)"')


def folder_of(path):
    return os.path.dirname(path).replace(os.sep, "/")


def collect(root):
    """(including file's folder, included file's folder) -> number of include lines."""
    edges = defaultdict(int)
    for directory, _, files in os.walk(os.path.join(root, "game")):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            source = folder_of(os.path.relpath(path, root))
            with open(path, encoding="utf-8") as text:
                for line in text:
                    match = INCLUDE.match(line)
                    if match:
                        edges[(source, folder_of(match.group(1)))] += 1
    return edges


def top_folder(folder):
    parts = folder.split("/")
    return "/".join(parts[:2])


def levels(edges):
    """The graphs to check: name -> {(a, b): count}."""
    graphs = defaultdict(lambda: defaultdict(int))
    for (a, b), count in edges.items():
        ta, tb = top_folder(a), top_folder(b)
        if ta != tb:
            graphs["game"][(ta, tb)] += count
            continue
        # Inside one top folder: only between two distinct subfolders, by their first level.
        pa, pb = a.split("/"), b.split("/")
        if len(pa) > 2 and len(pb) > 2 and pa[2] != pb[2]:
            graphs[ta][("/".join(pa[:3]), "/".join(pb[:3]))] += count
    return graphs


def cycles(graph):
    """Strongly connected components of more than one folder (Tarjan)."""
    successors = defaultdict(list)
    for a, b in graph:
        successors[a].append(b)
    nodes = sorted({n for edge in graph for n in edge})
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in successors[node]:
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in nodes:
        if node not in index:
            visit(node)
    return found


def main(argv):
    listing = "--list" in argv
    args = [a for a in argv if a != "--list"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    graphs = levels(collect(root))
    failed = False
    for name in sorted(graphs):
        graph = graphs[name]
        if listing:
            for (a, b), count in sorted(graph.items()):
                print(f"{a} -> {b}: {count}")
        for component in cycles(graph):
            failed = True
            print(f"include circle among {', '.join(component)}:", file=sys.stderr)
            members = set(component)
            for (a, b), count in sorted(graph.items()):
                if a in members and b in members:
                    print(f"  {a} -> {b}: {count}", file=sys.stderr)
    edge_count = sum(len(g) for g in graphs.values())
    print(f"{edge_count} folder edges, {'circles found' if failed else 'no circle'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
