/*
 * Reads a separator's settings from the text of a printout by looking for markers near the top and
 * taking the numbers behind them or at fixed columns. The text is first cut into lines; small
 * readers then fill beam, rigidities, layers and slits, and the multipole fields go straight into
 * the drift blocks of the line. Reading a file checks everything on a copy first, so a fault
 * leaves both the caller's printout and the blocks untouched. The beam has to be read before the
 * segment 0 rigidity, which is turned into an energy with its mass and charge.
 */
#include "tools/setup/separator_printout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "beamline/beam_line.h"
#include "beamline/drift_block.h"
#include "beamline/matter_blocks.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/line_fault.h"
#include "foundation/number_text.h"
#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/user_file_limits.h"
#include "tools/setup/separator_printout_check.h"

namespace zefa {

namespace {

// A line read into a buffer of this size keeps one byte for the terminator.
constexpr std::size_t kPrintoutLineBuffer = 500;
// The search limits count lines from the top; a marker that first appears further down is treated
// as absent.
constexpr int kPrintoutTitleSearch = 10;
constexpr int kPrintoutSegmentSearch = 12;
constexpr int kPrintoutLayerSearch = 30;
constexpr int kPrintoutFocalPlaneSearch = 35;
// Second-image slit half-width (mm) per unit of the printed value.
constexpr double kSecondImageSlitScale = 29.56;

bool AtPrintoutLineEnd(const char* p) { return *p == '\0' || *p == '\n' || *p == '\r'; }

// Position `offset` characters into the line; null when the line ends first.
const char* PrintoutPosition(const char* line, std::size_t offset) {
  // Every skipped character is tested, so the pointer can't run past a short line: offset 2 in a
  // line holding only "ab" gives null.
  for (std::size_t i = 0; i < offset; ++i, ++line)
    if (AtPrintoutLineEnd(line)) return nullptr;
  return AtPrintoutLineEnd(line) ? nullptr : line;
}

// Position just after the marker in the line; null when the line lacks it.
const char* AfterPrintoutMarker(const std::string& line, const std::string& marker) {
  // The result points into the line's own buffer, so the line must outlive it; callers hold a
  // reference to the stored line, not a copy.
  const std::size_t at = line.find(marker);
  return at == std::string::npos ? nullptr : line.c_str() + at + marker.size();
}

// The first number after the marker of the line; -777 when there is none.
// Returns the reader's position (null when the number ended the line).
const char* PrintoutNumberAfter(const std::string& line, const std::string& marker, double& value) {
  // Set first, so a missing marker leaves a recognisable value. A null return doesn't tell whether
  // a number was read, since it also comes when the number ended the line; test the value for
  // that.
  value = kAbsentValue;
  const char* p = AfterPrintoutMarker(line, marker);
  return p == nullptr ? nullptr : ReadDoubleToken(value, p);
}

// The numeric value of the text as C's atof reads it: 0 for a text that is no number.
double PrintoutLeadingValue(const char* p) { return p == nullptr ? 0 : std::strtod(p, nullptr); }

std::string PrintoutLineText(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

void ReadPrintoutBeam(const PrintoutLines& lines, Cproj& beam) {
  const int found = lines.Find("Beam:", kPrintoutHeaderLines);
  // Without a beam line, or without a symbol behind the mass number, the beam stays as the caller
  // set it.
  if (found < 0) return;
  const std::string& line = lines.Line(found);
  int massNumber = kAbsent;
  const char* p = ReadIntToken(massNumber, AfterPrintoutMarker(line, "Beam:"));
  std::string symbol;
  if (p == nullptr || ReadWord(symbol, p, 3) == nullptr) return;
  Celement element;
  element.Parse(symbol);
  const int Z = element.GetZ();
  // A line without the cyclotron marker means a fully stripped beam with energy -1, that is, not
  // given.
  int charge = Z;
  double energy = -1;
  if (const char* marker = AfterPrintoutMarker(line, kPrintoutSite.cyclotronMarker)) {
    // Once the marker is there, the beam's previous energy is the fallback for a missing or
    // unreadable number.
    energy = beam.GetEnergy();
    double chargeRead = kAbsentValue;
    const char* afterCharge = ReadDoubleToken(chargeRead, marker);
    // A charge that is missing or not whole, such as 12.5, is not rounded but marked absent.
    charge = IsIntegerValue(chargeRead) ? static_cast<int>(chargeRead) : kAbsent;
    double read = kAbsentValue;
    // The energy starts two characters behind the charge; a line that ends sooner keeps the
    // fallback.
    const char* energyStart = afterCharge == nullptr ? nullptr : PrintoutPosition(afterCharge, 2);
    if (energyStart != nullptr && ReadDoubleToken(read, energyStart) != nullptr) energy = read;
  }
  // The second argument is the neutron number: mass number 48 with symbol Ca gives Z = 20 and N =
  // 28.
  beam.Set(Z, massNumber - Z, charge);
  beam.SetEnergy(energy);
}

// Title lines and the rigidity of segment 0.
void ReadPrintoutTitleAndSegment0(const PrintoutLines& lines, SeparatorPrintout& printout) {
  int examined = 0;
  // `examined` tells how many lines were passed, up to and including the match. With the marker in
  // the fourth line, at most four title lines are copied, even if there is room for more.
  const int found = lines.Find("Seg 0: ", kPrintoutTitleSearch, &examined);
  for (int i = 0; i < std::min(examined, kPrintoutTitleLines); ++i)
    printout.titleLines[i] = PrintoutLineText(lines.Line(i));
  if (found < 0) return;
  double brho = kAbsentValue;
  PrintoutNumberAfter(lines.Line(found), "Seg 0: ", brho);
  // Takes mass and charge from printout.beam, which must already hold the beam of this printout. A
  // missing rigidity is negative and leaves the energy unset.
  if (brho > 0) printout.segment0Energy = EnergyFromBrho(brho, printout.beam.GetIonMass(), printout.beam.GetQ());
}

void ReadPrintoutDipoles(const PrintoutLines& lines, SeparatorPrintout& printout) {
  printout.dipoleRigidity.fill(kAbsentValue);
  const int found = lines.Find("Seg 1: ", kPrintoutSegmentSearch);
  if (found < 0) return;
  PrintoutNumberAfter(lines.Line(found), "Seg 1: ", printout.dipoleRigidity[0]);
  // Only the first dipole is found by its marker. The others are taken from the lines right below
  // it, at column 6, and stay absent when the text ends or a line is too short.
  for (int k = 1; k < kPrintoutDipoles && found + k < lines.Count(); ++k) {
    const char* p = PrintoutPosition(lines.Line(found + k).c_str(), 6);
    if (p != nullptr) ReadDoubleToken(printout.dipoleRigidity[k], p);
  }
}

void ReadAllPrintoutMultipoles(const PrintoutLines& lines, SeparatorPrintout& printout) {
  printout.multipoleCount = printout.quadFoundCount = printout.sextFoundCount = 0;
  ForEachPrintoutMultipole([&](BLOCK_Drift& drift) {
    ++printout.multipoleCount;
    const int result = ReadPrintoutMultipole(lines, drift);
    // A multipole with both lines returns 2 and counts in both totals.
    if (result >= 1) ++printout.quadFoundCount;
    if (result == 2) ++printout.sextFoundCount;
  });
}

void ReadPrintoutFirstImageSlit(const PrintoutLines& lines, SlitEdges& slit) {
  const std::string base = kPrintoutSite.firstImageSlitBase;
  const int found = lines.Find(base + "L", kPrintoutLayerSearch);
  if (found < 0) return;
  const std::string& line = lines.Line(found);
  // Two layouts are understood: one marker followed by both edges, or a marker of its own for each
  // edge. With neither, the slit keeps its default.
  if (line.find(base + "L,R:") != std::string::npos) {
    const char* p = PrintoutNumberAfter(line, base + "L,R:", slit.left);
    if (p != nullptr) ReadDoubleToken(slit.right, p);
  } else if (line.find(base + "L-R [mm]:") != std::string::npos) {
    const char* p = PrintoutNumberAfter(line, base + "L-R [mm]:", slit.left);
    if (p != nullptr && line.find(base + "R-R [mm]:") != std::string::npos)
      PrintoutNumberAfter(line, base + "R-R [mm]:", slit.right);
  }
}

// The half-width of a second-image element; 0 when its line is absent or says out.
double PrintoutSecondImageHalfWidth(const PrintoutLines& lines, const char* base) {
  const std::string marker = std::string(base) + "MS:";
  const int found = lines.Find(marker, kPrintoutLayerSearch);
  if (found < 0) return 0;
  const char* text = SkipSeparators(AfterPrintoutMarker(lines.Line(found), marker));
  // The text "out" means the element is not in the beam; 0 then tells the caller to leave the slit
  // alone.
  if (text == nullptr || AtPrintoutLineEnd(text) || std::strncmp(text, "out", 3) == 0) return 0;
  // A printed 2 gives a half-width of 59.12 mm.
  return kSecondImageSlitScale * PrintoutLeadingValue(text);
}

void ReadPrintoutSecondImageSlit(const PrintoutLines& lines, SlitEdges& slit) {
  if (const double h = PrintoutSecondImageHalfWidth(lines, kPrintoutSite.secondImageSlitBaseA); h > 0) slit = {-h, h};
  // The second element can only narrow the opening: half-widths of 40 and then 30 give -30 to 30.
  // With the first one out, it narrows the default instead.
  if (const double h = PrintoutSecondImageHalfWidth(lines, kPrintoutSite.secondImageSlitBaseB); h > 0)
    slit = {std::max(slit.left, -h), std::min(slit.right, h)};
}

void ReadPrintoutFocalPlaneSlit(const PrintoutLines& lines, SlitEdges& slit) {
  const std::string marker = std::string(kPrintoutSite.focalPlaneSlitBase) + " XC,G;YC,G:";
  const int found = lines.Find(marker, kPrintoutFocalPlaneSearch);
  if (found < 0) return;
  const char* p = PrintoutPosition(AfterPrintoutMarker(lines.Line(found), marker), 1);
  // Centre and gap are printed, but edges are stored: centre 2 with gap 10 becomes -3 to 7. An
  // absent gap is negative, so the test for a positive gap also covers it and the default stays.
  double centre = kAbsentValue, gap = kAbsentValue;
  if (p != nullptr) p = ReadDoubleToken(centre, p);
  if (p != nullptr) ReadDoubleToken(gap, p);
  if (centre != kAbsentValue && gap > 0) slit = {centre - gap / 2, centre + gap / 2};
}

}  // namespace

PrintoutLines::PrintoutLines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    const std::size_t lineEnd = newline == std::string::npos ? text.size() : newline + 1;
    // A line too long for the buffer is split into several entries, and each counts as a line in
    // the searches: 1200 characters and a newline become entries of 499, 499 and 203. The newline
    // stays at the end of the last one.
    const std::size_t length = std::min(lineEnd - start, kPrintoutLineBuffer - 1);
    lines_.push_back(text.substr(start, length));
    start += length;
  }
}

