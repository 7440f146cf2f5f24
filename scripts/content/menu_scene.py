#!/usr/bin/env python3
"""Writes the main menu: content/scenes/menu.json (the stage, the pages and
overlays, the controller objects), the animals' stage templates
content/templates/stage/*.json and their records content/data/characters/*.json.

This script is the menu's source: it keeps the menu consistent with the
gameplay scene (one palette and set of widgets from ui_kit.py, the same animals
in the same order, every button wired to its command string, every object named
after the field that references it), and writes the widgets as instances of
their templates. Change it, not the JSON, and run it from the repository root:
    python3 scripts/content/menu_scene.py
"""
import math

from content_io import level_records, write_content
from ui_kit import (AMBER, BARK, CARD, DEEP, LEAF, ORANGE, OUTLINE, PANEL_CARD, SAND, SHADE, WHITE, cash_effect, icon, img, ink, loading, obj, panel,
                    TEXT_BUTTON, placed, rate_panel, round_button, rt, settings_panel, stretch, templated, text_size_setting, title_card, txt, ui_template,
                    write_templates)
from props import mesh, part, prop

ME = "menu_scene.py"  # the script that writes this scene's own widget templates
MENU = "MainMenueManager"
TUTORIAL = "TutorialMainMenu"
C = "Canvas"
MAIN = C + "/MainMenuePanel"
SEL = C + "/CharacterSelectionPanel"
LVL = C + "/LevelManagerPanel"

STAGE_TOP = 0.4          # metres: the animals stand on the stage's flat top
STAGE_YAW = 30           # the menu turns every animal this way when it appears
GRID_COLUMNS = 5

# The pride, in the gameplay scene's player order: a character's ID is its position.
# Features are the animal's own run speed (m/s), jump speed (m/s) and health.
CHARACTERS = [
    {"key": "lion", "name": "LION", "price": 0, "features": (6.5, 6.5, 100), "state": "Idle"},
    {"key": "lioness", "name": "LIONESS", "price": 150, "features": (7.0, 6.8, 100), "state": "Idle2"},
    {"key": "cub", "name": "CUB", "price": 300, "features": (4.8, 5.5, 60), "state": "Idle2"},
    {"key": "elder_lion", "name": "ELDER LION", "price": 600, "features": (5.5, 5.8, 120), "state": "Idle"},
]
FEATURES = [("SPEED", 8), ("JUMP", 8), ("HEALTH", 150)]  # label and slider maximum


def send(cmd):
    return [{"target": MENU, "component": "MainMenueManager", "op": "ButtonsClicked", "arg": cmd}]


def tutorial_step(step):
    """The menu tutorial's step that this press makes (nothing once the tutorial is done)."""
    return [{"target": TUTORIAL, "component": "TutorialMainMenu", "op": "ActivateStep", "arg": step}]


def hide_hand(path):
    return [{"target": TUTORIAL, "component": "TutorialMainMenu", "op": "DeActivateHandGestor", "arg": path + "/Hand"}]


# --- widgets ---

def hand(pos=(60, -60)):
    """The tutorial's pointing hand on a control, off until a tutorial step shows it."""
    return templated(HAND, _hand(pos))


def _hand(pos):
    return obj("Hand", [rt(pos=pos, size=(120, 120)), img(WHITE, raycast=False, sprite="hand"),
                        {"type": "TweenAnimation", "kind": "Scale", "endValue": 1.15, "duration": 0.45,
                         "loops": -1, "loopType": "Yoyo", "autoplay": True}], active=False)


HAND = ui_template("menu_hand", _hand((60, -60)), ME)


def text_button(name, cmd, rect, color, text, text_size=56, sprite=None, with_hand=False, active=True, sprite_color=SAND,
                also=()):
    """A rounded button: the hand marker first (when the tutorial points at it), then the label.
    `also`: further calls of its press after the command."""
    kids = [hand()] if with_hand else []
    kids.append(obj("Label", [stretch(10) if not sprite else rt(amin=(0, 0), amax=(1, 1), pos=(40, 0), size=(-100, -20)),
                              txt(text, text_size, ink(color), bold=True)]))
    if sprite:
        kids.append(obj("Icon", [rt(amin=(0, 0.5), pos=(70, 0), size=(72, 72)), img(sprite_color, raycast=False, sprite=sprite)]))
    o = obj(name, [rect, img(color, rect["sizeDelta"][1] / 2), {"type": "Button", "onClick": send(cmd) + list(also)}],
            kids, active)
    return templated(HAND_BUTTON if with_hand else TEXT_BUTTON, o)


