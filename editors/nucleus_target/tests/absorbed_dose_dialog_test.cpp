/*
 * Drives the absorbed dose dialog with real clicks and typed text, and reads its answers back from
 * the controls. The beam spot comes from the global gBeam and the shape, percentage and exposure
 * from the gDose globals, so the fixture puts all of them back after a test. One test follows the
 * choices from one dialog to the next; the other gives the beam no width.
 */
#include "editors/nucleus_target/absorbed_dose_dialog.h"

#include <gtest/gtest.h>

#include "beamline/beam.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing_support::ClickControl;
using testing_support::TypeInto;

class AbsorbedDoseDialogTest : public ChooseNucleusTest {
 protected:
  // A spot of 1 by 1 makes the expected sizes easy to derive; the beam found here is kept for the
  // destructor.
  AbsorbedDoseDialogTest() {
    savedBeam_.Assign(gBeam);
    gBeam[kX] = 1;
    gBeam[kY] = 1;
    target_.SetThickness(100, kMgPerCm2);
  }
  ~AbsorbedDoseDialogTest() override {
    gBeam.Assign(savedBeam_);
    gDoseShape = kDoseGaussian;
    gDoseBeamPercent = 68;
    gDoseExposureHours = 24;
  }
  BEAM savedBeam_;
  Compound target_{4, 100, kMgPerCm2};
};

TEST_F(AbsorbedDoseDialogTest, RectangleGaussianAndTheKeptChoices) {
  {
    TAbsorbedDoseDlg dialog(nullptr, target_, 0.1);
    dialog.show();
    ClickControl(dialog, kFirstShapeRadio + kDoseRectangle);
    // The beam value counts as a half-width: 1 gives a full side of 2, and 2 * 2 gives the area of
    // 4.
    EXPECT_EQ(dialog.Text(kFirstSizeValue), "2");
    EXPECT_EQ(dialog.Text(kAreaValue), "4");
    EXPECT_EQ(dialog.Text(kDoseValue), "2.160e+12");
    EXPECT_FALSE(testing_support::FindById(dialog, kSigmaEdit)->isVisible());

    ClickControl(dialog, kFirstShapeRadio + kDoseGaussian);
    EXPECT_EQ(dialog.Text(kAreaLabel), "Area (68.0%) =");
    TypeInto(dialog, kBeamPercentEdit, "100");
    EXPECT_EQ(dialog.Text(kDoseValue), "---");
    TypeInto(dialog, kBeamPercentEdit, "50");
    TypeInto(dialog, kExposureEdit, "2");
  }
  // The first dialog is gone by now and was never closed with OK, so the choices do not depend on
  // accepting it.
  TAbsorbedDoseDlg again(nullptr, target_, 0.1);
  again.show();
  EXPECT_TRUE(again.IsChecked(kFirstShapeRadio + kDoseGaussian));
  EXPECT_EQ(again.Text(kBeamPercentEdit), "50");
  EXPECT_EQ(again.Text(kExposureEdit), "2");
  testing_support::SaveRenderings(again, "absorbed_dose");
}

TEST_F(AbsorbedDoseDialogTest, AZeroSpotGivesNoDose) {
  gBeam[kX] = 0;
  gDoseShape = kDoseEllipse;
  TAbsorbedDoseDlg dialog(nullptr, target_, 0.1);
  dialog.show();
  EXPECT_EQ(dialog.Text(kDoseValue), "---");
}

}  // namespace
}  // namespace zefa::ui
