/*
 * Carries one nucleus's distributions across blocks that change only the reference frame. Both
 * block steps first copy the state of the upstream enabled block and then alter the copy in place.
 * The phase-space record, angle gates and kinematics matrices they also alter belong to the target
 * block and are shared by the whole line. Those records are changed relative to their present
 * state, not rebuilt, so a step has to run once per block and in line order. The turning of a
 * single ray stands apart and touches no global state.
 */
#include "engine/beam_rotation.h"

#include <array>
#include <cmath>

#include "beamline/axis_blocks.h"
#include "beamline/beam_line.h"
#include "beamline/matrix.h"
#include "beamline/matter_blocks.h"
#include "engine/transport_state.h"
#include "foundation/kinematics.h"
#include "numerics/phase_space_set.h"
#include "beamline/kinematics_matrix.h"

namespace zefa {
namespace {

// The phase-space coordinates of one plane: position, angle, lower and upper
// position spread.
constexpr std::array<std::array<int, 4>, 2> kPlaneCoordinates = {{
    {kXCoordinate, kAngleXCoordinate, kLowerXEntry, kUpperXEntry},
    {kYCoordinate, kAngleYCoordinate, kLowerYEntry, kUpperYEntry},
}};

// If either side is null nothing is copied, and an existing destination keeps what it held before
// the step.
void CopyDistribution(distribution* to, const distribution* from) {
  if (to && from) *to = *from;
}

// The common start: the block takes the upstream enabled block's momentum
// distributions and spread, and plane p the distributions of upstream plane
// source[p]; the phase space is keyed on momentum.
void CopyUpstream(BLOCK& block, std::array<int, 2> source) {
  BLOCK* upstream = block.PrevEnabled();
  if (!upstream) return;
  CopyDistribution(block.EntranceMomentum(), upstream->ExitMomentum());
  // Copied from the entrance filled just above, so the order matters; crossing the block leaves
  // the momentum as it was.
  CopyDistribution(block.ExitMomentum(), block.EntranceMomentum());
  block.MomentumSpread() = upstream->MomentumSpread();
  if (gTargetBlock) gTargetBlock->PhaseSpace().SetKey(kMomentumCoordinate, false);
  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block.Plane(p);
    const BLOCK_Component& from = upstream->Plane(source[p]);
    // Both position records start from the upstream centred positions; the upstream block's other
    // position record is not carried on.
    CopyDistribution(plane.positions.get(), from.centredPositions.get());
    CopyDistribution(plane.centredPositions.get(), from.centredPositions.get());
    CopyDistribution(plane.angles.get(), from.angles.get());
    plane.beamSize = from.beamSize;
    plane.secondValue = from.secondValue;
    plane.spread = from.spread;
  }
}

void Mirror(distribution* d) {
  if (d) d->ScaleX(-1, true);
}

void ScaleCoordinate(distrFour& record, int coordinate, double factor) {
  distribution2& c = record.Coordinate(coordinate);
  // The upper bound is inclusive: a point count of 50 means 51 values are changed.
  for (int i = 0; i <= record.PointCount(); ++i) c.PutValue(i, c.GetValue(i) * factor);
}

void AddToCoordinate(distrFour& record, int coordinate, double offset) {
  distribution2& c = record.Coordinate(coordinate);
  for (int i = 0; i <= record.PointCount(); ++i) c.PutValue(i, c.GetValue(i) + offset);
}

void ExchangePlanes(distrFour& record) {
  for (int k = 0; k < 4; ++k) {
    distribution2& x = record.Coordinate(kPlaneCoordinates[0][k]);
    distribution2& y = record.Coordinate(kPlaneCoordinates[1][k]);
    for (int i = 0; i <= record.PointCount(); ++i) {
      const double v = x.GetValue(i);
      x.PutValue(i, y.GetValue(i));
      y.PutValue(i, v);
    }
  }
}

// The block's own three distributions are mirrored even without a target block, the shared records
// only when there is one.
void MirrorPlane(BLOCK& block, int p) {
  BLOCK_Component& plane = block.Plane(p);
  Mirror(plane.positions.get());
  Mirror(plane.centredPositions.get());
  Mirror(plane.angles.get());
  if (!gTargetBlock) return;
  Mirror(&gTargetBlock->TargetPlane(p).currS());
  Mirror(&gTargetBlock->TargetPlane(p).gateA());
  for (int coordinate : kPlaneCoordinates[p]) ScaleCoordinate(gTargetBlock->PhaseSpace(), coordinate, -1);
}

}  // namespace

