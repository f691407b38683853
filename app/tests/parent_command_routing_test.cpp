// Commands that dialogs send to their parent, with the dialogs opened as the
// program opens them: the parent is the frame or another dialog, which takes
// none of these commands, so they reach the main window.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/data_fit_commands.h"
#include "app/data_fit_minimization_dialog.h"
#include "app/tests/program_fixture.h"
#include "commands/matrix_envelope_dialog.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/fission/fission_properties_dialog.h"
#include "editors/mechanisms/evaporation_settings_dialog.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_ids.h"
#include "plot/window/graph_window.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::VisibleWindows;
using testing_support::WhenModalShows;

class ParentCommandRoutingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
  }
  // A result of the setting fragment, as a calculation leaves it, once the
  // refreshes that start-up posted have run.
  static void RegisterSettingResult() {
    QCoreApplication::processEvents();
    Ccalc entry(*gSettingNucleus);
    entry.ResizeResults();
    RegisterResult(entry);
    ASSERT_EQ(gLastResultIndex, 0);
  }
};

TEST_F(ParentCommandRoutingTest, TheFastOpticsTableShowsItsPlotsAndItsClosingRefreshesTheMainWindow) {
  RegisterSettingResult();
  const std::size_t graphs = VisibleWindows<TGraph>().size();
  const std::size_t texts = VisibleWindows<TListWin>().size();
  std::size_t graphsShown = 0, textsShown = 0;
  WhenModalShows<ui::TSetupQuadDlg>([&](ui::TSetupQuadDlg& table) {
    EXPECT_EQ(table.parentWidget(), Window().window());
    WhenModalShows<ui::TMatrixEnvelopeDlg>([](ui::TMatrixEnvelopeDlg& options) { options.Command(kIdOk); });
    ClickControl(table, ui::kFastMatrixPlot);
    ClickControl(table, ui::kFastSigmaPlot);
    ClickControl(table, ui::kFastMatrixView);
    graphsShown = VisibleWindows<TGraph>().size() - graphs;
    textsShown = VisibleWindows<TListWin>().size() - texts;
    EXPECT_EQ(gLastResultIndex, 0);
    table.Command(kIdCancel);
  });
  ASSERT_TRUE(ui::Send(ui::gMainWindowTarget, kCmFastOpticsTable));
  EXPECT_GE(graphsShown, 2u);  // the matrix elements and the beam sigmas
  EXPECT_EQ(textsShown, 1u);   // the matrix listing
  EXPECT_EQ(gLastResultIndex, 0);  // the closing 26277 reset the calculation, which changed nothing
}

TEST_F(ParentCommandRoutingTest, FissionPropertiesClearTheRatesWhenOkChangesSomething) {
  for (const bool change : {false, true}) {
    RegisterSettingResult();
    WhenModalShows<ui::TFissionPropertiesDlg>([change](ui::TFissionPropertiesDlg& dialog) {
      if (change) ClickControl(dialog, ui::kFisPostScissionBox);
      dialog.Command(kIdOk);
    });
    ASSERT_TRUE(ui::Send(ui::gMainWindowTarget, kCmFissionProperties));
    EXPECT_EQ(gLastResultIndex, change ? -1 : 0) << change;
    ClearResults();
  }
}

// The evaporation settings run from the minimisation window, a modeless
// dialog of the main window that takes none of the refresh commands; their OK
// after a change clears the results.
TEST_F(ParentCommandRoutingTest, EvaporationSettingsOpenedFromAnotherDialogClearTheCalculations) {
  ASSERT_TRUE(ui::Send(ui::gMainWindowTarget, ui::kCmMinimizationOfExcitation));
  const std::vector<ui::TDataFitMinimizationDlg*> windows = VisibleWindows<ui::TDataFitMinimizationDlg>();
  ASSERT_EQ(windows.size(), 1u);
  RegisterSettingResult();
  WhenModalShows<ui::TApfDlg>([](ui::TApfDlg& dialog) {
    gEvaporationSettings.R_Evaporation += 0.5;  // a setting changed while it is open
    dialog.Command(kIdOk);
  });
  EXPECT_EQ(ui::RunRegisteredDialog(ui::kPrefragmentEvaporationDialog, windows.front(), *gSelectedNucleus), kIdOk);
  EXPECT_EQ(gLastResultIndex, -1);
  windows.front()->close();
}

}  // namespace
}  // namespace zefa
