#pragma once
// The velocity of a full-fusion product relative to the beam.

namespace zefa {

class Celement;
class Compound;

// Fusion-residue and fusion-fission production.
bool IsFusionMechanism(int mechanism);

// The projectile's share of the projectile-plus-target mass, the target being
// the material's fusion component under the fusion mechanisms and its first
// component otherwise; 1 under the main mechanisms 3 to 7, whose products keep
// the beam's velocity.
double FullFusionVelocityRatio(const Celement& projectile, Compound& material);

}  // namespace zefa
