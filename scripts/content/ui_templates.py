#!/usr/bin/env python3
"""Writes the widget templates of ui_kit.py to content/templates/ui/: the round and
text buttons, captions, toggles and panel cards that the scenes place as instances.

Run it from the repository root after changing a widget's look:
    python3 scripts/content/ui_templates.py
"""
from content_io import write_content
from ui_kit import write_templates


def main():
    write_templates("ui_templates.py", write_content)


if __name__ == "__main__":
    main()
