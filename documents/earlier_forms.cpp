#include "documents/earlier_forms.h"

#include <utility>

#include "documents/model_keys.h"
#include "foundation/document_range.h"
#include "foundation/field_ranges.h"
#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

// The inclination keys write four places: their ends are that far inside the quarter turn.
constexpr double kInclinationKeyPlace = 0.0001;
// The search ends earlier versions stored: up to a half turn either way.
constexpr QuantityRange kEarlierInclinationEnds{-180, 180, true, true, "deg"};

}  // namespace

bool ReadingEarlierVersion() { return gReadVersionCode < kCurrentDocumentVersion; }

ConfigKey TakingEarlier(ConfigKey key, EarlierNumber rule) {
  key.read = [read = std::move(key.read), rule = std::move(rule)](ValueReader& in) -> KeyChange {
    if (ReadingEarlierVersion()) in.TakeEarlier(rule);
    return read(in);
  };
  return key;
}

double TakenOrRefused(ValueReader& in, std::size_t place, double held, double taken, const std::string& earlier,
                      const std::string& range) {
  if (ReadingEarlierVersion()) return in.TakeInStead(place, held, taken, "which earlier versions took as " + earlier);
  in.Refuse(Format("number %zu", place + 1), range);
  return held;
}

EarlierNumber InclinationSearchEnd() {
  return {0, kEarlierInclinationEnds, kInclinationRange.lo + kInclinationKeyPlace,
          kInclinationRange.hi - kInclinationKeyPlace, {}};
}

EarlierNumber PointCountAboveTheMost() {
  return {0, QuantityRange{kPointCountRange.hi, kDocumentWholeNumberRange.hi, false, true, "", true}, 0,
          kPointCountRange.hi, {}};
}

EarlierNumber WienFieldBelowTheLeast() {
  return {0, QuantityRange{kDocumentNumberRange.lo, kWienFieldRange.lo, true, false, "kV/m"}, kWienFieldRange.lo, 0,
          Format("%g kV/m", kWienFieldRange.lo)};
}

EarlierNumber ElectrodeGapBelowTheLeast(double floor, std::string_view units) {
  return {0, QuantityRange{0, kSmallestElectrodeGap, true, false, ""}, floor, 0,
          Format("%g %.*s", floor, static_cast<int>(units.size()), units.data())};
}

EarlierNumber DensityOfNone(std::size_t place) {
  return {place, QuantityRange{0, 0, true, true, "g/cm3"}, kDensityOfNone, 0, Format("%g g/cm3", kDensityOfNone)};
}

}  // namespace zefa
