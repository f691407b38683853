/*
 * Keeps the state of a plot that painting later reads: content by mode, frame, ranges, zoom and
 * colour scale. Changes of range go through SetLayout, which cleans the frame, remembers the home
 * ranges while the plot is not zoomed and loads the axis scale. Zooming, unzooming, swapping and
 * widening call it again with automatic range off. The conversions between data and logical
 * coordinates combine that scale with the inner area, so they need a paint to have set it.
 */
#include "plot/my_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "plot/contour.h"
#include "plot/mc_density_legend.h"
#include "settings/plot_options.h"

namespace zefa {

namespace {

// A frame value: its magnitude, truncated.
int FrameValue(double v) { return static_cast<int>(std::fabs(v)); }

bool IsChartMode(int mode) { return mode == kPlotChart || mode == kPlotClassChart; }
bool IsSpotMode(int mode) { return mode == kPlotPeaks || mode == kPlotSpots; }
bool IsCountMode(int mode) {
  return mode == kPlotSpots || mode == kPlotMcFission || mode == kPlotMcCatcher || mode == kPlotMcTransmission ||
         mode == kPlotTrajectoryCounts;
}

}  // namespace

TMyPlot::TMyPlot() : identSettings_(gChartIdentSettings) {}

// Defined here because the header only forward-declares the contour and legend classes, whose full
// types their unique_ptr members need for deletion.
TMyPlot::~TMyPlot() = default;

int TMyPlot::Count() const {
  if (IsSpotMode(mode_)) return static_cast<int>(peaks_.size());
  if (IsChartMode(mode_)) return static_cast<int>(cells_.size());
  return static_cast<int>(curves_.size());
}

// Mode is reset last, because it decides whether the background cells go too. Titles, ranges,
// contour and markers survive.
void TMyPlot::ClearContent() {
  curves_.clear();
  cells_.clear();
  peaks_.clear();
  counts2D_.clear();
  if (IsChartMode(mode_)) {
    backgroundCells_.clear();
    backgroundBuilt_ = false;
  }
  colourScale_.reset();
  countLevels_.clear();
  runLabels_.clear();
  mode_ = kPlotNoContent;
}

void TMyPlot::SetDensityLegend(std::unique_ptr<ClassLegendMode29> legend) { densityLegend_ = std::move(legend); }

void TMyPlot::SetMode(int mode) {
  mode_ = mode;
  const double threshold = gPlotOptions ? gPlotOptions->threshold : 1.0;
  // The smallest value is the threshold option but at least 1: 0.2 gives 1, 5 gives 5, and no
  // options at all give 1.
  zScale_.logMin = zScale_.linearMin = std::max(threshold, 1.0);
  // Old count levels must go before the scale is created, or they would be written into the new
  // tables.
  countLevels_.clear();
  CreateColourScale();
}

void TMyPlot::CreateColourScale() {
  colourScale_ = std::make_unique<ColourScale>();
  ComputeColourScale();
  colours_ = true;
}

void TMyPlot::ComputeColourScale() {
  if (!colourScale_) return;
  // The tables are computed afresh and the count levels laid over them each time, so a threshold
  // shift does not lose the levels. Levels beyond kColourLevels are dropped.
  zefa::ComputeColourScale(zScale_, *colourScale_);
  const std::size_t n = std::min<std::size_t>(countLevels_.size(), kColourLevels);
  for (std::size_t i = 0; i < n; ++i)
    colourScale_->scaleColours[i].level = colourScale_->scaleGreys[i].level = countLevels_[i];
}

void TMyPlot::SetCountLevels(std::span<const int> levels) {
  if (!IsCountMode(mode_)) return;
  countLevels_.assign(levels.begin(), levels.end());
  ComputeColourScale();
}

void TMyPlot::ShiftThreshold(int direction) {
  zScale_.ShiftMin(direction);
  ComputeColourScale();
}

// --- Layout and axes ------------------------------------------------------------

void TMyPlot::SetLayout(double left, double top, double right, double bottom, int autoKind, double xMin, double xMax,
                        double yMin, double yMax, bool yLog, bool autoRange, bool xLog) {
  PlotRect f{FrameValue(left), FrameValue(top), FrameValue(right), FrameValue(bottom)};
  // An edge outside the plot space falls back to that of a full-size plot. A top or right of 0
  // counts as not given, so four zeros mean the whole space.
  if (f.left >= kPlotSpace) f.left = 0;
  if (f.top > kPlotSpace || f.top == 0) f.top = kPlotSpace;
  if (f.right > kPlotSpace || f.right == 0) f.right = kPlotSpace;
  if (f.bottom >= kPlotSpace) f.bottom = 0;
  frame_ = f;
  autoKind_ = autoKind;
  // Kind 0 adds 15% headroom and pulls the bottom to 1% of the new top or lower: 5 to 100 becomes
  // 1.15 to 115. Kind 1 raises only the top, 100 to 105, and other kinds keep the range as given.
  if (autoRange) {
    if (autoKind == 0) {
      yMax = yMax > 0 ? yMax * 1.15 : yMax + 0.01 * std::fabs(yMax - yMin);
      yMin = std::min(yMin, yMax * 0.01);
    } else if (autoKind == 1) {
      yMax = yMax != 0 ? yMax * 1.05 : yMax + 0.01 * std::fabs(yMax - yMin);
    }
  }
  // The home ranges are what ResetZoom returns to, so a zoomed layout must not overwrite them.
  if (!zoomed_) {
    homeX_ = {xMin, xMax};
    homeY_ = {yMin, yMax};
  }
  xLog_ = xLog;
  yLog_ = yLog;
  scale_.Set(xMin, xMax, yMin, yMax, xLog ? 1 : 0, yLog ? 1 : 0);
}

void TMyPlot::SetAxisTitles(const char* xTitle, const char* yTitle) {
  if (xTitle) xTitle_ = xTitle;
  if (yTitle) yTitle_ = yTitle;
}

void TMyPlot::SetUnit(const char* unit) { unit_ = unit ? unit : ""; }

void TMyPlot::SetTitle(const char* title) { title_ = title ? title : ""; }

void TMyPlot::SetXMarker(double halfWidth, double centre) { xMarker_ = {halfWidth, centre}; }

void TMyPlot::SetYMarker(double halfWidth, double centre) { yMarker_ = {halfWidth, centre}; }

void TMyPlot::SetChartAxes(int xCode, int yCode) {
  chartXCode_ = xCode;
  chartYCode_ = yCode;
  if (xCode >= 0 && yCode >= 0) WidenNarrowChartAxis();
}

void TMyPlot::WidenNarrowChartAxis() {
  if (xLog_ || yLog_) return;
  ValueRange x = homeX_;
  ValueRange y = homeY_;
  const double xSpan = std::fabs(x.high - x.low);
  const double ySpan = std::fabs(y.high - y.low);
  const auto widen = [](ValueRange& r, double span) {
    const double centre = 0.5 * (r.low + r.high);
    // A negative half width keeps a reversed range reversed.
    const double half = r.low <= r.high ? 0.5 * span : -0.5 * span;
    r = {centre - half, centre + half};
  };
  // With x 50 to 52 and y 20 to 60, the x span 2 is below half of 40, so x becomes 31 to 71. Done
  // while not zoomed, this also makes the widened range the home range.
  if (xSpan < 0.5 * ySpan) {
    widen(x, ySpan);
  } else if (ySpan < 0.5 * xSpan) {
    widen(y, xSpan);
  } else {
    return;
  }
  SetLayout(frame_.left, frame_.top, frame_.right, frame_.bottom, autoKind_, x.low, x.high, y.low, y.high, yLog_,
            false, xLog_);
}

void TMyPlot::SetBlockPositions(int count, const BlockPlotPosition* markers) {
  if (count <= 0 || !markers) return;
  blocks_.assign(markers, markers + count);
}

int TMyPlot::AddChartMark(double x, double y, double radius) {
  if (!IsChartMode(mode_)) return static_cast<int>(marks_.size());
  if (marks_.size() < kChartMarkSlots) {
    marks_.push_back({x, y, radius});
  } else {
    marks_.back() = {x, y, radius};
  }
  return static_cast<int>(marks_.size());
}

void TMyPlot::SwapAxes() {
  // Member pointers let one helper serve both spots and cells, whose centre and width fields have
  // different names.
  const auto swapHalves = [](auto& items, auto xm, auto xh, auto ym, auto yh) {
    for (auto& item : items) {
      std::swap(item.*xm, item.*ym);
      std::swap(item.*xh, item.*yh);
    }
  };
  swapHalves(peaks_, &PlotPeak::xMean, &PlotPeak::xSigma, &PlotPeak::yMean, &PlotPeak::ySigma);
  swapHalves(cells_, &PlotCell::x, &PlotCell::xHalf, &PlotCell::y, &PlotCell::yHalf);
  swapHalves(backgroundCells_, &PlotCell::x, &PlotCell::xHalf, &PlotCell::y, &PlotCell::yHalf);
  const ValueRange x = homeX_;
  const ValueRange y = homeY_;
  SetLayout(frame_.left, frame_.top, frame_.right, frame_.bottom, autoKind_, y.low, y.high, x.low, x.high, yLog_,
            false, xLog_);
  axesChanged_ = true;
  std::swap(xTitle_, yTitle_);
  std::swap(xCalibration_, yCalibration_);
  std::swap(xMarker_, yMarker_);
  std::swap(chartXCode_, chartYCode_);
}

void TMyPlot::ScaleYMax(double factor) {
  // Works on the home range, so any zoom ends as well: a factor of 0.5 turns 0 to 100 into 0 to
  // 50.
  homeY_.high *= factor;
  ResetZoom();
}

void TMyPlot::SetChi2Box(const char* title, int count, int almostCount, double chi2, double almostChi2, double lod,
                         double almostLod) {
  fitBox_.Set(title, count, almostCount, chi2, almostChi2, lod, almostLod);
}

void chi2_box::Set(const char* newTitle, int newCount, int newAlmostCount, double newChi2, double newAlmostChi2,
                   double newLod, double newAlmostLod) {
  // A null title keeps the earlier one, while the numbers are replaced in either case.
  if (newTitle) {
    title = newTitle;
    hasTitle = true;
  }
  count = newCount;
  almostCount = newAlmostCount;
  chi2 = newChi2;
  almostChi2 = newAlmostChi2;
  lod = newLod;
  almostLod = newAlmostLod;
}

// --- Zoom ------------------------------------------------------------------------

void TMyPlot::SetZoomRect(const PlotRect& device) {
  innerDevice_ = device;
  zoomPending_ = true;
}

void TMyPlot::ApplyZoom(const PlotRect& logicalCorners) {
  // Cleared before the checks, so a rejected rectangle is not tried again at the next paint.
  zoomPending_ = false;
  double x1 = XToAxis(logicalCorners.left);
  double x2 = XToAxis(logicalCorners.right);
  double y1 = YToAxis(logicalCorners.top);
  double y2 = YToAxis(logicalCorners.bottom);
  if (x1 == x2 || y1 == y2) return;
  // On a log axis the conversion yields log10 of the value, but SetLayout expects the value
  // itself: 2 becomes 100.
  if (xLog_) {
    x1 = std::pow(10.0, x1);
    x2 = std::pow(10.0, x2);
  }
  if (yLog_) {
    y1 = std::pow(10.0, y1);
    y2 = std::pow(10.0, y2);
  }
  // Must precede SetLayout, which would otherwise store the zoomed ranges as home. The y limits
  // are sorted, while x keeps the order of the corners.
  zoomed_ = true;
  SetLayout(frame_.left, frame_.top, frame_.right, frame_.bottom, 2, x1, x2, std::min(y1, y2), std::max(y1, y2),
            yLog_, false, xLog_);
  axesChanged_ = true;
}

void TMyPlot::ResetZoom() {
  const ValueRange x = homeX_;
  const ValueRange y = homeY_;
  // Automatic range stays off, since the home ranges already include any headroom and would grow
  // with each reset.
  SetLayout(frame_.left, frame_.top, frame_.right, frame_.bottom, autoKind_, x.low, x.high, y.low, y.high, yLog_,
            false, xLog_);
  axesChanged_ = true;
  zoomed_ = false;
}

// --- Display options -------------------------------------------------------------

void TMyPlot::ToggleLogScale() {
  if (mode_ == kPlotSpots) return;
  // In these modes the values are shown by colour, so the z scale switches and its tables are
  // rebuilt; the remaining modes, spots aside, switch the y axis.
  if (mode_ == kPlotSpectrum2D || mode_ == kPlotChart || mode_ == kPlotRateDensity || mode_ == kPlotClassChart) {
    zScale_.log = !zScale_.log;
    ComputeColourScale();
    return;
  }
  ToggleYLog();
}

void TMyPlot::ToggleXLog() {
  // Flag and scale must change together: ApplyZoom relies on the flag to undo the logarithm that
  // the scale applies.
  xLog_ = !xLog_;
  scale_.ToggleXLog();
  axesChanged_ = true;
}

void TMyPlot::ToggleYLog() {
  yLog_ = !yLog_;
  scale_.ToggleYLog();
  axesChanged_ = true;
}

void TMyPlot::InvertXAxis() {
  scale_.InvertX();
  axesChanged_ = true;
}

void TMyPlot::CycleLegend() { legendMode_ = (legendMode_ + 1) % 3; }

// --- Coordinates -------------------------------------------------------------------

int TMyPlot::DataToX(double x) const {
  // With the inner area starting at 100 and 800 wide, a fraction of 0.25 lands at 300.
  return static_cast<int>(inner_.left + inner_.Width() * scale_.XFraction(x));
}

int TMyPlot::DataToY(double y) const {
  // Counts up from the bottom edge; the absolute height makes the sign of the inner rectangle's
  // height irrelevant.
  return static_cast<int>(inner_.bottom + std::abs(inner_.Height()) * scale_.YFraction(y));
}

double TMyPlot::XToAxis(int x) const {
  // The cast prevents integer division, which would turn 200 / 800 into 0 instead of 0.25. The
  // inner width must not be zero.
  return scale_.XFromFraction(static_cast<double>(x - inner_.left) / inner_.Width());
}

double TMyPlot::YToAxis(int y) const {
  return scale_.YFromFraction(static_cast<double>(y - inner_.bottom) / std::abs(inner_.Height()));
}

double TMyPlot::XToAxisUnclamped(int x) const {
  // Here the fraction may leave 0 to 1: x 60 with left 100 and width 800 gives -0.05.
  return scale_.XFromFractionUnclamped(static_cast<double>(x - inner_.left) / inner_.Width());
}

double TMyPlot::YToAxisUnclamped(int y) const {
  return scale_.YFromFractionUnclamped(static_cast<double>(y - inner_.bottom) / std::abs(inner_.Height()));
}

}  // namespace zefa
