#!/usr/bin/env python3
"""Writes content/scenes/startup.json: the start-up scene, a title card whose
loading bar opens the menu by itself.

Run it from the repository root after changing the layout:
    python3 scripts/content/startup_scene.py
"""
from content_io import write_content
from ui_kit import img, loading, obj, placed, text_size_setting, title_card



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


def main():
    canvas = obj("Canvas", [{"type": "RectTransform"}, {"type": "Canvas", "scaleMode": "Fit", "sortOrder": 0}],
                 title_card() + [loading()])
    # The stored text size is in force from the first frame; this scene has no settings panel to mark.
    write_content("scenes/startup.json", placed({"objects": boot() + [dict(text_size_setting("Canvas"),
                                                                          components=[{"type": "TextSizeSetting"}])]
                                                 + [canvas]}))


if __name__ == "__main__":
    main()
