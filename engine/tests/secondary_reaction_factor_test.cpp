/*
 * Checks that a computed secondary-reaction factor reaches the target block only while the global
 * switch is on. ComputeSecondaryReactions fills the Base_SR object, FactorAtTarget reads the
 * factor back for 38Cl, and TargetEnergyDistribution passes it to gTargetBlock. The fixture works
 * on global tables, pointers and switches, so it saves or resets them around the test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/energy_after_target.h"
#include "engine/tests/target_line_fixture.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "numerics/distribution.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "reactions/secondary_transmissions.h"
#include "settings/global_objects.h"

namespace zefa {
namespace {

using testing::TargetLine;

// The secondary-reaction factors of the nuclei between the beam and 38Cl,
// computed for the target of the line, as the transport takes them up.
class SecondaryReactionFactor : public TargetLine {
 protected:
  void SetUp() override {
    TargetLine::SetUp();
    // The tables must exist before the 20 nuclei, Z 16 to 19 with N 20 to 24, can be marked in
    // them.
    AllocateChartTables();
    for (int Z = 16; Z <= 19; ++Z)
      for (int N = 20; N <= 24; ++N) SetNuclideState(Celement(Z, N), 1);
    gSelectedNucleus = &selected_;
    gSecondaryReactions1 = std::make_unique<Base_SR>(1);
  }
  void TearDown() override {
    gSecondaryReactions1.reset();
    for (SecondaryTransmissionSet& set : gSecondaryTransmissions)
      for (std::unique_ptr<distribution>& d : set) d.reset();
    // The pointer refers to a member of this fixture and would dangle once the fixture is
    // destroyed.
    gSelectedNucleus = nullptr;
    gUseSecondaryReactions = savedSwitch_;
    gAbrasionAblationDefaultLastZ = savedLastZ_;
    AllocateChartTables();
    TargetLine::TearDown();
  }

  // The target's coefficient after the fragment's energy distribution.
  double TargetCoefficient() {
    // Preset to 1, so that a factor left by an earlier call cannot pass for the result of this
    // one. The mean and the distribution are discarded; the coefficient is read from the block.
    gTargetBlock->SetSecondaryReactions(1.0);
    distribution D(0.0, 1.0, 64);
    double mean = 0;
    TargetEnergyDistribution(Fragment(17, 21), mean, D);
    return gTargetBlock->SecondaryReactions();
  }

  Creglage selected_{17, 21};
  // Member initialisers run before SetUp, so both copies hold the values from before the test.
  const int savedSwitch_ = gUseSecondaryReactions;
  const int savedLastZ_ = gAbrasionAblationDefaultLastZ;
};

TEST_F(SecondaryReactionFactor, AppliesOnlyWhileSecondaryReactionsAreSwitchedOn) {
  int count = 0;
  ASSERT_GT(ComputeSecondaryReactions(gSecondaryReactions1.get(), nullptr, gTargetBlock->Material(), kRangeRun,
                                      count, nullptr, nullptr),
            0);
  const double stored = gSecondaryReactions1->FactorAtTarget(selected_, true);
  // With a stored factor of 1 the switched-on and switched-off cases below could not be told
  // apart.
  ASSERT_GT(stored, 1.0);

  // The factor stays stored in gSecondaryReactions1; switching off just keeps it from being
  // applied.
  gUseSecondaryReactions = 0;
  EXPECT_EQ(TargetCoefficient(), 1.0);
  gUseSecondaryReactions = 1;
  EXPECT_DOUBLE_EQ(TargetCoefficient(), stored);
}

}  // namespace
}  // namespace zefa