int PrintoutLines::Find(const std::string& marker, int limit, int* examined) const {
  // A negative limit searches the whole text; a limit beyond the end is cut to the number of
  // lines.
  const int last = limit < 0 ? Count() : std::min(limit, Count());
  for (int i = 0; i < last; ++i) {
    if (lines_[i].find(marker) != std::string::npos) {
      if (examined != nullptr) *examined = i + 1;
      return i;
    }
  }
  if (examined != nullptr) *examined = last;
  return -1;
}

Compound ReadPrintoutLayer(const PrintoutLines& lines, const std::string& label) {
  // Returned when the line is missing, says "out" or has no positive thickness: silicon of
  // thickness 0, even if another symbol was printed.
  Compound layer(14, 0, kMgPerCm2Effective);
  const int found = lines.Find(label, kPrintoutLayerSearch);
  if (found < 0) return layer;
  const char* text = SkipSeparators(PrintoutPosition(AfterPrintoutMarker(lines.Line(found), label), 1));
  if (text == nullptr || AtPrintoutLineEnd(text) || std::strncmp(text, "out", 3) == 0) return layer;
  int Z = 14;
  std::string symbol;
  if (ReadWord(symbol, text, 3) != nullptr) {
    Celement element;
    element.Parse(symbol);
    Z = element.GetZ();
  }
  double thickness = 0;
  // The thickness is read from three characters behind the start of the symbol: "Be 94.1" gives Z
  // = 4 and 94.1 mg/cm2.
  if (const char* p = PrintoutPosition(text, 3)) ReadDoubleToken(thickness, p);
  if (thickness > 0) layer = Compound(Z, thickness, kMgPerCm2Effective);
  return layer;
}

