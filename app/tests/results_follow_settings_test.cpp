// The calculated results kept after a change through the program's own
// windows equal a fresh calculation of the same nucleus, or are gone: the
// entries carry the stamp of what they were calculated from, and the windows
// that change it ask for the judgement after the change.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/preferences_dialog.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "commands/rigidity_scan.h"
#include "documents/keys_entering_rates.h"
#include "documents/options_file.h"
#include "editors/fission/cross_section_value_dialog.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/prefragment_excitation_dialog.h"
#include "engine/result_registry.h"
#include "engine/result_registry_keep.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mass_model.h"
#include "foundation/scoped_value.h"
#include "foundation/matter_layer.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/profile.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/dialog.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/registry_entries.h"
#include "tools/dialogs/decay_calculator_dialog.h"
#include "tools/dialogs/model_decay_dialogs.h"
#include "tools/dialogs/nuclide_database_dialog.h"
#include "tools/nucleardata/mass_formula_view.h"
#include "tools/nucleardata/nuclide_record.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::RegistryEntries;
using testing_support::TypeInto;

class ResultsFollowSettings : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StartTuned();
    if (HasFatalFailure()) return;
    Calculate();
    ASSERT_GE(gLastResultIndex, 0);
    before_ = RegistryEntries();
  }
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<ui::Dialog*>(window) && window->isVisible()) window->close();
    QApplication::processEvents();
    ProgramTest::TearDown();
  }

  // The setting fragment 42S under every active mechanism, as the chart calculates it.
  void Calculate() {
    *gSelectedNucleus = *gSettingNucleus;
    gSelectedNucleus->SetChargeStatesFromElectrons();
    Window().Calculations().CalculateAllMechanisms();
  }
  // The same calculated from an empty registry, the kept entries put aside meanwhile.
  std::vector<std::string> Fresh() {
    const RegistryKeep kept;
    Calculate();
    return RegistryEntries();
  }
  // The kept entries equal a fresh calculation, or none are kept.
  ::testing::AssertionResult KeptAreFresh() {
    if (gLastResultIndex < 0) return ::testing::AssertionSuccess();
    const std::vector<std::string> kept = RegistryEntries();
    const std::vector<std::string> fresh = Fresh();
    if (kept == fresh) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "kept " << kept.front() << "\nfresh " << fresh.front();
  }
  // Runs the command; the modal dialog it opens gets act, then OK.
  void RunModal(int id, const std::function<void(ui::Dialog&)>& act) {
    EXPECT_TRUE(WithModal([&] { Run(id); }, act)) << id;
  }
  void Run(int id) { App().Frame()->EvCommand(id); }
  // Runs the command; the modal dialog it opens is closed by Cancel.
  void RunCancelled(int id) {
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    Run(id);
  }

  std::vector<std::string> before_;
};

// Physics Models > "Excitation energy of prefragment": the method and the
// abrasion factor changed, OK.
TEST_F(ResultsFollowSettings, ThePrefragmentExcitationFromThePhysicsModelsMenu) {
  const std::string stamp = CurrentResultStamp();
  RunModal(kCmPrefragmentExcitation, [](ui::Dialog& dialog) {
    ClickControl(dialog, ui::kMethodFirst + 2);
    TypeInto(dialog, ui::kAbrasionFactor, "2");
  });
  EXPECT_NE(CurrentResultStamp(), stamp);
  EXPECT_TRUE(KeptAreFresh());
}

// A user cross section of 42S typed in the modeless window, kept in its own
// file (the state after start-up), then changed and removed.
TEST_F(ResultsFollowSettings, AUserCrossSectionTypedChangedAndRemoved) {
  ASSERT_NE(gUserCrossSections, nullptr);
  gUserCrossSections->storeInExperiment = 0;
  Celement nucleus(*gSettingNucleus);
  auto* window = new ui::TCSDlg(&Window(), nucleus);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->Create();
  for (const char* value : {"1", "3"}) {
    TypeInto(*window, ui::kCsValueCell, value);
    ClickControl(*window, ui::kCsValueInput);
    EXPECT_TRUE(KeptAreFresh()) << value << " mb";
    Calculate();
    EXPECT_NE(RegistryEntries(), before_) << value << " mb";
  }
  ClickControl(*window, ui::kCsValueDelete);
  EXPECT_EQ(gUserCrossSections->Count(), 0);
  EXPECT_TRUE(KeptAreFresh()) << "removed";
  window->close();
}

