#!/usr/bin/env python3
"""Writes content/scenes/gameplay.json: the gameplay scene's HUD, panels,
controller objects and camera rig.

This script is the scene's source: it keeps the large HUD consistent (one
palette and set of widgets from ui_kit.py, every button wired to its command
string) and writes the widgets as instances of their templates. Change it, not
the JSON, and run it from the repository root:
    python3 scripts/content/gameplay_scene.py
"""
from content_io import level_records, write_content
from ui_kit import (AMBER, BARK, CARD, CASH_PIECE_SIZE, DEEP, GM, LEAF, ORANGE, RED, ROUND_BUTTON, SAND, SHADE, WHITE,
                    button, cash_effect, command, img, obj, panel, placed, rate_panel, round_button, round_face, rt,
                    settings_panel, stretch, templated, text_size_setting, txt, ui_template, write_templates)

ME = "gameplay_scene.py"  # the script that writes this scene's own widget templates


def floating_stick(name, parent):
    """The on-screen stick over the lower left of the screen: a thumb that lands anywhere
    there gets the stick under it; at rest its ring sits in the corner."""
    path = parent + "/" + name
    return obj(name, [rt(amin=(0, 0), pivot=(0, 0), pos=(0, 0), size=(660, 720)),
                      img("#00000000"), {"type": "Joystick", "radius": 120, "fixedCentre": False,
                                         "ring": path + "/Base", "knob": path + "/Base/Knob"}],
               [obj("Base", [rt(amin=(0, 0), pos=(270, 270), size=(300, 300)), img(BARK + "70", 150, raycast=False)],
                    [obj("Knob", [rt(size=(140, 140)), img(SAND + "E0", 70, raycast=False)])])])

def marked(button, size, components=()):
    """An action button with a glowing ring as its first child: the feeding objects switch it on to show
    the control to press now. It is drawn under the icon, so the icon stays in sight."""
    ring = obj("Marker", [rt(size=(size * 1.4, size * 1.4)), img("#FFE36A", raycast=False, sprite="ring"),
                          {"type": "TweenAnimation", "kind": "Scale", "endValue": 1.12, "duration": 0.45,
                           "ease": "InOutSine", "loops": -1, "loopType": "Yoyo", "realTime": True}], active=False)
    button["children"].insert(0, ring)
    button["components"] += list(components)
    return button


