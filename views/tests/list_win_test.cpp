/*
 * Covers the plain text list: reading a file into lines, the window that shows, scrolls and saves
 * them, and the printout that splits them into pages. The window either loads a file when it is
 * constructed or starts empty and takes lines through AddLine; the two paths treat long lines and
 * tabs differently. UpdateExtents comes after the lines are added, so that the scroller knows its
 * range. Drawing and printing are read back from recording contexts as text calls, and user
 * answers are queued in advance.
 */
#include "views/list_win.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <filesystem>

#include "foundation/tab_stops.h"
#include "platform/system/user_file_limits.h"
#include "platform/ui/fonts.h"
#include "platform/ui/printer.h"
#include "platform/ui/recording_dc.h"
#include "platform/ui/scroller.h"
#include "platform/ui/tests/recording_window.h"
#include "testing/gui_harness.h"
#include "testing/refused_files.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "views/list_printout.h"

namespace zefa {
namespace {

using testing::TempFolder;
using testing_support::FindById;
using testing_support::ScriptedUser;

// Numbering starts at 0, so the last of 40000 lines is 39999 and the last one kept under a limit
// of 32000 is 31999.
std::string ManyLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST(ReadTextFileLines, CutsLongFilesSplitsLongLinesAndExpandsTabs) {
  TempFolder folder;
  const TextFileLines many = ReadTextFileLines(folder.Write("many.txt", ManyLines(40000)));
  EXPECT_EQ(many.lines.size(), 32000u);
  EXPECT_EQ(many.lines.back(), "line 31999");
  EXPECT_TRUE(many.cut);
  EXPECT_FALSE(many.split);

  // A file of exactly 32000 lines is complete, so the cut flag must stay off at the limit itself.
  const TextFileLines exact = ReadTextFileLines(folder.Write("exact.txt", ManyLines(32000)));
  EXPECT_EQ(exact.lines.size(), 32000u);
  EXPECT_FALSE(exact.cut);

  const TextFileLines wide = ReadTextFileLines(folder.Write("wide.txt", std::string(2500, 'x') + "\nend\n"));
  // 2500 characters split into 1023 + 1023 + 454, and the short line after them makes four. The
  // longest length is that of a piece, not of the original line.
  ASSERT_EQ(wide.lines.size(), 4u);
  EXPECT_EQ(wide.lines[0].size(), 1023u);
  EXPECT_EQ(wide.lines[1].size(), 1023u);
  EXPECT_EQ(wide.lines[2].size(), 454u);
  EXPECT_EQ(wide.lines[3], "end");
  EXPECT_TRUE(wide.split);
  EXPECT_EQ(wide.longest, 1023);

  const TextFileLines tabs = ReadTextFileLines(folder.Write("tabs.txt", "a\tb\r\n\n"));
  ASSERT_EQ(tabs.lines.size(), 2u);
  // The tab moves the text to column 10, so one character is followed by nine blanks. The carriage
  // return is dropped, the empty line is kept, and the final newline adds no further line.
  EXPECT_EQ(tabs.lines[0], "a" + std::string(9, ' ') + "b");
  EXPECT_EQ(tabs.lines[1], "");

  // A file that cannot be opened is reported through the flag in the result.
  EXPECT_FALSE(ReadTextFileLines(folder / "missing.txt").opened);
}

TEST(ReadTextFileLines, RefusesFilesThatAreNotTextAtOnce) {
  // The predicate returns true when a file is refused. The call returns those that were taken, so
  // an empty list is the passing result.
  const std::vector<std::string> taken = testing::FilesNotRefusedPromptly(
      {{"text", kShownTextFileLimit, [](const std::string& path) { return !ReadTextFileLines(path).opened; }}});
  EXPECT_EQ(taken, std::vector<std::string>{});
}

TEST(TListWin, LoadedFileSaysInItsTitleWhatWasCutOrSplit) {
  TempFolder folder;
  const std::string many = folder.Write("many.txt", ManyLines(40000));
  // The last argument makes the window load the file. Such a window hides its save button but
  // keeps printing available.
  TListWin window(nullptr, many, true);
  EXPECT_EQ(window.LineCount(), 32000);
  EXPECT_EQ(window.windowTitle().toStdString(), many + " (the first 32000 lines)");
  EXPECT_TRUE(FindById(window, kCmFileSave)->isHidden());
  EXPECT_FALSE(FindById(window, kCmListPrint)->isHidden());

  const std::string wide = folder.Write("wide.txt", std::string(2500, 'x'));
  TListWin split(nullptr, wide, true);
  // The text has no final newline, yet its last piece still counts as a line.
  EXPECT_EQ(split.LineCount(), 3);
  EXPECT_EQ(split.windowTitle().toStdString(), wide + " (lines over 1023 characters split)");

  TListWin missing(nullptr, folder / "missing.txt", true);
  // A missing file leaves an empty list, with the plain path as the title and no remark about
  // cutting or splitting.
  EXPECT_EQ(missing.LineCount(), 0);
  EXPECT_EQ(missing.windowTitle().toStdString(), folder / "missing.txt");
}

// AddLine returns 1 for a line taken and 0 for an empty text. A lone newline is a line of its own,
// because the newline is removed only after that check. Unlike the file reader, it neither splits
// 2500 characters nor expands tabs, so callers prepare the text themselves.
TEST(TListWin, AddLineKeepsLongLinesWholeAndIgnoresEmptyTexts) {
  TListWin window(nullptr, "ignored", false);
  EXPECT_EQ(window.FileName(), "");
  EXPECT_FALSE(FindById(window, kCmFileSave)->isHidden());
  EXPECT_EQ(window.AddLine(""), 0);
  EXPECT_EQ(window.AddLine(std::string(2500, 'x')), 1);
  EXPECT_EQ(window.AddLine("a\tb\n"), 1);
  EXPECT_EQ(window.AddLine("\n"), 1);
  ASSERT_EQ(window.LineCount(), 3);
  EXPECT_EQ(window.Lines()[0].size(), 2500u);
  EXPECT_EQ(window.Lines()[1], "a\tb");
  EXPECT_EQ(window.Lines()[2], "");
  EXPECT_EQ(window.LongestLine(), 2500);
}

TEST(TListWin, ExtentsCountCharacterCellsAndPaintDrawsTheVisiblePage) {
  TListWin window(nullptr, "", false);
  for (int i = 0; i < 100; ++i) window.AddLine("row " + std::to_string(i) + " $2$");
  window.UpdateExtents();
  const TextCell& cell = window.Cell();
  ASSERT_GT(cell.height, 0);
  // Both extents leave one spare cell: the width is one character more than the longest line, the
  // height 101 rows for 100 lines.
  EXPECT_EQ(window.Extent().cx, (cell.extra + cell.maxWidth) * (window.LongestLine() + 1));
  EXPECT_EQ(window.Extent().cy, cell.externalLeading + 101 * (cell.externalLeading + cell.height));

  ui::RecordingDC dc;
  window.Paint(dc, true, window.ClientRect());
  std::vector<std::string> texts;
  for (const std::string& call : dc.Calls())
    if (call.starts_with("TextOut")) texts.push_back(call);
  const int page = window.GetScroller()->YPage();
  ASSERT_GT(page, 0);
  // One line a cell row from the top, at the left margin; the "2" between the '$' raised in a smaller font.
  const int pitch = window.GetScroller()->YUnit();
  // The normal text of a row begins at x = 0 while its raised part begins further right, so this
  // filter leaves one call a row.
  std::vector<std::string> starts;
  for (const std::string& text : texts)
    if (text.starts_with("TextOut 0 ")) starts.push_back(text);
  ASSERT_EQ(static_cast<int>(starts.size()), page);
  EXPECT_TRUE(starts[1].starts_with("TextOut 0 " + std::to_string(cell.externalLeading + pitch) + " \"row 1 \""))
      << starts[1];
  // The tail of a call from the face name on describes the font, which lets the raised text be
  // compared with the normal one.
  const std::string normalFont = texts[0].substr(texts[0].find("Courier"));
  int x = 0;
  int y = -1;
  ASSERT_EQ(std::sscanf(texts[1].c_str(), "TextOut %d %d \"2\" Courier -", &x, &y), 2) << texts[1];
  // The raised text of the first row stands at the very top, above the baseline text that starts
  // after the external leading.
  EXPECT_EQ(y, 0);
  EXPECT_NEAR(x, 6 * cell.maxWidth, 6) << "after \"row 0 \" in a fixed-pitch font";
  EXPECT_NE(texts[1].substr(texts[1].find("Courier")), normalFont);
}

TEST(TListWin, KeysScrollByPagesAndLineStepsAndEscapeClosesTheWindow) {
  QPointer<TListWin> window = new TListWin(nullptr, "", false);
  for (int i = 0; i < 500; ++i) window->AddLine("line " + std::to_string(i));
  window->UpdateExtents();
  window->show();
  window->activateWindow();
  const ui::Scroller& scroller = *window->GetScroller();
  // The key goes to the widget that has the focus, as a real key press would, or to the window
  // itself if none has it.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.data(), Qt::Key_PageDown);
  EXPECT_EQ(scroller.YPos(), scroller.YPage());
  QTest::keyClick(window.data(), Qt::Key_Down);
  EXPECT_EQ(scroller.YPos(), scroller.YPage() + scroller.YUnit());  // a line step is a unit of cells
  QTest::keyClick(window.data(), Qt::Key_End);
  // End cannot go past the scroll range, which is shorter than the 500 lines because a page stays
  // in view.
  EXPECT_EQ(scroller.YPos(), std::min(500, scroller.YRange()));
  QTest::keyClick(window.data(), Qt::Key_Home);
  EXPECT_EQ(scroller.YPos(), 0);
  QTest::keyClick(window.data(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST(TListWin, AWheelNotchScrollsThreeLinesAndScrollingStopsWithTheLastLineAtTheBottom) {
  // The counts cover a list much longer than a page, a moderate one, and one of 3 lines that fits
  // whole, which the assertion on the page size makes certain.
  for (const int count : {500, 40, 3}) {
    SCOPED_TRACE(count);
    TListWin window(nullptr, "", false);
    for (int i = 0; i < count; ++i) window.AddLine("line " + std::to_string(i));
    window.UpdateExtents();
    window.show();
    const ui::Scroller& scroller = *window.GetScroller();
    const int page = scroller.YPage();
    ASSERT_GT(page, 3);
    testing::TurnWheel(window, -1);
    EXPECT_EQ(scroller.YPos(), std::min(3, scroller.YRange()));
    testing::TurnWheel(window, 1);
    EXPECT_EQ(scroller.YPos(), 0);
    // Turning as many notches as there are lines, at three lines a notch, overshoots the end, so
    // the scroller must stop at its range.
    testing::TurnWheel(window, -count);
    ui::RecordingDC dc;
    window.Paint(dc, true, window.ClientRect());
    std::vector<std::string> rows;
    for (const std::string& call : dc.Calls())
      if (call.starts_with("TextOut 0 ")) rows.push_back(call);
    ASSERT_EQ(static_cast<int>(rows.size()), std::min(count, page));
    const int bottom = window.Cell().externalLeading + (std::min(count, page) - 1) * scroller.YUnit();
    EXPECT_TRUE(rows.back().starts_with("TextOut 0 " + std::to_string(bottom) + " \"line " +
                                        std::to_string(count - 1) + "\""))
        << rows.back();
  }
}

TEST(TListWin, FileSaveWritesEveryLineAndSaysWhenTheFileCannotBeCreated) {
  TempFolder folder;
  ScriptedUser user;
  TListWin window(nullptr, "", false);
  window.AddLine("first");
  window.AddLine("second\n");

  user.Dialogs().QueueFileName(folder / "saved.txt");
  testing_support::ClickControl(window, kCmFileSave);
  // Both lines end in a single newline, whether or not one was passed to AddLine.
  EXPECT_EQ(folder.Read("saved.txt"), "first\nsecond\n");
  // Saving also makes the chosen path the file name of the window.
  EXPECT_EQ(window.FileName(), folder / "saved.txt");
  EXPECT_TRUE(user.Channel().Messages().empty());

  std::filesystem::create_directory(folder / "taken.txt");  // a folder cannot be opened as a file
  user.Dialogs().QueueFileName(folder / "taken.txt");
  user.Channel().QueueAnswer(kIdYes);  // replace it
  window.CmFileSave();
  // The first message is the question whether to replace the existing entry, the second reports
  // the failure.
  ASSERT_EQ(user.Channel().Messages().size(), 2u);
  EXPECT_EQ(user.Channel().Messages()[1].text,
            "The file " + (folder / "taken.txt") + " cannot be created; nothing was saved.");
}

TEST(TListWin, PrintsOnTheProgramPrinterInPortraitAndNothingWithoutOne) {
  TempFolder folder;
  TListWin window(nullptr, "", false);
  for (int i = 0; i < 120; ++i) window.AddLine("line " + std::to_string(i));
  window.CmPrint();  // no printer: nothing happens

  ui::Printer printer(folder / "list.pdf");
  // Set to landscape beforehand so that the portrait orientation found afterwards can come only
  // from the print command.
  printer.SetOrientation(ui::kLandscape);
  ui::SetProgramPrinter(&printer);
  testing_support::ClickControl(window, kCmListPrint);
  // The program printer points at a local object, so it is unset before that object goes out of
  // scope.
  ui::SetProgramPrinter(nullptr);
  EXPECT_EQ(printer.Orientation(), ui::kPortrait);
  EXPECT_TRUE(folder.Read("list.pdf").starts_with("%PDF"));
}

// The division rounds up: 120 lines at 50 a page need 3 pages and 51 need 2, while 100 fill
// exactly 2. An empty list still gives one page.
TEST(ListPageCount, IsAtLeastOnePageAndCountsAPartPage) {
  const struct {
    int lines, perPage, pages;
  } cases[] = {{120, 50, 3}, {100, 50, 2}, {0, 50, 1}, {30, 50, 1}, {51, 50, 2}, {1, 1, 1}};
  for (const auto& c : cases) EXPECT_EQ(ListPageCount(c.lines, c.perPage), c.pages) << c.lines;
}

TEST(TListPrintout, PrintsFiftyLinesAPageInSevenPointCourierNew) {
  ui::RecordingDC measure;
  ui::FontSpec font;
  // The same font as the printout is set up here, so that the expected line pitch and margin come
  // from measured metrics.
  font.face = "Courier New";
  font.height = ui::PointsToHeight(7, measure.LogPixelsY());
  measure.SelectFont(font);
  const int pitch = measure.GetTextMetrics().height;

  std::vector<std::string> lines;
  for (int i = 0; i < 120; ++i) lines.push_back("L" + std::to_string(i));
  TListPrintout printout("title", lines);
  ui::RecordingDC dc;
  // The page is 50 and a half lines high. The half line does not count, which leaves 50 lines a
  // page.
  printout.SetPrintParams(&dc, {2000, 50 * pitch + pitch / 2});
  EXPECT_EQ(printout.LinesPerPage(), 50);
  EXPECT_EQ(printout.PageCount(), 3);
  EXPECT_TRUE(printout.HasPage(3));
  EXPECT_FALSE(printout.HasPage(4));
  printout.PrintPage(3, {0, 0, 2000, 50 * pitch});
  std::vector<std::string> texts;
  for (const std::string& call : dc.Calls())
    if (call.starts_with("TextOut")) texts.push_back(call);
  ASSERT_EQ(texts.size(), 20u);
  // The left margin is five average character widths of the print font.
  const int x = 5 * measure.GetTextMetrics().aveCharWidth;
  EXPECT_TRUE(texts[0].starts_with("TextOut " + std::to_string(x) + " 0 \"L100\" Courier New")) << texts[0];
  EXPECT_TRUE(texts[19].starts_with("TextOut " + std::to_string(x) + " " + std::to_string(19 * pitch) + " \"L119\""))
      << texts[19];
}

TEST(TListWin, RendersTidily) {
  TListWin window(nullptr, "", false);
  window.setWindowTitle("Results");
  window.resize(640, 300);
  for (int i = 0; i < 40; ++i) {
    std::string line = "  " + std::to_string(i) + "\t132Sn$50+$  rate 1.25e+3 pps\ttransmission 12.5%";
    // AddLine keeps tabs as they are, so they are expanded in place before the line is added.
    ExpandTabs(line);
    window.AddLine(line);
  }
  window.UpdateExtents();
  window.show();
  testing_support::SaveRenderings(window, "list_win");
}

}  // namespace
}  // namespace zefa
