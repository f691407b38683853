// Commands of the main window that open another part's dialog: the
// fission barrier dialog on the fissile nucleus of the main mechanism, the
// optics fit, and the page set-up of the program's printer.

#include <gtest/gtest.h>

#include <QPageSetupDialog>

#include "platform/ui/command_ids.h"
#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "editors/fission/fission_barrier_dialog.h"
#include "foundation/mechanisms.h"
#include "reactions/fusion_compound.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "platform/ui/printer.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/optics_fit_dialog.h"
#include "views/dialog_registry.h"

namespace zefa {
namespace {

using testing::ProgramTest;

class MainWindowToolsTest : public ProgramTest {
 protected:
  // The handler that one test registers captures that test's local variables by reference, so it
  // must not stay registered after the body ends. Clearing it here rather than in the body covers
  // a failed ASSERT too, which leaves the body early.
  void TearDown() override {
    ui::RegisterDialog(ui::kFissionBarrierDialog, nullptr);
    ProgramTest::TearDown();
  }
};

// With `compound` true the dialog is expected on the fusion compound, otherwise on the projectile.
struct BarrierNucleusCase {
  int mechanism;
  bool compound;
};

TEST_F(MainWindowToolsTest, FissionBarrierOpensOnTheFissileNucleusOfTheMainMechanism) {
  ASSERT_EQ(Start(), 0);
  ASSERT_NE(gFusionCompound, nullptr);
  int opened = 0;
  int code = 0;
  // Takes the place of the real dialog: it notes which nucleus it was given and answers OK at
  // once, so the command returns without a window waiting for input.
  ui::RegisterDialog(ui::kFissionBarrierDialog, [&](QWidget*, Creglage& nucleus) {
    ++opened;
    code = nucleus.GetZNCode();
    return kIdOk;
  });
  const int saved = gOptions->MainMechanism;
  const BarrierNucleusCase cases[] = {{kProjectileFragmentation, false}, {kFusionResidue, true}, {kFusionFission, true},
                                      {kCoulombFission, false}, {kAbrasionFissionMiddle, false}};
  for (const BarrierNucleusCase& c : cases) {
    gOptions->MainMechanism = c.mechanism;
    // The selection is set to a nucleus of its own before each command, because the expected code
    // comes from the compound or the projectile and not from the selection.
    gSelectedNucleus->SetZNQ(10, 12, -1);
    EXPECT_TRUE(Window().Command(kCmFissionBarrier));
    // The cast gives both branches of the conditional the common base type.
    const Celement& expected = c.compound ? static_cast<const Celement&>(*gFusionCompound) : *gProjectile;
    EXPECT_EQ(code, expected.GetZNCode()) << c.mechanism;
  }
  // The checks in the loop are EXPECTs, so a failing case still reaches this line and the option
  // is put back.
  gOptions->MainMechanism = saved;
  EXPECT_EQ(opened, 5);
  // If the two nuclei had the same code, the loop could not tell which of them the dialog was
  // opened on.
  EXPECT_NE(gFusionCompound->GetZNCode(), gProjectile->GetZNCode());
}

TEST_F(MainWindowToolsTest, FissionBarrierCommandRunsTheRealDialog) {
  ASSERT_EQ(Start(), 0);
  bool shown = false;
  // The handler has to be waiting before the command is sent, since a modal dialog holds the
  // command until it is closed; Cancel ends it.
  testing_support::WhenModalShows<ui::TFissionBarrierDlg>([&shown](ui::TFissionBarrierDlg& dialog) {
    shown = dialog.windowTitle() == "Fission Barrier";
    testing_support::ClickControl(dialog, kIdCancel);
  });
  EXPECT_TRUE(Window().Command(kCmFissionBarrier));
  EXPECT_TRUE(shown);
}

TEST_F(MainWindowToolsTest, OpticsFitCommandRunsItsDialogModally) {
  ASSERT_EQ(Start(), 0);
  ASSERT_TRUE(App().Frame()->IsCommandEnabled(ui::kCmOpticsFit));
  bool shown = false;
  testing_support::WhenModalShows<ui::TOpticsFitDlg>([&shown](ui::TOpticsFitDlg& dialog) {
    shown = dialog.isModal();
    testing_support::ClickControl(dialog, ui::kOpticsFitExit);
  });
  EXPECT_TRUE(Window().Command(ui::kCmOpticsFit));
  EXPECT_TRUE(shown);
}

TEST_F(MainWindowToolsTest, PrinterSetupShowsThePageSetupDialog) {
  ASSERT_EQ(Start(), 0);
  ASSERT_NE(ui::ProgramPrinter(), nullptr);
  bool shown = false;
  testing_support::WhenModalShows<QPageSetupDialog>([&shown](QPageSetupDialog&) { shown = true; });
  EXPECT_TRUE(Window().Command(kCmPrinterSetup));
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace zefa
