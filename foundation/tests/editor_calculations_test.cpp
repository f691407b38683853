// Calculations behind the beam and material editors: beam kinematics and power,
// ideal-gas density, absorbed dose and the compound dictionary.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "foundation/absorbed_dose.h"
#include "foundation/beam_power.h"
#include "foundation/compound.h"
#include "foundation/compound_dictionary.h"
#include "foundation/gas_density.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"

namespace zefa {
namespace {

// The expected rigidity is the momentum in MeV/c over 299.792458 times the charge. For mass 40,
// charge 18 and 100 MeV/u, gamma is 1.10735, the momentum about 17722, and the result 3.2842 T m.
TEST(BeamKinematics, RigidityFollowsMomentumAndRoundTrips) {
  struct Case {
    double mass, charge, energy, brho;
  };
  for (const Case& c : {Case{40, 18, 100, 3.28417}, Case{238, 92, 345, 7.53141}}) {
    const double brho = BrhoFromEnergy(c.energy, c.mass, c.charge);
    const double gamma = 1 + c.energy / 931.494;
    const double p = c.mass * 931.494 * std::sqrt(gamma * gamma - 1);
    EXPECT_NEAR(brho, p / (299.792458 * c.charge), 1e-6 * brho);
    EXPECT_NEAR(brho, c.brho, 2e-5);
    EXPECT_NEAR(EnergyFromBrho(brho, c.mass, c.charge), c.energy, 1e-8 * c.energy);
  }
}

TEST(BeamKinematics, IntensitiesVoltageAndPower) {
  // 1 enA of charge 18 is 1/18 pnA, or 3.4675e8 ions per second. Each carries 40 * 100 MeV, which
  // makes 0.222 W.
  Cproj beam(18, 22, 18, 100, 1, kEnA);
  EXPECT_NEAR(beam.GetIntensity(kPnA), 1.0 / 18, 1e-6);
  EXPECT_NEAR(beam.GetIntensity(kPps), 3.4675e8, 1e4);
  EXPECT_NEAR(beam.GetIntensity(kKilowatt), 2.2222e-4, 1e-8);
  EXPECT_NEAR(beam.GetSourceVoltage(), beam.GetIonMass() * 100 * 1000 / 18, 1e-9);
  beam.SetIntensity(1, kPnA);
  // 1 pnA is 1e-9 A over the elementary charge. The factor 1.6021766208e-16 in the power turns MeV
  // per second into kilowatts.
  EXPECT_NEAR(beam.GetIntensity(kPps), 6241509125.883257, 1);
  EXPECT_NEAR(beam.GetIntensity(kKilowatt), 6241509125.883257 * 40 * 100 * 1.6021766208e-16, 1e-12);

  // The lost share of the energy times the beam power: (100 - 80) / 100 * 2 = 0.4. An initial
  // energy of 0 gives 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(LostBeamPower(100, 80, 2), 0.4);
  EXPECT_EQ(LostBeamPower(0, 0, 2), 0);
}

TEST(GasDensity, IdealGasWithTheProgramsConstant) {
  // 28.97 * 760 / (62.36 * 293.15) * 0.001 = 0.0012044 g/cm3. The value at 760 Torr does not
  // follow the pressure given, so half the pressure gives half of it.
  const GasDensities air = IdealGasDensities(28.97, 293.15, 760);
  ASSERT_TRUE(air.valid);
  EXPECT_NEAR(air.atPressure, 0.0012044, 1e-7);
  EXPECT_DOUBLE_EQ(air.at760Torr, air.atPressure);
  EXPECT_NEAR(IdealGasDensities(28.97, 293.15, 380).atPressure, 0.5 * air.at760Torr, 1e-12);
  // A temperature of 0 is taken as 0.1 K.
  EXPECT_DOUBLE_EQ(IdealGasDensities(4, 0, 10).atPressure, IdealGasDensities(4, 0.1, 10).atPressure);
  EXPECT_FALSE(IdealGasDensities(0.99, 293.15, 760).valid);
}

TEST(AbsorbedDose, RectangleEllipseAndGaussianSpots) {
  const GaussianEnclosingRadius radius;
  DoseSpot spot;
  spot.shape = kDoseRectangle;
  spot.halfX = spot.halfY = 1;
  // Half-widths of 1 make an area of 2 * 2 = 4. The dose is 100 * 24 * 3600 / 4e-6 = 2.160e12,
  // that is, the power over 24 hours divided by the mass.
  DoseEstimate rectangle = EstimateDose(spot, 100, 0.1, 24, radius);
  EXPECT_DOUBLE_EQ(rectangle.area, 4);
  EXPECT_NEAR(rectangle.mass, 4e-6, 1e-18);
  EXPECT_NEAR(rectangle.dose, 2.160e12, 1e6);
  EXPECT_TRUE(rectangle.valid);

  spot.shape = kDoseEllipse;
  EXPECT_NEAR(EstimateDose(spot, 100, 0.1, 24, radius).area, M_PI, 1e-10);

  spot.halfX = 0;
  EXPECT_FALSE(EstimateDose(spot, 100, 0.1, 24, radius).valid);  // no area, no dose

  spot.shape = kDoseGaussian;
  spot.sigma = 2;
  for (double percent : {20.0, 68.0, 95.0}) {
    spot.beamPercent = percent;
    const DoseEstimate gauss = EstimateDose(spot, 100, 0.1, 24, radius);
    // The radius that encloses a share p of a round two-dimensional Gaussian is sigma * sqrt(-2
    // ln(1 - p)). For 68 percent and sigma 2 it is 3.019. The area is allowed to be 0.5 percent
    // off.
    const double r = 2 * std::sqrt(-2 * std::log(1 - percent / 100));
    EXPECT_NEAR(gauss.area, M_PI * r * r, 0.005 * M_PI * r * r) << percent;
    EXPECT_TRUE(gauss.valid);
  }
  EXPECT_NEAR(radius(0.68), std::sqrt(-2 * std::log(0.32)), 0.005 * 1.5096);
  // A refused percentage comes back as 0.1 with valid cleared. This holds at the upper side as
  // well, and for 0.1 itself, so callers must look at valid and not at the percentage.
  for (double percent : {0.1, 0.05, 99.95}) {
    spot.beamPercent = percent;
    const DoseEstimate outside = EstimateDose(spot, 100, 0.1, 24, radius);
    EXPECT_DOUBLE_EQ(outside.beamPercent, 0.1);
    EXPECT_FALSE(outside.valid) << percent;
  }
}

TEST(CompoundDictionary, ReadsCategoriesAndSkipsBadLines) {
  std::istringstream file(
      "ignored,H1,1\n"
      "*Nuclear physics materials\n"
      "Water,H2O,1.0\n"
      "one comma,H2\n"
      "Bad,Xq2,1\n"
      "*Plastics\n*Liquids\n"
      "Methane,CH4,0.42\n"
      "*Gases\n"
      "Air,N2 O1,0.0012\n"
      "*Fifth\n"
      "After,H1,1\n");
  const CompoundDictionary dictionary = ReadCompoundDictionary(file);
  ASSERT_EQ(dictionary.categories[0].size(), 1u);
  EXPECT_TRUE(dictionary.categories[1].empty());
  ASSERT_EQ(dictionary.categories[2].size(), 1u);
  ASSERT_EQ(dictionary.categories[3].size(), 1u);
  ASSERT_EQ(dictionary.problems.size(), 1u);
  EXPECT_NE(dictionary.problems[0].find("Line 5"), std::string::npos);

  // Components keep the order of the formula: H2O gives Z 1 with two atoms, then Z 8 with one,
  // since a missing count means 1.
  const auto& water = dictionary.categories[0][0].components;
  ASSERT_EQ(water.size(), 2u);
  EXPECT_EQ(water[0].Z, 1);
  EXPECT_EQ(water[0].atoms, 2);
  EXPECT_EQ(water[1].Z, 8);
  EXPECT_EQ(water[1].atoms, 1);
  const auto& methane = dictionary.categories[2][0].components;
  ASSERT_EQ(methane.size(), 2u);
  EXPECT_EQ(methane[0].Z, 6);
  EXPECT_EQ(methane[1].atoms, 4);
}

TEST(CompoundDictionary, LastLineWithoutNewlineAndListColumns) {
  std::istringstream file("*A\nLead,Pb,11.35");
  const CompoundDictionary dictionary = ReadCompoundDictionary(file);
  ASSERT_EQ(dictionary.categories[0].size(), 1u);
  // The list text has fixed columns: the name starts at 0, the formula at 32 and the density at
  // 54.
  const std::string text = DictionaryListText(dictionary.categories[0][0]);
  EXPECT_EQ(text.substr(0, 4), "Lead");
  EXPECT_EQ(text.substr(32, 2), "Pb");
  EXPECT_EQ(text.substr(54), "11.35 ");
}

TEST(CompoundDictionary, InputMakesTheMaterial) {
  std::istringstream file("*1\n*2\n*3\n*4\nAir,N2 O1,0.0012\n");
  const DictionaryEntry air = ReadCompoundDictionary(file).categories[3].at(0);
  // The same material takes both entries in turn, so the second must undo the first: the gas state
  // goes and the components are replaced, not added to. The density is the one from the entry,
  // even for a gas.
  Compound material(4, 100, kMicron);
  ApplyDictionaryEntry(air, kDictionaryGasCategory, material);
  EXPECT_TRUE(material.IsGas());
  EXPECT_EQ(material.UsedComponentCount(), 2);
  EXPECT_EQ(material.GetComponentZ(0), 7);
  EXPECT_EQ(material.GetComponentAtoms(0), 2);
  EXPECT_EQ(material.GetComponentZ(1), 8);
  EXPECT_EQ(material.GetComponentAtoms(1), 1);
  EXPECT_DOUBLE_EQ(material.GetDensity(), 0.0012);

  DictionaryEntry water{"Water", "H2O", {{1, 2}, {8, 1}}, 1.0};
  ApplyDictionaryEntry(water, 2, material);
  EXPECT_FALSE(material.IsGas());
  EXPECT_EQ(material.UsedComponentCount(), 2);
  EXPECT_DOUBLE_EQ(material.GetDensity(), 1.0);
}


// The angle is the arc cosine of the first thickness over the second: 100 / 115.470054 gives 30
// degrees. A first value above the second has no such angle and gives -1, and a first value of 0
// gives 0, not 90.
TEST(TiltAngle, FromThicknessRatio) {
  EXPECT_NEAR(AngleFromRatio(100, 115.470054), 30, 1e-6);
  EXPECT_EQ(AngleFromRatio(100, 100), 0);
  EXPECT_EQ(AngleFromRatio(101, 100), -1);
  EXPECT_EQ(AngleFromRatio(0, 100), 0);
}

TEST(ThicknessForms, MassLengthEffectiveAndLargeUnits) {
  Compound beryllium(4, 100, kMicron);
  beryllium.SetDensity(1.848);
  beryllium.SetThickness(100, kMicron);
  EXPECT_NEAR(beryllium.GetThickness(kMgPerCm2), 18.48, 1e-9);
  beryllium.SetAngle(30);
  // A tilt of 30 degrees lengthens the path by 1 / cos 30 = 1.1547: 18.48 becomes 21.339 and 100
  // becomes 115.47. The forms without "Effective" keep their untilted values.
  EXPECT_NEAR(beryllium.GetThickness(kMgPerCm2Effective), 21.339, 1e-3);
  EXPECT_NEAR(beryllium.GetThickness(kMicronEffective), 115.47, 1e-2);
  EXPECT_NEAR(beryllium.GetThickness(kGPerCm2), 0.01848, 1e-12);
  EXPECT_NEAR(beryllium.GetThickness(kMillimetre), 0.1, 1e-12);
  // The tilt is taken off first because the expected count is that of the untilted layer. The
  // factor 1e27 turns atoms per millibarn into atoms per cm2.
  beryllium.SetAngle(0);
  EXPECT_NEAR(std::fabs(beryllium.AtomsPerMillibarn()) * 1e27, 0.01848 * 6.02214e23 / beryllium.GetComponentMass(0), 1e18);
}

}  // namespace
}  // namespace zefa
