/*
 * Checks the Friedman width dialog: the energies and width it shows for the setting fragment, the
 * cells it hides without the prefragment option, and Cancel. Clicks change gOptions immediately,
 * and the fragment has to be set before the dialog is built.
 */
#include "editors/mechanisms/friedman_width_dialog.h"

#include <gtest/gtest.h>

#include "editors/mechanisms/tests/momentum_dialog_fixture.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::MomentumDialogTest;
using testing_support::ClickControl;

class FriedmanWidthTest : public MomentumDialogTest {
 protected:
  // Qt reports a child as visible only once its window is shown, so show() must come first.
  static bool Visible(QWidget& dialog, int id) { return testing_support::FindById(dialog, id)->isVisible(); }
};

TEST_F(FriedmanWidthTest, ShowsTheEnergiesAndTheWidthOfTheSettingFragment) {
  TFriedmanDlg dialog(nullptr);
  dialog.show();
  EXPECT_TRUE(Visible(dialog, kFriedmanMass));
  EXPECT_GT(std::stod(dialog.Text(kFriedmanEnergyFirst + 2)), 0);
  EXPECT_GT(std::stod(dialog.Text(kFriedmanWidth)), 0);
  const std::string withPrefragment = dialog.Text(kFriedmanEnergyFirst);
  // The option starts switched on, so this click turns it off and hides the mass and prefragment
  // cells.
  ClickControl(dialog, kFriedmanPrefragmentOption);
  EXPECT_EQ(gOptions->FriedmanApf, 0);
  EXPECT_FALSE(Visible(dialog, kFriedmanMass));
  EXPECT_FALSE(Visible(dialog, kFriedmanPrefragment));
  testing_support::SaveRenderings(dialog, "friedman_width");
}

TEST_F(FriedmanWidthTest, TheProjectileAsSettingFragmentHasNoSeparationEnergy) {
  // With Z = 20 and N = 28 the fragment equals the projectile: no nucleon is removed, and all
  // three energies read 0.0.
  setting_.SetZNQ(20, 28, 20);
  TFriedmanDlg dialog(nullptr);
  dialog.show();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog.Text(kFriedmanEnergyFirst + i), "0.0");
}

TEST_F(FriedmanWidthTest, CancelRestoresTheThreeSettings) {
  TFriedmanDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kFriedmanModeFirst);
  ClickControl(dialog, kFriedmanPrefragmentOption);
  ClickControl(dialog, kFriedmanCoulomb);
  // Two of the live values are checked before Cancel, so the restored ones are known to have
  // changed.
  EXPECT_EQ(gOptions->FriedmanMode, 0);
  EXPECT_EQ(gOptions->FriedmanCoulomb, 0);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gOptions->FriedmanMode, 2);
  EXPECT_EQ(gOptions->FriedmanApf, 1);
  EXPECT_EQ(gOptions->FriedmanCoulomb, 1);
}

}  // namespace
}  // namespace zefa::ui
