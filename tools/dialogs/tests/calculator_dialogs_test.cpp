// The pocket calculator, error-of-mean and isotope-location windows: keys and
// clicks, the data file loaded and saved, the stored parameters.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <string>

#include "foundation/constants.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "tools/dialogs/error_of_mean_dialog.h"
#include "tools/dialogs/isotope_location_dialog.h"
#include "tools/dialogs/pocket_calculator_dialog.h"

namespace zefa::ui {
namespace {

TEST(PocketCalculatorWindow, ClicksAndKeysTakeTheSamePath) {
  TCalc calculator(nullptr);
  calculator.show();
  EXPECT_EQ(calculator.Text(kCalculatorDisplay), "0");
  EXPECT_TRUE(calculator.IsChecked(kCalculatorDegrees));
  // Control ids of the keys are their character codes. Operations are carried out as they are
  // entered, without precedence: 2 + 3 = 5, then 5 * 4 = 20, not 14.
  for (int id : {'2', '+', '3', '*', '4', '='}) testing_support::ClickControl(calculator, id);
  EXPECT_EQ(calculator.Text(kCalculatorDisplay), "20");
  // "C" clears the 20, and Backspace removes the 9 again. If the 9 stayed, the sum below would be
  // 91.5 + 1 = 92.5 instead of 2.5.
  QTest::keyClicks(&calculator, "C9");
  QTest::keyClick(&calculator, Qt::Key_Backspace);
  QTest::keyClicks(&calculator, "1.5+1");
  QTest::keyClick(&calculator, Qt::Key_Return);  // "=", the window stays open
  EXPECT_EQ(calculator.Text(kCalculatorDisplay), "2.5");
  EXPECT_TRUE(calculator.isVisible());
  testing_support::SaveRenderings(calculator, "pocket_calculator");
  QTest::keyClick(&calculator, Qt::Key_Escape);
  EXPECT_FALSE(calculator.isVisible());
}

TEST(PocketCalculatorWindow, RadiansButtonConvertsThenSwitches) {
  TCalc calculator(nullptr);
  calculator.show();
  QTest::keyClicks(&calculator, "180");
  // The click does two things: it turns 180 degrees into pi on the display, and it changes the
  // angle unit for the functions that follow.
  testing_support::ClickControl(calculator, kCalculatorRadians);
  EXPECT_EQ(calculator.Text(kCalculatorDisplay), "3.14159265359");
  EXPECT_FALSE(calculator.Calculator().Degrees());
  testing_support::ClickControl(calculator, 'S');  // cos(pi) in radians
  EXPECT_EQ(calculator.Text(kCalculatorDisplay), "-1");
}

class ErrorMeanWindowTest : public ::testing::Test {
 protected:
  // The file name is cleared so that the dialog opens without data, and the format is set to four
  // columns, x and y each followed by its error, to match the points file.
  ErrorMeanWindowTest() {
    savedFolder_ = gFitResultsFolder;
    savedFile_ = gErrorMeanFile;
    gFitResultsFolder = folder_.Path();
    gErrorMeanFile.clear();
    gMeanDataFormat = kMeanColumnsXdXYdY;
  }
  // Folder and file name return to their saved values, the format to the fixed kMeanColumnsXYdY.
  ~ErrorMeanWindowTest() override {
    gFitResultsFolder = savedFolder_;
    gErrorMeanFile = savedFile_;
    gMeanDataFormat = kMeanColumnsXYdY;
  }
  testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
  std::string savedFolder_, savedFile_;
};

TEST_F(ErrorMeanWindowTest, ShowsSavesAndRemembersTheFile) {
  // With y as weight the mean is (1*10 + 2*20 + 3*10) / 40 = 2 and the mean squared deviation (10
  // + 0 + 10) / 40 = 0.5. The middle figure expected below, 0.6124, equals sqrt(10*10 + 20*20 +
  // 10*10) / 40.
  const std::string data = folder_.Write("points.txt", "1 0.1 10 1\n2 0.1 20 2\n3 0.1 10 1\n");
  {
    TErrorMeanDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.Text(kMeanFileName), "absent");
    EXPECT_FALSE(testing_support::FindById(dialog, kMeanSaveResults)->isEnabled());
    dialog.Load(data);
    EXPECT_EQ(dialog.Text(kMeanFileName), "points.txt");
    EXPECT_EQ(dialog.Text(kMeanRows), "3");
    EXPECT_EQ(dialog.Text(kMeanColumns), "4");
    EXPECT_EQ(dialog.Text(4459), "2.000e+00");
    EXPECT_EQ(dialog.Text(4460), "6.124e-01");
    EXPECT_EQ(dialog.Text(4465), "5.000e-01");
    testing_support::SaveRenderings(dialog, "error_of_mean");

    // Queued before the click, which opens the save dialog.
    user_.Dialogs().QueueFileName(folder_.Path() + "/points_err");
    testing_support::ClickControl(dialog, kMeanSaveResults);
    const std::string saved = folder_.Read("points_err");
    // Only the beginning of the saved file is compared: the full path of the data, the table size
    // and the first result, here with four decimals instead of the three on the window.
    EXPECT_EQ(saved.rfind("Original file:\n" + data + "\nN_row=3  N_column=4\n\n<X>\t2.0000e+00\n", 0), 0u);

    testing_support::ClickControl(dialog, kMeanPlotData);
    TGraph* plot = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* graph = qobject_cast<TGraph*>(widget)) plot = graph;
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->Title(), "Error of mean : file \"points.txt\"");
    ASSERT_EQ(plot->Plot(0).Curves().size(), 1u);
    // The x errors come from the second column, which this format has.
    EXPECT_TRUE(plot->Plot(0).Curves()[0].xErrors != nullptr);
    testing_support::SaveRenderings(*plot, "error_of_mean_plot");
    // The plot is a top-level window that does not go away with the dialog, so the test deletes
    // it.
    delete plot;

