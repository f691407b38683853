/*
 * Checks the peak search on computed Gaussians, whose centres, widths and areas are known. The
 * line tests drive the smoothing, slope and search steps directly on a BiSearchState; the chain
 * tests fill its row peaks, from a grid or by hand, and then build and split chains. The full runs
 * write a spectrum into a temporary folder, call RunBiSearch and read back the result lines and
 * the model file. The steps hand their data on through the state alone, so their order matters.
 * The settings test works on global variables and puts the search settings back at its end.
 */
#include "tools/spectra/bi_search.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <numbers>
#include <regex>
#include <vector>

#include "numerics/distribution2.h"
#include "platform/system/profile.h"
#include "tools/spectra/bi_model.h"
#include "tools/spectra/spectrum_reader.h"
#include "tools/spectra/spectrum_writer.h"
#include "tools/spectra/tests/spectrum_test_support.h"

namespace zefa {
namespace {

using testing::Lines;
using testing::TempFolder;

struct Gauss {
  double area, centre, sigma;
};

// The value at x of a Gaussian with the given area. With unit channels the channel sum is close to
// the area; area 1000 and sigma 3 give a top of about 133.
double Gaussian1D(const Gauss& g, double x) {
  return g.area / (std::sqrt(2 * std::numbers::pi) * g.sigma) * std::exp(-0.5 * std::pow((x - g.centre) / g.sigma, 2));
}

// A line of n unit channels at 0..n-1 holding the Gaussians on a pedestal.
class LineSearch : public ::testing::Test {
 protected:
  // Builds the line, then a fresh state, and runs the three line steps in the order they depend on
  // each other. A second call replaces the state, so references into the earlier peaks do not
  // survive it.
  void Search(std::vector<Gauss> gaussians, int n = 300, double pedestal = 0, BiSettings settings = {}) {
    data_.assign(static_cast<std::size_t>(n), static_cast<float>(pedestal));
    for (int i = 0; i < n; ++i)
      for (const Gauss& g : gaussians) data_[static_cast<std::size_t>(i)] += static_cast<float>(Gaussian1D(g, i));
    state_ = std::make_unique<BiSearchState>(settings);
    state_->AllocateLines(n);
    state_->n = n;
    for (int i = 0; i < n; ++i) state_->coordinates[static_cast<std::size_t>(i)] = static_cast<float>(i);
    // The state only points at the data, so data_ must stay alive and keep its size while the
    // steps run.
    state_->lineData = data_.data();
    state_->BiSmoothLine();
    state_->BiLineSlope();
    state_->BiSearchLine();
  }
  const std::vector<BiLinePeak>& Peaks() const { return state_->rowPeaks; }

