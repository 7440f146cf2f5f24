#!/usr/bin/env python3
"""Writes content/templates/levels/clearing.json: the first level, an open
jungle clearing. The player starts at the origin facing +Z; the pride rests
under the old baobab at the far end, where a trigger zone completes the level;
rows of thorn bushes hurt the animal that pushes through them.

Run from the repository root: python3 scripts/content/level_clearing.py
"""
import math
import random

from content_io import write_content

rng = random.Random(11)  # a fixed layout: the file is content, not a roll of the dice

# Marks an object's colliders as holes in the navigation mesh, so the guide path
# goes round trees, rocks, walls and thorns.
OBSTACLE = {"type": "NavMeshSource", "walkable": False, "obstacle": True}


def mesh(shape, color, texture=None, flat=False, blob=0, **extra):
    c = {"type": "MeshRenderer", "shape": shape, "color": color}
    if texture:
        c["texture"] = texture
    if flat:
        c["flatShading"] = True
    if blob:
        c["castsBlobShadow"] = True
        c["blobShadowSize"] = blob
    c.update(extra)
    return c


def part(name, pos, scale, comp, rot=None):
    o = {"name": name, "position": list(pos), "scale": list(scale), "components": [comp]}
    if rot:
        o["rotation"] = list(rot)
    return o


def tree(name, x, z, size=1.0, canopy="#61A238"):
    h = 2.6 * size
    return {"name": name, "position": [x, 0, z], "rotation": [0, rng.uniform(0, 360), 0],
            "components": [{"type": "CapsuleCollider", "radius": 0.35 * size, "height": h + 0.4, "center": [0, h / 2, 0]},
                           OBSTACLE],
            "children": [
                part("Trunk", (0, h / 2, 0), (0.5 * size, h, 0.5 * size),
                     mesh("Cylinder", "#8C6140", "bark", blob=3.5 * size)),
                part("Canopy", (0, h + 0.6 * size, 0), (2.8 * size, 2.1 * size, 2.8 * size),
                     mesh("Icosphere", canopy, "leaves", flat=True)),
                part("Canopy2", (0.8 * size, h + 0.1 * size, 0.4 * size), (1.7 * size, 1.3 * size, 1.7 * size),
                     mesh("Icosphere", canopy, "leaves", flat=True)),
            ]}


def baobab(name, x, z):
    return {"name": name, "position": [x, 0, z],
            "components": [{"type": "CapsuleCollider", "radius": 1.3, "height": 6, "center": [0, 3, 0]}, OBSTACLE],
            "children": [
                part("Trunk", (0, 2.4, 0), (2.6, 4.8, 2.6), mesh("Cylinder", "#9B7653", "bark", blob=7)),
                part("Crown", (0, 5.4, 0), (7.5, 2.0, 7.5), mesh("Icosphere", "#7FA83C", "leaves", flat=True)),
                part("Crown2", (1.8, 5.0, -1.0), (4.0, 1.5, 4.0), mesh("Icosphere", "#6E9A34", "leaves", flat=True)),
                part("Branch", (-1.6, 4.6, 0.6), (0.5, 2.2, 0.5), mesh("Cylinder", "#8C6140", "bark"), rot=(0, 0, 35)),
            ]}


def rock(name, x, z, s=1.0):
    return {"name": name, "position": [x, 0, z], "rotation": [0, rng.uniform(0, 360), 0],
            "components": [{"type": "SphereCollider", "radius": 0.9 * s, "center": [0, 0.18 * s, 0]}, OBSTACLE],
            "children": [part("Stone", (0, 0.36 * s, 0), (1.56 * s, 0.96 * s, 1.2 * s),
                              mesh("Icosphere", "#9E9485", "rock", flat=True, blob=1.9 * s), rot=(0, 0, 8))]}


def bush(name, x, z, s=1.0):
    return {"name": name, "position": [x, 0, z],
            "children": [part("Leaves", (0, 0.35 * s, 0), (1.4 * s, 1.0 * s, 1.2 * s),
                              mesh("Icosphere", "#4D8C33", "leaves", flat=True, blob=1.5 * s))]}


