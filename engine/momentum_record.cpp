#include "engine/momentum_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "matter/angular_straggling.h"
#include "engine/monotone_axis_map.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "matter/straggling_shapes.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "numerics/phase_space_set.h"
#include "beamline/kinematic_distributions.h"
#include "deexcitation/reaction_new.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Floors of the reaction slices in solid matter.
inline constexpr double kLowestReactionEnergy = 0.01;         // MeV/u
inline constexpr double kLowestReactionCrossSection = 1e-5;   // mb
// Small distinct energies (MeV/u) that stand in for bins that have stopped.
inline constexpr double kStoppedEnergyPlaceholder = 1e-6;
inline constexpr double kStoppedEnergyPlaceholderStep = 1e-7;
// Lateral straggling below this fraction of the beam's half extents is ignored.
inline constexpr double kLateralStragglingThreshold = 0.005;

// Integral of a Gaussian of peak 1 and width sigma over [a, b] in units of
// sigma sqrt(2 pi) / 2 (only ratios of these are used).
double GaussianArea(double centre, double sigma, double a, double b) {
  if (!(sigma > 0) || !(b > a)) return 0;
  const double scale = sigma * std::numbers::sqrt2;
  return sigma * (std::erf((b - centre) / scale) - std::erf((a - centre) / scale));
}

// Area of the asymmetric Gaussian (lower width `lower`, upper width `upper`)
// over [a, b].
double AsymmetricArea(double centre, double lower, double upper, double a, double b) {
  return GaussianArea(centre, lower, a, std::min(b, centre)) +
         GaussianArea(centre, upper, std::max(a, centre), b);
}

// Share of the asymmetric Gaussian on [E - 3 lower, E + 3 upper] that lies
// within [a, b].
double AsymmetricShareWithin(double centre, double lower, double upper, double a, double b) {
  const double from = centre - 3 * lower, to = centre + 3 * upper;
  const double whole = AsymmetricArea(centre, lower, upper, from, to);
  if (!(whole > 0)) return centre >= a && centre <= b ? 1.0 : 0.0;
  return AsymmetricArea(centre, lower, upper, std::max(a, from), std::min(b, to)) / whole;
}

double ValueRange(const distribution2& coordinate) {
  return coordinate.MaxValidValue() - coordinate.MinValidValue();
}

void DumpWithBlock(const distribution& d, const BLOCK& block, int mode, const char* what) {
  char label[160];
  std::snprintf(label, sizeof label, "%s mode %d OUTPUT %s", block.GetLabel().c_str(), mode, what);
  d.DebugDump(label);
}

// One layer of matter as the energy steps see it.
struct Layer {
  const Compound& material;
  double thickness;        // T, mg/cm2
  double entranceEnergy;   // Ein, MeV/u
  double thicknessSpread;  // sigmaT, mg/cm2
  BLOCK_Compound* shaped;  // the block whose thickness varies with position; null: uniform
  double& unreacted;
  double& unstopped;
  bool gas;
};

void ClearStoppedBlock(BLOCK& block, distrFour& record) {
  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block.Plane(p);
    for (distribution* d : {plane.positions.get(), plane.centredPositions.get(), plane.angles.get()})
      if (d) d->Clear();
  }
  record.Coordinate(kIntensityCoordinate).Clear();
  if (distribution* exit = block.ExitMomentum()) {
    exit->Clear();
    exit->SetRange(-1, 0);
  }
}

// A bin's energies are two half Gaussians of equal area about its mode (as the fold draws
// them): the mode lies (lower - upper) / sqrt(2 pi) above the mean.
double SplitMeanOffset(double lower, double upper) { return (lower - upper) / std::sqrt(2 * std::numbers::pi); }

struct StragglingSides {
  double down = 0;
  double up = 0;
};

