#pragma once
// The transfer matrix of a magnetic element with curvature and field gradient,
// first and second order (TRANSPORT formalism, no fringe fields), and of a pure
// sextupole. Computed in SI units (m, rad, unit momentum deviation).

#include "beamline/matrix.h"

namespace zefa {

// cos x when `positive`, else cosh x; sin x or sinh x.
double CosOrCosh(double x, bool positive);
double SinOrSinh(double x, bool positive);

enum BendingMode : int { kBendingElement = 0, kBendingElementAlt = 1, kPureSextupole = 2 };

// mode 0 or 1 bending element, 2 pure sextupole (second order only); n the field
// index, beta the second-order field coefficient, kx2 and ky2 the focusing
// strengths (1/m^2), sextupole the strength of mode 2, length L (m), h the
// curvature (1/m). The matrices are marked as cm; with convertUnits they are
// converted from SI to cm, mrad and percent (only when second order is built).
void BuildBendingElementMatrix(int mode, bool withSecondOrder, double n, double beta, double kx2, double ky2,
                               double sextupole, double length, double h, MATRIX& m, SecondOrderMap& t,
                               bool convertUnits);

}  // namespace zefa
