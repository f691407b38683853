// The contour dialog on a chart window: its states, loading, saving with the
// comment and the listing of the contour.
#include "plot/window/contour_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <regex>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "plot/contour.h"
#include "plot/window/tests/graph_fixture.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing_support::FindById;

std::string TextOf(QWidget& root, int id) { return ControlText(FindById(root, id)); }

// A chart window ("Rates", axes N and Z) with the contour files in a fresh spectra folder.
class ContourDialogTest : public ::testing::Test {
 protected:
  // The spectra folder is a global of the program, so its old value is saved here and put back in
  // TearDown; otherwise later tests would use this test's temporary folder.
  void SetUp() override {
    savedSpectra_ = gSpectraFolder;
    gSpectraFolder = folder_.Path();
    window_ = testing_support::MakeGraph(kPlotChart, "Rates");
  }
  void TearDown() override {
    // Pending events run while the folder still points to the temporary one and the window still
    // exists.
    QApplication::processEvents();
    gSpectraFolder = savedSpectra_;
  }
  TMyPlot& Plot() { return window_->Plot(0); }
  // A contour drawn on the plot: three points in data units.
  void DrawContour() {
    // The last y has more digits than the contour file keeps, which lets the saving tests see the
    // rounding: 47.123456 comes back as 47.123.
    auto contour = std::make_unique<Contour>();
    for (auto [x, y] : {std::pair{60.5, 44.25}, {63.125, 45.0}, {61.0, 47.123456}}) contour->AddPoint(x, y, true);
    contour->Close();
    Plot().SetContour(std::move(contour));
  }
  void Press(Dialog& dialog, int id) { qobject_cast<QAbstractButton*>(FindById(dialog, id))->click(); }
  // The comments dialog answered with OK, after noting what it offered.
  void AcceptComment(std::string& offered) {
    // Has to be called before the press that opens the comments dialog, because that press does
    // not return until the modal dialog is closed. The string is captured by reference and must
    // live until then.
    testing_support::WhenModalShows<QDialog>([&offered](QDialog& comments) {
      offered = ControlText(FindById(comments, 581));
      qobject_cast<QAbstractButton*>(FindById(comments, 1))->click();
    });
  }
  // Takes the last list window found under the graph. Without one the result is empty, so a
  // comparison fails instead of reading past the end.
  std::vector<std::string> ListedLines() {
    const auto lists = window_->findChildren<TListWin*>();
    return lists.empty() ? std::vector<std::string>{} : lists.back()->Lines();
  }

  testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
  std::unique_ptr<TGraph> window_;

 private:
  std::string savedSpectra_;
};

// Walks through no contour, a drawn one, a loaded one and a deleted one. Control 12780 shows the
// state, 12787 the number of points and 12788 the file name; 12783 loads, 12784 saves, 12782
// deletes and 12785 lists. The last three are disabled while there is no contour.
TEST_F(ContourDialogTest, StatesFollowTheContourOfTheFirstPlot) {
  {
    TPlotContourDlg dialog(window_.get(), *window_);
    dialog.show();
    EXPECT_EQ(TextOf(dialog, 12780), "No contour in memory");
    EXPECT_EQ(TextOf(dialog, 12787), "0");
    EXPECT_TRUE(FindById(dialog, 12788)->isHidden());
    for (const int id : {12784, 12782, 12785}) EXPECT_FALSE(FindById(dialog, id)->isEnabled()) << id;
    dialog.close();
  }
  // Set on the plot directly, not through a dialog; the next dialog must find it there when it
  // opens.
  DrawContour();
  {
    TPlotContourDlg dialog(window_.get(), *window_);
    dialog.show();
    EXPECT_EQ(TextOf(dialog, 12780), "There is a nosaved contour in memory");
    EXPECT_EQ(TextOf(dialog, 12787), "3");
    // A drawn contour has no file yet, so the file line stays hidden.
    EXPECT_TRUE(FindById(dialog, 12788)->isHidden());
    for (const int id : {12784, 12782, 12785}) EXPECT_TRUE(FindById(dialog, id)->isEnabled()) << id;
    dialog.close();
  }
  // File names are queued ahead of the press that asks for one.
  user_.Dialogs().QueueFileName(folder_.Write("gate.contour", "!made by hand\n1 2\n3 4\n5 1\n"));
  TPlotContourDlg dialog(window_.get(), *window_);
  dialog.show();
  Press(dialog, 12783);
  EXPECT_EQ(TextOf(dialog, 12780), "Contour in memory");
  EXPECT_EQ(TextOf(dialog, 12788), "File:  \"gate\"");
  EXPECT_FALSE(FindById(dialog, 12788)->isHidden());
  Press(dialog, 12782);
  // Deleting removes the contour from the plot itself, not just from the dialog's display.
  EXPECT_EQ(Plot().GetContour(), nullptr);
  EXPECT_EQ(TextOf(dialog, 12780), "No contour in memory");
}

