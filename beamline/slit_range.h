#pragma once
// SlitRange: the slit edges of one transverse plane of a block (mm), lying inside
// a pair of outer bounds that can also act as a fixed aperture. BlockAperture ties
// a block's two slit ranges together with the shapes used when they are applied
// as an ellipse.
//
// Repair modes of the setters for an inverted pair: 0 swap the two values, 1 keep
// everything as given (no repair, no clamping into the bounds), 2 move the lower
// value to upper - 1, 3 move the upper value to lower + 1. The setters return true
// when a value had to be moved; outside mode 1 every asymmetric range counts as moved.

#include "foundation/quantity_ranges.h"

namespace zefa {

enum SlitRepair : int { kSwapInverted = 0, kKeepAsGiven = 1, kLowerBelowUpper = 2, kUpperAboveLower = 3 };

// What a lower or an upper edge or bound may be set to with repair modes 2 and
// 3: kSlitEdgeRange less the unit the other value of the pair is moved past it.
constexpr QuantityRange SlitSettingRange(bool lower) {
  QuantityRange range = kSlitEdgeRange;
  if (lower)
    range.hi -= 1;
  else
    range.lo += 1;
  return range;
}

class SlitRange {
 public:
  // Bounds -50 and +50, the edges through SetLimits(lower, upper, 0, mode 0),
  // enabled as given, shown and bounds enabled; the symmetric flag is kept.
  void Init(double lower, double upper, bool enabled);
  // Exact copy (edges through mode 1).
  void Assign(const SlitRange& other);
  // As Assign with the edges through mode 0.
  void CopyLimits(const SlitRange& other);

  bool SetLimits(double lower, double upper, bool keepSymmetric, int mode);
  bool SetLowerBound(double value, int mode);
  bool SetUpperBound(double value, int mode);
  // Bounds -c, +c with c = value when value >= 1e-7, else 10.
  bool SetSymmetricBounds(double value, int mode);
  // Edges -h, +h with h = |value| when that is >= 1e-7, else 1.
  bool SetHalfWidth(double value, int mode);
  bool SetLower(double value, int mode);
  bool SetUpper(double value, int mode);
  bool SetSymmetric(bool symmetric, int mode);
  // Clears the symmetric flag and moves the edges to x -+ the half-width.
  void CentreAt(double x);
  // Keeps the centre; edges at centre -+ |w| / 2.
  void SetWidth(double w);
  // Reflects bounds and edges about 0 (the line is reversed).
  void Mirror();
  // 2c - x with c the centre of the outer bounds.
  double ReflectInBounds(double x) const { return 2 * BoundsCentre() - x; }

  double Lower() const { return lower_; }
  double Upper() const { return upper_; }
  double LowerBound() const { return lowerBound_; }
  double UpperBound() const { return upperBound_; }
  double Width() const;
  double HalfWidth() const { return Width() / 2; }
  double Centre() const { return (lower_ + upper_) / 2; }
  double BoundsWidth() const;
  double BoundsHalfWidth() const { return BoundsWidth() / 2; }
  double BoundsCentre() const { return (lowerBound_ + upperBound_) / 2; }
  bool IsSymmetric() const { return symmetric_; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  void Enable() { enabled_ = true; }
  void Disable() { enabled_ = false; }
  bool IsShown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  bool IsBoundsEnabled() const { return boundsEnabled_; }
  void SetBoundsEnabled(bool enabled) { boundsEnabled_ = enabled; }

 private:
  // Re-clamps the current edges after a bound moved.
  bool ReclampEdges(int mode);
  // The symmetric repairs of a bound change; `upperMoved` names the bound set.
  bool KeepBoundsSymmetric(bool upperMoved);

  bool symmetric_ = false;
  bool shown_ = true;
  bool enabled_ = true;
  bool boundsEnabled_ = true;
  double upperBound_ = 50;
  double lowerBound_ = -50;
  double upper_ = 20;
  double lower_ = -20;
};

enum ApertureShape : int { kShapeSlits = 0, kShapeEllipse = 1 };

class BlockAperture {
 public:
  void Init(SlitRange* x = nullptr, SlitRange* y = nullptr);
  void SetPlanes(SlitRange* x, SlitRange* y);
  void Assign(const BlockAperture& other) { *this = other; }

  SlitRange* X() const { return x_; }
  SlitRange* Y() const { return y_; }
  int SlitShape() const { return slitShape_; }
  void SetSlitShape(int shape) { slitShape_ = shape; }
  int ApertureShape() const { return apertureShape_; }
  void SetApertureShape(int shape) { apertureShape_ = shape; }

 private:
  SlitRange* x_ = nullptr;
  SlitRange* y_ = nullptr;
  int slitShape_ = kShapeSlits;
  int apertureShape_ = kShapeEllipse;
};

}  // namespace zefa
