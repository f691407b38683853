// The settings printout reader on hand-made printouts: beam, RF, segment
// rigidities, title lines, layers, slits and the multipole values of the line.

#include "tools/setup/separator_printout.h"
#include "tools/setup/separator_printout_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "beamline/drift_block.h"
#include "beamline/tests/block_kind_fixture.h"
#include "foundation/tests/mass_model_fixture.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::BlockKindTest;

// Feeds short hand-made printouts to the reader and compares the resulting SeparatorPrintout field
// by field. Text becomes PrintoutLines, from which ReadSeparatorPrintout fills the struct and
// ReadPrintoutLayer a single layer. Multipole values go to the drift blocks of the current line
// instead, so that test needs the block fixture and has to add its blocks before reading. The
// overload taking a path also reports whether the file could be read and why it was refused, and a
// refused file leaves the struct alone. The last test runs the text check, the reading and the
// range check one after another.
std::string JoinPrintoutLines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  return text;
}

// Starts from a new printout, so a field that the text does not give shows its reset value. This
// route takes text without a beam line, which the path overload refuses.
SeparatorPrintout ReadPrintoutText(const std::string& text) {
  SeparatorPrintout printout;
  ReadSeparatorPrintout(PrintoutLines(text), printout);
  return printout;
}

TEST(SeparatorPrintoutReader, BeamLineIsSeenOnlyInTheFirstSixLines) {
  struct Case {
    const char* beamLine;
    // With 6 lines before it the beam line is the seventh, just past the search.
    int linesBefore;
    int Z, A, Q;
    double energy;
  } cases[] = {
      {"Beam: 40 Ar (W840) 18, 50.0 MeV/u", 1, 18, 40, 18, 50.0},
      {"Beam: 40 Ar (W840) 18, 50.0 MeV/u", 6, 14, 28, 14, 33.0},  // line 7: silicon, energy kept
      {"Beam: 40 Ar 18, 50.0 MeV/u", 0, 18, 40, 18, -1},           // no cyclotron marker
      {"Beam: 86 Kr (W840) 33, 140", 0, 36, 86, 33, 33.0},         // energy ends the line: kept
  };
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < c.linesBefore; ++i) text += "Separator setting\n";
    text += std::string(c.beamLine) + "\n";
    SeparatorPrintout printout;
    // The nucleus is reset on each reading but the energy is not: 33.0 survives when no beam line
    // is found or the number ends the line. Without the bracketed marker it becomes -1.
    printout.beam.SetEnergy(33.0);
    ReadSeparatorPrintout(PrintoutLines(text), printout);
    EXPECT_EQ(printout.beam.GetZ(), c.Z) << c.beamLine << " after " << c.linesBefore;
    EXPECT_EQ(printout.beam.GetA(), c.A) << c.beamLine;
    EXPECT_EQ(printout.beam.GetQ(), c.Q) << c.beamLine;
    EXPECT_DOUBLE_EQ(printout.beam.GetEnergy(), c.energy) << c.beamLine;
  }
}

TEST(SeparatorPrintoutReader, RfSegmentsAndTitleLines) {
  // Has to stand before the reading, because the segment-0 energy is worked out from the ion mass.
  testing::FormulaMasses masses;
  const SeparatorPrintout printout = ReadPrintoutText(
      JoinPrintoutLines({"Setting of 15 Dec", "Beam: 40 Ar (W840) 18, 50.0 MeV/u", " RF: 12.345 MHz", "Seg 0: 3.0 Tm",
                         "Seg 1: 2.9000 Tm", "Seg 2: 2.8000 Tm", "Seg 3: 2.7000", "Seg 4: 2.6 Tm"}));
  EXPECT_DOUBLE_EQ(printout.rfFrequency, 12.345);
  // Independently: p = 0.299792458 Q Brho GeV/c, E = sqrt(p^2 + M^2) - M per u.
  const double m = printout.beam.GetIonMass();
  // In MeV: p = 299.792458 * 18 * 3.0, about 16189 MeV/c, for charge 18 and 3.0 Tm.
  const double p = 299.792458 * 18 * 3.0, M = m * 931.494061;
  EXPECT_NEAR(printout.segment0Energy, (std::sqrt(p * p + M * M) - M) / m, 1e-4);
  // The check above takes its mass from the same beam; this fixed number would also show a wrong
  // mass.
  EXPECT_NEAR(printout.segment0Energy, 84.32, 0.05);
  // Segment 3 has no unit on its line and is read all the same.
  const std::array<double, 4> rigidities = {2.9, 2.8, 2.7, 2.6};
  EXPECT_EQ(printout.dipoleRigidity, rigidities);
  // Titles are the first three lines as they stand, leading blank included, even where a line also
  // carries a value.
  const std::array<std::string, 3> titles = {"Setting of 15 Dec", "Beam: 40 Ar (W840) 18, 50.0 MeV/u",
                                             " RF: 12.345 MHz"};
  EXPECT_EQ(printout.titleLines, titles);
}

