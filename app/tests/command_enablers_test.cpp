/*
 * Checks when commands are enabled, in two halves joined by EnablerState. IsCommandEnabled decides
 * from a command id, such a state and a predicate that tells whether an id has a handler; it is
 * tested on states filled by hand, without a beam line. CoreEnablerState fills a state from the
 * global line, options and registry, so its tests derive from LineTest, add blocks and set globals
 * before calling it. A rule is therefore tested by changing one field, and a field by changing the
 * program's data.
 */
#include "app/command_enablers.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/ui/command_ids.h"
#include "beamline/tests/line_fixture.h"
#include "engine/result_registry.h"
#include "foundation/mechanisms.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"

namespace zefa {
namespace {

using testing::LineTest;

// Says yes to any id, so a greyed command in the table below can only be the work of a rule, not
// of a missing handler.
const auto kEveryHandler = [](int) { return true; };

// One row of the table: change edits a state that allows the command, and enabled is the answer
// then expected for id. The text in what is printed on failure, because several rows share an id.
struct EnablerCase {
  const char* what;
  int id;
  std::function<void(EnablerState&)> change;
  bool enabled;
};

TEST(CommandEnablers, RulesOfSingleCommands) {
  // Makes the change function for a given mechanism. The inner lambda has to copy m: it runs in
  // the loop below, after the outer call has returned, when a reference would dangle.
  const auto mechanism = [](int m) { return [m](EnablerState& s) { s.mainMechanism = m; }; };
  const auto none = [](EnablerState&) {};
  const auto monteCarloOpen = [](EnablerState& s) { s.monteCarloDialogOpen = true; };
  const EnablerCase cases[] = {
      {"Open while the Monte Carlo dialog is open", 24332, monteCarloOpen, false},
      {"Append blocks while the Monte Carlo dialog is open", 28332, monteCarloOpen, false},
      {"Configuration load while the Monte Carlo dialog is open", 19020, monteCarloOpen, false},
      {"Spectrometer design while the Monte Carlo dialog is open", 19706, monteCarloOpen, false},
      {"Open without the Monte Carlo dialog", 24332, none, true},
      {"Save while the Monte Carlo dialog is open", 24333, monteCarloOpen, true},
      {"Target under ISOL", 18843, mechanism(kIsolMethod), false},
      {"Stripper under ISOL", 18844, mechanism(kIsolMethod), false},
      {"Setting fragment under ISOL", 18847, mechanism(kIsolMethod), false},
      {"Tune for the primary beam under ISOL", 28847, mechanism(kIsolMethod), false},
      {"Wedge selection plot under ISOL", 18884, mechanism(kIsolMethod), false},
      {"Target under fragmentation", 18843, none, true},
      {"Projectile under ISOL", 18842, mechanism(kIsolMethod), true},
      {"Update the user folder working in the program folder", 14243, [](EnablerState& s) { s.workInRoot = 1; },
       false},
      {"Update the user folder working in the user folder", 14243, none, true},
      {"Wedge statistics with the target alone", 18874, [](EnablerState& s) { s.matterProductionBlocks = 1; }, false},
      {"Wedge statistics with a secondary target", 18874, [](EnablerState& s) { s.matterProductionBlocks = 2; },
       true},
      {"Prefragment excitation under fragmentation", 19976, mechanism(kProjectileFragmentation), true},
      {"Prefragment excitation under fusion", 19976, mechanism(kFusionResidue), false},
      {"Prefragment excitation under fusion-fission", 19976, mechanism(kFusionFission), false},
      {"Prefragment excitation under Coulomb fission", 19976, mechanism(kCoulombFission), false},
      {"Prefragment excitation under abrasion-fission (low)", 19976, mechanism(kAbrasionFissionLow), true},
      {"Prefragment excitation under abrasion-fission (middle)", 19976, mechanism(kAbrasionFissionMiddle), true},
      {"Prefragment excitation under abrasion-fission (high)", 19976, mechanism(kAbrasionFissionHigh), true},
      {"Prefragment excitation under two-body reaction", 19976, mechanism(kTwoBodyReaction), false},
      {"Prefragment excitation under ISOL", 19976, mechanism(kIsolMethod), false},
      {"Brho plot without a field element", 18883, [](EnablerState& s) { s.fieldElementAfterStripper = false; },
       false},
      {"Wedge plot without a field element", 18884, [](EnablerState& s) { s.fieldElementAfterStripper = false; },
       false},
      {"Cross sections from file with the fit chosen", 18858, [](EnablerState& s) { s.crossSectionFitFile = 0; },
       false},
      {"Gas pressure optimization without a gas-filled dipole", 21482,
       [](EnablerState& s) { s.gasFilledDipoleFollows = false; }, false},
      {"Isomeric gamma plot without isomers", 18886, [](EnablerState& s) { s.isomerChosen = false; }, false},
      {"Isomeric gamma file without isomers", 18887, [](EnablerState& s) { s.isomerChosen = false; }, false},
  };
  for (const EnablerCase& c : cases) {
    // A state in which every rule allows its command; the case changes one thing.
    EnablerState state;
    // The fields set here need a permissive value first. For 18874, for example, one production
    // block greys the command and two allow it, so the state starts at 2 and the row that sets 1
    // shows the rule at work. The Monte Carlo flag, the mechanism and workInRoot keep their
    // defaults, which the rows with none show to be permissive for 24332, 18843 and 14243.
    state.fieldElementAfterStripper = true;
    state.crossSectionFitFile = 1;
    state.matterProductionBlocks = 2;
    state.gasFilledDipoleFollows = true;
    state.isomerChosen = true;
    c.change(state);
    EXPECT_EQ(IsCommandEnabled(c.id, state, kEveryHandler), c.enabled) << c.what;
  }
}

TEST(CommandEnablers, ACommandWithoutHandlerIsGreyedButExitIsNot) {
  // Only 24332 has a handler here. The exit command is not in the set either, yet it has to stay
  // enabled.
  const std::set<int> handled = {24332};
  const auto hasHandler = [&](int id) { return handled.count(id) > 0; };
  const EnablerState state;
  EXPECT_TRUE(IsCommandEnabled(24332, state, hasHandler));
  EXPECT_FALSE(IsCommandEnabled(24333, state, hasHandler));
  EXPECT_FALSE(IsCommandEnabled(18843, state, hasHandler));  // its rule allows it, but nothing handles it
  EXPECT_TRUE(IsCommandEnabled(kCmExit, state, hasHandler));
}

class CoreEnablerStateTest : public LineTest {
 protected:
  // The options, the working-folder flag and the isomer index are globals that outlive a test, so
  // they are put back before the base class takes down its own part. Otherwise the next test would
  // start with ISOL chosen or an isomer present.
  void TearDown() override {
    *gOptions = ProgramOptions();
    gWorkInRoot = 0;
    // -1 means that there are no isomers; index 0 already means one.
    gLastIsomerIndex = -1;
    LineTest::TearDown();
  }
  // An enabled material layer that produces fragments.
  static void AddProductionLayer() {
    // The cast is unchecked and relies on kMaterialBlock giving a BLOCK_Compound_CS.
    auto* layer = static_cast<BLOCK_Compound_CS*>(Add(kMaterialBlock));
    layer->Material() = Compound(6, 50, kMgPerCm2);
    layer->SetProductionTarget(true);
  }
};

TEST_F(CoreEnablerStateTest, ReadsTheLineTheOptionsAndTheRegistry) {
  // With nothing added yet the count of production blocks is already 1, which is the "target
  // alone" case of the rules above.
  EnablerState state = CoreEnablerState(false);
  EXPECT_FALSE(state.monteCarloDialogOpen);
  EXPECT_FALSE(state.fieldElementAfterStripper);
  EXPECT_FALSE(state.gasFilledDipoleFollows);
  EXPECT_EQ(state.matterProductionBlocks, 1);
  EXPECT_FALSE(state.isomerChosen);

  Add(kDriftBlock);
  AddProductionLayer();
  Add(kDipoleBlock);
  Add(kGasFSBlock);
  gOptions->MainMechanism = kIsolMethod;
  gOptions->CrossSectionFitFile = 0;
  gWorkInRoot = 1;
  gLastIsomerIndex = 0;
  // The state is a copy taken at the call, so it must be read again after the changes. The Monte
  // Carlo flag just follows the argument; the rest comes from the line and the globals, and the
  // added layer raises the production count from 1 to 2.
  state = CoreEnablerState(true);
  EXPECT_TRUE(state.monteCarloDialogOpen);
  EXPECT_TRUE(state.fieldElementAfterStripper);
  EXPECT_TRUE(state.gasFilledDipoleFollows);
  EXPECT_EQ(state.matterProductionBlocks, 2);
  EXPECT_EQ(state.mainMechanism, kIsolMethod);
  EXPECT_EQ(state.crossSectionFitFile, 0);
  EXPECT_EQ(state.workInRoot, 1);
  EXPECT_TRUE(state.isomerChosen);
}

// The block stays in the line and is only switched off, so the search has to look at the enabled
// flag and not just at the block's kind.
TEST_F(CoreEnablerStateTest, ADisabledGasFilledDipoleDoesNotCount) {
  Add(kGasFSBlock)->SetEnabled(false);
  EXPECT_FALSE(CoreEnablerState(false).gasFilledDipoleFollows);
}

}  // namespace
}  // namespace zefa
