// The dialogs the Monte Carlo dialog opens on the default experiment: the
// Monte Carlo options (what OK stores, what set-up brings in line, what Cancel
// leaves) and the gate dialog (limits, choices, refusals), and the texts the
// Monte Carlo dialog renews after them.

#include "app/monte_carlo_gate_dialog.h"
#include "app/monte_carlo_options_dialog.h"

#include <gtest/gtest.h>

// Before the fixtures that declare zefa::testing, so that its ::testing::Test is gtest's.
#include "engine/tests/default_experiment.h"
#include "montecarlo/tests/mc_run_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "app/monte_carlo_dialog.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "montecarlo/parameter_names.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;
using testing_support::FindById;
using testing_support::FindControl;
using ui::TGateDlg;
using ui::TMCoptionDlg;

// The tests drive the dialogs by control id: they set options, blocks or gates, call Create, click
// and type, end with OK or Cancel, and compare the stored values with what was entered. State has
// to be set before the dialog is made, because its set-up reads that state and may correct it in
// place. Options, gates and blocks are reached through globals, so SetUp resets what the options
// tests compare, and a test that raises a block's optics order lowers it again. Two tests go
// through the Monte Carlo dialog, which opens the other dialogs modally.
class MonteCarloSubdialogsTest : public MonteCarloRunTest {
 protected:
  void SetUp() override {
    MonteCarloRunTest::SetUp();
    *gOptions = ProgramOptions();
    ui::gChosenReaction = 0;
    // A bit left over from before would break the exact comparisons with 0 and with 1 << 28.
    gChangedOptionGroups = 0;
  }
  void TearDown() override {
    // Two tests make the Monte Carlo dialog with new and no parent and leave its deletion to this
    // loop, which runs before the base TearDown.
    for (QWidget* w : QApplication::topLevelWidgets()) delete w;
    gChangedOptionGroups = 0;
    MonteCarloRunTest::TearDown();
  }
  // A radio button's label may not reach the middle of its cell: click the button itself.
  static void Click(QWidget& dialog, int id) { FindControl<QAbstractButton>(dialog, id)->click(); }
  static bool Enabled(QWidget& dialog, int id) { return FindById(dialog, id)->isEnabled(); }
  static bool Checked(QWidget& dialog, int id) { return FindControl<QAbstractButton>(dialog, id)->isChecked(); }
  // Goes through the Qt property "text", so one helper serves labels, line edits and buttons. A
  // widget without that property gives an empty string.
  static std::string TextOf(QWidget& dialog, int id) {
    QWidget* w = FindById(dialog, id);
    const QVariant text = w->property("text");
    return text.toString().toStdString();
  }
  // The first optical block behind the stripper, for a configuration of the second order.
  static BLOCK_Optic* FirstOptic() {
    // IsOptical is what justifies the cast. The result is nullptr when no enabled block from the
    // stripper on is optical, so callers assert on it first.
    for (BLOCK* b = gStripperBlock; b; b = b->NextEnabled())
      if (b->IsOptical()) return static_cast<BLOCK_Optic*>(b);
    return nullptr;
  }
  // The number n is also the index the tests select in the gate dialog's lists: line blocks for
  // the block list, matter blocks for start and stop. It must not be negative; past the end the
  // result is nullptr.
  static BLOCK* LineBlock(bool matter, int n) {
    const ui::McLineBlocks blocks = ui::CurrentMcLineBlocks();
    const auto& list = matter ? blocks.matter : blocks.line;
    return n < static_cast<int>(list.size()) ? list[n] : nullptr;
  }

  testing_support::ScriptedUser user_;
};

// ---- Monte Carlo options

TEST_F(MonteCarloSubdialogsTest, OptionsOrderIsHeldToTheConfiguration) {
  BLOCK_Optic* optic = FirstOptic();
  ASSERT_NE(optic, nullptr);
  // One block of second order raises MaxOpticsOrder to 2, so the option of 4 set below lies above
  // the limit and has to come down to 2.
  optic->SetSecondOrder(true);
  ASSERT_EQ(MaxOpticsOrder(), 2);
  gOptions->McHighOrder = 4;
  TMCoptionDlg dialog(nullptr, false, kMcOneFragment);
  dialog.Create();
  testing_support::SaveRenderings(dialog, "monte_carlo_options");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "MC transmission options");
  EXPECT_EQ(TextOf(dialog, ui::kMcoHighestOrder), "2");
  EXPECT_TRUE(Checked(dialog, ui::kMcoOrderFirst + 1));
  // The button of order 1 has the first id, hence the minus 1. Orders 1 and 2 are enabled here, 3
  // to 5 are not.
  for (int order = 1; order <= 5; ++order) EXPECT_EQ(Enabled(dialog, ui::kMcoOrderFirst + order - 1), order <= 2);
  EXPECT_EQ(gOptions->McHighOrder, 2);  // lowered by the set-up, whatever the end
  Click(dialog, ui::kMcoOrderFirst);
  testing_support::ClickControl(dialog, kIdOk);
  EXPECT_EQ(gOptions->McHighOrder, 1);
  optic->SetSecondOrder(false);
}

