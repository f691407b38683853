#pragma once
// Transport through the two-solenoid separator: the beam sigmas and the
// initial ray through the first-order matrices, and the ray tracked step by
// step, as curves over the distance from the target.

#include <array>
#include <memory>
#include <string>

#include "numerics/distribution.h"

namespace zefa {

class G_twinsol;

// Families of six coordinates each: X, T, Y, P (mm, mrad), R = |(X, Y)|, A = |(T, P)|.
enum TwinsolFamily : int { kBeamSigmaFamily = 0, kBeamRayFamily = 1, kRayTraceFamily = 2 };
inline constexpr int kTwinsolFamilyCount = 3;
inline constexpr int kTwinsolCoordinateCount = 6;
// Curves of the tracked ray after the families: beta, time of flight (ns), B_r and B_z (T).
enum TwinsolTrackedCurve : int { kTrackedBeta = 0, kTrackedTime = 1, kTrackedRadialField = 2, kTrackedAxialField = 3 };
inline constexpr int kTwinsolTrackedCount = 4;
inline constexpr int kTwinsolCurveCount = kTwinsolFamilyCount * kTwinsolCoordinateCount + kTwinsolTrackedCount;
// Integration steps between two grid points.
inline constexpr int kTwinsolStepsPerPoint = 20;

// One set of the 22 curves on a common grid.
class TwinsolCurves {
 public:
  // 4 intervals over [0, 1].
  TwinsolCurves();
  void Reset(double length, int intervals);

  distribution& Curve(int index) { return *curves_[index]; }
  distribution& Family(int family, int coordinate) { return Curve(family * kTwinsolCoordinateCount + coordinate); }
  distribution& Tracked(int which) { return Curve(TrackedIndex(which)); }
  static int TrackedIndex(int which) { return kTwinsolFamilyCount * kTwinsolCoordinateCount + which; }
  // Linear interpolation at z; 0 outside the grid.
  double At(int index, double z) { return Curve(index).Interpolate(z, kInterpolateLinear, false); }

 private:
  std::array<std::unique_ptr<distribution>, kTwinsolCurveCount> curves_;
};

// Grid intervals for the distance: floor(length / (20 step) + 1).
double TwinsolIntervals(double length, double step);

// Why the transport of MaxDistance plus the extra length may not start: a step
// or distance outside its range, or more grid intervals than
// kSolenoidIntervalLimit (foundation/quantity_ranges.h); empty when it may.
std::string TwinsolRunFault(const G_twinsol& model, double extraLength = 0);

// The code of a transport refused by TwinsolRunFault.
inline constexpr int kTwinsolRunRefused = -1;

// Fills the curves from the model over [0, 20 n step] with n from MaxDistance
// plus the extra length. Returns the tracking's code (1 done, -779 stopped in
// the absorber, -777 k out of the gap of coil k's electrode), or
// kTwinsolRunRefused, with the curves left alone, when TwinsolRunFault refuses.
int ComputeTwinsolTransport(G_twinsol& model, TwinsolCurves& curves, double extraLength = 0);

// Tells the user why a tracking failed; nothing for a tracking that ended.
void ReportTwinsolTracking(int code);

}  // namespace zefa