  std::vector<float> data_;
  std::unique_ptr<BiSearchState> state_;
};

// The centre lies between two channels, so the centroid must come out finer than the channel grid.
// The bounds on sigma leave more room above 3 than below. A link of -1 means that no chain has
// taken the peak yet.
TEST_F(LineSearch, OneGaussianGivesOnePeakAtItsCentre) {
  BiSettings s;
  s.xsigma = 3;
  Search({{1000, 100.3, 3}}, 300, 0, s);
  ASSERT_EQ(Peaks().size(), 1u);
  EXPECT_NEAR(Peaks()[0].centroid, 100.3, 0.05);
  EXPECT_GE(Peaks()[0].sigma, 2.9);
  EXPECT_LE(Peaks()[0].sigma, 3.2);
  EXPECT_NEAR(Peaks()[0].area, 1000, 10);
  EXPECT_EQ(Peaks()[0].link, -1);
}

TEST_F(LineSearch, TwoGaussiansGiveTwoPeaksTheHigherFirst) {
  BiSettings s;
  s.xsigma = 3;
  // The lower peak comes first along the line, with a top near 66 against 133, so the order of the
  // results must come from height and not from position.
  Search({{500, 60, 3}, {1000, 160, 3}}, 300, 0, s);
  ASSERT_EQ(Peaks().size(), 2u);
  EXPECT_NEAR(Peaks()[0].centroid, 160, 0.05);
  EXPECT_NEAR(Peaks()[1].centroid, 60, 0.05);
  EXPECT_GT(Peaks()[0].max, Peaks()[1].max);
}

TEST_F(LineSearch, EmptyLinesAndPeaksAtTheEndsGiveNothing) {
  // An area of 0.05 with sigma 3 has a top of only about 0.007, too little for the default
  // settings to report.
  Search({{0.05, 50, 3}}, 100);
  EXPECT_TRUE(Peaks().empty());
  // Falling from the first point, rising to the last.
  Search({{1000, -2, 3}}, 40);
  EXPECT_TRUE(Peaks().empty());
  // The last channel is 39, so this centre lies two channels beyond the end and the line has no
  // maximum inside.
  Search({{1000, 41, 3}}, 40);
  EXPECT_TRUE(Peaks().empty());
}

TEST_F(LineSearch, BackgroundSubtractionRemovesThePedestal) {
  BiSettings s;
  s.xsigma = 3;
  Search({{1000, 100.3, 3}}, 300, 100, s);
  ASSERT_FALSE(Peaks().empty());
  // Copied rather than referenced, because the next Search destroys the state that owns the peak
  // list.
  const BiLinePeak with = Peaks()[0];
  s.SubstractBackground = 1;
  Search({{1000, 100.3, 3}}, 300, 100, s);
  ASSERT_FALSE(Peaks().empty());
  const BiLinePeak without = Peaks()[0];
  // Taken with a width of 3.1 instead of 3, which gives about 128.7 where the pure Gaussian
  // reaches 133. The tolerance of 5 percent is then about 6.4 counts, far less than the pedestal
  // of 100.
  const double top = 1000 / (std::sqrt(2 * std::numbers::pi) * 3.1);
  EXPECT_NEAR(without.max, top, 0.05 * top);
  EXPECT_NEAR(with.max, top + 100, 0.05 * top);
  // Asks for only a quarter of the pedestal between the peak limits: if they are 16 channels
  // apart, the area must drop by more than 400.
  EXPECT_LT(without.area, with.area - 100 * (with.right - with.left) / 4.0);
  EXPECT_NEAR(without.centroid, 100.3, 0.1);
}

// A 2D spectrum of nx x ny unit channels from 2D Gaussians (area, x, y, sigma x, sigma y).
struct Gauss2D {
  double area, x, y, sx, sy;
};

// x runs fastest, so channel (x, y) is at y * nx + x, the order in which the files hold their
// rows. An area of 1e5 with both widths 3 gives a top of about 1768.
std::vector<float> Spectrum2D(int nx, int ny, const std::vector<Gauss2D>& peaks) {
  std::vector<float> values(static_cast<std::size_t>(nx * ny));
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x)
      for (const Gauss2D& g : peaks)
        values[static_cast<std::size_t>(y * nx + x)] += static_cast<float>(
            g.area / (2 * std::numbers::pi * g.sx * g.sy) *
            std::exp(-0.5 * (std::pow((x - g.x) / g.sx, 2) + std::pow((y - g.y) / g.sy, 2))));
  return values;
}

// Writes a SURPHER grid file of the values.
std::string WriteGrid(const TempFolder& folder, const std::string& name, int nx, int ny,
                      const std::vector<float>& values) {
  // The checks here are EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a
  // function that returns void.
  G_spectre s(2, 2, kFloatValues);
  s.SetFileName(folder / name);
  EXPECT_GE(CreateBinarySpectrum(s), 0);
  // The axis record goes through the raw handle first and takes 200 bytes; the rows must follow it
  // directly, since the reader finds them right behind the header.
  const auto bytes = SpectrumAxes{nx, ny, 0, double(nx - 1), 0, double(ny - 1)}.Encode();
  EXPECT_EQ(::write(s.Handle(), bytes.data(), bytes.size()), 200);
  int position = 0;
  for (int r = 0; r < ny; ++r)
    WriteBinaryRowFromFloat(s, std::span(values).subspan(static_cast<std::size_t>(r * nx), nx), position);
  // The file takes its new contents only when the descriptor is closed, so this must come before
  // anyone opens the returned path.
  s.Close();
  return s.FileName();
}

class PeakSearchRun : public ::testing::Test {
 protected:
  // Runs a whole search from the file at path. An outKind below 0 gives the model the kind of the
  // input. The context is kept between calls, so axes or a progress function set by a test stay in
  // force for its later runs.
  int Run(const std::string& path, int dimension, int kind, BiSettings settings, bool create = false, int outKind = -1) {
    input_.SetDimensionAndKind(dimension, kind);
    input_.SetFileName(path);
    output_.SetDimensionAndKind(dimension, outKind < 0 ? kind : outKind);
    output_.SetFileName(folder_ / "model.out");
    context_.input = &input_;
    context_.output = &output_;
    context_.resultPath = folder_ / "peaks.bir";
    context_.createOutput = create;
    return RunBiSearch(context_, settings);
  }
  std::vector<std::string> Result() const { return Lines(folder_.Read("peaks.bir")); }

