#!/usr/bin/env python3
"""Generates the five rooms: their furniture art, the room templates and the
room screen with one cell per piece of furniture, from the one table below.

  tools/gen_rooms.py           write everything (idempotent)
  tools/gen_rooms.py --check   exit 1 when a generated file differs from what is committed

Writes:
  assets/Sprites/Room/<Piece>.svg       furniture, drawn at room scale (100 px = 1 unit, Pip 2.2 units tall)
  assets/Sprites/Backgrounds/Room_N.svg the empty rooms (wall and floor)
  assets/Sprites/UI/Room_*.svg          the room screen's cell frames, tabs and panel
  assets/Room/Room_N.json               the room templates
  assets/Screens/RoomPopup.json         the room screen
  assets/Room/Care_N.json               only when missing: the pet-care corner's own file

A piece's real id is the digits of its group's number followed by those of its
item number, so the table keeps item numbers below 10.
"""
import json
import sys

from svgkit import ASSETS, OUT, P, STROKE, svg, sync


def box(x, y, w, h, r, c, shade=True):
    """A rounded block with its shadow tone on the lower right (shared-edge trick)."""
    m, s = P[c]
    out = f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{s if shade else m}" {STROKE}/>\n'
    if shade and w > 24 and h > 24:
        out += f'<rect x="{x + 4}" y="{y + 4}" width="{w - 18}" height="{h - 16}" rx="{max(r - 4, 4)}" fill="{m}"/>\n'
    return out


def shine(x1, y1, x2, y2, w=7):
    return f'<path d="M{x1} {y1}L{x2} {y2}" stroke="#fff" stroke-width="{w}" stroke-linecap="round" opacity=".5"/>\n'


# ------------------------------------------------------------------ furniture
# Every function returns (width, height, body). The bottom of a standing piece is its bottom edge.

def sofa(c, a):
    return 330, 170, (box(40, 14, 250, 92, 30, c) + box(60, 84, 210, 56, 18, a)
                      + box(8, 64, 62, 86, 26, c) + box(260, 64, 62, 86, 26, c)
                      + f'<path d="M165 88V136" stroke="{P[a][1]}" stroke-width="6" stroke-linecap="round"/>\n'
                      + f'<path d="M50 150V162M280 150V162" stroke="{OUT}" stroke-width="10" stroke-linecap="round"/>\n'
                      + shine(66, 34, 130, 34))


def coffee_table(c, a):
    return 230, 110, (box(10, 14, 210, 34, 14, c)
                      + f'<path d="M36 48V100M194 48V100" stroke="{OUT}" stroke-width="16" stroke-linecap="round"/>\n'
                      + f'<path d="M36 48V100M194 48V100" stroke="{P[c][1]}" stroke-width="6" stroke-linecap="round"/>\n'
                      + f'<ellipse cx="120" cy="12" rx="26" ry="9" fill="{P[a][0]}" {STROKE}/>\n' + shine(28, 26, 90, 26, 6))


def round_table(c, a):
    return 230, 110, (f'<ellipse cx="115" cy="34" rx="104" ry="26" fill="{P[c][1]}" {STROKE}/>\n'
                      f'<ellipse cx="110" cy="30" rx="92" ry="18" fill="{P[c][0]}"/>\n'
                      + f'<path d="M115 60V98M80 102H150" stroke="{OUT}" stroke-width="16" stroke-linecap="round"/>\n'
                      + f'<path d="M115 60V98M80 102H150" stroke="{P[c][1]}" stroke-width="6" stroke-linecap="round"/>\n'
                      + f'<circle cx="140" cy="24" r="10" fill="{P[a][0]}" {STROKE}/>\n')


def shelf(c, a):
    books = ""
    x = 30
    for i, (w, h, col) in enumerate([(22, 54, a), (18, 46, "cream"), (24, 58, "blue"), (20, 50, a), (26, 40, "green")]):
        books += f'<rect x="{x}" y="{70 - h}" width="{w}" height="{h}" rx="5" fill="{P[col][0]}" {STROKE}/>\n'
        x += w + 6
    return 250, 120, (books + f'<circle cx="196" cy="52" r="18" fill="{P["green"][0]}" {STROKE}/>\n'
                      + box(8, 70, 234, 22, 8, c, False)
                      + f'<path d="M40 92L52 112M210 92L198 112" stroke="{OUT}" stroke-width="8" stroke-linecap="round"/>\n')


def tv(c, a, on):
    screen = (f'<rect x="34" y="22" width="172" height="100" rx="10" fill="#8fd8f5"/>\n'
              f'<circle cx="100" cy="70" r="18" fill="#ffd45c"/><path d="M40 116L90 84L130 110L160 90L200 116Z" fill="#7ccf6a"/>\n'
              if on else f'<rect x="34" y="22" width="172" height="100" rx="10" fill="#5b4a6b"/>\n'
              + shine(52, 40, 80, 40, 6))
    return 240, 210, (box(14, 8, 212, 128, 16, c) + screen
                      + f'<rect x="34" y="22" width="172" height="100" rx="10" fill="none" {STROKE}/>\n'
                      + box(40, 150, 160, 52, 12, a)
                      + f'<path d="M120 136V150" stroke="{OUT}" stroke-width="12" stroke-linecap="round"/>\n'
                      + f'<path d="M120 168V186" stroke="{P[a][1]}" stroke-width="6" stroke-linecap="round"/>\n')


def carpet(c, a):
    m, s = P[c]
    return 460, 130, (f'<ellipse cx="230" cy="65" rx="220" ry="56" fill="{s}" {STROKE}/>\n'
                      f'<ellipse cx="226" cy="61" rx="206" ry="46" fill="{m}"/>\n'
                      f'<ellipse cx="226" cy="62" rx="150" ry="30" fill="none" stroke="{P[a][0]}" stroke-width="10"/>\n'
                      f'<ellipse cx="226" cy="62" rx="70" ry="14" fill="{P[a][0]}"/>\n')


def striped_carpet(c, a):
    m, s = P[c]
    return 460, 130, (f'<rect x="10" y="14" width="440" height="102" rx="20" fill="{s}" {STROKE}/>\n'
                      f'<rect x="16" y="18" width="420" height="88" rx="16" fill="{m}"/>\n'
                      + "".join(f'<rect x="{40 + i * 70}" y="18" width="30" height="88" fill="{P[a][0]}"/>\n' for i in range(6)))


def window(c, a):
    return 240, 260, (box(30, 20, 180, 190, 16, "white")
                      + f'<rect x="46" y="34" width="148" height="160" rx="8" fill="#a9e3f7"/>\n'
                      + f'<circle cx="150" cy="78" r="22" fill="#ffd45c"/>\n'
                      + f'<path d="M120 34V194M46 114H194" stroke="{OUT}" stroke-width="6"/>\n'
                      + f'<rect x="46" y="34" width="148" height="160" rx="8" fill="none" {STROKE}/>\n'
                      + f'<path d="M14 14Q40 120 30 236H62Q74 120 56 14Z" fill="{P[c][0]}" {STROKE}/>\n'
                      + f'<path d="M226 14Q200 120 210 236H178Q166 120 184 14Z" fill="{P[c][0]}" {STROKE}/>\n'
                      + f'<rect x="6" y="6" width="228" height="18" rx="9" fill="{P[a][0]}" {STROKE}/>\n')


