#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plot/my_plot.h"
#include "plot/peak_list.h"

namespace zefa {
namespace {

PlotPeak Peak(const char* label, double shown, double x, double y, double sx, double sy, bool good) {
  PlotPeak p;
  p.label = label;
  p.name = std::string("n-") + label;
  p.shown = shown, p.amplitude = shown / 3;
  p.xMean = x, p.yMean = y, p.xSigma = sx, p.ySigma = sy;
  p.members = 4;
  p.good = good;
  return p;
}

TEST(PeakList, AWrittenPeakFileReadsBackToThePrintedPrecision) {
  const std::string path = (std::filesystem::temp_directory_path() / "peak_list_test.pks").string();
  const std::vector<PlotPeak> written = {Peak("132Sn", 1234.56, 101.26, 55.04, 2.345, 1.111, true),
                                         Peak("130Cd", 88.8, 99.94, 47.5, 1.5, 0.75, false)};
  TMyPlot plot;
  plot.SetPeaks(written, kPlotPeaks);
  plot.SetPeakFile(path);
  ASSERT_TRUE(plot.WritePeakFile());
  TMyPlot back;
  LoadPeakList(back, 10, path);
  std::filesystem::remove(path);
  ASSERT_EQ(back.Peaks().size(), 2u);
  EXPECT_EQ(back.Mode(), kPlotPeaks);
  EXPECT_TRUE(back.Colours());
  for (std::size_t i = 0; i < 2; ++i) {
    const PlotPeak& a = written[i];
    const PlotPeak& b = back.Peaks()[i];
    EXPECT_EQ(b.label, a.label);
    EXPECT_EQ(b.name, a.name);
    EXPECT_NEAR(b.shown, a.shown, 0.05);
    EXPECT_NEAR(b.amplitude, a.amplitude, 0.05);
    EXPECT_NEAR(b.xMean, a.xMean, 0.05);
    EXPECT_NEAR(b.yMean, a.yMean, 0.05);
    EXPECT_NEAR(b.xSigma, a.xSigma, 0.005);
    EXPECT_NEAR(b.ySigma, a.ySigma, 0.005);
    EXPECT_EQ(b.members, 4);
    EXPECT_EQ(b.good, a.good);
  }
  EXPECT_TRUE(ReadPeakFile(path, 10).empty());
}

TEST(PeakList, TheFirstOfTwoOverlappingPeaksWinsTheCursor) {
  const std::vector<PlotPeak> peaks = {Peak("a", 10, 5, 5, 1, 1, true), Peak("b", 20, 5.5, 5, 1, 1, true),
                                       Peak("c", 20, 9, 9, 1, 1, false)};
  EXPECT_EQ(PeakUnderCursor(peaks, 5.4, 5.2, 1, 0), 0);
  EXPECT_EQ(PeakUnderCursor(peaks, 6.3, 5.2, 1, 0), 1);
  EXPECT_EQ(PeakUnderCursor(peaks, 5.4, 5.2, 1, 15), 1);  // below the z minimum
  EXPECT_EQ(PeakUnderCursor(peaks, 9, 9, 1, 0), -1);      // not good
  EXPECT_EQ(PeakUnderCursor(peaks, 5, 6.9, 2, 0), 0);     // two sigma rings
  EXPECT_EQ(PeakUnderCursor(peaks, 5, 6.9, 1, 0), -1);
}

}  // namespace
}  // namespace zefa
