// The optics and debug reports as golden texts, built on a small line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/debug_printout.h"
#include "app/matrix_renewal_report.h"
#include "app/optics_printouts.h"
#include "beamline/beam.h"
#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/optics_recalculation.h"
#include "beamline/tests/line_fixture.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::LineTest;

std::string Blanks(int n) { return std::string(n, ' '); }

// An e-block dipole whose rebuilt matrix has the given determinant; its
// matrix starts as zero.
class RebuiltDipole : public BLOCK_D {
 public:
  // Zeroing the matrix gives a determinant of 0 before the rebuild, a case where no relative
  // change can be formed. A test that needs another starting value sets the matrix after
  // construction.
  RebuiltDipole(const char* label, double determinant) : BLOCK_D(label, nullptr), determinant_(determinant) {
    BLOCK_Optic::SetLengthMode(kElementMethod);
    OwnMatrix().Zero();
  }
  // With check at zero the matrix stays as it was and the result is false. Otherwise the matrix
  // becomes diagonal with a single element other than 1, so its determinant equals determinant_
  // exactly.
  bool RecomputeMatrices(int check) override {
    if (!check) return false;
    OwnMatrix().SetIdentity();
    OwnMatrix()(kX, kX) = determinant_;
    return true;
  }

 private:
  double determinant_;
};

// A fixed title and time keep the golden texts independent of the window and the clock.
const RenewalReportHead kHead{"Main title", "14-12-2026  06:00:00"};

// Both renewal reports start with these seven lines; the rule is 87 dashes wide for the map upload
// and 108 for the recalculation.
std::vector<std::string> HeadLines(int dashes, const std::string& header) {
  return {" ", "Main title", "14-12-2026  06:00:00", " ", std::string(dashes, '-'), header, std::string(dashes, '-')};
}

// The first list is taken by value, so it can be extended and returned without changing the
// caller's.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Points the global gWorkDir at a temporary folder, so that map names given to blocks resolve to
// files the test wrote in its "files" subfolder.
class RenewalReportTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    // The old value must be saved before the next line overwrites it; TearDown puts it back so
    // that later tests do not look in a deleted folder.
    savedWorkDir_ = gWorkDir;
    gWorkDir = folder_.Path();
    // An output stream does not create missing folders, so without this WriteMap would write
    // nothing and raise no error.
    std::filesystem::create_directories(std::filesystem::path(folder_.Path()) / "files");
  }
  void TearDown() override {
    gWorkDir = savedWorkDir_;
    LineTest::TearDown();
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before an upload reads it.
  void WriteMap(const std::string& name, const std::string& text) const {
    std::ofstream(std::filesystem::path(folder_.Path()) / "files" / name) << text;
  }
  // The file name is what makes a block linked; the file itself need not exist. The cast holds for
  // optical kinds, such as the drifts and dipoles passed here.
  static BLOCK_Optic* Linked(int kind, const char* label, const char* file) {
    auto* block = static_cast<BLOCK_Optic*>(Add(kind, label));
    block->SetMatrixFileName(file);
    return block;
  }

  testing::TempFolder folder_;
  std::string savedWorkDir_;
};

const std::string kCosyHeader = "Block       Name        Number of Lines / Status          Filename";

// The tm fields count months from 0 and years from 1900, so 2 becomes 03 and 126 becomes 2026.
// Single digits are padded with a zero.
TEST(RenewalReportTime, DayMonthYearThenTime) {
  std::tm t{};
  t.tm_mday = 5;
  t.tm_mon = 2;
  t.tm_year = 126;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  EXPECT_EQ(RenewalReportTime(t), "05-03-2026  07:08:09");
}

// Blocks without a link get no row, and with no rows the closing rule and blank line are left out
// too: the counts follow the header directly.
TEST_F(RenewalReportTest, LineWithoutLinksGivesTheHeaderAndZeroCounts) {
  AddDrift(1.0);
  Add(kDipoleBlock);
  EXPECT_EQ(UploadCosyMaps(kHead),
            Joined(HeadLines(87, kCosyHeader), {"Number of links: 0      Number of good links: 0"}));
}