def round_window(c, a):
    return 240, 260, (f'<circle cx="120" cy="130" r="104" fill="{P[c][1]}" {STROKE}/>\n'
                      f'<circle cx="120" cy="130" r="84" fill="#a9e3f7" {STROKE}/>\n'
                      f'<path d="M70 150Q100 110 140 150Q170 120 200 150" fill="none" stroke="#fff" stroke-width="10" stroke-linecap="round"/>\n'
                      f'<path d="M120 46V214M36 130H204" stroke="{OUT}" stroke-width="6"/>\n'
                      f'<circle cx="88" cy="96" r="14" fill="#ffd45c"/>\n')


def bathtub(c, a):
    return 360, 200, (f'<path d="M300 40V20Q300 8 286 8H270" fill="none" stroke="{OUT}" stroke-width="16" stroke-linecap="round"/>\n'
                      f'<path d="M300 40V20Q300 8 286 8H270" fill="none" stroke="#c9c3d4" stroke-width="6" stroke-linecap="round"/>\n'
                      f'<ellipse cx="120" cy="60" rx="40" ry="22" fill="#fff" {STROKE}/><ellipse cx="170" cy="52" rx="30" ry="18" fill="#fff" {STROKE}/>\n'
                      + box(10, 60, 340, 104, 40, c)
                      + f'<rect x="0" y="56" width="360" height="20" rx="10" fill="{P["white"][0]}" {STROKE}/>\n'
                      + f'<path d="M50 164L40 192M310 164L320 192" stroke="{OUT}" stroke-width="12" stroke-linecap="round"/>\n'
                      + f'<path d="M50 164L40 192M310 164L320 192" stroke="{P[a][0]}" stroke-width="5" stroke-linecap="round"/>\n'
                      + shine(44, 96, 44, 130))


def washstand(c, a):
    return 200, 300, (f'<ellipse cx="100" cy="64" rx="66" ry="58" fill="{P[a][1]}" {STROKE}/>\n'
                      f'<ellipse cx="100" cy="64" rx="52" ry="44" fill="#c8eefa"/>\n' + shine(76, 44, 92, 34, 8)
                      + f'<path d="M100 138V156" stroke="{OUT}" stroke-width="14" stroke-linecap="round"/>\n'
                      + f'<path d="M100 138V156" stroke="#c9c3d4" stroke-width="5" stroke-linecap="round"/>\n'
                      + f'<rect x="14" y="156" width="172" height="26" rx="12" fill="#fff" {STROKE}/>\n'
                      + box(26, 182, 148, 108, 14, c)
                      + f'<path d="M100 196V276" stroke="{OUT}" stroke-width="5"/><circle cx="86" cy="234" r="6" fill="{OUT}"/><circle cx="114" cy="234" r="6" fill="{OUT}"/>\n')


def shower(c, a):
    return 220, 380, (f'<path d="M40 370V30Q40 14 56 14H150Q168 14 168 32V56" fill="none" stroke="{OUT}" stroke-width="16" stroke-linecap="round"/>\n'
                      f'<path d="M40 370V30Q40 14 56 14H150Q168 14 168 32V56" fill="none" stroke="#c9c3d4" stroke-width="6" stroke-linecap="round"/>\n'
                      f'<path d="M134 60H202L190 76H146Z" fill="#c9c3d4" {STROKE}/>\n'
                      f'<path d="M12 100H208V330Q160 350 110 330Q60 350 12 330Z" fill="{P[c][1]}" {STROKE}/>\n'
                      f'<path d="M20 106H196V318Q156 334 110 318Q64 334 20 318Z" fill="{P[c][0]}"/>\n'
                      f'<path d="M66 110V320M110 110V320M154 110V320" stroke="{P[a][0]}" stroke-width="10" stroke-linecap="round"/>\n'
                      f'<rect x="6" y="92" width="208" height="16" rx="8" fill="#c9c3d4" {STROKE}/>\n'
                      f'<ellipse cx="110" cy="364" rx="96" ry="12" fill="{P["white"][1]}" {STROKE}/>\n')


def bed(c, a):
    return 400, 210, (box(6, 20, 56, 180, 20, "wood") + box(338, 80, 56, 120, 20, "wood")
                      + f'<rect x="40" y="96" width="320" height="70" rx="18" fill="#fff" {STROKE}/>\n'
                      + f'<rect x="56" y="70" width="92" height="48" rx="22" fill="#fff" {STROKE}/>\n'
                      + box(140, 80, 220, 90, 22, c)
                      + f'<path d="M170 100H330M170 130H330" stroke="{P[a][0]}" stroke-width="8" stroke-linecap="round"/>\n'
                      + f'<path d="M40 200V206M360 200V206" stroke="{OUT}" stroke-width="12" stroke-linecap="round"/>\n')


def nightstand(c, a):
    return 150, 190, (f'<circle cx="76" cy="34" r="20" fill="{P[a][0]}" {STROKE}/><path d="M64 30H88" stroke="{OUT}" stroke-width="4"/>\n'
                      f'<path d="M76 16V8M62 22L56 16M90 22L96 16" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>\n'
                      + box(14, 58, 122, 112, 14, c)
                      + f'<path d="M26 112H124" stroke="{OUT}" stroke-width="5"/>\n'
                      + f'<circle cx="75" cy="86" r="6" fill="{OUT}"/><circle cx="75" cy="140" r="6" fill="{OUT}"/>\n'
                      + f'<path d="M30 170V182M120 170V182" stroke="{OUT}" stroke-width="10" stroke-linecap="round"/>\n')


def lamp(c, a, on):
    glow = f'<ellipse cx="80" cy="90" rx="76" ry="64" fill="#fff3b0" opacity=".55"/>\n' if on else ""
    shade = P["yellow"][0] if on else P[c][0]
    return 160, 320, (glow + f'<path d="M80 100V300" stroke="{OUT}" stroke-width="16" stroke-linecap="round"/>\n'
                      f'<path d="M80 100V300" stroke="{P[a][0]}" stroke-width="6" stroke-linecap="round"/>\n'
                      f'<ellipse cx="80" cy="304" rx="46" ry="12" fill="{P[a][0]}" {STROKE}/>\n'
                      f'<path d="M44 24H116L140 104H20Z" fill="{shade}" {STROKE}/>\n'
                      f'<path d="M54 34L40 94" stroke="#fff" stroke-width="8" stroke-linecap="round" opacity=".5"/>\n')


def disco(c, a):
    tiles = "".join(f'<path d="M{40 + i * 20} 80V170" stroke="{P[c][1]}" stroke-width="4"/>\n' for i in range(5))
    return 200, 190, (f'<path d="M100 4V40" stroke="{OUT}" stroke-width="6"/>\n'
                      f'<circle cx="100" cy="124" r="70" fill="{P[c][0]}" {STROKE}/>\n' + tiles
                      + f'<path d="M36 104H164M32 132H168M42 160H158" stroke="{P[c][1]}" stroke-width="4"/>\n'
                      + f'<circle cx="100" cy="124" r="70" fill="none" {STROKE}/>\n'
                      + f'<rect x="84" y="36" width="32" height="20" rx="6" fill="{P[a][0]}" {STROKE}/>\n'
                      + f'<path d="M70 86L58 100" stroke="#fff" stroke-width="12" stroke-linecap="round" opacity=".7"/>\n')


def disco_lights(c, a):
    beams = "".join(f'<path d="M300 20L{x} 360L{x + 90} 360Z" fill="{P[col][0]}" opacity=".28"/>\n'
                    for x, col in ((20, c), (210, a), (420, "yellow")))
    return 600, 380, beams


