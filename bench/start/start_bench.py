#!/usr/bin/env python3
"""Whole-process start: the wall time from launching the game to the end of its
first frame of the menu (build index 1, so the title card's authored wait is left
out) and of its first gameplay frame (the first level with the lion, as the menu
starts it), headless and in a window. The window runs on the display in $DISPLAY, or on
an Xvfb of its own when there is none (Mesa's software renderer). Each figure is
the median and the spread of --runs starts with a fresh store each; the time
includes the process's exit, so it is an upper bound of the start.

  bench/start/start_bench.py --runs 9
  bench/start/start_bench.py --game build/app/jungle-pride --no-window
"""
import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]


# What each start opens, after the options every start shares.
SCENES = {
    "menu": ["--start-scene", "1"],
    "gameplay": ["--start-scene", "2", "--level", "0", "--character", "0"],
}


def start_once(game, env, headless, scene):
    with tempfile.TemporaryDirectory(prefix="jp-start-") as data:
        command = [game, "--quiet", *SCENES[scene], "--frames", "1", "--data-dir", data]
        if headless:
            command.append("--headless")
        began = time.perf_counter()
        result = subprocess.run(command, env=env, capture_output=True, text=True)
        elapsed = time.perf_counter() - began
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} ended with {result.returncode}: {result.stderr.strip()}")
        return elapsed * 1000


def report(label, times):
    times = sorted(times)
    print(f"{label:<20} median {statistics.median(times):7.1f} ms   min {times[0]:7.1f}   max {times[-1]:7.1f}"
          f"   ({len(times)} runs)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(ROOT / "build/app/jungle-pride"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--no-window", action="store_true", help="only the headless start")
    args = parser.parse_args()
    env = dict(os.environ)
    for scene in SCENES:
        report(f"headless {scene}", [start_once(args.game, env, True, scene) for _ in range(args.runs)])
    if args.no_window:
        return 0
    xvfb = None
    if not env.get("DISPLAY"):
        if not shutil.which("Xvfb"):
            print("window: no $DISPLAY and no Xvfb (Debian package xvfb)", file=sys.stderr)
            return 1
        display = f":{90 + os.getpid() % 100}"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        time.sleep(1)
        env["DISPLAY"] = display
    try:
        for scene in SCENES:
            start_once(args.game, env, False, scene)  # the first window start warms the driver's shader cache
            report(f"window {scene}", [start_once(args.game, env, False, scene) for _ in range(args.runs)])
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
