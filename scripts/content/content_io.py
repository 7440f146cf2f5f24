"""Writes generated content files the way the game's content folder keeps them:
compact JSON (a value that fits on one line stays on one line) whose first line
names the script that made it, so nobody edits a file the next run overwrites."""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Where the files go: content/ unless JP_CONTENT_OUT names another folder (the check
# that the committed files are what the scripts make writes them aside).
OUT = os.environ.get("JP_CONTENT_OUT") or os.path.join(ROOT, "content")
WIDTH = 140


def generator():
    """The running script, as the header names it."""
    main = os.path.abspath(sys.modules["__main__"].__file__)
    return os.path.relpath(main, ROOT).replace(os.sep, "/")


def header_text(script):
    return "made by %s: change the script and run it, not this file" % script


def compact(value, indent=0):
    one = json.dumps(value)
    if len(one) + indent <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return one
    pad = " " * (indent + 1)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + compact(v, indent + 1) for v in value) + "\n" + " " * indent + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k) + ": " + compact(v, indent + 1) for k, v in value.items()) + \
        "\n" + " " * indent + "}"


def write_content(relative_path, data):
    """Writes the object `data` to content/<relative_path>, its first key the header."""
    text = compact(data)
    if text.startswith("{\n"):
        text = text[2:]
    else:  # a small object on one line
        text = " " + text[1:]
    head = '{"generated": %s,' % json.dumps(header_text(generator()))
    out = os.path.join(OUT, relative_path)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write(head + "\n" + text + "\n")
    print("wrote", out)


def level_records():
    """The level records content/data/levels/level0.json, level1.json, ... that exist, in order."""
    records = []
    while os.path.exists(os.path.join(ROOT, "content", "data", "levels", "level%d.json" % len(records))):
        records.append("data/levels/level%d.json" % len(records))
    return records
