#pragma once
// The slope of a wedge degrader for which the setting fragment leaves the last
// block for calculation achromatic (its position does not depend on its
// momentum) or monochromatic (one energy for all). Angles in mrad; -777 marks
// an angle for which no value was found.

#include "beamline/wedge_block.h"

namespace zefa {

class distribution;

inline constexpr double kNoWedgeAngle = -777;

// The abscissa where two straight lines cross: one through the two points
// left of the curve's lowest value, one through the two points right of it
// (the lowest point is the inner point of the steeper side; a side without a
// second point takes the other side's slope mirrored). -777 when the lowest
// point is the first or the last, when the left line does not fall or the
// right line does not rise, and when a line would pass through a point of
// value -777 (not computed); such points are never the lowest.
double MinimumByTwoLines(const distribution& curve);

// Both angles from first-order optics and range tables: across the slit
// opening at the wedge the thickness that keeps the fragment's position at
// the setting block independent of its momentum (achromatic) or gives it the
// energy after the wedge (monochromatic), fitted by a straight line whose
// slope / density is the angle. Without slits around the wedge (limits
// -1000 / +1000) or without dispersion there both stay -777; without
// dispersion from the wedge to the setting block only the monochromatic angle
// is given. Reads the record's slit limits, dispersion, energies and setting
// block; uses gSettingNucleus.
void WedgeAnglesFromFormulae(double& achromatic, double& monochromatic, const BLOCK_Wedge_Dlg& wedge);

}  // namespace zefa
