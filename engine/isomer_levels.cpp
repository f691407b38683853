/*
 * Turns records of the isomer database into the number of isomeric gammas detected per implanted
 * fragment. RegisterIsomerResult finds the records of a nucleus, works out its flight time and
 * stores a Cisomer, whose constructor reads one IsomerLevel per record. Reading a level also
 * computes its detection from the settings gGammaDetection holds at that moment, so later changes
 * there do not reach stored levels. The reference spectrum uses no levels: it folds an even gamma
 * spread with the efficiency curve and the summed rate.
 */
#include "engine/isomer_levels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/nuclide_database.h"
#include "platform/system/number_conversion.h"
#include "foundation/number_text.h"
#include "numerics/distribution.h"
#include "settings/databases.h"
#include "tools/nucleardata/gamma_detection.h"

namespace zefa {

namespace {

constexpr double kDefaultHalfLife = 0.001;  // microseconds
constexpr double kPercent = 0.01;
constexpr double kMicrosecond = 1e-6;       // s
constexpr double kSpectrumTop = 4000;       // keV
constexpr int kSpectrumIntervals = 500;
constexpr double kSmallestRateSum = 1e-99;

// A field of the isomer database's record buffer as a number, blanks removed.
double IsomerRecordNumber(int field) {
  // With the database closed every field reads as 0, so Read falls back to its defaults.
  if (!IsDatabaseOpen(gIsomerDatabase)) return 0;
  std::string text = d_getfld(*gIsomerDatabase, field);
  StripBlanks(text, 1);
  return TextToDouble(text);
}

double PositiveOr(double value, double fallback) { return value > 0 ? value : fallback; }

}  // namespace

void IsomerLevel::Read(int databaseRecord, double flightTimeNs) {
  record = databaseRecord;
  if (IsDatabaseOpen(gIsomerDatabase)) d_getrec(*gIsomerDatabase, databaseRecord);
  gammaEnergy = IsomerRecordNumber(kIsomerFieldGammaEnergy);
  halfLife = PositiveOr(IsomerRecordNumber(kIsomerFieldHalfLife), kDefaultHalfLife);
  // The record holds percent: 25 becomes 0.25, while 0 becomes 1.0 so that a missing ratio does
  // not wipe out the yield.
  isomericRatio = PositiveOr(IsomerRecordNumber(kIsomerFieldRatio) * kPercent, 1.0);
  gammaIntensity = PositiveOr(IsomerRecordNumber(kIsomerFieldGammaIntensity) * kPercent, 1.0);
  ComputeDetection(flightTimeNs);
}

double IsomerLevel::ComputeDetection(double flightTimeNs) {
  // Nanoseconds to microseconds, the unit of the half-life, the start delay and the gate.
  flightTime = flightTimeNs * 0.001;
  const double lambda = kLn2Rounded / halfLife;
  efficiency = gGammaDetection.Efficiency(gammaEnergy) * kPercent;
  yield = gammaIntensity * isomericRatio;
  const double open = flightTime + gGammaDetection.start;
  const double close = open + gGammaDetection.gate;
  // Share decaying between open and close. With half-life 1, flight 0.5, start 0.5 and gate 1, the
  // gate runs from 1 to 2 and the share is about 0.50 - 0.25 = 0.25.
  gateFraction = (1 - std::exp(-lambda * close)) - (1 - std::exp(-lambda * open));
  detected = efficiency * yield * gateFraction;
  return detected;
}

Cisomer::Cisomer(const Celement& nucleus, int firstRecord, int count, double flightTimeNs)
    : Celement(nucleus), firstRecord_(firstRecord) {
  // A count outside the range leaves the object without levels, and TotalDetected then gives 0.
  if (count < 1 || count > kMaxLevels) return;
  levels_.resize(count);
  for (int i = 0; i < count; ++i) levels_[i].Read(firstRecord + i, flightTimeNs);
}

double Cisomer::TotalDetected() const {
  double total = 0;
  for (const IsomerLevel& level : levels_) total += level.detected;
  return total;
}

int RegisterIsomerResult(const Ccalc& result) {
  if (result.GetResultCount() <= kSlotAllReactionsRate || result.GetResult(kSlotAllReactionsRate) <= 0) return -1;
  if (!IsDatabaseOpen(gIsomerDatabase)) return -2;
  const int existing = FindIsomerResult(result);
  if (existing >= 0) return existing;
  int level = 1;
  const int count = FindIsomerRecords(result, level);
  if (count < 1) return -3;
  // Taken straight after the search, because the constructor reads count records onward from this
  // one.
  const int firstRecord = gIsomerDatabase->currentRecord;
  // Tested before the index is raised, so a full table leaves gLastIsomerIndex as it was.
  if (gLastIsomerIndex + 1 >= kMaxIsomerResults) return -4;
  double length = 0;
  const double flightTime = std::max(0.0, TimeOfFlightBetween(result, gTargetBlock, DefaultSelectedBlock(), length));
  ++gLastIsomerIndex;
  gAuxResults[kIsomerResultBase + gLastIsomerIndex] =
      std::make_unique<Cisomer>(result, firstRecord, count, flightTime);
  return gLastIsomerIndex;
}

distribution ReferenceGammaSpectrum() {
  const double gate = gGammaDetection.gate * kMicrosecond;
  distribution spectrum(0, kSpectrumTop, kSpectrumIntervals);
  // The upper limit is included: 500 intervals of 8 keV have 501 points.
  for (int i = 0; i <= kSpectrumIntervals; ++i)
    spectrum.SetValue(i, gResultRateSum * gGammaDetection.gammasPerFragment * (1 / kSpectrumTop) * gate *
                             gGammaDetection.Efficiency(spectrum.GetX(i)));
  return spectrum;
}

double ReferenceGammaLevel() {
  // Guards the division below, which takes the summed rate out of the integral again.
  if (gResultRateSum < kSmallestRateSum) return 0;
  return ReferenceGammaSpectrum().IntegralSimpson() / gResultRateSum;
}

}  // namespace zefa
