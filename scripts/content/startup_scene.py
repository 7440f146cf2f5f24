#!/usr/bin/env python3
"""Writes content/scenes/startup.json: the start-up scene, a title card whose
loading bar opens the menu by itself.

Run it from the repository root after changing the layout:
    python3 scripts/content/startup_scene.py
"""
from content_io import write_content
from gameplay_scene import AMBER, BARK, CARD, DEEP, LEAF, SAND, img, obj, rt, stretch, txt

LOADER = "Canvas/Loading"


def boot():
    """Says hello, and tells when the scene is up and when a scene has loaded."""
    return [
        obj("Boot", [
            {"type": "DebuggerObj"},
            {"type": "LifeCycleActions", "ShowLifeCycleEvents": [True, True, False, False],
             "OnAwakeEvent": [{"target": "Boot", "component": "DebuggerObj", "op": "Print",
                               "arg": "Jungle Pride is starting"}],
             "OnStartEvent": [{"target": "Boot", "component": "CustomActions", "op": "InvokeCustomEvent"}]},
            {"type": "CustomActions", "DelayTime": 1.5,
             "OnCustomEvent": [{"target": "Boot", "component": "DebuggerObj", "op": "Print",
                                "arg": "Start-up scene ready"}]},
        ]),
        obj("SceneWatcher", [
            {"type": "DebuggerObj"},
            {"type": "SceneActions",
             "OnLevelLoaded": [{"target": "SceneWatcher", "component": "DebuggerObj", "op": "Print",
                                "arg": "A scene has loaded"}]},
        ]),
    ]


def title_card():
    return [
        obj("Backdrop", [stretch(), img(DEEP, raycast=False)]),
        obj("Sun", [rt(amin=(0.5, 0.5), pos=(0, 170), size=(520, 520)),
                    img(AMBER + "55", sprite="soft_circle", raycast=False)]),
        obj("Title", [rt(amin=(0.5, 0.5), pos=(0, 170), size=(1400, 200)),
                      txt("JUNGLE PRIDE", 150, AMBER, bold=True)]),
        obj("Tagline", [rt(amin=(0.5, 0.5), pos=(0, 40), size=(1400, 80)),
                        txt("Lead the pride through the jungle", 52, SAND)]),
    ]


def loading(path=LOADER, scene_loader=True, active=True, behind=(), blocks=False):
    """The bar with its percentage, and a spinning circle for screens that want one.

    `path` is where the screen sits (its last part names it); a scene loader opens
    the menu by itself, otherwise its owner starts the loads. `behind` are drawn
    under the bar; `blocks` makes the screen take every press while it shows.
    """
    bar = obj("BarLoadingPanel", [rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 150), size=(900, 150))], [
        obj("Track", [rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(900, 56)), img(CARD, 28, raycast=False)]),
        obj("Fill", [rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(884, 40)),
                     img(LEAF, 20, raycast=False, imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
        obj("Percentage", [rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 70), size=(400, 70)),
                           txt("0%", 50, SAND, bold=True)]),
    ])
    circle = obj("CirlceLoadingPanel", [rt(amin=(0.5, 0), pivot=(0.5, 0.5), pos=(0, 200), size=(160, 160))], [
        obj("Ring", [stretch(), img(SAND, sprite="ring", raycast=False),
                     {"type": "TweenAnimation", "kind": "LocalRotate", "endValue": [0, 0, -360], "duration": 1.2,
                      "ease": "Linear", "loops": -1, "loopType": "Incremental", "realTime": True,
                      "autoplay": True}]),
    ], active=False)
    controller = {"type": "LoadingController", "IsCircleLoadingEnable": False, "IsSceneLoader": scene_loader,
                  "CirlceLoadingPanel": path + "/CirlceLoadingPanel", "BarLoadingPanel": path + "/BarLoadingPanel"}
    if scene_loader:
        controller.update({"WaiteToLoadScene": 0.3, "SceneIndex": 1})
    controller.update({"LoadingSlider": path + "/BarLoadingPanel/Fill",
                       "LoadingPercentageText": path + "/BarLoadingPanel/Percentage"})
    comps = [stretch()] + ([img("#00000000")] if blocks else []) + [controller]
    return obj(path.rsplit("/", 1)[-1], comps, list(behind) + [bar, circle], active)


def main():
    canvas = obj("Canvas", [{"type": "RectTransform"}, {"type": "Canvas", "scaleMode": "Fit", "sortOrder": 0}],
                 title_card() + [loading()])
    write_content("scenes/startup.json", {"objects": boot() + [canvas]})


if __name__ == "__main__":
    main()
