/*
 * Checks the stopping power of ions in elements and compounds, and the rate at which matter
 * spreads their energies. The stopping tests compare the general entry point with the functions it
 * selects by method number, then a compound with the mass-weighted sum of its elements. The
 * straggling tests pin the empirical formula to stored numbers and then check the same additivity
 * for materials. Method -1 reads the global options, so those checks follow whatever is set there.
 */
#include "matter/stopping_power.h"

#include <cmath>

#include <gtest/gtest.h>

#include "matter/charge_state_settings.h"
#include "matter/straggling_rate.h"
#include "matter/tests/energy_loss_fixtures.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using namespace testing_fixtures;

// An element written as two equal halves.
Compound Halved(int z) {
  Compound element = Element(z);
  // Component 0 already holds z; giving component 1 the same z makes two components of one kind of
  // atom.
  element.SetComponentUsed(1, true, false);
  element.SetComponentZ(1, z, true);
  return element;
}

TEST(StoppingPower, MethodsDispatchToTheCompoundFunctions) {
  const Celement ion = Ion(10, 20);
  const Compound nickel = Element(28);
  const double e = 45.0;
  EXPECT_EQ(StoppingPower(ion, nickel, e, 0), HubertStoppingInCompound(ion, e, nickel));
  EXPECT_EQ(StoppingPower(ion, nickel, e, 1), ZieglerStoppingInCompound(ion, e, nickel));
  EXPECT_EQ(StoppingPower(ion, nickel, e, 2), AtimaStoppingInCompound(ion, e, nickel, true));
  EXPECT_EQ(StoppingPower(ion, nickel, e, 3), AtimaStoppingInCompound(ion, e, nickel, false));
  // -1 is the one negative number that defers to the options; -2 below is invalid and gives 0.
  EXPECT_EQ(StoppingPower(ion, nickel, e, -1), StoppingPower(ion, nickel, e, gOptions->EnergyLoss));
  EXPECT_DOUBLE_EQ(ZieglerStoppingInCompound(ion, e, nickel),
                   ZieglerElectronicStoppingInCompound(ion, e, nickel) +
                       NuclearStoppingInCompound(ion, e, nickel));
  // With a single component the mass-weighted sum has one term, so the compound result must equal
  // the element's exactly.
  EXPECT_EQ(NuclearStoppingInCompound(ion, e, nickel),
            NuclearStoppingInElement(ion, 28, nickel.GetComponentMass(0), e));
  for (int invalid : {4, 17, -2}) EXPECT_EQ(StoppingPower(ion, nickel, e, invalid), 0.0);
  // A vanishing energy gives exactly 0, while 1e-6 must still give a positive value.
  EXPECT_EQ(StoppingPower(ion, nickel, 1e-51, 2), 0.0);
  EXPECT_GT(StoppingPower(ion, nickel, 1e-6, 2), 0.0);
}

// A compound adds its elements' stopping by mass fraction. Where Bethe theory takes over, its
// atoms bound in the compound have higher mean excitation energies than the free atoms and stop
// less, in condensed matter (O 106 eV) more so than in a gas (O 97 eV); a pure element written
// as two components stays the element.
TEST(StoppingPower, CompoundsAddByMassFraction) {
  const Celement proton = Ion(1, 1);
  const Compound water = Water();
  Compound vapour = Water();
  vapour.SetGas();
  const Compound hydrogen = Element(1);
  const Compound oxygen = Element(8);
  // Component 0 is the hydrogen, about 0.11 of the mass of water; the oxygen takes the remaining 1
  // - wH.
  const double wH = water.GetComponentMassFraction(0);
  for (int method : {0, 1, 2, 3}) {
    auto freeAtoms = [&](double e) {
      return wH * StoppingPower(proton, hydrogen, e, method) +
             (1.0 - wH) * StoppingPower(proton, oxygen, e, method);
    };
    // At these low energies no binding correction applies, so the plain sum must hold to rounding.
    for (double e : {0.01, 1.0})
      EXPECT_NEAR(StoppingPower(proton, water, e, method) / freeAtoms(e), 1.0, 1e-12)
          << method << " " << e;
    // The ratio to the free atoms isolates the binding effect: 0.98 < condensed < gas < 0.999.
    const double condensed = StoppingPower(proton, water, 150.0, method) / freeAtoms(150.0);
    const double gas = StoppingPower(proton, vapour, 150.0, method) / freeAtoms(150.0);
    EXPECT_GT(condensed, 0.98) << method;
    EXPECT_LT(condensed, gas) << method;
    EXPECT_LT(gas, 0.999) << method;
    for (double e : {12.0, 150.0})
      EXPECT_NEAR(StoppingPower(Ion(20, 48), Halved(8), e, method) /
                      StoppingPower(Ion(20, 48), Element(8), e, method),
                  1.0, 1e-12) << method << " " << e;
  }
}

TEST(StragglingRate, EmpiricalFormula) {
  EXPECT_NEAR(StragglingRateOfElement(6, 6, 12.011, 100.0), 0.014564199711201169, 1e-15);
  EXPECT_NEAR(StragglingRateOfElement(1, 79, 196.97, 0.01), 1.0531782769038476e-06, 1e-18);
  EXPECT_EQ(StragglingRateOfElement(6, 6, 12.011, 0.001), 0.0);
  // The coefficient is global, so it is put back at the end; EXPECT, unlike ASSERT, carries on
  // after a failure and still reaches that line.
  const double saved = gStragglingCoefficientK1;
  gStragglingCoefficientK1 = 0.0;
  // Without the coefficient the rate shrinks by (1.12 / (0.217 ln E + 1.12)) squared. At E = 100
  // that is (1.12 / 2.119)^2 = 0.279, giving about 0.00407.
  EXPECT_NEAR(StragglingRateOfElement(6, 6, 12.011, 100.0),
              0.014564199711201169 * 1.12 * 1.12 / (0.217 * std::log(100.0) + 1.12) /
                  (0.217 * std::log(100.0) + 1.12),
              1e-15);
  gStragglingCoefficientK1 = saved;
}

TEST(StragglingRate, MaterialsAddVariancesByMassFraction) {
  const Celement ion = Ion(36, 86);
  for (int method : {0, 1}) {
    // A pure element written as two identical halves has the same rate.
    EXPECT_NEAR(EnergyStragglingRate(ion, 80.0, Halved(6), method) /
                    EnergyStragglingRate(ion, 80.0, Element(6), method),
                1.0, 1e-12)
        << method;
    const Compound water = Water();
    const double wH = water.GetComponentMassFraction(0);
    EXPECT_NEAR(EnergyStragglingRate(ion, 80.0, water, method),
                wH * EnergyStragglingRate(ion, 80.0, Element(1), method) +
                    (1.0 - wH) * EnergyStragglingRate(ion, 80.0, Element(8), method),
                1e-12);
  }
  EXPECT_EQ(EnergyStragglingRate(ion, 80.0, Element(6), 2), 0.0);
  EXPECT_EQ(EnergyStragglingRate(ion, 80.0, Element(6), -1),
            EnergyStragglingRate(ion, 80.0, Element(6), gOptions->EnergyStraggling));
  // The rate is variance per unit thickness: a layer of 25 has 25 times the rate at the entrance
  // energy.
  EXPECT_DOUBLE_EQ(EnergyLossVariance(ion, 80.0, Element(6), 25.0, 1),
                   25.0 * EnergyStragglingRate(ion, 80.0, Element(6), 1));
}

}  // namespace
}  // namespace zefa
