#!/usr/bin/env python3
"""Writes docs/templates.md: the template format, then every component type a
template can name, with its fields' defaults and its event-list methods, as the
binary itself registers them (`tapstory --describe`). The components' Describe
tables are the one source, so the page cannot drift from the code.

  tools/gen_template_docs.py --binary build/release/app/tapstory           rewrite docs/templates.md
  tools/gen_template_docs.py --binary build/release/app/tapstory --check   exit 1 when it differs
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "docs", "templates.md")
LAYERS = ("engine", "sdk", "game", "app")

INTRO = """\
<!-- Made by tools/gen_template_docs.py from `tapstory --describe`. Edit the
     tool's introduction or the components' Describe tables, not this file;
     ctest's tools.templates.doc fails when it is out of date. -->
# Templates

Levels, rooms, screens and the game scene are JSON files under `assets/`
(comments allowed), loaded by path without the extension
(`"Levels/Level_12"` is `assets/Levels/Level_12.json`; a `--resources` folder
is searched first):

```json
{
  "name": "Level_1",
  "components": [ { "type": "Level", "poseWin": { "ref": "Poses/Win" } } ],
  "children": [
    { "name": "Ball", "tag": "TapWin", "position": [1.2, -0.5, 0], "rotation": 15, "scale": 0.8,
      "id": "level.ball",
      "components": [ { "type": "OnTap", "scaleFactor": 0.15,
                        "acTion": [ { "target": "Ball", "call": "SceneObject.SetActive", "arg": false } ] } ] },
    { "template": "Common/Tick", "name": "Tick", "active": false }
  ]
}
```

- Object keys: `name`, `tag`, `id` (automation id), `active`, `position`,
  `rotation` (degrees about z, or `[x, y, z]`), `scale` (a number, `[x, y]` or
  `[x, y, z]`), `components`, `children`, `template`.
- Component fields are set by name over the component's defaults (below).
  References are `{ "ref": "path/from/the/template/root" }` (`""` is the root
  itself); a reference to a component finds that type on the object at the
  path. Strings such as `"Sprites/ball"` name resources.
- Event lists are lists of `{ "target": "path", "call": "Type.Method", "arg": v }`;
  `SceneObject.SetActive` and `SceneObject.Destroy` work on any object, and
  each type below lists the methods it offers.
- `{ "template": "Common/Tick", ... }` nests another template; the keys beside
  it override its root, and a component entry of a type the root already has
  sets fields on that component.
- An unknown component type, field, method, key or path fails the load with
  the file, the JSON path and the reason, e.g.
  `Levels/Level_3.json: /children/2/components/0/radius: expected a number`.
  `TemplateTest` loads every template under `assets/`.

A component registers its fields and methods once, in
`static void Describe(engine::TypeInfo<T>&)`, and its name with
`ENGINE_COMPONENT(T)` in its .cpp. The same table loads templates, answers the
automation driver's `get` and writes JSON records (`engine::ToJsonText`, fields
in declaration order). The defaults below are a fresh component's: `null` is
an unset reference, `[]` an empty list or event list.

## Components
"""


def registered_in():
    """Component name -> the source file that registers it, relative to the root."""
    where = {}
    pattern = re.compile(r"ENGINE_COMPONENT\(\s*([\w:]+)\s*\)")
    for layer in LAYERS:
        for folder, _, files in os.walk(os.path.join(ROOT, layer)):
            for name in sorted(files):
                if not name.endswith(".cpp"):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    for match in pattern.finditer(f.read()):
                        where[match.group(1).split("::")[-1]] = os.path.relpath(path, ROOT)
    return where


def short(value):
    """Floats as the 32-bit values they are (0.3, not 0.30000001192092896)."""
    if isinstance(value, float):
        return float(f"{value:.6g}")
    if isinstance(value, list):
        return [short(v) for v in value]
    if isinstance(value, dict):
        return {k: short(v) for k, v in value.items()}
    return value


def cell(value):
    text = json.dumps(short(value), separators=(", ", ": "), ensure_ascii=False)
    return "`" + text.replace("|", "\\|") + "`"


def render(described):
    where = registered_in()
    by_folder = {}
    for c in described["components"]:
        source = where.get(c["name"], "")
        by_folder.setdefault(os.path.dirname(source) or "(elsewhere)", []).append((c, source))
    order = sorted(by_folder, key=lambda f: (LAYERS.index(f.split("/")[0]) if f.split("/")[0] in LAYERS else 9, f))
    lines = [INTRO]
    lines.append("By folder: " + ", ".join(f"[{f}](#{f.replace('/', '')})" for f in order) + ".\n")
    for folder in order:
        lines.append(f"### {folder}\n")
        for c, source in sorted(by_folder[folder], key=lambda e: e[0]["name"]):
            lines.append(f"#### `{c['name']}`\n")
            lines.append(f"In `{source}`." if source else "Registered outside the source folders.")
            lines.append("")
            if c["fields"]:
                lines.append("| field | default |")
                lines.append("|---|---|")
                for f in c["fields"]:
                    lines.append(f"| `{f['name']}` | {cell(f['default'])} |")
                lines.append("")
            else:
                lines.append("No fields.\n")
            if c["methods"]:
                calls = [f"`{m['name']}" + ("(arg)`" if m["takesArg"] else "`") for m in c["methods"]]
                lines.append("Event lists can call " + ", ".join(calls) + ".\n")
    return "\n".join(lines).rstrip() + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True, help="the tapstory binary")
    parser.add_argument("--check", action="store_true", help="fail when docs/templates.md is out of date")
    args = parser.parse_args()
    run = subprocess.run([args.binary, "--describe"], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{args.binary} --describe failed ({run.returncode}): {run.stderr.strip()}")
    page = render(json.loads(run.stdout))
    if args.check:
        current = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else ""
        if current != page:
            sys.exit("docs/templates.md is out of date: run tools/gen_template_docs.py --binary BINARY")
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
