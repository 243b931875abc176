#!/usr/bin/env python3
"""Checks the game's SVG sprites.

Every sprite is rasterised at run time by SDL2_image, whose SVG reader (nanosvg) draws
paths, basic shapes, gradients, transforms and opacity, and silently skips the rest. So
besides being well-formed, self-contained and small, a sprite must not lean on clipping,
masks, patterns, <use>, filters, text or style sheets: those would load fine and draw wrong.

Usage: check_svg.py [DIR_OR_FILE ...]   (default: assets/Sprites and assets/Shop next to this script)
       check_svg.py --self-test         (checks that each rule rejects what it should)
Exit status 0 when every file passes, 1 otherwise; one line per problem on stderr.
"""
import re
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

SVG_NS = "{http://www.w3.org/2000/svg}"
XLINK_HREF = "{http://www.w3.org/1999/xlink}href"

# Bytes. Most sprites are small; full-screen backgrounds and the composed previews may be larger.
DEFAULT_BUDGET = 4096
BUDGETS = [
    (re.compile(r"(^|/)Backgrounds/"), 8192),
    (re.compile(r"(^|/)Character/Pose_[^/]+\.svg$"), 8192),
    (re.compile(r"(^|/)Pet/Pet_[^/]+\.svg$"), 8192),
]
HARD_LIMIT = 16384  # nothing may pass this, whatever its folder

# Elements nanosvg does not draw (or that could reach outside the file).
FORBIDDEN_ELEMENTS = {"image", "script", "foreignObject", "clipPath", "mask", "pattern", "use",
                      "symbol", "filter", "text", "tspan", "textPath", "style", "switch", "iframe"}
FORBIDDEN_ATTRIBUTES = {"clip-path", "mask", "filter", "style", "class"}
NAME_RE = re.compile(r"^[A-Z][A-Za-z0-9]*(_[A-Za-z0-9]+)*\.svg$")
NUMBER_RE = re.compile(r"^\s*([0-9]*\.?[0-9]+)\s*(px)?\s*$")
URL_RE = re.compile(r"url\(\s*([^)]*)\)")


def budget_for(path):
    text = path.as_posix()
    for pattern, size in BUDGETS:
        if pattern.search(text):
            return size
    return DEFAULT_BUDGET


def local(tag):
    return tag[len(SVG_NS):] if tag.startswith(SVG_NS) else tag


def check_file(path):
    """Returns a list of problems (empty when the file is fine)."""
    problems = []
    if not NAME_RE.match(path.name):
        problems.append("file name should be PascalCase words joined by '_' (e.g. Button_round_green.svg)")
    data = path.read_bytes()
    limit = min(budget_for(path), HARD_LIMIT)
    if len(data) > limit:
        problems.append(f"{len(data)} bytes, over the budget of {limit}")
    if b"<!ENTITY" in data or b"<!DOCTYPE" in data:
        problems.append("DOCTYPE or entity declarations are not allowed")
        return problems
    try:
        root = ET.fromstring(data)
    except ET.ParseError as e:
        problems.append(f"does not parse: {e}")
        return problems
    if root.tag != SVG_NS + "svg":
        problems.append("root element is not <svg> in the SVG namespace")
        return problems

    size = []
    for attr in ("width", "height"):
        value = root.get(attr)
        m = NUMBER_RE.match(value) if value else None
        if not m or float(m.group(1)) <= 0:
            problems.append(f"missing or bad {attr} (want a size in px, got {value!r})")
        else:
            size.append(float(m.group(1)))
    box = root.get("viewBox")
    try:
        nums = [float(v) for v in re.split(r"[\s,]+", box.strip())] if box else []
    except ValueError:
        nums = []
    if len(nums) != 4 or nums[2] <= 0 or nums[3] <= 0:
        problems.append(f"missing or bad viewBox ({box!r})")
    elif len(size) == 2 and abs(size[0] / size[1] - nums[2] / nums[3]) > 0.01 * (nums[2] / nums[3]):
        problems.append("width/height do not have the viewBox's proportions")

    ids = set()
    for el in root.iter():
        name = local(el.tag)
        if name in FORBIDDEN_ELEMENTS:
            problems.append(f"<{name}> is not allowed")
        for attr, value in el.attrib.items():
            aname = local(attr)
            if attr == XLINK_HREF or aname == "href":
                if not value.startswith("#"):
                    problems.append(f"external reference {aname}={value!r}")
            if aname in FORBIDDEN_ATTRIBUTES:
                problems.append(f"attribute {aname} is not allowed")
            if aname.startswith("on"):
                problems.append(f"event attribute {aname} is not allowed")
            for ref in URL_RE.findall(value):
                if not ref.strip().strip("'\"").startswith("#"):
                    problems.append(f"external reference url({ref})")
            if aname == "id":
                if value in ids:
                    problems.append(f"duplicate id {value!r}")
                ids.add(value)
    return problems


