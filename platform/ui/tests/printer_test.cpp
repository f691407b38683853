/*
 * Prints small documents through Printer into PDF files in a temporary folder, then checks the
 * order of the hooks, the pages chosen, the page shape and the print dialog. PagedPrintout plays a
 * document of a given length that logs the hooks it is called through and draws on the context
 * handed to it. The helpers read the finished PDF back as text, so the checks cover the file as
 * well as the calls.
 */
#include "platform/ui/printer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/ui/printout.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing::TempFolder;

// Pages 1..pageCount with the given dialog data; records the hooks it is
// called through and draws a frame and the page number on each page.
class PagedPrintout : public Printout {
 public:
  // All zeros means that no range is given; printing then starts at page 1 and goes on until
  // HasPage says no.
  struct DialogInfo {
    int minPage = 0, maxPage = 0, selFromPage = 0, selToPage = 0;
  };
  PagedPrintout(int pageCount, DialogInfo info) : Printout("Paged"), pageCount_(pageCount), info_(info) {}

  void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override {
    minPage = info_.minPage;
    maxPage = info_.maxPage;
    selFromPage = info_.selFromPage;
    selToPage = info_.selToPage;
  }
  void SetPrintParams(DC* dc, Size pageSize) override {
    // The base class has to see the context too, because PrintPage draws on what PrintDC()
    // returns. A job ends with a null context, logged as "no params".
    Printout::SetPrintParams(dc, pageSize);
    calls.push_back(dc ? "params" : "no params");
  }
  void BeginPrinting() override { calls.push_back("begin printing"); }
  void BeginDocument(int startPage, int endPage) override {
    // An open end arrives as the largest int and is logged as nothing: "begin document 1.."
    // against "begin document 1..3".
    calls.push_back("begin document " + std::to_string(startPage) + ".." +
                    (endPage == std::numeric_limits<int>::max() ? "" : std::to_string(endPage)));
  }
  // With a page count of 0 even page 1 is refused, which gives the case of a job without pages.
  bool HasPage(int page) override { return page <= pageCount_; }
  void PrintPage(int page, const Rect& rect) override {
    calls.push_back("page " + std::to_string(page));
    pageRects.push_back(rect);
    DC& dc = *PrintDC();
    // Pen, frame and font are fractions of the page, so the drawing keeps its proportions at any
    // resolution. A page 2000 units wide gets a pen of 10 and a frame from x 100 to 1900.
    dc.SelectPen({Rgb(0, 0, 128), rect.Width() / 200});
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle({rect.Width() / 20, rect.Height() / 20, rect.Width() * 19 / 20, rect.Height() * 19 / 20});
    dc.SelectFont({"Arial", -rect.Height() / 10});
    dc.SetTextAlign(TextAlign::kCenter);
    dc.TextOut({rect.Width() / 2, rect.Height() / 3}, Title() + " " + std::to_string(page));
  }
  void EndDocument() override { calls.push_back("end document"); }
  void EndPrinting() override { calls.push_back("end printing"); }

  std::vector<std::string> calls;
  std::vector<Rect> pageRects;

 private:
  int pageCount_;
  DialogInfo info_;
};

// The number of page objects of a PDF file.
int PdfPageCount(const std::string& pdf) {
  // The lookahead keeps the page tree out of the count: "/Type /Page" followed by a line end
  // matches, "/Type /Pages" does not.
  static const QRegularExpression page("/Type\\s*/Page(?![A-Za-z])");
  // Latin-1 turns each byte into one character, so the binary streams in the file cannot upset the
  // conversion.
  return static_cast<int>(QString::fromLatin1(pdf.data(), qsizetype(pdf.size())).count(page));
}

// The width and height of the first page's media box.
QSizeF PdfMediaBox(const std::string& pdf) {
  // Matches only a box whose origin is 0 0, so the two captured numbers are the width and height
  // themselves. "/MediaBox [0 0 595 842]" gives 595 by 842; without a match the size is empty,
  // which the caller tests for.
  static const QRegularExpression box("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]");
  const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf.data(), qsizetype(pdf.size())));
  return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

TEST(PrinterTest, AThreePagePrintoutPrintsThreePagesToPdf) {
  TempFolder folder;
  Printer printer(folder / "three.pdf");
  PagedPrintout printout(3, {});
  // The last argument is true, yet the print goes through with nobody to answer a dialog, because
  // this printer has a file name. The dialog test below passes true to a printer without one.
  ASSERT_TRUE(printer.Print(nullptr, printout, true));
  EXPECT_EQ(printout.calls,
            (std::vector<std::string>{"params", "begin printing", "begin document 1..", "page 1", "page 2", "page 3",
                                      "end document", "end printing", "no params"}));
  EXPECT_EQ(PdfPageCount(folder.Read("three.pdf")), 3);
}

