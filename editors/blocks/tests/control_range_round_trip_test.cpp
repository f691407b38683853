// Controls that set numbers of the document, set to each end of the range they
// take and one step inside, saved through the document writer and opened again
// through its reader: the document opens and holds the same values. The slit
// limits, fast-editing cells, matrix cells, the beam dialog in each unit, a
// COSY map at its largest coefficients, the thickness of matter blocks, the
// radius of each bend, the electrostatic dipole, the compensating dipole, the
// RF separator's acceptances, the general block settings and the spectrometer
// design's cells.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "beamline/beam.h"
#include "beamline/beam_offset.h"
#include "beamline/block_kind.h"
#include "beamline/block_kinds.h"
#include "beamline/compensating_dipole_block.h"
#include "beamline/slit_range.h"
#include "beamline/cosy_map.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "beamline/wien_filter_block.h"
#include "documents/experiment_reader.h"
#include "foundation/chart_tables.h"
#include "foundation/field_ranges.h"
#include "foundation/length_ranges.h"
#include "foundation/nucleus.h"
#include "documents/experiment_writer.h"
#include "editors/blocks/block_dialog.h"
#include "editors/blocks/block_dialogs.h"
#include "editors/blocks/compensating_dipole_dialog.h"
#include "editors/blocks/dipole_dialog.h"
#include "editors/blocks/tests/control_round_trip_fixture.h"
#include "editors/blocks/lens_dialogs.h"
#include "editors/blocks/rf_block_dialog.h"
#include "editors/blocks/wien_filter_dialog.h"
#include "editors/design_matrices/acceptances_dialog.h"
#include "editors/design_matrices/block_dialog_registration.h"
#include "editors/design_matrices/fast_optics_cells.h"
#include "editors/design_matrices/fast_optics_dialog.h"
#include "editors/design_matrices/matrix_dialog.h"
#include "editors/design_matrices/optic_matrix_dialogs.h"
#include "editors/design_matrices/scheme_options_dialog.h"
#include "editors/design_matrices/spectrometer_dialog.h"
#include "editors/design_matrices/slit_limit_dialog.h"
#include "editors/nucleus_target/beam_dialog.h"
#include "editors/nucleus_target/emittance_controls.h"
#include "editors/nucleus_target/matter_block_dialogs.h"
#include "platform/ui/dialog.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/test_paths.h"
#include "views/block_dialog_resources.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::CheckedField;
using testing::EndValues;
using testing::Typed;
using testing_support::ClickControl;
using testing_support::LeaveField;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// The dialogs the fixture registers.
constexpr int kToolBlockDialogs[] = {kAcceptancesDialog, kBlockSettingsDialog, kBlockOpticMatrixDialog, kCalibrationDialog,
                                     kDipoleTransportDialog, kMultipoleDialog, kElectricQuadDialog, kMatterBlockDialog};
constexpr int kToolDialogs[] = {kBlockArrayDialog, kSetupChargeStatesDialog, kFastOpticsTableDialog, kSchemeOptionsDialog};

class BlockControlRoundTripTest : public testing::ControlRoundTripTest {
 protected:
  void SetUp() override {
    ControlRoundTripTest::SetUp();
    for (const int id : kToolBlockDialogs)
      if (!IsBlockDialogRegistered(id)) registeredHere_.push_back(id);
    for (const int id : kToolDialogs)
      if (!IsDialogRegistered(id)) registeredHereOnNucleus_.push_back(id);
    RegisterBlockToolDialogs();
    RegisterMatterBlockDialogs();
    BuildEveryKindLine();
    KeepBaseline(false);
  }
  void TearDown() override {
    QApplication::processEvents();
    // The later tests of the process meet the registry as it was: a dialog registered
    // here would open modally where they expect none.
    for (const int id : registeredHere_) RegisterBlockDialog(id, nullptr);
    for (const int id : registeredHereOnNucleus_) RegisterDialog(id, nullptr);
    ControlRoundTripTest::TearDown();
  }

  // The block of this kind in the line of every kind.
  static BLOCK& BlockOfKind(int kind) {
    BLOCK* block = gStripperBlock->Next();
    for (int k = kWedgeBlock; k < kind; ++k) block = block->Next();
    return *block;
  }

