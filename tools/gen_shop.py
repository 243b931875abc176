#!/usr/bin/env python3
"""Generates the cosmetic catalogue: hats, skins and vehicles, their icons, their
catalogue assets, and the parts of Pip's skeleton that draw them.

  tools/gen_shop.py           write everything (idempotent)
  tools/gen_shop.py --check   exit 1 when a generated file differs from what is committed

Writes:
  assets/Sprites/Shop/Hats/<Name>.svg         hats, drawn over the top of the hair
  assets/Sprites/Shop/Vehicles/<Name>.svg     vehicles, side view, ground at the bottom
  assets/Sprites/Character/Skins/<Name>/*.svg  recoloured shirt and trousers (Blue and Green are hand-made)
  assets/Shop/HatReward/<Id>.svg              the 200 x 200 reward icons
  assets/Data/Shop/<Kind>_<Id>.json, assets/Data/Shop/Catalogue.json (data, not templates)
  assets/Skeletons/Pip.json                   only between the "shop:" marker comments

Pip's skeleton is hand-written with comments, so the generated parts live between
marker lines; everything outside them is left exactly as it is.
"""
import json
import re
import sys

from svgkit import ASSETS, OUT, P, STROKE, svg, sync


# ------------------------------------------------------------------ hats
# Each hat is drawn in a 180 x 130 box; the brim (where it meets the hair) is at y = 112.
HAT_W, HAT_H, HAT_BRIM = 180, 130, 112


def hat_cap(c, a):
    m, s = P[c]
    return (f'<path d="M40 112Q38 46 90 42Q142 46 140 112Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M48 106Q48 54 88 50Q122 54 126 84Q110 60 84 62Q58 70 56 106Z" fill="{m}"/>\n'
            f'<path d="M126 112Q160 108 172 118Q150 124 120 120Z" fill="{P[a][0]}" {STROKE}/>\n'
            f'<path d="M40 112H140" {STROKE}/>\n<circle cx="90" cy="42" r="8" fill="{P[a][0]}" {STROKE}/>\n'
            f'<ellipse cx="70" cy="66" rx="10" ry="6" fill="#fff" opacity=".5"/>\n')


def hat_beanie(c, a):
    m, s = P[c]
    return (f'<path d="M34 100Q34 36 90 34Q146 36 146 100Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M42 96Q44 44 88 42Q126 44 132 80Q112 54 84 56Q56 64 52 96Z" fill="{m}"/>\n'
            f'<path d="M62 50V96M90 42V96M118 50V96" stroke="{s}" stroke-width="6" stroke-linecap="round"/>\n'
            f'<rect x="28" y="92" width="124" height="26" rx="12" fill="{P[a][0]}" {STROKE}/>\n'
            f'<circle cx="90" cy="24" r="16" fill="{P[a][0]}" {STROKE}/>\n'
            f'<circle cx="85" cy="19" r="5" fill="#fff" opacity=".5"/>\n')


def hat_top(c, a):
    m, s = P[c]
    return (f'<rect x="52" y="10" width="76" height="96" rx="10" fill="{s}" {STROKE}/>\n'
            f'<rect x="57" y="14" width="56" height="88" rx="8" fill="{m}"/>\n'
            f'<rect x="52" y="78" width="76" height="18" fill="{P[a][0]}" {STROKE}/>\n'
            f'<rect x="22" y="102" width="136" height="18" rx="9" fill="{m}" {STROKE}/>\n'
            f'<path d="M66 24V66" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity=".45"/>\n')


def hat_party(c, a):
    m, s = P[c]
    return (f'<path d="M90 14L138 114H42Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M90 22L124 104H52Z" fill="{m}"/>\n'
            f'<path d="M74 56L104 70M64 80L116 100" stroke="{P[a][0]}" stroke-width="9" stroke-linecap="round"/>\n'
            f'<path d="M42 114H138" {STROKE}/>\n'
            f'<circle cx="90" cy="14" r="13" fill="{P[a][0]}" {STROKE}/>\n')


def hat_crown(c, a):
    m, s = P["yellow"]
    return (f'<path d="M30 112L24 40L60 72L90 24L120 72L156 40L150 112Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M38 100L34 56L60 82L90 38L116 80L144 56L138 100Z" fill="{m}"/>\n'
            f'<rect x="30" y="94" width="120" height="20" rx="8" fill="{s}" {STROKE}/>\n'
            f'<circle cx="90" cy="76" r="11" fill="{P[c][0]}" {STROKE}/>\n'
            f'<circle cx="56" cy="104" r="6" fill="{P[a][0]}"/><circle cx="90" cy="104" r="6" fill="{P[a][0]}"/>'
            f'<circle cx="124" cy="104" r="6" fill="{P[a][0]}"/>\n'
            f'<circle cx="24" cy="40" r="7" fill="{m}" {STROKE}/><circle cx="90" cy="24" r="7" fill="{m}" {STROKE}/>'
            f'<circle cx="156" cy="40" r="7" fill="{m}" {STROKE}/>\n')