def piano(c, a):
    keys = "".join(f'<rect x="{44 + i * 30}" y="150" width="16" height="36" rx="4" fill="{OUT}"/>\n' for i in range(8) if i % 3 != 2)
    return 340, 270, (box(14, 14, 312, 140, 18, c)
                      + f'<rect x="40" y="36" width="260" height="70" rx="10" fill="{P[c][1]}"/>\n'
                      + f'<path d="M80 50V92M120 50V92" stroke="{P[a][0]}" stroke-width="6"/>\n'
                      + f'<rect x="20" y="140" width="300" height="52" rx="10" fill="#fff" {STROKE}/>\n' + keys
                      + box(24, 192, 292, 46, 12, c)
                      + f'<path d="M50 238V262M290 238V262" stroke="{OUT}" stroke-width="14" stroke-linecap="round"/>\n')


def drum(c, a):
    return 300, 230, (f'<path d="M40 40L40 210M260 30L260 210" stroke="{OUT}" stroke-width="6"/>\n'
                      f'<ellipse cx="40" cy="40" rx="36" ry="8" fill="{P["yellow"][0]}" {STROKE}/>\n'
                      f'<ellipse cx="260" cy="30" rx="36" ry="8" fill="{P["yellow"][0]}" {STROKE}/>\n'
                      f'<circle cx="150" cy="140" r="76" fill="{P[c][1]}" {STROKE}/>\n'
                      f'<circle cx="146" cy="136" r="66" fill="{P[c][0]}"/>\n'
                      f'<circle cx="150" cy="140" r="48" fill="#fff" {STROKE}/>\n'
                      f'<circle cx="150" cy="140" r="16" fill="{P[a][0]}"/>\n'
                      + box(74, 66, 64, 40, 12, a) + box(164, 66, 64, 40, 12, a)
                      + f'<path d="M90 210L110 180M210 210L190 180" stroke="{OUT}" stroke-width="10" stroke-linecap="round"/>\n')


def dining_table(c, a):
    return 380, 210, (box(10, 20, 70, 180, 24, a) + box(300, 20, 70, 180, 24, a)
                      + f'<rect x="50" y="86" width="280" height="34" rx="12" fill="{P["cream"][0]}" {STROKE}/>\n'
                      + f'<path d="M60 118Q80 150 100 118Q120 150 140 118Q160 150 180 118Q200 150 220 118Q240 150 260 118Q280 150 300 118Q310 140 320 118" fill="{P["cream"][1]}" {STROKE}/>\n'
                      + f'<path d="M90 130V200M290 130V200" stroke="{OUT}" stroke-width="16" stroke-linecap="round"/>\n'
                      + f'<path d="M90 130V200M290 130V200" stroke="{P[c][0]}" stroke-width="6" stroke-linecap="round"/>\n'
                      + f'<ellipse cx="150" cy="80" rx="34" ry="10" fill="#fff" {STROKE}/><circle cx="236" cy="66" r="18" fill="{P["orange"][0]}" {STROKE}/>\n')


def cabinet(c, a):
    return 280, 320, (box(10, 10, 260, 110, 14, c) + f'<path d="M140 18V112" stroke="{OUT}" stroke-width="5"/>\n'
                      + f'<path d="M120 60V76M160 60V76" stroke="{OUT}" stroke-width="8" stroke-linecap="round"/>\n'
                      + f'<rect x="4" y="180" width="272" height="22" rx="8" fill="{P[a][0]}" {STROKE}/>\n'
                      + box(16, 202, 248, 108, 14, c) + f'<path d="M140 208V302" stroke="{OUT}" stroke-width="5"/>\n'
                      + f'<path d="M120 246V262M160 246V262" stroke="{OUT}" stroke-width="8" stroke-linecap="round"/>\n'
                      + f'<circle cx="70" cy="162" r="18" fill="#fff" {STROKE}/><rect x="190" y="140" width="34" height="40" rx="8" fill="{P["red"][0]}" {STROKE}/>\n')


def hood(c, a):
    return 280, 200, (box(100, 6, 80, 90, 10, c)
                      + f'<path d="M30 176L90 90H190L250 176Z" fill="{P[c][1]}" {STROKE}/>\n'
                      + f'<path d="M44 166L96 98H170L120 166Z" fill="{P[c][0]}"/>\n'
                      + f'<rect x="20" y="168" width="240" height="24" rx="10" fill="{P[a][0]}" {STROKE}/>\n'
                      + f'<circle cx="200" cy="180" r="5" fill="{OUT}"/><circle cx="220" cy="180" r="5" fill="{OUT}"/>\n')


def fridge(c, a):
    return 200, 380, (box(14, 10, 172, 360, 26, c) + f'<path d="M14 130H186" stroke="{OUT}" stroke-width="5"/>\n'
                      + f'<path d="M40 60V96M40 166V230" stroke="{OUT}" stroke-width="16" stroke-linecap="round"/>\n'
                      + f'<path d="M40 60V96M40 166V230" stroke="{P[a][0]}" stroke-width="6" stroke-linecap="round"/>\n'
                      + f'<circle cx="130" cy="196" r="14" fill="{P["red"][0]}" {STROKE}/><rect x="110" y="240" width="40" height="30" rx="6" fill="{P["yellow"][0]}" {STROKE}/>\n'
                      + shine(160, 40, 160, 100))


def fridge_open(c, a):
    w, h, body = fridge(c, a)
    inner = (f'<rect x="30" y="140" width="140" height="214" rx="14" fill="#eefaff" {STROKE}/>\n'
             f'<path d="M30 210H170M30 280H170" stroke="{OUT}" stroke-width="5"/>\n'
             f'<circle cx="70" cy="190" r="16" fill="{P["orange"][0]}" {STROKE}/><rect x="110" y="166" width="30" height="40" rx="8" fill="#fff" {STROKE}/>\n'
             f'<ellipse cx="100" cy="262" rx="40" ry="14" fill="{P["yellow"][0]}" {STROKE}/>\n')
    return w, h, body.split('<path d="M40 60V96M40 166V230"')[0] + inner


def pet_bed(c, a):
    return 200, 90, (f'<ellipse cx="100" cy="52" rx="92" ry="32" fill="{P[c][1]}" {STROKE}/>\n'
                     f'<ellipse cx="100" cy="48" rx="70" ry="18" fill="{P[a][0]}"/>\n')


def wall_tiles(c, a):
    m, s = P[c]
    lines = "M0 " + " M0 ".join(f"{y}H1080" for y in range(140, 760, 120))
    lines += " " + " ".join(f"M{x} 0V760" for x in range(120, 1080, 120))
    return 1080, 780, (f'<rect x="0" y="0" width="1080" height="780" fill="{m}"/>\n'
                       f'<path d="{lines}" stroke="{s}" stroke-width="6"/>\n'
                       f'<rect x="0" y="740" width="1080" height="40" fill="{P[a][0]}" stroke="{OUT}" stroke-width="6"/>\n')


def wall_paper(c, a, dots):
    m, s = P[c]
    if dots:
        pat = "".join(f'<circle cx="{x + (60 if (y // 120) % 2 else 0)}" cy="{y}" r="14" fill="{s}"/>\n'
                      for y in range(60, 720, 120) for x in range(60, 1080, 120))
    else:
        pat = f'<path d="{" ".join(f"M{x} 0V740" for x in range(60, 1080, 120))}" stroke="{s}" stroke-width="40"/>\n'
    return 1080, 780, (f'<rect x="0" y="0" width="1080" height="780" fill="{m}"/>\n' + pat
                       + f'<rect x="0" y="740" width="1080" height="40" fill="{P[a][0]}" stroke="{OUT}" stroke-width="6"/>\n')