def controls():
    P = "Canvas/GamePlay"
    top_left = [
        obj("LevelCounter", [rt(amin=(0, 1), pivot=(0, 1), pos=(40, -30), size=(330, 90)), img(BARK + "E0", 45)],
            [obj("Text", [stretch(8), txt("Level : 1", 50, SAND, bold=True)])]),
        obj("LevelBar", [rt(amin=(0, 1), pivot=(0, 1), pos=(130, -140), size=(420, 34)), img(DEEP, 17),
                         {"type": "Slider", "value": 0, "fillRect": P + "/LevelBar/Fill", "interactable": False}],
            [obj("Fill", [rt(amin=(0, 0), amax=(0, 1), pivot=(0, 0.5), size=(0, 0)), img(AMBER, 17, raycast=False)]),
             obj("Current", [rt(amin=(0, 0.5), pos=(-40, 0), size=(76, 76)), img(AMBER, 38, raycast=False)],
                 [obj("Text", [stretch(), txt("1", 40, BARK, bold=True)])]),
             obj("Next", [rt(amin=(1, 0.5), pos=(40, 0), size=(76, 76)), img(SAND, 38, raycast=False)],
                 [obj("Text", [stretch(), txt("2", 40, BARK, bold=True)])])]),
        # The food hunt's apple counter: the label is the pill itself, which its mission switches on.
        obj("FruitCounter", [rt(amin=(0, 1), pivot=(0, 1), pos=(40, -260), size=(260, 76)), img(BARK + "C0", 38),
                             txt("Apple : 0", 40, SAND, bold=True)], active=False),
    ]
    top_right = [
        obj("CashCounter", [rt(amin=(1, 1), pivot=(1, 1), pos=(-250, -30), size=(300, 90)), img(BARK + "E0", 45)],
            [obj("Coin", [rt(amin=(0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(72, 72)),
                          img(WHITE, raycast=False, sprite="coin_face")]),
             obj("Text", [rt(amin=(0, 0), amax=(1, 1), pivot=(0.5, 0.5), pos=(40, 0), size=(-90, 0)),
                          txt("100", 52, SAND, bold=True)]),
             obj("CashTarget", [rt(amin=(0, 0.5), pos=(46, 0), size=(10, 10))]),
             obj("TargetCoin", [rt(amin=(0, 0.5), pos=(46, 0), size=(10, 10))])]),
        round_button("PauseButton", "GamePause", "icon_pause", (1, 1), (-165, -75), 100, BARK),
        round_button("SettingsButton", "Settings", "icon_settings", (1, 1), (-60, -75), 100, BARK),
        # A badge that shows for a moment after a coin reward, then hides itself.
        obj("CoinsReward", [rt(amin=(1, 1), pivot=(1, 1), pos=(-250, -130), size=(300, 70)), img(AMBER, 35, raycast=False),
                            {"type": "ObjectSwitch"},
                            {"type": "CustomActions", "DelayTime": 2.5,
                             "OnCustomEvent": [{"target": P + "/CoinsReward", "component": "ObjectSwitch",
                                                "op": "SetActive", "arg": False}]},
                            {"type": "LifeCycleActions", "ShowLifeCycleEvents": [False, False, True, False],
                             "OnEnableEvent": [{"target": P + "/CoinsReward", "component": "CustomActions",
                                                "op": "InvokeCustomEvent"}]}],
            [obj("Text", [stretch(), txt("+100 coins", 40, BARK, bold=True)])], active=False),
    ]
    path = [
        round_button("PathOnButton", "PathOn", "icon_path", (0.5, 1), (-70, -80), 120, DEEP, caption="PATH"),
        round_button("PathOffButton", "PathOff", "icon_path", (0.5, 1), (-70, -80), 120, AMBER, active=False, caption="PATH"),
        round_button("PathAdButton", "ShowPathAdPanel", "icon_star", (0.5, 1), (70, -80), 120, ORANGE, caption="HELP"),
    ]
    move = [
        obj("CameraDragArea", [rt(amin=(0.35, 0), amax=(1, 0.8), size=(0, 0)), img("#00000000"),
                               {"type": "CameraDragArea"}]),
        floating_stick("JoystickArea", P),
    ]
    actions = [
        round_button("JumpButton", "PlayerJump", "icon_jump", (1, 0), (-160, 190), 190, LEAF, caption="JUMP"),
        # The tree's shake starts the attack button's pulse; the food hunt's cut scene pauses it.
        marked(round_button("AttackButton", "PlayerAttack", "icon_attack", (1, 0), (-390, 150), 150, RED,
                            caption="ATTACK"), 150,
               [{"type": "TweenAnimation", "kind": "Scale", "endValue": 1.1, "duration": 0.4, "ease": "InOutSine",
                 "loops": -1, "loopType": "Yoyo", "autoplay": False}]),
        marked(round_button("EatButton", "PlayerEat", "icon_eat", (1, 0), (-140, 420), 150, ORANGE, caption="EAT"), 150),
        round_button("PlayerRunButton", "PlayerRun", "icon_run", (1, 0), (-370, 380), 130, DEEP, caption="RUN"),
        round_button("PlayerWalkButton", "PlayerWalk", "icon_run", (1, 0), (-370, 380), 130, AMBER, active=False,
                     caption="WALK"),
    ]
    B = P + "/AutoAdPanel"
    # The break countdown: a pill at the bottom centre whose red alarm pulses in the last ten seconds.
    countdown = obj("AutoAdPanel", [rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(420, 96))], [
        obj("AlarmBG", [stretch(-5), img("#FF0000", 53, raycast=False),
                        {"type": "TweenAnimation", "kind": "Fade", "endValue": 0.15, "duration": 0.5, "ease": "InOutSine",
                         "loops": -1, "loopType": "Yoyo", "id": "Fade", "autoplay": False},
                        {"type": "TweenAnimation", "kind": "Scale", "endValue": 1.08, "duration": 0.5, "ease": "InOutSine",
                         "loops": -1, "loopType": "Yoyo", "id": "ScaleUp", "autoplay": False}]),
        obj("Back", [stretch(), img(BARK + "E8", 48, raycast=False)]),
        obj("Title", [rt(amin=(0, 0.5), pivot=(0, 0.5), pos=(30, 12), size=(200, 50)),
                      txt("BREAK IN", 34, SAND, "MiddleLeft", bold=True)]),
        obj("TimerText", [rt(amin=(1, 0.5), pivot=(1, 0.5), pos=(-30, 12), size=(160, 56)),
                          txt("2:00", 46, AMBER, "MiddleRight", bold=True)]),
        obj("Track", [rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 14), size=(360, 14)), img(DEEP, 7, raycast=False)]),
        obj("AdFiller", [rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 14), size=(360, 14)),
                         img(AMBER, 7, raycast=False, imageType="Filled", fillMethod="Horizontal", fillAmount=1)]),
        obj("FillPercentageText", [rt(amin=(0.5, 1), pivot=(0.5, 0), pos=(0, 6), size=(200, 44)),
                                   txt("100 %", 32, SAND, bold=True)], active=False),
    ], active=False)
    # Points to the current target from the screen's edge while it is off screen; it pulses to catch the eye.
    arrow = obj("TargetArrow", [rt(size=(104, 104)), img(BARK + "D8", 52, raycast=False),
                                {"type": "TweenAnimation", "kind": "Scale", "endValue": 1.15, "duration": 0.45,
                                 "ease": "InOutSine", "loops": -1, "loopType": "Yoyo", "autoplay": True}],
                [obj("Icon", [rt(pos=(6, 0), size=(76, 76)), img(AMBER, raycast=False, sprite="icon_right")])],
                active=False)
    # Last, so that no widget hides it; it lets presses through.
    gameplay = obj("GamePlay", [stretch(), hud_follows()], move + top_left + top_right + path + actions + [countdown, arrow],
                   active=False)
    return gameplay


