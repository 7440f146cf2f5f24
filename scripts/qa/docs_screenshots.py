#!/usr/bin/env python3
"""Re-makes every screenshot under docs/ that the README shows: each is a headless
run of the game (its own fresh store, a fixed seed) driven by a short input
script through the real input path, ending on the picture. Run it after a change
that alters what a screen looks like, look at the pictures, and commit them.

  scripts/qa/docs_screenshots.py                      # all of them
  scripts/qa/docs_screenshots.py pause menu-levels    # only these
  scripts/qa/docs_screenshots.py --game build/app/jungle-pride --out /tmp/shots
"""
import argparse
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
DONE = ["--set-pref", "TutorialCompleted=int:1", "--set-pref", "IsShowSettingsPanel=int:0"]
LEVEL0 = ["--start-scene", "2", "--level", "0", "--character", "0"]
WALK_TO_GOAL = (ROOT / "tests/scenarios/level0_walk_to_goal.txt").read_text(encoding="utf-8")
TO_ANIMALS = "wait 4\ntap-command Play\nwait-real 2.5\n"

# name: (arguments, input script). The script's end is the picture.
SHOTS = {
    "level-description": (LEVEL0 + DONE, "frames 60\n"),
    "play": (LEVEL0 + DONE, "frames 30\ntap-command LevelDescriptionPlay\nkey W down\nwait 2.5\nkey W up\n"
                            "tap-command PathOn\nwait 1\n"),
    "pause": (LEVEL0 + DONE, "frames 30\ntap-command LevelDescriptionPlay\nkey W down\nwait 1.5\nkey W up\n"
                             "tap-command GamePause\nframes 5\n"),
    "level-complete": (LEVEL0 + DONE, WALK_TO_GOAL + "wait-real 3\n"),
    "race-results": (LEVEL0 + DONE, WALK_TO_GOAL + "wait-real 3\ntap-command ShowLeaderBoardAtLevelComplete\n"
                                    "wait-real 3\n"),
    "tutorial": (LEVEL0, "frames 30\ntap-command LevelDescriptionPlay\nwait 2\n"),
    "menu": (["--start-scene", "1"] + DONE, "wait 2\n"),
    "menu-animals": (["--start-scene", "0"] + DONE, TO_ANIMALS),
    "menu-levels": (["--start-scene", "0"] + DONE, TO_ANIMALS + "tap-command NextOfCharacterSelection\nwait-real 1\n"),
    "sandbox": (["--start-scene", "3"], "wait 3\n"),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*", help="screenshots to make (default: all): " + ", ".join(SHOTS))
    parser.add_argument("--game", default=str(ROOT / "build/app/jungle-pride"), help="the game executable")
    parser.add_argument("--out", default=str(ROOT / "docs"), help="folder the PNGs are written to")
    args = parser.parse_args()
    unknown = [n for n in args.names if n not in SHOTS]
    if unknown:
        parser.error("no screenshot " + ", ".join(unknown) + " (there are: " + ", ".join(SHOTS) + ")")
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    failed = []
    for name in args.names or SHOTS:
        options, script = SHOTS[name]
        with tempfile.TemporaryDirectory(prefix="jp-shot-") as work:
            script_file = pathlib.Path(work) / (name + ".txt")
            script_file.write_text("# " + name + "\n" + script + "quit\n", encoding="utf-8")
            png = out / (name + ".png")
            command = [args.game, "--headless", "--quiet", "--seed", "1", "--data-dir", work,
                       "--input-script", str(script_file), "--screenshot", str(png)] + options
            result = subprocess.run(command, capture_output=True, text=True)
            if result.returncode != 0:
                failed.append(name)
                print(f"{name}: the game ended with {result.returncode}: {(result.stderr or result.stdout).strip()}",
                      file=sys.stderr)
            else:
                print(f"wrote {png}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