// A file of user cross sections read again under the same name after its
// values changed.
TEST_F(ResultsFollowSettings, AUserCrossSectionFileReadAgainUnderTheSameName) {
  CSfile& store = *gUserCrossSections;
  store.storeInExperiment = 0;
  const std::string file = ProgramFile("same.txt");
  store.SetFileName(file, {}, FileNameSource::kUser);
  for (const double value : {2.0, 20.0}) {
    store.Clear();
    store.SetCrossSection(*gSettingNucleus, value, 0, kProjectileFragmentation);
    ASSERT_EQ(store.Write(), 1);
    store.Clear();
    ASSERT_EQ(store.Read(), 1);
    ui::Send(ui::gMainWindowTarget, kCmClearCalculations);
    EXPECT_TRUE(KeptAreFresh()) << value << " mb";
    Calculate();
  }
}

// A half-life saved in the nuclide property database window.
TEST_F(ResultsFollowSettings, AHalfLifeSavedInTheNuclideDatabaseWindow) {
  auto* window = new ui::TDBDlg(&Window(), *gSettingNucleus);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->Create();
  QApplication::processEvents();
  TypeInto(*window, kHalfLifeCell, "0.001");
  ClickControl(*window, ui::kSaveButton);
  EXPECT_EQ(gLastResultIndex, -1);
  EXPECT_TRUE(KeptAreFresh());
  window->close();
}

// A mass excess saved in the nuclide property database window reaches the
// working masses before the next calculation, which then equals a fresh one.
TEST_F(ResultsFollowSettings, AMassExcessSavedInTheNuclideDatabaseWindow) {
  const double excess = gMassModel->GetMassExcess(*gSettingNucleus) + 5;
  auto* window = new ui::TDBDlg(&Window(), *gSettingNucleus);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->Create();
  QApplication::processEvents();
  TypeInto(*window, kCellMassExcess, QString::number(excess, 'f', 4));
  ClickControl(*window, ui::kSaveButton);
  EXPECT_NEAR(gMassModel->GetMassExcess(*gSettingNucleus), excess, 1e-3);  // kept as a float
  EXPECT_EQ(gLastResultIndex, -1);
  Calculate();
  EXPECT_NE(RegistryEntries(), before_);
  EXPECT_TRUE(KeptAreFresh());
  window->close();
}

// The alpha-decay model chosen in its modeless window.
TEST_F(ResultsFollowSettings, TheAlphaDecayModelChosenInItsWindow) {
  Celement nucleus(*gSettingNucleus);
  auto* window = new ui::TAlphaDecayDlg(&Window(), nucleus);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->Create();
  QApplication::processEvents();
  const int model = gOptions->AlphaDecayModel;
  ClickControl(*window, ui::kModelRadioFirst + (model == 0 ? 1 : 0));
  EXPECT_NE(gOptions->AlphaDecayModel, model);
  EXPECT_EQ(gLastResultIndex, -1);
  ClickControl(*window, kIdCancel);  // puts the model back
  EXPECT_EQ(gOptions->AlphaDecayModel, model);
  EXPECT_TRUE(KeptAreFresh());
}

// A setting changed without a request (a stand-in: the target made thinner
// between a calculation and the next dialog, closed by Cancel).
TEST_F(ResultsFollowSettings, ASettingChangedWithoutARequestBeforeADialogCancelled) {
  gTargetBlock->Material().SetThickness(gTargetBlock->MaterialThickness() / 2, kMgPerCm2);
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  Run(ui::kCmPreferences);
  EXPECT_EQ(gLastResultIndex, -1);
  EXPECT_TRUE(KeptAreFresh());
}

// The production-mechanism dialog's ionization energy box, and the display
// threshold raised in Preferences.
TEST_F(ResultsFollowSettings, TheIonizationEnergyBoxAndTheDisplayThreshold) {
  const int ionization = gOptions->IonizationEnergy;
  RunModal(kCmProductionMechanism, [](ui::Dialog& dialog) { ClickControl(dialog, ui::kIonizationEnergy); });
  EXPECT_NE(gOptions->IonizationEnergy, ionization);
  EXPECT_TRUE(KeptAreFresh()) << "ionization energy";
  Calculate();
  ASSERT_GE(gLastResultIndex, 0);
  RunModal(ui::kCmPreferences, [](ui::Dialog& dialog) { TypeInto(dialog, 648, "1e20"); });
  EXPECT_DOUBLE_EQ(gOptions->DisplayThreshold, 1e20);
  EXPECT_TRUE(KeptAreFresh()) << "threshold";
}