def hat_cowboy(c, a):
    m, s = P[c]
    return (f'<path d="M8 96Q30 116 90 116Q150 116 172 96Q168 126 90 126Q12 126 8 96Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M46 106Q40 40 62 34Q76 42 90 34Q104 42 118 34Q140 40 134 106Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M54 100Q50 48 64 42Q78 50 90 42Q104 50 114 44Q124 60 122 100Z" fill="{m}"/>\n'
            f'<path d="M48 90Q90 100 132 90L134 104Q90 114 46 104Z" fill="{P[a][0]}" {STROKE}/>\n')


def hat_wizard(c, a):
    m, s = P[c]
    return (f'<path d="M44 110Q70 60 84 8Q110 30 120 36Q104 40 102 48Q118 80 136 110Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M54 102Q76 60 86 20Q96 34 108 38Q94 44 94 52Q104 80 118 102Z" fill="{m}"/>\n'
            f'<path d="M86 62L90 72L100 72L92 78L95 88L86 82L77 88L80 78L72 72L82 72Z" fill="{P[a][0]}" {STROKE}/>\n'
            f'<ellipse cx="90" cy="112" rx="80" ry="12" fill="{m}" {STROKE}/>\n')


def hat_chef(c, a):
    m, s = P["white"]
    return (f'<circle cx="56" cy="52" r="28" fill="{s}" {STROKE}/><circle cx="124" cy="52" r="28" fill="{s}" {STROKE}/>'
            f'<circle cx="90" cy="38" r="32" fill="{s}" {STROKE}/>\n'
            f'<rect x="48" y="50" width="84" height="40" fill="{s}"/>\n'
            f'<circle cx="86" cy="34" r="26" fill="{m}"/><circle cx="54" cy="50" r="22" fill="{m}"/>'
            f'<circle cx="120" cy="50" r="20" fill="{m}"/>\n'
            f'<rect x="44" y="74" width="92" height="42" rx="8" fill="{m}" {STROKE}/>\n'
            f'<path d="M44 100H136" stroke="{P[c][0]}" stroke-width="9"/>\n'
            f'<rect x="44" y="74" width="92" height="42" rx="8" fill="none" {STROKE}/>\n')


def hat_beret(c, a):
    m, s = P[c]
    return (f'<path d="M26 104Q14 66 70 56Q140 46 160 84Q164 104 148 110Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M34 96Q28 70 72 64Q130 56 148 84Q120 70 88 76Q50 82 40 98Z" fill="{m}"/>\n'
            f'<path d="M84 56Q84 40 96 36" fill="none" stroke="{OUT}" stroke-width="10" stroke-linecap="round"/>\n'
            f'<path d="M36 108Q90 98 148 110" fill="none" stroke="{P[a][0]}" stroke-width="10" stroke-linecap="round"/>\n')


def hat_bowler(c, a):
    m, s = P[c]
    return (f'<path d="M44 106Q42 38 90 36Q138 38 136 106Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M52 100Q52 46 88 44Q120 46 126 78Q104 58 84 60Q60 68 60 100Z" fill="{m}"/>\n'
            f'<rect x="44" y="88" width="92" height="16" fill="{P[a][0]}" {STROKE}/>\n'
            f'<path d="M22 112Q90 96 158 112Q158 122 146 122H34Q22 122 22 112Z" fill="{m}" {STROKE}/>\n')


def hat_bow(c, a):
    m, s = P[c]
    return (f'<path d="M36 112Q40 84 90 80Q140 84 144 112" fill="none" stroke="{OUT}" stroke-width="18" stroke-linecap="round"/>\n'
            f'<path d="M36 112Q40 84 90 80Q140 84 144 112" fill="none" stroke="{P[a][0]}" stroke-width="8" stroke-linecap="round"/>\n'
            f'<path d="M90 64L40 34Q26 64 42 94Z" fill="{s}" {STROKE}/><path d="M90 64L140 34Q154 64 138 94Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M84 64L44 42Q36 62 46 84Z" fill="{m}"/><path d="M96 64L136 42Q140 56 136 70Z" fill="{m}"/>\n'
            f'<circle cx="90" cy="64" r="15" fill="{m}" {STROKE}/>\n')


def hat_helmet(c, a):
    m, s = P[c]
    return (f'<path d="M28 110Q26 30 90 28Q154 30 152 110Z" fill="{s}" {STROKE}/>\n'
            f'<path d="M36 104Q36 38 88 36Q134 38 142 88Q114 50 84 52Q50 60 46 104Z" fill="{m}"/>\n'
            f'<path d="M90 30V108" stroke="{P[a][0]}" stroke-width="16"/>\n'
            f'<path d="M62 46L68 70M118 46L112 70" stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>\n'
            f'<path d="M28 110Q26 30 90 28Q154 30 152 110Z" fill="none" {STROKE}/>\n'
            f'<rect x="22" y="100" width="136" height="18" rx="9" fill="{P["night"][0]}" {STROKE}/>\n')