// Of 120 points the first 99 are kept, so the last index is 98 with y = 2 * 98 = 196. The lines
// end in CR LF, which the reader must accept.
TEST_F(ContourDialogTest, LoadingTakes99PointsAndAFileWithoutPointsKeepsTheOldContour) {
  std::string many;
  for (int i = 0; i < 120; ++i) many += std::to_string(i) + " " + std::to_string(2 * i) + "\r\n";
  user_.Dialogs().QueueFileName(folder_.Write("many.contour", many));
  // Second in the queue, so the second press on load gets this file, which has a comment but no
  // numbers.
  user_.Dialogs().QueueFileName(folder_.Write("words.contour", "!comment\nleft right\nup down\n"));
  TPlotContourDlg dialog(window_.get(), *window_);
  dialog.show();
  Press(dialog, 12783);
  ASSERT_NE(Plot().GetContour(), nullptr);
  EXPECT_EQ(Plot().GetContour()->GetPointCount(), 99);
  EXPECT_EQ(Plot().GetContour()->GetY(98), 196);
  // Cutting the file down to 99 points is silent.
  EXPECT_TRUE(user_.Channel().Messages().empty());
  const Contour* loaded = Plot().GetContour();
  Press(dialog, 12783);
  // Compares pointers: a failed load must leave the same object in place, not an equal copy.
  EXPECT_EQ(Plot().GetContour(), loaded);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "error: open file");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "words.contour");
  EXPECT_EQ(TextOf(dialog, 12787), "99");
}

TEST_F(ContourDialogTest, SavingADrawnContourOffersTheDefaultCommentAndWritesLineFeeds) {
  DrawContour();
  // Given without an extension; the file is read back below as drawn.contour from the spectra
  // folder.
  user_.Dialogs().QueueFileName("drawn");
  TPlotContourDlg dialog(window_.get(), *window_);
  dialog.show();
  std::string offered;
  AcceptComment(offered);
  Press(dialog, 12784);
  // A pattern is needed because the first line holds the current date and time; the remaining
  // lines are fixed. The line breaks inside the raw string are part of the pattern.
  EXPECT_TRUE(std::regex_match(offered, std::regex(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d   Version 11\.2\.122
Plot name : Rates
X-axis: N
Y-axis: Z
Number of points: 3)")))
      << offered;
  const std::string file = folder_.Read("drawn.contour");
  EXPECT_EQ(file.find('\r'), std::string::npos);
  // In the file the comment lines start with '!'. A point is two left-aligned columns of ten
  // characters with a blank between, to five significant digits, and no line feed follows the last
  // one. Just the end of the file is compared, since the head carries the time.
  const std::string tail =
      "!Plot name : Rates\n!X-axis: N\n!Y-axis: Z\n!Number of points: 3\n"
      "60.5       44.25     \n63.125     45        \n61         47.123    ";
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
  EXPECT_EQ(TextOf(dialog, 12780), "Contour in memory");
  EXPECT_EQ(TextOf(dialog, 12788), "File:  \"drawn\"");
}

// The first queued name serves the save and the second the load. The contour is deleted in
// between, so the points checked below can come from the file alone.
TEST_F(ContourDialogTest, SavedDeletedAndLoadedAgainKeepsThePointsAndTheComment) {
  DrawContour();
  user_.Dialogs().QueueFileName("round");
  user_.Dialogs().QueueFileName("round.contour");
  TPlotContourDlg dialog(window_.get(), *window_);
  dialog.show();
  std::string offered;
  AcceptComment(offered);
  Press(dialog, 12784);
  Press(dialog, 12782);
  Press(dialog, 12783);
  const Contour* loaded = Plot().GetContour();
  ASSERT_NE(loaded, nullptr);
  // The expected values are those written to the file, hence 47.123 for the drawn 47.123456. Exact
  // comparison works because the same decimal text gives the same double.
  const double expected[3][2] = {{60.5, 44.25}, {63.125, 45}, {61, 47.123}};
  ASSERT_EQ(loaded->GetPointCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded->GetX(i), expected[i][0]);
    EXPECT_EQ(loaded->GetY(i), expected[i][1]);
  }
  // Read back behind a blank, offered again as it was saved.
  EXPECT_EQ(dialog.Comment()[0], ' ');
  // The '!' marks of the file are not part of the comment after loading.
  EXPECT_NE(dialog.Comment().find("\nPlot name : Rates\n"), std::string::npos);
}

TEST_F(ContourDialogTest, ViewListsTheFileTheCommentAndThePoints) {
  // Tries three comment forms: plain text, a lone '!' and a doubled one. The lone mark gives no
  // row in the list, and of the doubled mark one '!' remains as text.
  user_.Dialogs().QueueFileName(folder_.Write("gate.contour", "!first line\n!\n!!second\n1.5 2\n3 4.25\n"));
  TPlotContourDlg dialog(window_.get(), *window_);
  dialog.show();
  Press(dialog, 12783);
  Press(dialog, 12785);
  const std::string rule(48, '=');
  // The points are numbered from 1 and use the same ten-character columns as the file.
  EXPECT_EQ(ListedLines(), (std::vector<std::string>{"File:  \"gate\"", rule, " first line", "!second  ", rule,
                                                     "1 :  1.5        2         ", "2 :  3          4.25      "}));
}

// The create button draws nothing by itself: it ends the dialog with kIdOk. The test also saves
// pictures of the dialog without and with a contour, the first one before the press closes it.
TEST_F(ContourDialogTest, CreateClosesWithOk) {
  TPlotContourDlg dialog(window_.get(), *window_);
  dialog.show();
  testing_support::SaveRenderings(dialog, "contour_no_contour");
  Press(dialog, 12781);
  EXPECT_EQ(dialog.result(), kIdOk);
  DrawContour();
  TPlotContourDlg drawn(window_.get(), *window_);
  drawn.show();
  testing_support::SaveRenderings(drawn, "contour_drawn");
}

}  // namespace
}  // namespace zefa::ui
