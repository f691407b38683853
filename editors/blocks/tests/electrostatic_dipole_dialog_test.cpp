/*
 * Checks the electrostatic dipole's dialog and the matrices behind it. Field, voltage, electric
 * rigidity and magnetic rigidity are rows 0 to 3 of one set: typing in the selected row
 * recalculates the others from the gap and the radius. The tests also cover the limits of the gap,
 * the length warning, the restoring on Cancel and the matrix listing. Accepting that listing and
 * closing with OK switches the block to second-order calculation.
 */
#include "editors/blocks/electrostatic_dipole_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "beamline/electrostatic_dipole_block.h"
#include "platform/ui/cell_numbers.h"
#include "editors/blocks/dipole_dialog.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "foundation/kinematics.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class ElectrostaticDipoleDialogTest : public BlockDialogTest {
 protected:
  // With 1000 kV/m, a gap of 0.1 m and a radius of 2 m, the voltage is 100 kV and the electric
  // rigidity 2 MJ/C. The arc of about 0.70 m fits the length of 2 m, so no warning comes up unless
  // a test asks for one.
  BLOCK_ED* Deflector() {
    auto* dipole = static_cast<BLOCK_ED*>(Add(kElecDipBlock, "ED"));
    dipole->SetRadius(2);
    dipole->SetAngle(20);
    dipole->SetGap(0.1);
    dipole->SetElectricField(1000);
    dipole->SetLength(2);
    dipole->SetTunedParameter(0);
    return dipole;
  }
  // Looks for the text anywhere within a line, so the listing's padding does not matter.
  static bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

TEST_F(ElectrostaticDipoleDialogTest, FieldVoltageAndRigiditiesFollowTheSelectedRow) {
  BLOCK_ED* dipole = Deflector();
  TElecDipoleDlg dialog(nullptr, *dipole);
  dialog.show();
  TypeInto(dialog, kTunedValueFirst, "2000");
  EXPECT_EQ(CellText(dialog, kTunedValueFirst + 1), "200");  // kV over a 0.1 m gap
  EXPECT_EQ(CellText(dialog, kTunedValueFirst + 2), "4");    // MJ/C at r0 = 2 m
  // The ion's charge inside the deflector, after the block's charge change. The rigidity is passed
  // in J/C, hence 4e6 for the 4 MJ/C shown.
  const int q = setting_.GetZ() - dipole->ChargeChange();
  const double brho = BrhoFromErho(4e6, setting_.GetMassWithCharge(q), q);
  // The cell holds a rounded text, so the comparison allows one part in ten thousand.
  EXPECT_NEAR(CellDouble(CellText(dialog, kTunedValueFirst + 3)), brho, 1e-4 * brho);

  ClickControl(dialog, kTunedSelectorFirst + 2);
  TypeInto(dialog, kTunedValueFirst + 2, "6");
  // Back from rigidity to field: 6 MJ/C over 2 m is 3000 kV/m.
  EXPECT_DOUBLE_EQ(dipole->ElectricField(), 3000);
  EXPECT_EQ(CellText(dialog, kTunedValueFirst), "3000");

  ClickControl(dialog, kTunedSelectorFirst + 1);
  TypeInto(dialog, kGapCell, "0.2");
  // The voltage row is selected, so 100 kV is what is set, and over the new gap of 0.2 m it gives
  // 500 kV/m.
  TypeInto(dialog, kTunedValueFirst + 1, "100");
  EXPECT_DOUBLE_EQ(dipole->ElectricField(), 500);
}

// The conversions take a gap of 0 as the smallest; the dialog refuses it, and shows the smallest it takes as it is.
TEST_F(ElectrostaticDipoleDialogTest, GapOfZeroCountsAsTheSmallestGap) {
  BLOCK_ED* dipole = Deflector();
  // The block itself takes a gap of 0; the smallest gap stands in for it in the conversions, which
  // avoids a division by zero.
  dipole->SetGap(0);
  dipole->SetElectricField(2000);
  EXPECT_DOUBLE_EQ(dipole->UpdateVoltage(), 2000 * 0.0001);
  dipole->SetVoltage(1);
  EXPECT_DOUBLE_EQ(dipole->ElectricField(), 1 / 0.0001);

  TElecDipoleDlg dialog(nullptr, *dipole);
  dialog.show();
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().text, "Gap must be a number from 0.0001 to 1e+20 m; \"0\" was typed.");
  dialog.reject();

  dipole->SetGap(0.0001);
  TElecDipoleDlg smallest(nullptr, *dipole);
  smallest.show();
  // The smallest gap must be shown with all its digits: rounded to 0 it would be refused by OK
  // although the user had changed nothing.
  EXPECT_EQ(FindControl<QLineEdit>(smallest, kGapCell)->text(), "0.0001");
  ClickControl(smallest, kIdOk);
  EXPECT_FALSE(smallest.isVisible());
}

