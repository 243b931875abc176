#!/usr/bin/env python3
"""Builds the character's and the pet's full-body preview SVGs from their part files.

The joint table below is the same one docs/art-style.md gives for the skeleton, so a
preview that looks right is also a check that the documented pivots fit together.
Run from anywhere: python3 tools/compose_character.py
           python3 tools/compose_character.py --check   (fails when a preview is out of date)
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "assets" / "Sprites"

# bone: (file, pivot in the file's px, parent bone, joint on the parent in the parent's px)
CHARACTER = {
    "torso":     ("Torso.svg",     (65, 112), None,        None),
    "upperLegL": ("UpperLeg.svg",  (22, 14),  "torso",     (42, 104)),
    "upperLegR": ("UpperLeg.svg",  (22, 14),  "torso",     (88, 104)),
    "lowerLegL": ("LowerLeg.svg",  (21, 12),  "upperLegL", (22, 54)),
    "lowerLegR": ("LowerLeg.svg",  (21, 12),  "upperLegR", (22, 54)),
    "footL":     ("Foot.svg",      (22, 8),   "lowerLegL", (21, 54)),
    "footR":     ("Foot.svg",      (22, 8),   "lowerLegR", (21, 54)),
    "upperArmL": ("UpperArm.svg",  (17, 14),  "torso",     (16, 28)),
    "upperArmR": ("UpperArm.svg",  (17, 14),  "torso",     (114, 28)),
    "lowerArmL": ("LowerArm.svg",  (15, 12),  "upperArmL", (17, 68)),
    "lowerArmR": ("LowerArm.svg",  (15, 12),  "upperArmR", (17, 68)),
    "handL":     ("Hand_open.svg", (22, 8),   "lowerArmL", (15, 56)),
    "handR":     ("Hand_open.svg", (22, 8),   "lowerArmR", (15, 56)),
    "head":      ("Head.svg",      (85, 152), "torso",     (65, 14)),
    "eyes":      ("Eyes_open.svg", (50, 20),  "head",      (85, 94)),
    "mouth":     ("Mouth_smile.svg", (25, 15), "head",     (85, 126)),
    "hair":      ("Hair.svg",      (85, 80),  "head",      (85, 70)),
}
CHARACTER_ORDER = ["upperLegL", "upperLegR", "lowerLegL", "lowerLegR", "footL", "footR", "torso", "upperArmL", "upperArmR",
                   "lowerArmL", "lowerArmR", "handL", "handR", "head", "eyes", "mouth", "hair"]

PET = {
    "body":   ("Body.svg",      (80, 130), None,   None),
    "feetL":  ("Foot.svg",      (18, 6),   "body", (52, 126)),
    "feetR":  ("Foot.svg",      (18, 6),   "body", (108, 126)),
    "tail":   ("Tail.svg",      (6, 30),   "body", (150, 96)),
    "earL":   ("Ear.svg",       (20, 50),  "body", (46, 30)),
    "earR":   ("Ear.svg",       (20, 50),  "body", (114, 30)),
    "eyes":   ("Eyes_open.svg", (40, 14),  "body", (80, 68)),
    "mouth":  ("Mouth_smile.svg", (14, 8), "body", (80, 92)),
}
PET_ORDER = ["tail", "earL", "earR", "feetL", "feetR", "body", "eyes", "mouth"]


def inner(path, suffix):
    text = path.read_text()
    body = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S)
    body = re.sub(r"</svg>\s*$", "", body).strip()
    # Parts used twice must not share clip ids.
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{m.group(1)}-{suffix}"', body)
    return re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{m.group(1)}-{suffix})", body)


STALE = []
CHECK_ONLY = False


def compose(folder, bones, order, root_at, pose, size, out):
    """pose: bone -> dict(rot=deg, file=override, mirror=bool, dy=px)."""
    def chain(name):
        file, pivot, parent, joint = bones[name]
        p = pose.get(name, {})
        rot = p.get("rot", 0)
        mx = " scale(-1 1)" if p.get("mirror") else ""
        if parent is None:
            base = f"translate({root_at[0]} {root_at[1] + p.get('dy', 0)})"
        else:
            base = chain(parent) + f" translate({joint[0]} {joint[1] + p.get('dy', 0)})"
        return base + f" rotate({rot}){mx} translate({-pivot[0]} {-pivot[1]})"

    # A child's chain must not carry the parent's own mirror, only its placement.
    parts = []
    for name in order:
        file = pose.get(name, {}).get("file", bones[name][0])
        parts.append(f'<g transform="{chain(name)}">{inner(folder / file, name)}</g>')
    w, h = size
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
           + "\n".join(parts) + "\n</svg>\n")
    target = folder / out
    if CHECK_ONLY:
        if not target.exists() or target.read_text() != svg:
            STALE.append(target)
        return
    target.write_text(svg)


def main():
    ch = ROOT / "Character"
    size = (300, 440)
    root = (150, 312)
    feet = {"footL": {"mirror": True}, "handR": {"mirror": True}}
    compose(ch, CHARACTER, CHARACTER_ORDER, root, {
        **feet, "upperArmL": {"rot": 12}, "upperArmR": {"rot": -12},
        "lowerArmL": {"rot": -6}, "lowerArmR": {"rot": 6},
    }, size, "Pose_idle.svg")
    compose(ch, CHARACTER, CHARACTER_ORDER, (150, 300), {
        **feet, "upperArmL": {"rot": 145}, "upperArmR": {"rot": -145},
        "lowerArmL": {"rot": 25}, "lowerArmR": {"rot": -25},
        "upperLegL": {"rot": 8}, "upperLegR": {"rot": -8},
        "eyes": {"file": "Eyes_happy.svg"}, "mouth": {"file": "Mouth_open.svg"},
    }, size, "Pose_happy.svg")
    compose(ch, CHARACTER, CHARACTER_ORDER, root, {
        **feet, "upperArmL": {"rot": 4}, "upperArmR": {"rot": -4},
        "head": {"rot": 10, "dy": 6},
        "eyes": {"file": "Eyes_sad.svg"}, "mouth": {"file": "Mouth_sad.svg"},
    }, size, "Pose_sad.svg")
    pet = ROOT / "Pet"
    if (pet / "Body.svg").exists():
        compose(pet, PET, PET_ORDER, (100, 150), {"feetL": {"mirror": True}, "earL": {"rot": -12},
                                                  "earR": {"rot": 12}}, (200, 170), "Pet_idle.svg")


if __name__ == "__main__":
    CHECK_ONLY = sys.argv[1:] == ["--check"]
    main()
    for path in STALE:
        print(f"{path}: out of date with its parts; run tools/compose_character.py", file=sys.stderr)
    sys.exit(1 if STALE else 0)
