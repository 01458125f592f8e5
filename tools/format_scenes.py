#!/usr/bin/env python3
"""Lays out scene, template and ladder files the way the committed ones are written, so that a
hand edit shows in a diff as the lines it changed:

    python3 tools/format_scenes.py scenes/level3.json [more files...]
    python3 tools/format_scenes.py --check scenes/**/*.json   # exit 1 if one is laid out otherwise

Whatever fits in 100 columns stays on one line, the rest is one item per line, indented by two.
Only the layout changes: keys keep their order and values their text.
"""
import json
import os
import sys


def format_json(value, indent=0, key="", width=100):
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if indent + len(key) + len(flat) <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = []
        for k, v in value.items():
            head = json.dumps(k, ensure_ascii=False) + ": "
            items.append(pad + head + format_json(v, indent + 2, head, width))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + format_json(v, indent + 2, "", width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main(args):
    check = "--check" in args
    paths = [a for a in args if a != "--check"]
    if not paths:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    unlike = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            # Keys given twice are the scene checker's to report; keep the file as it is.
            laid_out = format_json(json.loads(text)) + "\n"
        except json.JSONDecodeError as e:
            print(f"{path}: not JSON: {e}", file=sys.stderr)
            return 2
        if laid_out == text:
            continue
        if check:
            unlike.append(path)
        else:
            with open(path + ".tmp", "w", encoding="utf-8") as f:
                f.write(laid_out)
            os.replace(path + ".tmp", path)
    for path in unlike:
        print(f"{path}: laid out otherwise (python3 tools/format_scenes.py {path})")
    return 1 if unlike else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