  TempFolder folder_;
  G_spectre input_, output_;
  BiSearchContext context_;
};

BiSettings Widths(double sx, double sy) {
  BiSettings s;
  s.xsigma = sx;
  s.ysigma = sy;
  return s;
}

// Follows one peak through the progress reports, the result line and the summary. With a single
// peak the summary's total area and mean widths must agree with the figures on that line.
TEST_F(PeakSearchRun, OneIsolatedPeak) {
  const auto values = Spectrum2D(80, 64, {{1e5, 40.3, 30.6, 3, 3}});
  std::vector<BiProgress> reports;
  context_.progress = [&reports](const BiProgress& p) { reports.push_back(p); };
  ASSERT_EQ(Run(WriteGrid(folder_, "one.grd", 80, 64, values), 2, 2, Widths(3, 3)), kBiSearchDone);
  ASSERT_EQ(reports.size(), 1u + 64 + 3);  // start, each row, chains, split, result
  // Report 0 is the start, so report 64 belongs to the last of the 64 rows, and lines are counted
  // from 1.
  EXPECT_EQ(reports[64].line, 64);
  EXPECT_TRUE(reports.back().summary);
  EXPECT_EQ(reports.back().chains, 1);
  EXPECT_EQ(reports.back().finalPeaks, 1);
  const auto lines = Result();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], BiResultHeader2D());
  std::smatch m;
  // The groups are area, height, x, y, the two widths and a whole number; the peak's own index in
  // front is fixed to 1 and is not captured.
  ASSERT_TRUE(std::regex_match(lines[1], m, std::regex(R"(  1,\s+([\d.]+),\s+([\d.]+),\s+([\d.]+),\s+([\d.]+),\s+([\d.]+),\s+([\d.]+),\s*(\d+),  \*,  1)")));
  EXPECT_NEAR(std::stod(m[3]), 40.3, 0.1);
  EXPECT_NEAR(std::stod(m[4]), 30.6, 0.1);
  EXPECT_NEAR(std::stod(m[1]), 1e5, 3e3);
  EXPECT_EQ(context_.summary.peaks, 1);
  EXPECT_NEAR(context_.summary.totalArea, std::stod(m[1]), 0.1);
  EXPECT_NEAR(context_.summary.meanSigx, std::stod(m[5]), 0.01);
  EXPECT_NEAR(context_.summary.meanSigy, std::stod(m[6]), 0.01);
}