TEST_F(MonteCarloSubdialogsTest, OptionsOkStoresEveryBoxAndRadio) {
  // Each box flips its option; 8321 is checked for equal cross sections.
  struct Box {
    int id;
    int ProgramOptions::*option;
  };
  // Pointers to members let one loop click the boxes and another check the option behind each.
  const Box boxes[] = {
      {8311, &ProgramOptions::McStragAng},     {8312, &ProgramOptions::McStragEne},
      {8314, &ProgramOptions::McResolution},   {8315, &ProgramOptions::McXYResolution},
      {8329, &ProgramOptions::McAngAcceptance}, {8366, &ProgramOptions::McUseBore},
      {8365, &ProgramOptions::McEnvelopeShow}, {8316, &ProgramOptions::McDefect},
      {8320, &ProgramOptions::McLossReaction}, {8319, &ProgramOptions::McCharge},
      {8317, &ProgramOptions::McReactionAng},  {8318, &ProgramOptions::McReactionMom},
      {18287, &ProgramOptions::McOutsideCikl}, {18286, &ProgramOptions::McOutsideSigma},
      {8321, &ProgramOptions::McCSUse},
  };
  const ProgramOptions before = *gOptions;
  // The isotope list is the source that enables both the cross-section box and the loss and charge
  // boxes, so every box of the table can be clicked in one dialog.
  TMCoptionDlg dialog(nullptr, false, kMcIsotopeList);
  dialog.Create();
  // This box is inverted against its option: unchecked at 1, and the click that checks it stores
  // 0. The result still fits the rule 1 - before used for the others.
  EXPECT_FALSE(Checked(dialog, 8321));  // "CS_use" 1
  for (const Box& box : boxes) {
    ASSERT_TRUE(Enabled(dialog, box.id)) << box.id;
    Click(dialog, box.id);
  }
  Click(dialog, 18292);  // "Local"
  Click(dialog, 18296);  // "TRANSPORT"
  Click(dialog, 8333);   // sign 2
  testing_support::ClickControl(dialog, kIdOk);
  // The rule 1 - before holds only for options that start at 0 or 1.
  for (const Box& box : boxes) EXPECT_EQ((*gOptions).*box.option, 1 - before.*box.option) << box.id;
  EXPECT_EQ(gOptions->McXYOrientation, 1);
  EXPECT_EQ(gOptions->McDpSelection, 1);
  EXPECT_EQ(gOptions->McRadialSign, 2);
  EXPECT_EQ(gChangedOptionGroups, 0u);  // not made default
}

