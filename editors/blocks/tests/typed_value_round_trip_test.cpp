// The typed-value walk (typed_value_walk_fixture.h) over the channel
// calibration of a matter block in each direction of its pair, the lens
// dialogs with their field-fit bounds, the matter dialogs in each thickness
// form and the dialog of every block kind.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "beamline/block_kind.h"
#include "beamline/drift_block.h"
#include "beamline/ideal_magnet.h"
#include "beamline/wedge_block.h"
#include "editors/blocks/block_dialog.h"
#include "editors/blocks/block_dialogs.h"
#include "editors/blocks/delay_dialogs.h"
#include "editors/blocks/dipole_dialog.h"
#include "editors/blocks/electrostatic_dipole_dialog.h"
#include "editors/blocks/gas_filled_separator_dialog.h"
#include "editors/blocks/lens_dialogs.h"
#include "editors/blocks/rf_block_dialog.h"
#include "editors/blocks/solenoid_dialog.h"
#include "editors/blocks/tests/typed_value_walk_fixture.h"
#include "editors/design_matrices/acceptances_dialog.h"
#include "editors/design_matrices/block_dialog_registration.h"
#include "beamline/matter_blocks.h"
#include "editors/nucleus_target/channel_calibration_dialogs.h"
#include "editors/nucleus_target/defect_group.h"
#include "editors/nucleus_target/material_dialog.h"
#include "editors/nucleus_target/matter_block_dialogs.h"
#include "platform/ui/dialog.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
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

using Preparation = std::function<void(Dialog&)>;

// The kinds whose dialog has the table of tuned parameters.
bool HasTunedTable(int kind) {
  return kind == kDipoleBlock || kind == kWienBlock || kind == kElecDipBlock || kind == kGasFSBlock ||
         kind == kCompDipBlock || kind == kRFseparBlock || kind == kRFbuncherBlock || kind == kSolenoidBlock;
}

// Clicks each of `ids` the dialog shows enabled and not yet checked.
Preparation TickedOn(std::initializer_list<int> ids) {
  return [ids = std::vector<int>(ids)](Dialog& dialog) {
    for (const int id : ids) {
      const QWidget* control = testing_support::FindControl<QWidget>(dialog, id);
      if (control != nullptr && control->isVisibleTo(&dialog) && control->isEnabled() && !dialog.IsChecked(id))
        ClickControl(dialog, id);
    }
  };
}

// Clicks `id` when the dialog shows it checked.
Preparation TickedOff(int id) {
  return [id](Dialog& dialog) {
    if (dialog.IsChecked(id)) ClickControl(dialog, id);
  };
}

// Both preparations, in turn.
Preparation InTurn(Preparation first, Preparation second) {
  return [first, second](Dialog& dialog) {
    first(dialog);
    second(dialog);
  };
}

