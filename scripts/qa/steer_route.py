#!/usr/bin/env python3
"""Writes an input-script scenario that runs a level along a route, steered as a
gamepad player steers: W held, Shift to run, and the right stick turning the
camera, which the animal runs along. The route (tests/scenarios/routes/*.json) is
a list of legs, each a landmark's name and the points of the level it passes
through; the turns and runs between them are not guessed but measured, leg by leg,
by playing the level headless (jungle-pride --input-script ... --dump-state) up to
the point reached so far and aiming at the next point from where the animal really
stands and the way the camera really looks. Runs are cut into stretches of at most
--stretch seconds, each aimed again, so a slide along a rock or a drift shows and is
corrected. The whole script is played once more at the end: it must finish on the
route's ending log line (if it names one) without a thorn's scratch or a fall.

  scripts/qa/steer_route.py tests/scenarios/routes/level2_cub_journey.json
  scripts/qa/steer_route.py ROUTE --trace     # where the script as written goes

Route file:
  {"level": 2, "level_file": "levels/riverside.json", "script": "level2_cub_journey.txt",
   "ending": "levelcomplete cutsceene",
   "about": ["comment lines opening the script"],
   "legs": [{"landmark": "to the old baobab", "through": [[8, 46], [13, 48, 1.0]]},
            {"landmark": "onto the stones, at a walk", "walk": true, "through": [[-1, 185, 0.8]]}],
   "after": 10}
A leg may open on "jump_at": [x, z], a point where the animal, still running (W held),
jumps (Space pressed): the frame it gets there is measured from the replayed run, the
jump is waited out until the animal stands again, and the leg's "through" points (which
it may then leave out) are aimed at from where it landed. A leg may end on "then": script
lines played standing, with the keys let go, once its last point is reached (a tap on the
level, a key pressed, a wait for a cut scene); the run goes on from there. A point is [x, z] or [x, z, radius] in metres (radius 1.5 unless given): it is
reached once the animal stands that close to it. With "level_file" (under content/),
the lines between the points that pass close to a tree, a rock or a thorn bush of
the level are named before anything is played: running, the animal slides past them,
but walking into one head on it stops. "after" is the game seconds the
script waits with the keys let go, for the closing cut scene. "opening" replaces the
script lines before the keys go down (by default the cut scene skipped and the level's
description played) for a level that opens on no cut scene.
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENARIOS = os.path.join(ROOT, "tests", "scenarios")
FRAME = 1 / 60          # the headless frame time
YAW_SPEED = 150         # degrees per second at full right stick (the follow rig's)
SPEED = {False: 4.0, True: 1.5}  # metres per second at least, running and walking
AIM_WITHIN = 1.5        # degrees of aim left alone (a frame of full stick turns 2.5)
BIG_TURN = 20           # degrees of turn after which the run is aimed again soon
SHORT = 0.6             # game seconds of that first short stretch
CLEAR = 1.5             # metres between a route's line and a trunk's or rock's side (half of it the animal)
TRIES = 12              # stretches one point may take before the route counts as blocked
TAKEOFF = 2.0           # metres from a jump's point inside which the run is timed to the frame, not aimed
LANDING = 6             # frames between looks at a jumping animal, to see whether it stands again
LANDED_WITHIN = 3       # game seconds a jump may take (past a stream the animal comes down slowly)

START = ["frames 40", "tap-command SkipCutScene", "frames 20", "tap-command LevelDescriptionPlay"]
JUMP = ["key Space down", "frames 2", "key Space up"]
KEYS_DOWN = [
    "key W down",
    "key LeftShift down",
    "# Steered like a gamepad player: the right stick turns the camera, and the animal runs where it looks.",
]


class RouteError(Exception):
    pass


class Game:
    """Plays a level headless on a script's lines and reads the state dump at their end."""

    def __init__(self, binary, level, character):
        self.binary = binary
        self.level = level
        self.character = character
        self.dir = tempfile.mkdtemp(prefix="jp-route-")
        self.runs = 0

    def play(self, lines):
        script = os.path.join(self.dir, "script.txt")
        dump = os.path.join(self.dir, "dump.json")
        data = os.path.join(self.dir, "data")
        shutil.rmtree(data, ignore_errors=True)  # each run on a fresh store
        with open(script, "w") as out:
            out.write("\n".join(lines) + "\n")
        command = [self.binary, "--headless", "--quiet", "--start-scene", "2", "--level", str(self.level),
                   "--character", str(self.character), "--set-pref", "TutorialCompleted=int:1",
                   "--set-pref", f"TotalCompletedLevels=int:{self.level}", "--data-dir", data,
                   "--input-script", script, "--dump-state", dump]
        self.runs += 1
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            raise RouteError(f"the game failed (exit {done.returncode}): {done.stderr.strip()}")
        with open(dump) as f:
            state = json.load(f)
        if not state.get("player"):
            raise RouteError("the dump shows no player's animal: is the level in play?")
        return state