// The row phase of a search over the whole of an nx x ny grid, step by step,
// then the chains: the tables can be looked at.
std::unique_ptr<BiSearchState> Chains(const TempFolder& folder, int nx, int ny, const std::vector<float>& values) {
  // This descriptor is local and is needed only while the rows are read; the returned state keeps
  // the row peaks it has collected.
  G_spectre input(2, 2, kFloatValues);
  input.SetFileName(WriteGrid(folder, "chains.grd", nx, ny, values));
  auto st = std::make_unique<BiSearchState>(Widths(3, 3));
  EXPECT_GE(input.SetHandle(OpenAndReadHeader(input, st->axes, st->header)), 0);
  st->nxw = nx;
  st->nyw = ny;
  st->rowBuffer.resize(static_cast<std::size_t>(nx));
  // Sized for the longer axis, so that a line along either x or y fits.
  st->AllocateLines(std::max(nx, ny));
  for (int j = 0; j < ny; ++j) st->yValues.push_back(static_cast<float>(j));
  int position = 0;
  for (int j = 0; j < ny; ++j) {
    EXPECT_GT(ReadBinaryRowAsFloat(input, st->rowBuffer, position), 0);
    st->n = nx;
    for (int i = 0; i < nx; ++i) st->coordinates[static_cast<std::size_t>(i)] = static_cast<float>(i);
    // Each row peak carries the number of its row, and chains are built from these numbers, so the
    // row must be set before the search step.
    st->currentRow = j;
    st->lineData = st->rowBuffer.data();
    st->BiSmoothLine();
    st->BiLineSlope();
    st->BiSearchLine();
  }
  // The mean width is weighted by area: areas 100 and 300 with widths 2 and 4 give 1400 / 400 =
  // 3.5. The values must yield at least one row peak with area, or this divides by zero.
  double area = 0, width = 0;
  for (const BiLinePeak& p : st->rowPeaks) {
    area += p.area;
    width += p.area * p.sigma;
  }
  st->meanWidth = width / area;
  // The row phase ends here; phase and mean width are both set before the chains are built.
  st->phase = 1;
  st->BiBuildChains();
  return st;
}

TEST_F(PeakSearchRun, ChainMembersAreTheRowsWithAPeak) {
  const auto st = Chains(folder_, 80, 64, Spectrum2D(80, 64, {{1e5, 40.3, 30.6, 3, 3}}));
  st->BiSplitChains();
  st->BiPeakParameters();
  // LastPeak is an index, not a count: 0 means one peak and -1 none.
  ASSERT_EQ(st->LastPeak(), 0);
  EXPECT_EQ(st->peaks[0].nb, st->lastRowPhasePeak);  // every row peak is a member
  EXPECT_NEAR(st->peaks[0].xmean, 40.3, 0.1);
  EXPECT_NEAR(st->peaks[0].ymean, 30.6, 0.1);
}

// The centres are 12 rows apart, four times the width, so the sum falls to about 0.27 of the top
// between them. There is no empty row in the middle, and the chain runs through both.
TEST_F(PeakSearchRun, TwoPeaksAlongYFormOneChainThatIsSplit) {
  const auto st = Chains(folder_, 60, 70, Spectrum2D(60, 70, {{1e5, 30, 25, 3, 3}, {1e5, 30, 37, 3, 3}}));
  EXPECT_EQ(st->lastChain, 0);
  st->BiSplitChains();
  // The split appends the two parts as peaks 1 and 2 and leaves the joined chain at 0, marked as
  // not good.
  ASSERT_EQ(st->LastPeak(), 2);
  EXPECT_FALSE(st->peaks[0].good);
  EXPECT_TRUE(st->peaks[1].good);
  EXPECT_TRUE(st->peaks[2].good);
}

TEST_F(PeakSearchRun, TwoPeaksAlongYAreSplit) {
  const auto values = Spectrum2D(60, 70, {{1e5, 30, 25, 3, 3}, {1e5, 30, 37, 3, 3}});
  ASSERT_EQ(Run(WriteGrid(folder_, "two.grd", 60, 70, values), 2, 2, Widths(3, 3)), kBiSearchDone);
  const auto lines = Result();
  ASSERT_EQ(lines.size(), 3u);
  std::vector<double> ys;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    double values5[5];
    int index = 0;
    // The scanned fields after the index are area, height, x, y and the first width, so values5[2]
    // is x and values5[3] is y. Leading blanks in a column are skipped by the conversions.
    ASSERT_EQ(std::sscanf(lines[k].c_str(), "%d,%lf,%lf,%lf,%lf,%lf", &index, &values5[0], &values5[1], &values5[2],
                          &values5[3], &values5[4]), 6);
    EXPECT_NEAR(values5[2], 30, 0.2);
    ys.push_back(values5[3]);
  }
  // Both peaks have the same area, so the order of their lines is not relied on and the positions
  // are sorted first.
  std::sort(ys.begin(), ys.end());
  EXPECT_NEAR(ys[0], 25, 1.0);
  EXPECT_NEAR(ys[1], 37, 1.0);
}