def arrow_button(name, cmd, sprite, pos, active=True, also=()):
    return templated(ARROW_BUTTON, _arrow_button(name, send(cmd) + list(also), sprite, pos, active))


def _arrow_button(name, calls, sprite, pos, active=True):
    return obj(name, [rt(amin=(0.5, 0.5), pos=pos, size=(130, 130)), img(BARK + "E6", 65),
                      {"type": "Button", "onClick": calls}],
               [hand(), obj("Icon", [rt(size=(70, 70)), img(SAND, raycast=False, sprite=sprite)])], active)


# A text button the tutorial points at: its hand first, then the label.
HAND_BUTTON = ui_template("hand_button", obj("HandButton", [rt(size=(420, 130)), img(LEAF, 65), {"type": "Button"}],
                                             [hand(), obj("Label", [stretch(10), txt("", 56, SAND, bold=True)])]), ME)
ARROW_BUTTON = ui_template("arrow_button", _arrow_button("ArrowButton", [], "icon_right", (0, 0)), ME)


def cash_counter():
    return obj("CashCounter", [rt(amin=(1, 1), pivot=(1, 1), pos=(-40, -40), size=(330, 96)), img(BARK + "E6", 48)],
               [obj("Coin", [rt(amin=(0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(76, 76)),
                             img(WHITE, raycast=False, sprite="coin_face")]),
                obj("TotalCashText", [rt(amin=(0, 0), amax=(1, 1), pos=(44, 0), size=(-100, 0)),
                                      txt("100", 54, SAND, bold=True)]),
                # Where flying cash lands: the coin.
                obj("CashTarget", [rt(amin=(0, 0.5), pos=(50, 0), size=(10, 10))])])


# --- pages ---

def main_page():
    # Far enough apart that the captions keep a gap at the large text size.
    links = [
        round_button("RateUs", "RateUs", "icon_star", (0, 0), (110, 120), 120, AMBER, caption="RATE US", send=send),
        round_button("MoreGames", "MoreGames", "icon_next", (0, 0), (310, 120), 120, DEEP, caption="MORE", send=send),
        round_button("PrivacyPolicy", "PrivacyPolicy", "icon_lock", (0, 0), (510, 120), 120, BARK, caption="PRIVACY",
                     send=send),
    ]
    return obj("MainMenuePanel", [stretch()], [
        obj("Logo", [rt(amin=(0, 1), pivot=(0, 1), pos=(70, -40), size=(1000, 170))],
            [obj("Title", [stretch(), txt("<b>JUNGLE <color=%s>PRIDE</color></b>" % AMBER, 120, SAND, "MiddleLeft",
                                          wrap=False, outline=OUTLINE + 1)]),
             obj("Tagline", [rt(amin=(0, 0), amax=(1, 0), pivot=(0, 1), pos=(8, 0), size=(0, 60)),
                             txt("Lead the pride through the jungle", 44, SAND, "MiddleLeft", outline=OUTLINE)])]),
        round_button("SettingsButton", "Settings", "icon_settings", (1, 1), (-440, -88), 110, BARK, send=send),
        text_button("Play", "Play", rt(amin=(1, 0), pivot=(1, 0), pos=(-80, 90), size=(520, 170)), LEAF, "PLAY", 84,
                    sprite="icon_play"),
    ] + links)


def feature_row(i, label_text, maximum):
    path = SEL + "/InfoCard/Feature%d" % (i + 1)
    y = -250 - i * 105
    return [
        obj("Feature%dLabel" % (i + 1), [rt(amin=(0, 1), pivot=(0, 1), pos=(40, y), size=(460, 44)),
                                         txt(label_text, 34, AMBER, "MiddleLeft", bold=True)]),
        templated(FEATURE_BAR, feature_bar("Feature%d" % (i + 1), y - 50, maximum, path)),
    ]


def feature_bar(name, y, maximum, path):
    """An animal's speed, jump or health as a bar the menu fills."""
    return obj(name, [rt(amin=(0, 1), pivot=(0, 1), pos=(40, y), size=(460, 30)), img(DEEP, 15),
                      {"type": "Slider", "minValue": 0, "maxValue": maximum, "value": 0,
                       "fillRect": path + "/Fill", "interactable": False, "transition": "None"}],
               [obj("Fill", [rt(amin=(0, 0), amax=(0, 1), pivot=(0, 0.5), size=(0, 0)), img(AMBER, 15, raycast=False)])])


FEATURE_BAR = ui_template("feature_bar", feature_bar("FeatureBar", 0, 10, "FeatureBar"), ME)


def info_card():
    rows = []
    for i, (label_text, maximum) in enumerate(FEATURES):
        rows += feature_row(i, label_text, maximum)
    return obj("InfoCard", [rt(amin=(0, 0.5), pivot=(0, 0.5), pos=(60, 60), size=(540, 640)), img(CARD, 44)], [
        obj("Header", [rt(amin=(0, 1), pivot=(0, 1), pos=(40, -34), size=(460, 50)),
                       txt("CHOOSE YOUR ANIMAL", 32, SAND, "MiddleLeft", bold=True, wrap=False)]),
        obj("CharacterNameText", [rt(amin=(0, 1), pivot=(0, 1), pos=(40, -96), size=(480, 100)),
                                  txt("LION", 68, AMBER, "MiddleLeft", bold=True, wrap=False)]),
        obj("Divider", [rt(amin=(0, 1), pivot=(0, 1), pos=(40, -212), size=(460, 6)), img(SAND + "40", 3, raycast=False)]),
    ] + rows)


def face_strip():
    """The pride's faces under the carousel: the displayed animal's face is the large one, and a tap
    on a face brings that animal onto the stage."""
    faces = []
    for i, c in enumerate(CHARACTERS):
        faces.append(obj("Face%d" % i, [rt(amin=(0, 0.5), pos=(70 + 125 * i, 0), size=(104, 104)),
                                        img(WHITE, sprite="face_" + c["key"]),
                                        {"type": "Button", "transition": "None",
                                         "onClick": [{"target": MENU, "component": "MainMenueManager",
                                                      "op": "ShowCharacter", "arg": i}]}],
                         [obj("Frame", [rt(size=(118, 118)), img(SAND, raycast=False, sprite="ring")])]))
    width = 125 * len(CHARACTERS) + 15
    return obj("CharacterSelectionBottomFaces", [rt(amin=(0, 0), pivot=(0, 0), pos=(60, 40), size=(width, 150)),
                                                 img(BARK + "C8", 60, raycast=False)],
               [obj("CharactersFacesParent", [stretch()], faces)])


def select_button():
    """SELECT, or SELECTED for the animal already chosen: the menu then also shows the
    third child, a star and an underline, so the two read apart without the word."""
    button = text_button("SelectButton", "SelectCharacter", rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(60, 70),
                                                                size=(420, 130)), AMBER, "SELECTED", 58, with_hand=True,
                         also=tutorial_step(9))
    # The word keeps clear of the star at its left.
    label = next(c for c in button["children"] if c["name"] == "Label")
    label["components"][0] = rt(amin=(0, 0), amax=(1, 1), pos=(40, 0), size=(-100, -20))
    button["children"].append(obj("Chosen", [stretch()], [
        obj("Star", [rt(amin=(0, 0.5), pos=(52, 0), size=(64, 64)), img(ink(AMBER), raycast=False, sprite="icon_star")]),
        obj("Underline", [rt(amin=(0.5, 0), pivot=(0.5, 1), pos=(0, -10), size=(300, 12)),
                          img(AMBER, 6, raycast=False)])]))
    return button


