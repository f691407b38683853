/*
 * Calls a scheme window's mouse and size handlers directly and checks the hover, the dialogs
 * opened, the scale and the commands sent. The fixture puts two drifts on the line and registers
 * dialog handlers that record the block and return a preset answer. A left click acts on the
 * hovered block, so tests move the mouse to a mark before clicking. Commands are posted, so the
 * event loop has to run before they can be read.
 */
#include "views/scheme_window.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/ui/command_ids.h"
#include "beamline/tests/line_fixture.h"
#include "editors/blocks/block_dialog.h"
#include "foundation/mechanisms.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "views/dialog_registry.h"

namespace zefa {
namespace {

using testing::LineTest;

constexpr int kSchemeDriftDialog = 18508;

class SchemeWindowTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    ui::gMainWindowTarget = &main_;
    // The drifts go in before the window is created, so its first drawing already has marks for
    // them that Centre can find.
    first_ = AddDrift(1);
    second_ = AddDrift(1);
    ui::RegisterBlockDialog(kSchemeDriftDialog, [this](QWidget*, BLOCK& b) {
      opened_.push_back(&b);
      if (newLength_ > 0) static_cast<BLOCK_Drift&>(b).SetLength(newLength_);
      return answer_;
    });
    ui::RegisterBlockDialog(ui::kAcceptancesDialog, [this](QWidget*, BLOCK& b) {
      opened_.push_back(&b);
      return answer_;
    });
    window_ = std::make_unique<TScheme>(nullptr);
    window_->resize(465, 139);
    window_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window goes first, while its command target still exists. The dialog handlers capture
    // this fixture and must not outlast it.
    window_.reset();
    ui::RegisterBlockDialog(kSchemeDriftDialog, nullptr);
    ui::RegisterBlockDialog(ui::kAcceptancesDialog, nullptr);
    ui::gMainWindowTarget = nullptr;
    LineTest::TearDown();
  }
  ui::Point Centre(const BLOCK* b) {
    // The mark belongs to the latest drawing, so a point taken before a refit may miss the block
    // afterwards.
    const ui::Rect r = window_->Drawing().Mark(b).hit;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Posted commands run after the current handler.
  std::vector<int> Commands() {
    QApplication::processEvents();
    // The list keeps growing during a test: it holds all commands so far, not only those of the
    // last click.
    return main_.commands;
  }

  testing_support::RecordingMainWindow main_;
  std::unique_ptr<TScheme> window_;
  BLOCK* first_ = nullptr;
  BLOCK* second_ = nullptr;
  std::vector<BLOCK*> opened_;
  int answer_ = kIdCancel;
  double newLength_ = 0;  // what the dialog sets; 0 nothing
};

TEST_F(SchemeWindowTest, TheFirstBlockEnteredTakesTheHover) {
  window_->EvMouseMove(0, Centre(second_));
  EXPECT_TRUE(window_->Drawing().Mark(second_).hover);
  EXPECT_FALSE(window_->Drawing().Mark(first_).hover);
  window_->EvMouseMove(0, Centre(first_));
  EXPECT_TRUE(window_->Drawing().Mark(first_).hover);
  EXPECT_FALSE(window_->Drawing().Mark(second_).hover);
  window_->EvMouseMove(0, {0, 0});
  EXPECT_FALSE(window_->Drawing().Mark(first_).hover);
}

TEST_F(SchemeWindowTest, LeftClickOpensTheHoveredBlocksDialog) {
  window_->EvLButtonDown(0, Centre(first_));  // not hovered: nothing
  EXPECT_TRUE(opened_.empty());
  window_->EvMouseMove(0, Centre(first_));
  const double scale = window_->Drawing().Scale();
  window_->EvLButtonDown(0, Centre(first_));  // Cancel: results and drawing alone
  ASSERT_EQ(opened_, std::vector<BLOCK*>{first_});
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(window_->Drawing().Mark(first_).hover);
  answer_ = kIdOk;  // OK without a change: results and drawing alone
  window_->EvLButtonDown(0, Centre(first_));
  EXPECT_TRUE(Commands().empty());
  newLength_ = 30;  // refit shrinks the scale
  window_->EvLButtonDown(0, Centre(first_));
  // The list covers every click so far, so a single entry also confirms that Cancel and the
  // unchanged OK posted nothing.
  EXPECT_EQ(Commands(), std::vector<int>{kCmClearCalculations});
  EXPECT_LT(window_->Drawing().Scale(), scale);
  EXPECT_FALSE(window_->Drawing().Mark(first_).hover);  // the refit cleared it
}

TEST_F(SchemeWindowTest, TargetUnderIsolOpensNothing) {
  gTargetBlock->Material().SetThickness(100, kMgPerCm2);
  // A target without thickness draws nothing. The refit and the event round give it a mark before
  // the mouse is aimed at it.
  window_->Refit();
  QApplication::processEvents();
  const int saved = gOptions->MainMechanism;
  gOptions->MainMechanism = kIsolMethod;
  window_->EvMouseMove(0, Centre(gTargetBlock));
  ASSERT_TRUE(window_->Drawing().Mark(gTargetBlock).hover);
  window_->EvLButtonDown(0, Centre(gTargetBlock));
  EXPECT_TRUE(Commands().empty());
  gOptions->MainMechanism = saved;
}

TEST_F(SchemeWindowTest, RightClickOkResetsAndRepaintsWithoutRefit) {
  window_->EvMouseMove(0, Centre(second_));
  answer_ = kIdOk;
  // The length changes without the window being told. A refit would now shrink the scale, so an
  // equal scale at the end shows that the click did not refit.
  static_cast<BLOCK_Drift*>(second_)->SetLength(30);
  const double scale = window_->Drawing().Scale();
  window_->EvRButtonDown(0, Centre(second_));
  EXPECT_EQ(opened_, std::vector<BLOCK*>{second_});
  EXPECT_EQ(Commands(), std::vector<int>{kCmResetCalculation});
  EXPECT_EQ(window_->Drawing().Scale(), scale);
}

TEST_F(SchemeWindowTest, ZeroSizeChangesNothing) {
  const double scale = window_->Drawing().Scale();
  const QImage background = window_->Background();
  // The longer drift would alter the scale in any refit. Zero width and zero height are tried
  // separately, since either alone must stop the resize.
  static_cast<BLOCK_Drift*>(first_)->SetLength(30);
  window_->EvSize({0, 139});
  window_->EvSize({465, 0});
  EXPECT_EQ(window_->Drawing().Scale(), scale);
  EXPECT_EQ(window_->Background().size(), background.size());
}

TEST_F(SchemeWindowTest, Renders) {
  Add(kDipoleBlock);
  AddDrift(2)->SetQuadrupoles(2, 1);
  Add(kFaradayCupBlock);
  AddDrift(1);
  gTargetBlock->Material().SetThickness(100, kMgPerCm2);
  window_->Refit();
  window_->EvMouseMove(0, Centre(first_));
  testing_support::SaveRenderings(*window_, "scheme_window");
}

}  // namespace
}  // namespace zefa