// Two peaks on a flat background: the ends of the rows are no peaks (the
// smoothing mirrors the line at its ends), so the two peaks are all that is
// found, where they are; with the background subtracted their areas are near
// the true ones.
TEST_F(PeakSearchRun, TwoPeaksOnAFlatBackgroundAreAllThatIsFound) {
  const std::vector<Gauss2D> truth = {{1e4, 20, 20, 2.5, 2.5}, {5e3, 44, 40, 3, 3}};
  for (const double background : {0.0, 2.0, 20.0}) {
    for (const int subtract : {0, 1}) {
      auto values = Spectrum2D(64, 64, truth);
      for (float& v : values) v += static_cast<float>(background);
      BiSettings s = Widths(3, 3);
      s.SubstractBackground = subtract;
      ASSERT_EQ(Run(WriteGrid(folder_, "two.grd", 64, 64, values), 2, 2, s), kBiSearchDone);
      const std::vector<std::string> lines = Result();
      ASSERT_EQ(lines.size(), 3u) << background << " " << subtract << "\n" << folder_.Read("peaks.bir");
      // Lines are matched to the true peaks by place, so the stronger peak at (20, 20) has to be
      // listed first. Area and height are scanned only to reach the position columns.
      for (std::size_t k = 0; k < truth.size(); ++k) {
        int index = 0;
        double area = 0, max = 0, x = 0, y = 0;
        ASSERT_EQ(std::sscanf(lines[k + 1].c_str(), "%d,%lf,%lf,%lf,%lf", &index, &area, &max, &x, &y), 5);
        EXPECT_NEAR(x, truth[k].x, 0.5) << background << " " << subtract << " " << lines[k + 1];
        EXPECT_NEAR(y, truth[k].y, 0.5) << background << " " << subtract << " " << lines[k + 1];
      }
    }
  }
}

// The same grid gives one peak with the default siglevel. Here the search still ends as done, and
// the result file holds nothing but its header line.
TEST_F(PeakSearchRun, SiglevelOneReportsNoPeak) {
  const auto values = Spectrum2D(80, 64, {{1e5, 40.3, 30.6, 3, 3}});
  BiSettings s = Widths(3, 3);
  s.siglevel = 1;
  ASSERT_EQ(Run(WriteGrid(folder_, "one.grd", 80, 64, values), 2, 2, s), kBiSearchDone);
  EXPECT_EQ(Result().size(), 1u);
}