def hat_propeller(c, a):
    body = hat_beanie(c, a).split("\n")
    body = "\n".join(b for b in body if "circle" not in b) + "\n"
    return (body + f'<path d="M90 34V18" stroke="{OUT}" stroke-width="8" stroke-linecap="round"/>\n'
            f'<ellipse cx="62" cy="16" rx="28" ry="9" fill="{P[a][0]}" {STROKE}/>'
            f'<ellipse cx="118" cy="16" rx="28" ry="9" fill="{P["yellow"][0]}" {STROKE}/>\n'
            f'<circle cx="90" cy="16" r="8" fill="{P["red"][0]}" {STROKE}/>\n')


SHAPES = [hat_cap, hat_beanie, hat_top, hat_party, hat_crown, hat_cowboy, hat_wizard, hat_chef, hat_beret,
          hat_bowler, hat_bow, hat_helmet, hat_propeller]
# (shape, colour, accent) for Hat1..Hat26; two colourways per shape.
HATS = [
    (hat_cap, "red", "white"), (hat_beanie, "teal", "yellow"), (hat_top, "night", "red"), (hat_party, "pink", "yellow"),
    (hat_crown, "red", "blue"), (hat_cowboy, "wood", "red"), (hat_wizard, "purple", "yellow"), (hat_chef, "red", "red"),
    (hat_beret, "red", "night"), (hat_bowler, "night", "coral"), (hat_bow, "pink", "pink"), (hat_helmet, "green", "white"),
    (hat_propeller, "blue", "green"),
    (hat_cap, "blue", "yellow"), (hat_beanie, "orange", "cream"), (hat_top, "purple", "yellow"),
    (hat_party, "mint", "pink"), (hat_crown, "green", "purple"), (hat_cowboy, "night", "yellow"),
    (hat_wizard, "blue", "white"), (hat_chef, "blue", "blue"), (hat_beret, "purple", "pink"),
    (hat_bowler, "wood", "green"), (hat_bow, "yellow", "teal"), (hat_helmet, "orange", "night"),
    (hat_propeller, "purple", "orange"),
]
HAT_NAMES = ["Cap", "Beanie", "TopHat", "Party", "Crown", "Cowboy", "Wizard", "Chef", "Beret", "Bowler", "Bow",
             "Helmet", "Propeller"]

# ------------------------------------------------------------------ skins
TORSO_OUTLINE = "M30 10H100Q116 12 118 30L122 96Q122 116 104 116H26Q8 116 8 96L12 30Q14 12 30 10Z"


def torso(shirt, trousers, badge, pattern, accent):
    sm, ss = shirt
    tm, ts = trousers
    body = (f'<path d="{TORSO_OUTLINE}" fill="{ss}"/>\n'
            f'<path d="M30 10H92Q104 12 106 30L108 92H8.3L12 30Q14 12 30 10Z" fill="{sm}"/>\n')
    if pattern == "stripes":
        body += f'<path d="M13 42H117M12 64H119" stroke="{accent}" stroke-width="10"/>\n'
    elif pattern == "dots":
        body += "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="{accent}"/>' for x, y in
                        [(32, 36), (98, 36), (30, 76), (100, 76), (48, 56), (82, 56), (65, 82)]) + "\n"
    elif pattern == "overalls":
        body += (f'<path d="M36 50H94V92H36Z" fill="{tm}"/>\n'
                 f'<path d="M36 50L26 12M94 50L104 12" stroke="{tm}" stroke-width="10" stroke-linecap="round"/>\n')
    body += (f'<path d="M8 92H122V96Q122 116 104 116H26Q8 116 8 96Z" fill="{tm}"/>\n'
             f'<path d="{TORSO_OUTLINE}" fill="none" {STROKE}/>\n'
             f'<path d="M8 92H122" {STROKE}/>\n'
             f'<path d="M48 10L65 28L82 10" fill="#fff" {STROKE}/>\n')
    if pattern == "star":
        body += f'<path d="M65 44L71 56L84 57L74 66L77 79L65 72L53 79L56 66L46 57L59 56Z" fill="{badge}" {STROKE}/>\n'
    elif pattern == "heart":
        body += f'<path d="M65 78Q42 62 48 50Q56 40 65 52Q74 40 82 50Q88 62 65 78Z" fill="{badge}" {STROKE}/>\n'
    elif pattern == "overalls":
        body += f'<rect x="54" y="62" width="22" height="16" rx="6" fill="{badge}" {STROKE}/>\n'
    else:
        body += f'<circle cx="65" cy="60" r="11" fill="{badge}" {STROKE}/>\n'
    return svg(130, 120, body)


def upper_arm(shirt, pattern, accent):
    body = f'<rect x="5" y="4" width="24" height="76" rx="12" fill="{shirt[0]}" {STROKE}/>\n'
    if pattern == "stripes":
        body += f'<path d="M8 34H26M8 56H26" stroke="{accent}" stroke-width="9"/>\n'
        body += f'<rect x="5" y="4" width="24" height="76" rx="12" fill="none" {STROKE}/>\n'
    body += f'<path d="M23 14V70" stroke="{shirt[1]}" stroke-width="5" stroke-linecap="round"/>\n'
    return svg(34, 84, body)


