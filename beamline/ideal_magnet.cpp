#include "beamline/ideal_magnet.h"

#include <cmath>

#include "foundation/constants.h"

namespace zefa {

IdealMagnet& IdealMagnet::Init(IdealMagnet& record) {
  record = IdealMagnet();
  Compute(record, kBendingMagnetMode);
  return record;
}

int IdealMagnet::Compute(IdealMagnet& r, int mode) {
  r.mode = mode;
  if (mode == kElectrostaticDeflectorMode) {
    if (r.rho < 1e-5) r.rho = 1e-5;
    r.length = std::fabs(r.theta) * kDegToRad * r.rho;
    if (std::fabs(r.toroidalRadius) < 1e-12) r.toroidalRadius = 1e-12;
    switch (r.bendType) {
      case kCylindricalBend:
        r.n = 0, r.e1 = -7.0 / 3.0, r.e2 = 0;
        break;
      case kSphericalBend:
        r.n = 1, r.e1 = -1, r.e2 = -0.5;
        break;
      default:
        r.n = r.rho / r.toroidalRadius;
        r.e1 = 2 * (r.n - 1);
        r.e2 = (5 * r.n + 2) / 2;
    }
    r.k2x = (2 - r.beta * r.beta - r.n) / (r.rho * r.rho);
    r.k2y = r.n / (r.rho * r.rho);
  } else {
    const double length = r.length < 1e-5 ? 1e-5 : r.length;
    r.h = r.theta * kDegToRad / length;
    r.k2x = (1 - r.n) * r.h * r.h;
    r.k2y = r.n * r.h * r.h;
  }
  r.k2third = 0;
  return 0;
}

std::pair<int, int> SolenoidTuningTarget(int parameter) {
  if (parameter < 6) return {0, parameter};
  if (parameter < 12) return {1, parameter - 6};
  return {2, parameter - 12};
}

}  // namespace zefa