    testing_support::ClickControl(dialog, kIdOk);  // "Quit"
  }
  // Only the bare name is remembered. The new dialog joins it to gFitResultsFolder, which gives
  // the full path again, and loads the data as it opens.
  EXPECT_EQ(gErrorMeanFile, "points.txt");
  TErrorMeanDlg again(nullptr);
  again.show();
  EXPECT_EQ(again.Path(), data);
  EXPECT_EQ(again.Text(kMeanRows), "3");
}

TEST_F(ErrorMeanWindowTest, BadFilesAreToldAndShowNoResults) {
  TErrorMeanDlg dialog(nullptr);
  dialog.show();
  // A single column is too few for a mean, so the file is refused and the results show dashes.
  dialog.Load(folder_.Write("one.txt", "1\n2\n"));
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "Bad format!");
  EXPECT_EQ(dialog.Text(4459), "---");
  EXPECT_FALSE(testing_support::FindById(dialog, kMeanPlotData)->isEnabled());

  dialog.Load(folder_.Write("zeros.txt", "1 0\n2 0\n"));  // weights summing to 0
  // The file itself is readable, but a result that would need division by the zero sum shows
  // dashes.
  EXPECT_EQ(dialog.Text(4464), "---");

  // No file name is queued, so the open dialog returns nothing and the window goes back to
  // "absent".
  dialog.Load(folder_.Path() + "/missing.txt");  // told, then offered the open dialog
  EXPECT_EQ(user_.Channel().Messages().back().text, "File is absent!");
  EXPECT_EQ(user_.Dialogs().FileRequests().size(), 1u);
  EXPECT_EQ(dialog.Text(kMeanFileName), "absent");
}

// 0 stands for the least; a negative, fractional or broken count is refused and stores nothing.
TEST(IsotopeLocationWindow, StoresSaneValuesOnOkOnly) {
  struct Case {
    const char* days;
    const char* events;
    double storedDays;
    int storedEvents;
  };
  testing_support::ScriptedUser user;
  // 7 is the starting value of both variables and is typed nowhere, so a stored 7 means that
  // nothing was written. Zeros become 1, and exponents are accepted for the whole-number count
  // too: 2e3 is 2000.
  const Case cases[] = {{"2.5", "10", 2.5, 10}, {"0", "0", 1.0, 1}, {"1e2", "2e3", 100, 2000},
                        {"-3", "1", 7, 7},      {"1", "-2", 7, 7},    {"1", "2.5", 7, 7}, {"1 d", "1", 7, 7}};
  for (const Case& c : cases) {
    double days = 7;
    int events = 7;
    // The dialog works on the caller's variables, which is why they are made anew for each case.
    TKAVOisoDlg dialog(nullptr, days, events);
    dialog.show();
    dialog.SetText(kIsotopeLocationDaysEdit, c.days);
    dialog.SetText(kIsotopeLocationEventsEdit, c.events);
    testing_support::ClickControl(dialog, kIdOk);
    // In the cases with a bad event count the days are valid, yet stay 7: either both values are
    // stored or neither.
    EXPECT_EQ(days, c.storedDays) << c.days;
    EXPECT_EQ(events, c.storedEvents) << c.events;
    // A refused entry keeps the window open for correction; an accepted one closes it.
    EXPECT_EQ(dialog.isVisible(), c.storedEvents == 7) << c.days << " " << c.events;
  }
  double days = 2.5;
  int events = 3;
  TKAVOisoDlg dialog(nullptr, days, events);
  dialog.show();
  EXPECT_EQ(dialog.Text(kIsotopeLocationDaysEdit), "2.5");
  testing_support::SaveRenderings(dialog, "isotope_location");
  dialog.SetText(kIsotopeLocationDaysEdit, "9");
  // Cancel drops the typed 9, so the caller's value stays 2.5.
  testing_support::ClickControl(dialog, kIdCancel);
  EXPECT_EQ(days, 2.5);
}

}  // namespace
}  // namespace zefa::ui
