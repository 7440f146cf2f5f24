#!/usr/bin/env python3
"""Re-makes every screenshot under docs/ and the page docs/screenshots.md that shows
them: each picture is a headless run of the game (its own fresh store, a fixed seed)
driven by an input script through the real input path, ending on the picture, and is
then scaled to half size in 256 colours so that docs/ stays light. The scripts come
from the scenarios under tests/scenarios/ where one passes the moment (cut just
before the press that answers a panel, or at a "# at: NAME" line of the first
session), so the pictures follow the levels as the scenarios do. Run it after a
change that alters what a screen looks like, look at the pictures, and commit them.

  scripts/qa/docs_screenshots.py                      # all of them
  scripts/qa/docs_screenshots.py pause menu-levels    # only these
  scripts/qa/docs_screenshots.py --game build/app/jungle-pride --out /tmp/shots
  scripts/qa/docs_screenshots.py --check              # is docs/screenshots.md current?
"""
import argparse
import concurrent.futures
import pathlib
import subprocess
import sys
import tempfile

import small_png

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENARIOS = ROOT / "tests/scenarios"
PAGE = "screenshots.md"


def scenario(name):
    return (SCENARIOS / (name + ".txt")).read_text(encoding="utf-8")


def until(name, line, occurrence=1, including=False):
    """Scenario `name` up to its `occurrence`-th line `line` (that line too when `including`).
    Cut just before a press, it ends with the panel that the press answers still open; the
    lines cut at are presses, not waits, so that a route made again with other timings
    still has them."""
    seen = 0
    kept = []
    for text in scenario(name).splitlines(keepends=True):
        if text.strip() == line:
            seen += 1
            if seen == occurrence:
                return "".join(kept + [text] if including else kept)
        kept.append(text)
    raise SystemExit(f"tests/scenarios/{name}.txt has no line {line!r} (occurrence {occurrence})")


def at(mark):
    """The first session up to its line "# at: MARK"."""
    text = scenario("first_session")
    line = "# at: " + mark + "\n"
    if line not in text:
        raise SystemExit("tests/scenarios/first_session.txt has no line " + repr(line.strip()))
    return text[:text.index(line) + len(line)]


# Stores and starts. A fresh store starts at the start-up scene as a new player's game does;
# a later level is opened directly on a store whose tutorial is done.
NEW = ["--start-scene", "0"]
DONE = ["--set-pref", "TutorialCompleted=int:1", "--set-pref", "IsShowSettingsPanel=int:0"]


def level(index):
    return ["--start-scene", "2", "--level", str(index), "--character", "0"] + DONE


PLAY = "tap-command LevelDescriptionPlay\n"
# The opening of a level with a cut scene, skipped, and the description panel's PLAY.
SKIP_AND_PLAY = "frames 40\ntap-command SkipCutScene\nframes 20\n" + PLAY


def path_on(script):
    """`script` with the PATH button pressed right after the description panel's PLAY."""
    return script.replace(PLAY, PLAY + "tap-command PathOn\n", 1)


def text_size(size):
    """A tap on one of the settings panel's text sizes: Small, Normal or Large."""
    return f"tap-object Canvas/SettingsPanel/Card/TextSize/{size}\n"


# The title card's bar opens the menu, and on the first start the settings with it.
FIRST_START = "wait 4\n"
# Back from the settings and a few steps to the side, so the animal is seen walking.
AFTER_SETTINGS = "tap-command BackFromSettings\nkey D down\nwait 0.8\nkey D up\nwait 0.3\n"
# Long enough for a panel that has just opened to have faded in.
PANEL_SHOWN = "wait-real 4\n"
# The camera turned to the right by the right stick, so the path ahead shows beside the animal.
TURN_CAMERA = "axis RightX 1\nwait 0.4\naxis RightX 0\nwait 0.4\n"

