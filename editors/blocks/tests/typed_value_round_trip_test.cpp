// The typed-value walk (typed_value_walk_fixture.h) over the channel
// calibration of a matter block, in each direction of its pair.

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>
#include <vector>

#include "beamline/block_kind.h"
#include "editors/blocks/block_dialogs.h"
#include "editors/blocks/dipole_dialog.h"
#include "editors/blocks/lens_dialogs.h"
#include "editors/blocks/tests/typed_value_walk_fixture.h"
#include "editors/design_matrices/acceptances_dialog.h"
#include "editors/design_matrices/block_dialog_registration.h"
#include "beamline/matter_blocks.h"
#include "editors/nucleus_target/channel_calibration_dialogs.h"
#include "editors/nucleus_target/matter_block_dialogs.h"
#include "platform/ui/dialog.h"
#include "testing/gui_harness.h"
#include "views/block_dialog_resources.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;

// The dialogs the walk registers.
constexpr int kWalkedBlockDialogs[] = {kAcceptancesDialog, kBlockSettingsDialog, kBlockOpticMatrixDialog, kCalibrationDialog,
                                       kDipoleTransportDialog, kMultipoleDialog, kElectricQuadDialog, kMatterBlockDialog};

class TypedValueRoundTripTest : public testing::TypedValueWalkTest {
 protected:
  void SetUp() override {
    TypedValueWalkTest::SetUp();
    for (const int id : kWalkedBlockDialogs)
      if (!IsBlockDialogRegistered(id)) registeredHere_.push_back(id);
    RegisterBlockToolDialogs();
    RegisterMatterBlockDialogs();
    BuildEveryKindLine();
    KeepBaseline(true);
  }
  void TearDown() override {
    QApplication::processEvents();
    for (const int id : registeredHere_) RegisterBlockDialog(id, nullptr);
    TypedValueWalkTest::TearDown();
  }

  // The block of this kind in the line of every kind.
  static BLOCK& BlockOfKind(int kind) {
    if (kind == kTargetBlock) return *gTargetBlock;
    BLOCK* block = gStripperBlock;
    for (int k = kStripperBlock; k < kind; ++k) block = block->Next();
    return *block;
  }

  std::vector<int> registeredHere_;
};

// The channel calibration of a material block: its quantity text and either direction of the pair.
TEST_F(TypedValueRoundTripTest, ChannelCalibrationDialog) {
  // Reading a document builds the line anew: each opening finds its block.
  const auto material = [] { return std::ref(static_cast<BLOCK_M&>(BlockOfKind(kMaterialBlock))); };
  const auto calibration = [material] {
    TChannelCalibrationDlg(nullptr, material().get().GetCalibration(0), "Energy loss").Execute();
  };
  const auto checked = [](int id) {
    return [id](Dialog& dialog) {
      if (!dialog.IsChecked(id)) ClickControl(dialog, id);
    };
  };
  // A factor below 1e-20 is raised to it on reading (a change the reader makes without a message).
  knownLost_ = {"channel calibration A (values) = \"1.23456789012e-21\"",
                "channel calibration B (values) = \"1.23456789012e-21\"",
                "channel calibration A (channels) = \"1.23456789012e-21\"",
                "channel calibration B (channels) = \"1.23456789012e-21\""};
  WalkTypedValues({
      {"channel calibration", calibration, checked(kCalibrationValueRow)},
      {"channel calibration", calibration, checked(kCalibrationChannelRow)},
  });
  ExpectEveryControlReached();
  ExpectKnownLostFound();
  Report("channel calibration dialog");
}

}  // namespace
}  // namespace zefa::ui