def panels():
    C = "Canvas"
    description = panel("LevelDescriptionPanel", "MISSION", 1100, 640, [
        obj("LevelDescriptionText", [rt(pos=(0, 20), size=(960, 300)), txt("", 48, SAND)]),
        button("LevelDescriptionPlay", "LevelDescriptionPlay", rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 50), size=(420, 130)),
               LEAF, text="PLAY", text_size=64, also=[tutorial_call("Initialize", 0.0),
                                                    {"target": "AutoAd", "component": "AutoAdController", "op": "Reset"}]),
    ])
    paused = panel("PausedPanel", "PAUSED", 900, 700, [
        button("Resume", "Resume", rt(pos=(0, 90), size=(520, 130)), LEAF, text="RESUME", text_size=56),
        button("Restart", "Restart", rt(pos=(0, -70), size=(520, 120)), AMBER, text="RESTART", text_size=50),
        button("Home", "Home", rt(pos=(0, -220), size=(520, 120)), BARK, text="HOME", text_size=50),
    ])
    settings = settings_panel(C, click=[{"target": GM, "component": "GameManager", "op": "PlaySound", "arg": "Button"}])
    rate = rate_panel()
    respawn = panel("RespawnPanel", "YOU FAINTED!", 900, 560, [
        obj("Hint", [rt(pos=(0, 60), size=(780, 120)), txt("The thorns were too much. Get back up?", 44, SAND)]),
        button("RespawnPlayer", "RespawnPlayer", rt(pos=(-180, -130), size=(320, 120)), LEAF, text="RESPAWN",
               text_size=46),
        button("CloseRespawnPanel", "CloseRespawnPanel", rt(pos=(180, -130), size=(320, 120)), BARK, text="CLOSE",
               text_size=46),
    ])
    T = C + "/TaskCompleteRewardPanel"
    # The mission's task reward and the earn-coins offer: the reward pays once per showing.
    reward_button = lambda on: {"target": T + "/Card/TaskRewardCoins", "component": "Button", "op": "SetInteractable",
                                "arg": on}
    task = panel("TaskCompleteRewardPanel", "TASK COMPLETE", 900, 600, [
        obj("Reward", [rt(pos=(0, 50), size=(700, 120)), txt("Well done! Take your reward.", 46, SAND)]),
        button("TaskRewardCoins", "TaskRewardCoins", rt(pos=(0, -120), size=(420, 130)), AMBER, text="+100 CASH",
               text_size=52, also=[reward_button(False)]),
        button("TaskCompleteCross", "CloseTaskRewardPanel", rt(amin=(1, 1), pivot=(0.5, 0.5), pos=(-20, -20), size=(100, 100)),
               RED, sprite="icon_close", radius=50),
        # Switched on by the reward: coins burst out of the reward button and fly to the counter.
        obj("StartingPosition", [rt(pos=(0, -120), size=(10, 10))]),
        cash_effect("TaskRewarad", C + "/TaskCompleteRewardPanel/Card/StartingPosition", ring=(300, 118), pos=(0, -120)),
    ])
    task["components"].append({"type": "LifeCycleActions", "ShowLifeCycleEvents": [False, False, True, False],
                               "OnEnableEvent": [reward_button(True)]})
    path_offer = panel("PathAdpanel", "LOST?", 900, 560, [
        obj("Hint", [rt(pos=(0, 50), size=(780, 120)), txt("Show a glowing path to your goal.", 46, SAND)]),
        # The offer is taken first, so that the path switch that follows has the last word on the buttons.
        button("StartPathAd", "StartPathAd", rt(pos=(-180, -130), size=(320, 120)), LEAF, text="SHOW", text_size=48,
               first=[{"target": "PopUps", "component": "PopUpManager", "op": "YesBtnfn"}]),
        button("ClosePathAdsPanel", "ClosePathAdsPanel", rt(pos=(180, -130), size=(320, 120)), BARK, text="NO",
               text_size=48, also=[{"target": "PopUps", "component": "PopUpManager", "op": "NoBtnfn"}]),
    ])
    complete = panel("LevelCompletePanel", "LEVEL COMPLETE", 1100, 720, [
        obj("StoryComplete", [rt(pos=(0, 190), size=(1000, 50)),
                              txt("The pride is together: the story is complete!", 36, SAND, bold=True, wrap=False)],
            active=False),
        obj("Reward", [rt(pos=(0, 90), size=(520, 140)), img(BARK, 60, raycast=False)],
            [obj("Coin", [rt(amin=(0, 0.5), pos=(90, 0), size=(100, 100)), img(WHITE, raycast=False, sprite="coin_face")]),
             obj("Text", [rt(pos=(50, 0), size=(300, 120)), txt("90", 80, AMBER, bold=True)]),
             obj("StartingPosition", [rt(amin=(0, 0.5), pos=(90, 0), size=(10, 10))])]),
        # The hand (second child) shows the tutorial's way on.
        button("NextButton", "Next", rt(pos=(170, -140), size=(300, 130)), LEAF, text="NEXT", text_size=56,
               extra=[dict(hand(), active=False)]),
        button("HomeButton", "Home", rt(pos=(-170, -140), size=(300, 130)), BARK, text="HOME", text_size=56,
               extra=[dict(hand(), active=False)]),
        # Shown by the race board when its finishing table is switched on in the game settings.
        # The level is complete: the table's restart would start the next level, so it goes.
        button("LeaderBoardButton", "ShowLeaderBoardAtLevelComplete",
               rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 36), size=(420, 80)), AMBER, text="RACE RESULTS",
               text_size=38, active=False,
               also=[{"target": C + "/LeaderBoardLevelCompletePanel/Card/Restart", "component": "ObjectSwitch",
                      "op": "SetActive", "arg": False}]),
        # Last, so the coins fly over the card. It is switched on a frame after the panel, once the
        # screen has written the reward into it (the share is taken when it switches on).
        cash_effect("CashEffect", C + "/LevelCompletePanel/Card/Reward/StartingPosition", ring=(118, 106), pos=(-170, 90),
                    extra=[{"type": "ObjectSwitch"}]),
    ], title_color=AMBER)
    P = C + "/LevelCompletePanel"
    complete["components"] += [
        {"type": "LifeCycleActions", "ShowLifeCycleEvents": [False, False, True, False],
         "OnEnableEvent": [{"target": P, "component": "CustomActions", "op": "InvokeCustomEvent"}]},
        {"type": "CustomActions", "DelayTime": 0,
         "OnCustomEvent": [{"target": P + "/Card/CashEffect", "component": "ObjectSwitch", "op": "SetActive",
                            "arg": True}]}]
    failed = panel("LevelFailedPanel", "GAME OVER", 1000, 640, [
        obj("Hint", [rt(pos=(0, 90), size=(860, 120)), txt("Lions don't swim. Try again!", 48, SAND)]),
        button("Restart", "Restart", rt(pos=(-200, -80), size=(340, 120)), AMBER, text="RETRY", text_size=50),
        button("Home", "Home", rt(pos=(200, -80), size=(340, 120)), BARK, text="HOME", text_size=50),
        button("SkipLevel", "SkipLevel", rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(360, 80)), LEAF,
               text="skip level", text_size=38),
    ], title_color="#F06A4A")
    instruction = obj("TaskInstructionPanel", [rt(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -200), size=(1000, 180)),
                                               img(CARD, 40)],
                      [obj("Text", [stretch(24), txt("", 42, SAND)]),
                       button("CloseActionPanel", "CloseActionPanel", rt(amin=(1, 1), pos=(-10, -10), size=(80, 80)), RED,
                              sprite="icon_close", radius=40)], active=False)
    story = obj("CutSceneStoryPanel", [rt(amin=(0, 0), amax=(1, 0), pivot=(0.5, 0), pos=(0, 0), size=(0, 230)),
                                       img("#000000B8", raycast=False)],
                [obj("CutSceneStoryText", [stretch(40), txt("", 50, SAND, align="MiddleLeft"),
                                                    {"type": "TypeText"}])], active=False)
    skip = button("SkipCutSceneButton", "SkipCutScene", rt(amin=(1, 1), pivot=(1, 1), pos=(-40, -40), size=(260, 100)),
                  BARK, text="SKIP", text_size=48, active=False)
    toast = obj("PromptMessage", [rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, -500), size=(900, 120))],
                [obj("Background", [rt(pos=(0, 300), size=(900, 120)), img(AMBER + "F0", 60, raycast=False)]),
                 obj("Message", [rt(pos=(0, 300), size=(860, 110)), txt("", 50, BARK, bold=True)])], active=False)
    # Each showing starts black and fades out: the alpha is reset first, then the tween reads it.
    fade = obj("FadePanel", [stretch(), img("#000000", raycast=False),
                             {"type": "LifeCycleActions", "ShowLifeCycleEvents": [False, False, True, False],
                              "OnEnableEvent": [{"target": "Canvas/FadePanel", "component": "Image", "op": "SetAlpha",
                                                 "arg": 1.0}]},
                             {"type": "TweenAnimation", "kind": "Fade", "endValue": 0, "duration": 0.9,
                              "autoplay": True, "ease": "InQuad"}], active=False)
    board_done = race_results()
    tutorial = tutorial_layer()
    rest = break_card()
    # The tutorial layer stands where the controls do, under every panel; so does a prompt,
    # which belongs to play and must not cover a panel's buttons.
    return [tutorial, description, instruction, toast, story, skip, paused, settings, rate, respawn, task,
            path_offer, complete, failed, board_done, rest, fade]