// The dialog of every block kind, every control it shows typed in one round of the pass `kind`,
// in the state a user makes to type into its hidden and read-only cells: charge states on (the
// charge change cells), a wedge-shaped plate of some thickness (the wedge angle), every component
// of a material used (their rows and the formula column), the element mode of the Wien filter and
// the electrostatic dipole (the filter length; the toroidal radius with a toroidal bend), the gas
// length typed, the manual RF, the solenoid's halves typed; in the pass of small values, the tuned
// row not selected at opening selected.
void TypedValueRoundTripTest::WalkEveryBlockKind(int kind) {
  gOptions->ChargeStateMode = 1;
  auto& plate = static_cast<BLOCK_Wedge&>(BlockOfKind(kWedgeBlock));
  plate.SetShape(kWedgeShape);
  plate.SetThickness(100, kMicron);
  KeepBaseline(true);
  const bool otherRow = kind == testing::kSmallMagnitude;
  const Prepare components = TickedOn({kFirstComponentBox + 1, kFirstComponentBox + 2, kFirstComponentBox + 3,
                                      kFirstComponentBox + 4});
  const std::map<int, Prepare> states = {
      {kWedgeBlock, components},
      {kMaterialBlock, components},
      {kFaradayCupBlock, components},
      {kWienBlock, TickedOn({kElementRadio})},
      {kGasFSBlock, TickedOff(kAutoLengthBox)},
      {kElecDipBlock, TickedOn({kElementRadio, kCylindricalRadio + static_cast<int>(kToroidalBend)})},
      {kRFseparBlock, TickedOn({kManualRfRadio})},
      {kRFbuncherBlock, TickedOn({kManualRfRadio})},
      {kSolenoidBlock, TickedOff(kSolDriftModeCheck)},
      // The delay block's three tables in use, as the user ticks them to fill their cells.
      {kDelayBlock, TickedOn({kDelayUse, kDelayUse + kDelayGroupStep, kDelayUse + 2 * kDelayGroupStep})},
  };
  // The first row shown and not selected: the other of the field and the rigidity.
  const Prepare tunedRow = [](Dialog& dialog) {
    for (int row = 0; row < 4; ++row)
      if (const int id = kTunedSelectorFirst + row; testing_support::FindControl<QWidget>(dialog, id) != nullptr &&
                                                    !dialog.IsChecked(id)) {
        TickedOn({id})(dialog);
        if (dialog.IsChecked(id)) return;
      }
  };
  std::vector<WalkedDialog> dialogs;
  // The target's and the stripper's dialogs open from the main window's commands.
  dialogs.push_back({"Target", [] { TTargetDlg(nullptr, *gTargetBlock, kMaterialFull).Execute(); }, components});
  dialogs.push_back({"Stripper", [] { TStripperDlg(nullptr, *gStripperBlock, kMaterialFull).Execute(); }, components});
  for (int k = kWedgeBlock; k < kBlockKindCount; ++k) {
    Prepare prepare = states.contains(k) ? states.at(k) : Prepare();
    if (otherRow && HasTunedTable(k)) prepare = prepare ? InTurn(prepare, tunedRow) : tunedRow;
    dialogs.push_back({gBlockKindKeywords[k], [k] { RunBlockDialog(nullptr, BlockOfKind(k)); }, prepare});
  }
  WalkTypedValues(dialogs, {kind});
  // The thickness forms other than the one chosen are walked by MatterDialogsInOtherThicknessForms,
  // as is the wedge's defect in microns; a Faraday cup has no thickness nor tilt, the wedge's slope
  // replaces the tilt; the fit's cells 1300-1335 show the line's matrix at the block, read-only;
  // the buncher's charge change shows the upstream one's. Of the tuned rows each pass reaches one:
  // the row selected at opening near the upper ends, the other with small values. Not reached yet:
  // the rows 18552-18553 of a calibration table (and of the electrostatic dipole).
  const std::set<int> forms = Ids(kFirstThicknessEdit, kFirstThicknessEdit + 3);
  const auto with = [](std::set<int> ids, const std::set<int>& more) {
    ids.insert(more.begin(), more.end());
    return ids;
  };
  const std::set<int> tuned = Ids(kTunedValueFirst, kTunedValueFirst + 3);
  const std::set<int> tunedTwo = Ids(kTunedValueFirst, kTunedValueFirst + 1);
  ExpectEveryControlReached({{"Target", forms}, {"Stripper", forms}, {"Material", forms},
                             {"FaradayCup", with(forms, {kAngleEdit})},
                             {"Wedge", with(forms, {kAngleEdit, kDefectMicronEdit})}, {"Dipole", tuned},
                             {"CompDip", tuned}, {"Wien", tuned}, {"GasFS", tuned}, {"ElecDip", tuned},
                             {"RFsepar", tunedTwo}, {"RFbuncher", with(tunedTwo, {kChargeChangeCell})},
                             {"Solenoid", tunedTwo},
                             {"Fit", Ids(1300, 1335)}});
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
  // Besides the further components' rows and the formula column (walked with every component
  // used by the walk of every kind, below), each dialog's other forms (reached in another of
  // them, or by that walk for the first form); the wedge hides the effective forms and shows its
  // angle only for a wedge-shaped plate (walked by that walk).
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
