"""The code's layers, checked from its #include lines and CMake targets.

engine/ includes nothing of game/ or app/; the game folders include each other
without a loop; and every game folder that includes another lists that folder's
library among its DEPS, so the CMake graph is the include graph.
With --graph, prints the game folders' graph (folder -> the folders it uses).
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
INCLUDE = re.compile(r'^\s*#include\s+"(engine|game|app)/([a-z_]+)/', re.M)


def sources(folder):
    return [p for p in folder.rglob("*") if p.suffix in (".h", ".cpp")]


def uses(folder, layer):
    """The folders of `layer` that the files of `folder` include."""
    found = set()
    for path in sources(folder):
        for top, name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if top == layer and name != folder.name:
                found.add(name)
    return found


def cycle(graph):
    """One loop of the graph as a list of folders, or None."""
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, trail + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def main():
    faults = []
    for folder in sorted(p for p in (ROOT / "engine").iterdir() if p.is_dir()):
        for path in sources(folder):
            for top, name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if top != "engine":
                    faults.append(f"{path.relative_to(ROOT)} includes {top}/{name}: the engine knows nothing above it")
    game = {p.name: uses(p, "game") for p in sorted((ROOT / "game").iterdir()) if p.is_dir()}
    loop = cycle(game)
    if loop:
        faults.append("the game folders include each other in a loop: " + " -> ".join(loop))
    for name, used in game.items():
        cmake = (ROOT / "game" / name / "CMakeLists.txt").read_text(encoding="utf-8")
        deps = set(re.findall(r"jp_game_([a-z_]+)", cmake)) - {name}
        for missing in sorted(used - deps):
            faults.append(f"game/{name} includes game/{missing} but its CMakeLists.txt does not list jp_game_{missing}")
    if "--graph" in sys.argv:
        for name, used in game.items():
            print(f"{name} -> {', '.join(sorted(used)) or '(nothing of game/)'}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