def thorn_bush(name, x, z, width=3.0):
    spikes = []
    for i in range(7):
        a = i / 7 * math.tau
        spikes.append(part("Thorn%d" % i, (math.cos(a) * width * 0.32, 1.05, math.sin(a) * 0.45), (0.14, 0.6, 0.14),
                           mesh("Cone", "#E9D8A6"), rot=(math.degrees(math.sin(a)) * 0.6, 0, -math.degrees(math.cos(a)) * 0.6)))
    return {"name": name, "position": [x, 0, z],
            "components": [{"type": "BoxCollider", "size": [width, 1.4, 1.4], "center": [0, 0.7, 0], "isTrigger": True},
                           {"type": "ThornBush", "damage": 20, "interval": 0.75}, OBSTACLE],
            "children": [
                part("Leaves", (-width * 0.22, 0.6, 0), (width * 0.6, 1.2, 1.3), mesh("Icosphere", "#3F5F28", "leaves", flat=True, blob=width)),
                part("Leaves2", (width * 0.22, 0.55, 0.05), (width * 0.55, 1.1, 1.2), mesh("Icosphere", "#4A6B2C", "leaves", flat=True)),
                part("Berries", (0, 1.0, 0.4), (width * 0.5, 0.3, 0.5), mesh("Icosphere", "#A8323F", flat=True)),
            ] + spikes}


def resting(name, template, x, z, yaw, state, actor="AnimationsOnly"):
    """A pride animal that only plays animations: `state` from the start, a second one on cue."""
    return {"name": name, "position": [x, 0, z], "rotation": [0, yaw, 0],
            "components": [{"type": "Animator", "defaultState": state},
                           {"type": actor, "SelectedAnimation": state}],
            "children": [{"template": "templates/animals/models/%s.json" % template, "name": "Model"}]}


def wall(name, x, z, sx, sz):
    return {"name": name, "position": [x, 0, z],
            "components": [{"type": "BoxCollider", "size": [sx, 4, sz], "center": [0, 2, 0]}, OBSTACLE]}


def world_cash(name, x, z):
    """One unit of cash: a gold coin standing on the path that pays when the animal runs through it."""
    return {"name": name, "position": [x, 0, z],
            "components": [{"type": "SphereCollider", "radius": 0.45, "center": [0, 0.45, 0], "isTrigger": True},
                           {"type": "Cash", "ExplosionEffect": "templates/effects/pickup_sparkle.json"},
                           {"type": "TriggerActions", "OnEnter": [{"target": "Clearing/" + name, "component": "Cash",
                                                                   "op": "collectStar"}]}],
            "children": [part("Coin", (0, 0.5, 0), (0.5, 0.07, 0.5), mesh("Cylinder", "#F2C14E", blob=0.6), rot=(90, 0, 0)),
                         {"name": "Spin", "components": [
                             {"type": "TweenAnimation", "target": "Clearing/%s/Coin" % name, "kind": "LocalRotate",
                              "endValue": [90, 360, 0], "duration": 2.4, "loops": -1, "loopType": "Incremental",
                              "ease": "Linear"}]}]}


def coin_box(name, x, z, coins=10):
    """A crate that bursts into coins when the animal walks into it: the crate goes,
    splinters fly, and the coins land around it for the picking."""
    crate = "Clearing/%s/Crate" % name
    burst = "Clearing/%s/Burst" % name
    return {"name": name, "position": [x, 0, z],
            "components": [{"type": "BoxCollider", "size": [1.9, 1.2, 1.9], "center": [0, 0.6, 0], "isTrigger": True},
                           {"type": "EnemyCoin", "CoinPrefab": "templates/pickups/coin.json", "RewardCoins": coins},
                           {"type": "TriggerActions", "OnEnter": [
                               {"target": crate, "component": "ObjectSwitch", "op": "SetActive", "arg": False},
                               {"target": burst, "component": "ObjectSwitch", "op": "SetActive", "arg": True}]}],
            "children": [
                {"name": "Crate", "position": [0, 0.45, 0], "rotation": [0, 20, 0], "components": [{"type": "ObjectSwitch"}],
                 "children": [part("Box", (0, 0, 0), (0.9, 0.9, 0.9), mesh("Box", "#B07A45", "bark", blob=1.4)),
                              part("Band", (0, 0, 0), (0.94, 0.18, 0.94), mesh("Box", "#6B4A2B")),
                              part("Lid", (0, 0.47, 0), (0.5, 0.06, 0.5), mesh("Cylinder", "#F2C14E"))]},
                {"name": "Burst", "active": False, "position": [0, 0.5, 0],
                 "components": [{"type": "ObjectSwitch"}],
                 "children": [{"template": "templates/effects/coinbox_burst.json", "name": "Effect"}]},
            ]}


def guide_path():
    """The guide path's line: the first child of a target's PathDrawScript. Its
    points are written in world space every frame while the path is on; it starts
    switched off and the path switches it."""
    return {"name": "Path", "active": False,
            "components": [{"type": "LineRenderer", "width": 1.1, "alignment": "Ground", "textureMode": "Tile",
                            "texture": "path_stripes", "tiling": [0.5, 1], "color": "#FF8A1F"},
                           {"type": "MovePathTexture"}]}