def leg(w, h, rect, inner, trousers):
    x, y, rw, rh, rx = rect
    return svg(w, h, f'<rect x="{x}" y="{y}" width="{rw}" height="{rh}" rx="{rx}" fill="{trousers[0]}" {STROKE}/>\n'
                     f'<path d="{inner}" stroke="{trousers[1]}" stroke-width="6" stroke-linecap="round"/>\n')


# Skin1 and Skin2 are the hand-made "blue" and "green"; the rest are generated here.
# (folder, shirt, trousers, badge, pattern, accent)
SKINS = {
    "Skin3": ("Red", "red", "night", "#ffd45c", "", ""),
    "Skin4": ("Sailor", "white", "denim", "#f0566a", "stripes", "#5fa8f0"),
    "Skin5": ("Sunny", "yellow", "wood", "#ff7b6b", "", ""),
    "Skin6": ("Berry", "purple", "pink", "#ffd45c", "dots", "#b49cf0"),
    "Skin7": ("Mint", "mint", "teal", "#fff4e0", "", ""),
    "Skin8": ("Bee", "yellow", "night", "#ffffff", "stripes", "#5b4a6b"),
    "Skin9": ("Tiger", "orange", "dark", "#fff4e0", "stripes", "#7a4a2e"),
    "Skin10": ("Starry", "night", "purple", "#ffd45c", "star", ""),
    "Skin11": ("Sweet", "pink", "cream", "#f0566a", "heart", ""),
    "Skin12": ("Farmer", "coral", "denim", "#ffd45c", "overalls", ""),
    "Skin13": ("Robot", "grey", "night", "#5cc8c0", "dots", "#a49cb4"),
    "Skin14": ("Explorer", "wood", "green", "#7ccf6a", "", ""),
    "Skin15": ("Ocean", "teal", "denim", "#ffffff", "stripes", "#9fd8f5"),
    "Skin16": ("Hero", "red", "blue", "#ffd45c", "star", ""),
    "Skin17": ("Cosy", "cream", "orange", "#ff7ba8", "dots", "#ff9fc0"),
    "Skin18": ("Garden", "green", "wood", "#ffd45c", "heart", ""),
}
HANDMADE_SKINS = {"Skin1": ("Blue", "skin-blue", "blue", "purple", "#ffd45c", ""),
                  "Skin2": ("Green", "skin-green", "green", "denim", "#ffd45c", "")}


def skin_files(folder, shirt, trousers, badge, pattern, accent):
    s, t = P[shirt], P[trousers]
    base = f"Sprites/Character/Skins/{folder}"
    return {
        f"{base}/Torso.svg": torso(s, t, badge, pattern, accent),
        f"{base}/UpperArm.svg": upper_arm(s, pattern, accent),
        f"{base}/UpperLeg.svg": leg(44, 70, (6, 4, 32, 62, 15), "M30 18V52", t),
        f"{base}/LowerLeg.svg": leg(42, 66, (6, 3, 30, 60, 14), "M28 16V48", t),
    }


# ------------------------------------------------------------------ vehicles
def skateboard():
    return svg(220, 60, (
        f'<path d="M26 10H194Q214 10 212 22Q210 30 196 30H24Q10 30 8 22Q6 10 26 10Z" fill="{P["red"][1]}" {STROKE}/>\n'
        f'<path d="M28 14H186Q200 14 200 20H20Q20 14 28 14Z" fill="{P["red"][0]}"/>\n'
        f'<path d="M60 20H80M140 20H160" stroke="{P["yellow"][0]}" stroke-width="6" stroke-linecap="round"/>\n'
        f'<circle cx="50" cy="42" r="13" fill="{P["night"][0]}" {STROKE}/><circle cx="170" cy="42" r="13" fill="{P["night"][0]}" {STROKE}/>\n'
        f'<circle cx="50" cy="42" r="4" fill="{P["grey"][0]}"/><circle cx="170" cy="42" r="4" fill="{P["grey"][0]}"/>\n'))


def scooter_deck():
    return svg(240, 60, (
        f'<path d="M30 14H190L206 30H30Q18 30 18 22Q18 14 30 14Z" fill="{P["teal"][1]}" {STROKE}/>\n'
        f'<path d="M32 18H182L190 24H26Q26 18 32 18Z" fill="{P["teal"][0]}"/>\n'
        f'<circle cx="40" cy="42" r="14" fill="{P["night"][0]}" {STROKE}/><circle cx="204" cy="42" r="14" fill="{P["night"][0]}" {STROKE}/>\n'
        f'<circle cx="40" cy="42" r="5" fill="{P["grey"][0]}"/><circle cx="204" cy="42" r="5" fill="{P["grey"][0]}"/>\n'))


def scooter_stem():
    return svg(80, 180, (
        f'<path d="M40 170L40 26" stroke="{OUT}" stroke-width="18" stroke-linecap="round"/>\n'
        f'<path d="M40 170L40 26" stroke="{P["grey"][0]}" stroke-width="8" stroke-linecap="round"/>\n'
        f'<path d="M12 20H68" stroke="{OUT}" stroke-width="18" stroke-linecap="round"/>\n'
        f'<path d="M12 20H68" stroke="{P["teal"][0]}" stroke-width="8" stroke-linecap="round"/>\n'))