  std::vector<int> registeredHere_;
  std::vector<int> registeredHereOnNucleus_;
};

// The slit bounds and edges of the acceptances dialog, asked through the limit dialog.
TEST_F(BlockControlRoundTripTest, SlitLimitsAtTheirEnds) {
  struct Button {
    int id;
    int plane;
    bool bound;
    bool lower;
  };
  const Button buttons[] = {{6030, 0, true, true},  {6031, 0, true, false}, {6020, 0, false, true},
                            {6021, 0, false, false}, {6032, 1, true, true},  {6033, 1, true, false},
                            {6022, 1, false, true},  {6023, 1, false, false}};
  for (const Button& button : buttons) {
    ++controls_;
    for (double value : EndValues(SlitSettingRange(button.lower))) {
      Restore();
      BLOCK& dipole = BlockOfKind(kDipoleBlock);
      // Room for the value: the bounds at the range's ends, the slits separate.
      for (int plane = 0; plane < 2; ++plane) {
        SlitRange& slits = dipole.Plane(plane).slits;
        slits.SetEnabled(true);
        slits.SetSymmetric(false, kKeepAsGiven);
        slits.SetLowerBound(kSlitEdgeRange.lo, kKeepAsGiven);
        slits.SetUpperBound(kSlitEdgeRange.hi, kKeepAsGiven);
      }
      const std::string named = "slit button " + std::to_string(button.id) + " = " + Typed(value);
      TAccDlg dialog(nullptr, dipole);
      dialog.show();
      WhenModalShows<TAccLimitDlg>([value](TAccLimitDlg& limit) {
        TypeInto(limit, 6070, QString::fromStdString(Typed(value)));
        ClickControl(limit, kIdOk);
      });
      ClickControl(dialog, button.id);
      ClickControl(dialog, kIdOk);
      EXPECT_FALSE(dialog.isVisible()) << named;
      const SlitRange& slits = dipole.Plane(button.plane).slits;
      const double set = button.bound ? (button.lower ? slits.LowerBound() : slits.UpperBound())
                                      : (button.lower ? slits.Lower() : slits.Upper());
      EXPECT_EQ(set, value) << named;
      ExpectRoundTrip(named);
    }
  }
  // A value past the end is refused by the limit dialog.
  double value = 0;
  TAccLimitDlg dialog(nullptr, value, std::nullopt, std::nullopt, "Right limit", SlitSettingRange(false));
  dialog.show();
  TypeInto(dialog, 6070, "10000.01");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  dialog.reject();
  EXPECT_EQ(value, 0);
  Report("slit limits");
}

// The beam dialog in each length unit and each energy unit.
TEST_F(BlockControlRoundTripTest, BeamDialogInEachUnit) {
  const testing::SavedValues<decltype(gNuclideStateTable), decltype(gDiscoveryTable), decltype(gRateStateTable)>
      tables{gNuclideStateTable, gDiscoveryTable, gRateStateTable};
  AllocateChartTables();
  SetNuclideState(Celement(20, 28), kStateStable);  // the beam, 48Ca
  int result = 0;
  const auto open = [&result] {
    TBeamDlg(nullptr, *gProjectile, &gBeam, &gBeamOffset, 0, &result, false, kBeamFull).Execute();
  };
  WalkFields("beam (mm)", open);
  WalkFields(
      "beam (cm)", open, [](Dialog& dialog) { ClickControl(dialog, kCmRadio); },
      [](const CheckedField& field) { return field.range.unit == "cm"; });
  for (int unit = kTotalKinetic; unit <= kSourceVoltage; ++unit)
    WalkFields(
        "beam (energy unit " + std::to_string(unit) + ")", open,
        [unit](Dialog& dialog) { ClickControl(dialog, kFirstEnergyRadio + unit); },
        [](const CheckedField& field) { return field.id >= kFirstEnergyEdit && field.id < kFirstEnergyEdit + 5; });
  // 10000 mm is 1000 cm: a half-width past it is refused in cm.
  WhenModalShows<Dialog>([](Dialog& dialog) {
    ClickControl(dialog, kCmRadio);
    TypeInto(dialog, kFirstBeamValue, "1000.1");
    ClickControl(dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible());
  });
  open();
  Report("beam dialog");
}

