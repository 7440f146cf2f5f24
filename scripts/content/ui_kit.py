"""The look shared by every scene script: the palette, the UI building blocks
(rect transforms, images, labels, objects) and the widgets that the gameplay,
menu and start-up scenes have in common (buttons, toggles, panels, the settings
and rate-us panels, the cash payout, the loading screen and title card).

Scene scripts import from here, never from one another.
"""
import math

# --- palette (warm savanna) ---
SAND = "#F4E7C5"
AMBER = "#E8A33D"
ORANGE = "#D9692B"
LEAF = "#4B7027"  # dark enough that sand text on it reads as on the bark buttons
DEEP = "#2E4A1F"
BARK = "#5B3A1E"
RED = "#B83A2A"
SHADE = "#1B120670"
# A modal panel's card hides what is behind it; only the dim layer around it lets the game show.
PANEL_CARD = "#4A2F17"
CARD = PANEL_CARD + "F2"  # the boards and hints laid over play
WHITE = "#FFFFFF"

GM = "GameManager"  # the gameplay scene's command dispatcher


def rt(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(margin=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [-2 * margin, -2 * margin]}


def img(color, radius=0, raycast=True, sprite=None, **extra):
    c = {"type": "Image", "color": color}
    if radius:
        c["cornerRadius"] = radius
    if not raycast:
        c["raycastTarget"] = False
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


# The rim of a label drawn straight over the world (no plate behind it).
OUTLINE = 3


def txt(text, size=44, color=SAND, align="MiddleCenter", bold=False, wrap=True, outline=0):
    c = {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align}
    if bold:
        c["bold"] = True
    if not wrap:
        c["wrapping"] = False
    if outline:
        c["outline"] = outline
    return c


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def command(cmd):
    return [{"target": GM, "component": "GameManager", "op": "ButtonsClicked", "arg": cmd}]


def ink(color):
    """The colour of a label or an icon on a button of `color`: bark on the light amber, sand on the rest."""
    return BARK if color == AMBER else SAND


def label(text, size=44, color=SAND, bold=True, margin=10):
    return obj("Label", [stretch(margin), txt(text, size, color, bold=bold)])


def icon(sprite, size=70, color=SAND, pos=(0, 0)):
    return obj("Icon", [rt(size=(size, size), pos=pos), img(color, raycast=False, sprite=sprite)])


# --- widget templates ---
# The widgets every scene repeats are templates under content/templates/ui/
# (ui_templates.py writes the shared ones, a scene script those only it uses).
# A widget built here is marked with its template,
# and placed() turns each marked object of a finished scene into an instance that
# lists only what differs from the template; one that a template cannot express
# (a part missing, a child added deep inside) stays written out in full.
UI_TEMPLATES = {}  # file: (object, the script that writes it)
MARK = "__template"


def ui_template(name, o, owner="ui_templates.py"):
    file = "templates/ui/%s.json" % name
    UI_TEMPLATES[file] = (o, owner)
    return file


def write_templates(owner, write):
    """Writes, through `write(file, data)`, the templates that `owner` writes; call it after
    building the scene, which registers the templates that depend on its layout."""
    for file, (o, by) in sorted(UI_TEMPLATES.items()):
        if by == owner:
            write(file, {"object": placed(o)})  # a template may place other templates


def templated(file, o):
    o[MARK] = file
    return o


def _diff(t, o, path, fields, extra):
    """Adds to `fields` what object `o` sets differently from template object `t`;
    False when `o` cannot be an instance of `t`. Components and children beyond
    the template's are allowed on the instance itself only (`extra` is then a dict)."""
    if any(o.get(k) != t.get(k) for k in ("active", "position", "rotation", "scale", "tag")) and path:
        return False
    tc, oc = t.get("components", []), o.get("components", [])
    if len(oc) < len(tc) or (len(oc) > len(tc) and extra is None):
        return False
    for i, c in enumerate(tc):
        if oc[i]["type"] != c["type"] or any(k not in oc[i] for k in c):
            return False
        changed = {k: v for k, v in oc[i].items() if k != "type" and c.get(k) != v}
        if changed:
            # A key addresses the first component of its type on the object.
            if any(x["type"] == c["type"] for x in tc[:i]):
                return False
            fields[path + c["type"]] = changed
    tk, ok = t.get("children", []), o.get("children", [])
    if len(ok) < len(tk) or (len(ok) > len(tk) and extra is None):
        return False
    for a, b in zip(tk, ok):
        if a["name"] != b.get("name") or not _diff(a, _plain(b), path + a["name"] + "/", fields, None):
            return False
    if extra is not None:
        extra["components"] = oc[len(tc):]
        extra["children"] = ok[len(tk):]
    return True


def _plain(o):
    return {k: v for k, v in o.items() if k != MARK}


def placed(o):
    """`o` (an object, a list, or a file's dict) with every marked widget made an instance."""
    if isinstance(o, list):
        return [placed(x) for x in o]
    if not isinstance(o, dict):
        return o
    if MARK in o:
        file, plain = o[MARK], _plain(o)
        t = UI_TEMPLATES[file][0]
        fields, extra = {}, {}
        if _diff(t, plain, "", fields, extra):
            inst = {"template": file, "name": plain["name"]}
            for k in ("tag", "active", "position", "rotation", "scale"):
                if k in plain and plain[k] != t.get(k):
                    inst[k] = plain[k]
                elif k in t and k not in plain:
                    break
            else:
                if fields:
                    inst["fields"] = fields
                if extra["components"]:
                    inst["components"] = placed(extra["components"])
                if extra["children"]:
                    inst["children"] = placed(extra["children"])
                return inst
        o = plain
    return {k: placed(v) for k, v in o.items()}


def button(name, cmd, rect, color=LEAF, text=None, sprite=None, radius=40, text_size=44, active=True, extra=None,
           also=None, first=None, send=command):
    """`send` turns the command into the click's calls (another scene's dispatcher); `first` and
    `also` are further calls before and after it."""
    children = []
    if sprite:
        children.append(icon(sprite, size=min(rect["sizeDelta"]) * 0.55, color=ink(color)))
    if text:
        children.append(label(text, text_size, ink(color)))
    comps = [rect, img(color, radius), {"type": "Button", "onClick": (first or []) + send(cmd) + (also or [])}]
    o = obj(name, comps, children + (extra or []), active)
    return templated(TEXT_BUTTON if text else ICON_BUTTON, o) if bool(text) != bool(sprite) else o


def round_button(name, cmd, sprite, amin, pos, size=150, color=LEAF, active=True, caption=None, send=command):
    return templated(ROUND_BUTTON, obj(name, [rt(amin=amin, pivot=(0.5, 0.5), pos=pos, size=(size, size)),
                                              img(color, size / 2), {"type": "Button", "onClick": send(cmd)}],
                                       round_face(sprite, size, color, caption), active))


def round_face(sprite, size, color, caption=None):
    """What a round button of `color` shows: its icon, and the word under it when it has one."""
    kids = [icon(sprite, size=size * 0.5, color=ink(color))]
    if caption:
        kids.append(button_caption(caption, size))
    return kids


def button_caption(caption, size):
    """The word under a round button."""
    return templated(CAPTION, obj("Caption", [rt(amin=(0.5, 0), pivot=(0.5, 1), pos=(0, -4), size=(size + 60, 44)),
                                              txt(caption, 30, SAND, bold=True, outline=OUTLINE)]))


def toggle(name, cmd, title, pos, path, send=command):
    return templated(TOGGLE, _toggle(name, title, pos, path, send(cmd)))


def _toggle(name, title, pos, path, calls):
    return obj(name, [rt(pos=pos, size=(620, 110)), img(DEEP, 55),
                      {"type": "Toggle", "isOn": True, "graphic": path + "/Knob/On",
                       "onValueChanged": calls}],
               [obj("Title", [rt(amin=(0, 0), amax=(0.7, 1), pivot=(0, 0.5), pos=(40, 0), size=(0, 0)),
                              txt(title, 46, SAND, "MiddleLeft", bold=True)]),
                obj("Knob", [rt(amin=(1, 0.5), pivot=(1, 0.5), pos=(-20, 0), size=(150, 76)), img(BARK, 38, raycast=False)],
                    [obj("On", [rt(amin=(1, 0.5), pivot=(1, 0.5), pos=(-6, 0), size=(64, 64)),
                                img(AMBER, 32, raycast=False)])])])


def panel(name, title, width, height, children, active=False, title_color=AMBER):
    """A full-screen dim layer with a centred card; it blocks presses to the game."""
    card = obj("Card", [rt(size=(width, height)), img(PANEL_CARD, 48)],
               [obj("Title", [rt(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(width - 80, 100)),
                              txt(title, 72, title_color, bold=True)])] + children)
    return obj(name, [stretch(), img(SHADE)], [templated(CARD_TEMPLATE, card)], active)


# The templates, each the widget in its most common form.
ROUND_BUTTON = ui_template("round_button", obj("RoundButton", [
    rt(size=(150, 150)), img(LEAF, 75), {"type": "Button"}], [icon("icon_star", 75)]))
CAPTION = ui_template("caption", obj("Caption", [
    rt(amin=(0.5, 0), pivot=(0.5, 1), pos=(0, -4), size=(210, 44)), txt("", 30, SAND, bold=True, outline=OUTLINE)]))
TEXT_BUTTON = ui_template("text_button", obj("TextButton", [
    rt(size=(420, 120)), img(LEAF, 40), {"type": "Button"}], [label("", 44)]))
ICON_BUTTON = ui_template("icon_button", obj("IconButton", [
    rt(size=(100, 100)), img(RED, 50), {"type": "Button"}], [icon("icon_close", 55)]))
TOGGLE = ui_template("toggle", _toggle("Toggle", "", (0, 0), "Toggle", []))
CARD_TEMPLATE = ui_template("card", obj("Card", [rt(size=(900, 700)), img(PANEL_CARD, 48)], [
    obj("Title", [rt(amin=(0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(820, 100)), txt("", 72, AMBER, bold=True)])]))


# --- the flying-cash payout ---
CASH_PIECES = 10
CASH_PIECE_SIZE = 58


def cash_coin(name, pos):
    return obj(name, [rt(pos=pos, size=(CASH_PIECE_SIZE, CASH_PIECE_SIZE)),
                      img(WHITE, raycast=False, sprite="coin_face")], active=False)


CASH_COIN = ui_template("cash_coin", cash_coin("Coin", (0, 0)))


def cash_effect(name, start, ring, pos, extra=None, target="Canvas/GamePlay/CashCounter/CashTarget"):
    """A cash payout: its children are the coins, laid out on an ellipse (`ring`:
    the two radii) around the effect's own point; they burst out of `start` and
    fly to the cash counter. The first coin sits at the top and the rest follow
    clockwise, so the coins leave the ring in a sweep."""
    rx, ry = ring
    pieces = []
    for i in range(CASH_PIECES):
        a = math.pi / 2 - 2 * math.pi * i / CASH_PIECES
        pieces.append(templated(CASH_COIN, cash_coin("Cash%d" % i, (round(rx * math.cos(a)), round(ry * math.sin(a))))))
    comps = [rt(pos=pos, size=(10, 10)),
             {"type": "CashCollectionControll", "StartingPosition": start,
              "TargetPosition": target},
             {"type": "AudioSource", "clip": "Coin", "volume": 0.8}] + (extra or [])
    return obj(name, comps, pieces, active=False)


TEXT_SIZES = ("Small", "Normal", "Large")
TEXT_SIZE = "TextSize"  # the object of each scene that applies and stores the text size


def text_size_setting(parent):
    """The object that applies the stored text size when its scene starts; the settings
    panel's size choices call it, and it marks the chosen one."""
    S = parent + "/SettingsPanel/Card/TextSize"
    return obj(TEXT_SIZE, [{"type": "TextSizeSetting", "Marks": [S + "/%s/Mark" % n for n in TEXT_SIZES]}])


def _text_size_row(click):
    """Three choices; the chosen one is underlined and framed, so it reads without its colour."""
    def choice(i, name):
        call = {"target": TEXT_SIZE, "component": "TextSizeSetting", "op": "SetTextSize", "arg": i}
        return obj(name, [rt(amin=(0, 0.5), pivot=(0, 0.5), pos=(230 + 130 * i, 0), size=(120, 96)), img(BARK, 24),
                          {"type": "Button", "onClick": click + [call]}], [
            obj("Mark", [stretch()], [
                obj("Frame", [stretch(-6), img(AMBER, 30, raycast=False)]),
                obj("Fill", [stretch(), img(LEAF, 24, raycast=False)]),
                obj("Underline", [rt(amin=(0.5, 0), pivot=(0.5, 1), pos=(0, -12), size=(84, 10)),
                                  img(AMBER, 5, raycast=False)])], active=i == 1),
            obj("Label", [stretch(6), txt("A", (34, 46, 60)[i], SAND, bold=True, wrap=False)])])
    return obj("TextSize", [rt(pos=(0, -150), size=(620, 110)), img(DEEP, 55)],
               [obj("Title", [rt(amin=(0, 0), amax=(0.4, 1), pivot=(0, 0.5), pos=(40, 0), size=(0, 0)),
                              txt("Text", 46, SAND, "MiddleLeft", bold=True)])] +
               [choice(i, n) for i, n in enumerate(TEXT_SIZES)])


def settings_panel(parent, send=command, click=()):
    """The music, sound and vibration toggles, the text size, and the rate-us and privacy
    buttons; `click` are the calls that sound a press of a text size choice."""
    S = parent + "/SettingsPanel/Card"
    return panel("SettingsPanel", "SETTINGS", 900, 1000, children=[
        toggle("Music", "Music", "Music", (0, 250), S + "/Music", send),
        toggle("Sound", "Sound", "Sound", (0, 130), S + "/Sound", send),
        toggle("Vibration", "Vibration", "Vibration", (0, 10), S + "/Vibration", send),
        _text_size_row(list(click)),
        button("RateUs", "RateUs", rt(pos=(-160, -280), size=(280, 100)), AMBER, text="RATE US", text_size=40,
               send=send),
        button("Privacy", "PrivacyPolicy", rt(pos=(160, -280), size=(280, 100)), BARK, text="PRIVACY", text_size=40,
               send=send),
        button("BackFromSettings", "BackFromSettings", rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 36), size=(420, 110)),
               LEAF, text="BACK", text_size=52, send=send),
    ])


