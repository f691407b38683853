/*
 * Keeps the limits of both axes and converts between plot values and frame fractions. The
 * constructors and both toggles go through Set, which orders, widens and, for a logarithmic axis,
 * saves the linear limits before replacing them with exponents. The direction of x is held only in
 * the order of xLow_ and xHigh_, so the conversions work on the ordered limits and mirror the
 * fraction when x is reversed.
 */
#include "plot/plot_axis_scale.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zefa {

namespace {

// Logarithmic limits of the ordered linear limits: a top <= 0 becomes 1, a
// bottom <= 0 a thousandth of the top; the top is widened by a tenth of the span.
void ToLogLimits(double& low, double& high) {
  // The top is settled first because a missing bottom is derived from it. Limits 0 and 1000 become
  // 1 and 1000, then 0 and 1.1 * 3 - 0.1 * 0 = 3.3.
  if (high <= 0) high = 1.0;
  if (low <= 0) low = 0.001 * high;
  low = std::log10(low);
  high = 1.1 * std::log10(high) - 0.1 * low;
}

double Limited(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

void ValueRange::SwapEnds() { std::swap(low, high); }

PlotAxisScale::PlotAxisScale() { Set(0, 10, 10, 100, 0, 0); }

PlotAxisScale::PlotAxisScale(double x1, double x2, double y1, double y2, int xLog, int yLog) {
  Set(x1, x2, y1, y2, xLog, yLog);
}

void PlotAxisScale::Set(double x1, double x2, double y1, double y2, int xLog, int yLog) {
  xLow_ = xLog == 1 ? std::min(x1, x2) : x1;
  xHigh_ = xLog == 1 ? std::max(x1, x2) : x2;
  // Equal limits would leave a span of 0, by which XFraction divides; 5 and 5 become 5 and 6.
  if (xLow_ == xHigh_) xHigh_ += 1;
  xLog_ = xLog;
  if (xLog_ == 1) {
    xLinLow_ = std::min(xLow_, xHigh_);
    xLinHigh_ = std::max(xLow_, xHigh_);
    xLow_ = xLinLow_;
    xHigh_ = xLinHigh_;
    ToLogLimits(xLow_, xHigh_);
  }
  yLow_ = std::min(y1, y2);
  yHigh_ = std::max(y1, y2);
  if (yLow_ == yHigh_) yHigh_ += 1;
  yLog_ = yLog;
  if (yLog_ == 1) {
    // Saved before ToLogLimits overwrites the pair, and after the widening above.
    yLinLow_ = yLow_;
    yLinHigh_ = yHigh_;
    ToLogLimits(yLow_, yHigh_);
  }
}

void PlotAxisScale::ToggleYLog() {
  // Set expects linear limits; passing the stored exponents of a logarithmic x axis would take
  // their logarithm a second time.
  const ValueRange x = xLog_ == 1 ? XLinear() : ValueRange{xLow_, xHigh_};
  if (yLog_ == 1) {
    Set(x.low, x.high, yLinLow_, yLinHigh_, xLog_, 0);
  } else {
    Set(x.low, x.high, yLow_, yHigh_, xLog_, 1);
  }
}

void PlotAxisScale::ToggleXLog() {
  const ValueRange y = yLog_ == 1 ? YLinear() : ValueRange{yLow_, yHigh_};
  if (xLog_ == 1) {
    Set(xLinLow_, xLinHigh_, y.low, y.high, 0, yLog_);
  } else {
    Set(xLow_, xHigh_, y.low, y.high, 1, yLog_);
  }
}

// The saved linear limits are not swapped, so leaving the logarithmic x axis brings them back in
// ascending order.
void PlotAxisScale::InvertX() { std::swap(xLow_, xHigh_); }

double PlotAxisScale::XFraction(double x) const {
  // Raising x to the bottom limit first keeps zero and negative values out of log10. With stored
  // limits 0 and 3.3, x = 1000 gives 3 / 3.3 = 0.91, or 0.09 when reversed.
  if (xLog_ == 1) x = std::log10(std::max(x, std::pow(10.0, GetXLow())));
  x = Limited(x, GetXLow(), GetXHigh());
  const double f = (x - GetXLow()) / RangeSpan();
  return XReversed() ? 1 - f : f;
}

double PlotAxisScale::YFraction(double y) const {
  if (yLog_ == 1) y = std::log10(std::max(y, std::pow(10.0, yLow_)));
  y = Limited(y, yLow_, yHigh_);
  return (y - yLow_) / GetYSpan();
}

double PlotAxisScale::XFromFraction(double f) const { return XFromFractionUnclamped(Limited(f, 0, 1)); }

double PlotAxisScale::YFromFraction(double f) const { return YFromFractionUnclamped(Limited(f, 0, 1)); }

double PlotAxisScale::XFromFractionUnclamped(double f) const {
  // Mirrors f just as XFraction does, so the two undo each other: on an axis from 10 down to 0,
  // 0.25 gives 7.5.
  return GetXLow() + RangeSpan() * (XReversed() ? 1 - f : f);
}

double PlotAxisScale::YFromFractionUnclamped(double f) const { return yLow_ + GetYSpan() * f; }

double PlotAxisScale::GetXLow() const { return std::min(xLow_, xHigh_); }
double PlotAxisScale::GetXHigh() const { return std::max(xLow_, xHigh_); }
double PlotAxisScale::RangeSpan() const { return std::fabs(xHigh_ - xLow_); }
double PlotAxisScale::GetYSpan() const { return std::fabs(yHigh_ - yLow_); }

double PlotAxisScale::XLowValue() const { return xLog_ == 1 ? std::pow(10.0, GetXLow()) : GetXLow(); }
double PlotAxisScale::XHighValue() const { return xLog_ == 1 ? std::pow(10.0, GetXHigh()) : GetXHigh(); }

bool PlotAxisScale::Contains(double x, double y) const {
  return xLow_ <= x && x <= xHigh_ && yLow_ <= y && y <= yHigh_;
}

}  // namespace zefa