def kart():
    y, ys = P["yellow"]
    return svg(280, 140, (
        f'<path d="M20 50Q20 34 40 34H120Q136 34 144 48L160 70H244Q262 70 262 90V100Q262 116 246 116H36Q20 116 20 100Z" fill="{ys}" {STROKE}/>\n'
        f'<path d="M30 52Q30 42 42 42H118Q130 42 136 54L150 78H236Q250 78 250 92V98H30Z" fill="{y}"/>\n'
        f'<path d="M176 70L186 30" stroke="{OUT}" stroke-width="14" stroke-linecap="round"/>\n'
        f'<path d="M176 70L186 30" stroke="{P["grey"][0]}" stroke-width="5" stroke-linecap="round"/>\n'
        f'<circle cx="214" cy="92" r="9" fill="{P["red"][0]}" {STROKE}/>\n'
        f'<circle cx="64" cy="114" r="22" fill="{P["night"][0]}" {STROKE}/><circle cx="216" cy="114" r="22" fill="{P["night"][0]}" {STROKE}/>\n'
        f'<circle cx="64" cy="114" r="8" fill="{P["grey"][0]}"/><circle cx="216" cy="114" r="8" fill="{P["grey"][0]}"/>\n'
        f'<ellipse cx="62" cy="52" rx="14" ry="5" fill="#fff" opacity=".5"/>\n'))


VEHICLE_SPRITES = {"Skateboard": skateboard, "Scooter": scooter_deck, "Scooter_stem": scooter_stem, "Kart": kart}
# (id, name, idle animation, move animation)
VEHICLES = [("Normal", "Walk"), ("Vehicle1", "Skateboard"), ("Vehicle2", "Scooter"), ("Vehicle3", "Kart")]


# ------------------------------------------------------------------ icons
def strip_svg(text):
    """The drawing inside an <svg> element, and its size."""
    m = re.match(r'<svg[^>]*width="([\d.]+)" height="([\d.]+)"[^>]*>\n?(.*)</svg>\s*$', text, re.S)
    return float(m.group(1)), float(m.group(2)), m.group(3)


def icon(inner_svgs, bg):
    """A round badge of 200 x 200 with the drawings fitted inside (each: (svg text, x, y, scale))."""
    m, s = P[bg]
    body = (f'<circle cx="100" cy="100" r="92" fill="{s}" {STROKE}/>\n'
            f'<circle cx="96" cy="95" r="82" fill="{m}"/>\n'
            f'<ellipse cx="62" cy="48" rx="22" ry="10" fill="#fff" opacity=".45"/>\n')
    for text, x, y, scale in inner_svgs:
        _, _, inner = strip_svg(text)
        body += f'<g transform="translate({x:g} {y:g}) scale({scale:g})">\n{inner}</g>\n'
    return svg(200, 200, body)


def fit(text, box=150, cy=100):
    w, h, _ = strip_svg(text)
    scale = round(min(box / w, box / h), 3)
    return (text, round(100 - w * scale / 2, 1), round(cy - h * scale / 2, 1), scale)


def read(rel):
    return (ASSETS / rel).read_text()


# ------------------------------------------------------------------ catalogue
def unlock_of_hat(n):
    if n in (5, 10, 15, 20, 25):
        return "Spin"
    if n in (2, 14):
        return "Bonus"
    return "Video"


def unlock_of_skin(n):
    if n in (4, 8, 12, 16):
        return "Spin"
    if n == 1:
        return "Bonus"
    return "Video"


def data_json(record):
    return json.dumps(record, indent=2) + "\n"


