#!/usr/bin/env python3
"""Feeds the game broken content and looks for crashes.

Each run copies content/, changes one value of one JSON file (a wrong type, a
missing or renamed field, an extreme number, a list one longer or shorter, a
string swapped for another of the same file), starts the scene that file belongs
to headless and plays a little of it. A run counts as a find when the game dies of
a signal, exits with anything but 0 (ran), 1 (refused the content with a
message) or 2 (refused an option the content made wrong, such as a scene index the
build list no longer has), a sanitizer speaks, or it hangs. Finds are kept in OUT/ as the broken
file plus what was changed and what the game printed.

Use a sanitizer build for it to mean much:

  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJP_BUILD_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -O1" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
  cmake --build build-asan --target jungle-pride
  scripts/qa/mutate_content.py --game build-asan/app/jungle-pride --runs 500 --workers 8
  scripts/qa/mutate_content.py --game build-asan/app/jungle-pride --runs 50 --render   # with GL
"""
import argparse
import copy
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# Plays the first level a little: start, run, jump, attack.
LEVEL_SCRIPT = """frames 20
tap-command LevelDescriptionPlay
key W down
key LeftShift down
wait 4
key Space down
frames 2
key Space up
key F down
frames 2
key F up
wait 3
"""

# Walks the menu: the settings of the first start, the animals (a purchase that
# cash does not cover), a selection, the level grid and the first level's loading.
MENU_SCRIPT = """frames 10
tap-command BackFromSettings
tap-command Play
wait-real 2.5
tap-command NextCharacter
tap-command BuyCharacter
tap-command BackFromNotEnoughPanel
tap-command NextCharacter
tap-command PreviousCharacter
tap-command PreviousCharacter
tap-command SelectCharacter
tap-command NextOfCharacterSelection
tap-object Canvas/LevelManagerPanel/Card/LevelsParent/Level1
wait-real 8
"""

ODD_VALUES = [None, True, False, 0, -1, 1, 2**31, -2**31, 1e308, -1e308, 1e-9, 3.5, "", "x",
              "../../etc/passwd", "/", [], [1], [1, 2], [0, 0, 0], [1e30, -1e30, 0], {}, {"a": 1},
              "Canvas", "Canvas/GamePlay", 99999, -99999, [[]], "templates/players/lion.json",
              "data/game_settings.json"]


def nodes(value, path=()):
    yield path, value
    if isinstance(value, dict):
        for k, v in value.items():
            yield from nodes(v, path + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from nodes(v, path + (i,))


def parent_of(doc, path):
    for p in path[:-1]:
        doc = doc[p]
    return doc


def mutate(doc, rng):
    """Changes one value of `doc` in place; returns what it did."""
    candidates = list(nodes(doc))[1:]
    if not candidates:
        return "nothing to change"
    path, value = rng.choice(candidates)
    parent = parent_of(doc, path)
    key = path[-1]
    op = rng.randrange(6)
    if op == 1:
        if isinstance(parent, dict):
            del parent[key]
        else:
            parent.pop(key)
        return f"removed {list(path)}"
    if op == 2 and isinstance(value, (int, float)) and not isinstance(value, bool):
        parent[key] = rng.choice([-value, value * 1000, 0, value + 1, value - 1, -1e6])
        return f"number {list(path)}: {value} -> {parent[key]}"
    if op == 3 and isinstance(value, list) and value:
        parent[key] = value + [copy.deepcopy(rng.choice(value))] if rng.random() < 0.5 else value[:-1]
        return f"list {list(path)}: {len(value)} -> {len(parent[key])} entries"
    if op == 4 and isinstance(value, str):
        parent[key] = rng.choice([v for _, v in candidates if isinstance(v, str)])
        return f"string {list(path)}: {value!r} -> {parent[key]!r}"
    if op == 5 and isinstance(value, dict) and value:
        field = rng.choice(list(value))
        value[field + "X"] = value.pop(field)
        return f"renamed {list(path) + [field]}"
    parent[key] = copy.deepcopy(rng.choice(ODD_VALUES))
    return f"set {list(path)} = {parent[key]!r}"


def scene_of(file):
    """The build index that loads a content file."""
    if "startup" in file:
        return 0
    if "menu" in file or "characters/" in file or "stage/" in file:
        return 1
    if "sandbox" in file or "animals/" in file:
        return 3
    return 2


def worker(args):
    index, runs, game, out, render, seed, only = args
    rng = random.Random(seed * 7919 + index)
    finds = 0
    with tempfile.TemporaryDirectory(prefix=f"jp-mutate-{index}-") as tmp:
        content = Path(tmp) / "content"
        shutil.copytree(ROOT / "content", content)
        scripts = {1: Path(tmp) / "menu.txt", 2: Path(tmp) / "level.txt"}
        scripts[1].write_text(MENU_SCRIPT)
        scripts[2].write_text(LEVEL_SCRIPT)
        files = sorted(str(p.relative_to(content)) for p in content.rglob("*.json"))
        files = [f for f in files if only in f]
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", UBSAN_OPTIONS="print_stacktrace=1")
        for run in range(runs):
            file = rng.choice(files)
            original = (content / file).read_text()
            doc = json.loads(original)
            what = mutate(doc, rng)
            broken = json.dumps(doc)
            (content / file).write_text(broken)
            data = Path(tmp) / "data"
            shutil.rmtree(data, ignore_errors=True)
            scene = scene_of(file)
            cmd = [game, "--headless", "--quiet", "--content-dir", str(content), "--data-dir", str(data),
                   "--start-scene", str(scene), "--frames", "120" if render else "900",
                   "--set-pref", "TutorialCompleted=int:1"]
            if scene in scripts:
                cmd += ["--input-script", str(scripts[scene])]
            if render:
                cmd += ["--screenshot", str(Path(tmp) / "shot.png")]
            try:
                p = subprocess.run(cmd, capture_output=True, text=True, timeout=120, env=env)
                said = p.stderr[-4000:]
                found = (p.returncode not in (0, 1, 2) or "Sanitizer" in p.stderr or "runtime error" in p.stderr)
                outcome = f"exit {p.returncode}"
            except subprocess.TimeoutExpired:
                found, said, outcome = True, "", "hung for 120 s"
            (content / file).write_text(original)
            if found:
                finds += 1
                name = out / f"w{index}-{run}"
                name.with_suffix(".json").write_text(broken)
                name.with_suffix(".txt").write_text(f"{file}\n{what}\n{outcome}\n{' '.join(cmd)}\n{said}\n")
                print(f"find: {file}: {what}: {outcome} (kept as {name}.json)", flush=True)
    return finds


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", required=True, help="the jungle-pride executable, best a sanitizer build")
    parser.add_argument("--runs", type=int, default=200, help="runs per worker")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--render", action="store_true", help="draw frames too (offscreen GL, slower)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", default="mutate-finds", help="folder for the finds")
    parser.add_argument("--only", default="", help="change only the files whose path holds this text")
    a = parser.parse_args()
    out = Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    game = str(Path(a.game).resolve())
    jobs = [(i, a.runs, game, out, a.render, a.seed, a.only) for i in range(a.workers)]
    with ProcessPoolExecutor(a.workers) as pool:
        finds = sum(pool.map(worker, jobs))
    print(f"{a.workers * a.runs} runs, {finds} finds" + (f" in {out}/" if finds else ""))
    return 1 if finds else 0


if __name__ == "__main__":
    sys.exit(main())