// Each link is reported by its result; a refused map is followed by a line
// naming the file and why, and its block keeps its matrix.
TEST_F(RenewalReportTest, LinkedMapsAreReloadedAndReportedByResult) {
  // A map line holds five numbers and then six digits that tell which variable it belongs to.
  // These four lines, after a 100000 line, complete an identity map of five lines, which is the 5
  // in the report row of Q1.
  const std::string columns = " 0 1 0 0 0 010000\n 0 0 1 0 0 001000\n 0 0 0 1 0 000100\n 0 0 0 0 1 000010\n";
  WriteMap("good.txt", " 1 0 0 0 0 100000\n" + columns);
  WriteMap("empty.txt", "nothing here\n");
  WriteMap("short.txt", " 1 2 100000\n");
  // The first line is valid and the second holds 1e308, far above the limit of 1e20. The map
  // therefore fails only after a good line has been read, which tests that nothing is applied
  // halfway.
  WriteMap("huge.txt", " 1 0 0 0 0 100000\n 1e308 1 0 0 0 010000\n");
  WriteMap("single.txt", " 1 0 0 0 0 100000\n");
  BLOCK_Optic* good = Linked(kDriftBlock, "Q1", "good.txt");
  // A value that the map does not contain, so that the 1 found after the upload must come from
  // good.txt.
  good->OwnMatrix()(kX, kX) = 7;
  Linked(kDipoleBlock, "D1", "absent.txt");
  AddDrift(2.0);  // not linked
  Linked(kDipoleBlock, "D2", "empty.txt");
  Linked(kDriftBlock, "Q2", "short.txt");
  BLOCK_Optic* huge = Linked(kDipoleBlock, "D3", "huge.txt");
  // These values differ from the 1 and 0 in the valid first line of huge.txt, so a partly applied
  // map would show in the comparison with the copy taken here.
  huge->OwnMatrix()(kX, kX) = 7;
  huge->OwnMatrix()(kX, kA) = 3;
  const OPTICAL_MATRIX before = huge->OwnMatrix();
  Linked(kDriftBlock, "Q3", "single.txt");
  // A disabled block is left out although its link is good: seven blocks have a link, six are
  // counted, and Q1 is the one good link.
  Linked(kDriftBlock, "Off", "good.txt")->SetEnabled(false);

  const std::string files = (std::filesystem::path(folder_.Path()) / "files").string() + "/";
  // Rows follow the order of the line. The absent file has no explaining line after its row, while
  // the four files that were read and refused do.
  const std::vector<std::string> blocks = {
      "Drift" + Blanks(7) + "\"Q1\"" + Blanks(15) + "5" + Blanks(27) + "good.txt",
      "Dipole" + Blanks(6) + "\"D1\"" + Blanks(9) + "Link is broken! No file!" + Blanks(10) + "absent.txt",
      "Dipole" + Blanks(6) + "\"D2\"" + Blanks(9) + "No COSY lines! Wrong file?" + Blanks(8) + "empty.txt",
      files + "empty.txt: no line of a map.",
      "Drift" + Blanks(7) + "\"Q2\"" + Blanks(9) + "COSY line iterparetation error!" + Blanks(3) + "short.txt",
      files + "short.txt, line 1: a used line lacks one of its five numbers.",
      "Dipole" + Blanks(6) + "\"D3\"" + Blanks(9) + "Coefficient out of range!" + Blanks(9) + "huge.txt",
      files + "huge.txt, line 2: a map coefficient is not a finite number from -1e+20 to 1e+20 in mm and mrad.",
      "Drift" + Blanks(7) + "\"Q3\"" + Blanks(9) + "First order lines missing!" + Blanks(8) + "single.txt",
      files + "single.txt: the first-order line of a is missing.",
      std::string(87, '-'),
      " ",
      "Number of links: 6      Number of good links: 1"};
  EXPECT_EQ(UploadCosyMaps(kHead), Joined(HeadLines(87, kCosyHeader), blocks));
  EXPECT_EQ(good->OwnMatrix()(kX, kX), 1);
  // All 36 elements are compared, so a refused map may not change even one of them.
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 6; ++column) EXPECT_EQ(huge->OwnMatrix()(row, column), before(row, column));
}

