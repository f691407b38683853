// The texts of a crowded 600 pixel plot window: header lines beside the
// charge label and the Monte Carlo note, titles and colour legends of six
// plots, tick labels of tiny ranges and at the window's edge, the date line,
// the readout boxes of spot plots; none may overlap another or leave the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "numerics/distribution.h"
#include "plot/contour.h"
#include "plot/window/graph_window.h"
#include "plot/window/tests/text_box_dc.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing_support::DrawnBox;
using testing_support::TextBoxDC;

// The tests recognise the charge label, the date line and the colour scale numbers by the colours
// below, so these must equal the colours the window paints with.
constexpr int kWindowSide = 600;
constexpr ui::Colour kChargeLabelGreen = ui::Rgb(32, 136, 32);
constexpr ui::Colour kDateGrey = ui::Rgb(128, 128, 128);
constexpr ui::Colour kLegendWhite = ui::Rgb(255, 255, 255);

// A window of six plots in three columns and two rows.
std::unique_ptr<TGraph> MakeSixPlotWindow(int mode, bool chargeLabels) {
  auto window = std::make_unique<TGraph>(nullptr, mode, 0);
  // The unique_ptr owns the window; if closing also deleted it, it would be destroyed twice.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->StopProgress();
  window->CreatePlots(6, chargeLabels);
  window->resize(kWindowSide, kWindowSide);
  window->show();
  // Lets the pending show and resize events arrive, so that painting starts from the 600 pixel
  // size.
  QApplication::processEvents();
  return window;
}

// Frames are given as left, top, right, bottom on a 0 to 1000 scale with top above bottom. For i =
// 4 the column is 4 % 3 = 1 and the row the second, giving 333.3, 500, 666.7, 0.
void PlaceSixthFrame(TMyPlot& plot, int i, double xLow, double xHigh, double yLow, double yHigh) {
  const double left = 1000.0 * (i % 3) / 3;
  const double top = i < 3 ? 1000 : 500;
  plot.SetLayout(left, top, left + 1000.0 / 3, top - 500, 0, xLow, xHigh, yLow, yHigh, false, false, false);
}

// Straight lines over -0.00035 .. 0.00035 mm against values near 100.
void FillTinyRangePlots(TGraph& window) {
  for (int i = 0; i < 6; ++i) {
    distribution line(-0.00035, 0.00035, 20);
    // The 21 values climb from 99.99 to 99.99 + 20 * 0.001 = 100.01, exactly the y range of the
    // frame.
    for (int k = 0; k <= 20; ++k) line.SetValue(k, 99.99 + 0.001 * k);
    distribution* curves[] = {&line};
    const char* names[] = {"$42$S"};
    const double weights[] = {1};
    TMyPlot& plot = window.Plot(i);
    plot.SetCurves(1, curves, names, weights, kLegendAtCurves, true, kDrawSimpleLine, false);
    PlaceSixthFrame(plot, i, -0.00035, 0.00035, 99.99, 100.01);
    plot.SetAxisTitles("X (mm)", "Energy (MeV/u)");
  }
}

// Count cells of phase-space charts with long axis titles, in sixths of the window.
void FillChartPlots(TGraph& window) {
  // The 30 cells have half widths of 0.5 and so cover -0.5 to 5.5 by -0.5 to 4.5, inside the frame
  // of -1 to 6 by -1 to 5. Their values run from 1 to 1 + 5 * 4 = 21, so none is zero.
  std::vector<double> x, y, half, values;
  for (int n = 0; n < 6; ++n) {
    for (int z = 0; z < 5; ++z) {
      x.push_back(n), y.push_back(z), half.push_back(0.5), values.push_back(1 + n * z);
    }
  }
  for (int i = 0; i < window.PlotCount(); ++i) {
    TMyPlot& plot = window.Plot(i);
    plot.SetCells(static_cast<int>(x.size()), x.data(), half.data(), y.data(), half.data(), values.data(), true,
                  kPlotChart, nullptr, nullptr);
    PlaceSixthFrame(plot, i, -1, 6, -1, 5);
    plot.SetAxisTitles("Angle (mrad) :  location 1", "dP/P (%) :  location 1");
    plot.SetUnit("counts");
  }
}

