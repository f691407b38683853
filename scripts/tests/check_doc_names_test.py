#!/usr/bin/env python3
"""The names check flags planted names the repository does not hold and passes the notes."""
import os
import tempfile
import unittest
from importlib.machinery import SourceFileLoader

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
check_doc_names = SourceFileLoader("check_doc_names", os.path.join(ROOT, "scripts", "check_doc_names")).load_module()

# Made up here, so that this file does not hold the names it plants.
ABSENT = "Absent" + "Name"
MISSING = [
    "`engine/no_such_road.h`",
    "`resources/dialogs/*.no_such_layout`",
    f"`Road{ABSENT}`",
    f"`CalculationCommands::Cm{ABSENT}`",
    f"`Call{ABSENT}()`",
    f"`folder_{ABSENT}_tests`",
    f"`[Section{ABSENT}]`",
    "`CalculationCommands::CmOneNucl`",  # only the prefix of a member
    "`OnlyInTheChecksOwnTests`",  # held by this file alone
]

# A name paired with a file that does not hold it, and a source path outside backticks.
MISPLACED = [
    ("`TIsoTable` (`engine/nucleus_rate.cpp`)", "TIsoTable in engine/nucleus_rate.cpp"),
    ("`CalculationCommands::CmOneNucleus`, `engine/line_transmission.h`",
     "CalculationCommands::CmOneNucleus in engine/line_transmission.h"),
    (f"engine/no_such_{ABSENT}.cpp", f"engine/no_such_{ABSENT}.cpp"),
]

PRESENT = [
    "`engine/nucleus_rate.cpp`",
    "`resources/dialogs/*.ui`",
    "`tests/`",
    "`blocks`",
    "`TransmitAndRegister`",
    "`CalculationCommands::CmOneNucleus`",
    "`User()`",
    "`editors_blocks_tests`",
    "`<folder>_tests`",
    "`[Calculation]`",
    "`TIsoTable`, `views/iso_table.h`",
    "`CalculateNucleusRate` (`engine/nucleus_rate.cpp`)",
    "`CalculationCommands::CmOneNucleus`, `app/calculation_commands.cpp`",
    "engine/nucleus_rate.cpp",
]


def faults_of(text):
    with tempfile.TemporaryDirectory() as folder:
        note = os.path.join(folder, "NOTES.md")
        with open(note, "w") as source:
            source.write("first line\n" + text + "\n")
        return check_doc_names.check(ROOT, [note])


class CheckDocNamesTest(unittest.TestCase):
    def test_missing_names_fail(self):
        for name in MISSING:
            with self.subTest(name=name):
                faults = faults_of(f"The road goes through {name} here.")
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].endswith(":2: " + name.strip("`")), faults)

    def test_misplaced_names_fail(self):
        for text, fault in MISPLACED:
            with self.subTest(text=text):
                faults = faults_of(f"The road goes through {text} here.")
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].endswith(":2: " + fault), faults)

    def test_present_names_pass(self):
        for name in PRESENT:
            with self.subTest(name=name):
                self.assertEqual(faults_of(f"The road goes through {name} here."), [])

    def test_architecture_notes_pass(self):
        self.assertEqual(check_doc_names.check(ROOT, [os.path.join(ROOT, "docs", "ARCHITECTURE.md")]), [])


if __name__ == "__main__":
    unittest.main()
