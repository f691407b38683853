/*
 * Checks the mass formula window and its half-life about box against the texts that
 * MassPropertyTexts gives for the same nucleus and source. The tests choose a source in the combo
 * box, read the cells back, and render both windows.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "foundation/nucleus.h"
#include "foundation/tests/mass_model_fixture.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/mass_formula_dialog.h"
#include "tools/nucleardata/mass_formula_view.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindControl;

class MassFormulaWindow : public ::testing::Test {
 protected:
  testing::FormulaMasses masses_;  // current formula 2
  Celement calcium_{20, 20};
  // Z = 210 and N = 300 lie so far out that the source chosen below has no value to show.
  Celement beyondTables_{210, 300};
};

TEST_F(MassFormulaWindow, OpensOnTheCurrentFormulaAndShowsTheChosenSource) {
  TDBcalculDlg dialog(nullptr, calcium_);
  dialog.show();
  auto* sources = FindControl<QComboBox>(dialog, kMassSourceCombo);
  ASSERT_NE(sources, nullptr);
  EXPECT_EQ(sources->count(), 5);
  EXPECT_EQ(sources->currentIndex(), 2);
  EXPECT_EQ(dialog.Text(kHeaderA), "40");
  EXPECT_EQ(dialog.Text(kCellMassExcess), MassPropertyTexts(calcium_, 2).at(kCellMassExcess));
  EXPECT_TRUE(FindControl<QLineEdit>(dialog, kCellSp)->isReadOnly());

  sources->setCurrentIndex(0);
  // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the signal is
  // emitted by hand to make the cells refresh.
  emit sources->activated(0);
  EXPECT_EQ(dialog.Text(kCellSn), MassPropertyTexts(calcium_, 0).at(kCellSn));
  // Without this the check above would also pass if the cells still showed formula 2.
  EXPECT_NE(dialog.Text(kCellSn), MassPropertyTexts(calcium_, 2).at(kCellSn));
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(dialog.isVisible());

  TDBcalculDlg beyond(nullptr, beyondTables_);
  beyond.show();
  beyond.SelectIndex(kMassSourceCombo, 3);
  emit FindControl<QComboBox>(beyond, kMassSourceCombo)->activated(3);
  EXPECT_EQ(beyond.Text(kCellMassExcess), "---");
}

TEST_F(MassFormulaWindow, AboutBoxHasFourNotesAndClosesOnOk) {
  // The action is arranged before the box opens, because RunHalfLifeAbout runs it modally and
  // returns after it closes.
  testing_support::WhenModalShows<Dialog>([](Dialog& about) {
    int labelled = 0;
    // Labels are compared character by character, including the space at the end.
    for (const char* label : {"beta+ : ", "beta- : ", "aplha : ", "proton: "})
      for (QLabel* text : about.findChildren<QLabel*>()) labelled += text->text() == label;
    EXPECT_EQ(labelled, 4);
    ClickControl(about, kIdOk);
    EXPECT_FALSE(about.isVisible());
  });
  RunHalfLifeAbout(nullptr);
}

TEST_F(MassFormulaWindow, RendersTidily) {
  TDBcalculDlg dialog(nullptr, calcium_);
  Dialog about(nullptr, kHalfLifeAboutDialog);
  const std::pair<QWidget*, const char*> dialogs[] = {{&dialog, "mass_formula_calculations"},
                                                      {&about, "half_life_about"}};
  for (const auto& [window, name] : dialogs) {
    window->show();
    testing_support::SaveRenderings(*window, name);
  }
}

}  // namespace
}  // namespace zefa::ui
