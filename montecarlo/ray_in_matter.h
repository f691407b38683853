#pragma once
// MC_Trans_Base: the state of one Monte Carlo ray (energy, time, path length, position and
// velocity) and its passage through layers of matter: energy loss, energy, lateral and
// angular straggling, single Rutherford scattering of the primary beam, nuclear reactions
// that remove the ray, and turns of its direction. Positions: x and y in mm, z in m along
// the optical axis; velocities in m/ns; energies in MeV/u; thicknesses in mg/cm2 along the
// path. The run objects derive from it and reuse one state for every event.

#include <memory>

#include "beamline/vector3.h"
#include "montecarlo/energy_straggling_table.h"
#include "montecarlo/reaction_cross_section_table.h"
#include "numerics/random_sampler.h"

namespace zefa {

class Celement;
class Compound;

// Results of TraverseLayer and TraverseStep that end the ray's passage through a layer.
enum RayInMatterCode : int {
  kRayNotMoving = -776,         // velocity shorter than 1e-20 m/ns
  kRayTurnedBeforeStep = -374,  // v_z <= 0 at the start of a sub-step
  kRayStopped = -2,             // stopped in a sub-step, moved on by its remaining range
  kRayStoppedAfterScatter = -78,
  kRayNoEnergyLeft = -101,      // energy after the sub-step <= 0
  kRayStraggledToZero = -102,   // the same after the Gaussian energy straggling
  kRayReacted = -777,           // nuclear reaction inside the layer
  kRayTurnedAfterLayer = -377,  // v_z <= 0 after the layer
  kRayGainedEnergy = -378,      // negative energy loss over the layer
  kRayNoSampler = -102,         // HasSampler without a sampler
};

// Option "EnergyStragShape".
inline constexpr int kGaussianPerStep = 0;
inline constexpr int kAsymmetricPerLayer = 1;

// Speed (m/ns) of an ion of E MeV/u.
double RaySpeed(double energy);

// Sub-steps of a layer of `thickness` whose path is pathMm mm and path mg/cm2 long, for an
// ion of range `range` mg/cm2: 1 for a thickness that is not positive, else 1, 3, 10 or 50
// by the path, doubled with the beam flag.
int LayerSubStepCount(double thickness, double pathMm, double path, double range, bool beam);

// Width (rad) of the emission angles of a product of E MeV/u with transverse momentum width
// `transverse` (MeV/c): the angles' distribution is this width times one shape as long as
// the angles stay small (their square and the longitudinal term below 1e-3 of the width).
double EmissionAngleScale(const Celement& ion, double energy, double transverse);

class MC_Trans_Base {
 public:
  MC_Trans_Base();

  // Moves the ray through one layer; the energy lost in MeV (>= 0), 0 for a zero
  // thickness, or a RayInMatterCode. The beam flag doubles the sub-steps and selects
  // Rutherford scattering with "Prim.beam scatter"; the record flag lets the sub-steps
  // add to the time and path length.
  double TraverseLayer(const Celement& ion, const Compound& material, double thickness, bool beam,
                       bool record);
  // One of the `steps` sub-steps of a layer, t mg/cm2 of the material; 1 or a code.
  int TraverseStep(const Celement& ion, const Compound& material, double t, int steps, bool beam, bool record);

  // Turns the velocity by theta about its own direction at azimuth phi (rad); returns |v|.
  double Kick(double theta, double phi);
  double KickRandomAzimuth(double theta);

  // Survival of the nuclear reactions in t mg/cm2 of the material entered at E.
  bool SurvivesReactions(const Celement& ion, const Compound& material, double t, double energy);
  // Range at the current energy (mm along the path), straggled with "strag_ene".
  double StraggledRange(const Celement& ion, const Compound& material);

  // Emission-angle sampler of a reaction product of E MeV/u with the momentum widths
  // (MeV/c) along and across the beam.
  void BuildAngleSampler(const Celement& ion, double energy, double longitudinal, double transverse);
  // One emission angle (rad) from the built sampler (built from the ray's widths when there
  // is none); unless reuse, scaled from the built widths and energy to the ray's by
  // EmissionAngleScale.
  double SampleAngle(const Celement& ion, double energy, bool reuse);
  int HasSampler() const { return angleSampler_ ? 1 : kRayNoSampler; }

  // Sets the energy and renews the velocity's length from it.
  void SetEnergyAndSpeed(double energy);

  double longitudinalWidth = 0;  // MeV/c
  double transverseWidth = 0;    // MeV/c
  double energy = 0;             // MeV/u; 0 once stopped
  double time = 0;               // ns
  double pathLength = 0;         // m
  Vector3 position;
  Vector3 velocity;

 private:
  // Moves the position by `mm` millimetres along the direction of motion.
  void MoveAlongVelocity(double mm);
  // Energy straggling (MeV/u) of `path` mg/cm2 entered at E0 and left at `exit` MeV/u, under
  // the options; the integrated method reads it from the table.
  double EnergyStragglingOfPath(const Celement& ion, const Compound& material, double e0, double path, double exit);

  std::unique_ptr<distribution2P> angleSampler_;
  double samplerAngleScale_ = 0;  // EmissionAngleScale of the built sampler; 0 before the first
  ReactionCrossSectionTable reactionCrossSections_;
  EnergyStragglingTable energyStraggling_;
};

}  // namespace zefa