// The sides of a straggling of width w: equal for the Gaussian shape; for the Moyal shape the
// low-energy side twice the other, both scaled so that the two halves keep the Moyal shape's
// standard deviation s = kMoyalStandardDeviation w: (4 + 1) k^2 / 2 - (2k - k)^2 / (2 pi) = s^2.
StragglingSides EnergyStragglingSides(double w) {
  if (gOptions->EnerStragShape != kMoyalStragglingShape) return {w, w};
  const double k = kMoyalStandardDeviation * w / std::sqrt(2.5 - 0.5 / std::numbers::pi);
  return {2 * k, k};
}

// Energies, spreads and momenta of every bin after the layer; returns the
// largest upper energy edge (0 when nothing is above 0).
double MoveBinsThroughLayer(const Layer& layer, const Ccalc& nucleus, distrFour& record) {
  const int n = record.PointCount();
  auto residual = [&](double e, double t) { return SignedResidualEnergy(nucleus, e, layer.material, t); };
  auto momentum = [&](double e) { return NucleusMomentumFromEnergy(nucleus, e, 0); };
  distribution2& energy = record.Coordinate(kEnergyCoordinate);
  distribution2& energyDown = record.Coordinate(kEnergyLowerSpread);
  distribution2& energyUp = record.Coordinate(kEnergyUpperSpread);
  const double sigmaT = layer.thicknessSpread;
  double highest = 0;
  for (int i = 0; i <= n; ++i) {
    // A bin's energy is its mode; the layer moves its mean.
    const double down = std::fabs(energyDown.GetValue(i));
    const double up = std::fabs(energyUp.GetValue(i));
    const double e = energy.GetValue(i) - SplitMeanOffset(down, up);
    const double t = layer.shaped ? layer.shaped->ThicknessAt(record.Coordinate(kXCoordinate).GetValue(i),
                                                              record.Coordinate(kYCoordinate).GetValue(i))
                                  : layer.thickness;
    const double mean = residual(e, t);
    const double lossDown = std::fabs(mean - residual(e - down, t));
    const double lossUp = std::fabs(residual(e + up, t) - mean);
    const double thicknessUp = sigmaT > 0 ? std::fabs(residual(e, t - sigmaT) - mean) : 0;
    const double thicknessDown = sigmaT > 0 ? std::fabs(mean - residual(e, t + sigmaT)) : 0;
    const StragglingSides straggling = EnergyStragglingSides(EnergyStraggling(nucleus, e, layer.material, t, -1, -1));
    const double newDown = std::hypot(lossDown, straggling.down, thicknessDown);
    const double newUp = std::hypot(lossUp, straggling.up, thicknessUp);
    const double e1 = mean + SplitMeanOffset(newDown, newUp);
    energy.PutValue(i, e1);
    energyDown.PutValue(i, newDown);
    energyUp.PutValue(i, newUp);
    const double p1 = momentum(e1);
    record.Coordinate(kMomentumLowerSpread).PutValue(i, std::fabs(p1 - momentum(e1 - newDown)));
    record.Coordinate(kMomentumUpperSpread).PutValue(i, std::fabs(momentum(e1 + newUp) - p1));
    record.Coordinate(kMomentumCoordinate).PutValue(i, p1);
    highest = std::max(highest, e1 + newUp);
  }
  return highest;
}

