/*
 * Checks the dialogs for drift-based lenses, namely magnetic multipoles, the electric quadrupole,
 * the drift type, the effective length and the field calibration, together with the calibration
 * table behind them. The tests build a drift with fixed numbers, edit it through a dialog and
 * compare the block, the messages and the enabled buttons. Edits change the block at once, while
 * its matrix changes only on calculation, so several tests watch how a dialog treats the gap
 * between the two. Answers to questions are queued before the click that asks, because the
 * question is raised during that click.
 */
#include "editors/blocks/lens_dialogs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "beamline/drift_block.h"
#include "editors/blocks/block_dialogs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/drift_dialog.h"
#include "editors/blocks/multipole_field_dialogs.h"
#include "editors/blocks/tests/block_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing::kExampleCalibration;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

// A drift where the setting nucleus has a fixed momentum (MeV/c).
class FixedMomentumDrift : public BLOCK_Drift {
 public:
  FixedMomentumDrift() : BLOCK_Drift("Q1", nullptr) {}
  // The arguments are ignored, so whatever the block derives from the momentum does not depend on
  // the setting or the isotope under test.
  double Momentum(const Creglage&, double, int) override { return 3000; }
};

class LensDialogsTest : public BlockDialogTest {
 protected:
  // The tests count on these numbers: a length of 0.5 m, a quadrupole with 5 cm aperture and 4 kG,
  // a sextupole field of 1 and a rigidity of 2 to which the fields belong.
  BLOCK_Drift* Lens(int type) {
    auto* drift = new FixedMomentumDrift;
    drift->SetLength(0.5);
    drift->SetDriftType(type);
    drift->SetQuadrupole(5, 4);
    drift->SetSextupole(6, 1);
    drift->SetVoltage(20);
    drift->SetCorrespondingRigidity(2);
    return drift;
  }
  // Asks whether the control is hidden within the dialog, whatever the state of the window itself.
  static bool Shown(QWidget& dialog, int id) { return FindById(dialog, id)->isVisibleTo(&dialog); }
  static bool Enabled(QWidget& dialog, int id) { return FindById(dialog, id)->isEnabled(); }
  // A click on the radio button's own text, however wide its cell.
  static void Choose(QWidget& dialog, int id) { FindControl<QRadioButton>(dialog, id)->click(); }
  static QString ButtonText(QWidget& dialog, int id) { return FindControl<QPushButton>(dialog, id)->text(); }
};

// Current, field (kG).
const std::vector<std::string> kQuadCalibration = {"2 5", "0 0", "10 1", "20 2", "30 3", "40 4"};