def room_background(wall, floor, skirting, stripes):
    """The empty room: wall above y = 780, floor below, 1080 x 1200."""
    boards = " ".join(f"M0 {y}H1080" for y in range(860, 1200, 80))
    joints = " ".join(f"M{x} {y}V{y + 80}" for i, y in enumerate(range(780, 1200, 80)) for x in range(90 + (i % 2) * 180, 1080, 360))
    stripe = (f'<path d="{" ".join(f"M{x} 0V780" for x in range(90, 1080, 180))}" stroke="{stripes}" stroke-width="50"/>\n'
              if stripes else "")
    return svg(1080, 1200, f'<rect x="0" y="0" width="1080" height="800" fill="{wall}"/>\n' + stripe
               + f'<rect x="0" y="780" width="1080" height="420" fill="{floor[0]}"/>\n'
               + f'<path d="{boards} {joints}" stroke="{floor[1]}" stroke-width="6"/>\n'
               + f'<rect x="-10" y="760" width="1100" height="30" fill="{skirting}" stroke="{OUT}" stroke-width="6"/>\n')


# ------------------------------------------------------------------ the rooms
# Room-local coordinates: the room's root sits 2.4 units above the camera's
# centre; its floor runs from y = -4.8 to the wall at y = -0.6.
FLOOR_LINE = -0.6

# Each piece: (sprite name, art, behaviour). The first of a group is the default one.
# Behaviours: "focus:ANIM" walks Pip over and poses; "swap" swaps on/off pictures;
# "showhide" shows an overlay on a tap; "pet" is Bun.
ROOMS = {
    1: {"bg": ("#fde6d8", ("#e8c7a0", "#d4ad82"), "#ffffff", "#fbdccb"), "sleep": (-1.0, -3.0),
        "groups": [
            ("Room1Window", (-2.6, 2.6), [("Window_coral", lambda: window("coral", "wood"), "Bonus"),
                                           ("Window_blue", lambda: window("blue", "yellow"), "Coin"),
                                           ("Window_round", lambda: round_window("mint", "cream"), "Video")]),
            ("Room1Sofa", (0.2, 0.2), [("Sofa_red", lambda: sofa("red", "pink"), "Bonus", "focus:happy"),
                                        ("Sofa_teal", lambda: sofa("teal", "mint"), "Coin", "focus:happy"),
                                        ("Sofa_purple", lambda: sofa("purple", "pink"), "Video", "focus:happy")]),
            ("Room1Table", (1.7, -3.83), [("Table_wood", lambda: coffee_table("wood", "mint"), "Bonus"),
                                           ("Table_round", lambda: round_table("white", "red"), "Coin")]),
            ("Room1Shelf", (2.4, 2.8), [("Shelf_wood", lambda: shelf("wood", "red"), "Bonus"),
                                         ("Shelf_white", lambda: shelf("white", "purple"), "Video")]),
            ("Room1Tivi", (3.3, 0.5), [("Tv_grey", lambda: tv("grey", "wood", False), "Bonus", "swap", lambda: tv("grey", "wood", True)),
                                        ("Tv_red", lambda: tv("red", "white", False), "Coin", "swap", lambda: tv("red", "white", True))]),
            ("Room1Carpet", (0.9, -3.1), [("Carpet_yellow", lambda: carpet("yellow", "orange"), "Bonus"),
                                           ("Carpet_stripes", lambda: striped_carpet("blue", "white"), "Coin"),
                                           ("Carpet_pink", lambda: carpet("pink", "white"), "Bonus")]),
            ("Room1Pet", (-3.6, -3.6), [("Pet_bun", None, "Bonus", "pet", "#ffffff"),
                                         ("Pet_bunblue", None, "Video", "pet", "#b9d8ff")]),
        ]},
    2: {"bg": ("#e3f4f1", ("#c9c3d4", "#a49cb4"), "#ffffff", None), "sleep": (2.8, -3.2),
        "groups": [
            ("Room2Wall", (0, 3.3), [("Wall_tiles_mint", lambda: wall_tiles("mint", "white"), "Bonus", "wall"),
                                      ("Wall_tiles_pink", lambda: wall_tiles("pink", "white"), "Coin", "wall")]),
            ("Room2Bathtub", (-2.6, 0.2), [("Bathtub_white", lambda: bathtub("white", "yellow"), "Bonus", "focus:happy"),
                                            ("Bathtub_pink", lambda: bathtub("pink", "white"), "Coin", "focus:happy")]),
            ("Room2Washstand", (1.2, 0.8), [("Washstand_wood", lambda: washstand("wood", "white"), "Bonus"),
                                             ("Washstand_blue", lambda: washstand("blue", "yellow"), "Video")]),
            ("Room2Shower", (3.9, 1.3), [("Shower_blue", lambda: shower("blue", "white"), "Bonus", "showhide"),
                                          ("Shower_yellow", lambda: shower("yellow", "orange"), "Coin", "showhide")]),
        ]},
    3: {"bg": ("#efe6ff", ("#e8c7a0", "#d4ad82"), "#ffffff", None), "sleep": (-0.2, -1.4),
        "groups": [
            ("Room3Wall", (0, 3.3), [("Wall_paper_lilac", lambda: wall_paper("purple", "white", False), "Bonus", "wall"),
                                      ("Wall_paper_dots", lambda: wall_paper("cream", "yellow", True), "Video", "wall")]),
            ("Room3Bed", (-0.6, 0.05), [("Bed_blue", lambda: bed("blue", "white"), "Bonus", "focus:sleep"),
                                         ("Bed_pink", lambda: bed("pink", "yellow"), "Coin", "focus:sleep")]),
            ("Room3Table", (2.6, -0.1), [("Nightstand_wood", lambda: nightstand("wood", "yellow"), "Bonus"),
                                          ("Nightstand_mint", lambda: nightstand("mint", "pink"), "Coin")]),
            ("Room3Lamp", (-3.9, 0.9), [("Lamp_coral", lambda: lamp("coral", "night", False), "Bonus", "swap", lambda: lamp("coral", "night", True)),
                                         ("Lamp_teal", lambda: lamp("teal", "wood", False), "Video", "swap", lambda: lamp("teal", "wood", True))]),
            ("Room3Window", (2.0, 2.6), [("Window_bed_blue", lambda: window("denim", "white"), "Bonus"),
                                          ("Window_bed_round", lambda: round_window("yellow", "white"), "Coin")]),
        ]},
    4: {"bg": ("#2f2a52", ("#9b7fd6", "#8366c2"), "#5b4a6b", "#37305e"), "sleep": (3.4, -3.6),
        "groups": [
            ("Room4Disco", (1.4, 3.3), [("Disco_silver", lambda: disco("grey", "yellow"), "Bonus", "showhide"),
                                       ("Disco_gold", lambda: disco("yellow", "pink"), "Video", "showhide")]),
            ("Room4Piano", (-2.6, 0.75), [("Piano_black", lambda: piano("night", "yellow"), "Bonus", "focus:happy"),
                                           ("Piano_red", lambda: piano("red", "white"), "Coin", "focus:happy")]),
            ("Room4Drum", (2.6, -2.23), [("Drum_blue", lambda: drum("blue", "grey"), "Bonus", "showhide"),
                                         ("Drum_red", lambda: drum("red", "yellow"), "Coin", "showhide")]),
        ]},
    5: {"bg": ("#fff1d6", ("#f3dcc0", "#e6c7a2"), "#ffffff", "#ffe6bc"), "sleep": (-3.4, -3.8),
        "groups": [
            ("Room5Table", (0.2, -3.33), [("Dining_table_wood", lambda: dining_table("wood", "red"), "Bonus", "focus:happy"),
                                          ("Dining_table_blue", lambda: dining_table("white", "blue"), "Coin", "focus:happy")]),
            ("Room5Cabinet", (-1.5, 1.0), [("Cabinet_mint", lambda: cabinet("mint", "wood"), "Bonus"),
                                            ("Cabinet_yellow", lambda: cabinet("yellow", "white"), "Video")]),
            ("Room5KitchenHood", (-1.5, 3.6), [("Hood_grey", lambda: hood("grey", "night"), "Bonus"),
                                                ("Hood_red", lambda: hood("red", "grey"), "Coin")]),
            ("Room5Refrigerator", (3.2, 1.3), [("Fridge_white", lambda: fridge("white", "grey"), "Bonus", "swap", lambda: fridge_open("white", "grey")),
                                                ("Fridge_blue", lambda: fridge("blue", "white"), "Video", "swap", lambda: fridge_open("blue", "white"))]),
        ]},
}