// Survival against nuclear reactions over gDefaultBinCount slices of the layer.
void ApplyReactionLosses(const Layer& layer, const Ccalc& nucleus, distrFour& record) {
  double e;
  if (layer.gas) {
    e = layer.entranceEnergy;
  } else {
    const distribution2& energy = record.Coordinate(kEnergyCoordinate);
    const distribution2& intensity = record.Coordinate(kIntensityCoordinate);
    double sum = 0, weighted = 0;
    for (int i = 0; i <= record.PointCount(); ++i) {
      if (!(energy.GetValue(i) > 0)) continue;
      sum += intensity.GetValue(i);
      weighted += intensity.GetValue(i) * energy.GetValue(i);
    }
    const double mean = sum > 0 ? weighted / sum : 0;
    e = SignedResidualEnergy(nucleus, mean, layer.material, -layer.thickness);
  }
  const int slices = std::max(static_cast<int>(gDefaultBinCount), 1);
  const double atoms = layer.material.AtomsPerMillibarn();
  const double slice = layer.material.GetEffectiveMassThickness() / slices;
  for (int k = 0; k < slices; ++k) {
    if (layer.gas && !(e > 0)) break;  // nothing reacts once the ion has stopped
    const double at = layer.gas ? e : std::max(e, kLowestReactionEnergy);
    double sigma = ReactionCrossSection(nucleus, layer.material, at);
    if (!layer.gas) sigma = std::max(sigma, kLowestReactionCrossSection);
    layer.unreacted *= std::exp(-atoms * sigma / slices);
    e = ResidualEnergy(nucleus, e, layer.material, slice);
  }
}

// The target's kinematics matrices follow the bins from their momenta before
// the layer to those after it.
void MapKinematicsEnergies(const Celement& nucleus, const std::vector<double>& before,
                           const std::vector<double>& after) {
  gTargetBlock->Kinematics().MapEnergies(nucleus, before, after);
}

int LayerStep(BLOCK& block, const Ccalc& nucleus, const Layer& layer) {
  distrFour& record = gTargetBlock->PhaseSpace();
  const int n = record.PointCount();
  record.SetKey(ValueRange(record.Coordinate(kXCoordinate)) > ValueRange(record.Coordinate(kYCoordinate))
                    ? kXCoordinate
                    : kYCoordinate,
                false);
  std::vector<double> before(n + 1);
  for (int i = 0; i <= n; ++i) before[i] = record.Coordinate(kMomentumCoordinate).GetValue(i);

  if (!(MoveBinsThroughLayer(layer, nucleus, record) > 0)) {
    ClearStoppedBlock(block, record);
    layer.unstopped = 0;
    return kNucleusStopped;
  }

  distribution2& intensity = record.Coordinate(kIntensityCoordinate);
  distribution2& momentum = record.Coordinate(kMomentumCoordinate);
  intensity.DebugDump("X-axis, I-values 01");
  momentum.DebugDump("X-axis, P-new values");
  std::vector<double> moved(n + 1), after(n + 1);
  for (int i = 0; i <= n; ++i) moved[i] = momentum.GetValue(i);
  MonotoneAxisMap(intensity, moved, after, false);
  if (IsKinematicFragment(nucleus)) MapKinematicsEnergies(nucleus, before, after);
  for (int i = 0; i <= n; ++i) momentum.PutValue(i, after[i]);
  intensity.DebugDump("P-axis, I-values A");

  if (layer.gas) {
    record.EnergyFromMomentum(false);
    SumGaussAndAlign(block, nucleus, 0);
  } else {
    SumGaussAndAlign(block, nucleus, 1);
    record.Coordinate(kIntensityCoordinate).DebugDump("P-axis, I-values B");
    record.EnergyFromMomentum(false);
  }

  ApplyReactionLosses(layer, nucleus, record);

  const double lateral = LateralStraggling(nucleus, layer.entranceEnergy, layer.material,
                                           layer.material.GetEffectiveMassThickness(), -1);
  for (int p = 0; p < 2; ++p) block.Plane(p).beamSize = std::hypot(block.Plane(p).beamSize, lateral);
  LateralStragglingStep(block, lateral);
  RecordSpreadMeans(block);
  record.Coordinate(kIntensityCoordinate).DebugDump("P-axis, I-values ");
  record.Coordinate(kXCoordinate).DebugDump("P-axis, X-values for vertical after newaxis");
  record.Coordinate(kYCoordinate).DebugDump("P-axis, Y-values for vertical after newaxis");
  return kNucleusPassed;
}

