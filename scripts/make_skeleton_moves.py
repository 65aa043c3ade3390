#!/usr/bin/env python3
"""Gives every skeleton under LevelRes/Skeletons/ that has no slots of its own a body and moves.

The body is one slot on the root bone (added when the skeleton has none) showing the skeleton's
own picture (Sprites/<name>.svg, "<name>_<skin>" for a skin) in the skeleton's box. Each
animation without keys gets keys on the root by what its name says it does: a resting loop
breathes, an entrance ("RC") springs up from small, a trigger or a burst pops, a flight sways,
a stop holds still. Every move but the entrance starts and ends at rest, so a picture whose
animation has ended stands as it was set up. Only turns and scales are keyed: the skeleton's
units differ between the board (world units) and the interface (layout units).

Run it again after adding a skeleton or an animation; it leaves authored slots and keys alone,
and writes nothing when nothing changes."""
import json
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "LevelRes", "Skeletons")


def r(x):
    return round(x, 3)


def kind(name):
    n = name.lower()
    if re.search(r"(^|_)tz($|_)", n) and "xh" not in n:
        return "still"
    if re.search(r"fei|fly", n):
        return "fly"
    if re.search(r"(^|_|\d)rc\d*($|_)|open|jump|chu(xian)?$", n):
        return "enter"
    if re.search(r"xh|huxi|idle|wait|xunhuan|loop|dj", n):
        return "rest"
    if re.search(r"lose|fh|sh_|fail", n):
        return "droop"
    return "pop"


def keys(k, d):
    """Root keys for a move of kind k lasting d seconds."""
    if d <= 0 or k == "still":
        return None
    if k == "rest":
        return {"scale": [[0, 1, 1], [r(d / 2), 1.03, 0.97], [r(d), 1, 1]]}
    if k == "fly":
        return {"rotate": [[0, 0], [r(d / 4), 6], [r(3 * d / 4), -6], [r(d), 0]],
                "scale": [[0, 1, 1], [r(d / 2), 1.04, 1.04], [r(d), 1, 1]]}
    if k == "enter":
        return {"scale": [[0, 0.3, 0.3], [r(d * 0.45), 1.12, 1.12], [r(d * 0.7), 0.96, 0.96],
                          [r(d * 0.85), 1, 1]]}
    if k == "droop":
        return {"rotate": [[0, 0], [r(d * 0.3), -8], [r(d * 0.6), 5], [r(d), 0]],
                "scale": [[0, 1, 1], [r(d * 0.3), 1.04, 0.92], [r(d), 1, 1]]}
    return {"scale": [[0, 1, 1], [r(d * 0.25), 1.12, 0.9], [r(d * 0.5), 0.94, 1.08],
                      [r(d * 0.75), 1.02, 0.98], [r(d), 1, 1]]}


def dump(v, indent=0):
    """JSON with key lists on one line each."""
    pad = " " * indent
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [f'{pad} {json.dumps(k, ensure_ascii=False)}: {dump(x, indent + 1)}'
                 for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v) or all(
                isinstance(x, list) for x in v):
            return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
        return "[\n" + ",\n".join(pad + " " + dump(x, indent + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v, ensure_ascii=False)


def main():
    changed = 0
    for f in sorted(os.listdir(ROOT)):
        if not f.endswith(".json"):
            continue
        path = os.path.join(ROOT, f)
        with open(path, encoding="utf-8") as fh:
            text = fh.read()
        d = json.loads(text)
        name = d.get("name", f[:-5])
        if not d.get("slots"):
            bones = d.setdefault("bones", [])
            if not any(b.get("name") == "root" for b in bones):
                bones.insert(0, {"name": "root"})
            d["slots"] = [{"name": "body", "bone": "root", "attachment": name}]
        anims = d.get("animations", {})
        if isinstance(anims, dict):
            for an, a in list(anims.items()):
                if isinstance(a, (int, float)):
                    a = anims[an] = {"duration": a}
                if "bones" in a or "slots" in a:
                    continue
                k = keys(kind(an), a.get("duration", 0))
                if k:
                    a["bones"] = {"root": k}
        out = dump(d) + "\n"
        if out != text:
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(out)
            changed += 1
    print(f"{changed} skeletons written in {os.path.normpath(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