GROUP_IDS = {name: i for i, name in enumerate([
    "Room1Window", "Room1Sofa", "Room1Table", "Room1Shelf", "Room1Tivi", "Room1Carpet", "Room1Pet",
    "Room2Wall", "Room2Bathtub", "Room2Washstand", "Room2Shower",
    "Room3Wall", "Room3Bed", "Room3Table", "Room3Lamp", "Room3Window",
    "Room4Disco", "Room4Piano", "Room4Drum",
    "Room5Table", "Room5Cabinet", "Room5KitchenHood", "Room5Refrigerator"])}

UNLOCK_AT = {1: 5, 2: 20, 3: 40, 4: 50, 5: 50}
ROOM_NAMES = {1: "Living Room", 2: "Bathroom", 3: "Bedroom", 4: "Music Room", 5: "Dining Room"}


def real_id(group, item):
    return int(f"{GROUP_IDS[group]}{item}")


def pieces(room):
    """Every piece of a room: dicts with its group, item number and options."""
    out = []
    for group, pos, items in ROOMS[room]["groups"]:
        for i, spec in enumerate(items):
            name, art, unlock = spec[0], spec[1], spec[2]
            kind = spec[3] if len(spec) > 3 else ""
            out.append({"group": group, "item": i, "name": name, "art": art, "unlock": unlock, "kind": kind,
                        "extra": spec[4] if len(spec) > 4 else None, "pos": pos, "id": real_id(group, i)})
    return out


def sprite_of(p):
    if p["kind"] == "pet":
        return "Sprites/Pet/Pet_idle"
    return f"Sprites/Room/{p['name']}"


# ------------------------------------------------------------------ templates

def ref(path):
    return {"ref": path}


def item_object(room, p, focus_spots):
    """One piece's scene object: its picture, its collider, its drawing order and its RoomItem."""
    name, kind = p["name"], p["kind"]
    x, y = p["pos"]
    w, h = 1.0, 1.0
    if p["art"]:
        w, h, _ = p["art"]()
        w, h = w / 100, h / 100
    path = f"Container/Items/{name}"
    comp = {"type": "RoomItem", "Data": {"RoomGroup": p["group"], "ItemID": p["item"], "RoomID": room}}
    o = {"name": name, "position": [x, y, 0], "components": []}
    bottom = y - h / 2
    # Pieces against the wall stay behind the character; those on the floor sort by their feet.
    if kind == "wall":
        offset = -4000
    elif p["group"].endswith("Carpet"):
        offset = -12
    elif bottom > FLOOR_LINE - 0.9:
        offset = -8
    else:
        offset = round(h / 2, 2)  # its front edge, where it stands on the floor
    if kind == "pet":
        o["scale"] = 0.6
        o["components"] += [
            {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Bun", "animationName": "idle", "loop": True,
             "color": p["extra"]},
            {"type": "CircleCollider2D", "radius": 0.9, "offset": [0, 0.6], "isTrigger": True},
            {"type": "Isometric2D", "runOnUpdate": True}]
        comp.update({"isPet": True, "petSkeleton": ref(path),
                     "petIdlePos": [ref(f"Container/PetSpots/{s}") for s in PET_SPOTS],
                     "petMoveAnim": "move", "petLoveAnim": "munch", "playerLovePetAnim": "hug",
                     "soundChoose": "Sounds/level/pet_happy"})
    else:
        o["components"].append({"type": "SpriteRenderer", "sprite": sprite_of(p), "sortingOrder": 2})
        # Only pieces that answer a tap take it; a tap on any other (the carpet, a table) walks Pip there.
        if kind and kind != "wall":
            o["components"].append({"type": "BoxCollider2D", "size": [round(w * 0.9, 2), round(h * 0.9, 2)], "isTrigger": True})
        o["components"].append({"type": "Isometric2D", "offset": offset})
        comp["spriteRenderer"] = ref(path)
    if kind == "swap":
        comp.update({"isSwapSprite": True, "onSprite": sprite_of(p), "offSprite": sprite_of(p) + "_on",
                     "soundChoose": "Sounds/level/tap"})
    elif kind.startswith("focus:"):
        anim = kind.split(":")[1]
        spot = f"{name}Spot"
        # Pip stands in front of the piece (hip 0.6 above the floor), or lies on the bed.
        fx, fy = (x - 0.3, y + 0.1) if anim == "sleep" else (x + 0.3, bottom - 0.3 + 0.6)
        focus_spots.append({"name": spot, "position": [round(fx, 2), round(fy, 2), 0]})
        comp.update({"isFocusAnim": True, "focusAnim": anim, "focusPos": ref(f"Container/FocusSpots/{spot}"),
                     "isChangeOrder": anim != "sleep",
                     "soundChoose": "Sounds/level/snore" if anim == "sleep" else "Sounds/level/correct"})
    elif kind == "showhide":
        if p["group"] == "Room4Disco":
            child = {"name": "Lights", "active": False, "position": [-1.4, -3.4, 0], "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/Room/Disco_lights", "sortingOrder": 1}]}
        else:
            child = {"name": "Notes", "active": False, "position": [0, round(h / 2 + 0.4, 2), 0], "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/Props/MusicNotes" if room == 4 else "Sprites/Props/Bubbles",
                 "sortingOrder": 6000},
                {"type": "TweenAnimation", "kind": "LocalMove", "relative": True, "endValue": [0, 0.25, 0],
                 "duration": 0.8, "loops": -1, "loopType": "Yoyo", "ease": "InOutSine", "autoPlay": True}]}
        o["children"] = [child]
        comp.update({"isShowHide": True, "objsShowHideTap": [ref(f"{path}/{child['name']}")],
                     "soundChoose": "Sounds/level/music_note" if room == 4 else "Sounds/level/splash"})
    o["components"].append(comp)
    return o


