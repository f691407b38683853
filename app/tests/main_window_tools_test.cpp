// Two commands of the main window that open another part's dialog: the
// fission barrier dialog on the fissile nucleus of the main mechanism, and the
// page set-up of the program's printer.

#include <gtest/gtest.h>

#include <QPageSetupDialog>

#include "app/command_ids.h"
#include "app/tests/program_fixture.h"
#include "editors/fission/fusion_mechanism_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "platform/ui/printer.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "views/dialog_registry.h"

namespace zefa {
namespace {

class MainWindowToolsTest : public ProgramTest {
 protected:
  void TearDown() override {
    ui::RegisterDialog(ui::kFissionBarrierDialog, nullptr);
    ProgramTest::TearDown();
  }
};

TEST_F(MainWindowToolsTest, FissionBarrierStaysGreyedUntilItsDialogExists) {
  ASSERT_EQ(Start(), 0);
  EXPECT_FALSE(Window().Command(kCmFissionBarrier));
}

TEST_F(MainWindowToolsTest, FissionBarrierOpensOnTheBeamUnderFragmentation) {
  int opened = 0;
  int code = 0;
  ui::RegisterDialog(ui::kFissionBarrierDialog, [&](QWidget*, Creglage& nucleus) {
    ++opened;
    code = nucleus.GetZNCode();
    return kIdOk;
  });
  ASSERT_EQ(Start(), 0);
  gSelectedNucleus->SetZNQ(10, 12, -1);
  EXPECT_TRUE(Window().Command(kCmFissionBarrier));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(code, gProjectile->GetZNCode());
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