// A layer without thickness or an inactive transport: the second momentum
// distribution is the first.
int PassUnchanged(BLOCK& block) {
  if (block.ExitMomentum() && block.EntranceMomentum()) *block.ExitMomentum() = *block.EntranceMomentum();
  return kNucleusPassed;
}

// The thickness variation the bins see: the wedge's thickness change over
// the spot and the material's thickness defect.
double ThicknessSpread(BLOCK_Compound& block, double thickness) {
  const double overSpot =
      block.GetKind() == kWedgeBlock
          ? std::fabs(thickness - block.ThicknessAt(block.X().beamSize, block.Y().beamSize))
          : 0;
  const Compound& material = block.Material();
  const double defect = material.GetEffectiveMassThickness() > 0 ? material.ScaledThickness3() : 0;
  return std::hypot(overSpot, defect);
}

}  // namespace

int MatterEnergyStep(BLOCK_Compound& block, const Ccalc& nucleus) {
  const double thickness = block.MaterialThickness();
  if (thickness == 0 || !gTransportActive || !gTargetBlock) return PassUnchanged(block);
  const double entrance = NucleusEnergyFromMomentum(nucleus, block.TunedMomentum(nucleus, -1, 0), 0);
  const Layer layer{block.Material(), thickness, entrance, ThicknessSpread(block, thickness),
                    &block, block.unreactedFactor, block.unstoppedFactor, false};
  return LayerStep(block, nucleus, layer);
}

int GasEnergyStep(BLOCK_GFS& block, const Ccalc& nucleus) {
  Compound* gas = block.GasMaterial(false);
  if (!gas) return kGasSwitchedOff;
  const double thickness = gas->GetEffectiveMassThickness();
  if (!(thickness > 0)) return kGasWithoutThickness;
  if (!gTransportActive || !gTargetBlock) return PassUnchanged(block);
  const double entrance = NucleusEnergyFromMomentum(nucleus, block.EntranceMomentum()->Mean(), 0);
  std::array<double, 3>& factors = block.GasFactors();
  const Layer layer{*gas, thickness, entrance, 0, nullptr, factors[0], factors[2], true};
  return LayerStep(block, nucleus, layer);
}