// A table file starts with a header, here "2 5", followed by five rows. A loaded file leaves the
// state at 2 or 3, a malformed one at 1, and 0 means that there is no table.
TEST_F(LensDialogsTest, CalibrationTableStatesAndSignedInterpolation) {
  CalibrationTable table;
  ASSERT_EQ(table.Read(WriteFile("two.cal", kQuadCalibration)), CalibrationStatus::kLoaded);
  EXPECT_EQ(table.State(), 2);
  ASSERT_EQ(table.Read(WriteFile("three.cal", kExampleCalibration)), CalibrationStatus::kLoaded);
  EXPECT_EQ(table.State(), 3);
  // One cell that is not a number is enough to reject the whole file, and the state drops from 3
  // to 1, so the earlier table no longer counts.
  EXPECT_EQ(table.Read(WriteFile("bad.cal", {"2 5", "0 0", "10 x", "20 2", "30 3", "40 4"})),
            CalibrationStatus::kBadFormat);
  EXPECT_EQ(table.State(), 1);

  BLOCK_Drift* drift = Lens(kMagneticMultipole);
  // The files named here were written by the reads above, except none.cal, which must not exist.
  // The result 1 goes with the states 0, 2 and 3 alike, so it takes State() to tell whether a
  // table is there.
  const struct {
    const char* file;
    int result;
    int state;
    const char* message;
  } loads[] = {
      {"", 1, 0, nullptr},
      {"two.cal", 1, 2, nullptr},
      {"three.cal", 1, 3, nullptr},
      {"bad.cal", -2, 1, "Bad format!\n"},
      {"none.cal", -1, 0, "Calibration file is absent!"},
  };
  for (const auto& c : loads) {
    drift->SetCalibrationFile(c.file);
    // The count is taken before each load, so one failing load may add exactly one message and a
    // good one none.
    const std::size_t before = Messages().size();
    EXPECT_EQ(table.Load(*drift, true), c.result) << c.file;
    EXPECT_EQ(table.State(), c.state) << c.file;
    EXPECT_EQ(Messages().size(), before + (c.message != nullptr ? 1 : 0)) << c.file;
    if (c.message != nullptr) {
      EXPECT_EQ(Messages().back().text.rfind(c.message, 0), 0u) << Messages().back().text;
    }
    // With false as the second argument the outcome is the same but no message appears.
    EXPECT_EQ(table.Load(*drift, false), c.result) << c.file;
    EXPECT_EQ(Messages().size(), before + (c.message != nullptr ? 1 : 0)) << "silent " << c.file;
  }
  EXPECT_EQ(table.Interpolate(kCalibrationField, kCalibrationCurrent, 2), 0);  // no table

  drift->SetCalibrationFile("two.cal");
  ASSERT_EQ(table.Load(*drift, false), 1);
  // The first column is the one wanted, the second the one given. A field of 2.5 lies halfway
  // between the rows "20 2" and "30 3", which gives 20 + 0.5 * 10 = 25 A.
  EXPECT_NEAR(table.Interpolate(kCalibrationField, kCalibrationCurrent, 2.5), 25, 1e-12);
  // The table holds positive values only; a negative field is looked up by its size and the sign
  // is put back.
  EXPECT_NEAR(table.Interpolate(kCalibrationField, kCalibrationCurrent, -2.5), -25, 1e-12);
  // Beyond the last row the final slope goes on: 40 + 10 * (5 - 4) = 50.
  EXPECT_NEAR(table.Interpolate(kCalibrationField, kCalibrationCurrent, 5), 50, 1e-12);  // extrapolated
  EXPECT_NEAR(table.Interpolate(kCalibrationCurrent, kCalibrationField, 35), 3.5, 1e-12);
}

TEST_F(LensDialogsTest, CalculatedEffectiveLengthAddsTheApertureTimesTheCoefficient) {
  BLOCK_Drift* drift = Lens(kMagneticMultipole);
  drift->SetEffectiveLengthMode(kCalculatedLength);
  drift->SetEffectiveLengthCoefficient(0.5);
  // The mode and the coefficient have to be set before this call, which works out the length from
  // them: 0.5 m + 0.05 m * 0.5 = 0.525 m.
  drift->UpdateEffectiveLength();
  EXPECT_NEAR(drift->EffectiveLength(), 0.5 + 0.05 * 0.5, 1e-12);  // a = 5 cm
  EXPECT_EQ(EffectiveLengthModeText(*drift, false), "Calc [c=0.50]");
  EXPECT_EQ(EffectiveLengthModeText(*drift, true), "calc [c=0.50]");
}

// Limits typed in the wrong order, 7 as lower and -3 as upper, are stored as -3 and 7. Any later
// code may therefore rely on lower not exceeding upper.
TEST_F(LensDialogsTest, MultipoleEditsStoreOrderedBoundsAndAskBeforeLeaving) {
  BLOCK_Drift* drift = Lens(kMagneticMultipole);
  TMultipoleDlg dialog(nullptr, *drift);
  dialog.show();
  EXPECT_TRUE(Enabled(dialog, kLensCalculateButton));  // allowed at once
  EXPECT_FALSE(Shown(dialog, kLensRecalculateNote));
  EXPECT_EQ(FindControl<QLabel>(dialog, kLensMagnetCurrentText)->text(), "no calibration file");
  ClickControl(dialog, kLensFitUseFirst);
  ClickControl(dialog, kLensFitBoundsFirst);
  TypeInto(dialog, kLensLowerFirst, "7");
  TypeInto(dialog, kLensUpperFirst, "-3");
  // The new field no longer matches the matrix, and the note to recalculate appears.
  TypeInto(dialog, kLensFieldCell, "6");
  EXPECT_TRUE(Enabled(dialog, kLensCalculateButton));
  EXPECT_TRUE(Shown(dialog, kLensRecalculateNote));
  EXPECT_EQ(drift->FieldFit().lower, -3);
  EXPECT_EQ(drift->FieldFit().upper, 7);
  EXPECT_EQ(drift->QuadrupoleField(), 6);

  // Answering No does not discard anything: the dialog stays open and still shows the edited
  // field.
  user_.Channel().QueueAnswer(kIdNo);
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(Messages().back().caption, "Recalculate?");
  EXPECT_EQ(Messages().back().text,
            "Some dialog cells have been edited, but the matrix was not recalculated.\nDo you want to recalculate?");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(CellText(dialog, kLensFieldCell), "6");
}