// Straight lines over 0 .. 100 on an axis that ends just right of its tick at 100.
void FillEdgeTickPlots(TGraph& window, int count) {
  for (int i = 0; i < count; ++i) {
    distribution line(0, 100, 20);
    for (int k = 0; k <= 20; ++k) line.SetValue(k, k);
    distribution* curves[] = {&line};
    const char* names[] = {"line"};
    const double weights[] = {1};
    TMyPlot& plot = window.Plot(i);
    plot.SetCurves(1, curves, names, weights, kLegendAtCurves, true, kDrawSimpleLine, false);
    if (count == 1) {
      // With 100.4 as the upper limit the tick at 100 lies about 0.4% of the axis length from the
      // right end, here the window's edge, so a label centred on it has hardly any room.
      plot.SetLayout(0, 1000, 1000, 0, 0, 0, 100.4, 0, 20, false, false, false);
    } else {
      PlaceSixthFrame(plot, i, 0, 100.4, 0, 20);
    }
    plot.SetAxisTitles("Thickness (mg/cm$2$)", "Rate (pps)");
  }
}

// Nine spots on each plot, before a Monte Carlo run.
void FillSpotPlots(TGraph& window) {
  std::vector<PlotPeak> peaks;
  for (int k = 0; k < 9; ++k) {
    PlotPeak& peak = peaks.emplace_back();
    // The spots form a 3 x 3 grid: k = 5 gives x = 10 + 10 * 2 = 30 and y = 100 + 50 * 1 = 150.
    // The frame of 0 to 40 by 50 to 250 holds them all.
    peak.xMean = 10 + 10 * (k % 3), peak.yMean = 100 + 50 * (k / 3);
    peak.xSigma = 2, peak.ySigma = 10;
    peak.shown = peak.values[0] = 1000.0 * (k + 1);
    peak.label = "$" + std::to_string(40 + k) + "$Ar";
  }
  for (int i = 0; i < 6; ++i) {
    TMyPlot& plot = window.Plot(i);
    plot.SetPeaks(peaks, kPlotSpots);
    PlaceSixthFrame(plot, i, 0, 40, 50, 250);
    plot.SetAxisTitles("TOF (ns)", "dE (MeV)");
  }
}

// Paints into a recording device whose lists of texts, fills and rectangles the tests compare.
// Titles, notes and plots must be set before the call, since the record shows the window as it was
// then.
TextBoxDC PaintedWindow(TGraph& window) {
  TextBoxDC dc;
  window.Paint(dc, true, window.ClientRect());
  return dc;
}

// The copies keep the drawing order, which the tick label test needs to find neighbouring ticks.
template <typename Keep>
std::vector<DrawnBox> TextsWhere(const TextBoxDC& dc, Keep keep) {
  std::vector<DrawnBox> kept;
  std::copy_if(dc.Texts().begin(), dc.Texts().end(), std::back_inserter(kept), keep);
  return kept;
}

bool IsNumber(const std::string& text) {
  // With an empty text strtod would stop at the terminator without reading anything, and the check
  // below would take it for a number.
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  // The number must use up the whole text: "100" passes, while "100 MeV" stops at the space and
  // fails.
  return *end == '\0';
}

std::string Describe(const DrawnBox& b) {
  return "\"" + b.text + "\" at " + std::to_string(b.box.left) + ".." + std::to_string(b.box.right) + " x " +
         std::to_string(b.box.top) + ".." + std::to_string(b.box.bottom);
}

// Compares the left and right edges only; a test that cares about the height has to check it
// itself.
void ExpectInsideWindow(const DrawnBox& b, const TGraph& window) {
  EXPECT_GE(b.box.left, 0) << Describe(b);
  EXPECT_LE(b.box.right, window.width()) << Describe(b);
}

