/*
 * Drives the secondary-target options dialog through its controls, without an event loop of its
 * own, and checks what reaches gSecondaryTargetOptions. The fixture points the global projectile,
 * selected nucleus and main window at its own members, so a dialog must be built after SetUp and
 * be gone before TearDown. Edits stay in the dialog until OK writes them to the global options,
 * and Cancel drops them. The tests cover the link between method and dimension buttons, the two
 * presets and the choice of a nucleus rectangle by two corners.
 */
#include "editors/fission/production_in_matter_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <string>
#include <vector>

#include "beamline/tests/line_fixture.h"
#include "editors/fission/tests/press.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "settings/secondary_target_options.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing::Press;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// The beam has Z 36 and N 50, which are the upper limits the accurate preset shows. The globals
// hold plain pointers into this object, so they must not outlive it.
class ProductionInMatterTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    saved_ = gSecondaryTargetOptions;
    gProjectile = &beam_;
    gSelectedNucleus = &selected_;
    gMainWindowTarget = &mainWindow_;
  }
  void TearDown() override {
    // Events still queued by a dialog are handled while the globals are set; after the next lines
    // they would meet null pointers.
    QApplication::processEvents();
    gMainWindowTarget = nullptr;
    gSelectedNucleus = nullptr;
    gProjectile = nullptr;
    gSecondaryTargetOptions = saved_;
    LineTest::TearDown();
  }
  static bool Enabled(QWidget& dialog, int id) { return FindControl<QWidget>(dialog, id)->isEnabled(); }
  static std::string LabelText(QWidget& dialog, int id) { return FindControl<QLabel>(dialog, id)->text().toStdString(); }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  Cproj beam_{36, 50, 36, 500, 1, 0};
  Creglage selected_{1, 0};

 private:
  SecondaryTargetOptions saved_;
};

TEST_F(ProductionInMatterTest, GaussianDisablesTheDimensionAndFastStoresItsPreset) {
  TSecondaryTargetDlg dialog(nullptr);
  dialog.Create();
  EXPECT_TRUE(Enabled(dialog, kPimPoints16));
  // Only the target as matter block: no statistics, no refresh on OK.
  EXPECT_FALSE(Enabled(dialog, kPimStatistics));
  // The method buttons have consecutive ids, so the method constant is the offset from the first
  // one.
  Press(dialog, kPimMethodFirst + int{kGaussianMethod});
  EXPECT_FALSE(Enabled(dialog, kPimPoints16));
  EXPECT_FALSE(Enabled(dialog, kPimPoints8));
  Press(dialog, kPimMethodFirst + int{kDispersionMethod});
  EXPECT_TRUE(Enabled(dialog, kPimPoints8));
  // The dispersion method has just enabled the dimension buttons, so finding them disabled again
  // shows that the preset switched the method back to Gaussian.
  ClickControl(dialog, kPimFast);
  EXPECT_FALSE(Enabled(dialog, kPimPoints16));
  testing_support::SaveRenderings(dialog, "production_in_matter");
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(gSecondaryTargetOptions.points, 8);
  EXPECT_EQ(gSecondaryTargetOptions.tertiary, 0);
  EXPECT_EQ(gSecondaryTargetOptions.method, kGaussianMethod);
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(ProductionInMatterTest, CornersInReverseOrderGiveAnOrderedRectangle) {
  gSecondaryTargetOptions.daughterRange = NucleusRange(10, 12, 30, 40);
  TSecondaryTargetDlg dialog(nullptr);
  dialog.Create();
  EXPECT_EQ(LabelText(dialog, kPimZmin), "10");
  EXPECT_EQ(LabelText(dialog, kPimNmax), "40");
  // The first corner becomes 50Ca (Z 20, N 30), beyond the second corner in neither order.
  WhenModalShows<TCNSDlg>([](TCNSDlg& choose) {
    TypeInto(choose, kProtonEdit, "20");
    TypeInto(choose, kMassEdit, "50");
    ClickControl(choose, kIdOk);
  });
  ClickControl(dialog, kPimFirstCorner);
  WhenModalShows<TCNSDlg>([](TCNSDlg& choose) {
    TypeInto(choose, kProtonEdit, "8");
    TypeInto(choose, kMassEdit, "16");
    ClickControl(choose, kIdOk);
  });
  ClickControl(dialog, kPimSecondCorner);
  // The second corner is Z 8 and N 16 - 8 = 8, the first Z 20 and N 50 - 20 = 30. Each axis is
  // sorted by itself, giving Z 8 to 20 and N 8 to 30.
  EXPECT_EQ(LabelText(dialog, kPimZmin), "8");
  EXPECT_EQ(LabelText(dialog, kPimZmax), "20");
  EXPECT_EQ(LabelText(dialog, kPimNmin), "8");
  EXPECT_EQ(LabelText(dialog, kPimNmax), "30");
  TypeInto(dialog, kPimThreshold, "0.002");
  ClickControl(dialog, kIdOk);
  const NucleusRange& r = gSecondaryTargetOptions.daughterRange;
  EXPECT_EQ(r.firstZ, 8);
  EXPECT_EQ(r.lastZ, 20);
  EXPECT_EQ(r.firstN, 8);
  EXPECT_EQ(r.lastN, 30);
  EXPECT_DOUBLE_EQ(gSecondaryTargetOptions.threshold, 0.002);
}

TEST_F(ProductionInMatterTest, AccuratePresetSpansToTheProjectileAndCancelKeepsTheOptions) {
  // Differs from the 16 points of the preset, so a Cancel that stored the dialog's state would
  // show.
  gSecondaryTargetOptions.points = 8;
  TSecondaryTargetDlg dialog(nullptr);
  dialog.Create();
  ClickControl(dialog, kPimAccurate);
  EXPECT_TRUE(dialog.IsChecked(kPimPoints16));
  EXPECT_TRUE(dialog.IsChecked(kPimReuseYes));
  EXPECT_EQ(LabelText(dialog, kPimZmin), "1");
  EXPECT_EQ(LabelText(dialog, kPimZmax), "36");
  EXPECT_EQ(LabelText(dialog, kPimNmax), "50");
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gSecondaryTargetOptions.points, 8);
}

}  // namespace
}  // namespace zefa::ui