def build():
    files = {}  # path under assets -> text
    items, vehicles = [], []
    # Hats.
    files["Shop/HatReward/Hat_Normal.svg"] = icon([fit(read("Sprites/Character/Hair.svg"), 150, 104)], "cream")
    record = {"Type": "Hat", "UnlockType": "Bonus", "IconUnlockPath": "Shop/HatReward/Hat_Normal", "HatID": "Normal",
              "AttachmentHatName": ""}
    files["Data/Shop/Hat_Normal.json"] = data_json(record)
    items.append("Data/Shop/Hat_Normal")
    for n, (shape, colour, accent) in enumerate(HATS, start=1):
        hid = f"Hat{n}"
        name = f"{HAT_NAMES[SHAPES.index(shape)]}_{colour}"
        text = svg(HAT_W, HAT_H, shape(colour, accent))
        files[f"Sprites/Shop/Hats/{hid}.svg"] = text
        files[f"Shop/HatReward/{hid}.svg"] = icon([fit(text, 140, 104)], "cream" if colour != "white" else "blue")
        files[f"Data/Shop/Hat_{hid}.json"] = data_json({
            "Type": "Hat", "UnlockType": unlock_of_hat(n), "IconUnlockPath": f"Shop/HatReward/{hid}", "HatID": hid,
            "AttachmentHatName": f"hair/shop/{name}"})
        items.append(f"Data/Shop/Hat_{hid}")
    # Skins.
    skin_icon = lambda folder: icon([  # noqa: E731  the shirt with its sleeves
        (read_or(files, f"Sprites/Character/Skins/{folder}/UpperArm.svg"), 34, 62, 0.95),
        (read_or(files, f"Sprites/Character/Skins/{folder}/UpperArm.svg"), 134, 62, 0.95),
        (read_or(files, f"Sprites/Character/Skins/{folder}/Torso.svg"), 46, 50, 0.83)], "cream")
    for sid, (folder, shirt, trousers, badge, pattern, accent) in SKINS.items():
        files.update(skin_files(folder, shirt, trousers, badge, pattern, accent))
    files["Shop/HatReward/Skin_Normal.svg"] = icon([
        (read("Sprites/Character/UpperArm.svg"), 34, 62, 0.95), (read("Sprites/Character/UpperArm.svg"), 134, 62, 0.95),
        (read("Sprites/Character/Torso.svg"), 46, 50, 0.83)], "cream")
    files["Data/Shop/Skin_Normal.json"] = data_json({
        "Type": "Skin", "UnlockType": "Bonus", "IconUnlockPath": "Shop/HatReward/Skin_Normal", "AttachmentHatName": "",
        "SkinID": "Normal", "AttachmentSkinName": ""})
    items.append("Data/Shop/Skin_Normal")
    for n in range(1, 19):
        sid = f"Skin{n}"
        folder, skin_name = (HANDMADE_SKINS[sid][0], HANDMADE_SKINS[sid][1]) if sid in HANDMADE_SKINS else \
            (SKINS[sid][0], "skin-" + SKINS[sid][0].lower())
        files[f"Shop/HatReward/{sid}.svg"] = skin_icon(folder)
        files[f"Data/Shop/Skin_{sid}.json"] = data_json({
            "Type": "Skin", "UnlockType": unlock_of_skin(n), "IconUnlockPath": f"Shop/HatReward/{sid}",
            "AttachmentHatName": "", "SkinID": sid, "AttachmentSkinName": skin_name})
        items.append(f"Data/Shop/Skin_{sid}")
    # Vehicles.
    for name, make in VEHICLE_SPRITES.items():
        files[f"Sprites/Shop/Vehicles/{name}.svg"] = make()
    vehicle_icons = {
        "Normal": [fit(read("Sprites/Character/Foot.svg"), 120, 100)],
        "Vehicle1": [fit(files["Sprites/Shop/Vehicles/Skateboard.svg"], 160, 104)],
        "Vehicle2": [(files["Sprites/Shop/Vehicles/Scooter_stem.svg"], 112, 30, 0.6),
                     (files["Sprites/Shop/Vehicles/Scooter.svg"], 28, 118, 0.6)],
        "Vehicle3": [fit(files["Sprites/Shop/Vehicles/Kart.svg"], 160, 104)],
    }
    for vid, name in VEHICLES:
        files[f"Shop/HatReward/Vehicle_{vid}.svg"] = icon(vehicle_icons[vid], "cream")
        files[f"Data/Shop/Vehicle_{vid}.json"] = data_json({
            "Type": "Vehicle", "UnlockType": "Bonus" if vid == "Normal" else "Video",
            "IconUnlockPath": f"Shop/HatReward/Vehicle_{vid}", "AttachmentHatName": "", "VehicleID": vid,
            "IdleAnim": f"ride-{name.lower()}-idle", "MoveAnim": f"ride-{name.lower()}-move"})
        vehicles.append(f"Data/Shop/Vehicle_{vid}")
    files["Data/Shop/Catalogue.json"] = data_json({"items": items, "vehicles": vehicles})
    files["Skeletons/Pip.json"] = pip_json(read("Skeletons/Pip.json"))
    return files


def read_or(files, rel):
    return files[rel] if rel in files else read(rel)


# ------------------------------------------------------------------ Pip's skeleton
def attachment(sprite, w, h, x=0, y=0, scale_x=1):
    a = {"sprite": sprite}
    if x:
        a["x"] = x
    if y:
        a["y"] = y
    if scale_x != 1:
        a["scaleX"] = scale_x
    a.update({"width": w, "height": h})
    return json.dumps(a, separators=(", ", ": ")).replace("{", "{ ").replace("}", " }")


