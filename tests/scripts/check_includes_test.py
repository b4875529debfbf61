#!/usr/bin/env python3
"""The include checker on small made-up trees: what it must call a cycle or a
broken layer, and what it must let through."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_includes.py")


def run(files, *flags):
    """Writes `files` ({path: [included paths]}) under a fresh root and runs the checker."""
    with tempfile.TemporaryDirectory() as root:
        for tree in ("engine", "game"):
            os.makedirs(os.path.join(root, tree), exist_ok=True)
        for path, includes in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as out:
                out.write("#pragma once\n")
                out.writelines(f'#include "{target}"\n' for target in includes)
                out.write("#include <vector>\n#include \"stb_image.h\"\n")
        done = subprocess.run([sys.executable, CHECKER, "--root", root, *flags], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        one_way = {"engine/core/A.h": [], "engine/scene/B.h": ["engine/core/A.h"], "engine/app/C.cpp": ["engine/scene/B.h"]}
        cases = [
            ("one-way engine", one_way, [], 0, "no include cycles"),
            ("inside one folder", {"engine/core/A.h": ["engine/core/B.h"], "engine/core/B.h": ["engine/core/A.h"]}, [], 0, ""),
            ("two folders", {"engine/core/A.h": ["engine/app/B.h"], "engine/app/B.h": ["engine/core/A.h"]}, [], 1,
             "cycle in engine/: app core"),
            ("three folders round", {"engine/a/A.h": ["engine/b/B.h"], "engine/b/B.h": ["engine/c/C.h"],
                                     "engine/c/C.h": ["engine/a/A.h"]}, [], 1, "cycle in engine/: a b c"),
            ("engine includes game", {"engine/core/A.h": ["game/board/Block.h"]}, [], 1, "layer: engine/core/A.h:2"),
            ("game cycles ignored without --game", {"game/ui/P.h": ["game/core/M.h"], "game/core/M.h": ["game/ui/P.h"]},
             [], 0, ""),
            ("game cycle with --game", {"game/ui/P.h": ["game/core/M.h"], "game/core/M.h": ["game/ui/P.h"]},
             ["--game"], 1, "cycle in game/: core ui"),
            ("rules reaching back into the board", {"game/board/B.h": ["game/rules/R.h"],
                                                    "game/rules/R.h": ["game/board/B.h"]},
             ["--game"], 1, "cycle in game/: board rules"),
            ("game includes a test", {"game/core/M.cpp": ["tests/game/GameFixture.h"]}, ["--game"], 1, "layer:"),
            ("one-way game over the engine", {"game/ui/P.h": ["game/core/M.h"], "game/core/M.h": ["engine/core/A.h"]},
             ["--game"], 0, "game/: no include cycles"),
        ]
        for name, files, flags, status, said in cases:
            with self.subTest(name):
                code, out = run(files, *flags)
                self.assertEqual(code, status, out)
                self.assertIn(said, out)


if __name__ == "__main__":
    unittest.main()