// Reading and checking both go through this walk, so the fields checked are those of the very
// blocks that are later written.
void ForEachPrintoutMultipole(const std::function<void(BLOCK_Drift&)>& visit) {
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b; b = b->NextEnabled()) {
    if (b->GetKind() != kDriftBlock) continue;
    auto& drift = static_cast<BLOCK_Drift&>(*b);
    if (drift.DriftType() == kMagneticMultipole) visit(drift);
  }
}

PrintoutMultipole ReadPrintoutMultipole(const PrintoutLines& lines, std::string quadLabel) {
  PrintoutMultipole multipole;
  if (quadLabel.empty()) return multipole;
  // The printout writes these labels with a Z where the block has a Q: block "Q021TA" is looked up
  // as "Z021TA", and its sextupole as "Z021SX".
  if (quadLabel[0] == 'Q') quadLabel[0] = 'Z';
  const int quadLine = lines.Find(quadLabel, -1);
  if (quadLine < 0) return multipole;
  multipole.found = 1;
  // Field and factor stand at column 17. A line too short for that still counts as found, with the
  // values left at their defaults.
  if (const char* p = PrintoutPosition(lines.Line(quadLine).c_str(), 17)) {
    p = ReadDoubleToken(multipole.quadField, p);
    if (p != nullptr) ReadDoubleToken(multipole.factor, p);
  }
  const int sextLine = lines.Find(quadLabel.substr(0, 4) + "SX", -1);
  if (sextLine < 0) return multipole;
  multipole.found = 2;
  // Unlike the quadrupole field, a sextupole field that is missing or no number reads as 0.
  multipole.sextField = PrintoutLeadingValue(PrintoutPosition(lines.Line(sextLine).c_str(), 17));
  return multipole;
}

