#!/usr/bin/python3
"""Cuts the web build's fonts down to the characters the game can show.

The two DejaVu faces are 1.4 MB together, nearly all of it glyphs for scripts
the game never writes. The browser downloads every byte, so the web build packs
copies that keep only:
  - printable ASCII, Latin-1, the common punctuation, arrows and the euro sign
    (numbers, prices and anything a remote value may say in a Latin script);
  - every other character written in a template or data file under assets/ or
    in a source file of the game, app, engine or sdk, so a new text brings its
    glyphs in with it at the next build.
Afterwards every one of those characters is looked up in the cut font: one
that the full font has but the cut one lacks fails the build, naming the
character and a file it comes from.

    subset_fonts.py OUT_DIR FONT.ttf... --texts ROOT...
"""
import argparse
import logging
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Always kept: what numbers, prices and Latin-script texts need.
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x2030, 0x203A), (0x2190, 0x2193), (0x20AC, 0x20AC)]
TEXT_SUFFIXES = {".json", ".cpp", ".h"}


def shipped_characters(roots):
    """Every non-ASCII character of the texts under `roots`, with one file it appears in."""
    found = {}
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix not in TEXT_SUFFIXES or not path.is_file():
                continue
            try:
                text = path.read_text(encoding="utf-8")
            except UnicodeDecodeError as e:
                sys.exit(f"subset_fonts: {path} is not UTF-8 ({e}); its characters cannot be checked")
            for ch in text:
                if ord(ch) > 0x7E and ch not in found:
                    found[ch] = path
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("fonts", nargs="+")
    parser.add_argument("--texts", nargs="+", required=True, help="folders whose texts the game shows")
    args = parser.parse_args()
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # "FFTM NOT subset": a timestamp table, dropped

    texts = shipped_characters(args.texts)
    wanted = {c for lo, hi in BASE_RANGES for c in range(lo, hi + 1)} | {ord(c) for c in texts}
    out_dir = pathlib.Path(args.out_dir)
    out_dir.mkdir(parents=True, exist_ok=True)
    failed = False
    for font_path in map(pathlib.Path, args.fonts):
        full = TTFont(font_path)
        full_cmap = full.getBestCmap()
        options = subset.Options()
        options.notdef_outline = True  # a character it lacks still draws as a box, not nothing
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=wanted)
        subsetter.subset(full)
        out = out_dir / font_path.name
        full.save(out)
        kept = TTFont(out).getBestCmap()
        for ch, source in sorted(texts.items()):
            if ord(ch) not in full_cmap:
                print(f"subset_fonts: warning: {font_path.name} has no glyph for U+{ord(ch):04X} "
                      f"'{ch}' ({source}); it draws as a box everywhere", file=sys.stderr)
            elif ord(ch) not in kept:
                print(f"subset_fonts: {out.name} lost U+{ord(ch):04X} '{ch}' ({source})", file=sys.stderr)
                failed = True
        lost_base = [c for c in wanted if c in full_cmap and c not in kept]
        if lost_base:
            print(f"subset_fonts: {out.name} lost {len(lost_base)} of the kept characters", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