// The centroids drift only from 20 to 20.7, well inside the mean width of 5, so the gap alone can
// part the two groups: from row 2 to row 5 is 3 rows, more than the step of 2.
TEST(PeakChains, RowPeaksFartherThanTheStepAreNotChained) {
  BiSettings s;
  s.minbipeak = 1;
  s.bi_step = 2;
  BiSearchState st(s);
  st.meanWidth = 5;
  for (int line : {0, 1, 2, 5, 6, 7}) {
    BiLinePeak p;
    p.line = line;
    p.centroid = 20 + 0.1 * line;
    p.area = 100 - line;
    st.rowPeaks.push_back(p);
  }
  st.BiBuildChains();
  ASSERT_EQ(st.LastPeak(), 1);
  // Members are indexes into rowPeaks, not row numbers, which is why rows 5, 6 and 7 appear as 3,
  // 4 and 5.
  EXPECT_EQ(st.peaks[0].members, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(st.peaks[1].members, (std::vector<int>{3, 4, 5}));
  for (const BiLinePeak& p : st.rowPeaks) EXPECT_GE(p.link, 0);
}

TEST(PeakChains, ShortChainsAreRejectedAndTheirRowPeaksStayTaken) {
  BiSettings s;
  s.minbipeak = 4;
  BiSearchState st(s);
  st.meanWidth = 5;
  for (int line : {0, 1, 2}) {
    BiLinePeak p;
    p.line = line;
    p.centroid = 20;
    p.area = 10;
    st.rowPeaks.push_back(p);
  }
  st.BiBuildChains();
  EXPECT_EQ(st.LastPeak(), -1);
  EXPECT_EQ(st.lastChain, -1);
  // Three members are fewer than the required 4. The link 10000 marks row peaks used up by a
  // rejected chain, as opposed to -1 for free ones, so they are not tried again.
  for (const BiLinePeak& p : st.rowPeaks) EXPECT_EQ(p.link, 10000);
}

// A plain 1D text spectrum of Gaussians over channels 0..n-1.
std::string Write1D(const TempFolder& folder, std::vector<Gauss> gaussians, int n) {
  // Starts with a heading in words, which the reader has to pass over before the lines of channel
  // and value.
  std::string text = "channel counts\n";
  for (int i = 0; i < n; ++i) {
    double v = 0;
    for (const Gauss& g : gaussians) v += Gaussian1D(g, i);
    text += std::to_string(i) + " " + std::to_string(v) + "\n";
  }
  return folder.Write("line.txt", text);
}

TEST_F(PeakSearchRun, OneDimensionalSearchListsPeaksAboveLevel) {
  BiSettings s = Widths(3, 3);
  // The tops are about 133 and 27, both below 300, while the areas are 1000 and 200. That one peak
  // is still listed shows that the level is held against the area.
  s.level = 300;
  ASSERT_EQ(Run(Write1D(folder_, {{1000, 60.2, 3}, {200, 150, 3}}, 200), 1, 0, s), kBiSearchDone);
  const auto lines = Result();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], BiResultHeader1D());
  EXPECT_TRUE(lines[1].starts_with("  1,"));
  // Without the create flag no model file, but the model curve.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "model.out"));
  ASSERT_NE(context_.modelCurve, nullptr);
  EXPECT_NEAR(context_.modelCurve->GetValue(60), 1000 / (std::sqrt(2 * std::numbers::pi) * 3.1), 5);
  // The peak at 150 is not listed, so the model curve must not contain it either.
  EXPECT_EQ(context_.modelCurve->GetValue(150), 0);
}

// The input stays the same text file; only the kind of the model file changes from pass to pass.
TEST_F(PeakSearchRun, OneDimensionalModelReadsBackInEveryKind) {
  const std::string line = Write1D(folder_, {{1000, 60.2, 3}}, 200);
  for (int kind : {0, 2, 3, 4, 5}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(Run(line, 1, 0, Widths(3, 3), true, kind), kBiSearchDone);
    EXPECT_TRUE(context_.createOutput);
    G_spectre model;
    model.SetDimensionAndKind(1, kind);
    model.SetFileName(output_.FileName());
    SpectrumAxes axes{200, 1, 0, 199, 0, 0};  // what a VOTH binary file does not say
    SpectrumRunHeader header;
    ASSERT_GE(model.SetHandle(OpenAndReadHeader(model, axes, header)), 0);
    ASSERT_EQ(axes.nx, 200);
    std::vector<float> x(200), y(200);
    int position = 0;
    // A binary line is read as a single row, while a text file is read whole, with its coordinates
    // in x.
    ASSERT_GT(model.IsBinary() ? ReadBinaryRowAsFloat(model, y, position) : ReadText1D(model, x, y, axes), 0);
    // The model's top is about 128.7, that of area 1000 and a width of 3.1. Channel 20 is some 13
    // widths away and must be exactly 0.
    EXPECT_NEAR(y[60], 128, 2);
    EXPECT_EQ(y[20], 0);
  }
}