IDLE_SPOTS = {"A": (-3.2, -2.0), "B": (-0.6, -1.6), "C": (2.4, -2.2), "D": (0.8, -3.9), "E": (-2.4, -3.9), "F": (3.4, -3.4)}
PET_SPOTS = {"A": (-3.8, -3.9), "B": (-1.6, -4.2), "C": (1.8, -4.3), "D": (3.8, -4.0)}
COIN_SPOTS = [(-3.4, -2.6), (-1.2, -3.8), (1.0, -1.8), (2.8, -3.0), (0.2, -4.3), (-2.2, -1.6)]


def spots(name, table):
    return {"name": name, "children": [{"name": k, "position": [v[0], v[1], 0]} for k, v in table.items()]}


def room_template(room):
    spec = ROOMS[room]
    focus_spots = []
    item_objects = [item_object(room, p, focus_spots) for p in pieces(room)]
    sx, sy = spec["sleep"]
    container = {"name": "Container", "children": [
        # Pip rides the worn vehicle; his hip is the object's origin, 0.6 above his soles at this scale.
        {"name": "MC", "position": [-0.6, -1.6, 0], "scale": 0.6, "components": [
            {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Pip", "animationName": "ride-walk-idle", "loop": True},
            {"type": "CircleCollider2D", "radius": 0.6, "offset": [0, -0.3], "isTrigger": True},
            {"type": "Isometric2D", "runOnUpdate": True, "offset": 0.6},
            # Dressed in the worn hat and skin.
            {"type": "ShopEventListener", "_dataType": "Hat"}, {"type": "ShopEventListener", "_dataType": "Skin"}]},
        # After Pip, so that a piece on the floor wins a tie of drawing orders: its
        # front edge sits just above a whole unit (world y -0.98, -1.98), so Pip ties
        # with it exactly while he stands behind it.
        {"name": "Items", "children": item_objects},
        spots("IdleSpots", IDLE_SPOTS),
        spots("PetSpots", PET_SPOTS),
        spots("CoinSpots", {f"S{i}": v for i, v in enumerate(COIN_SPOTS)}),
        {"name": "FocusSpots", "children": focus_spots},
        {"name": "SleepSpot", "position": [sx, sy, 0]},
    ]}
    if room >= 2:
        # The pet-care corner: its care items and their animation.
        container["children"].append({"template": f"Room/Care_{room}", "name": "Care"})
    root = {
        "name": f"Room_{room}",
        "components": [
            {"type": "Room", "ID": room, "container": ref("Container"),
             "items": [ref(f"Container/Items/{p['name']}") for p in pieces(room)],
             "inputManager": ref(""), "coinIcon": "Room/RoomCoin", "Player": ref("Container/MC"),
             "coinRandomTrans": [ref(f"Container/CoinSpots/S{i}") for i in range(len(COIN_SPOTS))],
             "idlePos": [ref(f"Container/IdleSpots/{k}") for k in IDLE_SPOTS],
             "sleepAnim": "sleep", "sleepSounds": "Sounds/level/snore", "sleepPos": ref("Container/SleepSpot"),
             **({"_takecareItem": ref("Container/Care")} if room >= 2 else {})},
            {"type": "InputManager"}],
        "children": [
            {"name": "Background", "position": [0, 1.2, 0], "components": [
                {"type": "SpriteRenderer", "sprite": f"Sprites/Backgrounds/Room_{room}", "sortingOrder": 0}]},
            # The floor Pip may walk on.
            {"name": "Floor", "components": [
                {"type": "PolygonCollider2D", "isTrigger": True,
                 "points": [[-5.2, -4.6], [5.2, -4.6], [5.2, -1.1], [-5.2, -1.1]]},
                {"type": "MovingZone"}]},
            container,
        ]}
    header = (f"// {ROOM_NAMES[room]} (room {room}, opens at level {UNLOCK_AT[room]}). Generated by tools/gen_rooms.py:\n"
              "// edit the table there, not this file.\n")
    return header + json.dumps(root, indent=1) + "\n"


def coin_template():
    return ("// A coin lying on a room's floor: Pip picks it up by walking over it.\n"
            + json.dumps({"name": "RoomCoin", "scale": 0.45, "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/UI/Coin", "sortingOrder": 2},
                {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": True},
                {"type": "RoomCoinCollision"},
                {"type": "Isometric2D", "offset": -1},
                {"type": "TweenAnimation", "kind": "LocalMove", "relative": True, "endValue": [0, 0.08, 0],
                 "duration": 0.7, "loops": -1, "loopType": "Yoyo", "ease": "InOutSine", "autoPlay": True}]}, indent=1) + "\n")


# ------------------------------------------------------------------ the room screen

def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=None, stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size),
         "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(sprite, raycast=True, color=None, aspect=False):
    i = {"type": "Image", "sprite": sprite}
    if not raycast:
        i["raycastTarget"] = False
    if color:
        i["color"] = color
    if aspect:
        i["preserveAspect"] = True
    return i


def label(text, size, color="#ffffff", align="MiddleCenter"):
    return {"type": "TextLabel", "text": text, "fontSize": size, "alignment": align, "color": color,
            "horizontalOverflow": "Overflow", "raycastTarget": False}


def button(call, target=""):
    return {"type": "BaseButton", "onClick": [{"target": target, "call": call}]}


def round_button(name, id_, sprite, icon, call, anchor, pos, size=(150, 160)):
    return {"name": name, "id": id_, "components": [rect(anchor, size, pos), image(sprite), button(call)],
            "children": [{"name": "Icon", "components": [rect(size=(90, 90), pos=(0, 5)), image(icon, False)]}]}


CELL = 250
PANEL_H = 720


def cell_object(room, p, path):
    """One furniture cell: frame, the piece's picture, and the badges."""
    cid = p["id"]
    badge = lambda name, sprite, size, pos, active=False, extra=None: {
        "name": name, "active": active, "components": [rect(size=size, pos=pos), image(sprite, False)],
        **({"children": extra} if extra else {})}
    icon_color = p["extra"] if p["kind"] == "pet" else None
    return {"name": f"Cell_{cid}", "id": f"room.cell.{cid}", "components": [
        rect(size=(CELL, CELL), pos=(0, 0)),
        image("Sprites/UI/Room_cell_lock"),
        button("RoomCellView.OnCellClick", path),
        {"type": "RoomCellView", "Data": {"RoomGroup": p["group"], "ItemID": p["item"], "RoomID": room},
         "IsDefault": p["item"] == 0, "UnlockType": p["unlock"], "image": ref(path),
         "lockSprite": "Sprites/UI/Room_cell_lock", "unlockSprite": "Sprites/UI/Room_cell_owned",
         "currentSprite": "Sprites/UI/Room_cell_current",
         "lockObj": ref(f"{path}/Lock"), "currentObj": ref(f"{path}/Current"), "videoObj": ref(f"{path}/Video"),
         "coinObj": ref(f"{path}/Coin"), "bonusObj": ref(f"{path}/Bonus")}],
        "children": [
            {"name": "Picture", "components": [rect(size=(CELL - 60, CELL - 80), pos=(0, 14)),
                                               image(sprite_of(p), False, icon_color, True)]},
            badge("Lock", "Sprites/UI/Lock", (56, 62), (CELL / 2 - 38, CELL / 2 - 40)),
            badge("Current", "Sprites/UI/Tick", (70, 70), (CELL / 2 - 36, CELL / 2 - 36)),
            badge("Video", "Sprites/UI/Room_price", (170, 56), (0, -CELL / 2 + 34), extra=[
                {"name": "Icon", "components": [rect(size=(56, 56), pos=(0, 0)), image("Sprites/UI/Icon_video", False)]}]),
            badge("Coin", "Sprites/UI/Room_price", (170, 56), (0, -CELL / 2 + 34), extra=[
                {"name": "Icon", "components": [rect(size=(44, 44), pos=(-44, 0)), image("Sprites/UI/Coin", False)]},
                {"name": "Text", "components": [rect(size=(100, 50), pos=(22, 0)), label("200", 38)]}]),
            badge("Bonus", "Sprites/UI/Room_price", (170, 56), (0, -CELL / 2 + 34), extra=[
                {"name": "Icon", "components": [rect(size=(46, 50), pos=(0, 0)), image("Sprites/UI/Gift", False)]}]),
        ]}


