/*
 * Checks the window that lists styled text lines, from the choice of style to painting, saving and
 * closing. StyleOfLine turns the leading characters of a line into a font, an optional colour and
 * the number of characters to skip, and painting then draws the remainder in that style. Lines are
 * added first and UpdateExtents follows before the window is painted, scrolled or measured.
 * Painting is checked through a recording context, saving through a scripted file dialog.
 */
#include "views/list_show_window.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "platform/ui/recording_dc.h"
#include "platform/ui/scroller.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

constexpr ui::Colour kRed = ui::Rgb(255, 0, 0);
constexpr ui::Colour kBlue = ui::Rgb(0, 0, 255);
constexpr ui::Colour kGreen = ui::Rgb(6, 144, 48);

// In first place '_' means bold and '-' underlined; in second place '-' means green, '+' red and
// '_' blue. A blank leaves the font regular or the colour unset. The skip count is 2 even for an
// empty line, so a caller must not assume that the line is that long.
TEST(StyleOfLine, TwoStyleCharactersChooseFontThenColour) {
  const struct {
    const char* line;
    LineStyle style;
  } cases[] = {
      {"_- Cross section used in calculations (beginning of target)", {LineFont::kBold, kGreen, 2}},
      {" + Be care here with using P_CN!", {LineFont::kRegular, kRed, 2}},
      {"-_ underlined blue", {LineFont::kUnderlined, kBlue, 2}},
      {"  ", {LineFont::kRegular, std::nullopt, 2}},
      {"", {LineFont::kRegular, std::nullopt, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(StyleOfLine(c.line, 5, 0, nullptr), c.style) << c.line;
}

TEST(StyleOfLine, ReportStyleByIndexFirstCharacterAndTheNextLine) {
  const std::string underscore = "_Transmission";
  const std::string star = "*plain";
  const std::string plain = " plain";
  const struct {
    const char* line;
    int index;
    const std::string* next;
    LineStyle style;
  } cases[] = {
      {"_title", 0, nullptr, {LineFont::kRegular, kRed, 1}},
      {" nucleus", 1, &underscore, {LineFont::kBold, kRed, 1}},
      {"_blue", 2, &underscore, {LineFont::kBold, kBlue, 1}},
      {"+green", 2, nullptr, {LineFont::kBold, kGreen, 1}},
      {" above", 2, &underscore, {LineFont::kUnderlined, std::nullopt, 1}},
      {" above", 2, &star, {LineFont::kUnderlined, std::nullopt, 1}},
      {" above", 2, &plain, {LineFont::kRegular, std::nullopt, 1}},
      {" last painted", 2, nullptr, {LineFont::kRegular, std::nullopt, 1}},
      {"*plain", 3, nullptr, {LineFont::kRegular, std::nullopt, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(StyleOfLine(c.line, c.index, kReportStyle, c.next), c.style) << c.line;
}

// Keeps the text and colour calls in their order and drops the others, so a test can index them
// directly.
std::vector<std::string> TextCalls(const ui::RecordingDC& dc) {
  std::vector<std::string> calls;
  for (const std::string& call : dc.Calls())
    if (call.starts_with("TextOut") || call.starts_with("TextColour")) calls.push_back(call);
  return calls;
}

TEST(TListShowWindow, PaintsTheTextAfterItsStyleCharacters) {
  TListShowWindow window(nullptr, 60, 0);
  window.AddLine("_- Cross section used in calculations (beginning of target)");
  window.AddLine("  ");
  window.AddLine(" + Be care here with using P_CN! It has been developed for SH element production with Lead");
  window.UpdateExtents();
  ui::RecordingDC dc;
  window.Paint(dc, true, window.ClientRect());
  const std::vector<std::string> calls = TextCalls(dc);
  // Three lines give four calls, a colour and a text for the first and the last. The middle line
  // has nothing left after its two style characters and draws nothing.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], "TextColour #069030");
  // The text starts at the third character, the blank after the style characters.
  EXPECT_TRUE(calls[1].starts_with("TextOut 10 0 \" Cross section used in calculations (beginning of target)\" "
                                   "Courier New"));
  EXPECT_TRUE(calls[1].ends_with(" bold")) << calls[1];
  EXPECT_EQ(calls[2], "TextColour #ff0000");
  EXPECT_TRUE(calls[3].find("\" Be care here") != std::string::npos) << calls[3];
  // The bold font of the first line must not carry over to a later one.
  EXPECT_FALSE(calls[3].ends_with(" bold")) << calls[3];
}

TEST(TListShowWindow, CountsOnlyItsOwnLines) {
  TListShowWindow window(nullptr, 60, 0);
  // An empty text is refused and not counted, so the ten lines below make up the whole list.
  EXPECT_FALSE(window.AddLine(""));
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(window.AddLine("  line " + std::to_string(i) + "\n"));
  window.UpdateExtents();
  EXPECT_EQ(window.LineCount(), 10);
  // The texts are far shorter than 45 characters, so this is a lower limit on the width and not a
  // measured length.
  EXPECT_EQ(window.LongestLine(), 45);
  const TextCell& cell = window.Cell();
  // The height has room for 11 rows, one more than the ten lines.
  EXPECT_EQ(window.Extent().cy, cell.externalLeading + 11 * (cell.externalLeading + cell.height));

  testing::TempFolder folder;
  testing_support::ScriptedUser user;
  // The answer has to be queued before the click, because saving asks for the file name at once.
  user.Dialogs().QueueFileName(folder / "statistics.txt");
  testing_support::ClickControl(window, kCmFileSave);
  std::string expected;
  // The saved lines keep their two style characters, and a newline passed in with the text is not
  // doubled.
  for (int i = 0; i < 10; ++i) expected += "  line " + std::to_string(i) + "\n";
  EXPECT_EQ(folder.Read("statistics.txt"), expected);
}

TEST(TListShowWindow, ReportStyleMakesNoButtonsOfItsOwn) {
  TListShowWindow report(nullptr, 100, kReportStyle);
  EXPECT_EQ(testing_support::FindById(report, kCmStatisticsPrint), nullptr);
  TListShowWindow listing(nullptr, 60, 0);
  EXPECT_NE(testing_support::FindById(listing, kCmStatisticsPrint), nullptr);
  EXPECT_NE(testing_support::FindById(listing, kCmFileSave), nullptr);
}

TEST(TListShowWindow, ScrolledPaintMovesTheLinesUp) {
  TListShowWindow window(nullptr, 60, 0);
  window.resize(400, 200);
  for (int i = 0; i < 200; ++i) window.AddLine("  row " + std::to_string(i));
  window.UpdateExtents();
  window.GetScroller()->ScrollTo(0, 50);
  ui::RecordingDC dc;
  window.Paint(dc, true, window.ClientRect());
  const std::vector<std::string> calls = TextCalls(dc);
  ASSERT_FALSE(calls.empty());
  // Painting starts one row above the scroll position, so row 49 is drawn at a negative y when the
  // view starts at row 50.
  EXPECT_TRUE(calls[0].starts_with("TextOut 10 -")) << calls[0];  // the line above the view
  EXPECT_NE(calls[0].find("\"row 49\""), std::string::npos) << calls[0];
}

TEST(TListShowWindow, RightClickAndEscapeClose) {
  for (const bool rightClick : {true, false}) {
    // Allocated on the heap because closing deletes the window; the QPointer turns null when that
    // happens.
    QPointer<TListShowWindow> window = new TListShowWindow(nullptr, 60, 0);
    window->show();
    if (rightClick)
      QTest::mouseClick(window.data(), Qt::RightButton, {}, QPoint(200, 200));
    else
      QTest::keyClick(window.data(), Qt::Key_Escape);
    // No event loop is running here, so the deferred deletion has to be carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << rightClick;
  }
}

TEST(TListShowWindow, RendersTidily) {
  TListShowWindow window(nullptr, 60, 0);
  window.setWindowTitle("Fusion details");
  window.resize(640, 300);
  const char* lines[] = {
      "_- Cross section used in calculations (beginning of target)",
      "  ",
      "   Projectile 48Ca  Target 208Pb  E* = 22.4 MeV",
      " + Be care here with using P_CN! It has been developed for SH element production with Lead",
      "-  Barrier and capture",
      "   Bass barrier          171.3 MeV",
      " _ Capture cross section 3.2e+1 mb",
      "__ Fusion probability    2.1e-3",
  };
  for (const char* line : lines) window.AddLine(line);
  window.UpdateExtents();
  window.show();
  testing_support::SaveRenderings(window, "list_show_window");
}

}  // namespace
}  // namespace zefa