// The search window is smaller than the spectrum, but the model file keeps the full 80 x 64 size,
// with zeros outside the window.
TEST_F(PeakSearchRun, TwoDimensionalModelInABinaryKind) {
  const auto values = Spectrum2D(80, 64, {{1e5, 40.3, 30.6, 3, 3}});
  BiSettings s = Widths(3, 3);
  s.xmin = 10;
  s.xmax = 70;
  s.ymin = 5;
  s.ymax = 60;
  ASSERT_EQ(Run(WriteGrid(folder_, "one.grd", 80, 64, values), 2, 2, s, true), kBiSearchDone);
  ASSERT_TRUE(context_.createOutput);
  G_spectre model(2, 2, kFloatValues);
  model.SetFileName(folder_ / "model.out");
  SpectrumAxes axes;
  SpectrumRunHeader header;
  ASSERT_GE(model.SetHandle(OpenAndReadHeader(model, axes, header)), 0);
  EXPECT_EQ(axes.nx, 80);
  EXPECT_EQ(axes.ny, 64);
  std::vector<float> all(80 * 64);
  int position = 0;
  for (int r = 0; r < 64; ++r)
    ASSERT_GT(ReadBinaryRowAsFloat(model, std::span(all).subspan(static_cast<std::size_t>(r * 80), 80), position), 0);
  EXPECT_EQ(ReadBinaryRowAsFloat(model, std::span(all).subspan(0, 1), position), -1);  // nothing after ny rows
  // Row 30, channel 40, next to the centre of the peak, where the input is about 1768 high.
  EXPECT_GT(all[30 * 80 + 40], 1000);
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 80; ++c) {
      if (r < 5 || r > 60 || c < 10 || c > 70) {
        ASSERT_EQ(all[static_cast<std::size_t>(r * 80 + c)], 0) << r << " " << c;
      }
    }
  }

  // A peak that fails the good test adds nothing.
  s.level = 1e7;
  ASSERT_EQ(Run(input_.FileName(), 2, 2, s, true), kBiSearchDone);
  G_spectre again(2, 2, kFloatValues);
  again.SetFileName(folder_ / "model.out");
  ASSERT_GE(again.SetHandle(OpenAndReadHeader(again, axes, header)), 0);
  position = 0;
  for (int r = 0; r < 64; ++r) {
    ReadBinaryRowAsFloat(again, std::span(all).subspan(0, 80), position);
    for (int c = 0; c < 80; ++c) ASSERT_EQ(all[static_cast<std::size_t>(c)], 0);
  }
}

TEST_F(PeakSearchRun, VOTHBinaryInputTakesItsSizesFromTheContext) {
  G_spectre file(2, 1, kWordValues);
  file.SetFileName(folder_ / "v.spc");
  ASSERT_GE(CreateBinarySpectrum(file), 0);
  // The text header's content plays no part in the search; only its 354 bytes count, because the
  // reader skips that many.
  ASSERT_EQ(::write(file.Handle(), std::string(354, 'h').data(), 354), 354);
  const auto values = Spectrum2D(50, 40, {{1e5, 20.4, 18.2, 3, 3}});
  int position = 0;
  // All 2000 values go out in one call and are read back 50 at a time, which works because this
  // kind has no filler between rows.
  WriteBinaryRowFromFloat(file, values, position);
  file.Close();
  EXPECT_EQ(Run(file.FileName(), 2, 1, Widths(3, 3)), kBiRowUnread);  // no sizes given
  context_.axes = {50, 40, 0, 49, 0, 39};
  ASSERT_EQ(Run(file.FileName(), 2, 1, Widths(3, 3)), kBiSearchDone);
  const auto lines = Result();
  ASSERT_EQ(lines.size(), 2u);
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(lines[1].c_str(), "%*d,%*f,%*f,%lf,%lf", &x, &y), 2);
  EXPECT_NEAR(x, 20.4, 0.1);
  EXPECT_NEAR(y, 18.2, 0.1);
}

