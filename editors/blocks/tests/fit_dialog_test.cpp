/*
 * Checks the dialog of the FIT block: the TRANSPORT line built from the chosen element, what
 * Cancel undoes and what it leaves, and the listings opened by its buttons. The tests start from
 * one block with known numbers and drive the dialog through its own controls. Results are read
 * from the line label, from the block or from the windows that appeared. Edits reach the block at
 * once, so it can be inspected while the dialog is still open.
 */
#include "editors/blocks/fit_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "beamline/fit_block.h"
#include "editors/blocks/block_dialogs.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

class FitDialogTest : public BlockDialogTest {
 protected:
  // The identity matrix settles which elements are trivial and therefore disabled. Constraint 1
  // and the zeros are the state that Cancel must bring back.
  BLOCK_Fit* Fit() {
    auto* fit = static_cast<BLOCK_Fit*>(Add(kFitBlock, "FIT1"));
    fit->constraint = 1;
    fit->operand = 0;
    fit->value = 0;
    fit->precision = 0.001;
    fit->CumulativeMatrix().SetIdentity();
    return fit;
  }
  static QString Line(QWidget& dialog) { return FindControl<QLabel>(dialog, kFitLineText)->text(); }
  static void Choose(QWidget& dialog, int id) { FindControl<QRadioButton>(dialog, id)->click(); }
  // A choice of the user in a combo box.
  static void Select(QWidget& dialog, int id, int index) {
    auto* combo = FindControl<QComboBox>(dialog, id);
    // Qt emits activated when the user picks an entry but not for setCurrentIndex, so the signal
    // has to be raised by hand afterwards.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
};

// Matrix elements count row by row, six to a row: 1 is row 1, column 2 and prints as "-1.  2.",
// and 28 = 4 * 6 + 4 is row 5, column 5. The choices 36 and 42 lie past those 36 elements and
// print as 1 and 7, the choice minus 35.
TEST_F(FitDialogTest, TransportLineFollowsTheChoices) {
  BLOCK_Fit* fit = Fit();
  TFitDlg dialog(nullptr, *fit);
  dialog.show();
  EXPECT_EQ(Line(dialog), "10.0   -1.  2.   0   0.001   \"FIT1\"");
  // An identity line: R(X, Y) is a trivial zero, R(L, L) a trivial one, R(X, X) is free.
  EXPECT_FALSE(FindById(dialog, kFitElementFirst + 2)->isEnabled());
  EXPECT_FALSE(FindById(dialog, kFitElementFirst + 28)->isEnabled());
  EXPECT_TRUE(FindById(dialog, kFitElementFirst)->isEnabled());
  const struct {
    int constraint;
    const char* line;
  } cases[] = {{36, "10.0   1.  1.   0   0.001   \"FIT1\""}, {42, "10.0   7.  7.   0   0.001   \"FIT1\""}};
  for (const auto& c : cases) {
    Choose(dialog, kFitElementFirst + c.constraint);
    EXPECT_EQ(Line(dialog), c.line) << c.constraint;
  }
  Select(dialog, kFitCodeFirst, 0);
  Select(dialog, kFitCodeFirst + 1, 2);
  // Positions 0, 2 and 1 stand for the digits 1, 3 and 2, yet the code becomes 123: the last two
  // digits are kept in ascending order.
  Select(dialog, kFitCodeFirst + 2, 1);
  EXPECT_EQ(fit->secondOrderCode, 123);
  Choose(dialog, kFitElementFirst + 43);
  EXPECT_EQ(Line(dialog), "10.0   -1.  23.   0   0.001   \"FIT1\"");
}

TEST_F(FitDialogTest, CancelKeepsTheNewNameAndRestoresTheNumbers) {
  BLOCK_Fit* fit = Fit();
  TFitDlg dialog(nullptr, *fit);
  dialog.show();
  TypeInto(dialog, kFitNameCell, "WAIST");
  TypeInto(dialog, kFitValueCell, "2.5");
  Choose(dialog, kFitElementFirst + 36);
  Select(dialog, kFitTypeList, 2);
  EXPECT_EQ(fit->operand, 2);
  EXPECT_EQ(fit->value, 2.5);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(fit->GetLabel(), "WAIST");
  EXPECT_EQ(fit->constraint, 1);
  EXPECT_EQ(fit->operand, 0);
  EXPECT_EQ(fit->value, 0);
  EXPECT_EQ(BlockDialogResource(kFitBlock), kFitDialog);
}

// Each listing opens one window titled with its first line.
TEST_F(FitDialogTest, SecondOrderMapsAndAberrationsAreListed) {
  TFitDlg dialog(nullptr, *Fit());
  dialog.show();
  const struct {
    int button;
    const char* title;
    const char* last;  // start of the last line
  } listings[] = {{kFitMapsButton, "Block: \"FIT1\"    Matrices: \"GLOBAL\"", "  6   6: "},
                  {kFitAberrationsButton, "Block: \"FIT1\"    Aberrations (Elements normalized on Phase Space)",
                   "  6 [D]:  "}};
  for (const auto& listing : listings) {
    ClickControl(dialog, listing.button);
    int windows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* list = dynamic_cast<TListWin*>(window);
      // The dialog is a top-level window as well, so the type and the title both have to match.
      if (list == nullptr || window->windowTitle() != listing.title) continue;
      ++windows;
      EXPECT_EQ(list->Lines().back().rfind(listing.last, 0), 0u) << list->Lines().back();
      window->close();
    }
    EXPECT_EQ(windows, 1) << listing.title;
  }
}

TEST_F(FitDialogTest, FitDialogRenders) {
  TFitDlg dialog(nullptr, *Fit());
  dialog.show();
  testing_support::SaveRenderings(dialog, "fitting_constraint");
  EXPECT_FALSE(testing_support::Render(dialog, 2).isNull());
}

}  // namespace
}  // namespace zefa::ui
