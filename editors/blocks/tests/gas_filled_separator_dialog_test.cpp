/*
 * Checks that the dialog of the gas-filled separator keeps the gas data, the charge used for
 * tuning and the visible controls consistent. Values typed into cells go straight into the block,
 * and the tests compare the block with the derived fields shown beside them. The global charge
 * state option decides whether tuning with the block charge can be chosen, so the tests that
 * depend on it set it before they build the dialog. Cancel has to undo edits that the block has
 * already taken.
 */
#include "editors/blocks/gas_filled_separator_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "beamline/gas_filled_separator_block.h"
#include "editors/blocks/tests/block_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

class GasFilledSeparatorDialogTest : public BlockDialogTest {
 protected:
  // An angle of 57.29578 degrees is 1 rad, so the arc in metres equals the radius, 2 m. With the
  // automatic length on, the gas length follows this arc and not the separate length of 3.
  BLOCK_GFS* Separator() {
    auto* separator = static_cast<BLOCK_GFS*>(Add(kGasFSBlock, "GFS"));
    separator->SetRadius(2);
    separator->SetAngle(57.29578);
    separator->SetLength(3);
    separator->SetField(2);
    separator->SetAutomaticLength(true);
    return separator;
  }
  static std::string FieldText(QWidget& dialog, int id) { return FindControl<QLabel>(dialog, id)->text().toStdString(); }
};

TEST_F(GasFilledSeparatorDialogTest, DensityInMilligramsAndPressureGiveTheGasThickness) {
  BLOCK_GFS* separator = Separator();
  TGNSDlg dialog(nullptr, *separator);
  dialog.show();
  // The cell is in mg/cm3 while the block stores g/cm3, hence the factor of 1000 between the two
  // numbers.
  TypeInto(dialog, kDensityCell, "0.166");
  EXPECT_DOUBLE_EQ(separator->DensityAt760(), 0.000166);
  TypeInto(dialog, kPressureCell, "1.0");
  EXPECT_NEAR(separator->GetDensity(), 0.000166 / 760, 1e-12);  // 2.184e-7 g/cm3
  EXPECT_EQ(CellText(dialog, kGasLengthCell), "2");                // the arc of 1 rad at 2 m
  // 2.184e-7 g/cm3 over 200 cm is 4.37e-5 g/cm2, which is 0.0437 mg/cm2.
  EXPECT_EQ(FieldText(dialog, kGasThicknessField), "0.0437");      // mg/cm2
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, kGasLengthCell)->isReadOnly());

  TypeInto(dialog, kRadiusCell, "3");
  EXPECT_EQ(CellText(dialog, kGasLengthCell), "3");

  TypeInto(dialog, kPressureCell, "0");  // refused by the block: the last pressure stays
  EXPECT_DOUBLE_EQ(separator->Pressure(), 1.0);
}

TEST_F(GasFilledSeparatorDialogTest, GasOffHidesTheGasAndTunesWithTheBlockCharge) {
  gOptions->ChargeStateMode = 1;
  BLOCK_GFS* separator = Separator();
  // Mean charge tuning is switched on first, so that turning the gas off has something to change.
  separator->SetMeanChargeTuning(true);
  TGNSDlg dialog(nullptr, *separator);
  dialog.show();
  EXPECT_TRUE(FindById(dialog, kPressureCell)->isVisibleTo(&dialog));
  ClickControl(dialog, kGasNo);
  EXPECT_FALSE(separator->IsGasFilled());
  // These controls have a meaning only with gas inside. isVisibleTo asks whether a control would
  // show whenever the dialog does, so the result does not depend on the window being on screen.
  for (int id : {kPressureCell, kDensityCell, kGasLengthCell, kGasMaterialButton, kMeanChargeRadio, kGasSystemGroup})
    EXPECT_FALSE(FindById(dialog, id)->isVisibleTo(&dialog)) << id;
  EXPECT_TRUE(FindById(dialog, kBlockChargeBrhoField)->isVisibleTo(&dialog));
  EXPECT_FALSE(separator->UsesMeanCharge());
  EXPECT_TRUE(FindControl<QRadioButton>(dialog, kBlockChargeRadio)->isChecked());
  EXPECT_EQ(FieldText(dialog, kGasThicknessField), "0");
  EXPECT_FALSE(FindControl<QLineEdit>(dialog, kChargeChangeCell)->isReadOnly());
}

TEST_F(GasFilledSeparatorDialogTest, WithoutChargeStatesTheMeanChargeIsForced) {
  gOptions->ChargeStateMode = 0;
  BLOCK_GFS* separator = Separator();
  TGNSDlg dialog(nullptr, *separator);
  dialog.show();
  // Nothing in this test asked for the mean charge; the option alone brings it about.
  EXPECT_TRUE(separator->UsesMeanCharge());
  EXPECT_TRUE(FindControl<QRadioButton>(dialog, kMeanChargeRadio)->isChecked());
  EXPECT_FALSE(FindById(dialog, kBlockChargeRadio)->isEnabled());
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, kChargeChangeCell)->isReadOnly());
}

TEST_F(GasFilledSeparatorDialogTest, CancelRestoresTheGasAndOkTakesTheCoefficient) {
  BLOCK_GFS* separator = Separator();
  separator->SetPressure(5);
  // With the automatic length off, the gas length is an independent number that can be typed and
  // must be restored.
  separator->SetAutomaticLength(false);
  separator->SetGasLength(1.5);
  const double density = separator->DensityAt760();
  {
    TGNSDlg dialog(nullptr, *separator);
    dialog.show();
    TypeInto(dialog, kPressureCell, "2");
    TypeInto(dialog, kDensityCell, "0.5");
    TypeInto(dialog, kGasLengthCell, "0.7");
    EXPECT_DOUBLE_EQ(separator->GasLength(), 0.7);
    // The box is clicked after the length was typed, so Cancel has to recover both the flag and
    // the 1.5 m beneath it.
    ClickControl(dialog, kAutoLengthBox);
    ClickControl(dialog, kGasNo);
    TypeInto(dialog, kExchangeCoefficientCell, "3");
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_DOUBLE_EQ(separator->Pressure(), 5);
  EXPECT_DOUBLE_EQ(separator->DensityAt760(), density);
  EXPECT_DOUBLE_EQ(separator->GasLength(), 1.5);
  EXPECT_FALSE(separator->AutomaticLength());
  EXPECT_TRUE(separator->IsGasFilled());
  EXPECT_DOUBLE_EQ(separator->ExchangeCoefficient(), 1.0);
  // A cancelled dialog sends no command to the main window, even though the block had changed in
  // between.
  EXPECT_TRUE(mainWindow_.commands.empty());

  TGNSDlg dialog(nullptr, *separator);
  dialog.show();
  TypeInto(dialog, kExchangeCoefficientCell, "3");
  ClickControl(dialog, kIdOk);
  EXPECT_DOUBLE_EQ(separator->ExchangeCoefficient(), 3);
}

}  // namespace
}  // namespace zefa::ui