TEST(SeparatorPrintoutReader, MissingMarkersKeepTheResetValues) {
  SeparatorPrintout printout;
  // Old titles show whether a reading replaces them: the first one does, with all three of its
  // lines.
  printout.titleLines[1] = "earlier";
  printout.titleLines[2] = "earlier";
  ReadSeparatorPrintout(PrintoutLines(JoinPrintoutLines({"only one line", "Seg 1: 2.9", "Seg 2:"})), printout);
  // Two marks stand for "not read": -1 for the RF and the segment-0 energy, -777 for the
  // rigidities. Code that tests for a missing value has to know both.
  EXPECT_EQ(printout.rfFrequency, -1);
  EXPECT_EQ(printout.segment0Energy, -1);
  EXPECT_EQ(printout.beam.GetZ(), 14);
  // "Seg 2:" is found but has no number after it, which counts as not read.
  const std::array<double, 4> rigidities = {2.9, -777, -777, -777};  // the file ends after two lines
  EXPECT_EQ(printout.dipoleRigidity, rigidities);
  const std::array<std::string, 3> titles = {"only one line", "Seg 1: 2.9", "Seg 2:"};
  EXPECT_EQ(printout.titleLines, titles);
  // "Seg 0: " on line 2: the search reads two lines, the third title is kept.
  ReadSeparatorPrintout(PrintoutLines(JoinPrintoutLines({"new", "Seg 0: 1.0", "not read"})), printout);
  EXPECT_EQ(printout.titleLines[1], "Seg 0: 1.0");
  EXPECT_EQ(printout.titleLines[2], "Seg 2:");
}

TEST(SeparatorPrintoutReader, LongLinesContinueAsTheNextLine) {
  const PrintoutLines lines(std::string(600, 'x') + "Beam: 40 Ar\nsecond\n");
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines.Line(0).size(), 499u);
  // The second argument limits how many lines are searched; the result is an index from 0, so the
  // last of the two lines still counts.
  EXPECT_EQ(lines.Find("Beam:", 2), 1);
}

TEST(SeparatorPrintoutReader, TargetAndWedgeLayers) {
  struct Case {
    // The thickness is read from a fixed column, the tenth character of the line. In "TGT4: C 350"
    // the 3 stands one place before it, so 50 is read. A layer that is out, empty or of zero
    // thickness comes back as silicon (Z = 14) with thickness 0.
    const char* line;
    int Z;
    double thickness;
  } cases[] = {{"TGT4: C   350.0", 6, 350},
               {"TGT4: Ta  12.5 mg/cm2", 73, 12.5},
               {"TGT4: out", 14, 0},
               {"TGT4: Be  0", 14, 0},
               {"TGT4:", 14, 0},
               {"TGT4: C 350", 6, 50}};
  for (const Case& c : cases) {
    const Compound layer = ReadPrintoutLayer(PrintoutLines(JoinPrintoutLines({"title", c.line})), "TGT4");
    EXPECT_EQ(layer.GetComponentZ(0), c.Z) << c.line;
    EXPECT_DOUBLE_EQ(layer.GetThickness(kMgPerCm2Effective), c.thickness) << c.line;
  }
}

