#!/usr/bin/env python3
"""Tests of check_layers.py on small temporary source trees.

Each case plants a few files in a fresh tree that uses the project's real
table of layers (cmake/layers.txt) and runs the checker as CTest does.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_layers.py")
TABLE = os.path.join(HERE, "..", "cmake", "layers.txt")

# Headers every case may include: one per layer.
BASE = {
    "platform/Stream.h": "#pragma once\n",
    "mididata/MidiFile.h": '#pragma once\n#include "platform/Stream.h"\n',
    "songdb/ProductsDB.h": '#pragma once\n#include "mididata/MidiFile.h"\n',
    "Libs/FXLibDSPInt/FXLib.h": '#pragma once\n#include "platform/Stream.h"\n',
    "Libs/FXLibDSPInt/source/fxmodule/Reverb.cpp": '#include "Libs/FXLibDSPInt/FXLib.h"\n',
    "performance/Perf.h": "#pragma once\n",
    "wxControls/VirtualReport/Report.h": "#pragma once\n",
    "app/Frame.h": "#pragma once\n",
    "dialogs/EntryDialog.h": "#pragma once\n",
    "tests/platform/Support.h": "#pragma once\n",
}


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="check_layers_")
        self.addCleanup(shutil.rmtree, self.root)
        os.makedirs(os.path.join(self.root, "cmake"))
        shutil.copy(TABLE, os.path.join(self.root, "cmake", "layers.txt"))
        for path, text in BASE.items():
            self.write(path, text)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)

    def run_checker(self, *extra):
        return subprocess.run([sys.executable, CHECKER, "--root", self.root, *extra],
                              capture_output=True, text=True)

    def test_base_tree_passes(self):
        result = self.run_checker()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_allowed_includes_pass(self):
        cases = [
            ("own folder, quoted and relative", "songdb/A.cpp",
             '#include "ProductsDB.h"\n#include "songdb/ProductsDB.h"\n'),
            ("layer below", "songdb/A.cpp", '#include "mididata/MidiFile.h"\n'),
            ("below a layer below (uses are transitive)", "performance/A.cpp",
             '#include "platform/Stream.h"\n#include "mididata/MidiFile.h"\n'),
            ("effects core from the performance data", "performance/A.cpp",
             '#include "Libs/FXLibDSPInt/FXLib.h"\n'),
            ("effect module includes the core", "Libs/FXLibDSPInt/source/fxmodule/B.cpp",
             '#include "../../FXLib.h"\n'),
            ("the program's main includes the dialogs", "app/program/Main.cpp",
             '#include "dialogs/EntryDialog.h"\n#include "app/Frame.h"\n'),
            ("dialogs include the application", "dialogs/EntryDialog.cpp",
             '#include "app/Frame.h"\n#include "wxControls/VirtualReport/Report.h"\n'),
            ("a save includes the held folder and the file system's steps",
             "app/setfolder/TuneDeckSave.cpp",
             '#include "app/setfolder/HeldFolder.h"\n#include "app/setfolder/SetFolderIO.h"\n'),
            ("tests include anything", "tests/songdb/T.cpp",
             '#include "app/Frame.h"\n#include "platform/Support.h"\n#include "../platform/Support.h"\n'),
            ("system and third-party headers", "platform/A.cpp",
             "#include <vector>\n#include <lzo/lzo1x.h>\n#include <benchmark/benchmark.h>\n"),
            ("commented out", "platform/A.cpp",
             '// #include "songdb/ProductsDB.h"\n/* #include "app/Frame.h"\n'
             '#include "dialogs/EntryDialog.h" */\nconst char* kGlob = "a/*.tdd";\n'),
        ]
        for name, path, text in cases:
            with self.subTest(name):
                self.write(path, text)
                result = self.run_checker()
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                os.remove(os.path.join(self.root, path))

    def test_planted_bad_includes_fail_and_are_listed(self):
        cases = [
            ("platform includes songdb", "platform/Bad.cpp",
             '#include "platform/Stream.h"\n\n#include "songdb/ProductsDB.h"\n',
             'platform/Bad.cpp:3: #include "songdb/ProductsDB.h": platform may not include songdb'),
            ("by a relative name", "platform/Bad.h",
             '#pragma once\n#include "../mididata/MidiFile.h"\n',
             'platform/Bad.h:2: #include "../mididata/MidiFile.h": platform may not include mididata'),
            ("in angle brackets", "mididata/Bad.cpp", "#include <songdb/ProductsDB.h>\n",
             "mididata/Bad.cpp:1: #include <songdb/ProductsDB.h>: mididata may not include songdb"),
            ("a library includes a test header", "songdb/Bad.cpp",
             '#include "tests/platform/Support.h"\n',
             "songdb/Bad.cpp:1: #include \"tests/platform/Support.h\": songdb may not include tests"),
            ("effects core includes a module", "Libs/FXLibDSPInt/Table.cpp",
             '#include "source/fxmodule/Reverb.cpp"\n',
             "FXLibDSPInt may not include fxmodule"),
            ("effects core includes the song database", "Libs/FXLibDSPInt/Bad.cpp",
             '#include "songdb/ProductsDB.h"\n', "FXLibDSPInt may not include songdb"),
            ("performance data includes a module", "performance/Bad.cpp",
             '#include "Libs/FXLibDSPInt/source/fxmodule/Reverb.cpp"\n',
             "performance may not include fxmodule"),
            ("song database includes the window layer", "songdb/Bad.cpp",
             '#include "wxControls/VirtualReport/Report.h"\n',
             "songdb may not include VirtualReport"),
            ("application includes the dialogs", "app/Bad.cpp",
             '#include "dialogs/EntryDialog.h"\n', "app may not include dialogs"),
            ("report control includes the dialogs", "wxControls/VirtualReport/Bad.cpp",
             '  #  include "dialogs/EntryDialog.h"\n',
             "VirtualReport may not include dialogs"),
            ("header of a layer not written yet", "platform/Bad.cpp",
             '#include "performance/NotThereYet.h"\n', "platform may not include performance"),
            ("the file system's steps include the held folder", "app/setfolder/SetFolderIO.cpp",
             '#include "app/setfolder/HeldFolder.h"\n', "setfolderio may not include heldfolder"),
            ("the held folder includes what takes one", "app/setfolder/HeldFolder.h",
             '#pragma once\n#include "app/setfolder/FolderMembers.h"\n',
             "heldfolder may not include setfolder"),
            ("a source outside every layer", "tools/Tool.cpp", "int main() {}\n",
             "tools/: sources in a folder that no layer owns"),
        ]
        for name, path, text, expected in cases:
            with self.subTest(name):
                self.write(path, text)
                result = self.run_checker()
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(expected, result.stdout)
                self.assertIn("cmake/layers.txt", result.stderr)
                os.remove(os.path.join(self.root, path))

    def test_every_offending_line_is_listed(self):
        self.write("platform/Bad.cpp",
                   '#include "songdb/ProductsDB.h"\n#include "app/Frame.h"\n#include <vector>\n')
        self.write("mididata/Bad.cpp", '#include "performance/Perf.h"\n')
        result = self.run_checker()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(len(result.stdout.splitlines()), 3, result.stdout)

    def test_build_trees_are_left_out(self):
        self.write("build/dev/songdb/Generated.cpp", '#include "app/Frame.h"\n')
        self.write("build-clang/x/Generated.cpp", '#include "app/Frame.h"\n')
        self.write("out/gen/Generated.cpp", '#include "app/Frame.h"\n')
        result = self.run_checker("--exclude", os.path.join(self.root, "out"))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_broken_table_is_reported(self):
        cases = [
            ("unknown layer", "platform/ platform -\nsongdb/ songdb mididata\n"),
            ("layer twice", "platform/ platform -\nsongdb/ platform -\n"),
            ("missing uses", "platform/ platform\n"),
            ("empty", "# nothing\n"),
        ]
        for name, table in cases:
            with self.subTest(name):
                self.write("cmake/layers.txt", table)
                result = self.run_checker()
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
