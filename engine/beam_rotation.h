#pragma once
// Blocks that change the beam's frame without focusing it, in the transport of
// one nucleus: the beam rotation about its axis and the shift of the optical
// axis carry the upstream enabled block's distributions across the block in
// the new frame; RotateTransverse turns a single ray.
//
// Units: positions mm, angles mrad, rotation angles degrees.

namespace zefa {

class BLOCK_Rotate;
class BLOCK_Shift;
class Ccalc;
class VECTOR;

// Rotation by 0, 90, -90 or 180 degrees: the upstream distributions are copied
// (planes exchanged at +-90 degrees, in the block and in the fragment's phase
// space) and the planes turned over by the rotation are mirrored, also in the
// target's position and angle-gate records. Other angles copy unchanged.
void RotationBlockStep(BLOCK_Rotate& block);

// Shift of the optical axis: the upstream distributions are copied and moved
// by minus the block's position and angle offsets of each plane; the angle
// moves the target's kinematics matrices for a nucleus made by two-body or
// fission kinematics, else the phase space's angles and the angle gate.
void AxisShiftBlockStep(BLOCK_Shift& block, const Ccalc& nucleus);

// Turns the ray's transverse coordinates (x, a, y, b in elements 0..3) by the
// angle: direction 1 writes b from a, any other value a from b. Rays shorter
// than four elements are left alone.
void RotateTransverse(VECTOR& a, VECTOR& b, double degrees, int direction);

}  // namespace zefa