def turn(from_deg, to_deg):
    """Signed shortest turn, degrees in (-180, 180]."""
    d = math.fmod(to_deg - from_deg, 360.0)
    if d > 180:
        d -= 360
    if d <= -180:
        d += 360
    return d


def where(state):
    p = state["player"]["position"]
    return p[0], p[2]


def hurt(state):
    """Why the run so far is no good for the route, or None."""
    if state["player"].get("failing"):
        return "the level failed: a fall into the water"
    if state["player"]["dead"] or "Health decrease" in state["log"]:
        return "the animal was hurt (health %.0f)" % state["player"]["health"]
    for o in state["objects"]:
        if o["path"] == "Canvas/LevelFailedPanel" and o["active"]:
            return "the level failed"
    return None


def seconds(frames):
    return f"{frames * FRAME:.2f}"


def run(frames):
    """A stretch of running, counted in frames: it ends even when the game stops under it
    (the race table at the finish), and a jump is timed to the frame."""
    return f"frames {frames}"


class Steerer:
    def __init__(self, game, stretch, opening=START):
        self.game = game
        self.stretch = stretch
        self.lines = list(opening) + KEYS_DOWN
        self.walking = False
        self.arrivals = []

    def state(self):
        state = self.game.play(self.lines)
        why = hurt(state)
        if why:
            x, z = where(state)
            raise RouteError(f"{why} by ({x:.1f}, {z:.1f})")
        return state

    def gait(self, walk):
        if walk != self.walking:
            self.lines.append("key LeftShift " + ("up" if walk else "down"))
            self.walking = walk

    def aim(self, error, stand):
        """Turns the camera by `error` degrees; standing (W let go) for a point too near to run round."""
        frames = round(abs(error) / YAW_SPEED / FRAME)
        if abs(error) <= AIM_WITHIN or frames == 0:
            return False
        turning = [f"axis RightX {1 if error > 0 else -1}", f"wait {seconds(frames)}", "axis RightX 0"]
        self.lines += ["key W up"] + turning + ["key W down"] if stand else turning
        return abs(error) > BIG_TURN

    def reach(self, point, radius, landmark):
        state = self.state()
        for _ in range(TRIES):
            x, z = where(state)
            distance = math.hypot(point[0] - x, point[1] - z)
            error = self.error(state, point)
            # Reached; or run past by a little, which a player leaves behind rather than circling back.
            if distance <= radius or (abs(error) > 90 and distance <= 2 * radius):
                self.arrivals.append((landmark, point, (x, z), state["frame"]))
                return
            # Running, the animal follows a turning camera round a circle; a point inside the
            # circle is turned to standing, as a player would.
            v = state["player"]["velocity"]
            speed = math.hypot(v[0], v[2])
            circle = speed / math.radians(YAW_SPEED)
            big = self.aim(error, stand=abs(error) > 45 and distance < 2.5 * circle)
            # Run to the middle of the point's circle, or a stretch of the way there: a short
            # one after a big turn (which leaves the animal off its line) or while it starts.
            longest = SHORT if big or speed < 0.8 * SPEED[self.walking] else self.stretch
            speed = max(speed, SPEED[self.walking])
            frames = max(3, round(min((distance - radius / 2) / speed, longest) / FRAME))
            self.lines.append(run(frames))
            state = self.state()
        raise RouteError(f"'{landmark}': ({point[0]}, {point[1]}) not reached from ({x:.1f}, {z:.1f}) "
                         f"in {TRIES} stretches: something is in the way")

    def jump(self, point, landmark):
        """Runs on to `point` and presses Space the frame the animal gets there, W held; then
        waits until the animal stands again, on ground or rock."""
        state = self.state()
        for _ in range(TRIES):
            x, z = where(state)
            v = state["player"]["velocity"]
            speed = math.hypot(v[0], v[2])
            distance = math.hypot(point[0] - x, point[1] - z)
            # How far the point is along the way the animal runs: it is reached within half a frame's run.
            ahead = ((point[0] - x) * v[0] + (point[1] - z) * v[2]) / speed if speed > 0.1 else distance
            if ahead <= speed * FRAME / 2:
                break
            if distance > TAKEOFF:
                big = self.aim(self.error(state, point), stand=False)
                longest = SHORT if big or speed < 0.8 * SPEED[self.walking] else self.stretch
                run_for = min((distance - TAKEOFF / 2) / max(speed, SPEED[self.walking]), longest)
                self.lines.append(run(max(3, round(run_for / FRAME))))
            else:
                self.lines.append(run(max(1, round(ahead / max(speed, 0.1) / FRAME))))
            state = self.state()
        else:
            raise RouteError(f"'{landmark}': the jump at ({point[0]}, {point[1]}) not reached from "
                             f"({x:.1f}, {z:.1f}) in {TRIES} stretches")
        self.arrivals.append((landmark + ", jumped", point, (x, z), state["frame"]))
        self.lines += JUMP
        for _ in range(round(LANDED_WITHIN / FRAME / LANDING)):
            self.lines.append(f"frames {LANDING}")
            if self.state()["player"]["grounded"]:
                return
        raise RouteError(f"'{landmark}': the animal has not landed {LANDED_WITHIN} s after its jump")

    @staticmethod
    def error(state, point):
        """Degrees the camera must turn to look at the point (positive: to the right)."""
        x, z = where(state)
        bearing = math.degrees(math.atan2(point[0] - x, point[1] - z))
        return turn(state["player"]["cameraYaw"], bearing)

    def leg(self, leg):
        self.lines.append("# " + leg["landmark"])
        self.gait(bool(leg.get("walk", False)))
        if "jump_at" in leg:
            self.jump(leg["jump_at"], leg["landmark"])
        for p in leg.get("through", []):
            self.reach((p[0], p[1]), p[2] if len(p) > 2 else 1.5, leg["landmark"])
        if "then" in leg:
            self.stand_and_do(leg["then"])

    def stand_and_do(self, lines):
        """The keys let go, the leg's own script lines (a tap, the eat key, a wait for a cut
        scene), then W held again in the same gait."""
        running = not self.walking
        self.lines += ["key LeftShift up"] * running + ["key W up"] + list(lines)
        self.lines += ["key W down"] + ["key LeftShift down"] * running