TEST(GraphLayout, HeaderLinesKeepClearOfTheChargeLabel) {
  auto window = MakeSixPlotWindow(kPlotGridCurves, true);
  FillTinyRangePlots(*window);
  window->SetTitle("Stripper => Debug");
  window->SetNote("$48$Ca (140 MeV/u) + Be (180 mg/cm$2$);  Settings on $42$S;  Config: DWDNMMMMMMMM", 0);
  window->SetNote("dp/p=4.62% ; Wedges: 0; Brho(Tm): 4.5238, 4.5238", 1);
  window->SetNote("<P.>=0MeV/c  <P+>=0MeV/c  <dX>=0.0mm  <dY>=0.0mm  sig(X)=1.5mm  sig(Y)=1.5mm  sig(AX)=13.4mrad", 2);
  const TextBoxDC dc = PaintedWindow(*window);
  int labels = 0;
  for (const DrawnBox& label : dc.Texts()) {
    if (label.colour != kChargeLabelGreen) continue;
    ++labels;
    ExpectInsideWindow(label, *window);
    for (const DrawnBox& other : dc.Texts()) {
      // Green texts are not compared with each other, because the label would then meet its own
      // box.
      if (other.colour != kChargeLabelGreen) {
        EXPECT_FALSE(label.Overlaps(other)) << Describe(label) << Describe(other);
      }
    }
  }
  // Without this count the loop would pass with nothing checked if the label were missing or
  // changed colour.
  EXPECT_EQ(labels, 2);
  for (const DrawnBox& text : dc.Texts()) {
    // The top eighth, 75 of 600 pixels, is taken as the header, so long notes must end within the
    // window as well.
    if (text.box.bottom < window->height() / 8) ExpectInsideWindow(text, *window);
  }
  testing_support::SaveRenderings(*window, "header_beside_charge_label");
}

TEST(GraphLayout, TickLabelsOfTinyRangesStayApart) {
  auto window = MakeSixPlotWindow(kPlotGridCurves, false);
  FillTinyRangePlots(*window);
  const TextBoxDC dc = PaintedWindow(*window);
  const std::vector<DrawnBox> numbers = TextsWhere(dc, [](const DrawnBox& b) { return IsNumber(b.text); });
  // More than 24 numbers means over four per plot on average, so the pairwise check has real
  // neighbours to compare.
  ASSERT_GT(numbers.size(), 24u);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    ExpectInsideWindow(numbers[i], *window);
    for (std::size_t j = i + 1; j < numbers.size(); ++j)
      EXPECT_FALSE(numbers[i].Overlaps(numbers[j])) << Describe(numbers[i]) << Describe(numbers[j]);
  }
  // Neighbouring y ticks 0.005 apart near 100 read differently.
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    // Equal right edges mark two labels drawn one after the other as belonging to one
    // right-aligned y axis. With one decimal, 99.995 and 100.000 would both read "100.0", which
    // the check below rejects.
    if (numbers[i].box.right == numbers[i + 1].box.right) {
      EXPECT_NE(numbers[i].text, numbers[i + 1].text);
    }
  }
  testing_support::SaveRenderings(*window, "tiny_ranges_six");
}

TEST(GraphLayout, SixChartsKeepTitlesAndLegendsApart) {
  auto window = MakeSixPlotWindow(kPlotChart, false);
  FillChartPlots(*window);
  const TextBoxDC dc = PaintedWindow(*window);
  const std::vector<DrawnBox> titles =
      TextsWhere(dc, [](const DrawnBox& b) { return b.text.find("location") != std::string::npos; });
  // Both axis titles contain "location", which gives 2 * 6 = 12 and shows that no title was
  // dropped to make room.
  ASSERT_EQ(titles.size(), 12u);
  for (const DrawnBox& title : titles) {
    ExpectInsideWindow(title, *window);
    for (const DrawnBox& fill : dc.Fills()) EXPECT_FALSE(title.Overlaps(fill)) << Describe(title);
    for (const DrawnBox& other : dc.Texts()) {
      // Titles are compared with number texts, which leaves out the title itself and its fellow
      // titles.
      if (IsNumber(other.text)) {
        EXPECT_FALSE(title.Overlaps(other)) << Describe(title) << Describe(other);
      }
    }
  }
  testing_support::SaveRenderings(*window, "charts_six");
}

