/*
 * Carries a ray through a layer of matter and samples ranges and emission angles for it.
 * TraverseLayer cuts the layer into sub-steps and passes each to TraverseStep, which updates
 * energy, velocity and position; between sub-steps it draws for a reaction, and after the last it
 * applies the straggling that belongs to the whole layer. The result is the energy lost in MeV, or
 * a negative code when the ray ends. Energy is per mass unit and the length of the velocity is the
 * speed in m/ns, so the two have to be changed together. The emission angle sampler is separate:
 * it is built on first use and rescaled for other energies.
 */
#include "montecarlo/ray_in_matter.h"

#include <algorithm>
#include <cmath>

#include "matter/angular_straggling.h"
#include "matter/energy_loss_options.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "matter/straggling_shapes.h"
#include "foundation/compound.h"
#include "foundation/compound_atoms.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/random.h"
#include "numerics/distribution.h"
#include "numerics/momentum_angle_weight.h"
#include "reactions/compound_scattering.h"
#include "settings/point_count.h"

namespace zefa {
namespace {

constexpr double kSpeedOfLightMPerNs = 0.299792458;
constexpr double kMinimumSpeed = 1e-20;        // m/ns
constexpr double kRutherfordMaxAngle = 30.0;   // degrees
constexpr double kRutherfordStepFactor = 10.0;
constexpr int kAngleSamplerOrder = 3;

const ProgramOptions& Options() { return EnergyLossOptions(); }

// Per mg/cm2 along the path of the material: the length along the path (unit 6, mm) and
// the atoms per millibarn; both scale with the thickness.
struct PerMassThickness {
  double mm;
  double atoms;
};

PerMassThickness PerMassThicknessOf(const Compound& material) {
  // Effective mm and mg/cm2 share the path factor: mm per mg/cm2 = 0.01 / density (g/cm3).
  const double density = material.GetDensity() > 0 ? material.GetDensity() : 1.0;
  // A thickness of 1 mg/cm2 at 2 g/cm3 is 0.0005 cm, or 0.005 mm. A density that is not positive
  // counts as 1.
  return {0.01 / density, AtomsPerMillibarnPerMg(material)};
}

}  // namespace

double RaySpeed(double energy) { return BetaFromEnergy(energy) * kSpeedOfLightMPerNs; }

// The first limit exceeded, by length or by share of the range, sets the count: 5 mm that use 20%
// of the range give 10 steps, or 20 for the beam. A thickness of 0 or less gives one step.
int LayerSubStepCount(double thickness, double pathMm, double path, double range, bool beam) {
  if (!(thickness > 0)) return 1;
  const int base = beam ? 2 : 1;
  const double mm = std::fabs(pathMm);
  if (mm > 100 || path > 0.5 * range) return 50 * base;
  if (mm > 10 || path > 0.1 * range) return 10 * base;
  if (mm > 1 || path > 0.03 * range) return 3 * base;
  return base;
}

MC_Trans_Base::MC_Trans_Base() : angleSampler_(std::make_unique<distribution2P>(gDefaultBinCount)) {}

void MC_Trans_Base::SetEnergyAndSpeed(double e) {
  energy = e;
  velocity.SetLength(RaySpeed(e));
}

// Only the direction of the velocity matters, since the speed cancels. X and Y are in mm but Z is
// in m: 50 mm straight ahead adds 0.05 to Z. A negative length moves the ray back.
void MC_Trans_Base::MoveAlongVelocity(double mm) {
  const double speed = velocity.Length();
  if (!(speed > 0)) return;
  const double f = mm / speed;
  position.AddX(f * velocity.GetX());
  position.AddY(f * velocity.GetY());
  position.AddZ(0.001 * f * velocity.GetZ());
}

double MC_Trans_Base::TraverseLayer(const Celement& ion, const Compound& material, double thickness,
                                    bool beam, bool record) {
  if (thickness == 0) return 0;
  const double layerMm = thickness * PerMassThicknessOf(material).mm;
  const double e0 = energy;
  const double speed = velocity.Length();
  if (speed < kMinimumSpeed) return kRayNotMoving;

  const double range = SignedRange(ion, e0, material);
  const double cosine = velocity.GetZ() / speed;
  const int steps = LayerSubStepCount(thickness, layerMm / cosine, thickness / cosine, range, beam);
  const double step = thickness / steps;
  const ProgramOptions& o = Options();
  for (int i = 0; i < steps; ++i) {
    const double energyBefore = energy;
    const double pathBefore = pathLength;
    const int result = TraverseStep(ion, material, step, steps, beam, record);
    if (result < 0) return result;
    if (o.McLossReaction && step > 0 && !SurvivesReactions(ion, material, step, energyBefore)) {
      const double d = pathLength - pathBefore;
      // The reaction point is drawn evenly along the sub-step. With u = 0.25 and d = 0.004 m, the
      // path length keeps 0.001 m and Z goes back by 0.003 m. With record off d is 0 and neither
      // changes.
      const double u = Random();
      pathLength = pathBefore + u * d;
      position.AddZ(-(1 - u) * d);
      return kRayReacted;
    }
  }

  const bool straggle = o.McStragEne && thickness > 0;
  // This shape is sampled once for the whole path, with the width taken from the entry energy; the
  // sub-steps add no energy straggling of their own then.
  if (straggle && o.EnerStragShape == kAsymmetricPerLayer) {
    const double path = thickness / cosine;
    const double sigma = EnergyStragglingOfPath(ion, material, e0, path, ResidualEnergy(ion, e0, material, path));
    const double e = SampleLandauStraggling(energy, sigma);
    if (e <= 0)
      energy = 0;
    else
      SetEnergyAndSpeed(e);
  }
  // A sample can lie above the entry energy; the cap keeps the loss of a positive layer from
  // turning negative.
  if (straggle && energy > e0) SetEnergyAndSpeed(e0);
  if (velocity.GetZ() <= 0) return kRayTurnedAfterLayer;

  // From 100 to 98 MeV/u at mass 40 the loss is 80 MeV. In a layer of negative thickness the ray
  // gains energy, and the sign is turned so that the gain is returned as a positive number.
  double dE = (e0 - energy) * ion.GetNuclearMass();
  if (layerMm < 0) dE = -dE;
  if (dE < 0) return kRayGainedEnergy;
  return dE;
}

// Returns 1, or a negative code when the ray ends. The ray moves in its entry direction first and
// is deflected afterwards, so a kick affects only the steps that follow. Widths are taken at the
// entry energy.
int MC_Trans_Base::TraverseStep(const Celement& ion, const Compound& layer, double t, int steps, bool beam,
                                bool record) {
  const double mmPerMg = PerMassThicknessOf(layer).mm;
  const double tMm = t * mmPerMg;
  if (velocity.GetZ() <= 0) return kRayTurnedBeforeStep;
  const double speedIn = velocity.Length();
  const double cosine = velocity.GetZ() / speedIn;
  const double pathMm = tMm / cosine;
  const double path = t / cosine;
  const ProgramOptions& o = Options();
  const bool matter = t > 0;

  const double e0 = energy;
  const double exit = ResidualEnergy(ion, e0, layer, path);
  double e1 = exit;
  if (e1 <= 0) {
    // The ray stops inside the step, so it advances by its remaining range instead of the full
    // path; time and path length are left as they were.
    MoveAlongVelocity(SignedRange(ion, e0, layer) * mmPerMg);
    energy = 0;
    return kRayStopped;
  }

  // A negative angle means that none has been drawn yet; the multiple scattering below then
  // supplies one.
  double scatterAngle = -1;
  if (beam && o.PrimaryBeamScatter && o.McStragAng && matter) {
    RuthDistr rutherford(ion, e0, layer, path, kRutherfordMaxAngle, kRutherfordStepFactor);
    if (rutherford.GetStatus() > 0) {
      rutherford.PrepareSampler(gDefaultBinCount);
      double scattered = 0;
      scatterAngle = rutherford.SampleAngle(scattered);
      // The energy after the scatter comes from SampleAngle, and the ray then loses energy over
      // half of the step's path.
      e1 = ResidualEnergy(ion, scattered, layer, path / 2);
      if (e1 <= 0) {
        energy = 0;
        return kRayStoppedAfterScatter;
      }
    }
  }

  if (o.McStragEne && o.EnerStragShape == kGaussianPerStep && matter) {
    const double sigma = EnergyStragglingOfPath(ion, layer, e0, path, exit);
    energy = RandomNormal(e1, sigma);
    if (energy <= 0) {
      energy = 0;
      return kRayStraggledToZero;
    }
  } else {
    energy = e1;
    if (energy <= 0) {
      energy = 0;
      return kRayNoEnergyLeft;
    }
  }

  const double speedOut = RaySpeed(energy);
  velocity.SetLength(speedOut);
  if (record) {
    // Metres divided by the mean of entry and exit speed in m/ns give ns.
    time += pathMm * 0.001 / ((speedIn + speedOut) / 2);
    pathLength += pathMm * 0.001;
  }
  MoveAlongVelocity(pathMm);

  if (o.McStragLat && matter) {
    const double sigma = LateralStraggling(ion, e0, layer, path, kMethodFromOptions);
    const double dy = RandomNormal(0, sigma);
    const double dx = RandomNormal(0, sigma);
    position.AddX(dx);
    position.AddY(dy);
  }
  if (o.McStragAng && matter) {
    // Each of the layer's sub-steps carries 1/steps of the variance of the whole path.
    if (scatterAngle < 0) {
      const double sigma =
          AngularStragglingAtEnergy(ion, e0, layer, path * steps, kMethodFromOptions) /
          std::sqrt(steps);
      // The factor sqrt(2) turns the width in one plane into that of the polar angle: with a
      // random azimuth, half of the variance falls on each plane. The factor 0.001 converts mrad
      // to radians. For 4 steps and a layer width of 6 mrad, sigma is 3 mrad per step, and four
      // such steps add up in quadrature to 6.
      scatterAngle = std::fabs(RandomNormal(0, std::sqrt(2.0) * sigma * 0.001));
    }
    KickRandomAzimuth(scatterAngle);
  }
  return 1;
}

double MC_Trans_Base::EnergyStragglingOfPath(const Celement& ion, const Compound& material, double e0, double path,
                                             double exit) {
  // The integrated method works from the entry and exit energies; the others use the path.
  if (Options().EnerStragMethod == kStragglingIntegrated) return energyStraggling_.Sigma(ion, material, e0, exit);
  return EnergyStraggling(ion, e0, material, path, kMethodFromOptions, kMethodFromOptions);
}

// Turns the velocity by theta away from its direction, towards azimuth phi, and keeps the speed,
// which it returns. Angles are in radians. For a ray along Z, phi = 0 points to +X and 90 degrees
// to +Y.
double MC_Trans_Base::Kick(double theta, double phi) {
  const double speed = velocity.Length();
  Vector3 a = Vector3::Cross(Vector3(0, 1, 0), velocity);
  // Along the Y axis the cross product vanishes, so X serves as the perpendicular.
  if (a.Length() < 1e-10) a = Vector3(1, 0, 0);
  Vector3 b = Vector3::Cross(velocity, a);
  Vector3 c = velocity;
  a.SetLength(1);
  b.SetLength(1);
  c.SetLength(1);
  const double dx = std::sin(theta) * std::cos(phi);
  const double dy = std::sin(theta) * std::sin(phi);
  const double dz = std::cos(theta);
  velocity.Set(dx * a.GetX() + dy * b.GetX() + dz * c.GetX(), dx * a.GetY() + dy * b.GetY() + dz * c.GetY(),
               dx * a.GetZ() + dy * b.GetZ() + dz * c.GetZ());
  velocity.SetLength(speed);
  return speed;
}

double MC_Trans_Base::KickRandomAzimuth(double theta) { return Kick(theta, RandomAzimuth()); }

bool MC_Trans_Base::SurvivesReactions(const Celement& ion, const Compound& layer, double t, double e) {
  double exponent = 0;
  if (e > 0 && ion.GetZ() >= 1 && t > 0) {
    const double exit = ResidualEnergy(ion, e, layer, t);
    // The difference of the two integrals covers only the energies passed in this step; an ion
    // that stops uses the whole integral. An exponent of 0.1 gives a survival chance of about 90%.
    const double integral = reactionCrossSections_.PathIntegral(ion, layer, e) -
                            (exit > 0 ? reactionCrossSections_.PathIntegral(ion, layer, exit) : 0);
    exponent = PerMassThicknessOf(layer).atoms * std::max(integral, 0.0);
  }
  return Random() < std::exp(-exponent);
}

double MC_Trans_Base::StraggledRange(const Celement& ion, const Compound& material) {
  double r = SignedRange(ion, energy, material);
  const ProgramOptions& o = Options();
  if (o.McStragEne) {
    const double sigma = RangeStraggling(ion, energy, material);
    if (o.EnerStragShape == kGaussianPerStep)
      r = RandomNormal(r, sigma);
    else
      r = 2 * r - SampleLandauStraggling(r, sigma);
    r = std::max(r, 0.0);
  }
  return r * PerMassThicknessOf(material).mm;
}

// The typical angle is the transverse width over a momentum that grows with the square root of the
// energy, so four times the energy halves it. A width of 0 counts as 1.
double EmissionAngleScale(const Celement& ion, double e, double transverse) {
  const double mass = ion.GetNuclearMass();
  const double b = transverse * transverse > 0 ? transverse * transverse : 1;
  return std::sqrt(b / (mass * kAtomicMassUnitMeV * mass * e));
}

void MC_Trans_Base::BuildAngleSampler(const Celement& ion, double e, double longitudinal,
                                      double transverse) {
  const double mass = ion.GetNuclearMass();
  const auto weight = [&](double t) {
    return MomentumAngleWeight(mass, longitudinal * longitudinal, transverse * transverse, mass * e, t);
  };
  samplerAngleScale_ = EmissionAngleScale(ion, e, transverse);
  double wMax = weight(0.001);
  double upper = 0.001;
  // Scans outwards in steps of 0.01 rad for the first angle whose weight falls below 0.1% of the
  // largest so far; the table ends there, so its bins cover the angles that matter.
  for (int k = 10; k <= 4000; k += 10) {
    const double w = weight(0.001 * k);
    wMax = std::max(wMax, w);
    if (w < 0.001 * wMax) {
      upper = 0.001 * k;
      break;
    }
  }
  distribution source(0.0001, upper, gDefaultBinCount);
  for (int i = 0; i <= source.GetN(); ++i) {
    const double t = source.GetX(i);
    // The factor sin(t) is the solid angle of the ring at t, which turns a weight per direction
    // into one per polar angle.
    source.SetValue(i, weight(t) * std::sin(t));
  }
  angleSampler_->Build(0, upper, kAngleSamplerOrder, false, source);
}

double MC_Trans_Base::SampleAngle(const Celement& ion, double e, bool reuse) {
  if (!(samplerAngleScale_ > 0)) BuildAngleSampler(ion, e, longitudinalWidth, transverseWidth);
  const double theta = angleSampler_->Sample();
  // One table serves other energies by stretching the drawn angle: at four times the energy it was
  // built for, 0.02 rad becomes 0.01. With reuse the angle is returned as drawn.
  return reuse ? theta : theta * EmissionAngleScale(ion, e, transverseWidth) / samplerAngleScale_;
}

}  // namespace zefa
