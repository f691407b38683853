/*
 * Drives the alpha, spontaneous fission, proton and cluster decay calculators as a user would, and
 * follows their choices into the global options. Models and proton settings act on the options at
 * once, so Cancel has to restore them, while the chosen cluster waits in its window until OK. For
 * the alpha model the settings file is also read, to see whether the choice became the default.
 * Tests that open a second modal window prepare its answers before the click that opens it. The
 * fixture saves the options and restores them, since the windows write to them directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QWidget>
#include <memory>
#include <string>

#include "editors/fission/tests/press.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "deexcitation/data_set_labels.h"
#include "foundation/mass_model.h"
#include "foundation/mass_source_text.h"
#include "foundation/tests/mass_model_fixture.h"
#include "platform/system/profile.h"
#include "plot/window/data_base_plot_type_dialog.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/cluster_radioactivity_dialog.h"
#include "tools/dialogs/model_decay_dialogs.h"
#include "tools/dialogs/proton_radioactivity_dialog.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing::Number;
using testing::Press;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class DecayCalculatorDialogs : public ChooseNucleusTest {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
  }
  void TearDown() override {
    *gOptions = savedOptions_;
  }

  // A choice in a list box as the user makes it.
  static void Choose(Dialog& dialog, int id, int index) {
    // Selecting an entry from code does not make a combo box emit activated, which Qt keeps for
    // choices by the user, so the signal is emitted here as well.
    dialog.SelectIndex(id, index);
    emit dialog.Control<QComboBox>(id)->activated(index);
  }

  testing::FormulaMasses masses_;
  // Z = 84 and N = 128, which is 212Po.
  Celement polonium_{84, 128};

  ProgramOptions savedOptions_;
};

TEST_F(DecayCalculatorDialogs, AlphaModelActsAtOnceQuitRestoresItOkWritesItWhenDefault) {
  // Set to a model other than those pressed below, so that each change and its undoing can be
  // seen.
  gOptions->AlphaDecayModel = 0;
  {
    // The inner scope destroys this window before the next one opens, so its Cancel is finished
    // and the second part starts from model 0.
    TAlphaDecayDlg dialog(nullptr, polonium_);
    dialog.show();
    EXPECT_EQ(dialog.Text(kMassSourceText), MassSourceText());
    // The ids of the radio buttons and of the model values both count up from model 0, so an
    // offset of 3 names the same model in each.
    Press(dialog, kModelRadioFirst + 3);
    EXPECT_EQ(gOptions->AlphaDecayModel, 3);
    EXPECT_EQ(dialog.Text(kModelNumberText), "3");
    EXPECT_EQ(dialog.Text(kFinalValue), dialog.Text(kFirstModelValue + 3));
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(gOptions->AlphaDecayModel, 0);

  const std::string settings = gWorkDir + kSettingsFileName;
  TAlphaDecayDlg dialog(nullptr, polonium_);
  dialog.show();
  Press(dialog, kModelRadioFirst + 2);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gOptions->AlphaDecayModel, 2);
  // The -1 is the fallback returned when the key is absent, so this shows that OK alone wrote
  // nothing to the file.
  EXPECT_EQ(GetPrivateProfileInt("AlphaDecay", "Model", -1, settings), -1);  // not the default yet

  TAlphaDecayDlg again(nullptr, polonium_);
  again.show();
  // A new window reads its choice from the options, where the last OK left model 2.
  EXPECT_TRUE(FindControl<QAbstractButton>(again, kModelRadioFirst + 2)->isChecked());
  Press(again, kModelRadioFirst + 1);
  Press(again, kCalculatorMakeDefault);
  ClickControl(again, kIdOk);
  // With the make-default button pressed before OK, the file now holds model 1.
  EXPECT_EQ(GetPrivateProfileInt("AlphaDecay", "Model", -1, settings), 1);
}

TEST_F(DecayCalculatorDialogs, FissionModelNamesAndQuit) {
  gOptions->SpontaneousFissionModel = 4;
  Celement neptunium(93, 144);
  TSpontaneousDlg dialog(nullptr, neptunium);
  dialog.show();
  // Some models show a name instead of their number: 4 reads Max and 5 reads IJMPE.
  EXPECT_EQ(dialog.Text(kModelNumberText), "Max");
  Press(dialog, kModelRadioFirst + 5);
  EXPECT_EQ(gOptions->SpontaneousFissionModel, 5);
  EXPECT_EQ(dialog.Text(kModelNumberText), "IJMPE");
  EXPECT_EQ(dialog.Text(kFinalValue), dialog.Text(kFirstModelValue + 5));
  // The fissility is Z squared over A: 93 * 93 / 238 = 36.34, shown as 36.3. Mass 237, with which
  // the window opened, would give 36.5, so the text proves the refresh.
  TypeInto(dialog, kMassEdit, "238");  // a new nucleus refreshes the view
  EXPECT_EQ(dialog.Text(kFissilityText), "36.3");
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gOptions->SpontaneousFissionModel, 4);
}

// Model 0's half-lives lie decades below measured ones: the calculator says so beside its
// value, and beside the half-life used while model 0 is the one chosen.
TEST_F(DecayCalculatorDialogs, FissionModelZeroIsMarkedFarFromMeasured) {
  gOptions->SpontaneousFissionModel = 4;
  Celement uranium(92, 146);
  TSpontaneousDlg dialog(nullptr, uranium);
  dialog.show();
  // Asks for the control's visibility and not its text, because a note may keep its text while
  // hidden.
  auto visible = [&](int id) { return FindControl<QWidget>(dialog, id)->isVisible(); };
  EXPECT_EQ(dialog.Text(kFissionModelNote), "far from measured half-lives");
  EXPECT_TRUE(visible(kFissionModelNote));
  // Model 4 is the one chosen, so the note beside model 0's own value is shown but the one beside
  // the final value is not.
  EXPECT_FALSE(visible(kFinalModelNote));
  Press(dialog, kModelRadioFirst);
  EXPECT_EQ(dialog.Text(kFinalValue), dialog.Text(kFirstModelValue));
  EXPECT_EQ(dialog.Text(kFinalModelNote), "far from measured half-lives");
  EXPECT_TRUE(visible(kFinalModelNote));
  // Leaving model 0 must hide the second note again.
  Press(dialog, kModelRadioFirst + 1);
  EXPECT_FALSE(visible(kFinalModelNote));
  ClickControl(dialog, kIdCancel);
  Celement lead(82, 126);  // outside the formulas' reach: no value to mark
  TSpontaneousDlg outOfReach(nullptr, lead);
  outOfReach.show();
  EXPECT_EQ(outOfReach.Text(kFirstModelValue), "-");
  EXPECT_FALSE(FindControl<QWidget>(outOfReach, kFissionModelNote)->isVisible());
  ClickControl(outOfReach, kIdCancel);
}

TEST_F(DecayCalculatorDialogs, PlotAsksForTheModelChartOverTheCalculator) {
  // Both calculators share the base class TModelDecayDlg, so one loop checks that each passes its
  // own labels to the plot request.
  for (const bool alpha : {true, false}) {
    SCOPED_TRACE(alpha ? "alpha" : "fission");
    std::unique_ptr<TModelDecayDlg> calculator;
    if (alpha)
      calculator = std::make_unique<TAlphaDecayDlg>(nullptr, polonium_);
    else
      calculator = std::make_unique<TSpontaneousDlg>(nullptr, polonium_);
    calculator->show();
    ASSERT_TRUE(FindControl<QAbstractButton>(*calculator, kCalculatorPlotButton)->isEnabled());
    QWidget* owner = nullptr;
    std::string firstModel;
    // Prepared before the click, because the request is modal and must be examined and cancelled
    // while it is open. Its findings are kept in outer variables and checked after it has closed.
    testing_support::WhenModalShows<TPlotCS2DB_Dlg>([&](TPlotCS2DB_Dlg& request) {
      owner = request.parentWidget();
      firstModel = request.Control<QComboBox>(kDataSetList1)->itemText(0).toStdString();
      ClickControl(request, kIdCancel);
    });
    ClickControl(*calculator, kCalculatorPlotButton);
    EXPECT_EQ(owner, calculator.get());
    // The first entry of the list tells which set of models was offered: the alpha labels or those
    // of spontaneous fission.
    EXPECT_EQ(firstModel, alpha ? gAlphaHalfLifeLabels[0] : gSfHalfLifeLabels[0]);
    EXPECT_TRUE(calculator->isVisible());
  }
}

TEST_F(DecayCalculatorDialogs, ProtonRadiusZeroIsRefusedAndQuitRestoresEveryOption) {
  // A copy, not a reference, since the window changes the global options while it is open.
  const ProgramOptions before = *gOptions;
  Celement lutetium(71, 80);
  TProtonRADlg dialog(nullptr, lutetium);
  dialog.show();
  EXPECT_EQ(dialog.Text(kRadiusEdit), "1.17");
  EXPECT_EQ(dialog.SelectedIndex(kTwoProtonOrbitalCombo), 1);
  TypeInto(dialog, kRadiusEdit, "0");
  EXPECT_EQ(gOptions->ProtonDecayRadius, 1.17);
  // OK must not close the window while the radius is refused. Typing and OK together give one
  // message, not one each.
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Radius parameter r0 must be a number above 0 and at most 3 fm; \"0\" was typed.");
  EXPECT_EQ(dialog.Text(kRadiusEdit), "0") << "the field keeps the text";

  // A valid radius after the refusal is taken at once, without reopening the window.
  TypeInto(dialog, kRadiusEdit, "1.3");
  EXPECT_EQ(gOptions->ProtonDecayRadius, 1.3);
  Press(dialog, kWidthCodeFirst);
  EXPECT_EQ(gOptions->ProtonDecayCode, 0);
  // Indices 6, 3 and 2 arrive unchanged in the options, so the position in each list is the stored
  // value.
  Choose(dialog, kOneProtonOrbitalCombo, 6);
  Choose(dialog, kTwoProtonOrbitalCombo, 3);
  Choose(dialog, kProtonEmissionUseCombo, 2);
  EXPECT_EQ(gOptions->ProtonDecayL1p, 6);
  EXPECT_EQ(gOptions->ProtonDecayL2p, 3);
  EXPECT_EQ(gOptions->ProtonDecayUse, 2);
  ClickControl(dialog, kIdCancel);
  const ProgramOptions& after = *gOptions;
  // Five fields are compared one by one, those the window changed and those it could have changed.
  EXPECT_EQ(after.ProtonDecayRadius, before.ProtonDecayRadius);
  EXPECT_EQ(after.ProtonDecayCode, before.ProtonDecayCode);
  EXPECT_EQ(after.ProtonDecayL1p, before.ProtonDecayL1p);
  EXPECT_EQ(after.ProtonDecayL2p, before.ProtonDecayL2p);
  EXPECT_EQ(after.ProtonDecayUse, before.ProtonDecayUse);
}

TEST_F(DecayCalculatorDialogs, ClusterChosenIsStoredOnOkOnly) {
  // Z = 88 and N = 135 make 223Ra. Emitting 12C leaves Z = 82 and A = 211, shown as 211Pb; with
  // 14C it is 209Pb.
  Celement radium(88, 135);
  {
    TClusterRADlg dialog(nullptr, radium);
    dialog.show();
    EXPECT_EQ(dialog.Text(kClusterText), "12C");
    EXPECT_EQ(dialog.Text(kResidueText), "211Pb");
    const double cold = Number(dialog, kSeparationFirst);
    TypeInto(dialog, kExcitationEdit, "1");
    // One unit of excitation raises the separation energy by one. The tolerance leaves room for
    // rounding, since both energies come from what the window shows.
    EXPECT_NEAR(Number(dialog, kSeparationFirst) - cold, 1, 0.011);
    testing_support::WhenModalShows<TCNSDlg>([](TCNSDlg& chooser) {
      TypeInto(chooser, kMassEdit, "14");
      ClickControl(chooser, kIdOk);
    });
    ClickControl(dialog, kChooseClusterButton);
    EXPECT_EQ(dialog.Text(kClusterText), "14C");
    EXPECT_EQ(dialog.Text(kResidueText), "209Pb");
    // The window already shows 14C while the option still holds mass 12; Cancel then has nothing
    // to undo.
    EXPECT_EQ(gOptions->ACluster, 12);
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(gOptions->ACluster, 12);
  // The same choice once more, ended with OK, which is the step that stores Z = 6 and A = 14.
  TClusterRADlg dialog(nullptr, radium);
  dialog.show();
  testing_support::WhenModalShows<TCNSDlg>([](TCNSDlg& chooser) {
    TypeInto(chooser, kMassEdit, "14");
    ClickControl(chooser, kIdOk);
  });
  ClickControl(dialog, kChooseClusterButton);
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(gOptions->ZCluster, 6);
  EXPECT_EQ(gOptions->ACluster, 14);
}

TEST_F(DecayCalculatorDialogs, RenderTidily) {
  Celement radium(88, 135), lutetium(71, 80), uranium(92, 146), carbon(6, 8);
  TAlphaDecayDlg alpha(nullptr, polonium_);
  TSpontaneousDlg fission(nullptr, uranium);
  TSpontaneousDlg outOfReach(nullptr, carbon);
  TProtonRADlg proton(nullptr, lutetium);
  TClusterRADlg cluster(nullptr, radium);
  // The box about the width codes has no class of its own here; the plain Dialog is made from its
  // id.
  Dialog about(nullptr, kWidthCodesAboutDialog);
  const std::pair<QWidget*, const char*> dialogs[] = {{&alpha, "alpha_decay"},
                                                      {&fission, "spontaneous_fission"},
                                                      {&outOfReach, "spontaneous_fission_out_of_reach"},
                                                      {&proton, "proton_radioactivity"},
                                                      {&cluster, "cluster_radioactivity"},
                                                      {&about, "width_codes_about"}};
  for (const auto& [dialog, name] : dialogs) {
    dialog->show();
    EXPECT_TRUE(dialog->isVisible()) << name;
    testing_support::SaveRenderings(*dialog, name);
  }
}

}  // namespace
}  // namespace zefa::ui
