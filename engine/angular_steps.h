#pragma once
// The angle steps of the whole-line transmission between the target and the end
// of the line: matter widens both planes' angle distributions by its angular
// straggling; an optical block rebuilds the exit angle of each plane from five
// independent contributions through its transfer coefficients and leaves the
// gate distributions (the exit angle with one contribution left out) in the
// target's plane records for the slit cuts. Both do nothing while
// gTransportActive is off. Angles in mrad, positions in mm, momenta in MeV/c.

namespace zefa {

class BLOCK;
class Ccalc;
class distribution2;

// Matter block, or gas-filled separator with its gas (taken even when switched
// off): each plane starts from the upstream block's angles and is folded with
// the angular straggling through the block from the energy that the mean energy
// behind it (at least 0.5 MeV/u) had at its entrance (the width capped at
// 15 mrad). No material, or the stripper under the ISOL mechanism, passes the
// angles unchanged.
void MatterAngularStraggling(BLOCK& block, Ccalc& nucleus);

// Optical block (a solenoid only its X plane): the exit angle is the
// convolution of the target angle and position of both planes, each scaled by
// the block's cumulative coefficient in the rotated frame, and of the angle that
// the momentum spread gives; refreshes the gates whose coefficient exceeds 0.001
// in magnitude (the momentum gate always).
void OpticAngularStep(BLOCK& block, Ccalc& nucleus);

// The exit angle of each momentum bin of the block-entrance phase-space record
// through the block's own matrix, made monotonic against the intensity; `out`
// takes the record's angle coordinate over momentum with these values. Returns
// the monotonicity code of MonotoneAxisMap.
int MomentumAngleMap(BLOCK& block, Ccalc& nucleus, int plane, distribution2& out);

}  // namespace zefa
