// The Monte Carlo ray points of the blocks and the cubics drawn through them.
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/optical_block.h"

namespace zefa {

namespace {
// Lets a position that rounding has pushed just past the block's end still count as inside.
inline constexpr double kLengthTolerance = 1.00000001;
inline constexpr double kMmPerM = 1000;
inline constexpr double kRadPerMrad = 0.001;
}  // namespace

void BLOCK::ResetRayPoints() {
  for (BLOCK* b = gFirstBlock; b; b = b->next_) {
    // Only the first number marks the point as absent; the other three keep their old values.
    b->rayPoint_[0] = kAbsentValue;
    b->ResetRayCubics();
  }
}

void BLOCK::SetRayPoint(double x, double xSlope, double y, double ySlope) {
  rayPoint_ = {x, xSlope, y, ySlope};
  ResetRayCubics();
}

void BLOCK::ResetRayCubics() {
  for (RayCubic& cubic : rayCubics_) cubic.c[0] = kAbsentValue;
}

// Builds the cubics on first demand: 2 means they were already there, 1 that they were built now,
// a negative value why they cannot be. Callers need at least 1.
int BLOCK::PrepareRayCubics() {
  if (rayCubics_[0].c[0] != kAbsentValue) return 2;
  if (rayPoint_[0] == kAbsentValue) return -2;
  if (kind_ == kTargetBlock) return -3;
  if (kind_ == kStripperBlock) return -4;
  if (IsMatter()) return -5;
  const double length = GetLength() * kMmPerM;
  if (length <= 0) return -6;
  const BLOCK* previous = PrevEnabledNotFit();
  if (!previous || previous->rayPoint_[0] == kAbsentValue) return -8;
  if (IsFit()) return -10;
  for (int plane = 0; plane < 2; ++plane) {
    const double u0 = previous->rayPoint_[2 * plane], u1 = rayPoint_[2 * plane];
    double g = std::tan(previous->rayPoint_[2 * plane + 1] * kRadPerMrad);
    double f = std::tan(rayPoint_[2 * plane + 1] * kRadPerMrad);
    if (IsOptical()) {
      OPTICAL_MATRIX& m = static_cast<BLOCK_Optic*>(this)->OwnMatrix();
      // A negative position-by-angle element reverses the sign of both end slopes in this plane.
      if ((plane == 0 ? m(kX, kA) : m(kY, kB)) < 0) {
        f = -f;
        g = -g;
      }
    }
    // The cubic takes u0 and slope g at the entrance, u1 and slope f at the exit. With u0 = 0, u1
    // = 10 mm, both slopes 0 and a length of 1000 mm, h is 1e-5, c3 is -2e-8 and c2 is 3e-5, which
    // gives 30 - 20 = 10 mm at the exit.
    const double h = (u1 - u0 - length * g) / (length * length);
    const double mid = (f - g) / (2 * length);
    RayCubic& cubic = rayCubics_[plane];
    const double c3 = 2 * (mid - h) / length;
    const double c2 = h - length * c3;
    cubic.c = {u0, g, c2, c3};
    cubic.slope = {g, 2 * c2, 3 * c3};
  }
  return 1;
}

double BLOCK::RayPositionAt(double s, int plane) {
  if (s < 0 || s > GetLength() * kLengthTolerance || PrepareRayCubics() < 1) return kAbsentValue;
  const double t = s * kMmPerM;
  const auto& c = rayCubics_[plane].c;
  return c[0] + t * (c[1] + t * (c[2] + t * c[3]));
}

double BLOCK::RaySlopeAt(double s, int plane) {
  if (s < 0 || s > GetLength() * kLengthTolerance || PrepareRayCubics() < 1) return kAbsentValue;
  const double t = s * kMmPerM;
  const auto& d = rayCubics_[plane].slope;
  return std::atan(d[0] + t * (d[1] + t * d[2])) / kRadPerMrad;
}

}  // namespace zefa