TEST_F(PeakSearchRun, TwoDimensionalModelReadsBackInEveryKind) {
  // The centre lies exactly on channel (40, 30), so the height can be checked at a single channel.
  const std::string grid = WriteGrid(folder_, "one.grd", 80, 64, Spectrum2D(80, 64, {{1e5, 40, 30, 3, 3}}));
  for (int kind : {0, 1, 3, 4, 6}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(Run(grid, 2, 2, Widths(3, 3), true, kind), kBiSearchDone);
    ASSERT_TRUE(context_.createOutput);
    G_spectre model(2, kind, kWordValues);
    model.SetKind(kind);
    model.SetFileName(output_.FileName());
    SpectrumAxes axes{80, 64, 0, 79, 0, 63};  // what a VOTH binary file does not say
    SpectrumRunHeader header;
    ASSERT_GE(model.SetHandle(OpenAndReadHeader(model, axes, header)), 0);
    std::vector<std::int16_t> cells(static_cast<std::size_t>(axes.nx * axes.ny));
    if (model.IsBinary()) {
      int position = 0;
      for (int r = 0; r < axes.ny; ++r)
        ASSERT_GT(ReadBinaryRowAsShort(model, std::span(cells).subspan(static_cast<std::size_t>(r * axes.nx), axes.nx),
                                       position), 0);
    } else {
      ASSERT_EQ(ReadText2DMatrix(model, cells, axes), kSpectrumTextOk);
    }
    // Plain text files span only the channels they list (and their header lines).
    const auto at = [&](int x, int y) {
      // Channels are addressed by coordinate. If a file's axis began at 31, channel 40 would be at
      // index 9; anything outside the span counts as 0.
      const int ix = x - static_cast<int>(axes.xmin), iy = y - static_cast<int>(axes.ymin);
      if (ix < 0 || ix >= axes.nx || iy < 0 || iy >= axes.ny) return std::int16_t{0};
      return cells[static_cast<std::size_t>(iy * axes.nx + ix)];
    };
    // The model's amplitude is the largest row area.
    EXPECT_NEAR(at(40, 30), 1e5 / (std::sqrt(2 * std::numbers::pi) * 3), 150);
    EXPECT_EQ(at(40, 5), 0);
  }
}

TEST_F(PeakSearchRun, EscapeStopsWithoutResultFile) {
  testing::RecordedUser user;
  // One queued Escape is enough to end the run, and a stopped run must leave no result file
  // behind.
  user->QueueEscapes(1);
  const auto values = Spectrum2D(40, 30, {{1e4, 20, 15, 3, 3}});
  EXPECT_EQ(Run(WriteGrid(folder_, "e.grd", 40, 30, values), 2, 2, Widths(3, 3)), kBiSearchStopped);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "peaks.bir"));
}

TEST_F(PeakSearchRun, FailuresGiveTheirCodes) {
  // A file that cannot be opened gives the same code as a row that cannot be read, while a
  // readable grid of zeros gets as far as the row search and fails there.
  EXPECT_EQ(Run(folder_ / "missing.grd", 2, 2, {}), kBiRowUnread);
  const std::vector<float> zeros(40 * 30);
  EXPECT_EQ(Run(WriteGrid(folder_, "z.grd", 40, 30, zeros), 2, 2, {}), kBiNoRowPeak);
}

TEST(PeakSearchSettings, MissingFileGivesDefaultsAndTheWindowIsNotRead) {
  TempFolder folder;
  // Set away from the default of 10, so that the check below shows the read really puts the
  // defaults back when there is no file.
  gBiSettings.level = 3;
  ReadBiSettings(folder / "bi.ini");
  EXPECT_EQ(gBiSettings.level, 10);
  EXPECT_EQ(gBiSettings.sigave, 0.8);
  EXPECT_EQ(gBiSettings.minbipeak, 4);
  EXPECT_EQ(gSpectrumRunNumber, 100);
  gBiSettings.xmin = -12.5;
  gBiSettings.coefsi = 1.75;
  gSpectrumRunNumber = 321;
  ASSERT_TRUE(WriteBiSettings(folder / "bi.ini"));
  // The window is written to the file, with three decimals, yet the read below leaves xmin at its
  // default of -10000.
  EXPECT_EQ(GetPrivateProfileString("Sizes", "xmin", "", folder / "bi.ini"), "-12.500");
  ReadBiSettings(folder / "bi.ini");
  EXPECT_EQ(gBiSettings.xmin, -10000);
  EXPECT_EQ(gBiSettings.coefsi, 1.75);
  EXPECT_EQ(gSpectrumRunNumber, 321);
  // The settings are global, so the changed values would otherwise carry over into later tests.
  gBiSettings = BiSettings();
}

}  // namespace
}  // namespace zefa
