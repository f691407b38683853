// The typed-value walk (typed_value_walk_fixture.h) over the channel
// calibration of a matter block in each direction of its pair, the lens
// dialogs with their field-fit bounds, the matter dialogs in each thickness
// form and the dialog of every block kind.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "beamline/block_kind.h"
#include "beamline/drift_block.h"
#include "editors/blocks/block_dialogs.h"
#include "editors/blocks/delay_dialogs.h"
#include "editors/blocks/dipole_dialog.h"
#include "editors/blocks/lens_dialogs.h"
#include "editors/blocks/tests/typed_value_walk_fixture.h"
#include "editors/design_matrices/acceptances_dialog.h"
#include "editors/design_matrices/block_dialog_registration.h"
#include "beamline/matter_blocks.h"
#include "editors/nucleus_target/channel_calibration_dialogs.h"
#include "editors/nucleus_target/defect_group.h"
#include "editors/nucleus_target/material_dialog.h"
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

  void WalkEveryBlockKind(int kind);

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
  WalkTypedValues({
      {"channel calibration", calibration, checked(kCalibrationValueRow)},
      {"channel calibration", calibration, checked(kCalibrationChannelRow)},
  });
  ExpectEveryControlReached();
  Report("channel calibration dialog");
}


// The ids first..last.
std::set<int> Ids(int first, int last) {
  std::set<int> ids;
  for (int id = first; id <= last; ++id) ids.insert(id);
  return ids;
}

// The dialog of every block kind, every control it shows typed in one round of the pass `kind`.
void TypedValueRoundTripTest::WalkEveryBlockKind(int kind) {
  std::vector<WalkedDialog> dialogs;
  // The target's and the stripper's dialogs open from the main window's commands.
  dialogs.push_back({"Target", [] { TTargetDlg(nullptr, *gTargetBlock, kMaterialFull).Execute(); }, {}});
  dialogs.push_back({"Stripper", [] { TStripperDlg(nullptr, *gStripperBlock, kMaterialFull).Execute(); }, {}});
  // The delay block's three tables in use, as the user ticks them to fill their cells.
  const auto delayTables = [](Dialog& dialog) {
    for (int group = 0; group < 3; ++group)
      if (const int use = kDelayUse + kDelayGroupStep * group; !dialog.IsChecked(use)) ClickControl(dialog, use);
  };
  for (int k = kWedgeBlock; k < kBlockKindCount; ++k)
    dialogs.push_back({gBlockKindKeywords[k], [k] { RunBlockDialog(nullptr, BlockOfKind(k)); },
                       k == kDelayBlock ? Prepare(delayTables) : Prepare()});
  WalkTypedValues(dialogs, {kind});
  // The thickness forms other than the one chosen are walked by MatterDialogsInOtherThicknessForms;
  // the fit's cells 1300-1335 show the line's matrix at the block, read-only. Not reached yet
  // (each needs its own preparation, as a user would make it): the rows of a material's further
  // components and its formula column; the tuned rows not selected and the charge change while
  // charge states are off; the manual RF.
  std::set<int> matter = Ids(3511, 3514);
  for (const std::set<int>& more : {Ids(3521, 3524), Ids(3541, 3544), Ids(3550, 3554), Ids(3590, 3593), Ids(3562, 3562)})
    matter.insert(more.begin(), more.end());
  std::set<int> wedge = matter;
  wedge.insert({3648, 13636});
  const std::set<int> tuned = {18526, 18550, 18551, 18552, 18553};
  const auto with = [](std::set<int> ids, std::initializer_list<int> more) {
    ids.insert(more);
    return ids;
  };
  ExpectEveryControlReached({{"Target", matter}, {"Stripper", matter}, {"Material", matter}, {"FaradayCup", matter},
                             {"Wedge", wedge}, {"Dipole", tuned}, {"CompDip", tuned}, {"Wien", with(tuned, {1594})},
                             {"GasFS", with(tuned, {17498})}, {"ElecDip", with(tuned, {17464})},
                             {"RFsepar", with(tuned, {14525})}, {"RFbuncher", with(tuned, {14525})},
                             {"Solenoid", with(tuned, {14867, 14868})}, {"Fit", Ids(1300, 1335)}});
}

