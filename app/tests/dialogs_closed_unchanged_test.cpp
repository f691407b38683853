// Dialogs closed without a change leave the calculated results as they were:
// the transmission statistics dialog (it only shows them) and the Wien
// filter's block dialog, opened through the program's own commands and panels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/experiment_commands.h"
#include "platform/ui/command_ids.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "documents/experiment_writer.h"
#include "editors/blocks/wien_filter_dialog.h"
#include "editors/nucleus_target/transmission_statistics_dialog.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "testing/registry_entries.h"
#include "views/block_panel.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::RegistryEntries;
using testing_support::WhenModalShows;

// The ways a user closes a dialog.
const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> kCloses = {
    {"OK", [](QDialog& d) { ClickControl(d, kIdOk); }},
    {"Cancel", [](QDialog& d) { ClickControl(d, kIdCancel); }},
    {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    {"close", [](QDialog& d) { d.close(); }},
};

class DialogsClosedUnchangedTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
    for (const auto& [Z, N] : {std::pair{16, 26}, {15, 25}, {16, 25}}) {
      gSelectedNucleus->SetZNQ(Z, N, -1);
      Window().CalculateNucleusRate(0, false);
    }
    QApplication::processEvents();
    ASSERT_GE(gLastResultIndex, 2);
  }
  // The panel of the setup panel that shows the block of this kind.
  TShowBlock* PanelOf(int kind) {
    for (TShowBlock* panel : Window().findChildren<TShowBlock*>())
      if (panel->Block() && panel->Block()->GetKind() == kind) return panel;
    return nullptr;
  }
};

TEST_F(DialogsClosedUnchangedTest, TransmissionStatisticsKeepTheResults) {
  for (const auto& [name, close] : kCloses) {
    const std::vector<std::string> before = RegistryEntries();
    WhenModalShows<ui::TShowRateDlg>([&close](ui::TShowRateDlg& dialog) {
      testing_support::SaveRenderings(dialog, "transmission_statistics");
      close(dialog);
    });
    EXPECT_TRUE(Window().Command(ui::kCmTransmissionStatistics)) << name;
    QApplication::processEvents();
    EXPECT_EQ(RegistryEntries(), before) << name;
  }
}

TEST_F(DialogsClosedUnchangedTest, TheWienFilterDialogKeepsTheResults) {
  TShowBlock* panel = PanelOf(kWienBlock);
  ASSERT_NE(panel, nullptr);
  for (const auto& [name, close] : kCloses) {
    const std::vector<std::string> before = RegistryEntries();
    WhenModalShows<ui::TWienDlg>([&close](ui::TWienDlg& dialog) {
      testing_support::SaveRenderings(dialog, "wien_filter");
      close(dialog);
    });
    const std::string settings = LineSettingsText();
    panel->OpenBlockDialog();
    EXPECT_EQ(LineSettingsText(), settings) << name;  // the filter's matrix included
    QApplication::processEvents();
    EXPECT_EQ(RegistryEntries(), before) << name;
  }
}

}  // namespace
}  // namespace zefa
