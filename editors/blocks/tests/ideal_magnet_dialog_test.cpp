/*
 * Checks the ideal magnet calculator, which derives the bending radius, the focusing strengths and
 * a matrix listing from a few typed numbers. One test reads elements back out of the printed
 * listing and compares them with the sector magnet formulas. The other follows the result labels
 * through bad and good input, since they carry either a number or the reason why there is none.
 * The Calculate button must stay disabled as long as an input is unusable.
 */
#include "editors/blocks/ideal_magnet_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "editors/blocks/tests/block_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

using IdealMagnetDialogTest = BlockDialogTest;

QString Static(QWidget& dialog, int id) { return FindControl<QLabel>(dialog, id)->text(); }

// Element (i, j) of the first-order listing: rows follow the rule, the
// format line and the title; each element takes 13 characters after the head.
double Element(const std::vector<std::string>& lines, int i, int j) {
  // The title is found by its exact text, leading blanks included. One line lies between it and
  // the first row, hence the offset of 2.
  const auto title = std::find(lines.begin(), lines.end(), std::string(24, ' ') + "* TRANSFORM 1 *");
  const std::string& row = *(title + 2 + i);
  // Element j = 1 takes the characters 23 to 35; stod skips the blanks that pad the number.
  return std::stod(row.substr(10 + 13 * j, 13));
}

TEST_F(IdealMagnetDialogTest, DefaultBendingMagnetAgainstSectorFormulas) {
  TIdealMagnetDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(Static(dialog, kMagnetRadiusText), "3.002");
  // The strength is the square of h: 0.3331 * 0.3331 = 0.111.
  EXPECT_EQ(Static(dialog, kMagnetK2Text), "0.111");
  EXPECT_EQ(Static(dialog, kMagnetK2yText), "0");
  EXPECT_EQ(Static(dialog, kMagnetHText), "0.3331");
  const std::vector<std::string> lines = IdealMagnetListing(dialog.Magnet());
  // cm and mrad: R12 in cm/mrad, R21 in mrad/cm, R16 in cm/percent.
  EXPECT_NEAR(Element(lines, 0, 0), 0.94503, 1e-5);
  EXPECT_NEAR(Element(lines, 0, 1), 0.098161, 1e-6);
  EXPECT_NEAR(Element(lines, 1, 0), -1.08917, 5e-5);  // printed to five digits
  EXPECT_NEAR(Element(lines, 0, 5), 0.16502, 1e-5);
  EXPECT_NE(lines[lines.size() - 1].find("  6   6:"), std::string::npos);
}

TEST_F(IdealMagnetDialogTest, OutOfRangeInputsAreNamedAndDisableTheCalculation) {
  TIdealMagnetDlg dialog(nullptr);
  dialog.show();
  // Zero is accepted by the cell but gives no radius, so every result names the length. A refused
  // entry shows "-" instead.
  TypeInto(dialog, kMagnetLengthCell, "0");
  for (int id : {kMagnetRadiusText, kMagnetK2Text, kMagnetK2yText, kMagnetHText})
    EXPECT_EQ(Static(dialog, id), "bad Length") << id;
  EXPECT_FALSE(FindById(dialog, kMagnetCalculateButton)->isEnabled());
  TypeInto(dialog, kMagnetLengthCell, "-1");  // refused: no result from the last length
  for (int id : {kMagnetRadiusText, kMagnetK2Text, kMagnetK2yText, kMagnetHText})
    EXPECT_EQ(Static(dialog, id), "-") << id;
  EXPECT_FALSE(FindById(dialog, kMagnetCalculateButton)->isEnabled());
  // The length is repaired first, so that the angle is the only bad input left to be named.
  TypeInto(dialog, kMagnetLengthCell, "1");
  TypeInto(dialog, kMagnetAngleCell, "0");
  EXPECT_EQ(Static(dialog, kMagnetRadiusText), "wrong Angle");
  TypeInto(dialog, kMagnetAngleCell, "10");
  EXPECT_TRUE(FindById(dialog, kMagnetCalculateButton)->isEnabled());

  // The second mode sets the index to 0 and leaves a single strength, which is why the separate y
  // value disappears.
  ClickControl(dialog, kMagnetModeFirst + 1);
  EXPECT_EQ(FindControl<QLineEdit>(dialog, kMagnetIndexCell)->text(), "0");
  EXPECT_FALSE(FindById(dialog, kMagnetK2yText)->isVisibleTo(&dialog));
  EXPECT_EQ(Static(dialog, kMagnetK2Subscript), "q");
  EXPECT_EQ(Static(dialog, kMagnetK2Text), "2.998");  // (10 kG / 10 cm) / 3.336 Tm
  TypeInto(dialog, kMagnetFieldCell, "0");
  EXPECT_EQ(Static(dialog, kMagnetK2Text), "bad Bfield");
  // A negative field is valid input: it flips the sign of the strength and keeps its size.
  TypeInto(dialog, kMagnetFieldCell, "-10");
  EXPECT_EQ(Static(dialog, kMagnetK2Text), "-2.998");
}

TEST_F(IdealMagnetDialogTest, IdealMagnetDialogRenders) {
  TIdealMagnetDlg dialog(nullptr);
  dialog.show();
  testing_support::SaveRenderings(dialog, "ideal_magnet");
  EXPECT_FALSE(testing_support::Render(dialog, 2).isNull());
}

}  // namespace
}  // namespace zefa::ui
