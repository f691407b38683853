/*
 * Builds ready-made plots of curves, chart cells and spots for tests and paints them into an
 * image. Each maker computes its data from simple formulas, with no random part, so a repeated
 * call gives the same input. The plots come back with layout and content set but unpainted.
 * PaintPlot then draws any of them at a chosen size and pixel scale.
 */
#include "plot/painting/tests/plot_fixtures.h"

#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "plot/chart_axes.h"
#include "platform/ui/painter_dc.h"
#include "plot/painting/layout_mapping.h"

namespace zefa::testing {

std::unique_ptr<TMyPlot> MakeCurvePlot(int curves, int points) {
  std::vector<distribution> bells;
  std::vector<std::string> names;
  for (int c = 0; c < curves; ++c) {
    distribution d(0, 100, points);
    // A distribution made with n points takes values at 0 to n, hence the inclusive end.
    for (int i = 0; i <= points; ++i) {
      // Spreads the centres from 20 upwards: three curves peak at 20, 40 and 60. The peaks fall as
      // 81, 41 and about 27.7, each over a base of 1.
      const double x = d.GetX(i) - 20 - 60.0 * c / std::max(1, curves);
      d.PutValue(i, 80.0 / (1 + c) * std::exp(-x * x / 200) + 1);
    }
    bells.push_back(d);
    names.push_back("$" + std::to_string(100 + c) + "$Sn" + (c == 0 ? " (setting)" : ""));
  }
  std::vector<distribution*> pointers;
  std::vector<const char*> texts;
  // Addresses are taken in a second loop, once both vectors are full; a push_back could move the
  // elements and leave earlier pointers dangling.
  for (int c = 0; c < curves; ++c) {
    pointers.push_back(&bells[c]);
    texts.push_back(names[c].c_str());
  }
  const std::vector<double> weights(curves, 1.0);
  auto plot = std::make_unique<TMyPlot>();
  plot->SetLayout(0, 1000, 900, 0, 0, 0, 100, 0, 80, false, true, false);
  plot->SetCurves(curves, pointers.data(), texts.data(), weights.data(), kLegendBox, true, kDrawSpline, false);
  plot->SetAxisTitles("Energy (MeV/u)", "Yield (pps)");
  plot->SetTitle("Momentum distributions");
  plot->SetYMarker(0.00001, 0);
  plot->SetXMarker(10, 50);
  return plot;
}

std::unique_ptr<TMyPlot> MakeChartPlot(int columns, int rows) {
  std::vector<double> x, y, half, values;
  std::vector<std::string> labels;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      x.push_back(60 + c);
      y.push_back(40 + r);
      half.push_back(0.5);
      // Equal values run along the diagonals and climb from 3 to 30000 over 17 steps, so the cells
      // span four decades.
      values.push_back(std::pow(10.0, 4.0 * ((c + r) % 17) / 16) * 3);
    }
  }
  const int count = static_cast<int>(x.size());
  auto plot = std::make_unique<TMyPlot>();
  // The axes end on the outer cell edges: ten columns centred at 60 to 69 give 59.5 to 69.5.
  plot->SetLayout(0, 1000, 900, 0, 2, 59.5, 60.5 + columns - 1, 39.5, 40.5 + rows - 1, false, false, false);
  plot->SetCells(count, x.data(), half.data(), y.data(), half.data(), values.data(), true, kPlotChart, nullptr,
                 nullptr);
  plot->SetChartAxes(kAxisN, kAxisZ);
  plot->SetAxisTitles("N", "Z");
  plot->SetUnit("pps");
  plot->SetTitle("Rates of the fragments");
  plot->SetThresholdBitmaps(13398, 13399);
  plot->AddChartMark(62, 42, 0.8);
  return plot;
}

std::unique_ptr<TMyPlot> MakeSpotPlot() {
  std::vector<PlotPeak> spots;
  const char* names[] = {"$132$Sn", "$131$Sn", "$133$Sb", "$130$In", "$134$Sb", "$129$Cd"};
  for (int i = 0; i < 6; ++i) {
    PlotPeak p;
    // Two rows of three spots: x is 100, 112 and 124, and y climbs by 3 from 40 and from 55.
    p.xMean = 100 + 12 * (i % 3);
    p.yMean = 40 + 15 * (i / 3) + 3 * (i % 3);
    p.xSigma = 2.5;
    p.ySigma = 3;
    // Falls from 100000 to 100 over the six spots.
    p.shown = p.values[0] = std::pow(10.0, 5 - i * 0.6);
    p.label = p.name = names[i];
    spots.push_back(p);
  }
  auto plot = std::make_unique<TMyPlot>();
  plot->SetLayout(0, 1000, 900, 0, 2, 90, 135, 30, 70, false, false, false);
  plot->SetPeaks(spots, kPlotSpots);
  plot->SetAxisTitles("Time of flight (ns)", "Energy loss (MeV)");
  plot->SetThresholdBitmaps(13398, 13399);
  // Three rings reach 7.5 units from a centre in x, so neighbours 12 apart overlap.
  plot->SetSigmaRings(3);
  return plot;
}

QImage PaintPlot(TMyPlot& plot, int width, int height, double scale) {
  QImage image(static_cast<int>(width * scale), static_cast<int>(height * scale), QImage::Format_RGB32);
  // Set before the painter starts, so that drawing stays in width x height units while the image
  // holds more pixels: 800 x 600 at scale 2 has 1600 x 1200.
  image.setDevicePixelRatio(scale);
  // A new QImage has undefined pixels, and the paint need not cover all of them.
  image.fill(Qt::white);
  QPainter painter(&image);
  ui::PainterDC dc(painter);
  MapLayoutSpace(dc, {0, 0, width, height});
  plot.Paint(dc, 35, 2, false, false);
  return image;
}

}  // namespace zefa::testing
