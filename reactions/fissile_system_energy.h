#pragma once
// The velocity of the system that breaks up in the kinematic mechanisms, as the
// energy per nucleon (MeV/u) of a beam of the same velocity.

namespace zefa {

// Projectile over compound-nucleus mass of the fusion compound; 1 without one.
double FusionMassRatio();

// Energy per nucleon of the system that breaks up, for a beam of this energy:
// the fusion compound's velocity for fusion-fission (2), the region's fissile
// nucleus for abrasion-fission (4 to 6) when the "Velocity" option is on, the
// beam's own otherwise.
double FissileSystemEnergy(int mechanism, double beamEnergy);

}  // namespace zefa