// The cells of the fast-editing table: slit edges, aperture bounds and angular acceptances of a dipole.
TEST_F(BlockControlRoundTripTest, FastEditingCellsAtTheirEnds) {
  const auto prepare = [] {
    BlockOfKind(kFaradayCupBlock).SetEnabled(false);  // the table ends at a Faraday cup
    BLOCK& dipole = BlockOfKind(kDipoleBlock);
    for (int plane = 0; plane < 2; ++plane) {
      SlitRange& slits = dipole.Plane(plane).slits;
      slits.SetEnabled(true);
      slits.SetBoundsEnabled(true);
      slits.SetSymmetric(false, kKeepAsGiven);
      slits.SetLowerBound(kSlitEdgeRange.lo, kKeepAsGiven);
      slits.SetUpperBound(kSlitEdgeRange.hi, kKeepAsGiven);
      dipole.Plane(plane).acceptanceInUse = true;
    }
  };
  for (int id = kFastSlitFirst; id <= kFastAngleY; ++id) {
    ++controls_;
    Restore();
    prepare();
    TSetupQuadDlg probe(nullptr);
    const QuantityRange range = probe.NumberFields().at(id).range;
    probe.reject();
    for (double value : EndValues(range)) {
      Restore();
      prepare();
      const std::vector<BLOCK*> rows = FastTableBlocks();
      const int row = static_cast<int>(std::find(rows.begin(), rows.end(), &BlockOfKind(kDipoleBlock)) - rows.begin());
      ASSERT_LT(row, static_cast<int>(rows.size()));
      const std::string named = "fast cell " + std::to_string(id) + " = " + Typed(value);
      TSetupQuadDlg dialog(nullptr);
      dialog.show();
      dialog.SelectRow(row);
      TypeInto(dialog, id, QString::fromStdString(Typed(value)));
      LeaveField(dialog, id);
      ClickControl(dialog, kIdOk);
      EXPECT_FALSE(dialog.isVisible()) << named;
      dialog.reject();
      ExpectRoundTrip(named);
    }
  }
  Report("fast-editing cells");
}

// The first-order matrix cells of a block in mm and in cm: x|x, x|a and a|x,
// whose ranges in cm are those of mm, a tenth and ten times.
TEST_F(BlockControlRoundTripTest, MatrixCellsInEachUnit) {
  const auto open = [] { RunRegisteredBlockDialog(kBlockOpticMatrixDialog, nullptr, BlockOfKind(kDipoleBlock)); };
  const auto representative = [](const CheckedField& field) {
    for (int cell : {TMatrixBaseDlg::CellId(0, kX, kX), TMatrixBaseDlg::CellId(0, kX, kA),
                     TMatrixBaseDlg::CellId(0, kA, kX)})
      if (field.id == cell) return true;
    return false;
  };
  WalkFields("matrix (mm)", open, {}, representative);
  WalkFields("matrix (cm)", open, [](Dialog& dialog) { ClickControl(dialog, kCentimetreRadio); }, representative);
  Report("matrix cells");
}

// A linked COSY map whose coefficients reach the end of the range in mm and mrad.
TEST_F(BlockControlRoundTripTest, CosyMapAtItsLargestCoefficient) {
  std::ofstream(folder_ / "files" / "largest.txt")
      << " 1e20 1e18 0 0 -1e20 100000\n 1e19 1 0 0 1e19 010000\n 0 0 1 -1e17 0 001000\n 0 0 1e19 1 0 000100\n"
         " 0 0 0 0 1 000010\n 1e19 1e20 0 0 1e19 000001\n 1e20 0 0 0 0 200000\n 0 0 0 1e20 0 000011\n";
  auto& dipole = static_cast<BLOCK_Optic&>(BlockOfKind(kDipoleBlock));
  dipole.SetMatrixFileName("largest.txt");
  std::string fault;
  ASSERT_EQ(ReloadLinkedMap(dipole, &fault), 8) << fault;
  RecalculateOptics();
  ++controls_;
  ExpectRoundTrip("COSY map at 1e20 in mm and mrad");
  Report("COSY map");
}

