// Stopping powers, straggling and element data against independent reference values.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/energyloss/bound_atom_excitation.h"
#include "platform/energyloss/element_data.h"
#include "platform/energyloss/ion_stopping.h"
#include "platform/energyloss/low_energy_stopping.h"
#include "platform/energyloss/straggling_rates.h"

namespace zefa {
namespace {

// In u. Dividing a proton's kinetic energy by it gives the MeV/u the stopping functions take: 100
// MeV is 99.28 MeV/u.
constexpr double kProtonMass = 1.007276;

// Column 4 holds the atomic weight; a z outside 1 to 103 would put -1 into the calculation.
double Weight(int z) { return Get_SCOEF(z, 4); }

TEST(ReferenceValues, SwiftIonStoppingWithLindhardSorensen) {
  struct Case {
    int zIon;
    double mIon;
    int zTarget;
    double energy;     // MeV/u
    double reference;  // MeV/(mg/cm2)
    double tolerance;
  };
  const Case cases[] = {
      {6, 12.0, 13, 300.0, 0.09998, 0.002},  {18, 40.0, 47, 100.0, 1.4154, 0.002},
      {36, 86.0, 79, 100.0, 4.6487, 0.002},  {20, 48.0, 82, 1000.0, 0.48878, 0.002},
      {92, 238.0, 82, 1000.0, 11.478, 0.002},
  };
  for (const Case& c : cases) {
    // The 0.0 stands where WaterStopping passes a bound atom's mean excitation energy; the last
    // argument, 1, is the Lindhard-Sorensen switch.
    const double s = dedx(c.zIon, c.zTarget, c.mIon, Weight(c.zTarget), nullptr, 0.0, 1.0,
                          c.energy, false, 1);
    EXPECT_NEAR(s / c.reference, 1.0, c.tolerance) << "Z " << c.zIon << " in Z " << c.zTarget;
  }
}

// Protons in liquid water by mass-fraction additivity of H and O bound in a condensed
// compound, MeV cm2/g.
double WaterStopping(double protonEnergy, bool zieglerMethod) {
  const double e = protonEnergy / kProtonMass;
  auto element = [&](int z) {
    const double bound = BoundAtomMeanExcitation(z, false);
    // ZieglerStopping is per atom, so 0.6022 / weight brings it to the MeV/(mg/cm2) that dedx
    // returns directly. Both branches take the same bound value, in different argument positions.
    return zieglerMethod ? ZieglerStopping(1, e, z, false, bound) * 0.6022 / Weight(z)
                         : dedx(1, z, kProtonMass, Weight(z), nullptr, bound, 1.0, e, false, 1);
  };
  // The weights are the mass fractions of hydrogen and oxygen and add up to 1; the factor 1000
  // goes from per mg to per g.
  return 1000.0 * (0.111894 * element(1) + 0.888106 * element(8));
}

// PSTAR (ICRU 49).
TEST(ReferenceValues, ProtonsInWater) {
  // The low-energy method is held to 3 % at 1 MeV, the dedx route to 1 % at 100 and 1000 MeV.
  EXPECT_NEAR(WaterStopping(1.0, true) / 260.8, 1.0, 0.03);
  EXPECT_NEAR(WaterStopping(100.0, false) / 7.289, 1.0, 0.01);
  EXPECT_NEAR(WaterStopping(1000.0, false) / 2.211, 1.0, 0.01);
}

// The log-mean of the bound atoms' values, weighted by electrons per gram, against the mean
// excitation energies of ICRU Reports 37 and 49 (eV).
TEST(ReferenceValues, BoundAtomsGiveTheMeanExcitationOfCompounds) {
  struct Constituent {
    int z;
    double atoms;
  };
  struct Case {
    const char* name;
    bool gas;
    std::vector<Constituent> formula;
    double reference;
  };
  const Case cases[] = {
      {"water", false, {{1, 2}, {8, 1}}, 75.0},
      {"Mylar", false, {{1, 8}, {6, 10}, {8, 4}}, 78.7},
      {"calcium carbonate", false, {{6, 1}, {8, 3}, {20, 1}}, 136.4},
      {"methane", true, {{1, 4}, {6, 1}}, 41.7},
  };
  for (const Case& c : cases) {
    double electrons = 0.0;
    double logSum = 0.0;
    for (const Constituent& atom : c.formula) {
      electrons += atom.atoms * atom.z;
      // Atoms times z is enough as a weight, because the compound's molar mass would cancel in the
      // ratio. Water has 2 + 8 = 10 electrons, so hydrogen's logarithm counts 0.2 and oxygen's
      // 0.8.
      logSum += atom.atoms * atom.z * std::log(BoundAtomMeanExcitation(atom.z, c.gas));
    }
    EXPECT_NEAR(std::exp(logSum / electrons) / c.reference, 1.0, 0.01) << c.name;
  }
}

TEST(ReferenceValues, ChargeScalingAndLindhardSorensenSwitch) {
  auto s = [](int z, double m, int zt, double e, int ls) {
    return dedx(z, zt, m, Weight(zt), nullptr, 0.0, 1.0, e, false, ls);
  };
  // At equal MeV/u both ions have the same speed, so the leading z squared dependence gives a
  // ratio of 36; 1.5 % is left for departures from it.
  EXPECT_NEAR(s(6, 12.0, 6, 200.0, 1) / s(1, kProtonMass, 6, 200.0, 1) / 36.0, 1.0, 0.015);
  // The switch must hardly matter for a proton, yet raise the stopping of uranium in lead by more
  // than 3 %.
  for (double e : {100.0, 1000.0, 10000.0})
    EXPECT_NEAR(s(1, kProtonMass, 6, e, 1) / s(1, kProtonMass, 6, e, 0), 1.0, 0.005) << e;
  EXPECT_GT(s(92, 238.0, 82, 1000.0, 1) / s(92, 238.0, 82, 1000.0, 0), 1.03);
}

TEST(ReferenceValues, UniversalNuclearStopping) {
  // Carbon in carbon at 0.01 MeV/u, which is 120 keV for the whole ion; the tolerance is absolute,
  // about 0.24 % of the value.
  EXPECT_NEAR(NuclearStopping(6, 12.0, 6, 12.011, 0.01), 0.2059, 0.0005);
}

TEST(ReferenceValues, BohrEnergyStraggling) {
  const double gamma = 1.0 + 100.0 / 938.272;
  const double beta2 = 1.0 - 1.0 / (gamma * gamma);
  // The relativistic Bohr variance per mg/cm2, in MeV squared: dividing by 1 - beta2 multiplies by
  // gamma squared. Here gamma is 1.1066 and beta2 0.1834, which gives about 8.72e-5.
  const double bohr = 1.5692e-4 * 6.0 / 12.011 * (1.0 - beta2 / 2.0) / (1.0 - beta2);
  EXPECT_NEAR(enlost(1, kProtonMass, 6, 12.011, 100.0 / kProtonMass) / bohr, 1.0, 0.05);
}

TEST(ReferenceValues, RelativisticHeavyIonStraggling) {
  // 238U at 1000 MeV/u through 100 mg/cm2 of Pb: energy sigma 0.085 MeV/u (an independent
  // calculation with the Lindhard-Sorensen straggling, about 1.7 times the relativistic Bohr width).
  constexpr double kUraniumMass = 238.0;
  // Variances add along the path, so the rate is multiplied by the thickness before the root is
  // taken. The rate at the entrance energy is used throughout. The root is the width of the whole
  // ion, about 20 MeV, and dividing by the mass gives it per nucleon.
  const double variance = enlost(92, kUraniumMass, 82, Weight(82), 1000.0) * 100.0;
  EXPECT_NEAR(std::sqrt(variance) / kUraniumMass / 0.085, 1.0, 0.1);
}

TEST(ReferenceValues, RossiGreisenScatteringRate) {
  // (14.1 MeV z / (p beta))^2 / X0 per plane with X0(Al) = 24010 mg/cm2; the rate is that of
  // the space angle.
  const double gamma = 1.0 + 100.0 / 931.494;
  const double betaGamma = std::sqrt(gamma * gamma - 1.0);
  // Momentum times beta is M c2 (beta gamma)^2 / gamma, here about 2284 MeV for the whole carbon
  // ion.
  const double pBeta = 12.0 * 931.494 * betaGamma * betaGamma / gamma;
  const double plane = std::pow(14.1 * 6.0 / pBeta, 2) / 24010.0;
  // The space angle combines two independent planes of equal variance, hence the factor 2.
  EXPECT_NEAR(omth(6, 12.0, 13, 26.9815, 100.0) / (2.0 * plane), 1.0, 0.01);
}

TEST(ElementData, AtomicWeightsAndDensities) {
  EXPECT_NEAR(Get_SCOEF(6, 4), 12.011, 1e-3);
  EXPECT_NEAR(Get_SCOEF(29, 4), 63.546, 1e-3);
  EXPECT_NEAR(Get_SCOEF(92, 4), 238.029, 1e-3);
  EXPECT_NEAR(Get_SCOEF(13, 5), 2.699, 1e-3);
  EXPECT_NEAR(Get_SCOEF(79, 5), 19.32, 1e-3);
  // Loose bounds over the whole table: a -1 for a missing element fails both, and hydrogen at
  // 1.008 still clears 0.9.
  for (int z = 1; z <= 103; ++z) {
    EXPECT_GT(Get_SCOEF(z, 4), 0.9 * z) << z;
    EXPECT_GT(Get_SCOEF(z, 5), 0.05) << z;  // condensed phase, also for the gases
  }
}

TEST(ElementData, GasesAtNormalConditions) {
  struct Case {
    int z;
    double density;
  };
  const Case cases[] = {{1, 8.3748e-5}, {2, 1.66322e-4}, {7, 1.16528e-3}, {8, 1.33151e-3},
                        {10, 8.38505e-4}, {18, 1.66201e-3}, {36, 3.47832e-3}, {54, 5.48536e-3}};
  // Rows count from 1 while the array counts from 0. The order is part of the check: row 3 must be
  // nitrogen.
  for (int j = 1; j <= 8; ++j) {
    EXPECT_EQ(Get_SCOEFGAS(j, 1), cases[j - 1].z);
    EXPECT_NEAR(Get_SCOEFGAS(j, 2) / cases[j - 1].density, 1.0, 1e-4) << j;
  }
}

// The arguments lie just outside the valid ranges: elements 0 and 104, gas rows 0 and 9, and
// column 3 of either table.
TEST(ElementData, InvalidArgumentsGiveMinusOne) {
  EXPECT_EQ(Get_SCOEF(0, 4), -1.0);
  EXPECT_EQ(Get_SCOEF(104, 5), -1.0);
  EXPECT_EQ(Get_SCOEF(6, 3), -1.0);
  EXPECT_EQ(Get_SCOEFGAS(0, 1), -1.0);
  EXPECT_EQ(Get_SCOEFGAS(9, 2), -1.0);
  EXPECT_EQ(Get_SCOEFGAS(1, 3), -1.0);
}

}  // namespace
}  // namespace zefa