TEST_F(ElectrostaticDipoleDialogTest, StoredMagneticRigidityRowOpensWithTheVoltage) {
  BLOCK_ED* dipole = Deflector();
  // Row 3 is the magnetic rigidity. The dialog does not open on it but on row 1, the voltage.
  dipole->SetTunedParameter(3);
  TElecDipoleDlg dialog(nullptr, *dipole);
  dialog.show();
  EXPECT_TRUE(FindControl<QRadioButton>(dialog, kTunedSelectorFirst + 1)->isChecked());
  EXPECT_EQ(dialog.SelectedRow(), 1);
}

TEST_F(ElectrostaticDipoleDialogTest, SelectionMatrixDividesTheDispersionTermsByTwoMinusBetaSquared) {
  BLOCK_ED* dipole = Deflector();
  dipole->SetLengthMode(kElementMethod);
  dipole->ComputeMatrix();
  const double beta = dipole->SelectedBeta(setting_);
  // The factor lies between 2 for a slow ion and 1 near the speed of light; at beta 0.5 it is
  // 1.75.
  const double f = 2 - beta * beta;
  const OPTICAL_MATRIX& own = dipole->OwnMatrix();
  const OPTICAL_MATRIX& selection = dipole->MomentumMatrix();
  EXPECT_NEAR(selection(kX, kDelta) * f, own(kX, kDelta), 1e-12);
  EXPECT_NEAR(selection(kA, kDelta) * f, own(kA, kDelta), 1e-12);
  EXPECT_NEAR(selection(kL, kX) * f, own(kL, kX), 1e-12);
  EXPECT_NEAR(selection(kL, kA) * f, own(kL, kA), 1e-12);
  // This term joins the length to the momentum, so the factor enters twice: once for each side.
  // Terms without dispersion, such as the one checked last, are the same in both matrices.
  EXPECT_NEAR(selection(kL, kDelta) * f * f, own(kL, kDelta), 1e-12);
  EXPECT_DOUBLE_EQ(selection(kX, kX), own(kX, kX));
}

TEST_F(ElectrostaticDipoleDialogTest, ListingHasSecondOrderOnlyWithItsFlag) {
  BLOCK_ED* dipole = Deflector();
  dipole->SetLengthMode(kElementMethod);
  // Copied before the dialog exists, to show that taking a listing does not change the block's
  // matrix.
  const OPTICAL_MATRIX before = dipole->OwnMatrix();
  TElecDipoleDlg dialog(nullptr, *dipole);
  dialog.show();
  std::vector<std::string> lines = dialog.MatrixListing();
  EXPECT_TRUE(Contains(lines, "* TRANSFORM 1 *"));
  EXPECT_TRUE(Contains(lines, "Electrostatic rigidity selection"));
  EXPECT_FALSE(Contains(lines, "* TRANSFORM 2 *"));
  EXPECT_EQ(dipole->OwnMatrix()(kX, kDelta), before(kX, kDelta));  // listing leaves the block as it was
  dipole->SetSecondOrderFlag(1);
  lines = dialog.MatrixListing();
  EXPECT_TRUE(Contains(lines, "* TRANSFORM 2 *"));
}

TEST_F(ElectrostaticDipoleDialogTest, NegativeAngleLongerThanTheBlockWarns) {
  BLOCK_ED* dipole = Deflector();
  dipole->SetLength(0.5);
  TElecDipoleDlg dialog(nullptr, *dipole);
  dialog.show();
  // The size of the angle counts, not its sign: 1.047 m is more than the block's 0.5 m. OK only
  // warns and still closes the dialog.
  TypeInto(dialog, kAngleCell, "-30");  // arc 1.047 m
  ClickControl(dialog, kIdOk);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().text, "Length of the dipole exceeds\n\r the block length!");
  EXPECT_FALSE(dialog.isVisible());
}

// Cancel judges the block as it stays, not the angle typed and thrown away.
TEST_F(ElectrostaticDipoleDialogTest, CancelWarnsOfNothingItThrewAway) {
  // Run twice: on the prepared deflector, and on a block with default settings that is switched to
  // the element method inside the dialog, where the length has to come back as well.
  for (const bool byElement : {false, true}) {
    BLOCK_ED* dipole = byElement ? static_cast<BLOCK_ED*>(Add(kElecDipBlock, "EE")) : Deflector();
    const double angle = dipole->Angle(), length = dipole->GetLength(true);
    TElecDipoleDlg dialog(nullptr, *dipole);
    dialog.show();
    if (byElement) ClickControl(dialog, kElementRadio);
    TypeInto(dialog, kRadiusCell, "3");
    // An arc of 4.19 m would exceed the deflector's 2 m, so a warning here would mean that Cancel
    // had judged the typed values.
    TypeInto(dialog, kAngleCell, "-80");  // arc 4.19 m
    const std::size_t before = Messages().size();
    ClickControl(dialog, kIdCancel);
    EXPECT_FALSE(dialog.isVisible());
    // Reports each unexpected message with its text, which a bare count would not show.
    for (std::size_t i = before; i < Messages().size(); ++i) ADD_FAILURE() << byElement << ": " << Messages()[i].text;
    EXPECT_DOUBLE_EQ(dipole->Angle(), angle) << byElement;
    EXPECT_DOUBLE_EQ(dipole->GetLength(true), length) << byElement;
  }
}