// The thickness of the target (which the ISOL mode sets to 0), a wedge and a material block (which
// a new line holds at 0), at each end and one step inside.
TEST_F(BlockControlRoundTripTest, MatterBlockFieldsAtTheirEnds) {
  const auto thickness = [](const CheckedField& field) { return field.name == "Thickness"; };
  WalkFields(
      "target", [] { TTargetDlg(nullptr, *gTargetBlock, kMaterialFull).Execute(); }, {}, thickness);
  for (const int kind : {kWedgeBlock, kMaterialBlock})
    WalkFields(
        "matter block " + std::to_string(kind), [kind] { RunBlockDialog(nullptr, BlockOfKind(kind)); }, {}, thickness);
  Report("matter blocks");
}

// The electrostatic dipole's gap, radius, angle and rows: a changed radius or angle
// rebuilds the matrices on OK, as reopening does. Its field, rigidity and Brho, each typed
// in its row, over the least radius, where the ends of each give a rigidity in range.
TEST_F(BlockControlRoundTripTest, ElectrostaticDipoleFieldsAtTheirEnds) {
  const auto open = [] { RunBlockDialog(nullptr, BlockOfKind(kElecDipBlock)); };
  const std::vector<std::string> rows = {"Electric field", "Value", "Electric rigidity", "Brho"};
  WalkFields("electrostatic dipole", open, {}, [this, &rows](const CheckedField& field) {
    // The voltage's row takes any number: its field is the voltage over the gap.
    if (field.name == "Value") leftOut_.push_back("electrostatic dipole voltage (its field follows the gap)");
    return field.id != kTweakCell && std::find(rows.begin(), rows.end(), field.name) == rows.end();
  });
  for (const int row : {0, 2, 3})
    WalkFields(
        "electrostatic dipole", open,
        [row](Dialog& dialog) {
          ClickControl(dialog, kTunedSelectorFirst + row);
          TypeInto(dialog, kRadiusCell, QString::fromStdString(Typed(kBendRadiusRange.lo)));
        },
        [&rows, row](const CheckedField& field) { return field.name == rows[row]; });
  Report("electrostatic dipole");
}

// The radius of each bend at the ends of its range, the bend's angle typed 0 first (a bend without
// field, as the transport import makes one), so that OK takes the largest radius.
TEST_F(BlockControlRoundTripTest, BendRadiusAtItsEnds) {
  for (const int kind : {kDipoleBlock, kGasFSBlock, kElecDipBlock})
    WalkFields(
        std::string(gBlockKindKeywords[kind]) + " without bend", [kind] { RunBlockDialog(nullptr, BlockOfKind(kind)); },
        [](Dialog& dialog) { TypeInto(dialog, kAngleCell, "0"); },
        [](const CheckedField& field) { return field.id == kRadiusCell; });
  EXPECT_EQ(controls_, 3);
  EXPECT_EQ(refusedAtOk_, std::vector<std::string>{});
  Report("bend radii");
}

// The wedge's retuning reaches the blocks behind the Faraday cup, which stops the setting fragment:
// whichever field the Wien filter keeps, the line saved reopens equal. The electrostatic dipole
// rebuilds its matrices with its rigidity, as opening the document does.
TEST_F(BlockControlRoundTripTest, BlocksBehindTheCupRetunedFromTheWedge) {
  for (const int keep : {kKeepElectric, kKeepMagnetic, kKeepDispersion}) {
    Restore();
    auto& wien = static_cast<BLOCK_Wien&>(BlockOfKind(kWienBlock));
    wien.SetKeepMode(keep);
    static_cast<BLOCK_Optic&>(BlockOfKind(kElecDipBlock)).SetCalculateAuto(1);
    const std::string named = "retuned behind the cup, the Wien filter keeping " + std::to_string(keep);
    const bool closed =
        WithModal([] { RunBlockDialog(nullptr, BlockOfKind(kWedgeBlock)); },
                  std::function<void(Dialog&)>([](Dialog& dialog) { ClickControl(dialog, kRetuneButton); }));
    EXPECT_TRUE(closed) << named;
    EXPECT_GE(wien.ElectricField(), kWienFieldRange.lo) << named;
    ExpectRoundTrip(named);
  }
}