def pip_attachments():
    lines = []
    hats = []
    for n, (shape, colour, _) in enumerate(HATS, start=1):
        name = f"hair/shop/{HAT_NAMES[SHAPES.index(shape)]}_{colour}"
        # The brim sits 6 px under the hat bone so it covers the top of the hair.
        hats.append(f'        "{name}": {attachment(f"Sprites/Shop/Hats/Hat{n}", HAT_W, HAT_H, y=HAT_H // 2 - (HAT_H - HAT_BRIM) - 6)}')
    lines.append('      "hair-item": {\n' + ",\n".join(hats) + "\n      },")
    lines.append('      "vehicle": {\n'
                 f'        "skateboard": {attachment("Sprites/Shop/Vehicles/Skateboard", 220, 60, y=30)},\n'
                 f'        "scooter": {attachment("Sprites/Shop/Vehicles/Scooter", 240, 60, x=30, y=30)}\n      }},')
    # In front of the legs and the hips, behind the arms: he stands behind the stem and sits in the kart.
    lines.append('      "vehicle-front": {\n'
                 f'        "scooter-stem": {attachment("Sprites/Shop/Vehicles/Scooter_stem", 80, 180, x=100, y=120)},\n'
                 f'        "kart": {attachment("Sprites/Shop/Vehicles/Kart", 280, 140, x=40, y=70)}\n      }},')
    return "\n".join(lines)


def pip_skins():
    parts = [("torso", "torso", "Torso", 52, 130, 120), ("upperArmL", "upperArm", "UpperArm", -28, 34, 84),
             ("upperArmR", "upperArm", "UpperArm", -28, 34, 84), ("upperLegL", "upperLeg", "UpperLeg", -21, 44, 70),
             ("upperLegR", "upperLeg", "UpperLeg", -21, 44, 70), ("lowerLegL", "lowerLeg", "LowerLeg", -21, 42, 66),
             ("lowerLegR", "lowerLeg", "LowerLeg", -21, 42, 66)]
    out = []
    for folder, *_ in SKINS.values():
        rows = [f'      "{slot}": {{ "{att}": {attachment(f"Sprites/Character/Skins/{folder}/{f}", w, h, y=y)} }}'
                for slot, att, f, y, w, h in parts]
        out.append(f'    "skin-{folder.lower()}": {{\n' + ",\n".join(rows) + "\n    }")
    return ",\n".join(out)


FACE = ('"slots": {{ "vehicle": {{ "attachment": [ {{ "time": 0, "name": {v} }} ] }}, '
        '"vehicle-front": {{ "attachment": [ {{ "time": 0, "name": {f} }} ] }},\n'
        '        "eyes": {{ "attachment": [ {{ "time": 0, "name": "{eyes}" }} ] }}, "mouth": {{ "attachment": [ {{ "time": 0, "name": "{mouth}" }} ] }},\n'
        '        "handL": {{ "attachment": [ {{ "time": 0, "name": "Hand_open" }} ] }}, "handR": {{ "attachment": [ {{ "time": 0, "name": "Hand_open" }} ] }} }}')


def keys(kind, values):
    if kind == "rotate":
        return "[ " + ", ".join(f'{{ "time": {t:g}, "angle": {a:g} }}' for t, a in values) + " ]"
    if kind == "translate":
        return "[ " + ", ".join(f'{{ "time": {t:g}, "x": {x:g}, "y": {y:g} }}' for t, x, y in values) + " ]"
    return "[ " + ", ".join(f'{{ "time": {t:g}, "x": {x:g}, "y": {y:g} }}' for t, x, y in values) + " ]"


def animation(name, comment, duration, bones, vehicle, front, eyes="Eyes_open", mouth="Mouth_smile"):
    q = lambda s: json.dumps(s)  # noqa: E731
    rows = []
    for bone, tracks in bones.items():
        rows.append(f'        "{bone}": {{ ' + ", ".join(f'"{k}": {keys(k, v)}' for k, v in tracks.items()) + " }")
    return (f'    // {comment}\n    "{name}": {{\n      "duration": {duration:g},\n      "bones": {{\n' + ",\n".join(rows) +
            "\n      },\n      " + FACE.format(v=q(vehicle), f=q(front), eyes=eyes, mouth=mouth) + "\n    }")


