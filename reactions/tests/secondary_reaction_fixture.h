#pragma once
// Test fixture of the secondary-reaction store and calculation: the 40Ar beam
// on beryllium with 38Cl selected, secondary reactions over NP = 16 points and
// both stores; everything changed is put back after each test.

#include <memory>

#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "reactions/secondary_reaction_filter.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "reactions/secondary_transmissions.h"
#include "reactions/tests/argon_on_beryllium.h"
#include "settings/global_objects.h"

namespace zefa::testing {

class SecondaryReactionFixture : public ArgonOnBeryllium {
 protected:
  void SetUp() override {
    ArgonOnBeryllium::SetUp();
    savedPoints_ = gSecondaryReactionPoints;
    savedFragmentFilter_ = gFragmentFilter;
    savedFissionFilter_ = gFissionFilter;
    gSecondaryReactionPoints = 16;
    gSelectedNucleus = &selected_;
    SetTargetThickness(100);
    CreateSecondaryTransmissions(gSecondaryReactionPoints / 2);
  }
  void TearDown() override {
    gSecondaryReactionPoints = savedPoints_;
    gFragmentFilter = savedFragmentFilter_;
    gFissionFilter = savedFissionFilter_;
    gSelectedNucleus = nullptr;
    gAbortCalculation = 0;
    for (SecondaryTransmissionSet& set : gSecondaryTransmissions)
      for (std::unique_ptr<distribution>& d : set) d.reset();
    ArgonOnBeryllium::TearDown();
  }

  // Beryllium target, mg/cm2 along the path.
  static void SetTargetThickness(double mgPerCm2) {
    gTargetBlock->Material().SetThickness(mgPerCm2, kMgPerCm2Effective);
  }

  Creglage selected_{17, 21};
  Base_SR store1_{1};
  Base_SR store0_{0};

 private:
  int savedPoints_ = 16;
  SecondaryReactionFilter savedFragmentFilter_;
  SecondaryReactionFilter savedFissionFilter_;
};

}  // namespace zefa::testing