// Every options key that feeds no rate (display, tool and file choices) changed
// in an options file that is then read and followed by a request to clear, as
// loading options does; then Preferences' display column and elapsed-time box
// changed and accepted: the results stay, and they are what a fresh
// calculation gives.
TEST_F(ResultsFollowSettings, DisplayAndToolChoicesKeepTheResults) {
  const std::string path = ProgramFile("display.zopt");
  ASSERT_TRUE(WriteOptionsFile(path, true));
  ProfileFile profile(path);
  int changed = 0;
  for (const OptionKey& row : OptionKeys()) {
    if (OptionEntersRates(row.key.section, row.key.key) || row.key.kind == IniKind::kMaterial) continue;
    const std::string value = IniKeyText(row.key);
    const bool number = row.key.kind != IniKind::kText && row.key.kind != IniKind::kPath &&
                        row.key.kind != IniKind::kUserDatabase && row.key.kind != IniKind::kColour;
    const double v = std::strtod(value.c_str(), nullptr);
    const std::string other = !number ? value + "1" : v == 0 ? "1" : v == 1 ? "0" : std::to_string(2 * v);
    ASSERT_TRUE(profile.SetString(row.key.section, row.key.key, other));
    ++changed;
  }
  ASSERT_TRUE(profile.Save());
  ASSERT_GT(changed, 100);
  ASSERT_TRUE(ReadOptionsFile(path));
  ui::Send(ui::gMainWindowTarget, kCmClearCalculations);
  EXPECT_EQ(RegistryEntries(), before_) << "options file";
  RunModal(ui::kCmPreferences, [](ui::Dialog& dialog) {
    ClickControl(dialog, 651);  // "Show transmission calculation time"
    if (auto* column = testing_support::FindControl<QComboBox>(dialog, 640); column && column->count() > 1) {
      column->setCurrentIndex((column->currentIndex() + 1) % column->count());
      emit column->activated(column->currentIndex());
    }
  });
  EXPECT_EQ(RegistryEntries(), before_) << "Preferences";
  EXPECT_TRUE(KeptAreFresh());
}

// All nuclei, then an area among them (its corners become the previous
// area's, as the area command's picks make them), then dialogs closed by
// Cancel: every result stays.
TEST_F(ResultsFollowSettings, AnAreaAfterAllNucleiAndACancelKeepEveryResult) {
  Run(kCmTransmissionAllNuclei);
  ASSERT_GT(gLastResultIndex, 8);
  gPreviousAreaUpper = Celement(17, 27);
  gPreviousAreaLower = Celement(16, 24);
  Run(kCmTransmissionPreviousArea);
  const std::vector<std::string> kept = RegistryEntries();
  RunCancelled(18843);  // Target
  EXPECT_EQ(RegistryEntries(), kept) << "Target > Cancel";
  RunCancelled(ui::kCmPreferences);
  EXPECT_EQ(RegistryEntries(), kept) << "Preferences > Cancel";
}

// A Brho scan with its background rectangle (it sets the previous area's
// corners), run from the menu to its end, its plot closed, then a dialog
// closed by Cancel: every result stays.
TEST_F(ResultsFollowSettings, ABrhoScanWithBackgroundToItsEndKeepsEveryResult) {
  gPreviousAreaUpper = Celement(17, 27);
  gPreviousAreaLower = Celement(16, 25);
  Run(kCmTransmissionPreviousArea);
  const std::vector<std::string> kept = RegistryEntries();
  ASSERT_GT(kept.size(), 4u);
  const ScopedValue<int> points(gOptimumTargetPointCount, 4);
  gBrhoScanSettings.area = {15, 25, 16, 26, 1, 0};
  bool background = false;
  testing_support::WhenModalShows<ui::TCNscanDlg>([&background](ui::TCNscanDlg& dialog) {
    background = dialog.IsChecked(ui::kBackgroundBox);
    ClickControl(dialog, kIdOk);
  });
  Run(kCmBrhoScanning);
  EXPECT_TRUE(background);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<TGraph*>(window)) window->close();
  QApplication::processEvents();
  EXPECT_EQ(RegistryEntries(), kept) << "the scan";
  RunCancelled(18843);  // Target
  EXPECT_EQ(RegistryEntries(), kept) << "Target > Cancel";
}

}  // namespace
}  // namespace zefa