// Closes with OK, as a user would, the matrix dialog a lens dialog shows when its OK is answered
// "Recalculate? Yes" (the default answer); with Cancel when OK refuses the matrix.
class MatrixDialogOk {
 public:
  MatrixDialogOk() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      auto* modal = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (modal == nullptr || modal->ResourceId() != kBlockOpticMatrixDialog) return;
      ClickControl(*modal, kIdOk);
      if (modal->isVisible()) ClickControl(*modal, kIdCancel);
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

// The lens dialogs of a drift, each control with its field-fit boxes and bounds ticked on, as a
// user would to fit the fields within bounds; the effective length typed (manual mode). Values
// of many digits (the cells show five decimals), inside the default bounds (-100, 100), so that
// a bound walked alone is not swapped with the other.
TEST_F(TypedValueRoundTripTest, LensDialogsWithTheirFitBounds) {
  const MatrixDialogOk matrixOk;
  const auto drift = [] { return std::ref(static_cast<BLOCK_Drift&>(BlockOfKind(kDriftBlock))); };
  const auto fitted = [](int components) {
    return [components](Dialog& dialog) {
      for (int c = 0; c < components; ++c)
        for (const int box : {kLensFitUseFirst + 5 * c, kLensFitBoundsFirst + 5 * c})
          if (!dialog.IsChecked(box)) ClickControl(dialog, box);
    };
  };
  // OK recalculates the matrices, which sets the fixed rigidity to the one they were built for.
  knownLost_ = {"multipole Fixed Brho", "electric quadrupole Fixed Brho"};
  for (const auto& [type, dialogId, components] : {std::tuple{kMagneticMultipole, kMultipoleDialog, 2},
                                                   std::tuple{kElectricQuadrupole, kElectricQuadDialog, 1}}) {
    drift().get().SetDriftType(type);
    drift().get().SetEffectiveLengthMode(kManualLength);
    KeepBaseline(true);
    const std::string what = dialogId == kMultipoleDialog ? "multipole" : "electric quadrupole";
    WalkTypedValues({{what, [drift, id = dialogId] { RunRegisteredBlockDialog(id, nullptr, drift()); },
                      fitted(components)}},
                    {testing::kManyDigits});
  }
  ExpectEveryControlReached();
  ExpectKnownLostFound();
  Report("lens dialogs with their fit bounds");
}

// The matter dialogs with a thickness form other than the first chosen, as the user chooses the
// form to type in (the cells of the forms not chosen are read-only): the target's, stripper's and
// material block's dialog (one class) each with another form, the wedge's plate with its mass
// form and its defect in microns. One round for all: each dialog edits its own block.
TEST_F(TypedValueRoundTripTest, MatterDialogsInOtherThicknessForms) {
  const auto chosen = [](std::initializer_list<int> radios) {
    return [radios](Dialog& dialog) {
      for (const int radio : radios) ClickControl(dialog, radio);
    };
  };
  WalkTypedValues({{"Target", [] { TTargetDlg(nullptr, *gTargetBlock, kMaterialFull).Execute(); },
                    chosen({kFirstFormRadio + 1})},
                   {"Stripper", [] { TStripperDlg(nullptr, *gStripperBlock, kMaterialFull).Execute(); },
                    chosen({kFirstFormRadio + 2})},
                   {"Material", [] { RunBlockDialog(nullptr, BlockOfKind(kMaterialBlock)); },
                    chosen({kFirstFormRadio + 3})},
                   {"Wedge", [] { RunBlockDialog(nullptr, BlockOfKind(kWedgeBlock)); },
                    chosen({kFirstFormRadio + 1, kDefectMicronRadio})}},
                  {testing::kManyDigits});
  // Besides the rows and column not reached by the walk of every kind (below), each dialog's
  // other forms (reached in another of them, or by that walk for the first form); the wedge
  // hides the effective forms and shows its angle only for a wedge-shaped plate.
  std::set<int> rows = Ids(3511, 3514);
  for (const std::set<int>& more : {Ids(3521, 3524), Ids(3541, 3544), Ids(3550, 3554), Ids(3562, 3562)})
    rows.insert(more.begin(), more.end());
  const auto without = [&rows](int form) {
    std::set<int> ids = rows;
    for (int other = 0; other < 4; ++other)
      if (other != form) ids.insert(kFirstThicknessEdit + other);
    return ids;
  };
  std::set<int> wedge = without(1);
  wedge.insert({3648, kDefectPercentEdit});
  ExpectEveryControlReached({{"Target", without(1)}, {"Stripper", without(2)}, {"Material", without(3)},
                             {"Wedge", wedge}});
  Report("matter dialogs in other thickness forms");
}

TEST_F(TypedValueRoundTripTest, DialogOfEveryBlockKindWithSmallValues) {
  WalkEveryBlockKind(testing::kSmallMagnitude);
  Report("block dialogs, small values");
}

TEST_F(TypedValueRoundTripTest, DialogOfEveryBlockKindNearTheUpperEnds) {
  WalkEveryBlockKind(testing::kNearUpperEnd);
  Report("block dialogs, near the upper ends");
}

}  // namespace
}  // namespace zefa::ui