// A width outside 0.001 .. 0.5 or not a number is refused with the field named.
TEST_F(MonteCarloSubdialogsTest, OptionsWidthsOfTheRangeAreTakenAndMakeDefaultMarksTheGroup) {
  struct Case {
    const char* typed;
    double stored;  // 0 when refused
  };
  // 0.7 lies above the range and 0.0002 below it, "abc" and the empty text are not numbers, and
  // the last two are the same width in two notations.
  const Case cases[] = {{"0.7", 0}, {"abc", 0}, {"", 0}, {"0.0002", 0}, {"0.25", 0.25}, {"2.5e-1", 0.25}};
  for (const Case& c : cases) {
    TMCoptionDlg dialog(nullptr, false, kMcOneFragment);
    dialog.Create();
    // Holds in every pass because a refused entry stores nothing and an accepted one is followed
    // by a reset of the options.
    EXPECT_EQ(TextOf(dialog, ui::kMcoXSigma), "0.1");
    testing_support::TypeInto(dialog, ui::kMcoXSigma, c.typed);
    testing_support::TypeInto(dialog, ui::kMcoYSigma, "0.3");
    Click(dialog, ui::kMcoMakeDefault);
    // Drops the message of the previous case, so that the count of 1 below belongs to this click
    // alone.
    user_.Channel().Clear();
    testing_support::ClickControl(dialog, kIdOk);
    if (c.stored == 0) {
      ASSERT_EQ(user_.Channel().Messages().size(), 1u) << c.typed;
      // Searching backwards from position 0 can match only at the start, so this compares the
      // beginning of the message and leaves the rest free.
      EXPECT_EQ(user_.Channel().Messages()[0].text.rfind("X sigma must be a number from 0.001 to 0.5", 0), 0u)
          << user_.Channel().Messages()[0].text;
      EXPECT_DOUBLE_EQ(gOptions->McAZQXsigma, ProgramOptions().McAZQXsigma) << "nothing read";
      continue;
    }
    EXPECT_DOUBLE_EQ(gOptions->McAZQXsigma, c.stored) << c.typed;
    EXPECT_DOUBLE_EQ(gOptions->McAZQYsigma, 0.3);
    // The value has a single bit set, so OK with the make-default box marks one option group and
    // no other.
    EXPECT_EQ(gChangedOptionGroups, 1u << 28);
    *gOptions = ProgramOptions();
  }
}

TEST_F(MonteCarloSubdialogsTest, OptionsBoxesFollowTheIsotopeSource) {
  struct Case {
    int source;
    bool crossSections, lossAndCharge;
  };
  const Case cases[] = {{kMcOneFragment, false, true},
                        {kMcIsotopeGroup, true, false},
                        {kMcIsotopeList, true, true},
                        {kMcInputRays, false, true}};
  for (const Case& c : cases) {
    TMCoptionDlg dialog(nullptr, false, c.source);
    dialog.Create();
    EXPECT_EQ(Enabled(dialog, ui::kMcoEqualCrossSections), c.crossSections) << c.source;
    EXPECT_EQ(Enabled(dialog, ui::kMcoLossReaction), c.lossAndCharge) << c.source;
    EXPECT_EQ(Enabled(dialog, ui::kMcoCharge), c.lossAndCharge) << c.source;
    // Lateral straggling is disabled for all four sources. The set-up also clears its option, as
    // the Cancel test shows with a stored 1 that becomes 0.
    EXPECT_FALSE(Enabled(dialog, ui::kMcoStragglingLateral));
  }
}

TEST_F(MonteCarloSubdialogsTest, OptionsCancelKeepsOnlyWhatTheSetUpBroughtInLine) {
  gOptions->McStragLat = 1;
  gOptions->McReactionAng = 1;
  // Set out of step with the angular option on purpose: for fission the set-up has to raise the
  // momentum option to 1 as well.
  gOptions->McReactionMom = 0;
  // Copied after the three assignments and before the dialog exists, so it holds the values that
  // Cancel has to leave in place.
  const ProgramOptions before = *gOptions;
  TMCoptionDlg dialog(nullptr, true, kMcOneFragment);  // a fission reaction
  dialog.Create();
  EXPECT_FALSE(Enabled(dialog, ui::kMcoReactionMomentum));
  EXPECT_TRUE(Checked(dialog, ui::kMcoReactionMomentum));
  Click(dialog, ui::kMcoReactionAngular);  // unchecking the angular box unchecks the momentum box
  EXPECT_FALSE(Checked(dialog, ui::kMcoReactionMomentum));
  // The momentum box is disabled and cannot be clicked itself, so it has to follow the angular box
  // in both directions.
  Click(dialog, ui::kMcoReactionAngular);
  EXPECT_TRUE(Checked(dialog, ui::kMcoReactionMomentum));
  // Three edits that Cancel has to drop: the energy straggling box, the orientation radio and the
  // X width. Each is compared with the copy below.
  Click(dialog, ui::kMcoStragglingEnergy);
  Click(dialog, 18292);
  testing_support::TypeInto(dialog, ui::kMcoXSigma, "0.4");
  testing_support::ClickControl(dialog, kIdCancel);
  // This option and the next were changed in gOptions by the set-up, not by a click, so Cancel
  // does not take them back.
  EXPECT_EQ(gOptions->McStragLat, 0);
  EXPECT_EQ(gOptions->McReactionMom, 1);
  EXPECT_EQ(gOptions->McStragEne, before.McStragEne);
  EXPECT_EQ(gOptions->McXYOrientation, before.McXYOrientation);
  EXPECT_EQ(gOptions->McAZQXsigma, before.McAZQXsigma);
}