# The break's card shows one of these, chosen at random: tips, and the pride's story.
BREAK_TEXTS = [
    "Tip: tap PATH when you lose your way, and a glowing trail leads to the goal.",
    "Tip: hold RUN on open ground, and walk again where the path is narrow.",
    "Tip: drag on the right of the screen to look around before you leap.",
    "The pride has roamed these plains since the great drought, when the old king led them to the river.",
    "The cubs learn by watching: every hunt begins with patience, not speed.",
    "Hyenas never come alone. When you hear their laughter, call the king.",
    "The baobab at the clearing's edge is older than any lion can remember.",
]


def break_card():
    """The break: a line to read and a button to go on; the game waits behind it."""
    go_on = lambda cmd: [{"target": GM, "component": "GameManager", "op": "PlaySound", "arg": "Button"},
                         {"target": "AutoAd", "component": "AutoAdController", "op": cmd}]
    return panel("BreakCard", "TAKE A BREATH", 1100, 620, [
        obj("BreakText", [rt(pos=(0, 30), size=(960, 280)), txt("", 48, SAND)]),
        button("Continue", "Continue", rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 50), size=(420, 130)), LEAF,
               text="CONTINUE", text_size=56, send=go_on),
    ])


TUT = "Tutorial"
TP = "Canvas/TutorialPanel"
# The instructions by index: 0 at the start, 1 guide path, 2 run, 3 jump, 4 attack.
TUTORIAL_STEPS = [
    "Drag the joystick to walk",
    "Tap PATH to see the way to the pride",
    "Tap RUN to run faster",
    "Tap JUMP to leap",
    "Tap ATTACK to swipe with your claws",
]


def tutorial_call(op, arg):
    return {"target": TUT, "component": "TutorialGamePlay", "op": op, "arg": arg}


def hand(pos=(55, -45), size=110):
    """The pointing hand on the control to press next; it bobs to catch the eye."""
    return templated(HAND, _hand(pos, size))


def _hand(pos, size):
    return obj("Hand", [rt(pos=pos, size=(size, size)), img(WHITE, raycast=False, sprite="hand"),
                        {"type": "TweenAnimation", "kind": "Scale", "endValue": 1.15, "duration": 0.5,
                         "ease": "InOutSine", "loops": -1, "loopType": "Yoyo", "realTime": True, "autoplay": True}])


HAND = ui_template("hand", _hand((55, -45), 110), ME)


def tutorial_button(name, sprite, amin, pos, size, color, caption, calls, with_trigger=False, with_hand=True,
                    active=True):
    """A tutorial copy of a control: its presses go to the tutorial (and the game where the tutorial
    does not forward them); a hand marks it until it is used."""
    path = TP + "/" + name
    on_click = calls + ([tutorial_call("DeActivateHandGestor", path + "/Hand")] if with_hand else [])
    comps = [rt(amin=amin, pivot=(0.5, 0.5), pos=pos, size=(size, size)), img(color, size / 2),
             {"type": "Button", "onClick": on_click}]
    if with_trigger:
        comps.append({"type": "EventTrigger"})
    kids = round_face(sprite, size, color, caption)
    if with_hand:
        kids.append(hand())
    return templated(ROUND_BUTTON, obj(name, comps, kids, active))


