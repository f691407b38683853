/*
 * Runs the plot window's statistics and text export commands and checks the list windows, files
 * and messages they leave behind. Answers to the dialogs are set up before each command, because
 * the command asks for them while it runs. The expected tables come from the plot's own
 * StatisticsLines and WriteCurvesText, so the tests cover the heading, the path and the error
 * handling rather than the number formats. The failure cases also check which message is shown
 * last.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "plot/window/graph_window.h"
#include "plot/window/tests/graph_fixture.h"
#include "testing/save_troubles.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "views/list_win.h"

namespace zefa {
namespace {

using testing_support::MakeGraph;

// The text windows the plot window opened.
std::vector<TListWin*> ListWindows(TGraph& window) {
  // The search goes down the Qt child tree, so a list is found as long as the plot window is its
  // ancestor.
  const QList<TListWin*> found = window.findChildren<TListWin*>();
  return {found.begin(), found.end()};
}

TEST(TGraphExports, StatisticsOfTheChosenPlot) {
  testing_support::AcceptingPlotDialogs dialogs;
  TGraph window(nullptr, 1, 0);
  window.SetTitle("Yields");
  window.SetNote("first note", 0);
  // Note 1 is left unset, and the listing must close the gap: "third note" follows directly on
  // "first note".
  window.SetNote("third note", 2);
  window.CreatePlots(2, false);
  for (int i = 0; i < 2; ++i) testing_support::FillCurvePlot(window.Plot(i));
  // The choice counts from 0, so index 1 appears in the heading as "Plot 2".
  dialogs.plot = 1;
  window.Command(kCmStatistics);
  ASSERT_EQ(ListWindows(window).size(), 1u);
  TListWin& list = *ListWindows(window)[0];
  EXPECT_EQ(list.windowTitle(), "Statistics");
  const std::vector<std::string>& lines = list.Lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Yields");
  EXPECT_EQ(lines[1], "first note");
  EXPECT_EQ(lines[2], "third note");
  EXPECT_EQ(lines[3], "Plot 2");
  EXPECT_EQ(lines[4], std::string(184, '-'));
  // The 4 stands for the title, two notes and the plot heading; the row of dashes already counts
  // among the plot's own lines.
  EXPECT_EQ(lines.size(), 4 + window.Plot(1).StatisticsLines().size());
}

TEST(TGraphExports, CancelledPlotChoiceMakesNoWindowAndNoFile) {
  testing_support::AcceptingPlotDialogs dialogs;
  testing_support::ScriptedUser user;
  dialogs.answer = false;
  TGraph window(nullptr, 1, 0);
  window.CreatePlots(2, false);
  window.Command(kCmStatistics);
  window.Command(kCmSaveText);
  // Both commands asked for a plot, and neither went on after the refusal: no list was made and no
  // file name requested.
  EXPECT_EQ(dialogs.choices, 2);
  EXPECT_TRUE(ListWindows(window).empty());
  EXPECT_TRUE(user.Dialogs().FileRequests().empty());
}

TEST(TGraphExports, TextExportWritesThePlotsTable) {
  testing_support::ScriptedUser user;
  testing::TempFolder folder;
  auto window = MakeGraph(1, "Yields");
  user.Dialogs().QueueFileName(folder / "curves");
  window->Command(kCmSaveText);
  EXPECT_EQ(window->SpectrumFileName(), folder / "curves.txt");
  std::FILE* expected = std::tmpfile();
  window->Plot(0).WriteCurvesText(expected);
  // A stream that was just written must be repositioned before it is read.
  std::rewind(expected);
  std::string written;
  // The character is kept as an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(expected)) != EOF;) written += static_cast<char>(c);
  std::fclose(expected);
  EXPECT_EQ(folder.Read("curves.txt"), written);
  EXPECT_TRUE(user.Channel().Messages().empty());
}

TEST(TGraphExports, UnwritableTextExportSaysSo) {
  testing_support::ScriptedUser user;
  testing::TempFolder folder;
  auto window = MakeGraph(kPlotChart, "Chart");
  const std::string blocked = folder / "blocked.txt";
  std::filesystem::create_directory(blocked);  // not a file: no one can open it for writing
  user.Dialogs().QueueFileName(blocked);
  user.Channel().QueueAnswer(kIdYes);  // replace it
  window->Command(kCmSaveText);
  const auto& messages = user.Channel().Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().caption, "Can't open file!");
  EXPECT_EQ(messages.back().text, blocked + ": not a regular file");
}

TEST(TGraphExports, AFullDiskKeepsTheOldTextExportAndSaysSo) {
  testing_support::ScriptedUser user;
  testing::TempFolder folder;
  auto window = MakeGraph(kPlotChart, "Chart");
  const std::string path = folder.Write("chart.txt", "old");
  user.Dialogs().QueueFileName(path);
  user.Channel().QueueAnswer(kIdYes);  // replace it
  {
    testing::SaveTrouble during("full disk", folder.Path());
    window->Command(kCmSaveText);
  }
  const auto& messages = user.Channel().Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().caption, "Can't write file!");
  // "File too large" is the usual system text for EFBIG.
  EXPECT_EQ(messages.back().text, path + ": File too large");
  EXPECT_EQ(folder.Read("chart.txt"), "old");
  // The listing shows that the failed save left no partial or temporary file beside the old one.
  EXPECT_EQ(folder.Listing(), "chart.txt;");
}

}  // namespace
}  // namespace zefa