TEST_F(RenewalReportTest, EBlocksAreRebuiltAndTheirDeterminantsCompared) {
  // The pointer is dropped because constructing the block already puts it in the line, as row 1 of
  // the report shows. Against a reference of 1 the determinant 1.005 gives +0.500%, which still
  // counts as checked.
  new RebuiltDipole("D1", 1.005);  // determinant 0 before: compared with 1
  AddDrift(2.0)->SetLabel("Dr", true);
  AddDrift(0.0)->SetLabel("Sl", true);
  // No map.txt is written: a linked block is listed with its link status and is not rebuilt, so
  // the recalculation does not need the file.
  Linked(kDipoleBlock, "Cosy", "map.txt");
  // A dipole left in its default length mode keeps its row but has no status, and it is not
  // counted as updated.
  Add(kDipoleBlock, "S-block");
  auto* wide = new RebuiltDipole("D2", 2.0);
  // Starts from a determinant of 1 instead of 0, so the rebuilt value of 2 is a true change of (2
  // - 1) / 1 = +100%, enough for the modified status.
  wide->OwnMatrix().SetIdentity();

  // The four updated blocks are D1, Dr, Sl and D2. The linked dipole and the S-block count among
  // the six optical blocks but not among the updated ones, and D2 is the single modified one.
  const std::vector<std::string> blocks = {
      "  1:  Dipole" + Blanks(5) + "\"D1\"" + Blanks(33) + "   checked" + Blanks(6) + "+0.500%" + Blanks(14),
      "  2:  Drift" + Blanks(6) + "\"Dr\"" + Blanks(19) + "standard" + Blanks(6) + "   checked" + Blanks(27),
      "  3:  Drift" + Blanks(6) + "\"Sl\"" + Blanks(19) + "SLITS" + Blanks(9) + "   checked" + Blanks(27),
      "  4:  Dipole" + Blanks(5) + "\"Cosy\"" + Blanks(31) + "__cosy-link__" + Blanks(24),
      "  5:  Dipole" + Blanks(5) + "\"S-block\"" + Blanks(65),
      "  6:  Dipole" + Blanks(5) + "\"D2\"" + Blanks(33) + "== MODIFIED ==" + Blanks(2) + "+100.000%" + Blanks(12),
      std::string(108, '-'),
      " ",
      "Number of optical blocks: 6",
      "Number of cosy links: 1",
      "Number of updated blocks: 4",
      "Number of modified blocks: 1"};
  const auto lines = RecalculateEBlockMatrices(kHead);
  EXPECT_EQ(lines, Joined(HeadLines(108, "  N   Block       Name                   Option         Status           delta"),
                          blocks));
  // The rebuilt matrix must still be in millimetres after the report, since other optics code
  // reads its elements by that unit flag.
  EXPECT_EQ(wide->OwnMatrix().UnitFlag(), kUnitMm);
}

// One drift is taken through the options step by step. As a multipole without a quadrupole field
// it is "m-dr", and setting the field turns it into "QUAD". The beam-line type then wins although
// the quadrupole values are still set, and a block that is not a drift gives an empty text.
TEST_F(RenewalReportTest, DriftOptionsNameTheMultipoleContent) {
  BLOCK_Drift* drift = AddDrift(1.0);
  EXPECT_EQ(EBlockOption(*drift), "standard");
  drift->SetCalculateAuto(kKeepNothing);
  drift->SetDriftType(kMagneticMultipole);
  drift->SetEffectiveLength(0.5);
  EXPECT_EQ(EBlockOption(*drift), "m-dr");
  drift->SetQuadrupole(5.0, 4.5);
  EXPECT_EQ(EBlockOption(*drift), "QUAD");
  drift->SetDriftType(kBeamlineDrift);
  EXPECT_EQ(EBlockOption(*drift), "beam-line");
  EXPECT_EQ(EBlockOption(*Add(kDipoleBlock)), "");
}