def tutorial_layer():
    """The first level's tutorial: its own copies of the controls, shown one lesson at a time."""
    tut = lambda cmd: [tutorial_call("ButtonsClicked", cmd)]
    game = lambda cmd: command(cmd)
    controls = [
        obj("CameraMovePanel", [rt(amin=(0.35, 0), amax=(1, 0.8), size=(0, 0)), img("#00000000"),
                                {"type": "CameraDragArea",
                                 "onPointerDown": tut("CameraRotate") +
                                                  [tutorial_call("DeActivateHandGestor", TP + "/CameraMovePanel/Gesture")]}],
            # A hand that swipes sideways left of the race board, with its hint in the gap
            # between the board and the action buttons; the two go together when the lesson is done.
            [obj("Gesture", [stretch()], [
                obj("Hand", [rt(pos=(-116, 208), size=(160, 160)), img(WHITE, raycast=False, sprite="hand"),
                             {"type": "TweenAnimation", "kind": "LocalMove", "endValue": [160, 0, 0], "relative": True,
                              "duration": 0.9, "ease": "InOutSine", "loops": -1, "loopType": "Yoyo", "realTime": True,
                              "autoplay": True}]),
                obj("Hint", [rt(pos=(234, 63), size=(700, 72)), img(CARD, 36, raycast=False)],
                    [obj("Text", [stretch(10), txt("Drag here to look around", 46, SAND, bold=True)])])])]),
        floating_stick("JoysticMovePanel", TP),
        tutorial_button("PathOnButton", "icon_path", (0.5, 1), (-70, -80), 120, DEEP, "PATH", tut("PathOn")),
        tutorial_button("PathOffButton", "icon_path", (0.5, 1), (-70, -80), 120, AMBER, "PATH", tut("PathOff"),
                        with_hand=False, active=False),
        tutorial_button("JumpButton", "icon_jump", (1, 0), (-160, 190), 190, LEAF, "JUMP",
                        tut("Jump") + game("PlayerJump"), with_trigger=True),
        tutorial_button("AttackButton", "icon_attack", (1, 0), (-390, 150), 150, RED, "ATTACK",
                        tut("Attack") + game("PlayerAttack"), with_trigger=True),
        tutorial_button("PlayerRunButton", "icon_run", (1, 0), (-370, 380), 130, DEEP, "RUN", tut("PlayerRun"),
                        with_trigger=True),
        tutorial_button("PlayerWalkButton", "icon_run", (1, 0), (-370, 380), 130, AMBER, "WALK", tut("PlayerWalk"),
                        with_trigger=True, with_hand=False, active=False),
        round_button("PauseButton", "GamePause", "icon_pause", (1, 1), (-165, -75), 100, BARK),
        round_button("SettingsButton", "Settings", "icon_settings", (1, 1), (-60, -75), 100, BARK),
        # Below the health bar and clear of the race board.
        obj("StepsDescriptionPanel", [rt(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -250), size=(900, 120)),
                                      img(CARD, 60, raycast=False)],
            [obj("StepsDescriptionText", [stretch(16), txt("", 52, SAND, bold=True)])]),
    ]
    return obj("TutorialPanel", [stretch(), hud_follows()], controls, active=False)


def tutorial_triggers():
    """Lines across the first level that start each lesson as the animal walks north."""
    lines = [(1, 5), (2, 10), (3, 21), (4, 25), (5, 34)]
    return obj("TutorialTriggers", [], [
        dict(obj("Step%d" % step, [{"type": "BoxCollider", "size": [44, 4, 1.5], "center": [0, 2, 0], "isTrigger": True},
                                   {"type": "TriggerActions", "OnEnter": [tutorial_call("ActivateStep", step)]}]),
             position=[0, 0, z]) for step, z in lines], active=False)


def tutorial():
    fields = {"type": "TutorialGamePlay", "gameSettings": "data/game_settings.json",
              "TutorialPanel": TP, "TutorialTriggers": "TutorialTriggers",
              "StepsDescriptionPanel": TP + "/StepsDescriptionPanel",
              "StepsDescriptionText": TP + "/StepsDescriptionPanel/StepsDescriptionText",
              "JoysticMovePanel": TP + "/JoysticMovePanel", "CameraMovePanel": TP + "/CameraMovePanel",
              "StepsInstruciton": TUTORIAL_STEPS}
    for name in ("PauseButton", "PlayerWalkButton", "PlayerRunButton", "PathOnButton", "PathOffButton", "JumpButton",
                 "AttackButton", "SettingsButton"):
        fields[name] = TP + "/" + name
    return obj("Tutorial", [fields])


# --- race board ---
# Racers in ranking order at the start (all start at 0, and equal scores keep
# this order); the id is the index of the racer's row on both boards, and the
# player's own entry is "YOU" with id 0.
RACERS = [("YOU", 0), ("ZURI", 1), ("KITO", 2), ("AMANI", 3), ("JABARI", 4)]
RACER_PATH = "LeaderBoard/Racers/"


