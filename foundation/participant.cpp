/*
 * Builds a nucleus with its derived sizes filled in: both constructors set up the Celement base
 * and then run ComputeSizes, which reads mass number and masses from it.
 */
#include "foundation/participant.h"

#include "foundation/numeric_helpers.h"
#include "foundation/coulomb_barriers.h"

namespace zefa {

Participant::Participant(const Celement& nucleus) : Celement(nucleus) { ComputeSizes(); }

Participant::Participant(int Z, int N) : Celement(Z, N, -1, true) { ComputeSizes(); }

// The order matters: cubeRootA and the two radii must be set before the lines that use them. The
// fields do not follow later changes of the nucleus until this runs again.
void Participant::ComputeSizes() {
  const double A = GetAAsDouble();
  massExcess = GetMassExcess();
  cubeRootA = CubeRoot(A);
  sharpRadius = EquivalentSharpRadius(*this);
  radiusB = (1.13 + 0.0002 * A) * cubeRootA;
  halfDensityRadius = sharpRadius * (1.0 - 1.0 / (sharpRadius * sharpRadius));
  halfDensityRadiusB = radiusB * (1.0 - 1.0 / (radiusB * radiusB));
  radiusC = 1.18 * cubeRootA - 0.48;
  radiusD = 1.12 * cubeRootA + 2.009 / cubeRootA - 1.513 / A;
  bassRadius = 1.12 * cubeRootA - 0.94 / cubeRootA;
  momentOfInertia = 0.4 * GetNuclearMass() * sharpRadius * sharpRadius;
}

}  // namespace zefa