// ---- Optics printouts

class OpticsPrintoutTest : public LineTest {
 protected:
  // The global beam is saved before it is changed. Just x = 1 mm and a = 10 mrad are left nonzero,
  // so the sigmas in the printout can be worked out by hand.
  void SetUp() override {
    LineTest::SetUp();
    savedBeam_.Assign(gBeam);
    gBeam.Zero();
    gBeam[kX] = 1;
    gBeam[kA] = 10;
  }
  void TearDown() override {
    gBeam.Assign(savedBeam_);
    LineTest::TearDown();
  }
  BEAM savedBeam_;
};

// Twelve characters, as wide as "  +1.000e+00", so that zeros and numbers fill the same column.
const std::string kZero = "   0        ";

TEST_F(OpticsPrintoutTest, FirstOrderMatricesInCentimetresWithTheBeamSigma) {
  AddDrift(0.0)->SetLabel("S", true);
  AddDrift(1.0)->SetLabel("L", true);
  // The fit block gets no lines in the printout. It is last in the line, which makes Prev() at the
  // end of the test the drift L.
  Add(kFitBlock, "F");
  // The right half of the table and the beam sigmas depend on the global matrices, so these have
  // to be calculated before printing.
  RecalculateOptics();
  const std::string rule(160, '-');
  // A 1 m drift moves x by 1 mm per mrad, printed as 0.1 cm per mrad. The fifth column is
  // narrower, with five characters.
  const std::string x = "  +1.000e+00  +1.000e-01" + kZero + kZero + "  0  " + kZero;
  const std::string a = kZero + "  +1.000e+00" + kZero + kZero + "  0  " + kZero;
  const std::string y = kZero + kZero + "  +1.000e+00  +1.000e-01  0  " + kZero;
  const std::string b = kZero + kZero + kZero + "  +1.000e+00  0  " + kZero;
  const std::string l = kZero + kZero + kZero + kZero + "  1.0" + kZero;
  // The slit block takes one line and has no matrix rows. It leaves the beam unchanged, so the
  // local and global matrices of L are equal. The sigma of x is the root of 1² + (1 · 10)², or
  // 10.05 mm, printed as 1.005 cm; the sigma of a stays at 10 mrad.
  const std::vector<std::string> expected = {
      "FILE: run.zpp;  First order matrix elements, Transport format [cm-mrad]",
      rule,
      "                       L O C A L        matrix                      |                      G L O B A L       "
      "matrix                       |  Beam (sigma) |",
      rule,
      " 1.  Block \"S\": Drift,  Start: 0.000 m,  Length : 0.000 m  --- SLITS --- ",
      " 2.  Block \"L\": Drift,  Start: 0.000 m,  Length : 1.000 m",
      "         #standard",
      " ",
      " " + x + "  |  " + x + "  |    +1.005e+00 |",
      " " + a + "  |  " + a + "  |    +1.000e+01 |",
      " " + y + "  |  " + y + "  |  " + kZero + " |",
      " " + b + "  |  " + b + "  |  " + kZero + " |",
      " " + l + "  |  " + l + "  |  " + kZero + " |",
      rule};
  EXPECT_EQ(FirstOrderMatrixLines("run.zpp"), expected);
  // The printout is in centimetres, but the block's own matrix must remain in millimetres.
  EXPECT_EQ(static_cast<BLOCK_Optic*>(gLastBlock->Prev())->OwnMatrix().UnitFlag(), kUnitMm);
}