def race_row(racer_id, name, y, width, height, font, badge, filled):
    """One racer's row, showing the racer's start when `filled` (else blank).
    The board reads its children by index: 1 holds the player's highlight,
    3 the first-place star, 4 rank, 5 name, 6 score. Rows sit centred in their
    parent, so the position written here is also the local position the layout
    gives them: it is read as the row's rank slot."""
    radius = height / 2
    return dict(obj("Row%d" % racer_id, [rt(pos=(0, y), size=(width, height))], [
        # Opaque, so that a row gliding over another hides it.
        obj("Background", [stretch(), img(BARK, radius, raycast=False)]),
        # The player's row: a light rim around a green fill, so it reads without its colour.
        obj("Own", [stretch()], [obj("Highlight", [stretch(-4), img(SAND, radius + 4, raycast=False)],
                                     [obj("Fill", [stretch(4), img(LEAF, radius, raycast=False)])], active=False)]),
        obj("Badge", [rt(amin=(0, 0.5), pivot=(0, 0.5), pos=(height * 0.1, 0), size=(badge, badge)),
                      img(DEEP, badge / 2, raycast=False)]),
        obj("Leader", [rt(amin=(1, 0.5), pivot=(1, 0.5), pos=(-height * 0.2, 0), size=(badge, badge))],
            [obj("Star", [stretch(), img(AMBER, raycast=False, sprite="icon_star")], active=False)]),
        obj("Rank", [rt(amin=(0, 0.5), pivot=(0, 0.5), pos=(height * 0.1, 0), size=(badge, badge)),
                     txt(str(racer_id + 1) if filled else "", font * 0.9, SAND, bold=True, wrap=False)]),
        obj("Name", [rt(amin=(0, 0), amax=(0.62, 1), pivot=(0, 0.5), pos=(badge + height * 0.35, 0), size=(-badge, 0)),
                     txt(name if filled else "", font, SAND, "MiddleLeft", bold=True, wrap=False)]),
        obj("Score", [rt(amin=(0.62, 0), amax=(1, 1), pivot=(1, 0.5), pos=(-(badge + height * 0.4), 0),
                         size=(-(badge + height * 0.4), 0)),
                      txt("0" if filled else "", font, AMBER, "MiddleRight", bold=True, wrap=False)]),
    ]), position=[0, y, 0])


def race_rows(board, amin, centre, width, height, gap, font, badge, filled):
    """The rows of one board, the first racer's on top, in a parent placed by
    its centre (so that a row's local position is its anchored position). The
    board's row is a template, templates/ui/race_row_<board>.json."""
    step = height + gap
    top = (len(RACERS) - 1) * step / 2
    row = ui_template("race_row_" + board, race_row(0, RACERS[0][0], 0, width, height, font, badge, filled), ME)
    return obj("Rows", [rt(amin=amin, pos=centre, size=(width, len(RACERS) * step))],
               [templated(row, race_row(i, name, top - i * step, width, height, font, badge, filled))
                for name, i in RACERS])


def race_op(op):
    """A button of the finishing table: the click sound, then the race board's own operation."""
    return [{"target": GM, "component": "GameManager", "op": "PlaySound", "arg": "Button"},
            {"target": "LeaderBoard", "component": "LeaderBoard", "op": op}]


def race_board():
    """The small board during play (top right, below the cash counter and clear
    of the action buttons; it lets presses through to the camera drag area)."""
    rows_h, gap = 46, 5
    board_h = 48 + len(RACERS) * (rows_h + gap) + 12
    return obj("LeaderBoardGamePlayPanel", [rt(amin=(1, 1), pivot=(1, 1), pos=(-40, -215), size=(400, board_h)),
                                           img(CARD, 30, raycast=False),
                                           {"type": "LeaderBoardUIPositions",
                                            "LeaderBoardInnerPanel": HUD + "/LeaderBoardGamePlayPanel/Rows"}],
               [obj("Title", [rt(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -4), size=(360, 46)),
                              txt("RACE", 34, AMBER, bold=True)]),
                race_rows("play", (0.5, 0), (0, 12 + len(RACERS) * (rows_h + gap) / 2), 380, rows_h, gap, 30, 38, filled=True)],
               active=False)


def race_results():
    """The finishing table, over the level-complete screen. It is a panel of its
    own, apart from the HUD: the race's end and the complete screen open it
    while the controls are away."""
    C = "Canvas"
    restart = button("Restart", "RaceRestart", rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(-200, 40), size=(360, 120)),
                     AMBER, text="RESTART", text_size=52, send=race_op)
    restart["components"].append({"type": "ObjectSwitch"})
    done = panel("LeaderBoardLevelCompletePanel", "RACE RESULTS", 1000, 880, children=[
        # Its rows fill in one by one when it opens.
        race_rows("results", (0.5, 0.5), (0, -10), 840, 84, 10, 48, 68, filled=False),
        # At the race's end (the level's finish line) the game waits here: play the
        # level again, or go on to its end. Opened from the complete screen, only going back is offered.
        restart,
        button("Continue", "RaceContinue", rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(200, 40), size=(360, 120)),
               LEAF, text="CONTINUE", text_size=52, send=race_op),
    ])
    done["components"].append({"type": "LeaderBoardUIPositions",
                               "LeaderBoardInnerPanel": C + "/LeaderBoardLevelCompletePanel/Card/Rows"})
    return done


def racers():
    return obj("Racers", [], [obj(name, [{"type": "LeaderBoardPlayer", "Name": name, "PlayerId": i}])
                              for name, i in RACERS])


def call_button():
    """Shown by the hide-the-cub mission with its task reward panel and bound by it to the call of the
    lion king. It sits outside the gameplay panel, which that reward panel hides, and goes once pressed."""
    b = round_button("CallButton", None, "icon_call", (1, 0), (-590, 150), 150, AMBER, active=False, caption="CALL",
                     send=lambda cmd: [{"target": "Canvas/CallButton", "component": "ObjectSwitch", "op": "SetActive",
                                        "arg": False}])
    b["components"].append({"type": "ObjectSwitch"})
    return b


