/*
 * Builds two plain-text reports on the enabled optical blocks after the stripper, each as a list
 * of lines for the caller to show or store. One prints the local and global first-order matrix of
 * each block side by side with the beam sigma; the other prints one settings line per block in
 * fixed columns. Both use the same walk along the line, but only the matrix report skips fit
 * blocks, so the same block can have different numbers in the two. Titles and settings are laid
 * out by the same row class, which keeps them aligned.
 */
#include "app/optics_printouts.h"

#include <array>
#include <cmath>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/electrostatic_dipole_block.h"
#include "beamline/matter_blocks.h"
#include "foundation/column_text.h"
#include "foundation/constants.h"
#include "foundation/text_format.h"
#include "views/block_panel_texts.h"

namespace zefa {
namespace {

constexpr int kMatrixRuleLength = 160;
constexpr int kPrintedRows = 5;  // x, a, y, b, l: the delta row is left out

// The magnetic dipoles: radius, angle and field.
bool IsMagneticDipole(const BLOCK& b) {
  // Callers cast to BLOCK_D on the strength of this test, so a kind added here must belong to a
  // class derived from it.
  return b.GetKind() == kDipoleBlock || b.GetKind() == kGasFSBlock || b.GetKind() == kCompDipBlock;
}

// A drift of length 0 stands for slits.
bool IsSlits(const BLOCK& b) { return b.GetKind() == kDriftBlock && b.GetLength() == 0; }

// Angle in radians times radius: 45 degrees at 2 m give 0.7854 * 2 = 1.571 m. The absolute values
// drop the bending direction, so the length is never negative.
double ArcLength(const BLOCK_D& dipole) { return std::fabs(std::fabs(dipole.Angle()) * kDegToRad * dipole.Radius()); }

std::string DriftTypeName(int type) { return DriftTitle(type, -1); }

// The enabled optical blocks after the stripper, in line order.
template <class Visit>
void ForOpticalBlocksAfterStripper(Visit visit) {
  // With no stripper nothing is visited, and the reports consist of their headings and notes.
  if (gStripperBlock == nullptr) return;
  // The cast to BLOCK_Optic is valid only because IsOptical is tested first.
  for (BLOCK* b = gStripperBlock->NextEnabled(); b != nullptr; b = b->NextEnabled())
    if (b->IsOptical()) visit(static_cast<BLOCK_Optic&>(*b));
}

// ---- First-order matrices

std::string Element(double v, bool pathLength) {
  // An exact zero is printed as a bare 0 so that the real couplings stand out. It is padded to 12
  // characters, the width of an ordinary element such as "  +1.234e+00", which keeps the columns
  // aligned. Path length elements use the shorter form with one decimal.
  if (v == 0) return pathLength ? "  0  " : "   0        ";
  return pathLength ? Format("  %.1f", v) : Format("  %+-10.3e", v);
}

// Joins row i of both matrices and the sigma of the same coordinate. Only column l takes the short
// form; sigma is printed in the long form even in row l.
std::string MatrixRow(const MATRIX& local, const MATRIX& global, double sigma, int i) {
  std::string row = " ";
  for (int j = 0; j < kPhaseSpaceSize; ++j) row += Element(local(i, j), j == kL);
  row += "  |  ";
  for (int j = 0; j < kPhaseSpaceSize; ++j) row += Element(global(i, j), j == kL);
  return row + "  |  " + Element(sigma, false) + " |";
}

MATRIX InCentimetres(const MATRIX& m) {
  // SetLengthUnit converts in place, so a copy is converted and the block's or beam's own matrix
  // keeps its unit.
  MATRIX copy(m);
  MATRIX::SetLengthUnit(copy, kUnitCm, kFirstOrderMatrix);
  return copy;
}

std::string DriftSettings(BLOCK_Drift& drift) {
  std::string text = "   #" + DriftTypeName(drift.DriftType());
  // Multipoles and electric quadrupoles return here with all their values, including the effective
  // length. Other drifts mention that length only when it differs from the geometric one.
  if (drift.DriftType() == kMagneticMultipole || drift.DriftType() == kElectricQuadrupole)
    return text + Format(":  B0 = %.3f kG; sext_B0 = %.3f kG;   Rapp = %.2f cm;  Leff = %.2f m;  Mode = %d",
                         drift.QuadrupoleField(), drift.SextupoleField(), drift.QuadrupoleAperture(),
                         drift.EffectiveLength(), drift.CalculateAuto());
  if (drift.EffectiveLength() != drift.GetLength()) text += Format(":  Leff = %.4f m", drift.EffectiveLength());
  return text;
}

// Optical blocks that are neither drifts nor magnetic dipoles, electrostatic dipoles among them,
// get just the indent, which still takes up a line in the report.
std::string BlockSettings(BLOCK_Optic& optic) {
  std::string text = "      ";
  if (optic.GetKind() == kDriftBlock) return text + DriftSettings(static_cast<BLOCK_Drift&>(optic));
  if (IsMagneticDipole(optic)) {
    auto& dipole = static_cast<BLOCK_D&>(optic);
    // The factor 10 turns tesla into kilogauss: 1.2 T is printed as 12.000 kG.
    text += Format(":  Brho = %.4f Tm;   B0 = %.3f kG;   R = %.3f m;  Angle = %.1f deg;  Length = %.2f m",
                   dipole.MainField(), dipole.MagneticField() * 10, dipole.Radius(), dipole.Angle(),
                   ArcLength(dipole));
  }
  return text;
}

// ---- Settings table

struct SettingsColumn {
  // The upper title names the value of a drift, the lower one that of a dipole where the two
  // differ; dipole names carry an asterisk.
  const char* first;
  const char* second;
  int width;
};
// The degree sign of a title is one column wide; it is put in after the title
// line is laid out in single bytes.
constexpr char kDegreeMark = '\x01';
// The order defines the column numbers 1 to 23, which the Column enumeration and the explanatory
// notes also use, so a column added or moved here must be changed there too. The widths add up to
// 177 characters, and the settings line has to hold them all.
constexpr std::array<SettingsColumn, 23> kColumns = {{
    {"N", "or", 4},           {"Block name", " ", 17}, {"Kind of", "Block", 11},  {"Start", "(m)", 8},
    {"Length", "(m)", 8},     {"DriftMode", "Angle(\x01)*", 10},                  {" B0(kG)", "    ", 10},
    {"Br-corrsp", "Br-dip*", 10}, {"Rapp(cm)", "R(m)*", 9}, {"L_eff(m)", "Len(m)*", 9}, {"2nd", "order", 7},
    {"Calc", "Mode", 5},      {"AngAcc", "mode", 7},   {"Slits", "shape", 7},     {"Xmin", "slit", 6},
    {"Xmax", "slit", 6},      {"Ymin", "slit", 6},     {"Ymax", "slit", 6},       {"Appert", "shape", 7},
    {"Xmin", "limit", 6},     {"Xmax", "limit", 6},    {"Ymin", "limit", 6},      {"Ymax", "limit", 6},
}};

// The start of column k (1..23).
int ColumnStart(int k) {
  int start = 0;
  // Adds the widths in front of the column: column 3 starts at 4 + 17 = 21, counted from 0.
  for (int i = 1; i < k; ++i) start += kColumns[i - 1].width;
  return start;
}

// A settings line being filled column by column.
class SettingsRow {
 public:
  // The line starts as blanks at full width, so a column that is never put stays empty and the
  // later ones keep their places.
  SettingsRow() : line_(kOpticsSettingsWidth, ' ') {}
  void Put(int column, const std::string& text, int shift = 0) { WriteAt(line_, ColumnStart(column) + shift, text); }
  std::string Text() const {
    std::string text = line_;
    // Replacing one mark is enough, since only the lower title of column 6 contains it. The stored
    // line keeps the single-byte mark, so positions in it remain valid.
    if (const auto mark = text.find(kDegreeMark); mark != std::string::npos) text.replace(mark, 1, "\u00b0");
    return text;
  }

