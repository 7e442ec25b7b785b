#!/usr/bin/env python3
"""Cuts the fonts the web build ships down to the characters the game can show.

    tools/subset_web_fonts.py OUT_DIR TEXT_DIR... -- FONT.ttf...

Keeps every character found in the files under the TEXT_DIRs (the content's texts and the code's string
literals) and, whatever today's texts hold, the scripts a translation would need: Latin-1, Latin Extended-A,
Cyrillic and the common punctuation. Hinting goes (the page draws at the screen's density), and so do
the OpenType layout tables, which SDL_ttf without HarfBuzz never reads; the legacy kerning table that it
does read stays. Each FONT is written to OUT_DIR under its own file name, by Debian's pyftsubset (or the one
PYFTSUBSET names).
"""
import json
import os
import re
import subprocess
import sys
import tempfile

KEPT_RANGES = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x017F),  # Latin-1 Supplement, Latin Extended-A
    (0x0400, 0x04FF),  # Cyrillic
    (0x2010, 0x2027),  # dashes, quotes, bullets, ellipsis
    (0x2030, 0x203A),  # per mille, primes, angle quotes
    (0x20AC, 0x20AC),  # euro sign
    (0x2116, 0x2116),  # numero sign
    (0x2122, 0x2122),  # trade mark
]
TEXT_SUFFIXES = (".json", ".cpp", ".h")


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from json_strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)


# A character the code writes as an escape (\u25b6) is one the game shows all the same.
CODE_ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")


def text_characters(dirs):
    """Every printable character of the texts in the files under `dirs`, escapes decoded."""
    found = set()
    for top in dirs:
        for root, _, files in os.walk(top):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                try:
                    with open(path, encoding="utf-8") as f:
                        text = f.read()
                    if name.endswith(".json"):
                        texts = list(json_strings(json.loads(text)))
                    else:
                        texts = [text] + [chr(int(a or b, 16)) for a, b in CODE_ESCAPE.findall(text)]
                except (OSError, UnicodeDecodeError, ValueError) as error:
                    sys.exit(f"subset_web_fonts: cannot read {path}: {error}")
                found.update(c for t in texts for c in t if c.isprintable())
    return found


def main(args):
    if "--" not in args or args.index("--") < 2 or args.index("--") == len(args) - 1:
        sys.exit("usage: subset_web_fonts.py OUT_DIR TEXT_DIR... -- FONT.ttf...")
    split = args.index("--")
    out_dir, text_dirs, fonts = args[0], args[1:split], args[split + 1:]
    characters = text_characters(text_dirs)
    characters.update(chr(c) for low, high in KEPT_RANGES for c in range(low, high + 1))
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as text:
        text.write("".join(sorted(characters)))
        text.flush()
        for font in fonts:
            out = os.path.join(out_dir, os.path.basename(font))
            command = [os.environ.get("PYFTSUBSET", "pyftsubset"), font, f"--text-file={text.name}", f"--output-file={out}",
                       "--no-hinting", "--legacy-kern", "--drop-tables+=GDEF,GPOS,GSUB,MATH,FFTM",
                       "--notdef-outline"]
            if subprocess.run(command).returncode != 0:
                sys.exit(f"subset_web_fonts: pyftsubset failed on {font}")


if __name__ == "__main__":
    main(sys.argv[1:])
