/*
 * Writes spectra to a temporary folder and reads them back, to check that both directions agree on
 * the format. Text files come from ExportSpectrum2D, binary ones from the WriteBerun helper.
 * Reading goes through a G_spectre descriptor, either into a plain data struct or through
 * LoadSpectrumFile into a plot. RecordedUser collects the messages to the user, so a test can
 * demand silence or a certain text. The descriptor has to be closed after a read, whether it
 * worked or not.
 */
#include "plot/spectrum_file_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plot/my_plot.h"
#include "testing/temp_folder.h"
#include "tools/spectra/spectrum_writer.h"
#include "tools/spectra/tests/spectrum_test_support.h"

namespace zefa {
namespace {

using testing::TempFolder;

// A binary BERUN file (2D kind 3 of 16-bit words, or 1D kind 4 of longs) of
// ny rows of nx values; only the first `rowsWritten` rows when given.
std::string WriteBerun(const TempFolder& folder, int dimension, const std::vector<float>& values, int nx, int ny,
                       int rowsWritten = -1) {
  G_spectre s(dimension, dimension == 2 ? 3 : 4, dimension == 2 ? kWordValues : kLongValues);
  s.SetFileName(folder / (dimension == 2 ? "s.2d" : "s.1d"));
  EXPECT_GE(CreateBinarySpectrum(s), 0);
  // The 260 header bytes must come before the first row. The header states all ny rows even when
  // fewer are written, which is how a truncated file is made.
  EXPECT_EQ(::write(s.Handle(), testing::RunHeaderFor(s, nx, dimension == 2 ? ny : 0).Bytes(), 260), 260);
  int position = 0;
  for (int r = 0; r < (rowsWritten < 0 ? ny : rowsWritten); ++r)
    WriteBinaryRowFromFloat(s, std::span(values).subspan(static_cast<std::size_t>(r * nx), nx), position);
  // Closed here because the readers open the file again by name.
  s.Close();
  return s.FileName();
}

TEST(SpectrumFiles, AVothExportOfAPlotLoadsBackIntoAMode4Plot) {
  TempFolder folder;
  testing::RecordedUser user;
  const std::vector<std::uint16_t> counts = {0, 1, 2, 3, 4, 0, 6, 40000, 8, 9, 0, 11};
  const std::string path = folder / "m.spa";
  EXPECT_EQ(ExportSpectrum2D(path, 0, kPlotSpots, 4, 3, counts, {-7.5, 9}, {2, 3}), kSpectrumTextOk);

  G_spectre in(2, 0, kWordValues);
  in.SetFileName(path);
  Spectrum2DData read;
  ASSERT_TRUE(ReadSpectrum2D(in, read));
  EXPECT_EQ(in.Handle(), G_spectre::kClosedHandle);
  EXPECT_EQ(read.columns, 4);
  EXPECT_EQ(read.rows, 3);
  std::vector<std::uint16_t> expected = counts;
  // 40000 is above the largest signed 16-bit value, so it comes back as 32767.
  expected[7] = 32767;
  EXPECT_EQ(read.counts, expected);

  TMyPlot plot;
  // The descriptor was used by the read above and is given its name again for a second, separate
  // load.
  in.SetFileName(path);
  ASSERT_TRUE(LoadSpectrumFile(plot, in));
  EXPECT_EQ(plot.Mode(), kPlotSpectrum2D);
  EXPECT_EQ(std::vector<std::uint16_t>(plot.Counts2D().begin(), plot.Counts2D().end()), expected);
  EXPECT_TRUE(user->Messages().empty());
}

TEST(SpectrumFiles, APlainTextExportCarriesTheHomeRanges) {
  TempFolder folder;
  const std::vector<std::uint16_t> counts = {0, 5, 0, 0, 0, 0};
  const std::string path = folder / "m.txt";
  EXPECT_EQ(ExportSpectrum2D(path, 1, kPlotSpectrum2D, 3, 2, counts, {-1.5, 5.5}, {0, 8}), kSpectrumTextOk);
  const std::vector<std::string> lines = testing::Lines(testing::ReadBytes(path));
  // Three header lines and one line for the only channel that is not zero; empty channels are left
  // out.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "3 2 0 - header: dimension x,y ");
  EXPECT_EQ(lines[1], "-1.500000 5.500000 0 - header: x-axis (min,max)");
  EXPECT_EQ(lines[2], "0.000000 8.000000 0 - header: y-axis (min,max)");
  // The limits are the positions of the first and last channel, so three columns span two steps:
  // (5.5 + 1.5) / 2 = 3.5, and channel 1 lies at 2. The line holds x, y and the count.
  EXPECT_EQ(lines[3], "2 0 5");  // channel (1, 0) at x -1.5 + 3.5
}

TEST(SpectrumFiles, AFloatExportReadsBackToItsWrittenPrecision) {
  TempFolder folder;
  testing::RecordedUser user;
  // Rate densities: small, spread over decades, some cells empty.
  std::vector<float> values(5 * 4);
  // Every third cell is zero; the others run from about 9e-6 to about 10, nearly six decades.
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = i % 3 == 0 ? 0.0f : static_cast<float>(1.2345678e-6 * std::pow(7.3, static_cast<double>(i % 9)));
  const std::string path = folder / "density.spa";
  EXPECT_EQ(ExportSpectrum2D(path, 0, kPlotRateDensity, 5, 4, values, {-20, 20}, {0, 3}), kSpectrumTextOk);

  SpectrumAxes axes;
  int wordKind = -1;
  const std::vector<float> back = testing::ReadVothFloatCells(path, axes, wordKind);
  ASSERT_EQ(back.size(), values.size());
  EXPECT_EQ(axes.nx, 5);
  EXPECT_EQ(axes.ny, 4);
  EXPECT_EQ(wordKind, kFloatValues);
  // Rounding to six digits can shift a value by up to 5e-6 of itself, and the bound leaves a
  // little room above that. For an empty cell the bound is 0, so it must come back as exactly 0.
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_NEAR(back[i], values[i], 6e-6 * values[i]) << i;  // six significant digits
  EXPECT_TRUE(user->Messages().empty());
}

TEST(SpectrumFiles, BinaryFilesAreReadRowByRow) {
  TempFolder folder;
  testing::RecordedUser user;
  std::vector<float> values(5 * 3);
  // The pattern gives the three rows different contents, so a row read twice or at a wrong offset
  // shows up.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i * 7 % 11);
  {
    G_spectre in(2, 3, kWordValues);
    in.SetFileName(WriteBerun(folder, 2, values, 5, 3));
    Spectrum2DData read;
    ASSERT_TRUE(ReadSpectrum2D(in, read));
    ASSERT_EQ(read.counts.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(read.counts[i], values[i]) << i;
    EXPECT_EQ(read.formatKind, 3);
    // The axis ends at the index of the last of the five columns.
    EXPECT_EQ(read.xMax, 4);
  }
  {
    G_spectre in(1, 4, kLongValues);
    in.SetFileName(WriteBerun(folder, 1, {5, 0, 7, 100, 3}, 5, 1));
    TMyPlot plot;
    ASSERT_TRUE(LoadSpectrumFile(plot, in));
    EXPECT_EQ(plot.Mode(), kPlotEventSpectrum);
    ASSERT_EQ(plot.Curves().size(), 1u);
    EXPECT_EQ(plot.Curves()[0].curve->GetValue(3), 100);
    EXPECT_EQ(in.Handle(), G_spectre::kClosedHandle);
  }
  EXPECT_TRUE(user->Messages().empty());
}

TEST(SpectrumFiles, WhatCannotBeReadLeavesThePlotAsItWas) {
  TempFolder folder;
  testing::RecordedUser user;
  std::vector<float> values(4 * 3, 1.0f);
  G_spectre shortFile(2, 3, kWordValues);
  // The header promises three rows but only one is in the file.
  shortFile.SetFileName(WriteBerun(folder, 2, values, 4, 3, 1));
  G_spectre missing(2, 0, kWordValues);
  missing.SetFileName(folder / "none.spa");
  G_spectre missing1D(1, 4, kLongValues);
  missing1D.SetFileName(folder / "none.1d");
  for (G_spectre* in : {&shortFile, &missing, &missing1D}) {
    TMyPlot plot;
    // A mode set beforehand makes a partly applied load visible, as a successful one would have
    // changed it.
    plot.SetMode(kPlotSpots);
    EXPECT_FALSE(LoadSpectrumFile(plot, *in)) << in->FileName();
    EXPECT_EQ(plot.Mode(), kPlotSpots);
    EXPECT_EQ(in->Handle(), G_spectre::kClosedHandle);
  }
  ASSERT_FALSE(user->Messages().empty());
  // The short file comes first in the loop, so its message is the first recorded.
  EXPECT_EQ(user->Messages()[0].text, "Reading error!");  // the short binary file

  // A descriptor of the other dimension reads nothing.
  Spectrum2DData twoD;
  EventSpectrumData oneD;
  G_spectre oneDFile(1, 4, kLongValues);
  // The file itself is complete, so the refusal can only come from the dimension.
  oneDFile.SetFileName(WriteBerun(folder, 1, {1, 2}, 2, 1));
  EXPECT_FALSE(ReadSpectrum2D(oneDFile, twoD));
  G_spectre twoDFile(2, 3, kWordValues);
  // This writes s.2d again, the name the short file had, so it has to stay behind the loop that
  // reads the short one.
  twoDFile.SetFileName(WriteBerun(folder, 2, values, 4, 3));
  EXPECT_FALSE(ReadEventSpectrum(twoDFile, oneD));
  EXPECT_EQ(twoDFile.Handle(), G_spectre::kClosedHandle);
}

}  // namespace
}  // namespace zefa
