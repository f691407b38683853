#include "matter/residual_energy.h"

#include <gtest/gtest.h>

#include "matter/range_table.h"
#include "matter/tests/energy_loss_fixtures.h"

namespace zefa {
namespace {

using namespace testing_fixtures;

struct Layer {
  Celement ion;
  double energy;  // MeV/u
  Compound material;
};

const Layer kLayers[] = {
    {Ion(1, 1), 100.0, Water()},
    {Ion(6, 12), 0.5, Element(6)},
    {Ion(18, 40), 30.0, Element(13)},
    {Ion(92, 238), 1000.0, Element(82)},
    {Ion(50, 132), 60000.0, Element(79)},
};

TEST(ResidualEnergy, ZeroThicknessAndThicknessBeyondTheRange) {
  for (const Layer& l : kLayers) {
    EXPECT_EQ(ResidualEnergy(l.ion, l.energy, l.material, 0.0), l.energy);
    const double range = Range(l.ion, l.energy, l.material);
    EXPECT_EQ(ResidualEnergy(l.ion, l.energy, l.material, range * 1.001), 0.0);
    // A remaining range of exactly 0 is not a stop: what is left is the table's own error.
    EXPECT_NEAR(ResidualEnergy(l.ion, l.energy, l.material, range), 0.0, 1e-3 * l.energy);
  }
}

TEST(ResidualEnergy, NegativeThicknessUndoesALayer) {
  for (const Layer& l : kLayers) {
    for (double fraction : {0.001, 0.3, 0.9}) {
      const double t = fraction * Range(l.ion, l.energy, l.material);
      const double after = ResidualEnergy(l.ion, l.energy, l.material, t);
      ASSERT_GT(after, 0.0);
      EXPECT_LT(after, l.energy);
      EXPECT_NEAR(ResidualEnergy(l.ion, after, l.material, -t) / l.energy, 1.0, 1e-4)
          << l.ion.GetText() << " " << l.energy << " " << fraction;
    }
  }
}

TEST(ResidualEnergy, InvalidInput) {
  const Compound carbon = Element(6);
  EXPECT_EQ(ResidualEnergy(Ion(6, 12), 0.0, carbon, 10.0), 0.0);
  EXPECT_EQ(ResidualEnergy(Ion(6, 12), -3.0, carbon, 10.0), 0.0);
  EXPECT_EQ(ResidualEnergy(Celement(0, 1, 0), 10.0, carbon, 10.0), 10.0);
}

TEST(ResidualEnergy, InCompoundUsesTheMaterialsThickness) {
  const Compound foil = Element(13, 250.0);
  EXPECT_DOUBLE_EQ(ResidualEnergyInCompound(Ion(18, 40), 30.0, foil),
                   ResidualEnergy(Ion(18, 40), 30.0, foil, 250.0));
}

TEST(SignedResidualEnergy, ContinuesBelowZero) {
  const Celement ion = Ion(18, 40);
  const Compound aluminium = Element(13);
  const double range = Range(ion, 30.0, aluminium);
  // Before the stop it is the residual energy.
  EXPECT_DOUBLE_EQ(SignedResidualEnergy(ion, 30.0, aluminium, 0.5 * range),
                   ResidualEnergy(ion, 30.0, aluminium, 0.5 * range));
  // A stopped ion: minus the energy whose range is the missing thickness.
  const double stopped = SignedResidualEnergy(ion, 30.0, aluminium, range + 40.0);
  EXPECT_LT(stopped, 0.0);
  EXPECT_NEAR(-stopped, EnergyFromRange(ion, 40.0, aluminium), 1e-9);
  // A further layer makes it more negative: the missing range grows by the layer.
  const double further = SignedResidualEnergy(ion, stopped, aluminium, 25.0);
  EXPECT_NEAR(Range(ion, -further, aluminium), 65.0, 0.01);
  // A negative layer gives the energy whose range is that of |E| plus |t|.
  const double back = SignedResidualEnergy(ion, stopped, aluminium, -25.0);
  EXPECT_NEAR(Range(ion, back, aluminium), 65.0, 0.01);
  // Zero energy is a stopped ion that lacks almost nothing.
  EXPECT_LT(SignedResidualEnergy(ion, 0.0, aluminium, 10.0), 0.0);
  EXPECT_NEAR(Range(ion, -SignedResidualEnergy(ion, 0.0, aluminium, 10.0), aluminium), 10.0, 0.01);
}

TEST(SignedRange, CarriesTheSignOfTheEnergy) {
  const Celement ion = Ion(8, 16);
  const Compound carbon = Element(6);
  EXPECT_DOUBLE_EQ(SignedRange(ion, -20.0, carbon), -Range(ion, 20.0, carbon));
  EXPECT_DOUBLE_EQ(SignedRange(ion, 20.0, carbon), Range(ion, 20.0, carbon));
}

}  // namespace
}  // namespace zefa