// Fields are scaled by the ratio of the current rigidity to the stored one, which is 2. If the
// current one were 3, the 4 kG would become 6 kG. The stored rigidity then moves to the current
// value, so that a second press would change nothing.
TEST_F(LensDialogsTest, MultipoleRescalesFieldsToTheCurrentRigidity) {
  BLOCK_Drift* drift = Lens(kMagneticMultipole);
  const double current = drift->MainField();
  TMultipoleDlg dialog(nullptr, *drift);
  dialog.show();
  ClickControl(dialog, kLensRescaleButton);
  // As the cells show them, to five decimals.
  EXPECT_NEAR(drift->QuadrupoleField(), 4 * current / 2, 1e-5);
  EXPECT_NEAR(drift->SextupoleField(), 1 * current / 2, 1e-5);
  EXPECT_NEAR(drift->CorrespondingRigidity(), current, 1e-5);
  EXPECT_TRUE(Shown(dialog, kLensRecalculateNote));

  // A rigidity of 0 cannot be the divisor of the ratio, so the request is refused and the field
  // must stay exactly as it was.
  TypeInto(dialog, kLensFixedRigidityCell, "0");
  const double field = drift->QuadrupoleField();
  ClickControl(dialog, kLensRescaleButton);
  EXPECT_EQ(Messages().back().caption, "Check cells!");
  EXPECT_EQ(drift->QuadrupoleField(), field);
}

TEST_F(LensDialogsTest, MultipoleCancelAfterCalculationRestoresCellsAndMatrices) {
  BLOCK_Drift* drift = Lens(kMagneticMultipole);
  // A copy by value, taken before the dialog opens, since the block's own matrix is about to be
  // replaced.
  const OPTICAL_MATRIX before = drift->OwnMatrix();
  TMultipoleDlg dialog(nullptr, *drift);
  dialog.show();
  TypeInto(dialog, kLensFieldCell, "9");
  TypeInto(dialog, kLensLengthCell, "0.8");
  ClickControl(dialog, kLensCalculateButton);
  EXPECT_FALSE(Enabled(dialog, kLensCalculateButton));
  // Calculating also ties the fields to the present rigidity, so the cell moves from 2 to that
  // value.
  EXPECT_EQ(CellText(dialog, kLensFixedRigidityCell), TidyNumber("%.5f", drift->MainField()));
  EXPECT_GT(drift->MainField(), 0.1);
  // Without a real change here, the comparison after Cancel would prove nothing.
  EXPECT_NE(drift->OwnMatrix()(0, 0), before(0, 0));
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(drift->QuadrupoleField(), 4);
  EXPECT_EQ(drift->GetLength(true), 0.5);
  EXPECT_EQ(drift->CorrespondingRigidity(), 2);
  // The elements are compared exactly, so even a rounding difference from a fresh calculation
  // would fail.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(drift->OwnMatrix()(i, j), before(i, j)) << i << j;
  for (const auto& message : Messages()) EXPECT_NE(message.caption, "Check the matrix!");
}

