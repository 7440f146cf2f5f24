"""The scene scripts' widget placement: an instance must build what the widget
written out in full would, or the widget stays written out."""
import copy
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts", "content"))

import ui_kit  # noqa: E402
from ui_kit import MARK, WHITE, obj, placed, rt, stretch, txt, ui_template  # noqa: E402


def expand(o, templates):
    """What the game's loader makes of an instance, for the templates in `templates`."""
    if isinstance(o, list):
        return [expand(x, templates) for x in o]
    if not isinstance(o, dict):
        return o
    if o.get("template") in templates:  # other templates (props, animals) stay instances
        t = copy.deepcopy(templates[o["template"]])
        for k in ("name", "active", "tag", "position", "rotation", "scale"):
            if k in o:
                t[k] = o[k]
        for key, values in o.get("fields", {}).items():
            *path, kind = key.split("/")
            target = t
            for name in path:
                target = next(c for c in target["children"] if c["name"] == name)
            next(c for c in target["components"] if c["type"] == kind).update(values)
        t["components"] = t.get("components", []) + o.get("components", [])
        t["children"] = t.get("children", []) + o.get("children", [])
        return expand(t, templates)
    return {k: expand(v, templates) for k, v in o.items() if k != MARK}


def tidy(o):
    """Leaves out what reads the same either way: empty lists and a switched-on flag."""
    if isinstance(o, list):
        return [tidy(x) for x in o]
    if isinstance(o, dict):
        return {k: tidy(v) for k, v in o.items() if v != [] and not (k == "active" and v is True) and k != MARK}
    return o


WIDGET = obj("Widget", [rt(size=(100, 50)), {"type": "Button"}],
             [obj("Label", [stretch(), txt("", 30)])])
FILE = ui_template("test_widget", WIDGET, owner="tests")


def mark(o):
    o[MARK] = FILE
    return o


class PlacedTest(unittest.TestCase):
    def test_cases(self):
        def widget(**change):
            o = copy.deepcopy(WIDGET)
            o["name"] = "Ok"
            for what, value in change.items():
                if what == "text":
                    o["children"][0]["components"][1]["text"] = value
                elif what == "drop_key":
                    del o["components"][0]["pivot"]
                elif what == "deep_child":
                    o["children"][0]["children"] = [obj("Deep", [])]
                elif what == "extra_child":
                    o["children"].append(obj("Extra", []))
                elif what == "child_off":
                    o["children"][0]["active"] = False
                elif what == "off":
                    o["active"] = False
            return mark(o)
        cases = [  # what the widget changes, whether it can be an instance
            ({}, True),
            ({"text": "PLAY", "off": True}, True),
            ({"extra_child": True}, True),
            ({"drop_key": True}, False),    # an instance cannot take a template's key away
            ({"deep_child": True}, False),  # nor add a child below its root
            ({"child_off": True}, False),   # nor switch a child of the template
        ]
        for change, as_instance in cases:
            with self.subTest(change=change):
                full = widget(**change)
                out = placed(full)
                self.assertEqual("template" in out, as_instance, out)
                self.assertEqual(tidy(expand(out, {FILE: WIDGET})), tidy(full))

    def test_the_scenes_instances_build_their_widgets(self):
        import gameplay_scene
        import menu_scene
        for module in (gameplay_scene, menu_scene):
            with self.subTest(scene=module.__name__):
                full = module.scene()
                templates = {f: placed(o) for f, (o, _) in ui_kit.UI_TEMPLATES.items()}
                self.assertEqual(tidy(expand(placed(full), templates)), tidy(full))


def modal_cards(o):
    """(panel, card) of every modal panel under `o`: a dim layer holding a card."""
    for child in o.get("children", o.get("objects", [])):
        if child["name"] == "Card" and any(c.get("color") == ui_kit.SHADE for c in o.get("components", [])):
            yield o["name"], child
        yield from modal_cards(child)


class ModalPanelTest(unittest.TestCase):
    def test_a_modal_panels_card_hides_the_game_behind_it(self):
        # The dim layer lets the game show; through the card a prompt or a board would be read.
        import gameplay_scene
        import menu_scene
        for module in (gameplay_scene, menu_scene):
            cards = list(modal_cards(module.scene()))
            self.assertTrue(cards, module.__name__)
            for name, card in cards:
                with self.subTest(scene=module.__name__, panel=name):
                    color = next(c["color"] for c in card["components"] if c["type"] == "Image")
                    self.assertIn(len(color), (7, 9), color)
                    self.assertTrue(len(color) == 7 or color[7:].upper() == "FF", color)


def luminance(color):
    """The relative luminance of "#RRGGBB" (an alpha after it is left out)."""
    def channel(hex2):
        c = int(hex2, 16) / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(color[i:i + 2]) for i in (1, 3, 5))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def faces(o, path=""):
    """(path, face colour, what is on it, its colour) for each icon and label on a button under `o`."""
    for child in o.get("children", o.get("objects", [])):
        here = path + "/" + child["name"]
        comps = {c["type"]: c for c in child.get("components", [])}
        face = comps.get("Image", {}).get("color")
        if "Button" in comps and face and face[7:9].upper() != "00":  # a see-through button has no face
            for part in child.get("children", []):
                for c in part.get("components", []):
                    # A white icon is a picture in its own colours (a coin), not a tinted shape.
                    if part["name"] in ("Icon", "Label") and c["type"] in ("Image", "Text") and c["color"] != WHITE:
                        yield here, face, part["name"], c["color"]
        yield from faces(child, here)


class ButtonFaceTest(unittest.TestCase):
    # The orange buttons' sand ink (about 2.8:1) is the least that reads on a small
    # screen outdoors; sand on amber (1.75:1) does not.
    LEAST = 2.5

    def test_every_icon_and_label_stands_out_of_its_button(self):
        import gameplay_scene
        import menu_scene
        for module in (gameplay_scene, menu_scene):
            found = list(faces(module.scene()))
            self.assertTrue(any(what == "Icon" for _, _, what, _ in found), module.__name__)
            for path, face, what, color in found:
                with self.subTest(scene=module.__name__, button=path, part=what):
                    self.assertGreaterEqual(contrast(color, face), self.LEAST, (color, face))


if __name__ == "__main__":
    unittest.main()