TEST_F(MonteCarloSubdialogsTest, MonteCarloDialogRenewsItsOrderAfterTheOptions) {
  BLOCK_Optic* optic = FirstOptic();
  ASSERT_NE(optic, nullptr);
  optic->SetSecondOrder(true);
  // Starts at order 1 so that choosing order 2 in the options dialog is a change the Monte Carlo
  // dialog has to show. The second-order block is what enables that choice.
  gOptions->McHighOrder = 1;
  ui::gChosenReaction = 3;  // fission: the options dialog ties the two distributions
  auto* mc = new ui::TCN_MC_Dlg(nullptr, *gSettingNucleus, 1);
  mc->Create();
  bool fissionTied = false;
  // The handler must be registered before the click on the options button, since that click
  // returns only after the modal dialog has closed. What it sees is kept in fissionTied and
  // checked afterwards.
  testing_support::WhenModalShows<TMCoptionDlg>([&](TMCoptionDlg& options) {
    fissionTied = !Enabled(options, ui::kMcoReactionMomentum);
    Click(options, ui::kMcoOrderFirst + 1);
    testing_support::ClickControl(options, kIdOk);
  });
  testing_support::ClickControl(*mc, ui::kMcOptionsButton);
  EXPECT_TRUE(fissionTied);
  EXPECT_EQ(gOptions->McHighOrder, 2);
  EXPECT_EQ(TextOf(*mc, ui::kMcOpticsOrder), "Order 2");
  optic->SetSecondOrder(false);
}

// ---- Gates

TEST_F(MonteCarloSubdialogsTest, GateOkStoresOrderedLimitsAndTheListedBlocks) {
  o_gate& gate = *gMCGates[0];
  // An absent gate opens with its choices, lists and limits disabled, so the condition is set
  // before the dialog is made.
  gate.SetCondition(kGateAnd);
  TGateDlg dialog(nullptr, gate);
  dialog.Create();
  testing_support::SaveRenderings(dialog, "monte_carlo_gate");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Gate for Monte Carlo calclulation transmission");
  EXPECT_EQ(TextOf(dialog, ui::kGateLowCell), "-100");
  Click(dialog, ui::kGateChoiceFirst + 7);  // Energy
  FindControl<QComboBox>(dialog, ui::kGateBlockList)->setCurrentIndex(2);
  // The limits are typed in the wrong order on purpose: 50 as low and -20 as high have to be
  // stored as low -20 and high 50.
  testing_support::TypeInto(dialog, ui::kGateLowCell, "50");
  testing_support::TypeInto(dialog, ui::kGateHighCell, "-20");
  EXPECT_EQ(gate.component.type, 0);  // edits go to the copy
  testing_support::ClickControl(dialog, kIdOk);
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_DOUBLE_EQ(gate.low, -20);
  EXPECT_DOUBLE_EQ(gate.high, 50);
  // The offset of a plain choice button is the type it stores, so the button at offset 7 gives
  // type 7.
  EXPECT_EQ(gate.component.type, 7);
  EXPECT_EQ(gate.component.block, LineBlock(false, 2));
  EXPECT_EQ(gate.Condition(), kGateAnd);
}

TEST_F(MonteCarloSubdialogsTest, GateOpensOnTheChoiceOfItsType) {
  struct Case {
    int type, choice, velocity, ion;
  };
  // Some types share one button and a list. Type 20 opens button 18 with velocity entry 2, as 18 +
  // 2 = 20, and type 29 opens button 19 with ion entry 6. Type 13 has its own button, and 40,
  // which is no valid type, falls back to button 0.
  const Case cases[] = {{20, 18, 2, 0}, {29, 19, 0, 6}, {13, 13, 0, 0}, {40, 0, 0, 0}};
  for (const Case& c : cases) {
    o_gate& gate = *gMCGates[1];
    gate.SetCondition(kGateNot);
    gate.component.type = c.type;
    TGateDlg dialog(nullptr, gate);
    dialog.Create();
    EXPECT_TRUE(Checked(dialog, ui::kGateChoiceFirst + c.choice)) << c.type;
    auto* velocity = FindControl<QComboBox>(dialog, ui::kGateVelocityList);
    auto* ion = FindControl<QComboBox>(dialog, ui::kGateIonList);
    EXPECT_EQ(velocity->currentIndex(), c.velocity) << c.type;
    EXPECT_EQ(ion->currentIndex(), c.ion) << c.type;
    EXPECT_EQ(velocity->isEnabled(), c.choice == 18) << c.type;
    EXPECT_EQ(ion->isEnabled(), c.choice == 19) << c.type;
    EXPECT_EQ(TextOf(dialog, ui::kGateBlockLabel), c.type == 13 ? "Into block" : "After BLOCK") << c.type;
  }
  // A selection of the list sets the type.
  TGateDlg dialog(nullptr, *gMCGates[1]);
  dialog.Create();
  Click(dialog, ui::kGateChoiceFirst + 18);
  auto* velocity = FindControl<QComboBox>(dialog, ui::kGateVelocityList);
  // In Qt a selection made by code does not send activated, so the test sends it itself. Entry 4
  // gives type 18 + 4 = 22.
  velocity->setCurrentIndex(4);
  emit velocity->activated(4);  // as the user picks it
  EXPECT_EQ(dialog.Edited().component.type, 22);
}

