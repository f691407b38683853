/*
 * Prints plot windows and checks what reaches the paper, then renders windows of several kinds on
 * the screen. Printing is tested in two ways: a printout painted straight onto an image page,
 * whose rows are searched for ink, and print commands sent to a window while a program printer is
 * set or missing. The program printer and the print area mode are globals, so each test that sets
 * a printer takes it away again before that printer is destroyed, and the area mode is held in
 * scoped values.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QTimer>

#include "foundation/scoped_value.h"
#include "platform/ui/painter_dc.h"
#include "platform/ui/printer.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_tool_box.h"
#include "plot/window/tests/graph_fixture.h"
#include "views/push_buttons.h"
#include "testing/gui_harness.h"
#include "testing/temp_folder.h"
#include "views/window_printout.h"

namespace zefa {
namespace {

using testing_support::MakeGraph;

// Rows of the image with any pixel darker than light grey.
std::vector<bool> InkedRows(const QImage& image) {
  std::vector<bool> rows(image.height(), false);
  // The inner loop stops at the first pixel with a grey value below 200, so a row with ink is not
  // scanned to its end. A pixel of 199 counts as ink, one of 200 does not.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width() && !rows[y]; ++x) rows[y] = qGray(image.pixel(x, y)) < 200;
  return rows;
}

// The window printed on an image page of a letter-sized sheet, in the area of the layout.
QImage PrintedPage(TGraph& window, int layout, QSize page) {
  QImage image(page, QImage::Format_RGB32);
  // The page must start white, since an image of this format begins with undefined pixels that
  // could count as ink.
  image.fill(Qt::white);
  QPainter painter(&image);
  ui::PainterDC dc(painter);
  TWindowPrintout printout(window.windowTitle().toStdString(), window);
  printout.SetScaleToWindow(false);
  printout.SetPrintParams(&dc, {page.width(), page.height()});
  // The layout reaches the printout through this global and not as an argument. The old value
  // comes back on return, so two calls with different layouts do not affect each other.
  ScopedValue<int> area(gPrintAreaMode, layout);
  printout.PrintPage(1, {0, 0, page.width(), page.height()});
  return image;
}

TEST(TGraphPrinting, PrintButtonsSetOrientationAndLayoutAndWriteAPage) {
  testing::TempFolder folder;
  // The print commands write this mode themselves, so it is restored after the test. It starts at
  // 1, and the half page case must move it to 2.
  ScopedValue<int> area(gPrintAreaMode, 1);
  auto window = MakeGraph(1, "Printed $132$Sn yields");
  const struct {
    int command;
    int orientation;
    int layout;
  } cases[] = {{kCmPrintWholePage, ui::kLandscape, 1}, {kCmPrintHalfPage, ui::kPortrait, 2}};
  for (const auto& c : cases) {
    const std::string pdf = "plot" + std::to_string(c.layout) + ".pdf";
    ui::Printer printer(folder / pdf);
    ui::SetProgramPrinter(&printer);
    EXPECT_TRUE(window->Command(c.command));
    // The printer lives for one pass of the loop and the program keeps only its address, so the
    // address is withdrawn first. The orientation can still be read from the object itself.
    ui::SetProgramPrinter(nullptr);
    EXPECT_EQ(printer.Orientation(), c.orientation) << c.command;
    EXPECT_EQ(gPrintAreaMode, c.layout) << c.command;
    const std::string bytes = folder.Read(pdf);
    EXPECT_GT(bytes.size(), 2000u) << c.command;
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos) << c.command;
  }
  // Paint code asks this flag whether it draws for the printer, so it must be down again after the
  // last page.
  EXPECT_FALSE(gWindowPrinting);
}

TEST(TGraphPrinting, HalfPageLayoutFillsOnlyTheUpperHalf) {
  auto window = MakeGraph(1, "Printed");
  // A letter sheet of 8.5 by 11 inches at 100 pixels per inch. The upper half ends at row 550, so
  // the check for blank paper from row 560 leaves ten rows of slack.
  const QSize page(850, 1100);
  const std::vector<bool> whole = InkedRows(PrintedPage(*window, 1, page));
  const std::vector<bool> half = InkedRows(PrintedPage(*window, 2, page));
  // The range is half open: row "to" is not looked at, so 1100, the number of rows, is a valid
  // end.
  const auto inked = [](const std::vector<bool>& rows, int from, int to) {
    return std::find(rows.begin() + from, rows.begin() + to, true) != rows.begin() + to;
  };
  EXPECT_TRUE(inked(whole, 60, 120));  // header
  EXPECT_TRUE(inked(whole, 700, 1050));
  EXPECT_TRUE(inked(half, 60, 120));
  EXPECT_TRUE(inked(half, 300, 500));
  EXPECT_FALSE(inked(half, 560, 1100));
  // After the two printouts the window must still draw on the screen with its tool box visible.
  testing_support::Render(*window);
  EXPECT_TRUE(window->ToolBox()->isVisible());
}

// Counts the paints made for the printer.
class CountingGraph : public TGraph {
 public:
  CountingGraph() : TGraph(nullptr, 1, 0) {}
  void Paint(ui::DC& dc, bool erase, const ui::Rect& rect) override {
    // Paints for the screen pass through here as well and are not counted. The paint itself goes
    // on to the base class either way.
    if (gWindowPrinting) ++printedPaints;
    TGraph::Paint(dc, erase, rect);
  }
  int printedPaints = 0;
};

TEST(TGraphPrinting, CancelledPrintDialogPrintsNothing) {
  ui::Printer printer;
  ui::SetProgramPrinter(&printer);
  CountingGraph window;
  window.CreatePlots(1, false);
  bool asked = false;
  // The command below blocks in the modal dialog, so the answer is queued beforehand and runs
  // inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      asked = true;
      dialog->reject();
    }
  });
  window.Command(kCmPrintWholePage);
  ui::SetProgramPrinter(nullptr);
  // No printed paint proves something only if the dialog really came up, since a command that did
  // nothing would also leave the count at 0.
  EXPECT_TRUE(asked);
  EXPECT_EQ(window.printedPaints, 0);
}

TEST(TGraphPrinting, NoPrinterNoPrint) {
  // With no program printer the command must come back without painting a page.
  ui::SetProgramPrinter(nullptr);
  CountingGraph window;
  window.Command(kCmPrintHalfPage);
  EXPECT_EQ(window.printedPaints, 0);
}

TEST(TGraphRendering, CurveChartAndSpotWindows) {
  testing_support::AcceptingPlotDialogs dialogs;
  const struct {
    int mode;
    const char* title;
    const char* name;
  } windows[] = {
      {1, "Fragment yields after the $9$Be target", "plot_curves"},
      {kPlotChart, "Rates of the chart of nuclides", "plot_chart"},
      {kPlotPeaks, "Identification of $78$Ni", "plot_spots"},
  };
  for (const auto& w : windows) {
    auto window = MakeGraph(w.mode, w.title);
    window->EnableBackgroundTool();
    const QImage image = testing_support::Render(*window);
    EXPECT_EQ(image.width(), 800);
    testing_support::SaveRenderings(*window, w.name);
  }
}

TEST(TGraphRendering, FourPlotsWithLabelsAndBusyText) {
  TGraph window(nullptr, 1, 2);
  window.SetTitle("Charge states after the stripper");
  testing_support::FillFourPlots(window, true);
  window.SetNote("Stripper: carbon 20 mg/cm$2$", 0);
  window.SetYieldBlock("Focal plane");
  window.resize(900, 650);
  window.show();
  // The progress run must be started before a value is set, because a value given outside a run is
  // ignored. The first rendering therefore shows the window busy at 40, the second the same plots
  // at rest.
  window.StartProgress();
  window.SetProgress(40);
  testing_support::SaveRenderings(window, "plot_four_busy");
  window.StopProgress();
  testing_support::SaveRenderings(window, "plot_four");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(window.PlotButton(i)->isVisible()) << i;
}

}  // namespace
}  // namespace zefa
