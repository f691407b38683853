#!/usr/bin/env python3
"""The standalone check flags a planted reference to a folder beside the repository."""
import os
import tempfile
import unittest
from importlib.machinery import SourceFileLoader

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
check_standalone = SourceFileLoader("check_standalone", os.path.join(ROOT, "scripts", "check_standalone")).load_module()

NAME = "sha" + "red"
SIBLING = "../" + NAME

PLANTED = [
    ("CMakeLists.txt", f'set(DATA "${{CMAKE_SOURCE_DIR}}/{SIBLING}/data")'),
    ("docs/NOTES.md", f"See `{SIBLING}/ARCHITECTURE.md`."),
    ("scripts/look.sh", f'exec bash "$here/../{SIBLING}/tools/look.sh"'),
    ("engine/a.cpp", f'const char* kData = "{SIBLING}";'),
    ("bench/a.cpp", 'const char* kData = "/work/' + 'shared/data";'),
    ("engine/a.cpp", f'const char* kData = "..\\\\{NAME}\\\\data";'),
    ("scripts/look.bat", f"call ..\\{NAME}\\look.bat"),
    ("scripts/look.sh", f'cat "$here/.././{NAME}/notes"'),
    ("engine/a.cpp", f'const auto data = std::filesystem::path("..") / "{NAME}" / "data";'),
    ("scripts/look.py", f'data = os.path.join(here, "..", "{NAME}")'),
    ("CMakePresets.json", f'"cacheVariables": {{"DATA": "${{sourceParentDir}}/{NAME}/data"}}'),
    ("cmake/Data.cmake", f'get_filename_component(up "${{CMAKE_SOURCE_DIR}}" DIRECTORY) set(DATA "${{up}}/{NAME}")'),
    ("cmake/Data.cmake", f'cmake_path(GET CMAKE_SOURCE_DIR PARENT_PATH up) set(DATA "${{up}}/./{NAME}")'),
    ("CMakeLists.txt", f'get_filename_component(up "${{CMAKE_SOURCE_DIR}}/.." ABSOLUTE) set(DATA ${{up}}/{NAME})'),
    ("plot/tests/a_test.cpp", 'SaveRenderings(window, "/tmp/zefa-renders", "plot");'),
    ("testing/a.h", 'const QString folder = "/tmp";'),
    ("app/tests/a_test.cpp", 'const auto path = std::filesystem::temp_directory_path() / "a.txt";'),
    ("bench/a_bench.cpp", 'const QString path = QDir::tempPath() + "/a.txt";'),
    ("plot/tests/a_test.cpp", 'const std::string path = ::testing::TempDir() + "peaks.txt";'),
]

INNOCENT = [
    ("engine/a.cpp", "std::shared_ptr<int> p; std::shared_mutex m;"),
    ("docs/NOTES.md", "The models are shared by the workers; see ../docs/shared_models.md."),
    ("CMakeLists.txt", 'set(ZEFA_SHARED_DATA_DIR "${CMAKE_SOURCE_DIR}/data/evaluated")'),
    ("CMakeLists.txt", f'get_filename_component(up "${{CMAKE_SOURCE_DIR}}" DIRECTORY) set(DATA "${{up}}/data")'),
    ("CMakeLists.txt", f'set(DATA "${{CMAKE_SOURCE_DIR}}/{NAME}/data")'),
    ("engine/a.cpp", f'const auto up = Join("..", "data"); Report("{NAME} models");'),
    ("engine/a.cpp", f'const char* kNames[] = {{"..", "."}}; std::{NAME}_ptr<int> p;'),
    ("app/tests/a_test.cpp", 'EXPECT_EQ(NameInFolder("/home/user/tmp/run.zcn", "/home/user"), "tmp/run.zcn");'),
    ("platform/system/file_system.cpp", "const fs::path scratch = fs::temp_directory_path();"),
    ("testing/test_paths.cpp", 'std::string pattern = (fs::temp_directory_path() / "zefa-tests-XXXXXX").string();'),
]


def faults_of(where, text):
    with tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, where)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as source:
            source.write("first line\n" + text + "\n")
        return check_standalone.check(root, [where])


def faults_of_link(target):
    with tempfile.TemporaryDirectory() as scratch:
        root = os.path.join(scratch, "repository")
        os.makedirs(os.path.join(root, "data", "evaluated"))
        os.makedirs(os.path.join(scratch, NAME))
        os.symlink(target, os.path.join(root, "data", "link"))
        return check_standalone.check(root, ["data/link"])


class CheckStandaloneTest(unittest.TestCase):
    def test_planted_references_fail(self):
        for where, text in PLANTED:
            with self.subTest(where=where, text=text):
                faults = faults_of(where, text)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(where + ":2:"), faults)

    def test_other_uses_of_the_word_pass(self):
        for where, text in INNOCENT:
            with self.subTest(where=where, text=text):
                self.assertEqual(faults_of(where, text), [])

    def test_symbolic_link_out_of_the_repository_fails(self):
        for target in (os.path.join("..", "..", NAME), "/tmp", os.path.join("..", "..", "missing")):
            with self.subTest(target=target):
                faults = faults_of_link(target)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith("data/link: "), faults)

    def test_symbolic_link_inside_the_repository_passes(self):
        self.assertEqual(faults_of_link("evaluated"), [])
        self.assertEqual(faults_of_link(os.path.join("..", "data", "evaluated")), [])

    def test_repository_passes(self):
        self.assertEqual(check_standalone.check(ROOT, check_standalone.tracked_files(ROOT)), [])


if __name__ == "__main__":
    unittest.main()