def selection_page():
    return obj("CharacterSelectionPanel", [stretch()], [
        round_button("BackFromCharacterSelection", "BackFromCharacterSelection", "icon_left", (0, 1), (110, -95), 120,
                     BARK, send=send),
        info_card(),
        arrow_button("PreviousCharacterButton", "PreviousCharacter", "icon_left", (-240, 40)),
        arrow_button("NextCharacterButton", "NextCharacter", "icon_right", (390, 40), also=tutorial_step(7)),
        face_strip(),
        select_button(),
        obj("CharacterPriceBG", [rt(amin=(1, 0), pivot=(1, 0), pos=(-150, 250), size=(300, 92)), img(BARK + "E6", 46)],
            [obj("Coin", [rt(amin=(0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(70, 70)),
                          img(WHITE, raycast=False, sprite="coin_face")])], active=False),
        obj("CharacterPriceText", [rt(amin=(1, 0), pivot=(1, 0), pos=(-150, 250), size=(210, 92)),
                                   txt("150", 56, SAND, bold=True)], active=False),
        text_button("BuyCharacterButton", "BuyCharacter", rt(amin=(1, 0), pivot=(1, 0), pos=(-80, 70), size=(440, 150)),
                    ORANGE, "BUY", 70, sprite="coin_face", sprite_color=WHITE, with_hand=True,
                    active=False, also=tutorial_step(8)),
        text_button("NextCharacterSelectionButton", "NextOfCharacterSelection",
                    rt(amin=(1, 0), pivot=(1, 0), pos=(-80, 70), size=(440, 150)), LEAF, "NEXT", 70,
                    sprite="icon_next", with_hand=True, also=tutorial_step(10)),
    ], active=False)


def level_button(i, rows):
    """Child 0 the caption, child 1 the lock, child 2 the tutorial's hand: the menu reads them by position."""
    col, row = i % GRID_COLUMNS, i // GRID_COLUMNS
    x = (col - (GRID_COLUMNS - 1) / 2) * 250
    y = (rows - 1) / 2 * 250 - row * 250
    # The menu adds the click that opens the level; the press hides the tutorial's hand.
    o = _level_button(i, (x, y))
    o["components"][2]["onClick"] = hide_hand(LVL + "/Card/LevelsParent/Level%d" % (i + 1))
    return templated(LEVEL_BUTTON, o)


def _level_button(i, pos):
    # The paw badge hangs under the caption so that the lock, drawn after both, covers it.
    return obj("Level%d" % (i + 1), [rt(pos=pos, size=(210, 210)), img(LEAF, 40), {"type": "Button"}], [
        obj("Caption", [rt(amin=(0, 0), amax=(1, 0), pivot=(0.5, 0), pos=(0, 18), size=(-20, 56)),
                        txt("Level %d" % (i + 1), 38, SAND, bold=True, wrap=False)],
            [obj("Paw", [rt(amin=(0.5, 1), pivot=(0.5, 0), pos=(0, 12), size=(100, 100)),
                         img(WHITE, raycast=False, sprite="coin_face")])]),
        obj("Lock", [stretch(), img("#2A1A0CC8", 40, raycast=False)],
            [obj("Icon", [rt(pos=(0, 10), size=(100, 100)), img(SAND + "D0", raycast=False, sprite="icon_lock")])]),
        hand((70, -70)),
    ])


LEVEL_BUTTON = ui_template("level_button", _level_button(0, (0, 0)), ME)


def level_page():
    # One button per level record: a button without a level could only open a scene with nothing in it.
    slots = len(level_records())
    rows = math.ceil(slots / GRID_COLUMNS)
    height = 220 + rows * 250
    return obj("LevelManagerPanel", [stretch(), img(SHADE)], [
        obj("Card", [rt(size=(1400, height)), img(PANEL_CARD, 48)], [
            obj("Title", [rt(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -36), size=(1200, 100)),
                          txt("SELECT LEVEL", 76, AMBER, bold=True)]),
            obj("LevelsParent", [rt(pos=(0, -50), size=(1300, rows * 250))], [level_button(i, rows) for i in range(slots)]),
        ]),
        round_button("BackFromLevelManager", "BackFromLevelManager", "icon_left", (0, 1), (110, -95), 120, BARK,
                     send=send),
    ], active=False)


