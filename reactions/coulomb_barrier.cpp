/*
 * Gives the Coulomb barrier of two nuclei in closed form, symmetric in both.
 */
#include "reactions/coulomb_barrier.h"

#include <cmath>

#include "foundation/nucleus.h"

namespace zefa {

double CoulombBarrier(const Celement& a, const Celement& b) {
  return 1.438 * a.GetZ() * b.GetZ() / (1.36 * (std::cbrt(a.GetAAsDouble()) + std::cbrt(b.GetAAsDouble())) + 0.5);
}

}  // namespace zefa