TEST(PrinterTest, PagesRunOverTheChosenRangeWhileTheyExist) {
  struct Case {
    int pageCount;  // HasPage is true up to here
    PagedPrintout::DialogInfo info;
    std::vector<int> printed;
  } cases[] = {
      {3, {}, {1, 2, 3}},            // no range: until HasPage denies
      {9, {1, 3, 0, 0}, {1, 2, 3}},  // stops at the last page of the range
      {3, {1, 9, 0, 0}, {1, 2, 3}},  // or before a missing page
      {9, {1, 5, 2, 3}, {2, 3}},     // the preselected pages
      {9, {1, 5, 4, 7}, {4, 5}},     // preselection cut at the last page
      {0, {}, {}},                   // no page at all
  };
  for (const Case& c : cases) {
    TempFolder folder;
    Printer printer(folder / "pages.pdf");
    PagedPrintout printout(c.pageCount, c.info);
    // Must succeed even in the case that has no page at all.
    ASSERT_TRUE(printer.Print(nullptr, printout, false));
    std::vector<int> printed;
    // Other hooks share the log, so only entries that begin with "page " are taken; "page 3"
    // yields 3 from its sixth character on.
    for (const std::string& call : printout.calls)
      if (call.rfind("page ", 0) == 0) printed.push_back(std::stoi(call.substr(5)));
    EXPECT_EQ(printed, c.printed) << c.pageCount << " pages, range " << c.info.minPage << ".." << c.info.maxPage;
    // Without a printed page nothing is asked of the file.
    if (!printed.empty()) {
      EXPECT_EQ(PdfPageCount(folder.Read("pages.pdf")), int(printed.size()));
    }
  }
}

TEST(PrinterTest, OrientationTwoGivesLandscapePages) {
  TempFolder folder;
  struct Case {
    int orientation;
    int expected;
  } cases[] = {{2, kLandscape}, {1, kPortrait}, {0, kPortrait}, {3, kPortrait}};
  // One printer serves all cases in turn, so each starts from the orientation the one before left
  // behind. The order of the table matters: 1 has to undo the landscape set by 2 before 0 and 3
  // are tried.
  Printer printer(folder / "oriented.pdf");
  EXPECT_EQ(printer.Orientation(), kPortrait);
  for (const Case& c : cases) {
    printer.SetOrientation(c.orientation);  // 0 and 3 are ignored: portrait stays
    EXPECT_EQ(printer.Orientation(), c.expected) << c.orientation;
    PagedPrintout printout(1, {});
    ASSERT_TRUE(printer.Print(nullptr, printout, false));
    // Stops the test before the index below could run past an empty list.
    ASSERT_EQ(printout.pageRects.size(), 1u);
    const Rect page = printout.pageRects[0];
    const QSizeF media = PdfMediaBox(folder.Read("oriented.pdf"));
    ASSERT_FALSE(media.isEmpty()) << c.orientation;
    // The rectangle given to the printout and the media box in the file are checked apart, since
    // either could be turned without the other.
    EXPECT_EQ(page.Width() > page.Height(), c.expected == kLandscape) << c.orientation;
    EXPECT_EQ(media.width() > media.height(), c.expected == kLandscape) << c.orientation;
  }
}

TEST(PrinterTest, ADefaultPrintoutHasOnePageAndNoRange) {
  // Overrides PrintPage alone, so the page count and range come from the defaults of Printout.
  struct OnePage : Printout {
    OnePage() : Printout("One") {}
    void PrintPage(int, const Rect&) override { ++printed; }
    int printed = 0;
  } printout;
  // Starting from -1 shows that the default really writes all four values and does not just leave
  // zeros in place.
  int minPage = -1, maxPage = -1, selFromPage = -1, selToPage = -1;
  printout.GetDialogInfo(minPage, maxPage, selFromPage, selToPage);
  EXPECT_EQ(std::vector<int>({minPage, maxPage, selFromPage, selToPage}), std::vector<int>({0, 0, 0, 0}));
  TempFolder folder;
  Printer printer(folder / "one.pdf");
  ASSERT_TRUE(printer.Print(nullptr, printout, false));
  EXPECT_EQ(printout.printed, 1);
  EXPECT_EQ(PdfPageCount(folder.Read("one.pdf")), 1);
}

TEST(PrinterTest, ThePrintDialogOffersThePageRangeAndCancelPrintsNothing) {
  Printer printer;
  PagedPrintout printout(3, {1, 3, 0, 0});
  int offeredMin = 0, offeredMax = 0;
  // Queued before Print, which blocks while its dialog is open. If no print dialog appears, both
  // offered values stay 0 and the checks below fail.
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      offeredMin = dialog->minPage();
      offeredMax = dialog->maxPage();
      dialog->reject();
    }
  });
  EXPECT_FALSE(printer.Print(nullptr, printout, true));
  EXPECT_EQ(offeredMin, 1);
  EXPECT_EQ(offeredMax, 3);
  // Cancelling comes before any logged hook, even SetPrintParams.
  EXPECT_TRUE(printout.calls.empty());
}

}  // namespace
}  // namespace zefa::ui