void SumGaussAndAlign(BLOCK& block, const Celement& nucleus, int mode) {
  distribution* target = mode == 0 ? block.EntranceMomentum() : block.ExitMomentum();
  if (!target) return;
  if (!gTransportActive || !gTargetBlock) {
    target->Clear();
    return;
  }
  auto* matter = dynamic_cast<BLOCK_Compound*>(&block);
  distrFour& record = gTargetBlock->PhaseSpace();
  distrFour copy(record);
  copy.SetKey(kEnergyCoordinate, true);
  const int n = copy.PointCount();
  distribution2& key = copy.Coordinate(kEnergyCoordinate);
  distribution2& intensity = copy.Coordinate(kIntensityCoordinate);
  distribution2& lower = copy.Coordinate(kEnergyLowerSpread);
  distribution2& upper = copy.Coordinate(kEnergyUpperSpread);
  distribution sum(intensity);
  DumpWithBlock(sum, block, mode, "before SumGauss");
  DumpWithBlock(lower, block, mode, "dP down");
  DumpWithBlock(upper, block, mode, "dP up");

  std::vector<double> down(n + 1), up(n + 1);
  for (int i = 0; i <= n; ++i) {
    down[i] = lower.GetValue(i);
    up[i] = upper.GetValue(i);
  }
  sum.FoldVariableWidth(down.data(), up.data(), sum.HighX() < 0);
  DumpWithBlock(sum, block, mode, "after SumGauss");

  if (sum.LowX() < 0) {
    const double high = sum.HighX();
    if (high > 0) {
      if (matter && mode == 1) matter->unstoppedFactor = sum.FractionBetween(0, high);
      // Bins reaching below zero keep their share above it; stopped bins get
      // small distinct positive energies so that the record stays ordered.
      double largest = kSearchMaxStart, upperPlaceholder = kStoppedEnergyPlaceholder,
             lowerPlaceholder = kStoppedEnergyPlaceholder;
      for (int i = 0; i <= n; ++i) {
        const double e = key.GetXAt(i), d = std::fabs(down[i]), u = std::fabs(up[i]);
        if (e - 3 * d >= 0) continue;
        const double share = e + 3 * u > 0 ? AsymmetricShareWithin(e, d, u, 0, high) : 0;
        if (e > 0) {
          lower.PutValue(i, e / 3);
        } else {
          double placeholder;
          if (e > largest) {
            largest = e;
            placeholder = upperPlaceholder += kStoppedEnergyPlaceholderStep;
          } else {
            placeholder = lowerPlaceholder -= kStoppedEnergyPlaceholderStep;
          }
          key.SetX(i, placeholder);
          lower.PutValue(i, placeholder / 3);
          upper.PutValue(i, std::fabs(e + 3 * u - placeholder) / 3);
        }
        intensity.PutValue(i, intensity.GetValue(i) * share);
      }
      key.UpdateRange();
      copy.CopyKeyX();
      copy.MomentumFromEnergy(true);
      copy.SetKey(kMomentumCoordinate, false);
      record.Assign(copy);
      sum.Rebin(0, high, 3, true);
      DumpWithBlock(sum, block, mode, "after Align");
    } else {
      gTransportActive = false;
      sum.Rebin(-kStoppedEnergyPlaceholder, 0, 3, true);
      record.Coordinate(kEnergyCoordinate).SetRange(-kStoppedEnergyPlaceholder, 0);
      if (matter) matter->unstoppedFactor = 0;
    }
  }
  // The block's distribution keeps its own unit and name.
  const std::string unit = target->GetUnit(), name = target->GetName();
  EnergyToMomentumDistribution(nucleus, sum, *target, false);
  target->SetUnit(unit.c_str());
  target->SetName(name.c_str());
}

void LateralStragglingStep(BLOCK& block, double sigma) {
  const double spot = gBeam.TransportWidth(kX) + gBeam.TransportWidth(kY);
  if (!gTargetBlock || !(sigma > 0) || sigma < kLateralStragglingThreshold * spot) return;
  const MATRIX* cumulative = CumulativeMatrixUpstream(&block);
  distribution gaussian(0.0, 1.0, gDefaultBinCount);
  gaussian.SetGaussian(-3 * sigma, 3 * sigma, 0, sigma);
  for (int p = 0; p < 2; ++p) {
    const int c = p == 0 ? kX : kY;
    const double g = cumulative ? std::max(std::fabs((*cumulative)(c, c)), 0.01) : 1.0;
    distribution& positions = gTargetBlock->TargetPlane(p).currS();
    distribution scaled(positions);
    scaled.ScaleX(g, true);
    distribution* parts[2] = {&scaled, &gaussian};
    positions.Convolve(2, parts, 4, false, 0);
    positions.ScaleX(1 / g, true);
  }
}

void RecordSpreadMeans(BLOCK& block) {
  if (!gTargetBlock) return;
  distrFour& record = gTargetBlock->PhaseSpace();
  const distribution2& intensity = record.Coordinate(kIntensityCoordinate);
  double total = 0;
  for (int i = 0; i <= record.PointCount(); ++i) total += intensity.GetValue(i);
  auto mean = [&](int coordinate) {
    if (!(total > 0)) return 0.0;
    double sum = 0;
    for (int i = 0; i <= record.PointCount(); ++i)
      sum += intensity.GetValue(i) * std::fabs(record.Coordinate(coordinate).GetValue(i));
    return sum / total;
  };
  block.MomentumSpread().Set(mean(kMomentumUpperSpread), mean(kMomentumLowerSpread));
  block.X().spread.Set(mean(kUpperXEntry), mean(kLowerXEntry));
  block.Y().spread.Set(mean(kUpperYEntry), mean(kLowerYEntry));
}

}  // namespace zefa