# --- overlays ---

def not_enough_panel():
    return panel("NotEnoughPanel", "NOT ENOUGH CASH", 980, 620, [
        obj("Hint", [rt(pos=(0, 70), size=(860, 150)),
                    txt("Finish levels and pick up coins to earn cash, or take a gift to get going.", 44, SAND)]),
        text_button("RewardCoins", "RewardCoins", rt(pos=(-200, -150), size=(380, 130)), AMBER, "+100", 60,
                    sprite="coin_face", sprite_color=WHITE),
        text_button("BackFromNotEnoughPanel", "BackFromNotEnoughPanel", rt(pos=(210, -150), size=(340, 130)), BARK,
                    "LATER", 54),
    ])


def welcome_back_panel():
    """The reward for time away: the amount, and a collect button whose coins fly to the counter."""
    return panel("WelcomeBackPanel", "WELCOME BACK!", 980, 640, [
        obj("Hint", [rt(pos=(0, 120), size=(860, 80)), txt("While you were away the pride found", 44, SAND)]),
        obj("Reward", [rt(pos=(0, 10), size=(480, 130)), img(BARK, 60, raycast=False)],
            [obj("Coin", [rt(amin=(0, 0.5), pos=(80, 0), size=(96, 96)), img(WHITE, raycast=False, sprite="coin_face")]),
             obj("Text", [rt(pos=(50, 0), size=(280, 110)), txt("0", 76, AMBER, bold=True)]),
             obj("StartingPosition", [rt(amin=(0, 0.5), pos=(80, 0), size=(10, 10))])]),
        obj("Collect", [rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 50), size=(420, 130)), img(LEAF, 50),
                        {"type": "Button", "onClick": [{"target": "OfflineReward", "component": "OfflineReward",
                                                        "op": "CollectOfflineReward"}]}],
            [obj("Label", [stretch(10), txt("COLLECT", 60, SAND, bold=True)])]),
    ])


