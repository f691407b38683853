#pragma once
// The checks and the text of a reader that refuses a data line: the text
// names the file, the line (counted from 1) and the field that is missing or
// out of range. Each quantity read from a user's file has its check here, so
// every reader allows the same values. The checks take doubles, so a number
// read from text is checked before it is converted to an integer; NaN fails all.

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/chart_tables.h"
#include "foundation/element_tables.h"

namespace zefa {

// "line 12: the <field> is missing or out of range."
inline std::string LineFaultTail(int line, const std::string& field) {
  return "line " + std::to_string(line) + ": the " + field + " is missing or out of range.";
}
inline std::string LineFaultText(const std::string& file, int line, const std::string& field) {
  return file + ", " + LineFaultTail(line, field);
}
// The field of a key of a section: "value of "Energy" in [settings]", preceded
// by `what` ("number 3 of the ...") and followed by the range it may take.
inline std::string KeyFieldName(std::string_view section, std::string_view key, std::string_view what = {},
                                std::string_view range = {}) {
  std::string field = "value of \"" + std::string(key) + "\" in [" + std::string(section) + "]";
  if (!what.empty()) field = std::string(what) + " of the " + field;
  if (!range.empty()) field += " (" + std::string(range) + ")";
  return field;
}

// A check of one quantity.
using ValueCheck = bool (*)(double);

// Any finite number (a position, an angle, a coefficient).
inline bool IsFiniteValue(double value) { return std::isfinite(value); }
// An energy, width or thickness: finite and above 0.
inline bool IsPositiveFinite(double value) { return std::isfinite(value) && value > 0; }
// An intensity, rate, count or cross section: finite and not below 0.
inline bool IsNonNegativeFinite(double value) { return std::isfinite(value) && value >= 0; }
// A whole number that fits an int.
inline bool IsIntegerValue(double value) {
  return std::isfinite(value) && value == std::floor(value) && value >= -2147483648.0 && value <= 2147483647.0;
}

// A count of steps or iterations: a whole number from 1.
inline bool IsPositiveInteger(double value) { return IsIntegerValue(value) && value >= 1; }

// A count of members or events: a whole number from 0.
inline bool IsCount(double value) { return IsIntegerValue(value) && value >= 0; }

// A nuclear charge Z: 1 to the program's largest element.
inline bool IsNuclearCharge(double z) { return IsIntegerValue(z) && z >= 1 && z <= kMaxZ; }
// A neutron number: 0 (A = Z) to the chart's last column.
inline bool IsNeutronNumber(double n) { return IsIntegerValue(n) && n >= 0 && n <= kChartMaxN; }
// A mass number of a nucleus with `z` protons: A >= Z within the chart.
inline bool IsMassNumber(double a, double z) { return IsNeutronNumber(a - z); }
// The ionic charge of an ion with `z` protons: 0 (neutral atom) to Z (bare).
inline bool IsIonCharge(double q, double z) { return IsIntegerValue(q) && q >= 0 && q <= z; }
// An atomic mass in u: above 0 and at most the mass number of the chart's heaviest nucleus.
inline bool IsAtomicMass(double mass) { return IsPositiveFinite(mass) && mass <= kMaxZ + kChartMaxN; }
// A tilt of a layer against the beam, in degrees: its path stays finite below 90.
inline bool IsTiltAngle(double degrees) { return std::isfinite(degrees) && std::fabs(degrees) < 90; }
// A nucleus's total binding energy in MeV with the mass tables' sign (below 0):
// no nucleus is bound by more than 10 MeV per nucleon.
inline bool IsBindingEnergy(double energy, double massNumber) {
  return std::isfinite(energy) && energy < 0 && energy >= -10 * massNumber;
}
// A count of items of a file of `fileSize` bytes that needs at least
// `bytesPerItem` bytes for each of them.
inline bool IsCountWithin(double count, std::size_t fileSize, std::size_t bytesPerItem = 1) {
  return IsIntegerValue(count) && count >= 0 && count * static_cast<double>(bytesPerItem) <= static_cast<double>(fileSize);
}

}  // namespace zefa
