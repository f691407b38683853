/*
 * Builds the rules by which a key takes a number its present range refuses. Each rule holds the
 * number's place in the value, the range of earlier numbers it covers and what is taken for one
 * too low or too high; TakingEarlier hands such a rule to the value reader.
 */
#include "documents/earlier_forms.h"

#include <utility>

#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

// The inclination keys write four places: their ends are that far inside the quarter turn.
constexpr double kInclinationKeyPlace = 0.0001;
// The search ends earlier versions stored: up to a half turn either way.
constexpr QuantityRange kEarlierInclinationEnds{-180, 180, true, true, "deg"};

std::string WithUnit(double number, std::string_view unit) {
  return unit.empty() ? Format("%g", number)
                      : Format("%g %.*s", number, static_cast<int>(unit.size()), unit.data());
}

}  // namespace

ConfigKey TakingEarlier(ConfigKey key, EarlierNumber rule) {
  // The rule must reach the reader before the wrapped read takes the number.
  key.read = [read = std::move(key.read), rule = std::move(rule)](ValueReader& in) -> KeyChange {
    in.TakeEarlier(rule);
    return read(in);
  };
  return key;
}

double TakenAsEarlier(ValueReader& in, std::size_t place, double held, double taken, const std::string& earlier) {
  return in.TakeInStead(place, held, taken, "which earlier versions took as " + earlier);
}

EarlierNumber InclinationSearchEnd() {
  // A stored 120 is taken as 89.9999, a stored -120 as -89.9999.
  return {0, kEarlierInclinationEnds, kInclinationRange.lo + kInclinationKeyPlace,
          kInclinationRange.hi - kInclinationKeyPlace, {}};
}

EarlierNumber AboveTheMost(const QuantityRange& range) {
  // The lower end is open: with a most of 512, 513 becomes 512 while 512 itself needs no rule.
  return {0, QuantityRange{range.hi, kDocumentWholeNumberRange.hi, false, true, "", true}, 0, range.hi, {}};
}

EarlierNumber BelowTheLeast(const QuantityRange& range, double from) {
  return {0, QuantityRange{from, range.lo, true, false, range.unit}, range.lo, 0, WithUnit(range.lo, range.unit)};
}

EarlierNumber ChoiceFrom(int from, int taken) {
  return {0, QuantityRange{static_cast<double>(from), kDocumentWholeNumberRange.hi, true, true, "", true}, 0,
          static_cast<double>(taken), Format("%d", taken)};
}

EarlierNumber ElectrodeGapBelowTheLeast(double floor, std::string_view units) {
  return {0, QuantityRange{0, kSmallestElectrodeGap, true, false, ""}, floor, 0, WithUnit(floor, units)};
}

EarlierNumber DensityOfNone(std::size_t place) {
  // Closed at both ends on 0, the range covers 0 alone.
  return {place, QuantityRange{0, 0, true, true, "g/cm3"}, kDensityOfNone, 0, WithUnit(kDensityOfNone, "g/cm3")};
}

}  // namespace zefa