def welcome_back_payout():
    """The welcome-back coins, beside the panel rather than in it: the panel closes while they
    are still flying, and they land all the same. Laid over the panel's reward."""
    return cash_effect("WelcomeBackCash", C + "/WelcomeBackPanel/Card/Reward/StartingPosition", ring=(110, 100),
                       pos=(-160, 10), target=C + "/CashCounter/CashTarget")


def prompt_toast():
    # The toast's own height is what the menu tweens (150 shown, -500 away); its art sits above it, under the top bar.
    return obj("PromptMessage", [rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, -500), size=(760, 110))], [
        obj("Background", [rt(pos=(0, 690), size=(760, 110)), img(AMBER + "F0", 55, raycast=False)]),
        obj("Message", [rt(pos=(0, 690), size=(720, 100)), txt("", 46, BARK, bold=True)]),
    ], active=False)


def canvas():
    kids = [main_page(), selection_page(), level_page(), cash_counter(),
            settings_panel(C, send, click=[{"target": MENU, "component": "MainMenueManager", "op": "PlaySound",
                                            "arg": "Button"}]), not_enough_panel(), rate_panel(send, star_command="RateHere"), welcome_back_panel(),
            welcome_back_payout(),
            loading(C + "/LoadingPanel", scene_loader=False, active=False, behind=title_card(), blocks=True),
            prompt_toast()]
    return obj(C, [{"type": "RectTransform"}, {"type": "Canvas", "scaleMode": "Fit", "sortOrder": 0}], kids)


# --- controllers ---

def controllers():
    ui = {"type": "UIManagerMainMenue",
          "MainMenuePanel": MAIN, "SettingsPanel": C + "/SettingsPanel", "CharacterSelectionPanel": SEL,
          "LevelManagerPanel": LVL, "NotEnoughPanel": C + "/NotEnoughPanel", "RateUsPanel": C + "/RateUsPanel",
          "LoadingPanel": C + "/LoadingPanel",
          "Feature1": SEL + "/InfoCard/Feature1", "Feature2": SEL + "/InfoCard/Feature2",
          "Feature3": SEL + "/InfoCard/Feature3",
          "CharacterPriceBG": SEL + "/CharacterPriceBG", "CharacterPriceText": SEL + "/CharacterPriceText",
          "CharacterNameText": SEL + "/InfoCard/CharacterNameText",
          "CharacterSelectionBottomFaces": SEL + "/CharacterSelectionBottomFaces",
          "BuyCharacterButton": SEL + "/BuyCharacterButton",
          "NextCharacterSelectionButton": SEL + "/NextCharacterSelectionButton",
          "NextCharacterButton": SEL + "/NextCharacterButton", "PreviousCharacterButton": SEL + "/PreviousCharacterButton",
          "SelectButton": SEL + "/SelectButton",
          "music": C + "/SettingsPanel/Card/Music", "sound": C + "/SettingsPanel/Card/Sound",
          "vibration": C + "/SettingsPanel/Card/Vibration",
          "PromptMessage": C + "/PromptMessage", "TotalCashText": C + "/CashCounter/TotalCashText"}
    menu = {"type": "MainMenueManager", "gameSettings": "data/game_settings.json",
            "uIManagerMainMenue": "UIManagerMainMenue", "loadingController": C + "/LoadingPanel",
            "tutorialMainMenu": "TutorialMainMenu",
            "AllCharactersInfo": ["data/characters/%s.json" % c["key"] for c in CHARACTERS],
            "LevelsParent": LVL + "/Card/LevelsParent",
            "CharactersFacesParent": SEL + "/CharacterSelectionBottomFaces/CharactersFacesParent"}
    # Cash for time away, shown over the main page.
    offline = {"type": "OfflineReward", "panel": C + "/WelcomeBackPanel", "panelMenu": MAIN,
               "textCash": C + "/WelcomeBackPanel/Card/Reward/Text",
               "cashCollectionControll": C + "/WelcomeBackCash"}
    tutorial = {"type": "TutorialMainMenu", "gameSettings": "data/game_settings.json",
                "BackButtonCharacterSelection": SEL + "/BackFromCharacterSelection",
                "BackButtonLevelManager": LVL + "/BackFromLevelManager"}
    return [obj("UIManagerMainMenue", [ui]), obj(TUTORIAL, [tutorial]), obj(MENU, [menu]),
            obj("OfflineReward", [offline])]