int ReadPrintoutMultipole(const PrintoutLines& lines, BLOCK_Drift& block) {
  const PrintoutMultipole multipole = ReadPrintoutMultipole(lines, block.GetLabel());
  // All three values are written even when the printout lacks the block, so nothing from an
  // earlier printout stays behind.
  block.MeasuredQuadField = multipole.quadField;
  block.QuadFieldFactor = multipole.factor;
  block.MeasuredSextField = multipole.sextField;
  return multipole.found;
}

// Reads each multipole as the real pass does but writes nothing to the blocks.
std::string PrintoutMultipoleFault(const PrintoutLines& lines) {
  std::string fault;
  ForEachPrintoutMultipole([&](BLOCK_Drift& drift) {
    const PrintoutMultipole m = ReadPrintoutMultipole(lines, drift.GetLabel());
    const auto outside = [&](const char* what, double value, const QuantityRange& range) {
      // Only the first fault is kept, and an absent value is no fault.
      if (!fault.empty() || value == kAbsentValue || range.Contains(value)) return;
      fault = Format("its %s %s %g is not %s", drift.GetLabel().c_str(), what, value, range.Describe().c_str());
    };
    outside("quadrupole field", m.quadField, kMultipoleFieldRange);
    outside("field factor", m.factor, kFieldFactorRange);
    outside("sextupole field", m.sextField, kMultipoleFieldRange);
  });
  return fault;
}

void ReadPrintoutSettings(const PrintoutLines& lines, SeparatorPrintout& printout) {
  // Starting values go in before any reader runs, because the readers change only what they find;
  // this keeps an earlier printout from showing through.
  printout.beam.Set(14, -1, -1);
  printout.rfFrequency = -1;
  printout.segment0Energy = -1;
  ReadPrintoutBeam(lines, printout.beam);
  if (const int found = lines.Find(" RF: ", kPrintoutHeaderLines); found >= 0)
    PrintoutNumberAfter(lines.Line(found), " RF: ", printout.rfFrequency);
  ReadPrintoutTitleAndSegment0(lines, printout);
  for (int i = 0; i < kPrintoutTargetPositions; ++i)
    printout.targetLayer[i] = ReadPrintoutLayer(lines, kPrintoutSite.targetLabels[i]);
  printout.wedgeLayer = ReadPrintoutLayer(lines, kPrintoutSite.wedgeLabel);
  ReadPrintoutDipoles(lines, printout);
  // These openings stand for slits the printout doesn't mention, so they have to be set before the
  // three slit readers.
  printout.firstImageSlit = {-100, 100};
  printout.secondImageSlit = {-150, 150};
  printout.focalPlaneSlit = {-50, 50};
  ReadPrintoutFirstImageSlit(lines, printout.firstImageSlit);
  ReadPrintoutSecondImageSlit(lines, printout.secondImageSlit);
  ReadPrintoutFocalPlaneSlit(lines, printout.focalPlaneSlit);
}

void ReadSeparatorPrintout(const PrintoutLines& lines, SeparatorPrintout& printout) {
  ReadPrintoutSettings(lines, printout);
  ReadAllPrintoutMultipoles(lines, printout);
}

PrintoutReading ReadSeparatorPrintout(const std::string& path, SeparatorPrintout& printout) {
  const std::optional<std::string> text = ReadFileText(path, kSettingsPrintoutFileLimit);
  // False means that the file could not be read; a file that was read but refused returns true
  // with the fault text.
  if (!text) return {false, {}};
  std::string fault = PrintoutTextFault(*text);
  const PrintoutLines lines(*text);
  if (fault.empty()) {
    // The trial reading starts from a copy of the caller's printout, because the beam's previous
    // energy can serve as a fallback and must be the same in both passes.
    SeparatorPrintout settings = printout;
    ReadPrintoutSettings(lines, settings);
    fault = PrintoutRangeFault(settings);
  }
  if (fault.empty()) fault = PrintoutMultipoleFault(lines);
  // The only step that changes the printout and the drift blocks, reached when all three checks
  // have found nothing.
  if (fault.empty()) ReadSeparatorPrintout(lines, printout);
  return {true, fault};
}

}  // namespace zefa
