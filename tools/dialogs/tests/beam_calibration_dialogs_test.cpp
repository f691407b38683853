// The calibration dialog and the angle-on-target calculator.

#include <gtest/gtest.h>

#include "beamline/dipole_block.h"
#include "beamline/tests/line_fixture.h"
#include "engine/first_rigidity_calibration.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/angle_on_target_dialog.h"
#include "tools/dialogs/calibration_dialog.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing_support::TypeInto;

// 12C6+ at 100 MeV/u on 500 mg/cm2 of beryllium; the first dipole, at 2.5 Tm,
// selects about 72 MeV/u of the fully stripped beam.
class BeamCalibrationDialogsTest : public LineTest {
 protected:
  // The base set-up comes first because the target block and Add() are used right after it. The
  // two global pointers are saved before they are redirected to the fixture's own objects.
  void SetUp() override {
    LineTest::SetUp();
    gTargetBlock->Material().SetThickness(500, kMgPerCm2);
    dipole_ = static_cast<BLOCK_D*>(Add(kDipoleBlock));
    dipole_->SetField(2.5);
    savedProjectile_ = gProjectile;
    savedSelected_ = gSelectedNucleus;
    gProjectile = &beam_;
    gSelectedNucleus = &selected_;
  }
  // The globals must stop pointing at beam_ and selected_ before the fixture is destroyed, and
  // they go back before the base class takes the line down.
  void TearDown() override {
    gSelectedNucleus = savedSelected_;
    gProjectile = savedProjectile_;
    LineTest::TearDown();
  }
  Cproj beam_{6, 6, 6, 100, 1, 0};
  // Differs from the beam's 6, 6 on purpose: the calibration test can then see that opening the
  // dialog changes the selection.
  Creglage selected_{8, 8};
  Cproj* savedProjectile_ = nullptr;
  Creglage* savedSelected_ = nullptr;
  BLOCK_D* dipole_ = nullptr;
};

TEST_F(BeamCalibrationDialogsTest, CalibrationAnswersFollowTheTypedChargeStates) {
  TCalibratDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(selected_.GetZNCode(), beam_.GetZNCode()) << "the dialog selects the beam";
  EXPECT_EQ(dialog.Text(kCalibrationEnergyCharge), "06");
  EXPECT_EQ(dialog.Text(kCalibrationEnergyValue), Format("%.3f", BeamEnergyFromFirstRigidity(6)));
  const double thickness = TargetThicknessFromFirstRigidity(6);
  ASSERT_GT(thickness, 0);
  EXPECT_EQ(dialog.Text(kCalibrationThicknessValue), Format("%.3f", thickness));
  // Dividing mg/cm2 by g/cm3 gives thousandths of a centimetre, and each of these is 10 microns.
  // For example, 185 mg/cm2 at 1.85 g/cm3 is 100 * 10 = 1000 microns.
  EXPECT_EQ(dialog.Text(kCalibrationMicronValue),
            Format("%.3f", thickness / gTargetBlock->Material().GetDensity() * 10));
  testing_support::SaveRenderings(dialog, "calibration");

  // The values just outside both ends of the accepted charges 1 to 6 of carbon. Each edit is
  // refused separately, and the micron field follows the thickness edit.
  for (const char* refused : {"0", "7"}) {
    TypeInto(dialog, kCalibrationEnergyCharge, refused);
    EXPECT_EQ(dialog.Text(kCalibrationEnergyValue), "0<q<6") << refused;
    TypeInto(dialog, kCalibrationThicknessCharge, refused);
    EXPECT_EQ(dialog.Text(kCalibrationThicknessValue), "0<q<6") << refused;
    EXPECT_EQ(dialog.Text(kCalibrationMicronValue), "Error") << refused;
  }
  // 50 MeV/u is below the roughly 72 MeV/u that the dipole selects, and a target can only slow the
  // beam, so no thickness fits.
  beam_.SetEnergy(50);  // read afresh at the next keystroke
  TypeInto(dialog, kCalibrationThicknessCharge, "6");
  EXPECT_EQ(dialog.Text(kCalibrationThicknessValue), "---") << "no target gives an energy above the beam's";
  EXPECT_EQ(dialog.Text(kCalibrationMicronValue), "---");
  dialog.reject();
}

TEST_F(BeamCalibrationDialogsTest, AngleOnTargetStartsOnTheFirstFieldAndShowsTheFits) {
  // Set before the dialog is built, because the dialog takes its starting value from the dipole
  // then; 3 also differs from the fixture's 2.5.
  dipole_->SetField(3);
  T_AOZ_DLG dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.Text(kAngleOnTargetBrhoEdit), "3");
  EXPECT_EQ(dialog.Text(kAngleOnTargetAngleEdit), "0");
  TypeInto(dialog, kAngleOnTargetAngleEdit, "10");
  const char* expected[] = {"33.950", "16.975", "1288.2", "13.950", "28.989", "971.27"};
  // The six results have consecutive control ids, so the array order must follow the id order.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(dialog.Text(kAngleOnTargetFirstResult + i), expected[i]) << i;
  testing_support::SaveRenderings(dialog, "angle_on_target");
  // At 7 the last two results have no value and show dashes instead of a number.
  TypeInto(dialog, kAngleOnTargetBrhoEdit, "7");
  EXPECT_EQ(dialog.Text(kAngleOnTargetFirstResult + 4), "---");
  EXPECT_EQ(dialog.Text(kAngleOnTargetFirstResult + 5), "---");

  // A second dialog is needed to see the start without a field.
  dipole_->SetEnabled(false);
  T_AOZ_DLG withoutField(nullptr);
  withoutField.show();
  EXPECT_EQ(withoutField.Brho(), 0);
  EXPECT_EQ(withoutField.Text(kAngleOnTargetBrhoEdit), "0");
}

}  // namespace
}  // namespace zefa::ui
