#!/usr/bin/env python3
"""Checks the shape of the build: the platform's libraries link only
downwards, no target links itself through others, every source is compiled
once, and the program and its tools include nothing of the platform by a
path from the repository's root (their include path holds it, for their own
folders).

    check_layers.py <source dir> <scratch dir> [cmake]

Configures the source into the scratch directory with `cmake --graphviz`
and reads the target graph and compile_commands.json it writes."""

import json
import os
import re
import shutil
import subprocess
import sys

# Each platform library's layer: a library may link only libraries of lower
# layers.  A new library needs a line here.
LAYERS = {
    "wpl_headers": 0,
    "wpl_internal": 1,
    "wpl_charset": 2,
    "wpl_report": 2,
    "wpl_kernel": 3,
    "wpl_serial": 3,
    "wpl_surface": 3,
    "wpl_gdi": 4,
    "wpl_res": 4,
    "wpl_screen": 5,
    "wpl_x11": 6,
    "wpl_sdl": 7,
    "wpl_sdl_display": 8,
    "wpl_user": 6,
    "wpl_host": 9,
    "wpl_headless": 9,
    "wpl": 10,
}

NODE = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]+)"')
EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"')


def read_graph(dot_path):
    names, edges = {}, {}
    with open(dot_path, encoding="utf-8") as f:
        for line in f:
            if m := NODE.match(line):
                names[m[1]] = m[2]
            elif m := EDGE.match(line):
                edges.setdefault(m[1], set()).add(m[2])
    graph = {}
    for a, deps in edges.items():
        # The graph draws an executable linking itself; that is no cycle.
        graph[names[a]] = {names[b] for b in deps if b != a}
    for name in names.values():
        graph.setdefault(name, set())
    return graph


def find_cycle(graph):
    state, stack = {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for dep in sorted(graph[node]):
            if state.get(dep) == "open":
                return stack[stack.index(dep):] + [dep]
            if dep not in state and (cycle := visit(dep)):
                return cycle
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state and (cycle := visit(node)):
            return cycle
    return None


def layer_faults(graph):
    faults = []
    platform = [n for n in graph if n == "wpl" or n.startswith("wpl_")]
    for lib in sorted(platform):
        if lib not in LAYERS:
            faults.append(f"{lib} has no layer in {sys.argv[0]}")
            continue
        for dep in sorted(d for d in graph[lib] if d in LAYERS):
            if LAYERS[dep] >= LAYERS[lib]:
                faults.append(f"{lib} (layer {LAYERS[lib]}) links {dep} "
                              f"(layer {LAYERS[dep]})")
    return faults


def compiled_twice(commands_path):
    with open(commands_path, encoding="utf-8") as f:
        entries = json.load(f)
    seen = {}
    for e in entries:
        path = os.path.normpath(os.path.join(e["directory"], e["file"]))
        seen[path] = seen.get(path, 0) + 1
    return sorted(p for p, n in seen.items() if n > 1)


# The program's and the tools' folders.
PROGRAM = ("app", "comm", "list", "viewer", "terminal", "tools")
PLATFORM_PATH = re.compile(r'^\s*#\s*include\s*"platform/')


def platform_paths(source):
    found = []
    for folder in PROGRAM:
        for root, _, files in os.walk(os.path.join(source, folder)):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    if any(PLATFORM_PATH.match(line) for line in f):
                        found.append(os.path.relpath(path, source))
    return sorted(found)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    source, scratch = sys.argv[1], sys.argv[2]
    cmake = sys.argv[3] if len(sys.argv) == 4 else "cmake"
    shutil.rmtree(scratch, ignore_errors=True)
    build = os.path.join(scratch, "build")
    dot = os.path.join(scratch, "targets.dot")
    subprocess.run([cmake, "-S", source, "-B", build, "-G", "Ninja",
                    f"--graphviz={dot}"], check=True,
                   stdout=subprocess.DEVNULL)
    graph = read_graph(dot)
    faults = layer_faults(graph)
    if cycle := find_cycle(graph):
        faults.append("a cycle: " + " -> ".join(cycle))
    for path in compiled_twice(os.path.join(build, "compile_commands.json")):
        faults.append(f"compiled more than once: {path}")
    for path in platform_paths(source):
        faults.append(f"{path} includes the platform by its folder")
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print(f"{len(graph)} targets: no cycle, the platform links downwards, "
          "every source compiled once, "
          "no program file includes the platform by its folder")


if __name__ == "__main__":
    main()