def pip_animations():
    d = 1.2
    bob = lambda lift, amp: {"translate": [(0, 0, lift), (d / 2, 0, lift + amp), (d, 0, lift)]}  # noqa: E731
    # The screen-right hand on the scooter's handlebar.
    arms_hold = {"upperArmR": {"rotate": [(0, 30)]}, "lowerArmR": {"rotate": [(0, 64)]},
                 "upperArmL": {"rotate": [(0, -10)]}}
    walk = {
        "torso": {"translate": [(0, 0, 0), (0.2, 0, 4), (0.4, 0, 0), (0.6, 0, 4), (0.8, 0, 0)]},
        "upperLegL": {"rotate": [(0, 18), (0.4, -18), (0.8, 18)]},
        "upperLegR": {"rotate": [(0, -18), (0.4, 18), (0.8, -18)]},
        "lowerLegL": {"rotate": [(0, 0), (0.2, -16), (0.4, 0), (0.8, 0)]},
        "lowerLegR": {"rotate": [(0, 0), (0.4, 0), (0.6, -16), (0.8, 0)]},
        "upperArmL": {"rotate": [(0, -16), (0.4, 16), (0.8, -16)]},
        "upperArmR": {"rotate": [(0, -16), (0.4, 16), (0.8, -16)]},
        "head": {"rotate": [(0, 2), (0.4, -2), (0.8, 2)]},
    }
    # The kart's body hides his legs; the hands reach for the wheel on the screen-right side.
    # Sitting low in the seat; the legs, hidden by the body anyway, fold away to nothing.
    sit = {"torso": {"translate": [(0, 0, -26), (0.6, 0, -23), (1.2, 0, -26)]},
           "upperLegL": {"scale": [(0, 0, 0)]}, "upperLegR": {"scale": [(0, 0, 0)]},
           "upperArmL": {"rotate": [(0, -14)]}, "upperArmR": {"rotate": [(0, 40)]},
           "lowerArmL": {"rotate": [(0, 10)]}, "lowerArmR": {"rotate": [(0, 50)]}}
    sit_move = dict(sit)
    sit_move["root"] = {"translate": [(0, 0, 0), (0.15, 0, 3), (0.3, 0, 0), (0.45, 0, 3), (0.6, 0, 0)]}
    sit_move["torso"] = {"translate": [(0, 0, -26), (0.3, 0, -22), (0.6, 0, -26)]}
    anims = [
        animation("ride-walk-idle", "On foot (the first vehicle): standing and breathing, nothing under him.", 2.4,
                  {"body": {"scale": [(0, 1, 1), (1.2, 1.01, 1.03), (2.4, 1, 1)]},
                   "head": {"rotate": [(0, 0), (1.2, 2), (2.4, 0)]}}, None, None),
        animation("ride-walk-move", "On foot: a walk, the legs swinging in turn.", 0.8, walk, None, None),
        animation("ride-skateboard-idle", "Standing on the skateboard, knees a little bent, gently rocking.", d,
                  {"torso": bob(48, 3), "upperLegL": {"rotate": [(0, -6)]}, "upperLegR": {"rotate": [(0, 6)]},
                   "upperArmL": {"rotate": [(0, -30), (0.6, -34), (1.2, -30)]},
                   "upperArmR": {"rotate": [(0, 30), (0.6, 34), (1.2, 30)]}}, "skateboard", None),
        animation("ride-skateboard-move", "Rolling on the skateboard, arms out for balance, leaning into it.", 0.6,
                  {"torso": {"translate": [(0, 0, 48), (0.3, 0, 44), (0.6, 0, 48)], "rotate": [(0, -4), (0.3, -2), (0.6, -4)]},
                   "root": {"translate": [(0, 0, 0), (0.3, 0, 2), (0.6, 0, 0)]},
                   "upperArmL": {"rotate": [(0, -60), (0.3, -66), (0.6, -60)]},
                   "upperArmR": {"rotate": [(0, 60), (0.3, 66), (0.6, 60)]}},
                  "skateboard", None, eyes="Eyes_happy", mouth="Mouth_open"),
        animation("ride-scooter-idle", "On the scooter's deck, one hand on the handlebar.", d,
                  {"torso": bob(44, 2), **arms_hold}, "scooter", "scooter-stem"),
        animation("ride-scooter-move", "Scooting: one foot pushes off the ground, the hand stays on the bar.", 0.8,
                  {"torso": {"translate": [(0, 0, 44), (0.4, 0, 41), (0.8, 0, 44)]},
                   "upperLegL": {"rotate": [(0, 0), (0.4, -34), (0.8, 0)]},
                   "lowerLegL": {"rotate": [(0, 0), (0.4, 20), (0.8, 0)]}, **arms_hold},
                  "scooter", "scooter-stem", eyes="Eyes_happy", mouth="Mouth_open"),
        animation("ride-kart-idle", "Sitting in the kart, hands on the wheel, the engine purring.", d, sit, None, "kart"),
        animation("ride-kart-move", "Driving the kart over bumps.", 0.6, sit_move, None, "kart",
                  eyes="Eyes_happy", mouth="Mouth_open"),
    ]
    return ",\n".join(anims)


MARK = "// shop: generated by tools/gen_shop.py from here"
END = "// shop: generated up to here"


def replace_block(text, name, block):
    pattern = re.compile(r"( *)" + re.escape(f"{MARK} ({name})") + r"\n.*?" + re.escape(f"{END} ({name})"), re.S)
    m = pattern.search(text)
    if not m:
        sys.exit(f"gen_shop: Pip.json has no '{MARK} ({name})' block")
    indent = m.group(1)
    new = f"{indent}{MARK} ({name})\n{block}\n{indent}{END} ({name})"
    return text[:m.start()] + new + text[m.end():]


def pip_json(text):
    text = replace_block(text, "attachments", pip_attachments())
    text = replace_block(text, "skins", pip_skins() + ",")
    text = replace_block(text, "animations", pip_animations() + ",")
    return text


def main():
    check = sys.argv[1:] == ["--check"]
    files = build()
    stale = sync(sorted(files.items()), check)
    if check:
        for rel in stale:
            print(f"gen_shop: {rel} is not what tools/gen_shop.py makes; run it", file=sys.stderr)
        print(f"{len(files)} generated files, {len(stale)} stale")
        return 1 if stale else 0
    print(f"{len(files)} generated files, {len(stale)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
