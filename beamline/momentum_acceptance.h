#pragma once
// What slits and angular acceptances of a block let through in momentum: the
// dispersions of the line at the block and the acceptance in percent.

namespace zefa {

class BLOCK;

// (x|delta), (y|delta), (a|delta), (b|delta) of the cumulative matrix of the
// first optical block met looking at `block` and then at each enabled block
// upstream; magnitudes below 0.001 count as 0, all 0 when there is none.
struct LineDispersions {
  double x = 0;  // mm/%
  double y = 0;
  double a = 0;  // mrad/%
  double b = 0;
};
LineDispersions DispersionsAt(BLOCK& block);

// |opening / dispersion| in percent, capped at 100; 100 for a dispersion below
// 1e-10 in magnitude. The opening is a slit width (mm) or twice a half-angle (mrad).
double MomentumAcceptance(double opening, double dispersion);

}  // namespace zefa
