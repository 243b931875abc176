#!/usr/bin/python3
"""The assets as the web build packs them: a copy of assets/ without the level
scripts (*.play, for tests only), its JSON files without comments and blanks.

The templates are written to be read by people: indented, one value a line,
a comment at the top. In the browser every byte is downloaded and read at the
start, and the room screen alone is 0.6 MB of which two thirds are blanks.
The tokens are kept exactly as written (numbers, strings, key order), so the
game reads the same values; each file is checked to parse to the same JSON.

    pack_assets.py SRC DST
"""
import json
import pathlib
import shutil
import sys

SKIPPED_SUFFIXES = {".play"}


def strip(text, keep_blanks):
    """The text without comments (and without blanks outside strings unless kept)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            if j < 0:
                return None  # unterminated: the file stays as it is, and so does its error
            i = j + 2
        elif c in " \t\r\n" and not keep_blanks:
            i += 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def minified(text):
    """The JSON text without comments and blanks, or the text itself if it cannot be checked."""
    small = strip(text, keep_blanks=False)
    if small is None:
        return text
    try:
        same = json.loads(small) == json.loads(strip(text, keep_blanks=True))
    except ValueError:
        return text  # not JSON: packed as written, so its error reads the same
    if not same:
        sys.exit("pack_assets: minifying changed a file's values")
    return small


def main():
    src, dst = map(pathlib.Path, sys.argv[1:3])
    wanted = set()
    for path in sorted(src.rglob("*")):
        if not path.is_file() or path.suffix in SKIPPED_SUFFIXES:
            continue
        rel = path.relative_to(src)
        wanted.add(rel)
        out = dst / rel
        out.parent.mkdir(parents=True, exist_ok=True)
        if path.suffix == ".json":
            text = minified(path.read_text(encoding="utf-8"))
            if not out.exists() or out.read_text(encoding="utf-8") != text:
                out.write_text(text, encoding="utf-8")
        elif not out.exists() or out.read_bytes() != path.read_bytes():
            shutil.copyfile(path, out)
    # Files that left assets/ leave the pack too.
    for path in sorted(dst.rglob("*"), reverse=True):
        if path.is_file() and path.relative_to(dst) not in wanted:
            path.unlink()
        elif path.is_dir() and not any(path.iterdir()):
            path.rmdir()
    return 0


if __name__ == "__main__":
    sys.exit(main())
