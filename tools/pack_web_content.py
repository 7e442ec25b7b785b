#!/usr/bin/env python3
"""Copies the content folder for the web build's data package, every JSON file written without whitespace: the
page downloads the content, and the indentation that keeps it readable here is a fifth of its compressed size.

    tools/pack_web_content.py SOURCE DESTINATION

DESTINATION is made anew. A JSON file that does not read is copied as it is, with a line on stderr (the
validator names its fault).
"""
import json
import os
import shutil
import sys


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, destination = argv[1], argv[2]
    if not os.path.isdir(source):
        print("pack_web_content: %s is not a folder" % source, file=sys.stderr)
        return 2
    shutil.rmtree(destination, ignore_errors=True)
    for root, _, files in os.walk(source):
        target = os.path.join(destination, os.path.relpath(root, source))
        os.makedirs(target, exist_ok=True)
        for name in files:
            src, dst = os.path.join(root, name), os.path.join(target, name)
            if name.endswith(".json"):
                try:
                    with open(src, encoding="utf-8") as f:
                        data = json.load(f)
                except (ValueError, UnicodeDecodeError) as e:
                    print("pack_web_content: %s does not read as JSON (%s); copied as it is" % (src, e),
                          file=sys.stderr)
                else:
                    with open(dst, "w", encoding="utf-8") as f:
                        json.dump(data, f, ensure_ascii=False, separators=(",", ":"))
                    continue
            shutil.copyfile(src, dst)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