TEST(SeparatorPrintoutReader, SlitEdges) {
  struct Case {
    std::initializer_list<const char*> lines;
    // Without a line of their own the slits stay at +-100, +-150 and +-50. The second image takes
    // the smaller of its two values times 29.56, whichever comes first: 1.5 gives 44.34. "out" is
    // passed over, so 2 alone gives 59.12, and 10, which would give 295.6, leaves +-150. The focal
    // plane is given as centre and gap: 1.0 and 20.0 become 1 - 10 = -9 and 1 + 10 = 11, while a
    // gap of 0 keeps +-50.
    SlitEdges first, second, focal;
  } cases[] = {
      {{"SL1_L,R: -12.5, 14.0"}, {-12.5, 14}, {-150, 150}, {-50, 50}},
      {{"SL1_L-R [mm]: -8 SL1_R-R [mm]: 9"}, {-8, 9}, {-150, 150}, {-50, 50}},
      {{"SL2A_MS: 2", "SL2B_MS: 1.5"}, {-100, 100}, {-44.34, 44.34}, {-50, 50}},
      {{"SL2A_MS: 1.5", "SL2B_MS: 2"}, {-100, 100}, {-44.34, 44.34}, {-50, 50}},
      {{"SL2A_MS: 2", "SL2B_MS: out"}, {-100, 100}, {-59.12, 59.12}, {-50, 50}},
      {{"SL2B_MS: 10"}, {-100, 100}, {-150, 150}, {-50, 50}},
      {{"SLFP XC,G;YC,G: 1.0, 20.0, 0, 10"}, {-100, 100}, {-150, 150}, {-9, 11}},
      {{"SLFP XC,G;YC,G: 1.0, 0, 0, 10"}, {-100, 100}, {-150, 150}, {-50, 50}},
  };
  for (const Case& c : cases) {
    std::string text = "title\n";
    for (const char* line : c.lines) text += std::string(line) + "\n";
    const SeparatorPrintout printout = ReadPrintoutText(text);
    const char* first = *c.lines.begin();
    EXPECT_NEAR(printout.firstImageSlit.left, c.first.left, 1e-9) << first;
    EXPECT_NEAR(printout.firstImageSlit.right, c.first.right, 1e-9) << first;
    EXPECT_NEAR(printout.secondImageSlit.left, c.second.left, 1e-9) << first;
    EXPECT_NEAR(printout.secondImageSlit.right, c.second.right, 1e-9) << first;
    EXPECT_NEAR(printout.focalPlaneSlit.left, c.focal.left, 1e-9) << first;
    EXPECT_NEAR(printout.focalPlaneSlit.right, c.focal.right, 1e-9) << first;
  }
}

using SeparatorPrintoutMultipoles = BlockKindTest;

TEST_F(SeparatorPrintoutMultipoles, EnabledMultipolesTakeTheirLines) {
  struct Case {
    // The printout writes the label with Z in place of its first letter, so QA12 is looked up as
    // ZA12 and its sextupole as ZA12SX.
    const char* label;
    int type;
    bool enabled;
    double quad, factor, sext;
  } cases[] = {
      {"QA12", kMagneticMultipole, true, 5.0, 0.98, 0.75},
      {"QB34", kMagneticMultipole, true, -3.25, 1.0, -777},
      {"QC56", kMagneticMultipole, true, -777, 1.0, -777},
      {"QA12", kMagneticMultipole, false, 7, 7, 7},
      {"QA12", kStandardDrift, true, 7, 7, 7},
  };
  std::vector<BLOCK_Drift*> drifts;
  for (const Case& c : cases) {
    BLOCK_Drift* drift = AddDrift(0.5);
    drift->SetLabel(c.label, true);
    drift->SetDriftType(c.type);
    drift->SetEnabled(c.enabled);
    // 7 marks a block the reader did not touch: the disabled multipole and the standard drift keep
    // it. An enabled multipole without a line gets -777, and a factor of 1.0.
    drift->MeasuredQuadField = drift->QuadFieldFactor = drift->MeasuredSextField = 7;
    drifts.push_back(drift);
  }
  const SeparatorPrintout printout = ReadPrintoutText(
      JoinPrintoutLines({"title", "ZA12             5.000 0.980", "ZA12SX           0.750", "ZB34             -3.25"}));
  // Counts the enabled multipoles, whether or not the printout has a line for them.
  EXPECT_EQ(printout.multipoleCount, 3);
  EXPECT_EQ(printout.quadFoundCount, 2);
  EXPECT_EQ(printout.sextFoundCount, 1);
  for (std::size_t i = 0; i < drifts.size(); ++i) {
    EXPECT_DOUBLE_EQ(drifts[i]->MeasuredQuadField, cases[i].quad) << i;
    EXPECT_DOUBLE_EQ(drifts[i]->QuadFieldFactor, cases[i].factor) << i;
    EXPECT_DOUBLE_EQ(drifts[i]->MeasuredSextField, cases[i].sext) << i;
  }
}

