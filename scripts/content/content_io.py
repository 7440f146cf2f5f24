"""Writes generated content files the way the game's content folder keeps them."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def write_content(relative_path, data):
    """Writes `data` as indented JSON to content/<relative_path>."""
    out = os.path.join(ROOT, "content", relative_path)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", out)