TEST_F(OpticsPrintoutTest, DipoleAndMultipoleSettingsLines) {
  // The field is given as a rigidity of 3 Tm. With a radius of 2 m that is 1.5 T, or 15 kG, and
  // the arc is 2 m · 30° = 1.05 m, whatever the sign of the angle. The 12 m in the block heading
  // is a separate length, and the next block starts there.
  auto* dipole = static_cast<BLOCK_D*>(Add(kDipoleBlock, "D1"));
  dipole->SetRadius(2.0);
  dipole->SetAngle(-30);
  dipole->SetField(3.0);
  BLOCK_Drift* quad = AddDrift(0.5);
  quad->SetLabel("Q1", true);
  // This mode is printed as 0, which the settings notes describe as no actions, so the field and
  // radius set below are printed as given.
  quad->SetCalculateAuto(kKeepNothing);
  quad->SetDriftType(kMagneticMultipole);
  quad->SetQuadrupole(5.0, 4.5);
  quad->SetSextupole(4.0, -1.25);
  quad->SetEffectiveLength(0.4);
  const auto lines = FirstOrderMatrixLines("run.zpp");
  ASSERT_EQ(lines.size(), 4u + 2 * 9);
  EXPECT_EQ(lines[4], " 1.  Block \"D1\": Dipole,  Start: 0.000 m,  Length : 12.000 m");
  EXPECT_EQ(lines[5],
            "      :  Brho = 3.0000 Tm;   B0 = 15.000 kG;   R = 2.000 m;  Angle = -30.0 deg;  Length = 1.05 m");
  EXPECT_EQ(lines[13], " 2.  Block \"Q1\": Drift,  Start: 12.000 m,  Length : 0.500 m");
  EXPECT_EQ(lines[14],
            "         #multipole:  B0 = 4.500 kG; sext_B0 = -1.250 kG;   Rapp = 5.00 cm;  Leff = 0.40 m;  Mode = 0");
}

// These lines close the settings table and are compared character by character. Adjacent literals
// join into one line, so the commas mark where an entry ends.
const std::vector<std::string> kSettingsNotes = {
    "! symbol \"*\" after values denotes, that these values belongs to Dipole settings, where column names are "
    "found in the second row of titles, and also marked by \"*\"",
    "! Column 08: \"Br-corrsp\" - quadrupole(sextupole) field is scaled to this Brho-value; \"Br-dip*\" - dipole "
    "magnetic rigidity [T*m]",
    "! Column 09: \"Rapp(cm)\" - radius(half-aperture) of quadrupole(sextupole) in cm;  \"R(m)-dip*\" - dipole "
    "raidus [m]",
    "! Column 10: \"L_eff(m)\" - effective length of quadrupole(sextupole) in m, wich is used for Optical matrix "
    "calculations;  \"Len(m)*\" - dipole length at ther central axis [m]",
    "! Column 12: \"Calc mode\" - only for quadrupole(sextupole); 0 - no actions; 1 - recalculate automatically "
    "B(field), keep matrix;",
    "!                            2 - recalculate automatically the matrix, keep B(field)",
    "! Column 13: \"AngAcc mode\" - \"H(V)\" : horizontal(vertical) angular acceptance will be applied for this "
    "block",
    "! Columns 15-18,20-23: slits and aperture(limit) sizes in [mm]. If slit or aperture(limit) does not have "
    "action, then its size value is absent"};

// A table line from the values at their start positions (the columns' widths summed).
std::string TableLine(const std::vector<std::pair<int, std::string>>& values) {
  // Each text replaces as many blanks as it is long, so the line keeps its width as long as the
  // last value fits. A start position beyond the width would make replace throw.
  std::string line(kOpticsSettingsWidth, ' ');
  for (const auto& [column, text] : values) line.replace(column, text.size(), text);
  return line;
}