TEST_F(MonteCarloSubdialogsTest, AbsentGateDisablesAllButTheConditionYetOkStores) {
  o_gate& gate = *gMCGates[2];
  TGateDlg dialog(nullptr, gate);
  dialog.Create();
  EXPECT_TRUE(Checked(dialog, ui::kGateConditionFirst));
  // The condition buttons have to stay enabled, or an absent gate could not be switched on from
  // this dialog.
  for (int id = ui::kGateConditionFirst; id < ui::kGateConditionFirst + 3; ++id) EXPECT_TRUE(Enabled(dialog, id));
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(Enabled(dialog, ui::kGateChoiceFirst + i)) << i;
  for (int id : {ui::kGateBlockList, ui::kGateStartList, ui::kGateStopList, ui::kGateVelocityList, ui::kGateIonList,
                 ui::kGateLowCell, ui::kGateHighCell})
    EXPECT_FALSE(Enabled(dialog, id)) << id;
  // "AND" enables all but envelope and energy deposition.
  Click(dialog, ui::kGateConditionFirst + 1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Enabled(dialog, ui::kGateChoiceFirst + i), i != 14 && i != 15) << i;
  EXPECT_TRUE(Enabled(dialog, ui::kGateLowCell));
  // The block and the limit are edited while the gate is "AND" and the gate is then made absent
  // again. Disabling the controls does not discard the edits, and OK stores them together with the
  // absent condition.
  FindControl<QComboBox>(dialog, ui::kGateBlockList)->setCurrentIndex(1);
  testing_support::TypeInto(dialog, ui::kGateHighCell, "7.5");
  Click(dialog, ui::kGateConditionFirst);
  EXPECT_FALSE(Enabled(dialog, ui::kGateHighCell));
  testing_support::ClickControl(dialog, kIdOk);
  EXPECT_EQ(gate.Condition(), kGateAbsent);
  EXPECT_EQ(gate.component.block, LineBlock(false, 1));
  EXPECT_DOUBLE_EQ(gate.high, 7.5);
}

TEST_F(MonteCarloSubdialogsTest, GateRefusesIdenticalStartAndStopExceptAgainstTheRf) {
  // Start and stop are both set to entry 1 below, which needs a second matter block in the line.
  ASSERT_NE(LineBlock(true, 1), nullptr) << "two matter blocks needed";
  o_gate& gate = *gMCGates[3];
  gate.SetCondition(kGateAnd);
  TGateDlg dialog(nullptr, gate);
  dialog.Create();
  Click(dialog, ui::kGateChoiceFirst + 17);  // Length
  EXPECT_FALSE(FindById(dialog, ui::kGateBlockLabel)->isVisibleTo(&dialog));
  EXPECT_FALSE(Enabled(dialog, ui::kGateBlockList));
  EXPECT_TRUE(Enabled(dialog, ui::kGateStopList));
  FindControl<QComboBox>(dialog, ui::kGateStartList)->setCurrentIndex(1);
  FindControl<QComboBox>(dialog, ui::kGateStopList)->setCurrentIndex(1);
  testing_support::ClickControl(dialog, kIdOk);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "START and STOP\nare identical blocks!");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "Check settings!");
  // A refusal keeps the dialog open and the gate as it was: its type is still 0 although Length,
  // type 17, was chosen.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(gate.component.type, 0);

  // Time of flight against the RF signal: the stop list is fixed at its first entry and unused.
  Click(dialog, ui::kGateChoiceFirst + 16);
  EXPECT_TRUE(FindById(dialog, ui::kGateRfCheck)->isVisibleTo(&dialog));
  Click(dialog, ui::kGateRfCheck);
  EXPECT_FALSE(Enabled(dialog, ui::kGateStopList));
  EXPECT_EQ(FindControl<QComboBox>(dialog, ui::kGateStopList)->currentIndex(), 0);
  // Start and stop now stand at the same entry again, as in the refused pair, but with the RF
  // signal the comparison is left out, so the message count stays at 1.
  FindControl<QComboBox>(dialog, ui::kGateStartList)->setCurrentIndex(0);
  testing_support::ClickControl(dialog, kIdOk);
  EXPECT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(gate.component.type, 16);
  EXPECT_EQ(gate.component.rf, 1);
  EXPECT_EQ(gate.component.start, LineBlock(true, 0));
}

