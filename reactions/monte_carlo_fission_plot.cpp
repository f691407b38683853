/*
 * Simulates two-body fission events one at a time and returns each product as a point in the
 * chosen pair of plot quantities. The constructor fills a private copy of the kinematics, then
 * derives axis ranges and straggling tables from it. After that NextEvent draws an event through
 * the fragment, evaluates it, and reuses it for the partner. The kinematics object is shared
 * working state: its excitation, energy and angle are rewritten for every event, so the order of
 * the calls matters. A result of 1 means a product was accepted; other codes say where it was
 * lost.
 */
#include "reactions/monte_carlo_fission_plot.h"

#include <algorithm>
#include <cmath>

#include "matter/angular_straggling.h"
#include "matter/energy_loss_options.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "matter/straggling_shapes.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/random.h"

namespace zefa {
namespace {

constexpr double kC = kSpeedOfLightCmNs;  // cm/ns
constexpr double kHalfPi = 1.570796326794895;
constexpr double kLowestEnergy = 1e-5;  // MeV/u, lower end of the energy axis
// Stops a jittered acceptance from reaching zero or below, since the half-widths are divisors in
// the ellipse test.
constexpr double kSmallestHalfWidth = 0.01;  // mrad
constexpr int kMoyalShape = 1;               // option "EnergyStragShape"
constexpr int kCmSamplerOrder = 3;

// The position in this list is the quantity's number. The range arrays in ComputeRanges and the
// values in Evaluate follow the same order and must change with it.
const char* const kTitles[kMonteCarloQuantityCount] = {
    "Vx [Lab-cm/ns]", "Vz [Lab-cm/ns]", "Vxy [Lab-cm/ns]", "bad",          "Ax [Lab-mrad]",   "Ay [Lab-mrad]",
    "A [Lab-mrad]",   "E [Lab-MeV/u]",  "Vx [CMS-cm/ns]",  "Vz [CMS-cm/ns]", "Vxy [CMS-cm/ns]", "Ax [CMS-deg]",
    "Ay [CMS-deg]",   "phi [deg]",      "A [CMS-deg]",     "Brho [T*m]",
};

// Quantity numbers for the x and y axes of each plot kind: {7, 6} plots the laboratory energy
// along x and the laboratory angle along y.
const std::array<int, 2> kKinds[kMonteCarloPlotKindCount] = {
    {1, 0}, {1, 2}, {1, 4}, {1, 5},  {7, 6},  {7, 4},  {7, 5},  {1, 13},
    {15, 6}, {15, 4}, {15, 5}, {4, 5}, {9, 8}, {9, 10}, {11, 12}, {14, 13},
};

int ClampKind(int kind) { return std::clamp(kind, 0, kMonteCarloPlotKindCount - 1); }

// One energy with the straggling of the given width: Moyal-shaped when the option
// asks for it, else Gaussian.
double Straggle(double mean, double width) {
  if (EnergyLossOptions().EnerStragShape == kMoyalShape) return SampleLandauStraggling(mean, width);
  return RandomGauss(mean, width);
}

double Velocity(double energy) { return BetaFromEnergy(energy) * kC; }

}  // namespace

const char* MonteCarloQuantityTitle(int quantity) {
  return kTitles[std::clamp(quantity, 0, kMonteCarloQuantityCount - 1)];
}

std::array<int, 2> MonteCarloPlotKindQuantities(int kind) { return kKinds[ClampKind(kind)]; }

MonteCarloFissionPlot::MonteCarloFissionPlot(const ReactionCinematiqueDistribution& kinematics,
                                             const FissionKinematicsMCSettings& settings, double beamEnergy,
                                             distribution* cmAngles, bool flag)
    : kinematics_(std::make_unique<ReactionCinematiqueDistribution>(kinematics)),
      settings_(settings),
      plotKind_(ClampKind(settings.plotKind)),
      flag_(flag),
      beamEnergy_(beamEnergy) {
  // Without a given angular distribution no sampler is made, and DrawEvent falls back to isotropic
  // emission.
  if (cmAngles != nullptr) {
    cmSampler_ = std::make_unique<distribution2P>(cmAngles->GetN(), cmAngles->LowX(), cmAngles->HighX(),
                                                  kCmSamplerOrder, false, *cmAngles);
  }
  // Reaction points inside the target are sampled only together with the acceptances; later code
  // relies on depth implying them.
  if (settings_.applyAcceptances != 1) settings_.sampleReactionPoint = 0;
  kinematics_->Fill(beamEnergy_);
  // Saved here because each event overwrites the excitations in the kinematics; drawing around
  // these copies keeps successive events from drifting.
  settings_.fragmentExcitation = kinematics_->ejectile.GetExcitation();
  settings_.partnerExcitation = kinematics_->residue.GetExcitation();
  // Needs the energy distributions and largest angles, so it comes after Fill.
  ComputeRanges();
  BuildStragglingTables();
  const std::array<int, 2> axes = MonteCarloPlotKindQuantities(plotKind_);
  QuantityRange(axes[0], xMin, xMax);
  QuantityRange(axes[1], yMin, yMax);
  ready_ = true;
}

// True only when there is a material with positive thickness, which is why code behind this test
// may dereference the material and the straggling tables.
bool MonteCarloFissionPlot::SamplesReactionPoint() const {
  return settings_.sampleReactionPoint == 1 && TargetThickness() > 0;
}

const Celement& MonteCarloFissionPlot::ProductNucleus(bool partner) const {
  const ReactionCinematiqueDistribution& k = *kinematics_;
  const std::unique_ptr<Celement>& final = partner ? k.residueFinal : k.ejectileFinal;
  // The final nucleus, when there is one, replaces the primary one for energy loss and rigidity;
  // angles and energies still come from the primary product.
  if (settings_.applyAcceptances == 1 && final) return *final;
  return partner ? static_cast<const Celement&>(k.residue) : static_cast<const Celement&>(k.ejectile);
}

// The beam over the depths of the target around its energy; each product over
// paths up to three target thicknesses and over the energies it is made with.
void MonteCarloFissionPlot::BuildStragglingTables() {
  // The tables stay null without reaction-point sampling, and their users test the same condition.
  if (!SamplesReactionPoint()) return;
  ReactionCinematiqueDistribution& k = *kinematics_;
  const Compound& target = *k.material;
  const double t = TargetThickness();
  const double spread = 5.0 * settings_.beamEnergySpread;
  const double lowBeam = std::max(beamEnergy_ - spread, 1e-5), highBeam = beamEnergy_ + spread;
  beamStraggling_ = std::make_unique<LayerStragglingTable>(k.projectile, target, lowBeam, highBeam, t);
  // The product energies were made at the nominal beam energy, so they are scaled by the extreme
  // beam energies over it. A beam of 100 that leaves the target at 80 gives 0.8, and a lowest
  // product energy of 60 starts the table at 0.9 x 60 x 0.8 = 43.2.
  const double slowest = ResidualEnergy(k.projectile, lowBeam, target, t) / beamEnergy_;
  const double fastest = highBeam / beamEnergy_;
  for (int partner = 0; partner < 2; ++partner) {
    distribution& energies = partner ? *k.resEnergies : *k.fragEnergies;
    productStraggling_[partner] = std::make_unique<LayerStragglingTable>(
        ProductNucleus(partner == 1), target, 0.9 * energies.MinValue() * slowest,
        1.1 * energies.MaxValue() * fastest, 3.0 * t);
  }
}

double MonteCarloFissionPlot::TargetThickness() const {
  return kinematics_->material ? kinematics_->material->GetEffectiveMassThickness() : 0.0;
}

void MonteCarloFissionPlot::QuantityRange(int quantity, double& low, double& high) const {
  quantity = std::clamp(quantity, 0, kMonteCarloQuantityCount - 1);
  low = low_[quantity];
  high = high_[quantity];
}

void MonteCarloFissionPlot::ComputeRanges() {
  ReactionCinematiqueDistribution& k = *kinematics_;
  const bool depth = SamplesReactionPoint();
  // Largest angle in mrad with 5 % to spare, plus three beam spreads: 10 degrees are 174.5 mrad,
  // which gives 183.3 before the spreads.
  double q = 1.05 * std::max(k.maxFragAngle, k.maxResAngle) * kDegToRadPrecise * 1000.0 +
             3.0 * std::max(settings_.beamSpreadX, settings_.beamSpreadY);
  // With sampled depths the energy loss is followed explicitly, so the target's resolution must
  // not be counted as well.
  const double resolution = depth ? 0.0 : settings_.targetResolution;
  const double margin = 3.0 * std::hypot(settings_.beamEnergySpread, resolution);
  double lo = std::max(kLowestEnergy, 0.95 * k.fragEnergies->MinValue() - margin);
  double hi = 1.05 * k.fragEnergies->MaxValue() + margin;
  if (depth) {
    const Compound& target = *k.material;
    const double t = TargetThickness();
    const double straggling = EnergyStraggling(k.ejectile, beamEnergy_, target, t, -1, -1);
    // The extremes are a reaction at the exit, where the projectile crosses the whole target, and
    // one at the entrance, where the fragment does. The range spans both, widened by straggling.
    const double loParent = ResidualEnergy(k.projectile, lo, target, t);
    const double loFragment = ResidualEnergy(k.ejectile, lo, target, t);
    const double hiParent = ResidualEnergy(k.projectile, hi, target, t);
    const double hiFragment = ResidualEnergy(k.ejectile, hi, target, t);
    lo = std::max(kLowestEnergy, std::min(loParent, loFragment) - 2.0 * straggling);
    hi = std::max(hiParent, hiFragment) + 2.0 * straggling;
    q += 5.0 * AngularStraggling(k.ejectile, beamEnergy_, target, t, -1);
  }
  const double vmin = Velocity(lo), vmax = Velocity(hi);
  // Capped at 90 degrees, beyond which the sine would fall and make the range too small.
  const double vt = vmax * std::sin(std::min(q / 1000.0, kHalfPi));
  const double beta = vmax / kC;
  // Bounds the transverse velocity in the centre of mass by taking the fastest product also as the
  // frame's velocity; the floor avoids a division by zero.
  const double w = vt / (GammaFromEnergy(hi) * std::max(1e-50, 1.0 - beta * beta));
  const double mass = k.projectile.GetNuclearMass(), charge = k.projectile.GetZAsDouble();
  // The angle limits of 95 and 185 degrees leave room beyond the values of 90 and 180 that can
  // occur.
  const std::array<double, kMonteCarloQuantityCount> low = {
      -vt, q / 1000.0 > kHalfPi ? -(vmin + vmax) / 2 : vmin, 0, -q, -q, -q, 0, lo, -w, -w, 0, -95, -95, 0, 0,
      BrhoFromEnergy(lo, mass, charge)};
  const std::array<double, kMonteCarloQuantityCount> high = {
      vt, vmax, vt, q, q, q, q, hi, w, w, w, 95, 95, 360, 185, BrhoFromEnergy(hi, mass, charge)};
  low_ = low;
  high_ = high;
}

MonteCarloFissionPlot::Event MonteCarloFissionPlot::DrawEvent() {
  Event event;
  // A uniform cosine gives isotropic emission: a random number of 0.5 gives 90 degrees and 0.75
  // gives 60.
  event.thetaCm = cmSampler_ ? cmSampler_->Sample() : std::acos(2.0 * Random() - 1.0) * kRadToDegPrecise;
  event.phi = kTwoPi * Random();
  event.energy = beamEnergy_;
  const bool depth = SamplesReactionPoint();
  if (settings_.beamEnergySpread > 0 || depth) {
    event.energy = RandomGauss(beamEnergy_, settings_.beamEnergySpread);
    // An entrance energy that is not positive skips the target and is rejected by the common test
    // below.
    if (depth && event.energy > 0) {
      const Celement& beam = kinematics_->projectile;
      const Compound& target = *kinematics_->material;
      const double entrance = event.energy;
      event.depth = Random() * TargetThickness();
      const double left = ResidualEnergy(beam, entrance, target, event.depth);
      // Written as a negated comparison so that a NaN is rejected too, as in the other energy
      // tests here.
      if (!(left > 0)) {
        event.code = kMcBeamStops;
        return event;
      }
      double energyWidth = 0;
      // The angular width is kept in the event, so both products are smeared with the straggling
      // of the same beam particle.
      beamStraggling_->Widths(entrance, event.depth, energyWidth, event.beamStraggling);
      event.energy = Straggle(left, energyWidth);
    }
    if (!(event.energy > 0)) {
      event.code = kMcBeamEnergyLost;
      return event;
    }
  }
  SetExcitations();
  ReactionCinematiqueDistribution& k = *kinematics_;
  k.SetEnergy(event.energy);
  // The longitudinal velocities of both products emitted at 90 degrees in the centre of mass.
  k.SetCmAngle(90.0);
  for (int partner = 0; partner < 2; ++partner) {
    const RelativElement& product = partner ? k.residue : k.ejectile;
    // Emission at 90 degrees has no longitudinal part in the centre of mass, so the longitudinal
    // laboratory velocity equals that of the frame itself. It serves as the reference in Evaluate.
    event.vref[partner] = static_cast<double>(product.beta * std::cos(product.angle * kDegToRadPrecise)) * kC;
  }
  return event;
}

// The event's excitations: a Gaussian draw around each positive stored one
// (not below 0) when "FisEXsigma" is positive; the stored values stay.
void MonteCarloFissionPlot::SetExcitations() {
  const double sigma = EnergyLossOptions().FisEXsigma;
  if (!(sigma > 0)) return;
  ReactionCinematiqueDistribution& k = *kinematics_;
  auto draw = [sigma](double stored, RelativElement& lab, RelativElement& cm) {
    if (!(stored > 0)) return;
    // The same value goes to the laboratory and centre-of-mass copies, which must describe one
    // nucleus. A stored excitation of 0 is not smeared.
    const double excitation = std::max(0.0, RandomGauss(stored, sigma));
    lab.SetKineticEnergy(excitation);
    cm.SetKineticEnergy(excitation);
  };
  draw(settings_.fragmentExcitation, k.ejectile, k.ejectileCm);
  draw(settings_.partnerExcitation, k.residue, k.residueCm);
}

// Returns the number of accepted products, 0 to 2, or kMcPartnerMissing. Coordinates of a product
// that was not accepted are set to kAbsentValue.
int MonteCarloFissionPlot::NextEvent(double& x1, double& y1, double& x2, double& y2) {
  x1 = y1 = x2 = y2 = kAbsentValue;
  int accepted = 0;
  // The fragment must come first, because this call draws the event that the partner shares.
  if (SampleProduct(x1, y1, false) == 1) {
    ++accepted;
    ++acceptedFragments_;
  } else {
    x1 = y1 = kAbsentValue;
  }
  if (settings_.samplePartner) {
    if (SampleProduct(x2, y2, true) == 1) {
      ++accepted;
      ++acceptedPartners_;
    } else {
      x2 = y2 = kAbsentValue;
    }
    // Leaves before positiveEvents_ is raised, though the product counters already include the one
    // that passed, and its coordinates stay set.
    if (settings_.bothMustPass && accepted < 2) return kMcPartnerMissing;
  }
  if (accepted > 0) ++positiveEvents_;
  return accepted;
}

int MonteCarloFissionPlot::SampleProduct(double& x, double& y, bool partner) {
  if (!ready_) {
    x = y = 0;
    return kMcNotReady;
  }
  // A partner call reuses the stored event, so both products belong to the same decay; an event
  // that failed while being drawn returns its code for both.
  if (!partner) event_ = DrawEvent();
  if (event_.code != 1) return event_.code;
  return Evaluate(event_, partner, x, y);
}

int MonteCarloFissionPlot::Evaluate(const Event& event, bool partner, double& x, double& y) {
  ReactionCinematiqueDistribution& k = *kinematics_;
  // The partner flies opposite in azimuth: phi = 5 becomes 5 + 3.14 - 6.28 = 1.86.
  const double phi = partner ? std::fmod(event.phi + kPi, kTwoPi) : event.phi;
  const RelativElement& product = partner ? k.residue : k.ejectile;
  const double vref = event.vref[partner ? 1 : 0];
  // Must precede the reads of the product's angle and energy: product refers into the kinematics,
  // which still stands at the angle of the previous call.
  k.SetCmAngle(event.thetaCm);
  const double thetaDeg = static_cast<double>(product.angle);
  const double theta = thetaDeg * kDegToRadPrecise;
  const bool depth = SamplesReactionPoint();
  // A backward product does not leave through the far side, and its cosine would make the path
  // below infinite or negative.
  if (depth && thetaDeg >= 90.0) return kMcBackward;
  // Projects the polar angle on the horizontal plane; the tangents are the slopes, and the factor
  // 1000 turns rad into mrad.
  const double thetaX = std::atan(std::tan(theta) * std::cos(phi)) * 1000.0;
  const double thetaY = std::atan(std::tan(theta) * std::sin(phi)) * 1000.0;

  const bool apply = settings_.applyAcceptances == 1;
  const Celement& nucleus = ProductNucleus(partner);
  double energy = static_cast<double>(product.energyPerMass);
  double sx = 0, sy = 0;
  if (apply) {
    sx = std::hypot(settings_.beamSpreadX, settings_.angularResolution);
    sy = std::hypot(settings_.beamSpreadY, settings_.angularResolution);
  }
  if (depth) {
    const Compound& target = *k.material;
    // The rest of the target along the slanted track: thickness 100, depth 40 and an angle of 60
    // degrees give 60 / 0.5 = 120.
    const double path = (TargetThickness() - event.depth) / std::cos(theta);
    double energyWidth = 0, straggling = 0;
    // The widths belong to the energy at the reaction point, so they are looked up before energy
    // is replaced by what is left behind the target.
    productStraggling_[partner ? 1 : 0]->Widths(energy, path, energyWidth, straggling);
    sx = std::sqrt(sx * sx + event.beamStraggling * event.beamStraggling + straggling * straggling);
    sy = std::sqrt(sy * sy + event.beamStraggling * event.beamStraggling + straggling * straggling);
    energy = ResidualEnergy(nucleus, energy, target, path);
    if (!(energy > 0)) return kMcProductStops;
    // Resolution is applied before straggling, each with its own test, so that the return code
    // tells which of them lost the product.
    energy = RandomGauss(energy, settings_.energyResolution);
    if (!(energy > 0)) return kMcEnergyResolutionLost;
    energy = Straggle(energy, energyWidth);
    if (!(energy > 0)) return kMcProductStragglingLost;
  } else if (apply) {
    // Without a sampled depth, the target's resolution stands for the spread that the target adds.
    energy = RandomGauss(energy, std::hypot(settings_.targetResolution, settings_.energyResolution));
    if (!(energy > 0)) return kMcEnergyResolutionLost;
  }

  const double ax = RandomGauss(thetaX, sx), ay = RandomGauss(thetaY, sy);
  // Drawn separately from ax and ay, so a smeared polar angle need not match the two smeared
  // projections; the acceptance tests use the projections.
  const double a = RandomGauss(theta * 1000.0, std::hypot(sx, sy));
  if (apply) {
    // The half-width is drawn anew for each product, which blurs the edge of the acceptance.
    const double H = std::max(kSmallestHalfWidth, RandomGauss(settings_.horizontalAcceptance, settings_.horizontalJitter));
    const double V = std::max(kSmallestHalfWidth, RandomGauss(settings_.verticalAcceptance, settings_.verticalJitter));
    // The shape decides about the corners: with H = V = 10, a product at ax = ay = 8 passes the
    // rectangle, but the ellipse gives 0.64 + 0.64 = 1.28 and rejects it.
    if (settings_.rectangularAcceptance == 1) {
      if (std::fabs(ax) > H) return kMcOutsideHorizontal;
      if (std::fabs(ay) > V) return kMcOutsideVertical;
    } else if ((ax / H) * (ax / H) + (ay / V) * (ay / V) > 1) {
      return kMcOutsideEllipse;
    }
    if (!InsideRigidityWindow(nucleus, energy)) return kMcOutsideRigidity;
  }

  // The velocity comes from the smeared energy, while its components below use the unsmeared
  // angles.
  const double v = Velocity(energy), gamma = GammaFromEnergy(energy);
  const double vz = v * std::cos(theta);
  // The denominator of the relativistic velocity addition for a frame moving at vref along the
  // beam, floored so that it cannot be zero.
  const double L = 1.0 / std::max(1e-50, 1.0 - vz * vref / (kC * kC));
  // The products are back to back in the centre of mass: a fragment at 120 degrees has its partner
  // at 60.
  const double ownCm = (partner ? 180.0 - event.thetaCm : event.thetaCm) * kDegToRadPrecise;
  const double q[kMonteCarloQuantityCount] = {
      v * std::sin(theta) * std::cos(phi),
      vz,
      v * std::sin(theta),
      phi * 1000.0,
      ax,
      ay,
      a,
      energy,
      v * std::sin(theta) * std::cos(phi) / gamma * L,
      (vz - vref) * L,
      v * std::sin(theta) / gamma * L,
      std::atan(std::tan(ownCm) * std::cos(phi)) * kRadToDegPrecise,
      std::atan(std::tan(ownCm) * std::sin(phi)) * kRadToDegPrecise,
      phi * kRadToDegPrecise,
      event.thetaCm,
      ProductRigidity(nucleus, energy),
  };
  const std::array<int, 2> axes = MonteCarloPlotKindQuantities(plotKind_);
  x = q[axes[0]];
  y = q[axes[1]];
  return 1;
}

double MonteCarloFissionPlot::ProductRigidity(const Celement& nucleus, double energy) const {
  // The charge is Z itself, so the product counts as fully stripped.
  return BrhoFromEnergy(energy, nucleus.GetNuclearMass(), nucleus.GetZAsDouble());
}

// No window for a centre not above 0; above 100 % the lower limit is 0.
bool MonteCarloFissionPlot::InsideRigidityWindow(const Celement& nucleus, double energy) const {
  if (!(settings_.rigidityCentre > 0)) return true;
  const double mass = nucleus.GetNuclearMass(), charge = nucleus.GetZAsDouble();
  const double fraction = settings_.rigidityWindow / 100.0;
  // Turns the rigidity limits into energies of this nucleus, which can be compared directly: a
  // centre of 4 T*m with a window of 10 % runs from 3.6 to 4.4 T*m. Both ends belong to the
  // window.
  const double lower = fraction >= 1 ? 0.0 : EnergyFromBrho(settings_.rigidityCentre * (1 - fraction), mass, charge);
  const double upper = EnergyFromBrho(settings_.rigidityCentre * (1 + fraction), mass, charge);
  return energy >= lower && energy <= upper;
}

}  // namespace zefa
