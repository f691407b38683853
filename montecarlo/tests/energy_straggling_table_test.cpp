// The tabulated energy straggling of a layer against the slice-by-slice integration it
// replaces, for thin and thick layers and an ion that stops, and after a change of the
// empirical formula's coefficients; the straggling and reaction tables after a change of
// the material they are built from.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "matter/charge_state_settings.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "montecarlo/energy_straggling_table.h"
#include "montecarlo/reaction_cross_section_table.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

TEST(EnergyStragglingTable, AgreesWithTheIntegration) {
  struct Case {
    int z, a, material;
    double energy, thickness, tolerance;
  };
  const Case cases[] = {
      {20, 48, 4, 140, 500, 0.01},   // a quarter of the range in beryllium
      {20, 48, 4, 140, 20, 0.01},    // thin
      {16, 42, 13, 100, 300, 0.01},  // aluminium
      {16, 42, 13, 30, 2000, 0.06},  // stops: the slices near the end of the range are coarse
      {3, 7, 4, 35, 37, 0.01},       // a tenth of a 370 mg/cm2 target
      {2, 6, 6, 20, 25, 0.01},       // a sub-step of a light fragment in carbon
      {2, 6, 6, 3, 2, 0.02},         // near the end of its range
  };
  EnergyStragglingTable table;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickness);
    const Celement ion(c.z, c.a - c.z, c.z);
    const Compound material(c.material, 1.0, kMgPerCm2);
    const double expected = IntegratedEnergyStraggling(ion, c.energy, material, c.thickness, gOptions->EnergyStraggling);
    const double exit = ResidualEnergy(ion, c.energy, material, c.thickness);
    ASSERT_GT(expected, 0);
    EXPECT_NEAR(table.Sigma(ion, material, c.energy, exit), expected, c.tolerance * expected);
  }
}

// The same table object asked again after the slope or the free member changed.
TEST(EnergyStragglingTable, FollowsTheStragglingCoefficients) {
  const int savedMethod = gOptions->EnergyStraggling;
  gOptions->EnergyStraggling = 0;
  const Celement ion(16, 26, 16);
  const Compound beryllium(4, 1.0, kMgPerCm2);
  const double exit = ResidualEnergy(ion, 100, beryllium, 300);
  EnergyStragglingTable table;
  for (double* coefficient : {&gStragglingCoefficientK1, &gStragglingCoefficientK2}) {
    const double saved = *coefficient;
    for (double factor : {1.0, 3.0}) {
      *coefficient = saved * factor;
      const double expected = IntegratedEnergyStraggling(ion, 100, beryllium, 300, 0);
      EXPECT_NEAR(table.Sigma(ion, beryllium, 100, exit), expected, 0.01 * expected) << factor;
    }
    *coefficient = saved;
  }
  gOptions->EnergyStraggling = savedMethod;
}

// A change of what the tables read gives the figures of tables built afresh.
struct TableFigures {
  double sigma;
  double crossSection;
  double pathIntegral;
};

TEST(MonteCarloMaterialTables, FollowTheAtomicWeightAndTheIsotopes) {
  const Celement ion(16, 26, 16);
  const double energy = 100;
  Compound beryllium(4, 1.0, kMgPerCm2);
  const auto figures = [&](EnergyStragglingTable& straggling, ReactionCrossSectionTable& reactions) {
    const double exit = ResidualEnergy(ion, energy, beryllium, 300);
    return TableFigures{straggling.Sigma(ion, beryllium, energy, exit), reactions.At(ion, beryllium, energy),
                        reactions.PathIntegral(ion, beryllium, energy)};
  };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"atomic weight +0.75 %", [&] { beryllium.SetComponentMass(0, beryllium.GetComponentMass(0) * 1.0075); }},
      {"isotope 10Be", [&] { beryllium.SetComponentFromText(0, "10Be", false); }}};
  EnergyStragglingTable straggling;
  ReactionCrossSectionTable reactions;
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const TableFigures before = figures(straggling, reactions);
    change();
    const TableFigures after = figures(straggling, reactions);
    EnergyStragglingTable freshStraggling;
    ReactionCrossSectionTable freshReactions;
    const TableFigures fresh = figures(freshStraggling, freshReactions);
    EXPECT_EQ(after.sigma, fresh.sigma);
    EXPECT_EQ(after.crossSection, fresh.crossSection);
    EXPECT_EQ(after.pathIntegral, fresh.pathIntegral);
    EXPECT_NE(after.pathIntegral, before.pathIntegral);
  }
}

}  // namespace
}  // namespace zefa
