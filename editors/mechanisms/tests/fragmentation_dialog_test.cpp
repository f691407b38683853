/*
 * Drives the projectile fragmentation dialog and checks the models it shows, the coupling between
 * the velocity and width methods, the range check of the asymmetry and the written velocity file.
 * Choices go straight into gOptions, so the tests read it while the dialog is open. The setting
 * fragment comes from the base fixture, while gSelectedNucleus points at a different nucleus that
 * the dialog must leave as it was. Messages and file names pass through the scripted user instead
 * of a person.
 */
#include "editors/mechanisms/fragmentation_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QWidget>
#include <fstream>
#include <iterator>
#include <utility>

#include "editors/mechanisms/tests/momentum_dialog_fixture.h"
#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"
#include "reactions/velocity_file.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing::MomentumDialogTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class FragmentationDialogTest : public MomentumDialogTest {
 protected:
  // The pointer is saved after the base SetUp, so TearDown returns exactly what the base class
  // left there.
  void SetUp() override {
    MomentumDialogTest::SetUp();
    savedSelected_ = gSelectedNucleus;
    gSelectedNucleus = &selected_;
  }
  // The global must stop pointing at selected_ before the fixture is destroyed, and before the
  // base class cleans up.
  void TearDown() override {
    gSelectedNucleus = savedSelected_;
    MomentumDialogTest::TearDown();
  }
  static bool Checked(QWidget& dialog, int id) { return FindControl<QAbstractButton>(dialog, id)->isChecked(); }

  testing_support::ScriptedUser user_;
  // Mass number 34, unlike the setting fragment's 42, so a calculation that used or overwrote the
  // selected nucleus would show.
  Creglage selected_{14, 20};

 private:
  Creglage* savedSelected_ = nullptr;
};

TEST_F(FragmentationDialogTest, ShowsTheModelsOfTheSettingFragment) {
  TFragmentationDlg dialog(nullptr);
  dialog.show();
  // Goldhaber: 90 sqrt(42 x 6 / 47) = 208.4 with mass numbers; the width model
  // takes the removed mass and Mp - 1 from the nuclear masses.
  EXPECT_NEAR(std::stod(dialog.Text(kWidthFirst)), 208.4, 0.5);
  EXPECT_EQ(dialog.Text(kCentreOfMassRatio), "0.842");
  EXPECT_GT(std::stod(dialog.Text(kRatioMean)), 0.8);
  // Opening the dialog computes for the setting fragment and must not move the user's selected
  // nucleus.
  EXPECT_TRUE(gSelectedNucleus->IsSame(Creglage(14, 20)));
  testing_support::SaveRenderings(dialog, "projectile_fragmentation");
  QTabWidget* pages = dialog.findChild<QTabWidget*>();
  ASSERT_NE(pages, nullptr);
  // The last tab holds the cross-section models; it is brought to the front so that the second
  // rendering shows it.
  pages->setCurrentIndex(pages->count() - 1);
  testing_support::SaveRenderings(dialog, "projectile_fragmentation_cross_sections");
  // Each control in the box of the model it sets.
  const std::pair<int, const char*> boxes[] = {{12715, "EPAX 2.15 coefficients"},
                                               {12721, "EPAX 2.15 coefficients"},
                                               {3828, "Abrasion-ablation model"},
                                               {16787, "Abrasion-ablation model"},
                                               {16786, "Abrasion-ablation model"}};
  for (const auto& [id, title] : boxes) {
    // The cast gives null when the direct parent is not a group box, so a control moved into a
    // nested widget fails at the assertion below.
    const auto* box = qobject_cast<const QGroupBox*>(FindControl<QWidget>(dialog, id)->parentWidget());
    ASSERT_NE(box, nullptr) << id;
    EXPECT_EQ(box->title().toStdString(), title) << id;
  }
}