HUD = "Canvas/Hud"


def hud_follows():
    """On a set of controls (the gameplay panel, the tutorial's layer): the HUD comes and goes with it.
    One set is on at a time; a cut scene skipped in the tutorial puts both on, and the next of them to go
    then takes the HUD along."""
    switch = lambda on: [{"target": HUD, "component": "ObjectSwitch", "op": "SetActive", "arg": on}]
    return {"type": "LifeCycleActions", "ShowLifeCycleEvents": [False, False, True, True],
            "OnEnableEvent": switch(True), "OnDisableEvent": switch(False)}


def hud():
    """The animal's health and the race board. They are not in the gameplay panel, since the tutorial's
    layer stands in for it in the lessons, but show with whichever set of controls is on: a cut scene,
    which takes the controls away, takes them too. Each keeps its own switch as well (the bar is on from
    the start of play, the board when the game settings ask for it). The red tint over the screen
    flashes at a hurt."""
    bar = obj("HealthBar", [rt(amin=(0, 1), pivot=(0, 1), pos=(130, -200), size=(420, 30)), img("#3A1410", 15),
                            {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 100,
                             "fillRect": HUD + "/HealthBar/Fill", "interactable": False,
                             "onValueChanged": [{"target": HUD + "/HealthBar", "component": "TweenAnimation",
                                                 "op": "Restart"}]},
                            # A hurt shakes the bar, so that it tells without its red.
                            {"type": "TweenAnimation", "kind": "ShakeRotation", "endValue": [0, 0, 9], "duration": 0.45,
                             "vibrato": 14, "autoplay": False}],
              [obj("Fill", [rt(amin=(0, 0), amax=(0, 1), pivot=(0, 0.5), size=(0, 0)), img("#D8442F", 15, raycast=False)]),
               obj("Heart", [rt(amin=(0, 0.5), pos=(-40, 0), size=(64, 64)), img("#D8442F", 32, raycast=False)],
                   [obj("Text", [stretch(), txt("HP", 26, SAND, bold=True)])])], active=False)
    flash = obj("HurtFlash", [stretch(), img("#D8281C00", raycast=False)])
    return [flash, obj("Hud", [stretch(), {"type": "ObjectSwitch"}], [bar, race_board()], active=False)]


def cash_pieces(count=6):
    """Single coins that fly from a picked-up coin of world cash to the counter, a few at once at most."""
    pieces = [obj("Piece%d" % i, [rt(size=(CASH_PIECE_SIZE, CASH_PIECE_SIZE)), img(WHITE, raycast=False, sprite="coin_face"),
                                  {"type": "CashMove"}], active=False) for i in range(count)]
    return obj("CashPieces", [stretch()], pieces)


def canvas():
    # The hurt flash, the health bar and the race board lie over the controls and under every panel.
    panel_list = panels()
    return obj("Canvas", [{"type": "RectTransform"}, {"type": "Canvas", "scaleMode": "Fit", "sortOrder": 0}],
               [controls(), call_button()] + panel_list[:1] + hud() + [cash_pieces()] + panel_list[1:])


def ui_manager():
    C = "Canvas"
    G = C + "/GamePlay"
    return obj("UiManager", [{
        "type": "UiManager",
        "AdPopUp": {"PathAdpanel": C + "/PathAdpanel",
                    "TaskCompleteRewardPanel": C + "/TaskCompleteRewardPanel",
                    "PathAdButton": G + "/PathAdButton",
                    "TaskCompleteCross": C + "/TaskCompleteRewardPanel/Card/TaskCompleteCross",
                    "TaskRewarad": C + "/TaskCompleteRewardPanel/Card/TaskRewarad"},
        "gamePlay": {"GamePlaypanel": G, "SettingsPanel": C + "/SettingsPanel", "FadePanel": C + "/FadePanel",
                     "confetti": "MainCamera/Confetti", "cashTargetPositon": G + "/CashCounter/CashTarget",
                     "textCurrentLevel": G + "/LevelBar/Current/Text", "textNextLevel": G + "/LevelBar/Next/Text",
                     "textCash": G + "/CashCounter/Text", "levelBar": G + "/LevelBar",
                     "PlayerWalkButton": G + "/PlayerWalkButton", "PlayerRunButton": G + "/PlayerRunButton",
                     "PathOnButton": G + "/PathOnButton", "PathOffButton": G + "/PathOffButton",
                     "PathAdButton": G + "/PathAdButton", "JumpButton": G + "/JumpButton",
                     "AttackButton": G + "/AttackButton", "EatButton": G + "/EatButton",
                     "SkipCutSceneButton": C + "/SkipCutSceneButton", "CallButton": C + "/CallButton",
                     "CoinsReward": G + "/CoinsReward", "AppleCounterText": G + "/FruitCounter",
                     "levelCounterText": G + "/LevelCounter/Text", "healthBar": HUD + "/HealthBar",
                     "hurtFlash": C + "/HurtFlash"},
        "levelPaused": {"PausedPanel": C + "/PausedPanel"},
        "levelComplete": {"panel": C + "/LevelCompletePanel",
                          "CashCollectionControll": C + "/LevelCompletePanel/Card/CashEffect",
                          "textCash": C + "/LevelCompletePanel/Card/Reward/Text",
                          "NextButton": C + "/LevelCompletePanel/Card/NextButton",
                          "HomeButton": C + "/LevelCompletePanel/Card/HomeButton",
                          "LeaderBoardLevelCompletedButton": C + "/LevelCompletePanel/Card/LeaderBoardButton",
                          "StoryComplete": C + "/LevelCompletePanel/Card/StoryComplete"},
        "levelFailed": {"panel": C + "/LevelFailedPanel"},
        "LevelDescriptionPanel": C + "/LevelDescriptionPanel",
        "LevelDescriptionText": C + "/LevelDescriptionPanel/Card/LevelDescriptionText",
        "RespawnPanel": C + "/RespawnPanel",
        "music": C + "/SettingsPanel/Card/Music",
        "sound": C + "/SettingsPanel/Card/Sound",
        "vibration": C + "/SettingsPanel/Card/Vibration",
        "CutSceneStoryPanel": C + "/CutSceneStoryPanel",
        "CutSceneStoryText": C + "/CutSceneStoryPanel/CutSceneStoryText",
        "TaskInstructionPanel": C + "/TaskInstructionPanel",
        "TargetCoin": G + "/CashCounter/TargetCoin",
        "CashPieces": C + "/CashPieces",
        "PromptMessage": C + "/PromptMessage",
        "RateUsPanel": C + "/RateUsPanel",
    }])


