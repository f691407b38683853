/*
 * Checks three parts of the 2D spectrum code: the walk over visible channels, the search for a
 * peak under the cursor, and the export. The export does not write by itself but fills a
 * SpectrumExport and hands it to an installed writer. The tests put in a writer that records what
 * it gets. That writer is shared by the whole program, so each test puts the earlier one back.
 */
#include "plot/spectrum_2d.h"

#include <gtest/gtest.h>

#include <vector>

#include "plot/my_plot.h"

namespace zefa {
namespace {

// 4 x 3 channels of width 1 from 1: channel (i, j) covers [i + 0.5, i + 1.5) x [j + 0.5, j + 1.5).
const SpectrumGrid kGrid{4, 3, 1, 1, 1, 1};
// The x channel runs fastest, one line per y row. The counts add up to 72, and the single zero
// leaves 11 channels to draw.
const std::vector<std::uint16_t> kCounts = {1, 2, 3, 4,  //
                                            5, 0, 7, 8,  //
                                            9, 10, 11, 12};

TEST(Spectrum2D, OnlyChannelsWhollyInsideTheAxesAreDrawnAndSummed) {
  struct Case {
    ValueRange x, y;
    double sum;
    int drawn;
  };
  const Case cases[] = {
      {{0.5, 4.5}, {0.5, 3.5}, 72, 11},  // everything; the empty channel is not drawn
      {{0.5, 3.5}, {0.5, 3.5}, 48, 8},   // the last column is outside
      {{0.5, 3.2}, {0.5, 3.5}, 27, 5},   // the third column only partly inside
      {{1.0, 4.5}, {1.6, 3.5}, 33, 3},   // the first column and the lower two rows partly outside
  };
  for (const Case& c : cases) {
    int drawn = 0;
    // The callback gets the lower corner of a channel; as the width is 1, y + 1 is its upper edge.
    const double sum = ForEachVisibleChannel(kGrid, kCounts, c.x, c.y, [&](double x, double y, int) {
      EXPECT_GE(x, c.x.low);
      EXPECT_LE(y + 1, c.y.high);
      ++drawn;
    });
    EXPECT_EQ(sum, c.sum) << c.x.high;
    EXPECT_EQ(drawn, c.drawn) << c.x.high;
  }
}

TEST(Spectrum2D, TheFirstOfOverlappingPeaksWinsTheCursor) {
  std::vector<PlotPeak> peaks(3);
  peaks[0].xMean = 10, peaks[0].yMean = 10, peaks[0].xSigma = 1, peaks[0].ySigma = 1, peaks[0].shown = 5;
  peaks[1] = peaks[0];
  peaks[1].xMean = 11;
  peaks[2] = peaks[0];
  peaks[2].xMean = 20;
  // The cursor is within one sigma of both peaks, at 0.94 from the first and 0.54 from the second.
  // List order decides, not distance.
  EXPECT_EQ(PeakAtCursor(peaks, 10.8, 10.5, 0, 1), 0);
  // Now the first peak is about 1.58 sigma away, so only the second is hit with one ring, while
  // two rings reach the first again.
  EXPECT_EQ(PeakAtCursor(peaks, 11.5, 10.5, 0, 1), 1);
  EXPECT_EQ(PeakAtCursor(peaks, 11.5, 10.5, 0, 2), 0);  // two sigma rings reach further
  peaks[0].good = false;
  EXPECT_EQ(PeakAtCursor(peaks, 10.8, 10.5, 0, 1), 1);
  EXPECT_EQ(PeakAtCursor(peaks, 10.8, 10.5, 6, 1), -1);  // below the z minimum
  EXPECT_EQ(PeakAtCursor(peaks, 15, 10, 0, 1), -1);
}

TEST(Spectrum2D, TheExportHandsTheModeCodeAndTheLimitsToTheWriter) {
  std::vector<SpectrumExport> written;
  // The recorder holds a reference to a local vector, so it must be taken out before the test
  // ends.
  auto previous = InstallSpectrumExportWriter([&](const SpectrumExport& e) {
    written.push_back(e);
    return 1;
  });
  EXPECT_EQ(ExportSpectrum2D("a.spe", 1, 28, 4, 3, kCounts, {-5.5, 20.7}, {0, 8}), 1);
  EXPECT_EQ(ExportSpectrum2D("b.spe", 0, 4, 4, 3, kCounts, {-5.5, 20.7}, {0, 8}), 1);
  // Zero columns give -1 without a call to the writer, which is why only two exports are recorded
  // below.
  EXPECT_EQ(ExportSpectrum2D("c.spe", 0, 4, 0, 3, kCounts, {}, {}), -1);
  InstallSpectrumExportWriter(std::move(previous));
  ASSERT_EQ(written.size(), 2u);
  // The code is 450 plus the plot mode, here 28. This export carries the axis limits cut towards
  // zero, -5.5 to -5 and 20.7 to 20, while the second one carries the last channel indices, 4 - 1
  // and 3 - 1.
  EXPECT_EQ(written[0].code, 478);
  EXPECT_EQ(written[0].kind, 4);
  EXPECT_EQ(written[0].xMin, -5);
  EXPECT_EQ(written[0].xMax, 20);
  EXPECT_EQ(written[0].yMax, 8);
  EXPECT_EQ(written[0].counts.size(), 12u);
  EXPECT_EQ(written[1].code, 454);
  EXPECT_EQ(written[1].kind, 0);
  EXPECT_EQ(written[1].xMax, 3);
  EXPECT_EQ(written[1].yMax, 2);
  previous = InstallSpectrumExportWriter(nullptr);
  EXPECT_EQ(ExportSpectrum2D("d.spe", 0, 4, 4, 3, kCounts, {}, {}), -1);  // no writer
  InstallSpectrumExportWriter(std::move(previous));
}

TEST(Spectrum2D, AFloatExportHandsItsValuesAndNoCounts) {
  const std::vector<float> values = {0, 1.25e-4f, 3.5f, 0, 7, 0};
  std::vector<SpectrumExport> written;
  // The writer returns 2 here, to show that its result is passed on unchanged.
  auto previous = InstallSpectrumExportWriter([&](const SpectrumExport& e) { return written.push_back(e), 2; });
  EXPECT_EQ(ExportSpectrum2D("r.spa", 0, kPlotRateDensity, 3, 2, values, {-5.5, 20.7}, {0, 8}), 2);
  EXPECT_EQ(ExportSpectrum2D("r.spa", 0, kPlotRateDensity, 3, 0, values, {}, {}), -1);
  InstallSpectrumExportWriter(std::move(previous));
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].code, 479);
  EXPECT_EQ(written[0].kind, 0);
  EXPECT_EQ(written[0].xMax, 2);
  EXPECT_EQ(written[0].yMax, 1);
  EXPECT_TRUE(written[0].counts.empty());
  EXPECT_EQ(std::vector<float>(written[0].values.begin(), written[0].values.end()), values);
}

}  // namespace
}  // namespace zefa