// Convolution is used for both quantities or for neither. Choosing it for the width switches the
// velocity to it as well; choosing another velocity method sends the width back to Goldhaber.
// Either way a message tells the user about the change he did not make himself.
TEST_F(FragmentationDialogTest, TheConvolutionModelsOfVelocityAndWidthGoTogether) {
  // Starting from a method other than convolution makes the forced change visible and gives Cancel
  // a distinct value to restore.
  gOptions->VelocityMethod = kVelocityBorrel;
  TFragmentationDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kWidthMethodFirst + 3);
  EXPECT_EQ(gOptions->VelocityMethod, kVelocityConvolution);
  EXPECT_TRUE(Checked(dialog, kVelocityMethodFirst + 3));
  ASSERT_FALSE(user_.Channel().Messages().empty());
  EXPECT_EQ(user_.Channel().Messages().back().text,
            "Fragment Velocity calculation has been changed to the [C]-\"Convolution\" method!");
  // This leaves convolution from the velocity side, so now it is the width that has to follow.
  ClickControl(dialog, kVelocityMethodFirst + 5);
  EXPECT_EQ(gOptions->MomentumMethod, kWidthGoldhaber);
  EXPECT_TRUE(Checked(dialog, kWidthMethodFirst));
  EXPECT_EQ(user_.Channel().Messages().back().text,
            "Momentum width calculation has been changed to the [1]-\"Goldhaber\" method!");
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(gOptions->VelocityMethod, kVelocityBorrel);
}

// Outside +-100 % the asymmetry is refused (it became 0).
TEST_F(FragmentationDialogTest, AsymmetryOutsideItsRangeIsRefused) {
  TFragmentationDlg dialog(nullptr);
  dialog.show();
  FindControl<QTabWidget>(dialog, kFragmentationPages)->setCurrentIndex(1);  // the width page
  // Both ends belong to the permitted range.
  for (const char* text : {"-100", "100"}) {
    TypeInto(dialog, kAsymmetryCell, text);
    EXPECT_EQ(gOptions->MomentumAsymmetry, std::stod(text));
  }
  user_.Channel().Clear();
  // setText replaces the whole text in one step and emits textChanged but not textEdited, so the
  // check may not depend on keystrokes.
  FindControl<QLineEdit>(dialog, kAsymmetryCell)->setText("150");  // pasted
  // The option keeps the last accepted value, 100, while the cell goes on showing the refused text
  // for the user to correct.
  EXPECT_EQ(gOptions->MomentumAsymmetry, 100);
  EXPECT_EQ(dialog.Text(kAsymmetryCell), "150");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_FALSE(user_.Channel().Messages().empty());
  EXPECT_TRUE(user_.Channel().Messages().back().text.starts_with("alpha must be a number from -100 to 100"))
      << user_.Channel().Messages().back().text;
}

TEST_F(FragmentationDialogTest, WritesTheVelocityFile) {
  zefa::testing::TempFolder folder;
  const std::string path = folder.Path() + "/42S.velocity";
  // The name must be queued before the click, because the button asks for it at once.
  user_.Dialogs().QueueFileName(path);
  TFragmentationDlg dialog(nullptr);
  dialog.show();
  ClickControl(dialog, kWriteVelocityFile);
  // Binary mode keeps line ends as they are on disk, so the comparison is byte for byte.
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(text, VelocityFileText(setting_, 140, dialog.Text(kFragmentationReactionLine)));
  EXPECT_TRUE(gSelectedNucleus->IsSame(Creglage(14, 20)));
  // The file is shown in a window of its own, which outlives the dialog.
  int windows = 0;
  // topLevelWidgets returns a list by value, so deleting a window inside the loop does not disturb
  // the iteration.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* list = dynamic_cast<TListWin*>(window)) {
      ++windows;
      // Nothing else in the test closes this window, and left alive it would be counted by a later
      // search.
      delete list;
    }
  EXPECT_EQ(windows, 1);
}

}  // namespace
}  // namespace zefa::ui
