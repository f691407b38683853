#pragma once
// The x and y ranges of a plot, each linear or logarithmic, and the mapping of
// a plot value onto a fraction of the frame (0 at the left or bottom edge, 1
// at the right or top edge) and back. A logarithmic axis keeps its limits as
// base-10 logarithms, its top widened by a tenth of the logarithmic span, and
// remembers the linear limits it was given so that switching back restores them.

namespace zefa {

// Two doubles (low, high).
struct ValueRange {
  double low = 0;
  double high = 0;
  void Clear() { low = high = 0; }
  ValueRange& Assign(const ValueRange& other) { return *this = other; }
  void SwapEnds();
};

class PlotAxisScale {
 public:
  // x 0..10, y 10..100, both linear.
  PlotAxisScale();
  PlotAxisScale(double x1, double x2, double y1, double y2, int xLog, int yLog);

  // x keeps the order given unless it is logarithmic (a linear x axis may run
  // backwards); y is always ordered. Equal limits widen the top by 1.
  void Set(double x1, double x2, double y1, double y2, int xLog, int yLog);
  // Switch one axis between linear and logarithmic; the other axis keeps its
  // limits (a logarithmic one passes its saved linear limits).
  void ToggleYLog();
  void ToggleXLog();
  // Swaps the two x limits (an inverted x axis).
  void InvertX();

  // Plot value (linear, also on a logarithmic axis) to fraction 0..1; values
  // outside the range are limited, a value <= 0 on a logarithmic axis gives 0.
  double XFraction(double x) const;
  double YFraction(double y) const;
  // Fraction (limited to 0..1) to axis value: the base-10 logarithm of the
  // value on a logarithmic axis.
  double XFromFraction(double f) const;
  double YFromFraction(double f) const;
  double XFromFractionUnclamped(double f) const;
  double YFromFractionUnclamped(double f) const;

  // Stored limits (logarithms on a logarithmic axis): GetXLow the smaller, GetXHigh the larger.
  double GetXLow() const;
  double GetXHigh() const;
  double RangeSpan() const;
  double GetYLow() const { return yLow_; }
  double GetYHigh() const { return yHigh_; }
  double GetYSpan() const;
  // The smaller and the larger end of the x axis in data units.
  double XLowValue() const;
  double XHighValue() const;
  // The x limits as stored, in their order (the first is at the left edge).
  double XLeft() const { return xLow_; }
  double XRight() const { return xHigh_; }
  bool XReversed() const { return xHigh_ < xLow_; }
  int XLog() const { return xLog_; }
  int YLog() const { return yLog_; }
  // The linear limits saved when an axis became logarithmic.
  ValueRange XLinear() const { return {xLinLow_, xLinHigh_}; }
  ValueRange YLinear() const { return {yLinLow_, yLinHigh_}; }

  // x low <= x <= x high and y low <= y <= y high, with the limits as stored.
  bool Contains(double x, double y) const;

 private:
  double xLow_ = 0;
  double xHigh_ = 10;
  double yLow_ = 10;
  double yHigh_ = 100;
  double yLinLow_ = 10;
  double yLinHigh_ = 100;
  double xLinLow_ = 0;
  double xLinHigh_ = 10;
  int yLog_ = 0;
  int xLog_ = 0;
};

}  // namespace zefa