void RotationBlockStep(BLOCK_Rotate& block) {
  const double angle = block.GetAngle();
  // The comparisons are exact, so an angle of 89.9 neither exchanges nor mirrors anything.
  const bool exchange = std::fabs(angle) == 90;
  const bool flipX = angle == -90 || angle == 180;
  const bool flipY = angle == 90 || angle == 180;
  CopyUpstream(block, exchange ? std::array<int, 2>{1, 0} : std::array<int, 2>{0, 1});
  // The block's planes were already exchanged by the copy, so the shared record has to follow
  // before any mirroring, because the flips refer to the new planes. At 90 degrees a point (3, 5)
  // becomes (5, 3) and then (5, -3); at -90 degrees it ends as (-5, 3).
  if (exchange && gTargetBlock) ExchangePlanes(gTargetBlock->PhaseSpace());
  if (flipX) MirrorPlane(block, 0);
  if (flipY) MirrorPlane(block, 1);
}

void AxisShiftBlockStep(BLOCK_Shift& block, const Ccalc& nucleus) {
  CopyUpstream(block, {0, 1});
  if (!gTargetBlock) return;
  const bool kinematic = IsKinematicFragment(nucleus);
  distrFour& record = gTargetBlock->PhaseSpace();
  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block.Plane(p);
    // The beam moves against the axis: an offset of +2 mm takes a position of 5 mm to 3 mm.
    const double dx = -block.Offset()[p == 0 ? kX : kY];
    const double da = -block.Offset()[p == 0 ? kA : kB];
    if (std::fabs(dx) > 0) {
      for (distribution* d : {plane.positions.get(), plane.centredPositions.get()})
        if (d) d->ShiftX(dx);
      AddToCoordinate(record, kPlaneCoordinates[p][0], dx);
    }
    if (std::fabs(da) > 0) {
      if (plane.angles) plane.angles->ShiftX(da);
      if (kinematic) {
        MatrixKinem& kinematics = gTargetBlock->Kinematics();
        if (distribution* angles = kinematics.Distribution(kHorizontalAngles + p)) angles->ShiftX(-da);
        kinematics.ShiftProjection(p, da);
      } else {
        AddToCoordinate(record, kPlaneCoordinates[p][1], da);
        gTargetBlock->TargetPlane(p).gateA().ShiftX(da);
      }
    }
  }
}

// Position and angle turn by the same matrix. Forward by 90 degrees (3, 5) becomes (5, -3), the
// same sense as in RotationBlockStep; calling again with another direction value and the same
// angle gives (3, 5) back, because only the sine terms change sign.
void RotateTransverse(VECTOR& a, VECTOR& b, double degrees, int direction) {
  if (a.Rows() < 4 || b.Rows() < 4) return;
  const double c = std::cos(DegToRad(degrees)), s = std::sin(DegToRad(degrees));
  // Forward turns by +degrees, backward by -degrees; the inputs are read
  // before anything is written, so a ray may be turned in place.
  const bool forward = direction == 1;
  const VECTOR& from = forward ? a : b;
  VECTOR& to = forward ? b : a;
  const double sign = forward ? 1.0 : -1.0;
  const double x = from[kX], y = from[kY], xa = from[kA], yb = from[kB];
  to[kX] = x * c + sign * y * s;
  to[kY] = y * c - sign * x * s;
  to[kA] = xa * c + sign * yb * s;
  to[kB] = yb * c - sign * xa * s;
}

}  // namespace zefa