TEST(GraphLayout, ColourScaleNumbersStayOnTheirScale) {
  auto window = MakeSixPlotWindow(kPlotChart, false);
  FillChartPlots(*window);
  const TextBoxDC dc = PaintedWindow(*window);
  const std::vector<DrawnBox> levels = TextsWhere(dc, [](const DrawnBox& b) { return b.colour == kLegendWhite; });
  // Asks for at least one white number per colour level on each of the six scales, so an empty
  // result cannot pass.
  ASSERT_GE(levels.size(), 6u * kColourLevels);
  for (const DrawnBox& level : levels) {
    const bool onFill = std::any_of(dc.Fills().begin(), dc.Fills().end(), [&](const DrawnBox& fill) {
      // The fill must contain the number from left to right, but vertically an overlap is enough.
      return fill.Overlaps(level) && fill.box.left <= level.box.left && level.box.right <= fill.box.right;
    });
    EXPECT_TRUE(onFill) << Describe(level);
  }
  testing_support::SaveRenderings(*window, "colour_scales_six");
}

TEST(GraphLayout, LastXTickLabelStaysInTheWindow) {
  for (const int count : {1, 6}) {
    auto window = MakeSixPlotWindow(kPlotGridCurves, false);
    // Replaces the six plots, so the single plot is tested in a window of the same 600 pixels.
    window->CreatePlots(count, false);
    FillEdgeTickPlots(*window, count);
    const TextBoxDC dc = PaintedWindow(*window);
    const std::vector<DrawnBox> numbers = TextsWhere(dc, [](const DrawnBox& b) { return IsNumber(b.text); });
    // The label must still be there: leaving out "100" would also keep it inside the window, but
    // is not accepted.
    EXPECT_TRUE(std::any_of(numbers.begin(), numbers.end(), [](const DrawnBox& b) { return b.text == "100"; }));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      ExpectInsideWindow(numbers[i], *window);
      for (std::size_t j = i + 1; j < numbers.size(); ++j)
        EXPECT_FALSE(numbers[i].Overlaps(numbers[j])) << Describe(numbers[i]) << Describe(numbers[j]);
    }
    testing_support::SaveRenderings(*window, count == 1 ? "edge_tick_one" : "edge_tick_six");
  }
}

TEST(GraphLayout, DateLineKeepsClearOfTheLowestAxisTitles) {
  auto window = MakeSixPlotWindow(kPlotChart, false);
  FillChartPlots(*window);
  const TextBoxDC dc = PaintedWindow(*window);
  const std::vector<DrawnBox> dates = TextsWhere(dc, [](const DrawnBox& b) { return b.colour == kDateGrey; });
  ASSERT_FALSE(dates.empty());
  for (const DrawnBox& date : dates) {
    for (const DrawnBox& other : dc.Texts()) {
      // Grey texts are skipped because the date line would otherwise collide with itself.
      if (other.colour != kDateGrey) {
        EXPECT_FALSE(date.Overlaps(other)) << Describe(date) << Describe(other);
      }
    }
  }
  testing_support::SaveRenderings(*window, "date_line_six_charts");
}

