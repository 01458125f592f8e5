#!/usr/bin/env python3
"""Tests of tools/check_layers.py on small source trees with planted includes (CTest:
layers.check_self_test)."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parent / "check_layers.py"

README = """# A project

## Source tree

| library | may use |
|---|---|
| `host/core` | nothing |
| `host/render` | `host/core` |
| `host/ui` | `host/render` |
| `host/render/gl` | `host/ui` |
| `flow` | `host/ui` |
| `delivery` | `flow` |

## Another section

| `transport` | `delivery` |
"""

# A tree that keeps to the table: every file includes what its library may use, directly or
# through another library, and its own headers.
CLEAN = {
    "host/core/Math.h": "#pragma once\n#include <vector>\n",
    "host/render/Camera.h": '#include "host/core/Math.h"\n',
    "host/ui/Image.h": '#include "host/render/Camera.h"\n',
    "host/render/gl/Draw.cpp": '#include "host/ui/Image.h"\n#include "host/core/Math.h"\n',
    "flow/Dialogs.h": '#include "host/ui/Image.h"\n',
    "flow/Dialogs.cpp": '#include "flow/Dialogs.h"\n#include "host/core/Math.h"\n',
    "delivery/Walker.cpp": '#include "flow/Dialogs.h"\n#include <host/core/Math.h>\n',
}


def run(files, readme=README):
    with tempfile.TemporaryDirectory() as d:
        root = Path(d)
        (root / "README.md").write_text(readme)
        for name, text in files.items():
            path = root / "src" / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(TOOL), "--root", str(root)],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_to_the_table_passes(self):
        code, out = run(CLEAN)
        self.assertEqual((code, out), (0, ""))

    def test_each_planted_wrong_include_is_named_with_its_file_and_line(self):
        cases = [
            # (what is planted, file, its text, the line that must be reported)
            ("a lower game folder includes a higher one", "flow/Menu.cpp",
             '#include "flow/Dialogs.h"\n#include "delivery/Walker.h"\n',
             "src/flow/Menu.cpp:2: includes delivery/Walker.h of delivery, which flow may not use"),
            ("the host includes the game", "host/ui/Text.h",
             '// Text widgets.\n#include "flow/Dialogs.h"\n',
             "src/host/ui/Text.h:2: includes flow/Dialogs.h of flow, which host/ui may not use"),
            ("a library includes a folder below its own that is a library of its own",
             "host/render/Screen.h", '#include "host/render/gl/Draw.h"\n',
             "src/host/render/Screen.h:1: includes host/render/gl/Draw.h of host/render/gl, "
             "which host/render may not use"),
            ("a relative include the wrong way", "host/core/Log.cpp",
             '\n\n#include "../render/Camera.h"\n',
             "src/host/core/Log.cpp:3: includes ../render/Camera.h of host/render, which "
             "host/core may not use"),
            ("an angle-bracket include the wrong way", "host/render/Sprite.h",
             "#include <flow/Dialogs.h>\n",
             "src/host/render/Sprite.h:1: includes flow/Dialogs.h of flow"),
            ("an include of a header that is not there (moved away)", "flow/Menu.cpp",
             '#include "flow/PrefKeys.h"\n',
             "src/flow/Menu.cpp:1: includes flow/PrefKeys.h, which is no file of src/"),
            ("a file in no library of the table", "transport/Truck.cpp",
             '#include "host/core/Math.h"\n',
             "src/transport/Truck.cpp: belongs to no library of README's table"),
        ]
        headers = {"delivery/Walker.h": "#pragma once\n", "host/render/gl/Draw.h": "#pragma once\n"}
        for what, name, text, expected in cases:
            with self.subTest(what):
                code, out = run({**CLEAN, **headers, name: text})
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)
                self.assertEqual(out.count("\nsrc/") + out.startswith("src/"), 1, out)

    def test_faults_in_the_table_itself(self):
        cases = [
            ("a cycle", "| `host/core` | `flow` |", "the table goes round: "),
            ("an unknown library", "| `host/core` | `host/maths` |",
             "host/core may use host/maths, which is no library of the table"),
        ]
        for what, row, expected in cases:
            with self.subTest(what):
                readme = README.replace("| `host/core` | nothing |", row)
                code, out = run(CLEAN, readme)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_a_readme_without_the_table_fails(self):
        code, out = run(CLEAN, "# A project\n\n## Source tree\n\nNo table here.\n")
        self.assertEqual(code, 1)
        self.assertIn("has no table of libraries", out)

    def test_the_project_itself_keeps_to_its_table(self):
        done = subprocess.run([sys.executable, str(TOOL)], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()
