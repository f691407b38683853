// The envelope of one Monte Carlo ray along the line.

#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/line_calculations.h"
#include "beamline/matrix.h"
#include "beamline/matter_blocks.h"
#include "engine/beam_rotation.h"
#include "foundation/constants.h"
#include "plot/mc_records.h"

namespace zefa {

namespace {

// Kinds not listed here, such as 4, are used by EnvelopeValue as indices into the ray quantities.
enum EnvelopeKind : int { kEnvX = 0, kEnvXAngle = 1, kEnvY = 2, kEnvYAngle = 3, kEnvRadius = 5, kEnvAngle = 6 };

bool Known(double v) { return v != kAbsentValue; }

// An absent component makes the length absent, so the marker value never enters the square root as
// if it were a coordinate.
double Length(double a, double b) { return Known(a) && Known(b) ? std::hypot(a, b) : kAbsentValue; }

// The ray at offset s (m) inside an optical block, turned back into the line's
// frame when the block is rotated and the options ask for it.
VECTOR RayInside(BLOCK& block, double s, const EnvelopeOptions& options) {
  block.PrepareRayCubics();
  VECTOR ray(4);
  ray[kX] = block.RayPositionAt(s, 0), ray[kA] = block.RaySlopeAt(s, 0);
  ray[kY] = block.RayPositionAt(s, 1), ray[kB] = block.RaySlopeAt(s, 1);
  const bool known = Known(ray[kX]) && Known(ray[kA]) && Known(ray[kY]) && Known(ray[kB]);
  // Rotation mixes x with y and the two slopes with each other, so one absent component would
  // spoil known ones; the ray is then left unrotated.
  if (known && block.FrameRotation() != 0 && !options.xyOrientation)
    RotateTransverse(ray, ray, block.FrameRotation(), 0);
  return ray;
}

double EnvelopeValue(BLOCK& block, double s, int kind, const McIsotopeRun& run, const EnvelopeOptions& options) {
  const VECTOR ray = RayInside(block, s, options);
  switch (kind) {
    case kEnvX: return ray[kX];
    case kEnvXAngle: return ray[kA];
    case kEnvY: return ray[kY];
    case kEnvYAngle: return ray[kB];
    case kEnvRadius: return Length(ray[kX], ray[kY]);
    case kEnvAngle: return Length(ray[kA], ray[kB]);
    default: {
      // Other quantities are read from the enabled block before this one, so they are constant
      // along the whole block and ignore s.
      const BLOCK* before = DownstreamOf(gTargetBlock, block.PrevEnabledNotFit());
      const RayQuantities* q = run.QuantitiesAt(before);
      return q && kind >= 0 && kind < kRayQuantityCount ? (*q)[kind] : kAbsentValue;
    }
  }
}

}  // namespace

// Transports a new ray on every call with an envelope, then samples it along the line. Returns 0
// with the envelope untouched when there is nothing to draw, and 1 once points are written.
int ComputeEnvelope(distribution* envelope, McIsotopeRun& run, int axisKind, const EnvelopeOptions& options) {
  if (!envelope) return 0;
  const bool lost = run.TransportEvent().code < 0;
  if (lost && !options.showLost) return 0;
  BLOCK* last = run.LastBlock();
  if (!last) return 0;
  double x0 = envelope->GetXmin();
  const double L = BlockDistance(gTargetBlock, last);
  if (x0 >= L && options.showLost) x0 = L;
  const int points = envelope->GetN() + 1;
  const double step = envelope->GetStep();
  const double reach = step > 0 ? (L - x0) / step : 0;
  // Comparing before the cast keeps a huge reach from overflowing int. With x0 0, step 0.5 and L
  // 10, reach is 20, so points 0 to 19 cover 0 to 9.5 and point 20 is marked absent. A step of 0
  // fills nothing.
  const int filled = reach < points ? std::max(static_cast<int>(reach), 0) : points;
  for (int i = 0; i < filled; ++i) {
    double offset = 0;
    BLOCK* block = OpticalBlockAtPath(x0 + i * step, offset);
    envelope->PutValue(i, block ? EnvelopeValue(*block, offset, axisKind, run, options) : kAbsentValue);
  }
  // Marks where the ray ends; points beyond this one keep what the envelope held before.
  if (filled < points) envelope->PutValue(filled, kAbsentValue);
  return 1;
}

}  // namespace zefa