TEST_F(OpticsPrintoutTest, SettingsTableHeadersAndNotesWithoutOpticalBlocks) {
  // Without optical blocks the rule under the titles and the rule that closes the table follow
  // each other directly.
  const std::string rule(177, '-');
  const std::vector<std::string> expected = {
      "! FILE: run.zpp",
      rule,
      TableLine({{0, "1"},    {4, "2"},    {21, "3"},   {32, "4"},   {40, "5"},   {48, "6"},
                 {58, "7"},   {68, "8"},   {78, "9"},   {87, "10"},  {96, "11"},  {103, "12"},
                 {108, "13"}, {115, "14"}, {122, "15"}, {128, "16"}, {134, "17"}, {140, "18"},
                 {146, "19"}, {153, "20"}, {159, "21"}, {165, "22"}, {171, "23"}}),
      TableLine({{0, "N"},       {4, "Block name"}, {21, "Kind of"}, {32, "Start"},    {40, "Length"},
                 {48, "DriftMode"}, {58, " B0(kG)"},  {68, "Br-corrsp"}, {78, "Rapp(cm)"}, {87, "L_eff(m)"},
                 {96, "2nd"},     {103, "Calc"},     {108, "AngAcc"},  {115, "Slits"},   {122, "Xmin"},
                 {128, "Xmax"},   {134, "Ymin"},     {140, "Ymax"},    {146, "Appert"},  {153, "Xmin"},
                 {159, "Xmax"},   {165, "Ymin"},     {171, "Ymax"}}),
      TableLine({{0, "or"},     {21, "Block"},   {32, "(m)"},     {40, "(m)"},     {48, "Angle(#)*"},
                 {68, "Br-dip*"}, {78, "R(m)*"},  {87, "Len(m)*"}, {96, "order"},  {103, "Mode"},
                 {108, "mode"},  {115, "shape"},  {122, "slit"},   {128, "slit"},  {134, "slit"},
                 {140, "slit"},  {146, "shape"},  {153, "limit"},  {159, "limit"}, {165, "limit"},
                 {171, "limit"}}),
      rule,
      rule,
      " "};
  auto lines = OpticsSettingsLines("run.zpp");
  ASSERT_EQ(lines.size(), expected.size() + kSettingsNotes.size());
  // The degree sign takes two bytes in UTF-8 and would shift later byte positions by one. It is
  // expected at 54, after the six characters of "Angle(" that start at 48, and is swapped for a
  // single "#" before comparing.
  const auto degree = lines[4].find("\u00b0");
  ASSERT_EQ(degree, 54u);
  lines[4].replace(degree, 2, "#");  // the degree sign takes one column
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + expected.size(), lines.end()), kSettingsNotes);
}

TEST_F(OpticsPrintoutTest, SettingsRowsOfSlitsDipolesAndMultipoles) {
  AddDrift(0.0)->SetLabel("S", true);
  auto* dipole = static_cast<BLOCK_D*>(Add(kDipoleBlock, "D1"));
  dipole->SetRadius(2.0);
  dipole->SetAngle(30);
  dipole->SetField(3.0);
  // Acceptance in x gives "H-" in the table, in y "-V", and in neither "--".
  dipole->X().acceptanceInUse = true;
  // The y slit is switched off but its limits stay, while the x slit stays and its limits are
  // switched off. The row thus shows -20 and +20 under the slit columns for x, and -50 and +50
  // under the limit columns for y.
  dipole->Y().slits.SetEnabled(false);
  dipole->X().slits.SetBoundsEnabled(false);
  dipole->Aperture().SetSlitShape(1);
  BLOCK_Drift* quad = AddDrift(0.5);
  quad->SetLabel("Q1", true);
  quad->SetCalculateAuto(kKeepNothing);
  quad->SetDriftType(kMagneticMultipole);
  quad->SetQuadrupole(5.0, 4.5);
  // Shares a column with the dipole's rigidity, which is marked with a star where this value is
  // not.
  quad->SetCorrespondingRigidity(3.1234);
  quad->SetEffectiveLength(0.4);
  quad->SetSecondOrderFlag(1);
  quad->Y().acceptanceInUse = true;

  const auto lines = OpticsSettingsLines("run.zpp");
  // Six head lines, three rows, the closing rule and a blank line, then the notes; the rows start
  // at index 6.
  ASSERT_EQ(lines.size(), 6u + 3 + 2 + kSettingsNotes.size());
  // A drift's planes start without slits or limits.
  EXPECT_EQ(lines[6], TableLine({{1, "1."}, {4, "S"}, {21, "Drift"}, {32, "0.000"}, {40, "0.000"}, {48, "SLITS"},
                                 {109, "--"}, {115, "rectn"}, {146, "ellps"}}));
  EXPECT_EQ(lines[7], TableLine({{1, "2."},        {4, "D1"},      {21, "Dipole"},   {32, "0.000"},
                                 {40, "12.000"},   {48, "+30.0 *"}, {58, " +15.000"}, {68, "3.0000*"},
                                 {78, "2.00*"},    {87, "1.05*"},  {96, "-"},        {109, "H-"},
                                 {115, "ellps"},   {122, "-20"},   {128, "+20"},     {146, "ellps"},
                                 {165, "-50"},     {171, "+50"}}));
  EXPECT_EQ(lines[8], TableLine({{1, "3."},     {4, "Q1"},     {21, "Drift"},   {32, "12.000"}, {40, "0.500"},
                                 {48, "multipole"}, {58, "  +4.500"}, {68, "3.1234"}, {78, "5.00"}, {87, "0.40"},
                                 {96, "yes"},   {104, "0"},    {109, "-V"},     {115, "rectn"}, {146, "ellps"}}));
  for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(lines[i].size(), 177u) << i;
}