// The matrix dialog of a block whose matrices the document does not keep (each
// opening builds them from its settings, or its part holds none) takes nothing
// typed: what it closes with on OK reopens equal.
TEST_F(BlockControlRoundTripTest, MatricesTheDocumentDoesNotKeepTakeNoEdit) {
  constexpr int kImportLinkButton = 1393, kSecondOrderRadio = 1522, kKindText = 1276;
  for (const int kind : {kElecDipBlock, kRFbuncherBlock, kShiftBlock, kDelayBlock, kFitBlock}) {
    Restore();
    auto& block = static_cast<BLOCK_Optic&>(BlockOfKind(kind));
    const OPTICAL_MATRIX before = block.OwnMatrix();
    const std::string named = std::string(gBlockKindKeywords[kind]) + " matrix (x|a) typed";
    const bool closed = WithModal(
        [&block] { RunRegisteredBlockDialog(kBlockOpticMatrixDialog, nullptr, block); },
        std::function<void(Dialog&)>([&](Dialog& dialog) {
          const int cell = TMatrixBaseDlg::CellId(0, kX, kA);
          EXPECT_TRUE(testing_support::FindControl<QLineEdit>(dialog, cell)->isReadOnly()) << named;
          EXPECT_FALSE(testing_support::FindById(dialog, kImportLinkButton)->isVisibleTo(&dialog)) << named;
          EXPECT_FALSE(testing_support::FindById(dialog, kSecondOrderRadio)->isEnabled()) << named;
          EXPECT_NE(dialog.Text(kKindText).find("read only"), std::string::npos) << named;
          TypeInto(dialog, cell, "123");
          LeaveField(dialog, cell);
        }));
    EXPECT_TRUE(closed) << named;
    for (int i = 0; i < kPhaseSpaceSize; ++i)
      for (int j = 0; j < kPhaseSpaceSize; ++j) EXPECT_EQ(block.OwnMatrix()(i, j), before(i, j)) << named;
    ExpectRoundTrip(named);
  }
}

// The compensating dipole's inclination with the ends of its range, typed together
// so that OK takes them, and its half lengths alone.
TEST_F(BlockControlRoundTripTest, CompensatingDipoleInclinationAndRange) {
  const auto open = [] { RunBlockDialog(nullptr, BlockOfKind(kCompDipBlock)); };
  const std::vector<double> ends = EndValues(kInclinationRange);
  ASSERT_EQ(ends.size(), 2u);
  const double lo = ends[0], hi = ends[1];
  struct Case {
    double minimum, maximum, inclination;
    double keptMinimum, keptMaximum;  // an empty range is widened by one degree inside the range
  };
  const Case cases[] = {
      {lo, hi, lo, lo, hi},         {lo, hi, hi, lo, hi},         {hi, lo, 0, lo, hi},
      {lo, lo, lo, lo, lo + 1},     {hi, hi, hi, hi - 1, hi},
  };
  for (const Case& c : cases) {
    ++controls_;
    Restore();
    const std::string named = "compensating dipole " + Typed(c.minimum) + " <= " + Typed(c.inclination) +
                              " <= " + Typed(c.maximum);
    const bool closed = WithModal(open, std::function<void(Dialog&)>([&c](Dialog& dialog) {
                                    for (const auto& [id, value] : {std::pair{kMinimumAngleCell, c.minimum},
                                                                    std::pair{kMaximumAngleCell, c.maximum},
                                                                    std::pair{kInclinationCell, c.inclination}})
                                      TypeInto(dialog, id, QString::fromStdString(Typed(value)));
                                  }));
    EXPECT_TRUE(closed) << named;
    const auto& d6 = static_cast<const BLOCK_D6&>(BlockOfKind(kCompDipBlock));
    EXPECT_EQ(d6.inclination, c.inclination) << named;
    EXPECT_DOUBLE_EQ(d6.minAngle, c.keptMinimum) << named;
    EXPECT_DOUBLE_EQ(d6.maxAngle, c.keptMaximum) << named;
    ExpectRoundTrip(named);
  }
  // Past the end of the range, each of the three is refused by its field.
  for (const int id : {kMinimumAngleCell, kMaximumAngleCell, kInclinationCell}) {
    WhenModalShows<Dialog>([id](Dialog& dialog) {
      TypeInto(dialog, id, "90");
      LeaveField(dialog, id);
      EXPECT_FALSE(dialog.FieldNumber(id).has_value()) << id;
      ClickControl(dialog, kIdCancel);
    });
    open();
  }
  WalkFields("compensating dipole", open, {}, [](const CheckedField& field) {
    return field.id == kFirstHalfCell || field.id == kSecondHalfCell;
  });
  Report("compensating dipole");
}