def game_manager():
    return obj(GM, [{
        "type": "GameManager",
        "gameSettings": "data/game_settings.json",
        "leaderBoard": "LeaderBoard",
        "uiManager": "UiManager",
        # The earn-coins offer stands in every level until it has been shown once.
        "IsTaskComplete": False,
        "tutorialGamePlay": "Tutorial",
        "LevelManager": level_records(),
        "AllPlayers": PLAYERS,
        "RespawnState": "Idle",
        "PlayerThirdPersonCMCamera": "PlayerCameraRig",
        "PlayerCMBrain": "MainCamera",
    }])


PLAYERS = ["templates/players/lion.json", "templates/players/lioness.json", "templates/players/cub.json",
           "templates/players/elder_lion.json"]


def world_objects():
    return [
        dict(obj("Sun", [{"type": "Light", "intensity": 1.15}]), rotation=[50, 35, 0]),
        # The confetti bursts in front of the player camera when the level's targets are reached.
        obj("MainCamera", [{"type": "Camera", "fieldOfView": 55, "priority": 0}],
            [dict(obj("Confetti", [{"type": "EffectBurst", "sprites": False, "shape": "Box", "meshScale": [1, 0.08, 0.6],
                                    "count": 120, "emitDuration": 0.4, "lifetime": 2.6, "lifetimeJitter": 0.3,
                                    "speed": 7, "speedJitter": 0.35, "spreadAngle": 40, "gravity": -5, "drag": 1.6,
                                    "startSize": 0.22, "endSize": 1, "fadeOut": 0.25, "spinSpeed": 720,
                                    "unlit": True, "destroyWhenDone": False, "playOnSwitchOn": True,
                                    "colors": ["#FF5A5F", "#FFC145", "#3DDC97", "#4CB5F5", "#B47AEA", "#FFFFFF"]}],
                      active=False), position=[0, -3, 11])]),
        # Shows the level while the player camera is off (description panel, before play).
        dict(obj("OverviewCamera", [{"type": "Camera", "fieldOfView": 50, "priority": -10}]),
             position=[0, 10, -13], rotation=[24, 0, 0]),
        obj("PlayerCameraRig", [{"type": "FollowRig", "camera": "MainCamera",
                                 "dragAreas": ["Canvas/GamePlay/CameraDragArea", "Canvas/TutorialPanel/CameraMovePanel"], "distance": 6.5, "height": 3}]),
        obj("CutScenes", [{"type": "CutSceneManager"}]),
        obj("GraphicsQuality", [{"type": "AutoGraphicsSettings"}]),
        obj("LeaderBoard", [{"type": "LeaderBoard",
                             "AllPlayers": [RACER_PATH + name for name, _ in RACERS],
                             "LeaderBoardGamePlayPanel": HUD + "/LeaderBoardGamePlayPanel",
                             "LeaderBoardLevelCompletePanel": "Canvas/LeaderBoardLevelCompletePanel"}],
            [racers()]),
        tutorial(),
        tutorial_triggers(),
        obj("PopUps", [{"type": "PopUpManager"}]),
        text_size_setting("Canvas"),
        obj("TargetArrow", [{"type": "TargetArrow", "Arrow": "Canvas/GamePlay/TargetArrow"}]),
        obj("AutoAd", [{"type": "AutoAdController", "AdSpawnTime": 120, "IsShowPercentage": False,
                        "AutoAdPanel": "Canvas/GamePlay/AutoAdPanel",
                        "TimerText": "Canvas/GamePlay/AutoAdPanel/TimerText",
                        "FillPercentageText": "Canvas/GamePlay/AutoAdPanel/FillPercentageText",
                        "AdFiller": "Canvas/GamePlay/AutoAdPanel/AdFiller",
                        "AlarmBG": "Canvas/GamePlay/AutoAdPanel/AlarmBG",
                        # A break waits while the player is in a panel.
                        "IgnorePanels": ["Canvas/" + p for p in (
                            "LevelDescriptionPanel", "PausedPanel", "SettingsPanel", "RateUsPanel", "RespawnPanel",
                            "TaskCompleteRewardPanel", "PathAdpanel", "LevelCompletePanel", "LevelFailedPanel",
                            "CutSceneStoryPanel", "BreakCard")],
                        "BreakCard": "Canvas/BreakCard", "BreakText": "Canvas/BreakCard/Card/BreakText",
                        "BreakTexts": BREAK_TEXTS}]),
    ]


def scene():
    """The scene with every widget written out in full."""
    return {"objects": world_objects() + [canvas(), ui_manager(), game_manager()]}


def main():
    write_content("scenes/gameplay.json", placed(scene()))
    write_templates(ME, write_content)


if __name__ == "__main__":
    main()
