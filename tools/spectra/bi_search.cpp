/*
 * Runs a peak search over one spectrum and produces the peak list, the summary and the model
 * spectrum. Search covers a single run: it reads each row of the window, smooths it, takes slopes
 * and collects row peaks. The area-weighted mean width follows only after the last row, and for 2D
 * input it sets the window in which row peaks are chained. All steps share one BiSearchState,
 * whose line buffers are overwritten from step to step, so their order matters. The destructor
 * finishes the gauge and closes the input however the run ends.
 */
#include "tools/spectra/bi_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "numerics/distribution2.h"
#include "platform/system/atomic_file_writer.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "tools/spectra/bi_model.h"
#include "tools/spectra/spectrum_reader.h"

namespace zefa {
namespace {

// Settings a search can work with: counts within 1..32767, widths and levels positive.
BiSettings Sound(BiSettings s) {
  const BiSettings defaults;
  const auto count = [](int& v) { v = std::clamp(v, 1, kMaxSpectrumChannels); };
  const auto positive = [](double& v, double fallback) {
    // The negated comparison also catches a value that is not a number, which a plain v <= 0 would
    // let through.
    if (!(v > 0) || !std::isfinite(v)) v = fallback;
  };
  count(s.minbipeak);
  count(s.bi_step);
  count(s.stepave);
  positive(s.xsigma, defaults.xsigma);
  positive(s.ysigma, defaults.ysigma);
  positive(s.sigave, defaults.sigave);
  positive(s.piklev, defaults.piklev);
  positive(s.coefsi, defaults.coefsi);
  // The level may be zero or negative; it only has to be finite.
  if (!std::isfinite(s.level)) s.level = defaults.level;
  for (double* window : {&s.xmin, &s.xmax, &s.ymin, &s.ymax})
    if (!std::isfinite(*window)) *window = window == &s.xmin || window == &s.ymin ? -10000 : 10000;
  if (!(s.siglevel >= 0 && s.siglevel <= 1)) s.siglevel = defaults.siglevel;
  return s;
}

// First and last channel of the window [low, high] on an axis of n channels from `origin`.
void WindowChannels(double low, double high, double origin, double bin, bool root, int n, int& first, int& last) {
  // Limited before the conversion to int, which is undefined for a double beyond int's range.
  const auto channel = [&](double v) { return std::clamp((v - origin) / bin, -1.0, static_cast<double>(n)); };
  first = std::clamp(static_cast<int>(channel(low)), 0, n - 1);
  // On a ROOT axis the upper edge of the window belongs to the bin below: from origin 0 with bin
  // width 1, high = 50 gives bin 49, elsewhere channel 50.
  last = static_cast<int>(channel(high)) - (root ? 1 : 0);
  // last is held at first or above, so the window has at least one channel.
  last = std::clamp(last, first, n - 1);
}

class Search {
 public:
  Search(BiSearchContext& context, const BiSettings& settings)
      : c_(context), in_(*context.input), st_(Sound(settings)) {
    if (c_.gauge == nullptr) {
      ownGauge_ = std::make_unique<TMyGauge>("Peak search");
      c_.gauge = ownGauge_.get();
    }
    c_.gauge->Start();
  }
  ~Search() {
    c_.gauge->SetValue(100);
    c_.gauge->Finish();
    // The context must not keep a pointer to a gauge that is destroyed along with this object.
    if (ownGauge_) c_.gauge = nullptr;
    in_.Close();
  }

  int Run();

 private:
  void Progress(int line, int rowPeaks, int newPeaks, int chains, int splitPeaks, int finalPeaks, bool summary) {
    if (c_.progress) c_.progress({line, rowPeaks, newPeaks, chains, splitPeaks, finalPeaks, summary});
  }
  bool SetUpWindow();
  int ReadRow(int j);
  void ListPeaks2D(std::FILE* file);
  void ListPeaks1D(std::FILE* file);