def room_page(room, groups_out, cells_out):
    base = f"Container/RoomFrame/Room{room}Tab"
    groups = ROOMS[room]["groups"]
    n = len(groups)
    toggles, tabs = [], []
    step = 145
    for gi, (group, _, _) in enumerate(groups):
        gid = GROUP_IDS[group]
        gpath = f"{base}/Groups/Group{gid}"
        first = [p for p in pieces(room) if p["group"] == group][0]
        toggles.append({"name": f"Group{gid}", "id": f"room.group.{gid + 1}", "components": [
            rect(size=(130, 130), pos=(round((gi - (n - 1) / 2) * step), 0)),
            image("Sprites/UI/Room_tab_off"),
            {"type": "Toggle", "isOn": gi == 0, "group": ref(f"{base}/Groups"),
             "onValueChanged": [{"target": "", "call": "RoomPopup.OnToggleChange"}]},
            {"type": "RoomGroupCellView", "toggle": ref(gpath), "tab": ref(f"{base}/Pages/Page{gid}"),
             "toggleOnObj": ref(f"{gpath}/On")}],
            "children": [
                {"name": "On", "active": gi == 0, "components": [rect(stretch=True), image("Sprites/UI/Room_tab_on", False)]},
                {"name": "Icon", "components": [rect(size=(96, 96), pos=(0, 0)),
                                                image(sprite_of(first), False, first["extra"] if first["kind"] == "pet" else None, True)]}]})
        groups_out.append(ref(gpath))
        items = [p for p in pieces(room) if p["group"] == group]
        cells = []
        for ci, p in enumerate(items):
            cpath = f"{base}/Pages/Page{gid}/Cell_{p['id']}"
            c = cell_object(room, p, cpath)
            c["components"][0]["anchoredPosition"] = [round((ci - (len(items) - 1) / 2) * (CELL + 40)), 0]
            cells.append(c)
            cells_out.append(ref(cpath))
        tabs.append({"name": f"Page{gid}", "active": gi == 0, "components": [rect(stretch=True)], "children": cells})
    return {"name": f"Room{room}Tab", "active": room == 1, "components": [rect(stretch=True)], "children": [
        {"name": "Groups", "components": [rect((0.5, 1), (1080, 130), (0, -100)), {"type": "ToggleGroup"}],
         "children": toggles},
        {"name": "Pages", "components": [rect((0.5, 0), (1080, 300), (0, 250))], "children": tabs}]}


def room_screen():
    groups, cells = [], []
    pages = [room_page(r, groups, cells) for r in range(1, 6)]
    frame = {"name": "RoomFrame", "components": [rect((0.5, 0), (1080, PANEL_H), (0, PANEL_H / 2))], "children": [
        {"name": "Panel", "components": [rect(stretch=True), image("Sprites/UI/Room_panel")]},
        *pages,
        {"name": "Unlock", "active": False, "components": [rect(size=(760, 200), pos=(0, -20))], "children": [
            {"name": "Lock", "components": [rect(size=(100, 110), pos=(-300, 0)), image("Sprites/UI/Lock", False)]},
            {"name": "Text", "id": "room.unlocktext", "components": [
                rect(size=(560, 100), pos=(50, 0)), label("Unlock at level 5", 60, "#3b2f4a")]}]}]}
    screen = {
        "name": "RoomPopup", "active": False,
        "components": [
            rect(stretch=True),
            {"type": "RoomPopup", "_container": ref("Container"), "_roomFrame": ref("Container/RoomFrame"),
             "_takecareFrame": ref("Container/TakecareFrame"), "_takecareButton": ref("Container/Takecare"),
             "_takecareController": ref("Container/TakecareFrame"),
             "_roomTittleText": ref("Container/Title/Text"), "_unlockLvText": ref("Container/RoomFrame/Unlock/Text"),
             "_unlockLv": ref("Container/RoomFrame/Unlock"),
             **{f"_room{r}Tab": ref(f"Container/RoomFrame/Room{r}Tab") for r in range(1, 6)},
             "_roomGroups": groups, "_roomsCellView": cells,
             "_leftButton": ref("Container/Left"), "_rightButton": ref("Container/Right")}],
        "children": [
            {"name": "Container", "components": [rect(stretch=True), {"type": "CanvasGroup", "alpha": 0}], "children": [
                round_button("Close", "room.close", "Sprites/UI/Button_round_pink", "Sprites/UI/Icon_close",
                             "RoomPopup.OnClickClose", (0, 1), (110, -110)),
                {"name": "Title", "components": [rect((0.5, 1), (620, 130), (0, -250)),
                                                 image("Sprites/UI/Header_banner", False)],
                 "children": [{"name": "Text", "id": "room.title", "components": [
                     rect(size=(560, 100), pos=(0, 8)), label("Living Room", 56)]}]},
                round_button("Left", "room.left", "Sprites/UI/Button_round_blue", "Sprites/UI/Icon_back",
                             "RoomPopup.OnLeftButtonClick", (0, 0), (85, PANEL_H + 90), (130, 140)),
                round_button("Right", "room.right", "Sprites/UI/Button_round_blue", "Sprites/UI/Icon_next",
                             "RoomPopup.OnRightButtonClick", (1, 0), (-85, PANEL_H + 90), (130, 140)),
                round_button("Shop", "room.shop", "Sprites/UI/Button_round_yellow", "Sprites/UI/Icon_shop",
                             "RoomPopup.ClickShop", (1, 1), (-110, -290)),
                round_button("Takecare", "room.takecare", "Sprites/UI/Button_round_green", "Sprites/UI/Icon_care",
                             "RoomPopup.OnBtnTakecareClick", (0, 1), (110, -290)),
                frame,
                # The pet-care view (its own file, Screens/TakecarePanel).
                {"template": "Screens/TakecarePanel", "name": "TakecareFrame", "active": False},
            ]}]}
    header = ("// The room screen: the room shows through the open middle, the furniture panel below.\n"
              "// Generated by tools/gen_rooms.py from its room table: edit that, not this file.\n")
    return header + json.dumps(screen, indent=1) + "\n"