def rate_panel(send=command, star_command=None):
    """Five stars (buttons sending `star_command` when given), rate now, later and more games."""
    def star(i):
        comps = [rt(amin=(0, 0.5), pos=(60 + 120 * i, 0), size=(100, 100))]
        if star_command:
            comps += [img(AMBER, sprite="icon_star"), {"type": "Button", "onClick": send(star_command)}]
        else:
            comps.append(img(AMBER, raycast=False, sprite="icon_star"))
        return obj("Star%d" % i, comps)
    return panel("RateUsPanel", "ENJOYING THE PRIDE?", 1000, 600, [
        obj("Stars", [rt(pos=(0, 70), size=(600, 110))], [star(i) for i in range(5)]),
        button("RateOnStore", "RateOnStore", rt(pos=(-200, -140), size=(360, 120)), LEAF, text="RATE NOW", text_size=46,
               send=send),
        button("CloseRateUsPanel", "CloseRateUsPanel", rt(pos=(200, -140), size=(360, 120)), BARK, text="LATER",
               text_size=46, send=send),
        button("MoreGames", "MoreGames", rt(amin=(0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(360, 70)), "#00000000",
               text="more games", text_size=34, send=send),
    ])


LOADER = "Canvas/Loading"


def title_card():
    return [
        obj("Backdrop", [stretch(), img(DEEP, raycast=False)]),
        obj("Sun", [rt(amin=(0.5, 0.5), pos=(0, 170), size=(520, 520)),
                    img(AMBER + "55", sprite="soft_circle", raycast=False)]),
        obj("Title", [rt(amin=(0.5, 0.5), pos=(0, 170), size=(1400, 200)),
                      txt("JUNGLE PRIDE", 150, AMBER, bold=True, outline=OUTLINE)]),
        obj("Tagline", [rt(amin=(0.5, 0.5), pos=(0, 40), size=(1400, 80)),
                        txt("Lead the pride through the jungle", 52, SAND, outline=OUTLINE)]),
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