// A matrix linked to a file cannot come from the cells, so calculation is disabled and a different
// note is shown. The setting to keep the field is dropped as soon as the dialog opens.
TEST_F(LensDialogsTest, LinkedMultipoleCannotBeRecalculated) {
  BLOCK_Drift* drift = Lens(kMagneticMultipole);
  drift->SetMatrixFileName("map.txt");
  drift->SetCalculateAuto(kKeepField);
  TMultipoleDlg dialog(nullptr, *drift);
  dialog.show();
  EXPECT_FALSE(Enabled(dialog, kLensCalculateButton));
  EXPECT_FALSE(Enabled(dialog, kLensSecondOrderCheck));
  EXPECT_TRUE(Shown(dialog, kLensLinkedNote));
  EXPECT_FALSE(Shown(dialog, kLensRecalculateNote));
  EXPECT_EQ(drift->CalculateAuto(), kKeepNothing);
  TypeInto(dialog, kLensFieldCell, "6");
  const std::size_t before = Messages().size();
  // The field was edited, yet OK closes without asking, because a linked matrix offers nothing to
  // recalculate.
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Messages().size(), before);
}

TEST_F(LensDialogsTest, MultipoleShowsTheCurrentOfTheCalibration) {
  BLOCK_Drift* drift = Lens(kMagneticMultipole);
  // The file has to exist before the dialog opens, as the current is shown from the start. The
  // field of -2.5 kG gives -25 A.
  WriteFile("quad.cal", kQuadCalibration);
  drift->SetCalibrationFile("quad.cal");
  drift->SetQuadrupole(5, -2.5);
  TMultipoleDlg dialog(nullptr, *drift);
  dialog.show();
  EXPECT_EQ(FindControl<QLabel>(dialog, kLensMagnetCurrentText)->text(), "-25.00 A");
}

TEST_F(LensDialogsTest, FieldCalibrationConvertsAndReturnsTheField) {
  BLOCK_Drift* drift = Lens(kMagneticMultipole);
  WriteFile("quad.cal", kQuadCalibration);
  drift->SetCalibrationFile("quad.cal");
  double field = 2.5;
  // The dialog works on the caller's variable, which must outlive it and receives the result on
  // OK.
  TQuadCalibr dialog(nullptr, *drift, field);
  dialog.show();
  EXPECT_EQ(CellText(dialog, kCalibrCurrentCell), "25");
  TypeInto(dialog, kCalibrCurrentCell, "99");  // not the selected row: snaps back
  EXPECT_EQ(CellText(dialog, kCalibrCurrentCell), "25");
  // Selecting the current makes its cell the input and the field the derived value, the reverse of
  // the state at opening.
  ClickControl(dialog, kCalibrCurrentRadio);
  TypeInto(dialog, kCalibrCurrentCell, "35");
  EXPECT_EQ(CellText(dialog, kCalibrFieldCell), "3.5");
  ClickControl(dialog, kIdOk);
  EXPECT_DOUBLE_EQ(field, 3.5);
}

TEST_F(LensDialogsTest, ElectricQuadrupoleStoresJoulePerCoulombAndFirstOrderOnly) {
  // The second-order flag is set on purpose: Cancel must leave it at 1, while OK with a
  // calculation must clear it.
  BLOCK_Drift* drift = Lens(kElectricQuadrupole);
  drift->SetSecondOrderFlag(1);
  drift->SetEffectiveLengthMode(kCalculatedLength);
  drift->SetEffectiveLengthCoefficient(0.5);
  {
    TEQuadDlg dialog(nullptr, *drift);
    dialog.show();
    EXPECT_FALSE(Enabled(dialog, kLensSecondOrderCheck));
    EXPECT_TRUE(ButtonText(dialog, kLensEffectiveLengthButton).contains("calc [c=0.50]"));
    TypeInto(dialog, kLensFixedRigidityCell, "2.5");
    // The cell counts in millions of J/C, so 2.5 is stored as 2500000.
    EXPECT_DOUBLE_EQ(drift->CorrespondingElectricRigidity(), 2500000);
    ClickControl(dialog, kIdCancel);
    EXPECT_EQ(drift->SecondOrderFlag(), 1);
  }
  {
    // A plain OK keeps what the cells show rounded.
    drift->SetCorrespondingElectricRigidity(0.01);
    TEQuadDlg dialog(nullptr, *drift);
    dialog.show();
    // 0.01 J/C is 1e-8 in the unit of the cell and shows as 0. OK must not write this rounded zero
    // back over the stored value.
    EXPECT_EQ(CellText(dialog, kLensFixedRigidityCell), "0");
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(drift->CorrespondingElectricRigidity(), 0.01);
  }
  TEQuadDlg dialog(nullptr, *drift);
  dialog.show();
  TypeInto(dialog, kLensFixedRigidityCell, "2.5");
  // This time a cell was edited, so OK asks first; Yes recalculates and lets the dialog close.
  user_.Channel().QueueAnswer(kIdYes);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(drift->SecondOrderFlag(), 0);
}