def shop_screen():
    vehicles = ["Normal", "Vehicle1", "Vehicle2", "Vehicle3"]
    cells = []
    for i, v in enumerate(vehicles):
        cells.append({"template": "Screens/ShopItem", "name": f"Cell_{v}", "id": f"roomshop.item.{v}", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 270], "anchoredPosition": [-170 + (i % 2) * 340, 150 - (i // 2) * 300]},
            {"type": "ShopItem", "Data": f"Data/Shop/Vehicle_{v}"}]})
    card = {"name": "Card", "components": [rect(size=(920, 1500), pos=(0, -40)), image("Sprites/UI/Popup_card")], "children": [
        {"name": "Title", "components": [rect((0.5, 1), (620, 130), (0, -10)), image("Sprites/UI/Header_banner", False)],
         "children": [{"name": "Text", "components": [rect(size=(560, 100), pos=(0, 8)), label("ROOM SHOP", 56)]}]},
        {"name": "VehicleToggle", "id": "roomshop.tab.vehicle", "components": [
            rect((0.5, 1), (300, 110), (0, -160)), image("Sprites/UI/ShopTab"),
            {"type": "Toggle", "isOn": True, "onValueChanged": [{"target": "", "call": "RoomShopPopup.OnToggleChange"}]}],
         "children": [{"name": "Text", "components": [rect(stretch=True), label("VEHICLES", 44)]}]},
        # Pip on the worn vehicle, dressed by its listener whenever the vehicle changes.
        # Pip's skeleton is in world units: 110 interface pixels to the unit.
        {"name": "Preview", "scale": 110, "components": [
            rect((0.5, 1), (3, 3), (0, -770)),
            {"type": "SkeletonGraphic", "skeletonData": "Skeletons/Pip", "animationName": "ride-walk-idle", "loop": True},
            {"type": "CanvasSkeletonRenderer"},
            {"type": "ShopEventListener", "_dataType": "Vehicle", "_skeletonGraphic": ref("Container/Card/Preview")},
            {"type": "ShopEventListener", "_dataType": "Hat"}, {"type": "ShopEventListener", "_dataType": "Skin"}]},
        {"name": "VehicleTab", "components": [rect((0.5, 0), (920, 640), (0, 400))], "children": cells},
        round_button("Close", "roomshop.close", "Sprites/UI/Button_round_pink", "Sprites/UI/Icon_close",
                     "RoomShopPopup.OnClose", (1, 1), (-30, -30), (130, 140)),
    ]}
    screen = {"name": "RoomShopPopup", "active": False, "components": [
        rect(stretch=True),
        {"type": "RoomShopPopup", "_container": ref("Container"), "_vehicleToggle": ref("Container/Card/VehicleToggle"),
         "_vehivleTab": ref("Container/Card/VehicleTab"), "_vehiclePreview": ref("Container/Card/Preview"),
         "ShopVehicleItems": [ref(f"Container/Card/VehicleTab/Cell_{v}") for v in vehicles]}],
        "children": [{"name": "Container", "components": [rect(stretch=True), {"type": "CanvasGroup", "alpha": 0}], "children": [
            {"name": "Dim", "components": [rect(stretch=True), image("Sprites/UI/Dim", True, [1, 1, 1, 0.6])]}, card]}]}
    header = ("// The room shop: the vehicles Pip rides in the rooms, beside a preview of him on the worn one.\n"
              "// Generated by tools/gen_rooms.py.\n")
    return header + json.dumps(screen, indent=1) + "\n"


# ------------------------------------------------------------------ interface art

def ui_art():
    frame = lambda fill, shade, edge: svg(250, 250, (
        f'<rect x="6" y="6" width="238" height="238" rx="34" fill="{shade}" stroke="{edge}" stroke-width="{8 if edge != OUT else 6}" stroke-linejoin="round"/>\n'
        f'<rect x="14" y="12" width="214" height="214" rx="28" fill="{fill}"/>\n'))
    return {
        "Room_cell_lock": frame("#e6e0ee", "#c9c3d4", OUT),
        "Room_cell_owned": frame("#fff4e0", "#fbe6c8", OUT),
        "Room_cell_current": frame("#e6f7d8", "#bde5a8", "#5aae4e"),
        "Room_tab_off": svg(130, 130, f'<rect x="5" y="5" width="120" height="120" rx="26" fill="#fbe6c8" {STROKE}/>\n'
                                      f'<rect x="11" y="10" width="104" height="104" rx="22" fill="#fff4e0"/>\n'),
        "Room_tab_on": svg(130, 130, f'<rect x="4" y="4" width="122" height="122" rx="26" fill="#ffd45c" stroke="#f08a3c" stroke-width="8"/>\n'
                                     f'<rect x="12" y="11" width="104" height="104" rx="22" fill="#fff3b0"/>\n'),
        "Room_panel": svg(1080, 720, f'<rect x="-10" y="6" width="1100" height="730" rx="60" fill="#fbe6c8" stroke="{OUT}" stroke-width="6"/>\n'
                                     f'<rect x="-10" y="18" width="1100" height="720" rx="54" fill="#fff4e0"/>\n'
                                     f'<rect x="30" y="180" width="1020" height="440" rx="40" fill="#fbe6c8"/>\n'),
        "Room_price": svg(170, 56, f'<rect x="4" y="4" width="162" height="48" rx="24" fill="#5b4a6b" {STROKE}/>\n'),
        "Icon_care": svg(100, 100, f'<path d="M50 86C18 64 8 46 14 30C20 14 42 12 50 30C58 12 80 14 86 30C92 46 82 64 50 86Z" '
                                   f'fill="#ff7ba8" {STROKE}/>\n<ellipse cx="30" cy="32" rx="8" ry="5" fill="#fff" opacity=".7"/>\n'),
    }


def furniture_art():
    out = {"Disco_lights": svg(*disco_lights("pink", "blue"))}
    for room in ROOMS:
        for p in pieces(room):
            if not p["art"]:
                continue
            w, h, body = p["art"]()
            out[p["name"]] = svg(w, h, body)
            if p["kind"] == "swap":
                w, h, body = p["extra"]()
                out[p["name"] + "_on"] = svg(w, h, body)
    return out


def backgrounds():
    out = {}
    for room, spec in ROOMS.items():
        wall, floor, skirting, stripes = spec["bg"]
        out[f"Room_{room}"] = room_background(wall, floor, skirting, stripes)
    return out


def outputs():
    files = {}
    for name, text in furniture_art().items():
        files[f"Sprites/Room/{name}.svg"] = text
    for name, text in backgrounds().items():
        files[f"Sprites/Backgrounds/{name}.svg"] = text
    for name, text in ui_art().items():
        files[f"Sprites/UI/{name}.svg"] = text
    for room in ROOMS:
        files[f"Room/Room_{room}.json"] = room_template(room)
    files["Room/RoomCoin.json"] = coin_template()
    files["Screens/RoomPopup.json"] = room_screen()
    files["Screens/RoomShopPopup.json"] = shop_screen()
    return files


# Files another part of the game owns: written once, as empty placeholders.
PLACEHOLDERS = {
    **{f"Room/Care_{r}.json": f'// The pet-care items of room {r} and their animation.\n{{ "name": "Care_{r}" }}\n' for r in range(2, 6)},
    "Screens/TakecarePanel.json": ('// The pet-care view of the room screen.\n'
                                   '{ "name": "TakecarePanel", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], '
                                   '"anchorMax": [1, 1], "sizeDelta": [0, 0] } ] }\n'),
}


def main():
    check = sys.argv[1:] == ["--check"]
    ids = [p["id"] for r in ROOMS for p in pieces(r)]
    if len(ids) != len(set(ids)):
        print("gen_rooms: two pieces share a real id", file=sys.stderr)
        return 1
    differs = sync(outputs().items(), check)
    if not check:
        for rel, text in PLACEHOLDERS.items():
            if not (ASSETS / rel).exists():
                (ASSETS / rel).write_text(text)
    for rel in differs:
        print(f"gen_rooms: {rel} differs from what the generator writes", file=sys.stderr)
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
