/*
 * Pins down how a beam's intensity in each unit follows from one given value, the ion's mass
 * number and charge, and its energy per nucleon. The unit last given stays fixed, so a later
 * change of charge moves the other units. The texts, the defaults and the source voltage are
 * checked on the same ion.
 */
#include "foundation/projectile.h"

#include <gtest/gtest.h>

#include "foundation/constants.h"

namespace zefa {
namespace {

TEST(Cproj, KeepsTheFourIntensityUnitsConsistent) {
  Cproj calcium(20, 28, 20, 140, 1, kPnA);
  EXPECT_DOUBLE_EQ(calcium.GetIntensity(kEnA), 20);
  EXPECT_DOUBLE_EQ(calcium.GetIntensity(kPps), 6241509125.883257);
  // One pnA of ions carrying 48 * 140 = 6720 MeV each is 6.72 W, hence 0.00672 kW.
  const double kW = 6241509125.883257 * 48 * 140 * 1.6021766208e-16;
  EXPECT_DOUBLE_EQ(calcium.GetIntensity(kKilowatt), kW);
  EXPECT_NEAR(calcium.GetIntensity(kKilowatt), 0.00672, 5e-6);

  // Each unit given reproduces the same beam.
  for (int unit : {kEnA, kPps, kKilowatt}) {
    Cproj same(20, 28, 20, 140, calcium.GetIntensity(unit), unit);
    for (int u = 0; u < kIntensityUnitCount; ++u)
      EXPECT_NEAR(same.GetIntensity(u) / calcium.GetIntensity(u), 1, 1e-12) << unit << " " << u;
  }
}

TEST(Cproj, EdgeCasesOfTheIntensity) {
  // Without energy an ion carries no power, so the divisor is 1e-90 and the rate stays finite at
  // 1e10.
  Cproj atRest(20, 28, 20, 0, 1e-80, kKilowatt);
  EXPECT_DOUBLE_EQ(atRest.GetIntensity(kPps), 1e-80 / 1e-90);

  Cproj beam(20, 28, 20, 140, 1, kPnA);
  beam.SetIntensity(7, 5);
  EXPECT_EQ(beam.GetIntensityUnit(), 5);
  EXPECT_DOUBLE_EQ(beam.GetIntensity(kPnA), 1);
  beam.Set(20, 28, 10);
  EXPECT_DOUBLE_EQ(beam.GetIntensity(kEnA), 20);  // nothing derived from an unknown unit
  Cproj copy(beam);
  EXPECT_EQ(copy.GetIntensityUnit(), 5);
  EXPECT_DOUBLE_EQ(copy.GetIntensity(kEnA), 20);

  // A charge of 0 is not kept: Q ends as 20, equal to Z, not as the 10 set before.
  beam.SetQFromDouble(0);
  beam.SetIntensity(1, kPnA);
  EXPECT_EQ(beam.GetQ(), 20);
}

TEST(Cproj, ChargeChangeRederivesFromTheGivenUnit) {
  Cproj beam(20, 28, 20, 140, 20, kEnA);
  // 20 enA is held, so halving the charge doubles the particle current from 1 to 2 pnA.
  beam.Set(20, 28, 10);
  EXPECT_DOUBLE_EQ(beam.GetIntensity(kEnA), 20);
  EXPECT_DOUBLE_EQ(beam.GetIntensity(kPnA), 2);
}

TEST(Cproj, Texts) {
  Cproj beam(20, 28, 20, 140, 1, kPnA);
  EXPECT_EQ(beam.IntensityText(), "1 pnA");
  EXPECT_EQ(beam.GetText(1), "48Ca (140 MeV/u)");
  EXPECT_EQ(beam.GetText(0), "$48$Ca (140 MeV/u)");
  beam.SetIntensity(6.2415e9, kPps);
  EXPECT_EQ(beam.IntensityText(), "6.2415e+9 pps");
  beam.SetEnergy(11.45);
  EXPECT_EQ(beam.GetText(1), "48Ca (11.45 MeV/u)");
  EXPECT_EQ(beam.GetRfFrequency(), 20);
  EXPECT_EQ(beam.GetBunchLength(), 1);
}

TEST(Cproj, SourceVoltage) {
  Cproj beam(20, 28, 20, 0.01, 1, kPnA);
  EXPECT_DOUBLE_EQ(beam.GetSourceVoltage(), beam.GetIonMass() * 0.01 * 1000 / 20);
}

}  // namespace
}  // namespace zefa
