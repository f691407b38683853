/*
 * Checks the path from isomer database records to detected gamma yields. A Cisomer reads its
 * levels from consecutive records, each level computes its own detection from the flight time and
 * the detector gate, and registration keeps one entry per nucleus in gAuxResults from
 * kIsomerResultBase on. Registration needs the opened database table, which the fixture holds in
 * table_, and a nucleus with a non-zero rate.
 */
#include "engine/isomer_levels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/line_calculations.h"
#include "engine/result_registry.h"
#include "engine/tests/isomer_line_fixture.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/nuclide_database.h"
#include "foundation/tests/database_fixture.h"
#include "settings/databases.h"
#include "tools/nucleardata/gamma_detection.h"

namespace zefa {
namespace {

class IsomerLevels : public testing_fixtures::IsomerLine {
 protected:
  static Ccalc Result(int Z, int N, double rate) {
    Ccalc result(Z, N);
    result.SetResult(kSlotAllReactionsRate, rate);
    return result;
  }
};

TEST_F(IsomerLevels, DetectionInsideTheGate) {
  IsomerLevel level;
  level.halfLife = 1;
  level.gammaEnergy = 500;
  level.isomericRatio = 0.5;
  level.gammaIntensity = 0.8;
  const double detected = level.ComputeDetection(500);
  EXPECT_DOUBLE_EQ(level.flightTime, 0.5);
  EXPECT_NEAR(level.gateFraction, std::exp(-0.693 * 0.5) - std::exp(-0.693 * 20.5), 1e-12);
  EXPECT_DOUBLE_EQ(level.efficiency, gGammaDetection.Efficiency(500) * 0.01);
  EXPECT_DOUBLE_EQ(level.yield, 0.4);
  EXPECT_DOUBLE_EQ(detected, level.efficiency * 0.4 * level.gateFraction);
  gGammaDetection.start = 2;
  gGammaDetection.gate = 1;
  // Start and gate are read again on each call, so the same level now covers 2.5 to 3.5 and gives
  // about 0.088.
  level.ComputeDetection(500);
  EXPECT_NEAR(level.gateFraction, std::exp(-0.693 * 2.5) - std::exp(-0.693 * 3.5), 1e-12);
}

// Ratio and intensity are stored in percent, so "2" reads as 0.02 and "81" as 0.81. Zeros in the
// second record are replaced: the half-life by 0.001, ratio and intensity by 1.
TEST_F(IsomerLevels, RecordsGiveLevelsWithDefaults) {
  const Cisomer hafnium(Celement(72, 106, 72, true), 1, 2, 0);
  ASSERT_EQ(hafnium.GetLevelCount(), 2);
  const IsomerLevel& first = hafnium.GetLevel(0);
  EXPECT_EQ(first.record, 1);
  EXPECT_DOUBLE_EQ(first.gammaEnergy, 213.4);
  EXPECT_DOUBLE_EQ(first.isomericRatio, 0.02);
  EXPECT_DOUBLE_EQ(first.halfLife, 4);
  EXPECT_DOUBLE_EQ(first.gammaIntensity, 0.81);
  const IsomerLevel& second = hafnium.GetLevel(1);
  EXPECT_DOUBLE_EQ(second.gammaEnergy, 1000);  // blanks inside the field are removed
  EXPECT_DOUBLE_EQ(second.halfLife, 0.001);
  EXPECT_DOUBLE_EQ(second.isomericRatio, 1);
  EXPECT_DOUBLE_EQ(second.gammaIntensity, 1);
  EXPECT_DOUBLE_EQ(hafnium.TotalDetected(), first.detected + second.detected);
  // A record count of 50 or 0 gives no levels at all, not a shortened list.
  EXPECT_EQ(Cisomer(Celement(72, 106, 72, true), 1, 50, 0).GetLevelCount(), 0);
  EXPECT_EQ(Cisomer(Celement(72, 106, 72, true), 1, 0, 0).GetLevelCount(), 0);
}

// A result of 0 or more is the index of the entry, and a repeated nucleus gets its old index back.
// Negative codes tell the failures apart: -1 no rate, -2 no table, -3 no records for the nucleus,
// -4 no room. The search returns -1 for an empty list and -2 for no match.
TEST_F(IsomerLevels, RegistrationOncePerNucleus) {
  EXPECT_EQ(RegisterIsomerResult(Result(72, 106, 0)), -1);
  EXPECT_EQ(gLastIsomerIndex, -1);
  EXPECT_EQ(RegisterIsomerResult(Result(79, 99, 1)), -3);
  EXPECT_EQ(RegisterIsomerResult(Result(82, 126, 1)), 0);
  EXPECT_EQ(RegisterIsomerResult(Result(72, 106, 5)), 1);
  EXPECT_EQ(RegisterIsomerResult(Result(72, 106, 5)), 1);
  EXPECT_EQ(gLastIsomerIndex, 1);
  EXPECT_EQ(FindIsomerResult(Celement(72, 106, 72, true)), 1);
  EXPECT_EQ(FindIsomerResult(Celement(79, 99, 79, true)), -2);
  const auto* hafnium = static_cast<const Cisomer*>(gAuxResults[kIsomerResultBase + 1].get());
  EXPECT_EQ(hafnium->GetFirstRecord(), 1);
  EXPECT_EQ(hafnium->GetLevelCount(), 2);
  EXPECT_EQ(hafnium->GetLevel(0).flightTime, 0);  // no optical block between target and stripper

  ClearIsomerEntries();
  // The drift gives the fragment a path to fly, so the flight time is no longer 0 as above; the
  // level stores it scaled by 0.001.
  AddDrift(10);
  const Ccalc lead = Result(82, 126, 1);
  double length = 0;
  const double flightTime = TimeOfFlightBetween(lead, gTargetBlock, DefaultSelectedBlock(), length);
  EXPECT_GT(flightTime, 0);
  ASSERT_EQ(RegisterIsomerResult(lead), 0);
  EXPECT_DOUBLE_EQ(static_cast<const Cisomer&>(*gAuxResults[kIsomerResultBase]).GetLevel(0).flightTime,
                   flightTime * 0.001);

  ClearIsomerEntries();
  EXPECT_EQ(FindIsomerResult(Celement(72, 106, 72, true)), -1);
  // Moving the index to the last place imitates a full list without filling it. It goes back to -1
  // before the table is closed, so that -2 is tested on an empty list.
  gLastIsomerIndex = kMaxIsomerResults - 1;
  EXPECT_EQ(RegisterIsomerResult(Result(72, 106, 5)), -4);
  gLastIsomerIndex = -1;
  table_.reset();
  EXPECT_EQ(RegisterIsomerResult(Result(72, 106, 5)), -2);
}

// Hafnium starts at index 0 and ends at 1 behind lead, which shows that the old entries are
// dropped and the registry order is followed. The nucleus without records is skipped and the
// second lead adds nothing, so the last index is 1.
TEST_F(IsomerLevels, CollectIsomersRebuildsFromTheRegistry) {
  ASSERT_EQ(RegisterIsomerResult(Result(72, 106, 5)), 0);
  for (const Ccalc& result : {Result(79, 99, 1), Result(82, 126, 1), Result(72, 106, 5), Result(82, 126, 2)})
    gResults[++gLastResultIndex] = std::make_unique<Ccalc>(result);
  EXPECT_EQ(CollectIsomers(), 1);
  EXPECT_EQ(FindIsomerResult(Celement(82, 126, 82, true)), 0);
  EXPECT_EQ(FindIsomerResult(Celement(72, 106, 72, true)), 1);
}

TEST_F(IsomerLevels, ReferenceLevelIsTheMeanEfficiencyOverTheGate) {
  EXPECT_EQ(ReferenceGammaLevel(), 0);
  gResultRateSum = 1e5;
  gGammaDetection.useEnergy = 0;
  // With the energy dependence off the level is 1 * 20e-6 * 100 = 0.002. With it on, only bounds
  // are checked: above zero and below the value for a constant efficiency taken at 100.
  EXPECT_NEAR(ReferenceGammaLevel(), 1 * 20e-6 * 100, 1e-12);
  gGammaDetection.useEnergy = 1;
  gGammaDetection.gammasPerFragment = 2;
  const double level = ReferenceGammaLevel();
  EXPECT_GT(level, 0);
  EXPECT_LT(level, 2 * 20e-6 * gGammaDetection.Efficiency(100));
}

}  // namespace
}  // namespace zefa