TEST_F(LensDialogsTest, DriftTypeChangeAsksBeforeOkAndCancelRestores) {
  BLOCK_Drift* drift = Lens(kStandardDrift);
  // The length term of the matrix serves as a marker that Cancel also restores the matrix of the
  // original type.
  const double standard = drift->OwnMatrix()(0, 1);
  {
    TDriftDlg dialog(nullptr, *drift);
    dialog.show();
    EXPECT_TRUE(Enabled(dialog, kDriftCalculateButton));
    EXPECT_FALSE(Enabled(dialog, kDriftMultipoleButton));
    EXPECT_FALSE(Enabled(dialog, kDriftElectricQuadButton));
    EXPECT_FALSE(Enabled(dialog, kDriftShowFirst + 3));
    // The radio buttons are numbered in the order of the drift types, so the type itself is the
    // offset.
    Choose(dialog, kDriftTypeFirst + int{kMagneticMultipole});
    EXPECT_EQ(drift->DriftType(), kMagneticMultipole);
    EXPECT_TRUE(Enabled(dialog, kDriftMultipoleButton));
    // Calculate belongs to the plain drift; for a lens, the button of its own dialog takes over.
    EXPECT_FALSE(Enabled(dialog, kDriftCalculateButton));
    // Both answers mean staying in the dialog, so the loop can press OK twice on the same one.
    for (int answer : {kIdNo, kIdCancel}) {
      user_.Channel().QueueAnswer(answer);
      ClickControl(dialog, kIdOk);
      EXPECT_EQ(Messages().back().caption, "Quit the dialog?");
      EXPECT_TRUE(dialog.isVisible());
    }
    ClickControl(dialog, kIdCancel);
    EXPECT_EQ(drift->DriftType(), kStandardDrift);
    EXPECT_EQ(drift->OwnMatrix()(0, 1), standard);
  }
  TDriftDlg dialog(nullptr, *drift);
  dialog.show();
  Choose(dialog, kDriftTypeFirst + int{kBeamlineDrift});
  user_.Channel().QueueAnswer(kIdYes);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(drift->DriftType(), kBeamlineDrift);
  EXPECT_EQ(BlockDialogResource(kDriftBlock), kDriftDialog);
}

TEST_F(LensDialogsTest, LensDialogsRender) {
  BLOCK_Drift* drift = Lens(kMagneticMultipole);
  // All four dialogs are created on the same drift before the first is shown. The loop owns them
  // and deletes each after its rendering.
  const std::pair<Dialog*, const char*> dialogs[] = {
      {new TMultipoleDlg(nullptr, *drift), "multipole"},
      {new TEQuadDlg(nullptr, *drift), "electrostatic_quadrupole"},
      {new TDriftDlg(nullptr, *drift), "drift"},
      {new TQuadEffLen(nullptr, *drift), "effective_length"},
  };
  for (const auto& [dialog, name] : dialogs) {
    dialog->show();
    testing_support::SaveRenderings(*dialog, name);
    EXPECT_FALSE(testing_support::Render(*dialog, 2).isNull()) << name;
    delete dialog;
  }
  double field = 1;
  // This dialog needs a variable to write to, so it is built apart from the others.
  TQuadCalibr calibration(nullptr, *drift, field);
  calibration.show();
  testing_support::SaveRenderings(calibration, "field_calibration");
}

}  // namespace
}  // namespace zefa::ui