TEST_F(OpticsPrintoutTest, LongValuesRunIntoTheNextColumnUntilItIsWritten) {
  Add(kDipoleBlock, "A label longer than its column");
  const auto lines = OpticsSettingsLines("");
  // The label starts at 4 and is 30 characters long, so it reaches position 33. "Dipole"
  // overwrites it from 21 to 26, " colu" remains visible up to 31, and the start value covers the
  // rest from 32 on.
  EXPECT_EQ(lines[6].substr(0, 37), " 1. A label longer thDipole colu0.000");
}

// ---- Debug information

TEST_F(LineTest, DebugRowsForTheStripperAndEachEnabledBlock) {
  BLOCK* block = Add(kDipoleBlock, "VeryLongLabelName");
  // The first value is the upper one: 2.5 appears under sPu and 1.25 under sPd. The x spread set
  // below works alike, with 4 under +deltaX and 3 under -deltaX.
  block->MomentumSpread().Set(2.5, 1.25);
  block->X().beamSize = 3;
  // The values are in the order x, y, P and then the two slopes, whereas the table shows the P
  // limits before those of x and y.
  block->TargetCorrelations() = {-10, 10, -5, 5, 1000, 1100, 0.5, -777};
  block->X().spread.Set(4, 3);
  // A disabled block has no row, not even an empty one.
  Add(kDriftBlock, "off")->SetEnabled(false);

  const std::string empty =
      "|              |         |         |       |       |       |       |       |       |       |       |"
      "          |          |          |          |          |          |";
  const std::string rule(166, '-');
  // The stripper has the first row although the test added no stripper. Labels are cut to 13
  // characters, which turns VeryLongLabelName into VeryLongLabel.
  const std::vector<std::string> expected = {
      " Debug distribution characteristics",
      "  (the data are shown after blocks)",
      " ",
      rule,
      empty,
      "|  Block name  |sPd(MeVc)|sPu(MeVc)| sX(mm)| sY(mm)| P-min | P-max | x-min | x-max | y-min | y-max |   dX/dP  "
      "|   dY/dP  |-deltaX(P)|+deltaX(P)|-deltaY(P)|+deltaY(P)|",
      empty,
      rule,
      empty,
      "| Stripper     |    0.00 |    0.00 |  0.00 |  0.00 |     0 |     0 |   0.0 |   0.0 |  0.00 |  0.00 | 0.00e+00 "
      "| 0.00e+00 |     0.00 |     0.00 |     0.00 |     0.00 |",
      empty,
      "| VeryLongLabel|    1.25 |    2.50 |  3.00 |  0.00 |  1000 |  1100 | -10.0 |  10.0 | -5.00 |  5.00 | 5.00e-01 "
      "|-7.77e+02 |     3.00 |     4.00 |     0.00 |     0.00 |",
      empty,
      rule};
  EXPECT_EQ(DebugInformationLines(), expected);
}

}  // namespace
}  // namespace zefa