TEST_F(MonteCarloSubdialogsTest, GateCancelKeepsOnlyTheValidation) {
  o_gate& gate = *gMCGates[0];
  gate.SetCondition(kGateAnd);
  // Type 40 and the null block are invalid on purpose. The set-up corrects them in the gate
  // itself, to type 0 and the stripper block, so they stay corrected after Cancel, while the typed
  // limit and the chosen type are dropped.
  gate.component.type = 40;
  gate.component.block = nullptr;
  gate.low = 1;
  TGateDlg dialog(nullptr, gate);
  dialog.Create();
  Click(dialog, ui::kGateChoiceFirst + 9);
  testing_support::TypeInto(dialog, ui::kGateLowCell, "-3");
  testing_support::ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gate.component.type, 0);
  EXPECT_EQ(gate.component.block, gStripperBlock);
  EXPECT_DOUBLE_EQ(gate.low, 1);
}

TEST_F(MonteCarloSubdialogsTest, MonteCarloDialogShowsTheGateAfterOkOnly) {
  // In use and absent are separate states: the gate's box is checked while its text still reads
  // "no gate".
  gMCGates[1]->SetInUse(1);
  auto* mc = new ui::TCN_MC_Dlg(nullptr, *gSettingNucleus, 1);
  mc->Create();
  // The four controls of one gate have consecutive ids, and the step of 10 from the first gate's
  // box leads to those of gMCGates[1].
  const int check = ui::kMcGateCheckFirst + 10, settings = check + 1, first = check + 2, second = check + 3;
  EXPECT_TRUE(Checked(*mc, check));
  EXPECT_EQ(TextOf(*mc, first), "no gate");
  EXPECT_FALSE(FindById(*mc, second)->isVisibleTo(mc));

  // The same edits are made for Cancel and for OK, so the closing button alone decides whether the
  // gate and its two texts change.
  const auto edit = [&](int button) {
    testing_support::WhenModalShows<TGateDlg>([&](TGateDlg& gate) {
      Click(gate, ui::kGateConditionFirst + 2);  // NOT
      Click(gate, ui::kGateChoiceFirst + 12);    // Energy Loss
      FindControl<QComboBox>(gate, ui::kGateBlockList)->setCurrentIndex(1);
      testing_support::TypeInto(gate, ui::kGateLowCell, "12.5");
      testing_support::TypeInto(gate, ui::kGateHighCell, "0.25");
      testing_support::ClickControl(gate, button);
    });
    testing_support::ClickControl(*mc, settings);
  };
  edit(kIdCancel);
  EXPECT_EQ(TextOf(*mc, first), "no gate");
  EXPECT_EQ(gMCGates[1]->Condition(), kGateAbsent);

  edit(kIdOk);
  // Typed as low 12.5 and high 0.25, the limits appear in ascending order because OK has sorted
  // them.
  EXPECT_EQ(TextOf(*mc, first), "\"NOT\"      [0.25, 12.5]");
  EXPECT_TRUE(FindById(*mc, second)->isVisibleTo(mc));
  // The button at offset 12 makes the type 12, which is also the index of the parameter's name.
  // The label is that of line block 1, the entry selected in the list.
  EXPECT_EQ(TextOf(*mc, second), "< " + std::string(gMCParameterNames[12]) + " >  into  " +
                                     LineBlock(false, 1)->GetLabel());
}

}  // namespace
}  // namespace zefa