# The pictures by section of docs/screenshots.md, as a player meets them. name: (arguments,
# input script, caption); the script's end is the picture, the caption its line on the page.
SECTIONS = {
    "A new player's first session": {
        "menu": (NEW, FIRST_START + "tap-command BackFromSettings\nwait 1\n",
                 "The main menu, the settings that opened by themselves on the first start closed."),
        "lesson-run": (NEW, until("first_session", "tap-command PlayerRun"),
                       "The first level's first lesson: the lion stops and a hand shows RUN."),
        "lesson-camera": (NEW, until("first_session", "tap-object Canvas/TutorialPanel/CameraMovePanel"),
                          "A later lesson: drag on the right half of the screen to turn the camera."),
        "tutorial-home": (NEW, at("first-level-complete"),
                          "The first level complete; the tutorial's hand points to HOME."),
        "menu-tutorial-next": (NEW, at("menu-tutorial-next"),
                               "The menu tutorial: a hand on the arrow to the next animal."),
        "menu-tutorial-buy": (NEW, at("menu-tutorial-buy"),
                              "The menu tutorial: a hand on BUY, the lioness paid with the first level's cash."),
        "menu-tutorial-select": (NEW, at("menu-tutorial-select"),
                                 "The menu tutorial: a hand on SELECT once the lioness is bought."),
        "menu-tutorial-level-grid": (NEW, at("menu-tutorial-level-grid"),
                                     "The menu tutorial: a hand on the way on to the level grid."),
        "menu-tutorial-second-level": (NEW, at("menu-tutorial-second-level"),
                                       "The menu tutorial: a hand on the second level in the grid."),
        # Half a second on: the run ends just after ZURI passes KITO, while that row is away
        # between its old and new place.
        "second-level": (NEW, at("second-level") + "wait 0.5\n",
                         "The second level, played with the normal controls round the rocky ridges."),
        "second-level-complete": (NEW, at("second-level-complete"),
                                  "The second level complete, the tutorial done; a hand points to NEXT."),
        "menu-animals": (NEW, at("carousel"),
                         "Back in the menu after the tutorial: PLAY leads to the animals' carousel."),
        "menu-levels": (NEW, scenario("first_session") + "wait-real 1\n",
                        "The level grid: the levels played and the next one open, the rest locked."),
    },
    "The first level, the tutorial done": {
        "level-description": (level(0), "frames 60\n", "A level opens on its mission panel."),
        "play": (level(0), "frames 30\n" + PLAY + "key W down\nwait 2.5\nkey W up\n"
                           "tap-command PathOn\nwait 1\n",
                 "Playing the first level with the guide path on and the race board."),
        "pause": (level(0), "frames 30\n" + PLAY + "key W down\nwait 1.5\nkey W up\n"
                            "tap-command GamePause\nframes 5\n",
                  "The pause screen."),
        "level-complete": (level(0), scenario("level0_walk_to_goal") + "wait-real 3\n",
                           "A level complete: the reward's coins fly into the cash counter."),
        "race-results": (level(0), scenario("level0_walk_to_goal") + "wait-real 3\n"
                         "tap-command ShowLeaderBoardAtLevelComplete\nwait-real 3\n",
                         "RACE RESULTS on the complete screen: the final table."),
        "edge-arrow": (level(0), "frames 30\n" + PLAY + "axis RightX 1\nwait 1.2\naxis RightX 0\nwait 0.5\n",
                       "The camera turned away from the goal: an arrow at the screen's edge points the way."),
        # Two minutes of standing still, in long frames so that it takes seconds.
        "break": (level(0) + ["--fixed-dt", "0.1"], "frames 30\n" + PLAY + "wait 119\nwait-real 3\n",
                  "The break countdown run out: the game stands still behind a card until Continue."),
    },
    "The text size, set in the settings": {
        "settings-text-size": (NEW, FIRST_START + text_size("Large") + "frames 10\n",
                               "The text size in the settings that open on the first start: small, normal or large."),
        "text-small": (level(0), "frames 30\n" + PLAY + "tap-command Settings\n" + text_size("Small") + AFTER_SETTINGS,
                       "Small text: every label of the game at once."),
        "text-normal": (level(0), "frames 30\n" + PLAY + AFTER_SETTINGS.replace("tap-command BackFromSettings\n", ""),
                        "Normal text, the default."),
        "text-large": (level(0), "frames 30\n" + PLAY + "tap-command Settings\n" + text_size("Large") + AFTER_SETTINGS,
                       "Large text; a label that would not fit its box shrinks until it does."),
    },
    "The story levels: each opening, and play with the guide path": {
        "riverside-opening": (level(2), "wait 3\n",
                              "The cub journey opens on a cut scene whose story text types itself out."),
        "riverside-path": (level(2), SKIP_AND_PLAY + "key W down\nwait 2\ntap-command ShowPathAdPanel\n"
                                     "tap-command StartPathAd\nwait 1\nkey W up\n",
                           "The cub journey: HELP, then SHOW, lays the guide path along the river bank."),
        "food-hunt-opening": (level(3), "wait 3\n", "The food hunt's opening cut scene."),
        "food-hunt-path": (level(3), path_on(SKIP_AND_PLAY) + "key W down\nwait 2\nkey W up\n" + TURN_CAMERA,
                           "The food hunt: the guide path leads up the trail to the great rock."),
        "pride-seek-opening": (level(4), "wait 3\n", "The pride seek's opening cut scene."),
        "pride-seek-path": (level(4), SKIP_AND_PLAY + "key A down\nwait 1.5\nkey A up\ntap-command PathOn\nwait 1\n",
                            "The pride seek: the guide path up the jungle trail to the next lost member."),
        "hide-the-cub-opening": (level(5), "wait 4\n", "Hide the cub's opening cut scene: the hyena prowls."),
        "hide-the-cub-path": (level(5), until("level5_hide_the_cub", "tap-command StartPathAd", including=True)
                              + "key LeftShift up\nkey W up\n"
                              + TURN_CAMERA,
                              "Hide the cub: the path offer taken, the guide path leads to the cub."),
        "leap-opening": (level(6), "frames 60\n", "The leap opens on its mission panel."),
        "leap-path": (level(6), path_on(until("level6_leap", "key Space up", 2, including=True)) + "wait 0.5\n",
                      "The leap: the guide path over the river and its rock."),
    },
    "Offers, rewards and endings": {
        "path-offer": (level(5), until("level5_hide_the_cub", "tap-command StartPathAd") + PANEL_SHOWN,
                       "The path offer on the way to the cub."),
        "task-reward": (level(5), until("level5_hide_the_cub", "tap-command TaskRewardCoins") + PANEL_SHOWN,
                        "The task reward panel at the cub: the game waits while it is open."),
        "earn-coins-offer": (level(3), until("level3_food_hunt", "tap-command TaskRewardCoins") + PANEL_SHOWN,
                             "The earn-coins offer past the food hunt's thorn gate."),
        "hide-the-cub": (level(5), until("level5_hide_the_cub", "tap-object Canvas/CallButton", including=True)
                         + "wait 1.5\n",
                         "Hide the cub: called, the lion king charges and the hyena runs off."),
        "race-finish": (level(5), until("level5_hide_the_cub",
                                         "tap-object Canvas/LeaderBoardLevelCompletePanel/Card/Continue"),
                        "The race's end: the table waits for RESTART or CONTINUE."),
        "game-over": (level(2), scenario("level2_drown") + "wait-real 1\n",
                      "Game over: a few steps into the river and the level is lost."),
    },
    "The engine's own test scene": {
        "sandbox": (["--start-scene", "3"], "wait 3\n",
                    "The engine sandbox: the pride, a pond, a ramp and every HUD widget."),
    },
}
SHOTS = {name: shot for shots in SECTIONS.values() for name, shot in shots.items()}