TEST(SeparatorPrintoutReader, UnreadableFileChangesNothing) {
  testing::TempFolder folder;
  SeparatorPrintout printout;
  printout.rfFrequency = 7;
  EXPECT_FALSE(ReadSeparatorPrintout(folder / "missing.txt", printout).read);
  // A folder in place of a file counts as unreadable, too.
  EXPECT_FALSE(ReadSeparatorPrintout(folder.Path(), printout).read);
  EXPECT_EQ(printout.rfFrequency, 7);
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // reader opens it.
  std::ofstream(folder / "setting.txt") << " RF: 19.5\n";
  const PrintoutReading refused = ReadSeparatorPrintout(folder / "setting.txt", printout);
  // "read" only says that the file's bytes could be had; whether they were accepted is told by an
  // empty fault.
  EXPECT_TRUE(refused.read);
  EXPECT_EQ(refused.fault, "it has no \"Beam:\" line among its first 6 lines");
  EXPECT_EQ(printout.rfFrequency, 7);
  std::ofstream(folder / "setting.txt") << "Beam: 40 Ar (W840) 18, 50.0 MeV/u\n RF: 19.5\n";
  const PrintoutReading read = ReadSeparatorPrintout(folder / "setting.txt", printout);
  EXPECT_TRUE(read.read);
  EXPECT_EQ(read.fault, "");
  EXPECT_EQ(printout.rfFrequency, 19.5);
}

// What a file must be to count as a settings printout: plain text, a beam line
// naming a nucleus among the first six lines, values within a real setting's ranges.
TEST(SeparatorPrintoutReader, TheKindAndTheRangesOfAPrintoutAreChecked) {
  // A sound first line, so that a fault in the cases built on it comes from what follows.
  const std::string beam = "Beam: 40 Ar (W840) 18, 50.0 MeV/u\n";
  struct Case {
    // A std::string with an explicit length, because one case holds a zero byte that would end a C
    // string. That byte is the twelfth, counted from 1, as the fault gives it.
    std::string text;
    const char* fault;  // the start of the reason; empty: a printout
  } cases[] = {
      {beam + " RF: 12.3\nSeg 1: 2.9\nTGT1: C   350.0\n", ""},
      {std::string("Beam: 40 Ar\0\1 (W840)\n", 21), "it is not plain text (byte 12)"},
      {"\n\n\n\n\n\n" + beam, "it has no \"Beam:\" line among its first 6 lines"},
      {"Beam: Ar 40\n", "its beam line \"Beam: Ar 40\" names no nucleus"},
      {"Beam: 12 Ar (W840) 18, 50\n", "its beam line"},  // A below Z
      {"Beam: 40 Qq (W840) 18, 50\n", "its beam line"},
      {"Beam: 40 Ar (W840) 19, 50.0 MeV/u\n", "its beam charge state 19 is not within 0..18"},
      {"Beam: 40 Ar (W840) 18, 9e9 MeV/u\n", "its beam energy (MeV/u) 9e+09 is not within 0..5000"},
      {beam + " RF: -3\n", "its RF (MHz) -3 is not within 0..1000"},
      {beam + "Seg 1: 2.9\nSeg 2: -1.0\n", "its segment 2 rigidity (Tm) -1 is not within 0..30"},
      {beam + "TGT2: Be  2e7\n", "its target 2 (mg/cm2) 2e+07 is not within 0..100000"},
      {beam + "SLFP XC,G;YC,G: 0 5000\n", "its focal-plane slits -2500 : 2500 are not within -1000..1000 mm"},
      {"Beam: 40 Ar (W840) 1e9, 50.0 MeV/u\n", "its beam charge state"},
      {"Beam: 40 Ar (W840) 1000000000, 50.0 MeV/u\n", "its beam charge state"},
      {"Beam: 40 Ar (W840) 18, -777 MeV/u\n", "its beam energy (MeV/u) -777"},
      {beam + "SLFP XC,G;YC,G: -inf 5\n", "its line 2 holds a number that is not finite"},
      {beam + "SL1_L,R: nan 5\n", "its line 2 holds a number that is not finite"},
  };
  for (const Case& c : cases) {
    std::string fault = PrintoutTextFault(c.text);
    // Values are read only from text that passed the first check; the range check then needs the
    // filled printout.
    if (fault.empty()) {
      SeparatorPrintout printout;
      ReadPrintoutSettings(PrintoutLines(c.text), printout);
      fault = PrintoutRangeFault(printout);
    }
    EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault) << c.text;
    // An empty expected start matches every fault, so the line above cannot fail for a sound
    // printout; this one can.
    EXPECT_EQ(fault.empty(), *c.fault == '\0') << c.text << ": " << fault;
  }
}

}  // namespace
}  // namespace zefa
