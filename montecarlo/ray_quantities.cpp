/*
 * Turns a ray's state into the quantities plotted and gated at a block, and those into the columns
 * of a rays file. RecordRayQuantities derives momentum, rigidities and ratios from the ray's
 * energy and the ion's mass at charge q. RayFileValuesOf reads nothing of the ray itself, so the
 * array must be filled first. The two agree on the array's indices alone: moving an entry in one
 * means changing the other.
 */
#include "montecarlo/ray_quantities.h"

#include <algorithm>
#include <cmath>

#include "matter/energy_loss_options.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/nucleus.h"
#include "montecarlo/ray_in_matter.h"

namespace zefa {

void RecordRayQuantities(const MC_Trans_Base& ray, const Celement& ion, int q, const RayAtBlock& block,
                         RayQuantities& out) {
  // The charge divides A in entry 29, so it must not be 0. A neutral ion is treated as q = 1
  // throughout, in its mass and rigidities too.
  q = std::max(q, 1);
  const ProgramOptions& o = EnergyLossOptions();
  const Vector3& v = ray.velocity;
  const double mass = ion.GetMassWithCharge(q);
  const double e = ray.energy;
  const double p = MomentumFromEnergy(mass, e, 0);
  const double angle = v.AngleTransverseSigned();
  // The angle is in mrad, hence the factor 0.001: at 100 mrad the projected momentum is p *
  // cos(0.1), about 0.995 p.
  const double projected = o.McDpSelection == 1 ? p * std::cos(0.001 * angle) : p;
  const double pRef = block.referenceMomentum;
  const int a = ion.GetA(), z = ion.GetZ();
  const bool positiveRadial = o.McRadialSign >= 1;
  const bool positiveAngles = o.McRadialSign >= 2;
  const auto sign = [](bool positive, double x) { return positive ? std::fabs(x) : x; };

  out[0] = ray.position.GetX();
  out[1] = sign(positiveAngles, v.AngleX());
  out[2] = ray.position.GetY();
  out[3] = sign(positiveAngles, v.AngleY());
  out[4] = pRef > 0 ? 100 * (projected - pRef) / pRef : 0;
  out[5] = sign(positiveRadial, ray.position.SignedTransverseLength());
  out[6] = sign(positiveRadial, angle);
  out[7] = e;
  out[8] = mass * e;
  out[9] = p;
  out[10] = BrhoFromEnergy(e, mass, q);
  out[11] = ErhoFromEnergy(e, mass, q) * 1e-6;
  out[12] = block.energyLoss;
  out[13] = block.range;
  out[15] = block.depositPerMm;
  out[16] = ray.time;
  out[17] = ray.pathLength;
  out[18] = BetaFromEnergy(e) * kSpeedOfLightCmNs;
  out[19] = 100 * v.GetZ();
  out[20] = 100 * v.GetX();
  out[21] = 100 * v.GetY();
  out[22] = 100 * v.SignedTransverseLength();
  out[23] = mass;
  out[24] = a;
  out[25] = z;
  out[26] = a - z;
  out[27] = q;
  out[28] = z - q;
  out[29] = static_cast<double>(a) / q;
  out[30] = a - 2 * q;
  out[31] = a - 3 * q;
}

RayFileValues RayFileValuesOf(const RayQuantities& quantities, int mechanism, double crossSection,
                              int spatialUnit, int outputMode) {
  RayFileValues out{};
  // Fields 0 to 11 and 18 to 31 keep their index, while 12 to 17 are assigned below. Quantities 14
  // and 15 are not carried over, and field 32 stays 0.
  for (int i = 0; i < 12; ++i) out[i] = quantities[i];
  for (int i = 18; i < kRayQuantityCount; ++i) out[i] = quantities[i];
  out[12] = quantities[17];
  out[13] = quantities[16];
  out[14] = quantities[12];
  out[15] = quantities[13];
  out[16] = mechanism;
  out[17] = crossSection;
  out[9] *= 0.001;
  if (spatialUnit == 1)
    for (int i : {0, 2, 5, 15}) out[i] *= 0.1;
  const auto reverse = [&](int i, int j) {
    out[i] = -out[i];
    out[j] = -out[j];
  };
  if (outputMode == 2) reverse(0, 3);
  if (outputMode == 3) reverse(1, 3);
  return out;
}

}  // namespace zefa
