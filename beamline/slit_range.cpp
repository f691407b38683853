/*
 * Keeps a pair of slit edges inside a pair of outer bounds and repairs values that do not fit. The
 * edge setters and the bound setters end in SetLimits, which orders the edges, clamps them and
 * decides whether the symmetric flag survives. Bounds must therefore be in place before the edges
 * are set, the order that Init, CopyLimits and SetSymmetric follow. Assign and Mirror write the
 * fields directly. BlockAperture holds pointers to two such ranges and does not own them.
 */
#include "beamline/slit_range.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zefa {

namespace {
inline constexpr double kSmallestWidth = 1e-7;
// Modes 2 and 3 count as mode 0 here, so a re-clamp or a new half-width either clamps or leaves
// the edges as given.
int ClampingMode(int mode) { return mode == kKeepAsGiven ? kKeepAsGiven : kSwapInverted; }
}  // namespace

void SlitRange::Init(double lower, double upper, bool enabled) {
  lowerBound_ = -50;
  upperBound_ = 50;
  SetLimits(lower, upper, false, kSwapInverted);
  enabled_ = enabled;
  shown_ = true;
  boundsEnabled_ = true;
}

void SlitRange::Assign(const SlitRange& other) { *this = other; }

void SlitRange::CopyLimits(const SlitRange& other) {
  lowerBound_ = other.lowerBound_;
  upperBound_ = other.upperBound_;
  SetLimits(other.lower_, other.upper_, other.symmetric_, kSwapInverted);
  enabled_ = other.enabled_;
  boundsEnabled_ = other.boundsEnabled_;
  shown_ = other.shown_;
}

bool SlitRange::SetLimits(double lower, double upper, bool keepSymmetric, int mode) {
  bool changed = false;
  if (lower > upper) {
    if (mode == kSwapInverted) {
      std::swap(lower, upper);
      changed = true;
    } else if (mode == kLowerBelowUpper) {
      lower = upper - 1;
      changed = true;
    } else if (mode == kUpperAboveLower) {
      upper = lower + 1;
      changed = true;
    }
  }
  // The flag is judged before clamping and may drop again below: -60..60 within bounds -50..50
  // stays symmetric, within -30..50 it ends as -30..50 and loses the flag.
  if (-lower == upper && keepSymmetric) symmetric_ = true;
  if (mode != kKeepAsGiven) {
    if (upper > upperBound_) {
      upper = upperBound_;
      changed = true;
    }
    // The negated comparison also sends a NaN lower edge to the bound.
    if (!(lower >= lowerBound_)) {
      lower = lowerBound_;
      changed = true;
    }
    if (-lower != upper) {
      symmetric_ = false;
      changed = true;
    }
  }
  lower_ = lower;
  upper_ = upper;
  return changed;
}

bool SlitRange::ReclampEdges(int mode) { return SetLimits(lower_, upper_, symmetric_, ClampingMode(mode)); }

// The bound just set leads and the other becomes its mirror image. A leading bound across zero, or
// closer to it than 1e-7, is first replaced: a lower bound of 5 gives -1..1.
bool SlitRange::KeepBoundsSymmetric(bool upperMoved) {
  if (!symmetric_) return false;
  bool changed = false;
  if (upperMoved) {
    if (upperBound_ < kSmallestWidth) {
      upperBound_ = 1.0;
      changed = true;
    }
    if (lowerBound_ != -std::fabs(upperBound_)) changed = true;
    lowerBound_ = -std::fabs(upperBound_);
  } else {
    if (lowerBound_ > -kSmallestWidth) {
      lowerBound_ = -1.0;
      changed = true;
    }
    if (upperBound_ != std::fabs(lowerBound_)) changed = true;
    upperBound_ = std::fabs(lowerBound_);
  }
  return changed;
}

