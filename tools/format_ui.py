#!/usr/bin/env python3
"""Writes the Designer forms in Designer's own layout: one element per line, one blank of
indentation per level, an element's text kept on its line. Texts and attributes are kept as
they are, so the form means the same after formatting.

    tools/format_ui.py forms/*.ui          rewrite the files in place
    tools/format_ui.py --check forms/*.ui  list the files that are not formatted, exit 1 if any
"""
import sys
import xml.etree.ElementTree as ET


def render(path):
    tree = ET.parse(path)
    root = tree.getroot()
    ET.indent(tree, space=" ")
    body = ET.tostring(root, encoding="unicode").replace(" />", "/>")
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + body + "\n"


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv if a != "--check"]
    unformatted = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            before = f.read()
        after = render(path)
        if before != after:
            if check:
                unformatted.append(path)
            else:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(after)
    for path in unformatted:
        print(f"{path}: not in Designer's formatting (run tools/format_ui.py {path})")
    return 1 if unformatted else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
