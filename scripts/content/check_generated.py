#!/usr/bin/env python3
"""Fails when a generated content file is not what its script makes today.

Runs every generator in scripts/content/ (a script with a main) into a scratch
folder and compares each file it writes with the committed one under content/;
a committed file whose first line names a script that no longer writes it fails
too. Prints the files that differ and the command that brings them up to date.

    python3 scripts/content/check_generated.py
"""
import difflib
import glob
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONTENT = os.path.join(ROOT, "content")


def generators():
    for path in sorted(glob.glob(os.path.join(HERE, "*.py"))):
        with open(path) as f:
            if path != os.path.abspath(__file__) and 'if __name__ == "__main__":' in f.read():
                yield path


def made_by(path):
    """The script a content file's first line names, or None."""
    with open(path) as f:
        first = f.readline()
    if not first.startswith('{"generated": '):
        return None
    try:
        text = json.loads(first[len('{"generated": '):].rstrip().rstrip(","))
    except ValueError:
        return None
    return text.split(":")[0].replace("made by ", "")


def main():
    problems = []
    written = set()
    for script in generators():
        rel_script = os.path.relpath(script, ROOT)
        with tempfile.TemporaryDirectory() as out:
            run = subprocess.run([sys.executable, script], cwd=HERE, env=dict(os.environ, JP_CONTENT_OUT=out, PYTHONDONTWRITEBYTECODE="1"),
                                 capture_output=True, text=True)
            if run.returncode != 0:
                problems.append("%s failed:\n%s" % (rel_script, run.stderr))
                continue
            for made in sorted(glob.glob(os.path.join(out, "**", "*"), recursive=True)):
                if os.path.isdir(made):
                    continue
                rel = os.path.relpath(made, out)
                written.add(rel)
                committed = os.path.join(CONTENT, rel)
                with open(made) as f:
                    new = f.read()
                old = open(committed).read() if os.path.exists(committed) else ""
                if new != old:
                    diff = difflib.unified_diff(old.splitlines(), new.splitlines(), "content/" + rel + " (committed)",
                                                "content/" + rel + " (made now)", lineterm="", n=1)
                    shown = list(diff)[:30]
                    problems.append("content/%s is not what %s makes; run: python3 %s\n%s" %
                                    (rel, rel_script, rel_script, "\n".join(shown)))
    for path in sorted(glob.glob(os.path.join(CONTENT, "**", "*.json"), recursive=True)):
        rel = os.path.relpath(path, CONTENT)
        script = made_by(path)
        if script and rel not in written:
            problems.append("content/%s says %s made it, but that script no longer writes it" % (rel, script))
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    print("every generated file under content/ is what its script makes (%d files)" % len(written))
    return 0


if __name__ == "__main__":
    sys.exit(main())