TEST(GraphLayout, SpotReadoutBoxesKeepToTheirPlots) {
  auto window = MakeSixPlotWindow(kPlotSpots, false);
  FillSpotPlots(*window);
  const TextBoxDC dc = PaintedWindow(*window);
  // Two boxes of each plot in turn, each within the plot's column.
  ASSERT_EQ(dc.Rectangles().size(), 12u);
  const int page = window->PageLeft();
  const int column = (window->width() - page) / 3;
  for (std::size_t i = 0; i < dc.Rectangles().size(); ++i) {
    const DrawnBox& box = dc.Rectangles()[i];
    // Two boxes follow each other for each plot, so i / 2 is the plot and % 3 its column: box 7
    // belongs to plot 3, back in column 0. This holds while the plots are drawn in index order.
    const int c = static_cast<int>(i / 2 % 3);
    EXPECT_GE(box.box.left, page + c * column) << Describe(box);
    EXPECT_LE(box.box.right, page + (c + 1) * column) << Describe(box);
    for (const DrawnBox& text : dc.Texts()) EXPECT_FALSE(box.Overlaps(text)) << Describe(box) << Describe(text);
  }
  testing_support::SaveRenderings(*window, "spot_readouts_six");
}

TEST(GraphLayout, ContourBoxOfAChartToTheWindowsEdgeStaysInside) {
  auto window = MakeSixPlotWindow(kPlotChart, false);
  window->CreatePlots(1, false);
  FillChartPlots(*window);
  TMyPlot& plot = window->Plot(0);
  // Overrides the one-sixth frame that FillChartPlots has just set, so the order of the two calls
  // matters.
  plot.SetLayout(0, 1000, 1000, 0, 0, -1, 6, -1, 5, false, false, false);
  auto contour = std::make_unique<Contour>();
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}}) contour->AddPoint(x, y, true);
  // The contour is closed before it is handed over, since the local pointer is empty after the
  // move.
  contour->Close();
  plot.SetContour(std::move(contour));
  const TextBoxDC dc = PaintedWindow(*window);
  // Makes sure that the contour's caption was drawn before the boxes are judged.
  ASSERT_FALSE(TextsWhere(dc, [](const DrawnBox& b) { return b.text == "Contour"; }).empty());
  for (const DrawnBox& box : dc.Rectangles()) {
    ExpectInsideWindow(box, *window);
    for (const DrawnBox& text : dc.Texts()) {
      if (text.Overlaps(box)) {
        // A text that touches a box must end before the box's right edge, so a box too narrow for
        // its text fails even if it lies inside the window.
        EXPECT_LE(text.box.right, box.box.right) << Describe(text);
      }
    }
  }
  testing_support::SaveRenderings(*window, "contour_box_chart");
}

TEST(GraphLayout, MonteCarloNoteKeepsClearOfTheNotes) {
  auto window = MakeSixPlotWindow(kPlotSpots, false);
  FillSpotPlots(*window);
  // The state is set before painting, and the note is then found by the word "PSEUDO" rather than
  // by colour.
  window->SetMonteCarloState(0);
  window->SetTitle("Monte Carlo: TOF - dE");
  window->SetNote("$238$U (1000 MeV/u) + Be (1625 mg/cm$2$);  Settings on $132$Sn;  Config: DDDDMMMMMMMM", 0);
  window->SetNote("dp/p=2.00% ; Wedges: 1; Brho(Tm): 9.4821, 9.4821, 9.0312", 1);
  const TextBoxDC dc = PaintedWindow(*window);
  const std::vector<DrawnBox> pseudo =
      TextsWhere(dc, [](const DrawnBox& b) { return b.text.find("PSEUDO") != std::string::npos; });
  ASSERT_EQ(pseudo.size(), 1u);
  ExpectInsideWindow(pseudo[0], *window);
  for (const DrawnBox& other : dc.Texts()) {
    // Exactly one text contains the word, so comparing the texts leaves out the note itself and
    // nothing else.
    if (other.text != pseudo[0].text) {
      EXPECT_FALSE(pseudo[0].Overlaps(other)) << Describe(pseudo[0]) << Describe(other);
    }
  }
  testing_support::SaveRenderings(*window, "pseudo_monte_carlo_note");
}

}  // namespace
}  // namespace zefa