def page():
    """docs/screenshots.md: every picture with its line."""
    lines = ["# Screenshots", "",
             "Made by `scripts/qa/docs_screenshots.py` (half size, 256 colours); run it again after a change",
             "to a screen. Each picture is a headless run of the game on a fresh store, driven through the",
             "real input path; a later level is opened directly on a store whose tutorial is done.", ""]
    for title, shots in SECTIONS.items():
        lines += ["## " + title, ""]
        for name, (_, _, caption) in shots.items():
            lines += [caption, "", f"![{name}]({name}.png)", ""]
    return "\n".join(lines)


def make(game, name, out):
    """Plays one shot and writes out/NAME.png; None when it went well, else what went wrong."""
    options, script, _ = SHOTS[name]
    with tempfile.TemporaryDirectory(prefix="jp-shot-") as work:
        script_file = pathlib.Path(work) / (name + ".txt")
        script_file.write_text("# " + name + "\n" + script + "quit\n", encoding="utf-8")
        full = pathlib.Path(work) / "full.png"
        command = [game, "--headless", "--quiet", "--seed", "1", "--data-dir", work,
                   "--input-script", str(script_file), "--screenshot", str(full)] + options
        result = subprocess.run(command, capture_output=True, text=True)
        if result.returncode != 0:
            return f"the game ended with {result.returncode}: {(result.stderr or result.stdout).strip()}"
        small_png.shrink(full, out / (name + ".png"))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*", help="screenshots to make (default: all): " + ", ".join(SHOTS))
    parser.add_argument("--game", default=str(ROOT / "build/app/jungle-pride"), help="the game executable")
    parser.add_argument("--out", default=str(ROOT / "docs"), help="folder the PNGs and the page are written to")
    parser.add_argument("--jobs", type=int, default=3, help="games run at once (default 3)")
    parser.add_argument("--check", action="store_true",
                        help="make nothing; fail unless docs/" + PAGE + " and its pictures are current")
    args = parser.parse_args()
    if args.check:
        return check()
    unknown = [n for n in args.names if n not in SHOTS]
    if unknown:
        parser.error("no screenshot " + ", ".join(unknown) + " (there are: " + ", ".join(SHOTS) + ")")
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        runs = {name: pool.submit(make, args.game, name, out) for name in args.names or SHOTS}
        for name, run in runs.items():
            error = run.result()
            if error:
                failed.append(name)
                print(f"{name}: {error}", file=sys.stderr)
            else:
                print(f"wrote {out / (name + '.png')}")
    (out / PAGE).write_text(page(), encoding="utf-8")
    return 1 if failed else 0


def check():
    """The page lists what the table makes, and every picture it shows is there."""
    docs = ROOT / "docs"
    problems = []
    if (docs / PAGE).read_text(encoding="utf-8") != page():
        problems.append(f"docs/{PAGE} is not what the table makes: run scripts/qa/docs_screenshots.py")
    problems += [f"docs/{name}.png is missing" for name in SHOTS if not (docs / (name + ".png")).is_file()]
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