 private:
  std::string line_;
};

// Values count from 1, as ColumnStart expects. Columns 16 to 18 and 21 to 23 have no names because
// PutSlitsAndApertures reaches them by offset from the first slit and first limit column; that is
// why the numbering jumps to 19.
enum Column : int {
  kNumberColumn = 1,
  kLabelColumn,
  kKindColumn,
  kStartColumn,
  kLengthColumn,
  kModeColumn,
  kFieldColumn,
  kRigidityColumn,
  kRadiusColumn,
  kEffectiveLengthColumn,
  kSecondOrderColumn,
  kCalcModeColumn,
  kAcceptanceColumn,
  kSlitShapeColumn,
  kFirstSlitColumn,
  kApertureShapeColumn = 19,
  kFirstLimitColumn,
};

const char* YesOrDash(bool yes) { return yes ? "yes" : "-"; }
const char* ShapeName(int shape) { return shape == 0 ? "rectn" : "ellps"; }

void PutDrift(SettingsRow& row, BLOCK_Drift& drift) {
  // Slits have no drift values, so columns 7 to 12 stay blank.
  if (drift.GetLength() == 0) {
    row.Put(kModeColumn, "SLITS");
    return;
  }
  row.Put(kModeColumn, DriftTypeName(drift.DriftType()));
  // Only magnetic multipoles fill columns 7 to 12; other drifts show just their type.
  if (drift.DriftType() != kMagneticMultipole) return;
  row.Put(kFieldColumn, Format("%+8.3f", drift.QuadrupoleField()));
  row.Put(kRigidityColumn, Format("%.4f", drift.CorrespondingRigidity()));
  row.Put(kRadiusColumn, Format("%.2f", drift.QuadrupoleAperture()));
  row.Put(kEffectiveLengthColumn, Format("%.2f", drift.EffectiveLength()));
  row.Put(kSecondOrderColumn, YesOrDash(drift.SecondOrderFlag() >= 1));
  row.Put(kCalcModeColumn, Format("%d", drift.CalculateAuto()), 1);
}

// Dipoles: the angle, the field (or the voltage of an electrostatic one), then
// the rigidity, radius and arc length marked as dipole values.
void PutDipole(SettingsRow& row, BLOCK_D& dipole, const std::string& field) {
  // The asterisk sends the reader to the lower title, where the dipole meaning of the column is
  // named. The field arrives as finished text because its unit depends on the dipole: kG for a
  // magnetic one, kV for an electrostatic one.
  row.Put(kModeColumn, Format("%+.1f *", dipole.Angle()));
  row.Put(kFieldColumn, field);
  row.Put(kRigidityColumn, Format("%.4f*", dipole.MainField()));
  row.Put(kRadiusColumn, Format("%.2f*", dipole.Radius()));
  row.Put(kEffectiveLengthColumn, Format("%.2f*", ArcLength(dipole)));
  row.Put(kSecondOrderColumn, YesOrDash(dipole.HasSecondOrder()));
}

// The pair of edges at first and first + 1 when shown.
void PutEdges(SettingsRow& row, int first, bool shown, double lower, double upper) {
  // A disabled edge is left blank rather than printed as 0, so it cannot be mistaken for an edge
  // at 0. Shown edges are rounded to whole millimetres with a sign: -25.4 appears as -25.
  if (!shown) return;
  row.Put(first, Format("%+.0f", lower));
  row.Put(first + 1, Format("%+.0f", upper));
}

void PutSlitsAndApertures(SettingsRow& row, BLOCK& b) {
  // The two letters hold fixed places, H for the horizontal and V for the vertical plane, so "-V"
  // means that only the vertical acceptance is in use.
  std::string acceptance = b.X().acceptanceInUse ? "H" : "-";
  acceptance += b.Y().acceptanceInUse ? "V" : "-";
  row.Put(kAcceptanceColumn, acceptance, 1);
  row.Put(kSlitShapeColumn, ShapeName(b.Aperture().SlitShape()));
  for (int plane = 0; plane < 2; ++plane) {
    const SlitRange& slits = b.Plane(plane).slits;
    // Each plane takes two columns: plane 0 fills 15 and 16, plane 1 fills 17 and 18. The limits
    // below follow the same pattern from column 20 and have their own enabling flag.
    PutEdges(row, kFirstSlitColumn + 2 * plane, slits.IsEnabled(), slits.Lower(), slits.Upper());
  }
  row.Put(kApertureShapeColumn, ShapeName(b.Aperture().ApertureShape()));
  for (int plane = 0; plane < 2; ++plane) {
    const SlitRange& slits = b.Plane(plane).slits;
    PutEdges(row, kFirstLimitColumn + 2 * plane, slits.IsBoundsEnabled(), slits.LowerBound(), slits.UpperBound());
  }
}

std::string SettingsLine(int number, BLOCK_Optic& optic) {
  SettingsRow row;
  row.Put(kNumberColumn, Format("%d.", number), 1);
  row.Put(kLabelColumn, optic.GetLabel());
  row.Put(kKindColumn, optic.Keyword());
  row.Put(kStartColumn, Format("%.3f", optic.LengthUpstream()));
  row.Put(kLengthColumn, Format("%.3f", optic.GetLength()));
  // Each kind is tested before the cast to its class. An optical block of another kind leaves
  // columns 6 to 12 blank but still gets its position, slits and limits.
  if (optic.GetKind() == kDriftBlock) {
    PutDrift(row, static_cast<BLOCK_Drift&>(optic));
  } else if (optic.GetKind() == kElecDipBlock) {
    auto& dipole = static_cast<BLOCK_ED&>(optic);
    PutDipole(row, dipole, Format("%.1fkV", dipole.Voltage()));
  } else if (IsMagneticDipole(optic)) {
    auto& dipole = static_cast<BLOCK_D&>(optic);
    PutDipole(row, dipole, Format("%+8.3f", dipole.MagneticField() * 10));
  }
  PutSlitsAndApertures(row, optic);
  return row.Text();
}

template <class Title>
std::string TitleLine(Title title) {
  SettingsRow row;
  // The title function receives column numbers from 1, so a lookup in kColumns has to subtract 1.
  for (int k = 1; k <= static_cast<int>(kColumns.size()); ++k) row.Put(k, title(k));
  return row.Text();
}

constexpr const char* kSettingsNotes[] = {
    "! symbol \"*\" after values denotes, that these values belongs to Dipole settings, where column names are found in the second row of titles, and also marked by \"*\"",
    "! Column 08: \"Br-corrsp\" - quadrupole(sextupole) field is scaled to this Brho-value; \"Br-dip*\" - dipole magnetic rigidity [T*m]",
    "! Column 09: \"Rapp(cm)\" - radius(half-aperture) of quadrupole(sextupole) in cm;  \"R(m)-dip*\" - dipole raidus [m]",
    "! Column 10: \"L_eff(m)\" - effective length of quadrupole(sextupole) in m, wich is used for Optical matrix calculations;  \"Len(m)*\" - dipole length at ther central axis [m]",
    "! Column 12: \"Calc mode\" - only for quadrupole(sextupole); 0 - no actions; 1 - recalculate automatically B(field), keep matrix;",
    "!                            2 - recalculate automatically the matrix, keep B(field)",
    "! Column 13: \"AngAcc mode\" - \"H(V)\" : horizontal(vertical) angular acceptance will be applied for this block",
    "! Columns 15-18,20-23: slits and aperture(limit) sizes in [mm]. If slit or aperture(limit) does not have action, then its size value is absent",};

}  // namespace

std::vector<std::string> FirstOrderMatrixLines(const std::string& documentFile) {
  const std::string rule(kMatrixRuleLength, '-');
  std::vector<std::string> lines = {
      Format("FILE: %s;  %s, Transport format [cm-mrad]", documentFile.c_str(), kFirstOrderMatrixCaption), rule,
      "                       L O C A L        matrix                      |                      G L O B A L  "
      "     matrix                       |  Beam (sigma) |",
      rule};
  // The beam is converted once and to the same unit as the matrices; sigma would come out wrongly
  // scaled if the two differed.
  const MATRIX beam = InCentimetres(gBeam);
  int n = 0;
  ForOpticalBlocksAfterStripper([&](BLOCK_Optic& optic) {
    // Leaves before the counter is raised, so fit blocks use up no number.
    if (optic.IsFit()) return;
    std::string first = Format("%2d.  Block \"%s\": %s,  Start: %.3f m,  Length : %.3f m", ++n,
                               optic.GetLabel().c_str(), optic.Keyword(), optic.LengthUpstream(), optic.GetLength());
    // Slits take a number and a single line, without matrices or a closing rule.
    if (IsSlits(optic)) {
      lines.push_back(first + "  --- SLITS --- ");
      return;
    }
    lines.push_back(first);
    lines.push_back(BlockSettings(optic));
    lines.push_back(" ");
    const MATRIX local = InCentimetres(optic.OwnMatrix());
    const MATRIX global = InCentimetres(optic.CumulativeMatrix());
    MATRIX sigma(kPhaseSpaceSize, 1);
    // Uses the global matrix and the initial beam, so sigma describes the beam after all optics up
    // to this block and not the effect of this block alone.
    MATRIX::PropagateSigma(sigma, global, beam);
    for (int i = 0; i < kPrintedRows; ++i) lines.push_back(MatrixRow(local, global, sigma(i, 0), i));
    lines.push_back(rule);
  });
  return lines;
}

std::vector<std::string> OpticsSettingsLines(const std::string& documentFile) {
  const std::string rule(kOpticsSettingsWidth, '-');
  // Three title lines come first: the column numbers that the notes refer to, then the upper and
  // lower names.
  std::vector<std::string> lines = {Format("! FILE: %s", documentFile.c_str()), rule,
                                    TitleLine([](int k) { return Format("%d", k); }),
                                    TitleLine([](int k) { return std::string(kColumns[k - 1].first); }),
                                    TitleLine([](int k) { return std::string(kColumns[k - 1].second); }), rule};
  int n = 0;
  // Every visited block is listed and numbered here, including slits and fit blocks.
  ForOpticalBlocksAfterStripper([&](BLOCK_Optic& optic) { lines.push_back(SettingsLine(++n, optic)); });
  lines.push_back(rule);
  lines.push_back(" ");
  for (const char* note : kSettingsNotes) lines.push_back(note);
  return lines;
}

}  // namespace zefa