def collect(args):
    if not args:
        assets = Path(__file__).resolve().parent.parent / "assets"
        args = [assets / "Sprites", assets / "Shop"]
    files = []
    for a in map(Path, args):
        if a.is_dir():
            files.extend(sorted(a.rglob("*.svg")))
        elif a.is_file():
            files.append(a)
        else:
            print(f"{a}: no such file or folder", file=sys.stderr)
            return None
    return files


def run(args):
    files = collect(args)
    if files is None:
        return 1
    if not files:
        print("no SVG files found", file=sys.stderr)
        return 1
    failed = 0
    for f in files:
        problems = check_file(f)
        for p in problems:
            print(f"{f}: {p}", file=sys.stderr)
        failed += bool(problems)
    print(f"{len(files)} SVG files checked, {failed} with problems")
    return 1 if failed else 0


def self_test():
    good = ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">'
            '<defs><linearGradient id="g"/></defs><rect width="10" height="10" fill="url(#g)"/></svg>')
    cases = [  # (file name, content, expected problem fragment or None)
        ("Good.svg", good, None),
        ("Broken.svg", good[:-6], "does not parse"),
        ("NoSize.svg", good.replace(' width="100" height="50"', ""), "missing or bad width"),
        ("NoBox.svg", good.replace(' viewBox="0 0 100 50"', ""), "viewBox"),
        ("Stretched.svg", good.replace('height="50"', 'height="100"'), "proportions"),
        ("Raster.svg", good.replace("<defs>", '<image href="data:image/png;base64,AA"/><defs>'), "<image>"),
        ("Script.svg", good.replace("<defs>", "<script>alert(1)</script><defs>"), "<script>"),
        ("Remote.svg", good.replace("url(#g)", "url(http://example.org/a.svg#g)"), "external reference"),
        ("Link.svg", good.replace("<defs>", '<a href="http://example.org"><circle r="1"/></a><defs>'),
         "external reference"),
        ("Clip.svg", good.replace('fill="url(#g)"', 'clip-path="url(#g)"'), "clip-path"),
        ("Words.svg", good.replace("<defs>", "<text>Hi</text><defs>"), "<text>"),
        ("Handler.svg", good.replace("<rect ", '<rect onclick="x()" '), "event attribute"),
        ("Twice.svg", good.replace("<defs>", '<circle id="g" r="1"/><defs>'), "duplicate id"),
        ("bad name.svg", good, "file name"),
        ("Big.svg", good.replace("</svg>", "<!--" + "x" * 5000 + "--></svg>"), "over the budget"),
        ("Entity.svg", '<!DOCTYPE svg [<!ENTITY a "b">]>' + good, "DOCTYPE"),
    ]
    bad = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, content, expected in cases:
            path = Path(tmp) / name
            path.write_text(content)
            problems = check_file(path)
            ok = (not problems) if expected is None else any(expected in p for p in problems)
            if not ok:
                bad += 1
                print(f"self-test {name}: expected {expected or 'no problem'}, got {problems}", file=sys.stderr)
    print(f"{len(cases)} self-test cases, {bad} wrong")
    return 1 if bad else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    sys.exit(run(sys.argv[1:]))