# --- the stage and the view ---

def world():
    kids = [
        dict(obj("Sun", [{"type": "Light", "intensity": 1.15}]), rotation=[42, 215, 0]),
        dict(obj("MenuCamera", [{"type": "Camera", "fieldOfView": 38}]), position=[0.5, 1.9, 6.6], rotation=[8, 180, 0]),
        obj("GraphicsQuality", [{"type": "AutoGraphicsSettings"}]),
        obj("Ground", [{"type": "Terrain", "size": [140, 140], "flatRadius": 18, "height": 3.5, "seed": 5, "texture": "grass"}],
            [obj("Floor", [{"type": "BoxCollider", "size": [40, 1, 40], "center": [0, -0.5, 0]}])]),
        {"name": "Stage", "components": [{"type": "BoxCollider", "size": [3.2, STAGE_TOP, 2.6],
                                          "center": [0, STAGE_TOP / 2, 0]}],
         "children": [part("Rock", (0, 0.02, 0), (3.8, STAGE_TOP * 1.9, 3.2),
                           mesh("Icosphere", "#B8A68A", "rock", flat=True, blob=5)),
                      part("Ledge", (1.7, 0, -0.8), (1.4, 0.45, 1.2), mesh("Icosphere", "#A8967B", "rock", flat=True))]},
    ]
    # A glade behind the stage that frames the animal, and the savanna beyond it.
    spots = [(-9, -8, 1.5), (10.5, -9, 1.6), (-15, -14, 1.7), (17, -15, 1.5), (-6, -26, 1.3), (7, -30, 1.2),
             (-22, -24, 1.8), (24, -26, 1.7), (1, -40, 1.4), (-13, -38, 1.5), (15, -42, 1.5)]
    for i, (x, z, s) in enumerate(spots):
        kids.append(prop("tree", "Tree%d" % i, x, z, s))
    for i, (x, z, s) in enumerate([(-3.2, -2.4, 0.6), (3.4, -3.0, 0.75), (-5.0, 0.6, 0.5), (5.2, 0.2, 0.45)]):
        kids.append(prop("rock", "Rock%d" % i, x, z, s))
    for i, (x, z, s) in enumerate([(-4.4, -4.6, 1.2), (4.6, -5.4, 1.3), (-7.5, -3.0, 1.0), (8.0, -3.6, 1.1),
                                   (0.8, -8.5, 1.4), (-1.8, -7.0, 0.9)]):
        kids.append(prop("bush", "Bush%d" % i, x, z, s))
    return kids


def stage_template(c):
    """The animal as the carousel shows it: on the stage, turned to the camera, not steered by the player."""
    return {"object": {
        "name": c["name"].title().replace(" ", ""),
        "position": [0, STAGE_TOP, 0], "rotation": [0, STAGE_YAW, 0],
        "components": [{"type": "Animator"},
                       {"type": "AnimalController", "playerControlled": False, "startState": c["state"]}],
        "children": [{"template": "templates/animals/models/%s.json" % c["key"], "name": "Model"}]}}


def character_record(i, c):
    f1, f2, f3 = c["features"]
    return {"type": "Character", "fields": {
        "CharacterName": c["name"], "ID": i, "CharacterPrefab": "templates/stage/%s.json" % c["key"],
        "CharacterPrice": c["price"], "CharacterFace": "face_" + c["key"],
        "Feature1": f1, "Feature2": f2, "Feature3": f3}}


def scene():
    """The scene with every widget written out in full."""
    return {"objects": world() + controllers() + [text_size_setting(C), canvas()]}


def main():
    for i, c in enumerate(CHARACTERS):
        write_content("templates/stage/%s.json" % c["key"], stage_template(c))
        write_content("data/characters/%s.json" % c["key"], character_record(i, c))
    write_content("scenes/menu.json", placed(scene()))
    write_templates(ME, write_content)


if __name__ == "__main__":
    main()