  BiSearchContext& c_;
  G_spectre& in_;
  BiSearchState st_;
  std::unique_ptr<TMyGauge> ownGauge_;
  std::vector<std::int16_t> matrix_;
  int recordPosition_ = 0;
};

// Needs the axes from the header. It derives the window, sizes the buffers to it and leaves the
// state ready for the first row.
bool Search::SetUpWindow() {
  const BiSettings& s = st_.s;
  const SpectrumAxes& a = st_.axes;
  const bool root = in_.IsRoot();
  // Checked before anything is sized from the axes; the product is taken in long.
  if (a.nx < 1 || a.ny < 1 || a.nx > kMaxSpectrumChannels || a.ny > kMaxSpectrumChannels ||
      static_cast<long>(a.nx) * a.ny > kMaxSpectrumCells)
    return false;
  if (in_.IsVOTHBinary()) {  // its header holds no axes: the context's
    // An axis of 0..1023 with 1024 channels gives a bin width of 1.
    gSpectrumBinX = (a.xmax - a.xmin + 1) / a.nx;
    gSpectrumBinY = (a.ymax - a.ymin + 1) / a.ny;
  }
  st_.binX = std::isfinite(gSpectrumBinX) && gSpectrumBinX > 0 ? gSpectrumBinX : 1;
  st_.binY = std::isfinite(gSpectrumBinY) && gSpectrumBinY > 0 ? gSpectrumBinY : 1;
  WindowChannels(s.xmin, s.xmax, a.xmin, st_.binX, root, a.nx, st_.ixFirst, st_.ixLast);
  // The single row of a 1D spectrum is not shortened by the ROOT rule.
  WindowChannels(s.ymin, s.ymax, a.ymin, st_.binY, root && a.ny > 1, a.ny, st_.iyFirst, st_.iyLast);
  st_.nxw = st_.ixLast - st_.ixFirst + 1;
  st_.nyw = st_.iyLast - st_.iyFirst + 1;

  st_.rowBuffer.assign(static_cast<std::size_t>(a.nx), 0.0f);
  st_.xValues.assign(static_cast<std::size_t>(a.nx), 0.0f);
  st_.yValues.assign(static_cast<std::size_t>(st_.nyw), 0.0f);
  st_.AllocateLines(std::max(st_.nxw, st_.nyw));
  // A 2D text file is loaded whole, and ReadRow then copies rows from it. A failed load leaves the
  // matrix empty, which ReadRow reports as an unread row.
  if (in_.Is2D() && in_.IsText()) {
    matrix_.assign(static_cast<std::size_t>(a.nx) * static_cast<std::size_t>(a.ny), 0);
    if (ReadText2DMatrix(in_, matrix_, a) < 1) matrix_.clear();
  }
  // ROOT bins are represented by their centre: the first bin of width 2 from 10 lies at 11, not at
  // 10.
  const double half = root ? 0.5 : 0.0;
  for (int i = 0; i < a.nx; ++i) st_.xValues[static_cast<std::size_t>(i)] = static_cast<float>((i + half) * st_.binX + a.xmin);
  for (int k = 0; k < st_.nxw; ++k)
    st_.coordinates[static_cast<std::size_t>(k)] = st_.xValues[static_cast<std::size_t>(st_.ixFirst + k)];
  const double y0 = (st_.iyFirst + half) * st_.binY + a.ymin;
  for (int j = 0; j < st_.nyw; ++j) st_.yValues[static_cast<std::size_t>(j)] = static_cast<float>(y0 + j * st_.binY);
  st_.phase = 0;
  st_.n = st_.nxw;
  return true;
}

// Row j of the window into the row buffer; negative when it cannot be read.
int Search::ReadRow(int j) {
  const int nx = st_.axes.nx;
  // Binary rows come in file order and j is not used, so ReadRow has to be called once per row,
  // after Run has read past the rows before the window.
  if (in_.IsBinary()) return ReadBinaryRowAsFloat(in_, st_.rowBuffer, recordPosition_);
  if (in_.Is1D()) {
    const int result = ReadText1D(in_, st_.xValues, st_.rowBuffer, st_.axes);
    // The reader is handed xValues, so the window's coordinates are taken from them again
    // afterwards.
    for (int k = 0; k < st_.nxw; ++k)
      st_.coordinates[static_cast<std::size_t>(k)] = st_.xValues[static_cast<std::size_t>(st_.ixFirst + k)];
    return result;
  }
  if (matrix_.empty()) return -1;
  const std::size_t row = static_cast<std::size_t>(st_.iyFirst + j) * static_cast<std::size_t>(nx);
  for (int i = 0; i < st_.nxw; ++i) {
    const auto x = static_cast<std::size_t>(st_.ixFirst + i);
    st_.rowBuffer[x] = matrix_[row + x];
  }
  return 1;
}

void Search::ListPeaks2D(std::FILE* file) {
  // Phase 1 switches the line search to y: bin width and sigma of that axis, no background
  // subtraction, and the other limit on row peaks.
  st_.phase = 1;
  st_.n = st_.nyw;
  st_.BiBuildChains();
  c_.gauge->SetValue(70);
  // Counted before the split, which appends its own entries to the row peaks.
  const int rowPeaks = st_.LastRowPeak() + 1, rows = st_.nyw + 1;
  Progress(rows, rowPeaks, 0, st_.lastChain + 1, -1, -1, false);
  c_.gauge->SetValue(75);
  st_.BiSplitChains();
  const int rowPhase = st_.lastRowPhasePeak + 1, newPeaks = st_.LastRowPeak() - st_.lastRowPhasePeak;
  Progress(rows, rowPhase, newPeaks, st_.lastChain + 1, st_.LastPeak() + 1, -1, true);
  c_.gauge->SetValue(80);
  st_.BiPeakParameters();
  // The means are weighted by area and must be ready before BiIsGoodPeak compares with them. Areas
  // 300 and 100 with sigx 2 and 4 give 1000 / 400 = 2.5.
  double total = 0, sigx = 0, sigy = 0;
  for (const BiPeak& p : st_.peaks) {
    if (!p.good) continue;
    total += p.area;
    sigx += p.area * p.sigx;
    sigy += p.area * p.sigy;
  }
  if (total > 0) {
    st_.totalArea = total;
    st_.meanSigx = sigx / total;
    st_.meanSigy = sigy / total;
  }
  std::fputs(BiResultHeader2D().c_str(), file);
  int count = 0;
  for (int k = 0; k <= st_.LastPeak(); ++k) {
    if (!st_.BiIsGoodPeak(k)) continue;
    // The number printed is the peak's place among all chains, so refused ones leave gaps.
    std::fputs(BiResultLine2D(k, st_.peaks[static_cast<std::size_t>(k)]).c_str(), file);
    ++count;
  }
  c_.summary.peaks = count;
  Progress(st_.nyw, rowPhase, newPeaks, st_.lastChain + 1, st_.LastPeak() + 1, count, true);
  c_.gauge->SetValue(85);
  if (c_.createOutput && !WriteModelSpectrum2D(st_, *c_.output, st_.header)) c_.createOutput = false;
}

void Search::ListPeaks1D(std::FILE* file) {
  std::fputs(BiResultHeader1D().c_str(), file);
  int count = 0;
  for (int k = 0; k <= st_.LastRowPeak(); ++k) {
    if (!st_.BiIsGoodLinePeak(k)) continue;
    std::fputs(BiResultLine1D(k, st_.rowPeaks[static_cast<std::size_t>(k)]).c_str(), file);
    ++count;
  }
  c_.gauge->SetValue(95);
  c_.summary.peaks = count;
  Progress(1, st_.LastRowPeak() + 1, count, 0, 0, 0, true);
  // Built even without an output file, since the curve is handed back through the context.
  c_.modelCurve = std::make_unique<distribution2>(st_.axes.xmin, st_.axes.xmax, std::max(st_.axes.nx - 1, 1));
  c_.createOutput = WriteModelSpectrum1D(st_, *c_.output, st_.header, *c_.modelCurve, c_.createOutput);
}

int Search::Run() {
  st_.axes = c_.axes;
  if (in_.SetHandle(OpenAndReadHeader(in_, st_.axes, st_.header)) < 0) return kBiRowUnread;
  if (!SetUpWindow()) return kBiRowUnread;
  // Binary rows can only be taken in sequence here, so those before the window are read and
  // dropped.
  if (in_.IsBinary()) {
    for (int j = 0; j < st_.iyFirst; ++j)
      if (ReadBinaryRowAsFloat(in_, st_.rowBuffer, recordPosition_) < 0) return kBiLeadingRowsUnread;
  }
  Progress(0, 0, 0, -1, -1, -1, false);
  for (int j = 0; j < st_.nyw; ++j) {
    if (ReadRow(j) < 0) return kBiRowUnread;
    st_.currentRow = j;
    // The line starts at the window's first channel, so positions in the row peaks are relative to
    // ixFirst, as are the coordinates.
    st_.lineData = st_.rowBuffer.data() + st_.ixFirst;
    st_.BiSmoothLine();
    st_.BiLineSlope();
    st_.BiSearchLine();
    // previousCount holds the index of the last row peak after the previous row, so the difference
    // is what this row added.
    Progress(j + 1, st_.LastRowPeak() + 1, st_.LastRowPeak() - st_.previousCount, -1, -1, -1, false);
    c_.gauge->SetValue(j * 65 / st_.nyw);
    st_.previousCount = st_.LastRowPeak();
    if (User().EscapePressed()) return kBiSearchStopped;
  }
  in_.Close();
  if (st_.rowPeaks.empty()) {
    Progress(st_.nyw + 1, 0, 0, 0, 0, 0, true);
    return kBiNoRowPeak;
  }
  double area = 0, width = 0;
  for (const BiLinePeak& p : st_.rowPeaks) {
    area += p.area;
    width += p.area * p.sigma;
  }
  st_.totalArea = area;
  // Areas 30 and 10 with widths 2 and 6 give (60 + 60) / 40 = 3; chains then accept centroids
  // within 3 of their latest member.
  st_.meanWidth = area > 0 ? width / area : 0;

  AtomicFileWriter output(c_.resultPath);
  if (!output.Failed()) {
    if (in_.Is2D())
      ListPeaks2D(output.Stream());
    else
      ListPeaks1D(output.Stream());
  }
  if (output.Commit() != FileReplaceResult::kWritten) {
    ShowSpectrumError("Opening error!", output.Error());
    return kBiRowUnread;
  }
  c_.summary.totalArea = st_.totalArea;
  c_.summary.meanWidth = st_.meanWidth;
  c_.summary.meanSigx = st_.meanSigx;
  c_.summary.meanSigy = st_.meanSigy;
  return kBiSearchDone;
}

std::string Format(const char* format, auto... values) {
  // snprintf cuts a longer line at the buffer's end instead of writing past it.
  char text[4096];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

std::string BiResultHeader2D() {
  return " N ,   Area   ,   Max   ,  xmean ,  ymean ,  Sigx  ,  Sigy  , nb,   Name,  Good";
}

std::string BiResultLine2D(int index, const BiPeak& p) {
  // The line break leads the text, since the header is written without one at its end. Numbers
  // count from 1.
  return Format("\n%3d,%10.1f,%9.1f,%8.1f,%8.1f,%8.2f,%8.2f,%3d,  *,  1", index + 1, p.area, p.max, p.xmean, p.ymean,
                p.sigx, p.sigy, p.nb);
}

std::string BiResultHeader1D() { return " N ,  Area   ,  Amp  , xmean ,  xmax ,  Sigx,   Name,  Good "; }

std::string BiResultLine1D(int index, const BiLinePeak& p) {
  return Format("\n%3d,%9.1f,%7.1f,%7.1f,%7.1f,%7.2f,  *,  1", index + 1, p.area, p.max, p.centroid, p.xAtMax, p.sigma);
}

int RunBiSearch(BiSearchContext& context, const BiSettings& settings) {
  // Tested before Search is built, because its constructor already dereferences the input.
  if (context.input == nullptr || context.output == nullptr) return kBiRowUnread;
  Search search(context, settings);
  return search.Run();
}

}  // namespace zefa