TEST_F(ElectrostaticDipoleDialogTest, CancelRestoresTheGeometryAndField) {
  BLOCK_ED* dipole = Deflector();
  {
    TElecDipoleDlg dialog(nullptr, *dipole);
    dialog.show();
    TypeInto(dialog, kTunedValueFirst, "2500");
    TypeInto(dialog, kRadiusCell, "3");
    TypeInto(dialog, kGapCell, "0.05");
    ClickControl(dialog, kVerticalPlaneRadio);
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_DOUBLE_EQ(dipole->ElectricField(), 1000);
  EXPECT_DOUBLE_EQ(dipole->Radius(), 2);
  EXPECT_DOUBLE_EQ(dipole->Gap(), 0.1);
  EXPECT_EQ(dipole->Direction(), 0);
  // Cancel must not ask the main window to refresh or to clear calculations.
  EXPECT_TRUE(mainWindow_.commands.empty());
}

// Taking the listing ("Accept?" Yes) and then OK makes the line calculate with the
// deflector's second-order matrices and drops its higher-order terms; No, or
// Cancel after Yes, leaves the block as it was. The dialog shows no automatic
// recalculation box (the matrices follow the settings) and leaves "CalculateAuto"
// as the document holds it.
TEST_F(ElectrostaticDipoleDialogTest, ATakenListingGivesTheLineTheSecondOrderOnOk) {
  // The last two columns are what the block must report after closing. Order 3 means that the
  // added third-order term is still in use.
  const struct {
    int answer;
    int closeWith;
    bool secondOrder;
    int order;
  } cases[] = {
      {kIdNo, kIdOk, false, 3},
      {kIdYes, kIdOk, true, 2},
      {kIdYes, kIdCancel, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Format("answer %d, closed with %d", c.answer, c.closeWith));
    BLOCK_ED* dipole = Deflector();
    dipole->SetLengthMode(kElementMethod);
    // The arc of about 0.70 m fits within 1 m.
    dipole->SetLength(1);  // no length warning
    dipole->SetSecondOrderFlag(1);
    dipole->SetCalculateAuto(2);
    dipole->SetThirdOrder(true);
    HighOrderElement term;
    term.Set(3, kX, kUnitMm, {kX, kX, kX, 0, 0, 0}, 0.5);
    // Gives the block one third-order term to lose, so that its count afterwards tells whether the
    // listing was taken.
    dipole->HighOrderTerms().Add(term);
    {
      TElecDipoleDlg dialog(nullptr, *dipole);
      dialog.show();
      EXPECT_EQ(FindControl<QCheckBox>(dialog, 17478), nullptr);
      // Queued before the button is clicked, as the question comes up during the click.
      user_.Channel().QueueAnswer(c.answer);
      ClickControl(dialog, kDeflectorMatrixButton);
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back().caption, "Accept?");
      ClickControl(dialog, c.closeWith);
      EXPECT_FALSE(dialog.isVisible());
    }
    // The listing windows outlive the dialog. The loop walks a list returned by value, so deleting
    // a window does not disturb it.
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<TListWin*>(window)) delete window;
    EXPECT_EQ(dipole->HasSecondOrder(), c.secondOrder);
    EXPECT_EQ(dipole->CalculationOrder(), c.order);
    EXPECT_EQ(dipole->HighOrderTerms().GetCount(), c.order == 3 ? 1 : 0);
    EXPECT_EQ(dipole->CalculateAuto(), 2);
    if (c.secondOrder) {
      // The second-order matrices the line takes are those built from the settings.
      const SecondOrderMap used = dipole->OwnSecondOrder();
      dipole->RecomputeMatrices(0);
      for (int o = 0; o < kPhaseSpaceSize; ++o)
        for (int i = 0; i < kPhaseSpaceSize; ++i)
          for (int j = 0; j < kPhaseSpaceSize; ++j) EXPECT_EQ(used[o](i, j), dipole->OwnSecondOrder()[o](i, j));
      // Guards the comparison above, which two sets of zeros would also pass.
      EXPECT_NE(used[kX](kDelta, kDelta), 0);
    }
  }
}

}  // namespace
}  // namespace zefa::ui
