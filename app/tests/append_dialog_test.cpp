// The append dialog offers the stripper and the enabled blocks behind it, the
// last one chosen; OK gives the chosen block, Quit none.

#include "app/append_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "engine/tests/default_experiment.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::DefaultExperiment;

using testing_support::ClickControl;
using testing_support::FindControl;

constexpr int kBlockList = 8751;

class AppendDialogTest : public ::testing::Test {
 protected:
  // Runs the dialog, lets act work on it, closes it with the button and gives the result.
  BLOCK* Choose(const std::function<void(TAppendDlg&)>& act, int button) {
    BLOCK* chosen = nullptr;
    TAppendDlg dialog(nullptr, chosen);
    dialog.show();
    QApplication::processEvents();
    act(dialog);
    ClickControl(dialog, button);
    return chosen;
  }
  DefaultExperiment experiment_{1};
};

TEST_F(AppendDialogTest, OffersTheEnabledBlocksFromTheStripperOn) {
  BLOCK* disabled = gStripperBlock->NextEnabled();
  ASSERT_NE(disabled, nullptr);
  disabled->SetEnabled(false);
  std::vector<BLOCK*> expected;
  for (BLOCK* block = gStripperBlock; block != nullptr; block = block->NextEnabled()) expected.push_back(block);
  int count = 0;
  EXPECT_EQ(Choose([&count](TAppendDlg& dialog) { count = FindControl<QComboBox>(dialog, kBlockList)->count(); },
                   kIdOk),
            expected.back());
  EXPECT_EQ(count, static_cast<int>(expected.size()));
  EXPECT_EQ(Choose([](TAppendDlg& dialog) { FindControl<QComboBox>(dialog, kBlockList)->setCurrentIndex(0); }, kIdOk),
            gStripperBlock);
  EXPECT_EQ(Choose([](TAppendDlg&) {}, kIdCancel), nullptr);
  disabled->SetEnabled(true);
}

}  // namespace
}  // namespace zefa::ui