bool SlitRange::SetLowerBound(double value, int mode) {
  lowerBound_ = value;
  bool changed = false;
  if (lowerBound_ >= upperBound_) {
    changed = true;
    // Swapping cannot separate equal bounds, so mode 0 then opens a gap of 1: a lower bound of 50
    // against an upper of 50 moves the upper to 51.
    if (mode == kSwapInverted && lowerBound_ > upperBound_)
      std::swap(lowerBound_, upperBound_);
    else if (mode == kSwapInverted || mode == kUpperAboveLower)
      upperBound_ = lowerBound_ + 1;
    else if (mode == kLowerBelowUpper)
      lowerBound_ = upperBound_ - 1;
    else
      changed = false;
  }
  changed |= KeepBoundsSymmetric(false);
  // ReclampEdges stands left of the || so that it runs even when changed is already true.
  return ReclampEdges(mode) || changed;
}

bool SlitRange::SetUpperBound(double value, int mode) {
  upperBound_ = value;
  bool changed = false;
  if (lowerBound_ >= upperBound_) {
    changed = true;
    if (mode == kSwapInverted && lowerBound_ > upperBound_)
      std::swap(lowerBound_, upperBound_);
    else if (mode == kSwapInverted || mode == kLowerBelowUpper)
      lowerBound_ = upperBound_ - 1;
    else if (mode == kUpperAboveLower)
      upperBound_ = lowerBound_ + 1;
    else
      changed = false;
  }
  changed |= KeepBoundsSymmetric(true);
  return ReclampEdges(mode) || changed;
}

bool SlitRange::SetSymmetricBounds(double value, int mode) {
  const bool replaced = !(value >= kSmallestWidth);
  const double c = replaced ? 10.0 : value;
  lowerBound_ = -c;
  upperBound_ = c;
  return ReclampEdges(mode) || replaced;
}

bool SlitRange::SetHalfWidth(double value, int mode) {
  const bool replaced = !(std::fabs(value) >= kSmallestWidth);
  const double h = replaced ? 1.0 : std::fabs(value);
  return SetLimits(-h, h, symmetric_, ClampingMode(mode)) || replaced;
}

// In a symmetric range the sign is dropped: 5 yields edges -5..5, and true reports the dropped
// sign.
bool SlitRange::SetLower(double value, int mode) {
  if (!symmetric_) return SetLimits(value, upper_, false, mode);
  return SetHalfWidth(value, mode) || value > 0;
}

bool SlitRange::SetUpper(double value, int mode) {
  if (!symmetric_) return SetLimits(lower_, value, false, mode);
  return SetHalfWidth(value, mode) || value < 0;
}

// Both bounds take the larger magnitude before the edges are recentred on 0. Bounds -30..50 with
// edges 10..20 become -50..50 and -5..5.
bool SlitRange::SetSymmetric(bool symmetric, int mode) {
  symmetric_ = symmetric;
  if (!symmetric) return false;
  const bool wasAsymmetric = lowerBound_ != -upperBound_;
  const double m = std::max(std::fabs(lowerBound_), std::fabs(upperBound_));
  lowerBound_ = -m;
  upperBound_ = m;
  return SetHalfWidth(HalfWidth(), mode) || wasAsymmetric;
}

// The width shrinks where a bound cuts in: half-width 10 moved to 45 under an upper bound of 50
// gives 35..50.
void SlitRange::CentreAt(double x) {
  symmetric_ = false;
  const double h = HalfWidth();
  SetLimits(x - h, x + h, false, kSwapInverted);
}

void SlitRange::SetWidth(double w) {
  const double c = Centre();
  const double h = std::fabs(w) / 2;
  SetLimits(c - h, c + h, symmetric_, kSwapInverted);
}

// Bounds and edges turn over together, so no clamping is needed; the lower values are saved
// because they are overwritten first.
void SlitRange::Mirror() {
  const double lowerBound = lowerBound_;
  const double lower = lower_;
  lowerBound_ = -upperBound_;
  upperBound_ = -lowerBound;
  lower_ = -upper_;
  upper_ = -lower;
}

double SlitRange::Width() const { return std::fabs(upper_ - lower_); }

double SlitRange::BoundsWidth() const { return std::fabs(upperBound_ - lowerBound_); }

void BlockAperture::Init(SlitRange* x, SlitRange* y) {
  SetPlanes(x, y);
  slitShape_ = kShapeSlits;
  apertureShape_ = kShapeEllipse;
}

void BlockAperture::SetPlanes(SlitRange* x, SlitRange* y) {
  x_ = x;
  y_ = y;
}

}  // namespace zefa
