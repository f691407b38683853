// The settings printout loader opens modally from its menu command in the
// running program; without the example document its example button is disabled.

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/settings_printout_dialog.h"

namespace zefa {
namespace {

using testing::ProgramTest;

constexpr int kSettingsPrintoutCommand = 16300;

class SettingsPrintoutProgramTest : public ProgramTest {};

TEST_F(SettingsPrintoutProgramTest, TheCommandOpensTheLoaderModally) {
  ASSERT_EQ(Start(), 0);
  TFrame& frame = *App().Frame();
  ASSERT_TRUE(frame.IsCommandEnabled(kSettingsPrintoutCommand));
  bool opened = false;
  testing_support::WhenModalShows<ui::TR2700printoutDlg>([&](ui::TR2700printoutDlg& dialog) {
    opened = true;
    auto* example = testing_support::FindControl<QAbstractButton>(dialog, ui::kPrintoutExampleButton);
    ASSERT_NE(example, nullptr);
    EXPECT_FALSE(example->isEnabled());
    dialog.reject();
  });
  frame.EvCommand(kSettingsPrintoutCommand);
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace zefa