// The acceptances of a new RF separator, which uses the vertical plane only: its
// half angle at each end, OK taking the shape the block has.
TEST_F(BlockControlRoundTripTest, RfSeparatorAcceptanceAtItsEnds) {
  WalkFields("RF separator acceptances",
             [] { RunRegisteredBlockDialog(kAcceptancesDialog, nullptr, BlockOfKind(kRFseparBlock)); });
  EXPECT_EQ(controls_, 1);
  Report("RF separator acceptances");
}

// The general settings of a section Wien filter, which shows every field: the length, the
// drawn quadrupoles and the element ratio.
TEST_F(BlockControlRoundTripTest, BlockSettingsAtTheirEnds) {
  WalkFields("block settings", [] { RunRegisteredBlockDialog(kBlockSettingsDialog, nullptr, BlockOfKind(kWienBlock)); });
  EXPECT_EQ(controls_, 4);
  Report("block settings");
}

// The buncher's distances and gap, whose sum makes the block's length, all at the upper end of
// their range; a step past it is refused by each cell.
TEST_F(BlockControlRoundTripTest, BuncherDistancesAtTheirUpperEnd) {
  const int cells[] = {kBeforeCell, kMiddleCell, kAfterCell};
  const std::string end = Typed(kBlockPartLengthRange.hi);
  const bool closed = WithModal([] { RunBlockDialog(nullptr, BlockOfKind(kRFbuncherBlock)); },
                                std::function<void(Dialog&)>([&](Dialog& dialog) {
                                  for (const int id : cells) {
                                    TypeInto(dialog, id, QString::fromStdString(Typed(kBlockPartLengthRange.hi * 1.001)));
                                    LeaveField(dialog, id);
                                    EXPECT_FALSE(dialog.FieldNumber(id).has_value()) << id;
                                    TypeInto(dialog, id, QString::fromStdString(end));
                                    LeaveField(dialog, id);
                                  }
                                }));
  EXPECT_TRUE(closed);
  EXPECT_EQ(BlockOfKind(kRFbuncherBlock).GetLength(true), 3 * kBlockPartLengthRange.hi);
  controls_ = 3;
  ExpectRoundTrip("buncher distances and gap = " + end);
  Report("buncher distances");
}

// Every cell of the Wien filter's and the buncher's dialogs: lengths, the length ratio, the
// dispersion coefficient, the transit time factor, the RF cells and the tuned rows; the filter's
// length, which an element takes, and the buncher's own RF frequency. Where OK refuses an end
// because the fields or dispersion the block derives from it lie outside their keys' range, the
// refusal is noted and the dialog cancelled.
TEST_F(BlockControlRoundTripTest, WienFilterAndBuncherCellsAtTheirEnds) {
  const auto open = [](int kind) { return [kind] { RunBlockDialog(nullptr, BlockOfKind(kind)); }; };
  for (const int kind : {kWienBlock, kRFbuncherBlock}) WalkFields(gBlockKindKeywords[kind], open(kind));
  WalkFields(
      "Wien element", open(kWienBlock), [](Dialog& dialog) { ClickControl(dialog, kElementRadio); },
      [](const CheckedField& field) { return field.id == kFilterLengthCell; });
  WalkFields(
      "RFbuncher manual RF", open(kRFbuncherBlock), [](Dialog& dialog) { ClickControl(dialog, kManualRfRadio); },
      [](const CheckedField& field) { return field.id == kManualRfCell; });
  Report("Wien filter and buncher");
}

// The cells of the block selected in the spectrometer design: a drift's length.
TEST_F(BlockControlRoundTripTest, SpectrometerDesignCellsAtTheirEnds) {
  const int driftRow = 2 + kDriftBlock - kWedgeBlock;  // after the target and the stripper
  WalkFields(
      "spectrometer design", [] { TSpectrometerDlg(nullptr).Execute(); },
      [driftRow](Dialog& dialog) {
        auto* list = testing_support::FindControl<QTreeWidget>(dialog, kBlockList);
        list->setCurrentItem(list->topLevelItem(driftRow));
      });
  Report("spectrometer design");
}

}  // namespace
}  // namespace zefa::ui
