#!/usr/bin/env python3
"""Kills the game at random moments while it buys animals and completes levels, and checks
the store after every kill.

Each run starts the game headless on the same data folder, at the menu, with one
--set-pref transaction that revokes the animals' purchases and sets the cash, then plays
an input script that buys every animal, selects one, plays the first level to its goal,
goes on with "Next" into the second level and quits there. At a random moment of the
run (the first run is timed whole) the game is killed with SIGKILL. The store must then:

  - open and pass PRAGMA integrity_check;
  - hold the open-level count within the level records;
  - hold the state before or after each step, never a mix: every bought animal's price has
    left the cash, and no other money has: exactly so while the run had not reached a level
    yet (nothing else pays in the menu), at least so once it had (coins and rewards pay);
    or the store is still exactly as the previous kill left it (the run's setup had not
    landed).

  scripts/qa/kill_test.py --game build/app/jungle-pride --kills 500
A ctest runs a short version (tests/app/CMakeLists.txt). Exit code 0 when every kill
passed; 1 with the failures listed (each kill's store and log are kept under --keep).
"""
import argparse
import json
import random
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
START_CASH = 5000

# The menu to the carousel, each animal bought, one selected, the level grid, the first
# level played to its goal, then "Next" into the second level.
ROUND = """tap-command Play
wait-real 2.5
tap-command NextCharacter
tap-command BuyCharacter
tap-command NextCharacter
tap-command BuyCharacter
tap-command NextCharacter
tap-command BuyCharacter
tap-command SelectCharacter
tap-command NextOfCharacterSelection
tap-object Canvas/LevelManagerPanel/Card/LevelsParent/Level1
wait-real 7
{level}
tap-command Next
frames 20
wait 1
"""


def level_script():
    """The walk to the goal of the first level, as the scenario test plays it."""
    text = (ROOT / "tests" / "scenarios" / "level0_walk_to_goal.txt").read_text()
    return "\n".join(line for line in text.splitlines() if line.strip() and not line.startswith("#"))


def characters():
    """ID -> price of every animal but the first (which is owned from the start)."""
    prices = {}
    for f in sorted((ROOT / "content" / "data" / "characters").glob("*.json")):
        fields = json.loads(f.read_text())["fields"]
        prices[int(fields["ID"])] = float(fields.get("CharacterPrice", 0))
    return {i: p for i, p in prices.items() if i != 0}


def level_count():
    scene = json.loads((ROOT / "content" / "scenes" / "gameplay.json").read_text())
    stack = list(scene["objects"])
    while stack:
        o = stack.pop()
        for c in o.get("components", []):
            if c.get("type") == "GameManager" and "LevelManager" in c:
                return len(c["LevelManager"])
        stack.extend(o.get("children", []))
    raise SystemExit("kill_test: no GameManager with a LevelManager list in gameplay.json")


def now_offline_timer():
    """The current moment in the store's date-time form, so no welcome-back panel opens."""
    ticks = int(time.time() * 10_000_000) + 621_355_968_000_000_000
    return str(struct.unpack("<q", struct.pack("<Q", ticks | (1 << 63)))[0])


def read_store(db):
    """integrity_check result and {key: value} with floats decoded from their bits."""
    con = sqlite3.connect(str(db))
    try:
        check = con.execute("PRAGMA integrity_check").fetchone()[0]
        rows = {}
        for key, kind, ivalue, fvalue, svalue in con.execute(
                "SELECT key, kind, ivalue, fvalue, svalue FROM prefs"):
            if kind == 0:
                rows[key] = ivalue
            elif kind == 1:
                rows[key] = struct.unpack("<f", struct.pack("<I", ivalue))[0] if ivalue is not None else fvalue
            else:
                rows[key] = svalue
        return check, rows
    finally:
        con.close()


def check_kill(db, log_text, prices, levels, previous):
    """A list of problems with the store after a kill; empty when it holds."""
    try:
        check, rows = read_store(db)
    except sqlite3.DatabaseError as e:
        return [f"the store does not open: {e}"], None
    problems = []
    if check != "ok":
        problems.append(f"integrity_check: {check}")
    completed = rows.get("TotalCompletedLevels", 0)
    if not 0 <= completed <= levels - 1:
        problems.append(f"TotalCompletedLevels {completed} with {levels} level records")
    if rows == previous:
        return problems, rows
    bought = [i for i in prices if rows.get(f"IsCharacterBought{i}") == "true"]
    expected = START_CASH - sum(prices[i] for i in bought)
    cash = rows.get("totalCash", 100.0)
    in_level = "Current level start" in log_text
    if (cash < expected - 1e-3) or (not in_level and abs(cash - expected) > 1e-3):
        problems.append(f"cash {cash} with animals {bought} bought (expected {'at least ' if in_level else ''}"
                        f"{expected}): a torn purchase")
    return problems, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the jungle-pride executable")
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", help="folder for the stores and logs of failed kills (default: a temporary one)")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    prices, levels = characters(), level_count()
    work = Path(tempfile.mkdtemp(prefix="jp-kill-"))
    keep = Path(args.keep) if args.keep else work / "failed"
    data, script = work / "data", work / "rounds.txt"
    level = level_script()
    script.write_text("frames 10\n" + ROUND.format(level=level))
    prefs = ["TutorialCompleted=int:1", "IsShowSettingsPanel=int:0", f"totalCash=float:{START_CASH}"]
    prefs += [f"IsCharacterBought{i}=string:false" for i in prices]

    failures, kills, ended, started = 0, 0, 0, time.monotonic()
    previous = None
    # How long a whole run takes here, measured by the runs that end by themselves; kills
    # fall anywhere in it (and a little past, so that some runs finish and are checked too).
    longest = None
    while kills < args.kills:
        log = work / "run.log"
        command = [args.game, "--headless", "--quiet", "--data-dir", str(data), "--log-file", str(log),
                   "--start-scene", "1", "--input-script", str(script),
                   "--set-pref", f"OfflineTimer=string:{now_offline_timer()}"]
        for p in prefs:
            command += ["--set-pref", p]
        game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        run_start = time.monotonic()
        try:
            game.wait(timeout=rng.uniform(0.0, longest * 1.15) if longest else 600)
            _, err = game.communicate()
            if game.returncode != 0:
                print(f"kill_test: the game stopped by itself with {game.returncode}: {err.decode(errors='replace')}",
                      file=sys.stderr)
                return 2
            ended += 1  # it played the whole script: check it like a kill
            took = time.monotonic() - run_start
            longest = took if longest is None else 0.8 * longest + 0.2 * took
        except subprocess.TimeoutExpired:
            game.send_signal(signal.SIGKILL)
            game.wait()
            game.stderr.close()
            kills += 1
        log_text = log.read_text(errors="replace") if log.exists() else ""
        problems, rows = check_kill(data / "settings.db", log_text, prices, levels, previous)
        if problems:
            failures += 1
            kept = keep / f"kill-{kills:04d}"
            kept.mkdir(parents=True, exist_ok=True)
            for f in data.iterdir():
                shutil.copy(f, kept)
            shutil.copy(log, kept) if log.exists() else None
            print(f"kill {kills}: " + "; ".join(problems) + f" (kept in {kept})", file=sys.stderr)
        previous = rows
    seconds = time.monotonic() - started
    print(f"kill_test: {kills} kills, {ended} runs that ended by themselves, {failures} failed, "
          f"{seconds:.0f} s, seed {seed}")
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