def main():
    kids = [
        # Flat out past the goal, so that the pride and the guide path's end lie on the ground.
        {"name": "Ground", "components": [{"type": "Terrain", "size": [160, 160], "flatRadius": 50, "height": 3.5, "seed": 21}],
         "children": [{"name": "Floor", "components": [{"type": "BoxCollider", "size": [90, 1, 90], "center": [0, -0.5, 0]},
                                                       {"type": "NavMeshSource", "walkable": True}]}]},
        wall("EdgeW", -22, 20, 1, 70), wall("EdgeE", 22, 20, 1, 70), wall("EdgeS", 0, -12, 44, 1), wall("EdgeN", 0, 56, 44, 1),
        # The goal: the old baobab, where the pride waits.
        baobab("Baobab", 2, 48),
        {"name": "Goal", "position": [0, 0, 43],
         "components": [{"type": "BoxCollider", "size": [9, 3, 5], "center": [0, 1.5, 0], "isTrigger": True},
                        {"type": "LevelGoal", "Waite": 1.0}, {"type": "PathDrawScript"},
                        # The pride greets the player: the elder lion stands up and the cub roars.
                        {"type": "TriggerActions", "OnEnter": [
                            {"target": "Clearing/ElderLion", "component": "ElderLionAnimations", "op": "PlayStandAimation"},
                            {"target": "Clearing/Cub", "component": "AnimationsOnly", "op": "AimationChanged"}]}],
         "children": [guide_path(), part("Marker", (0, 0.02, 0), (6, 0.04, 3.2), mesh("Cylinder", "#F2C14E8C", unlit=True, blend="Transparent"))]},
        resting("ElderLion", "elder_lion", -2.5, 47, 160, "Sit", actor="ElderLionAnimations"),
        resting("Lioness", "lioness", 3.5, 45.5, 210, "Sleep"),
        resting("Cub", "cub", 0.5, 46, 180, "Idle2"),
    ]
    # Two rows of thorn bushes with gaps the player must find.
    for i, x in enumerate((-15, -8, 3, 10, 16)):
        kids.append(thorn_bush("ThornBush%d" % i, x, 16, 4.0))
    for i, x in enumerate((-13, -4, 6, 14)):
        kids.append(thorn_bush("ThornBushB%d" % i, x, 29, 4.5))
    # Cash along the way to the baobab, off the tutorial's trigger lines, and a coin box
    # beside the last stretch for a player who turns aside.
    for i, (x, z) in enumerate([(-0.5, 7.5), (0.5, 13), (-0.5, 19), (0.5, 23), (0, 31.5), (0, 38)]):
        kids.append(world_cash("Cash%d" % i, x, z))
    kids.append(coin_box("CoinBox", 3, 36))
    # Trees along the edges and a few in the clearing.
    spots = [(-18, 2), (-19, 12), (-17, 24), (-18, 36), (-16, 48), (18, 4), (19, 14), (17, 26), (18, 38), (16, 50),
             (-9, 38), (11, 35), (-6, 6), (8, 9)]
    for i, (x, z) in enumerate(spots):
        kids.append(tree("Tree%d" % i, x + rng.uniform(-1, 1), z + rng.uniform(-1, 1), rng.uniform(0.9, 1.35)))
    for i, (x, z) in enumerate([(-11, 3), (13, 20), (-14, 31), (5, 38), (-3, 22)]):
        kids.append(rock("Rock%d" % i, x, z, rng.uniform(0.7, 1.3)))
    for i, (x, z) in enumerate([(-20, 8), (20, 30), (-6, 50), (9, 51), (-12, 44), (14, 44), (0, -6), (-20, 42)]):
        kids.append(bush("Bush%d" % i, x, z, rng.uniform(0.8, 1.3)))
    # Savanna beyond the walls, for the view.
    for i in range(18):
        a = i / 18 * math.tau
        r = rng.uniform(30, 50)
        kids.append(tree("FarTree%d" % i, math.cos(a) * r, 20 + math.sin(a) * r, rng.uniform(1.0, 1.6),
                         rng.choice(["#61A238", "#7FA83C", "#4F8F2E"])))
    # Fine height cells: the mesh lies within 2 cm of the ground, and so does the guide path on it.
    level = {"object": {"name": "Clearing", "components": [{"type": "NavMeshSurface", "cellHeight": 0.02}], "children": kids}}
    write_content("templates/levels/clearing.json", level)


if __name__ == "__main__":
    main()