def round_obstacles(level_file):
    """(name, x, z, radius) of the level's props that block with a round collider (trees, rocks,
    thorns), at the largest size their template's jitter may give them."""
    with open(level_file) as f:
        level = json.load(f)
    sizes = {}
    obstacles = []
    for child in level["object"].get("children", []):
        template, position = child.get("template"), child.get("position")
        if not template or not position:
            continue
        if template not in sizes:
            with open(os.path.join(ROOT, "content", template)) as f:
                t = json.load(f)
            radii = [c["radius"] for c in t["object"].get("components", [])
                     if c["type"] in ("SphereCollider", "CapsuleCollider") and not c.get("isTrigger")]
            sizes[template] = max(radii) * t.get("jitter", {}).get("scale", [1, 1])[1] if radii else 0
        if sizes[template] > 0:
            obstacles.append((child.get("name", template), position[0], position[2], sizes[template]))
    return obstacles


def near_misses(route, level_file, clear):
    """The route's straight lines that pass closer than `clear` metres to a round obstacle: a
    walking animal that runs into one head on stops there."""
    obstacles = round_obstacles(level_file)
    points = [(0.0, 0.0)] + [(p[0], p[1]) for leg in route["legs"]
                             for p in ([leg["jump_at"]] if "jump_at" in leg else []) + leg.get("through", [])]
    found = []
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        dx, dz = bx - ax, bz - az
        length = dx * dx + dz * dz or 1.0
        for name, x, z, radius in obstacles:
            t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / length))
            gap = math.hypot(ax + t * dx - x, az + t * dz - z) - radius
            if gap < clear:
                found.append(f"({ax}, {az}) to ({bx}, {bz}) passes {max(gap, 0):.1f} m from {name}")
    return found


