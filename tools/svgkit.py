"""What the art generators share: the palette and outline of docs/art-style.md,
the SVG wrapper, and writing (or checking) generated files under assets/."""
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
OUT = "#3b2f4a"
STROKE = f'stroke="{OUT}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"'

# Each colour as (main tone, shadow tone).
P = {
    "red": ("#f0566a", "#b8405a"), "pink": ("#ff7ba8", "#e05a8a"), "orange": ("#ff9f5a", "#e07f3a"),
    "yellow": ("#ffd45c", "#f0b43c"), "green": ("#7ccf6a", "#5aae4e"), "mint": ("#7fd6c2", "#5fbfa9"),
    "teal": ("#5cc8c0", "#3ea89f"), "blue": ("#5fa8f0", "#3f86d0"), "purple": ("#9b7fd6", "#8366c2"),
    "wood": ("#c98a54", "#a86d3e"), "cream": ("#fff4e0", "#fbe6c8"), "grey": ("#c9c3d4", "#a49cb4"),
    "night": ("#5b4a6b", "#3b2f4a"), "coral": ("#ff7b6b", "#e85f52"), "denim": ("#4f7fd6", "#3d66b3"),
    "white": ("#ffffff", "#e6e0ee"), "dark": ("#7a4a2e", "#5e3720"),
}


def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}</svg>\n'


def sync(files, check):
    """Writes each (path under assets/, text) whose file is missing or differs,
    or with `check` only finds them; returns those paths, in the order given."""
    stale = []
    for rel, text in files:
        path = ASSETS / rel
        if path.exists() and path.read_text() == text:
            continue
        stale.append(rel)
        if not check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    return stale
