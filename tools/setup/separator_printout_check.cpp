/*
 * Decides in two stages whether a file can be a settings printout, each stage returning the first
 * fault as text or an empty string. PrintoutTextFault works on the raw text: its bytes first, then
 * the numbers of all lines, then the beam line. PrintoutRangeFault needs a record already filled
 * from the lines and checks its values against the limits in the header.
 */
#include "tools/setup/separator_printout_check.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/element_tables.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

// Bytes from 128 up pass, so accented or UTF-8 text is accepted; of the control characters only
// tab, line feed, carriage return and form feed do.
bool IsTextByte(unsigned char c) { return c >= 32 ? c != 127 : c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// "its <name> <value> is outside <low>..<high>"; empty when within or absent.
std::string OutsideText(const char* name, double value, double absent, double low, double high) {
  // The low end is excluded and the high end included: an RF of 0 is refused, 1000 passes. The
  // absent value passes before any range test, and NaN fails at isfinite.
  if (value == absent || (std::isfinite(value) && value > low && value <= high)) return {};
  return Format("its %s %g is not within %g..%g", name, value, low, high);
}

std::string BeamFault(const std::string& line) {
  // The line must hold "Beam:", as the position found is used unchecked; the 5 below is the
  // marker's length.
  const std::size_t at = line.find("Beam:");
  int massNumber = kAbsent;
  const char* p = ReadIntToken(massNumber, line.c_str() + at + 5);
  std::string symbol;
  if (p != nullptr) ReadWord(symbol, p, 3);
  const int Z = ElementFromSymbolText(symbol);
  // The mass number counts all nucleons, so it cannot be below Z: mass 5 with Z = 6 is refused,
  // mass 1 with Z = 1 passes.
  if (Z < 1 || massNumber < Z || massNumber > kPrintoutLargestMassNumber)
    return "its beam line \"" + line.substr(0, std::min<std::size_t>(60, line.find_first_of("\r\n"))) +
           "\" names no nucleus";
  return {};
}

}  // namespace

std::string PrintoutTextFault(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!IsTextByte(static_cast<unsigned char>(text[i]))) return Format("it is not plain text (byte %zu)", i + 1);
  const PrintoutLines lines(text);
  for (int i = 0; i < lines.Count(); ++i)
    for (const char* p = SkipSeparators(lines.Line(i).c_str()); p != nullptr; p = SkipSeparators(FindSeparator(p)))
      if (IsNonFiniteNumberToken(p)) return Format("its line %d holds a number that is not finite", i + 1);
  const int beam = lines.Find("Beam:", kPrintoutHeaderLines);
  if (beam < 0) return Format("it has no \"Beam:\" line among its first %d lines", kPrintoutHeaderLines);
  return BeamFault(lines.Line(beam));
}

std::string PrintoutRangeFault(const SeparatorPrintout& p) {
  const Cproj& beam = p.beam;
  if (beam.GetQ() < 0 || beam.GetQ() > beam.GetZ()) return Format("its beam charge state %d is not within 0..%d",
                                                                    beam.GetQ(), beam.GetZ());
  std::string fault = OutsideText("beam energy (MeV/u)", beam.GetEnergy(), -1, 0, kPrintoutLargestEnergy);
  if (fault.empty()) fault = OutsideText("RF (MHz)", p.rfFrequency, -1, 0, kPrintoutLargestRf);
  for (int i = 0; i < kPrintoutDipoles && fault.empty(); ++i)
    fault = OutsideText(Format("segment %d rigidity (Tm)", i + 1).c_str(), p.dipoleRigidity[i], kAbsentValue, 0,
                        kPrintoutLargestRigidity);
  // The extra pass, i equal to kPrintoutTargetPositions, checks the wedge.
  for (int i = 0; i <= kPrintoutTargetPositions && fault.empty(); ++i) {
    const Compound& layer = i < kPrintoutTargetPositions ? p.targetLayer[i] : p.wedgeLayer;
    const double thickness = layer.GetThickness(kMgPerCm2Effective);
    // Thickness 0 means the position is out; OutsideText would refuse it, since its low end is
    // excluded.
    if (thickness != 0)
      fault = OutsideText(i < kPrintoutTargetPositions ? Format("target %d (mg/cm2)", i + 1).c_str() : "wedge (mg/cm2)",
                          thickness, kAbsentValue, 0, kPrintoutLargestLayer);
  }
  const std::pair<const char*, SlitEdges> slits[] = {
      {"first-image slits", p.firstImageSlit}, {"second-image slits", p.secondImageSlit},
      {"focal-plane slits", p.focalPlaneSlit}};
  for (const auto& [name, edges] : slits) {
    if (!fault.empty()) break;
    // Equal edges, a closed slit, pass; swapped ones do not.
    const bool within = std::isfinite(edges.left) && std::isfinite(edges.right) && edges.left <= edges.right &&
                        std::fabs(edges.left) <= kPrintoutLargestSlitEdge &&
                        std::fabs(edges.right) <= kPrintoutLargestSlitEdge;
    if (!within) fault = Format("its %s %g : %g are not within -%g..%g mm", name, edges.left, edges.right,
                                kPrintoutLargestSlitEdge, kPrintoutLargestSlitEdge);
  }
  return fault;
}

}  // namespace zefa