def make(route, game, stretch):
    steerer = Steerer(game, stretch, route.get("opening", START))
    for leg in route["legs"]:
        steerer.leg(leg)
    steerer.lines += ["key LeftShift up", "key W up", f"wait {route.get('after', 10)}"]
    return steerer


def check(route, game, lines):
    state = game.play(lines)
    why = hurt(state)
    if why:
        raise RouteError(f"the whole script: {why}")
    if "ending" in route and route["ending"] not in state["log"]:
        x, z = where(state)
        raise RouteError(f"the whole script ends at ({x:.1f}, {z:.1f}) without \"{route['ending']}\" in the log")
    return state


def header(route_path, route):
    name = os.path.relpath(route_path, ROOT)
    lines = ["# " + text for text in route.get("about", [])]
    lines += ["# Made by scripts/qa/steer_route.py from",
              f"# {name}: the turns and runs between the route's points,",
              "# measured by playing the level headless. Re-run it when the level or the animal's",
              "# movement changes; edit the route, not the waits."]
    return lines


def trace(game, path):
    """Where the animal stands at each turn of the script as written."""
    with open(path) as f:
        lines = [line.rstrip("\n") for line in f]
    landmark = ""
    for i, line in enumerate(lines):
        if line.startswith("# ") and not line.startswith("# Made by"):
            landmark = line[2:]
        turning = line.startswith("axis RightX") and line.split()[2] != "0"
        if turning or line == JUMP[0]:
            state = game.play(lines[:i])
            x, z = where(state)
            what = f"camera {state['player']['cameraYaw']:7.1f}" if turning else "jump"
            print(f"line {i + 1:4d}  ({x:7.1f}, {z:7.2f})  {what:14s}  {landmark}")
    state = game.play(lines)
    x, z = where(state)
    print(f"end        ({x:7.1f}, {z:7.1f})  hurt: {hurt(state)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("route", help="the route file (JSON)")
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "app", "jungle-pride"))
    parser.add_argument("--character", type=int, default=0, help="the animal played (default 0)")
    parser.add_argument("--stretch", type=float, default=4.0, help="game seconds run before aiming again (default 4)")
    parser.add_argument("--out", help="where to write the script (default: the route's script in tests/scenarios)")
    parser.add_argument("--trace", action="store_true", help="only show where the route's script as it stands goes")
    args = parser.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit(f"steer_route: no game at {args.game} (build it first: ./scripts/test or cmake --build build)")
    with open(args.route) as f:
        route = json.load(f)
    out = args.out or os.path.join(SCENARIOS, route["script"])
    if "level_file" in route:
        for miss in near_misses(route, os.path.join(ROOT, "content", route["level_file"]), CLEAR):
            print("steer_route: close:", miss)
    game = Game(args.game, route["level"], args.character)
    try:
        if args.trace:
            trace(game, out)
            return
        steerer = make(route, game, args.stretch)
        lines = header(args.route, route) + steerer.lines
        state = check(route, game, lines)
    except RouteError as e:
        sys.exit(f"steer_route: {e}")
    finally:
        shutil.rmtree(game.dir, ignore_errors=True)
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"steer_route: wrote {out} from {args.route} "
          f"({game.runs} headless runs); the level ends at frame {state['frame']}")
    for landmark, point, at, frame in steerer.arrivals:
        print(f"  {frame * FRAME:6.1f} s  ({point[0]:6.1f}, {point[1]:6.1f}) reached at ({at[0]:6.1f}, {at[1]:6.1f})  "
              f"{landmark}")


if __name__ == "__main__":
    main()
