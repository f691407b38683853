/*
 * Carries an ion's energy distribution through a layer and estimates the width it gains from
 * straggling, uneven thickness and an extra contribution. A whole distribution is first reduced to
 * one representative energy, for which the width is worked out. The transport functions take that
 * width before they change the distribution. One shifts the energies and returns the width for the
 * caller to apply; the other turns them into energy losses and folds the width in.
 */
#include "reactions/energy_after_layer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "foundation/compound.h"
#include "numerics/distribution2.h"
#include "settings/plot_options.h"

namespace zefa {
namespace {

constexpr double kSmallestStraggling = 0.0001;  // MeV/u
constexpr double kMarkerWidth = 0.098;
constexpr double kMarkerCentre = -0.95;
constexpr int kKeepNegative = 1;  // change of variable keeping x below 0

double Thickness(const Compound& layer) { return layer.GetEffectiveMassThickness(); }
double Defect(const Compound& layer) { return layer.GetDefectInUnit(kMgPerCm2Effective); }

double StragglingDecrease() {
  return gPlotOptions != nullptr && gPlotOptions->stragglingDecrease > 0 ? gPlotOptions->stragglingDecrease : 1.5;
}

}  // namespace

// The middle of the positive part stands for the distribution, unless ions of that energy stop in
// the layer while the fastest get through; then the energy just enough to pass is used. For 0 to
// 100, a just-through energy of 60 gives 60, but 40 or 120 gives 50. A result of 0 tells the
// callers there is nothing to transport.
double RepresentativeEnergy(const Celement& ion, const Compound& layer, const distribution& energies) {
  const double hi = energies.HighX();
  if (hi <= 0) return 0.0;
  const double lo = std::max(energies.LowX(), 0.0);
  const double middle = (lo + hi) / 2;
  const double justThrough = EnergyFromRange(ion, Thickness(layer), layer);
  return middle < justThrough && justThrough < hi ? justThrough : middle;
}

double EnergyWidthAfterLayer(const Celement& ion, const Compound& layer, double energy, double extraWidth,
                             double& path, bool reduce) {
  const double range = Range(ion, energy, layer);
  // An ion that stops travels only its range. The caller receives this path even when the width
  // returned is 0.
  path = std::min(Thickness(layer), range);
  double s = std::max(EnergyStraggling(ion, energy, layer, path, -1, -1), kSmallestStraggling);
  if (reduce) s /= StragglingDecrease();
  const double defect = Defect(layer);
  // If the path lengthened by the defect exceeds the range, no width is given: a range of 100 with
  // path 95 and defect 6 fails, as 101 > 100.
  if (path + defect > range) return 0.0;
  const double thin = SignedResidualEnergy(ion, energy, layer, path - defect);
  const double thick = SignedResidualEnergy(ion, energy, layer, path + defect);
  const double h = (thin - thick) / 2, m = (thin + thick) / 2;
  if (m <= 0) return 0.0;
  // The contributions are independent and add in quadrature: h = 0.3 and s = 0.4 with no extra
  // width give 0.5.
  const double sum = h * h + s * s + extraWidth * extraWidth;
  return sum > 0 ? std::sqrt(sum) : 0.0;
}

double EnergyWidthOfDistribution(const Celement& ion, const Compound& layer, const distribution& energies,
                                 double extraWidth, bool reduce) {
  const double energy = RepresentativeEnergy(ion, layer, energies);
  if (energy == 0) return 0.0;
  double path = 0;
  return EnergyWidthAfterLayer(ion, layer, energy, extraWidth, path, reduce);
}

double RangeStragglingInLayer(const Celement& ion, const Compound& layer, const distribution& energies) {
  const double energy = RepresentativeEnergy(ion, layer, energies);
  if (energy == 0) return 0.0;
  const double before = RangeStraggling(ion, energy, layer);
  // An ion stopped in the layer keeps its full range straggling.
  if (Thickness(layer) >= Range(ion, energy, layer)) return before;
  const double after = RangeStraggling(ion, ResidualEnergy(ion, energy, layer, Thickness(layer)), layer);
  // The part still to come behind the layer is removed in quadrature: 5 before and 3 after leave
  // 4. The floor of 0 keeps the root real if the second exceeds the first.
  return std::sqrt(std::max(0.0, before * before - after * after));
}

double ShiftEnergyDistributionThroughLayer(const Celement& ion, const Compound& layer, distribution2& energies,
                                           double extraWidth) {
  // The width depends on the incoming energies, so it must be taken before the loop overwrites
  // them.
  const double width = EnergyWidthOfDistribution(ion, layer, energies, extraWidth, false);
  for (int i = 0; i <= energies.GetN(); ++i)
    energies.SetX(i, SignedResidualEnergy(ion, energies.GetXAt(i), layer, Thickness(layer)));
  energies.UpdateRange();
  return width;
}

double EnergyLossDistribution(const Celement& ion, const Compound& layer, distribution& energies, double extraWidth,
                              bool signedEnergies) {
  const double width = EnergyWidthOfDistribution(ion, layer, energies, extraWidth, false);
  const double mass = ion.GetNuclearMass();
  distribution2 loss(energies);
  std::vector<double> lost(loss.GetN() + 1);
  for (int i = 0; i <= loss.GetN(); ++i) {
    const double e = loss.GetXAt(i);
    const double after = signedEnergies ? SignedResidualEnergy(ion, e, layer, Thickness(layer))
                                        : ResidualEnergy(ion, e, layer, Thickness(layer));
    // Energies per nucleon times the mass give the loss of the whole ion: mass 100 slowing from 50
    // to 45 loses 500. The width is scaled by the same mass below.
    lost[i] = mass * (e - after);
  }
  loss.TransformVariable(lost.data(), kKeepNegative, nullptr, false);
  const double sigma = mass * width;
  distribution folded(loss.GetXmin(), loss.GetXmax(), loss.GetN(), loss.UnitText(), loss.NameText());
  for (int i = 0; i <= folded.GetN(); ++i) folded.PutValue(i, loss.GetValue(i));
  FoldWithGaussian(folded, sigma);
  energies.Assign(folded);
  return sigma;
}

int FoldWithGaussian(distribution& d, double sigma) {
  // A distribution with no positive x is replaced by a fixed marker rectangle, and the 0 returned
  // tells this case apart.
  if (d.HighX() <= 0) {
    d.SetRectangle(kMarkerWidth, kMarkerCentre);
    return 0;
  }
  // A step of 4 sigma or more is too coarse to resolve the Gaussian, so the distribution stays as
  // it is. This also catches sigma = 0, which would leave the Gaussian no width.
  if (std::fabs(d.GetStep()) >= 4 * sigma) return 1;
  const double integral = d.IntegralSimpson();
  // The convolution writes into d, so its input has to be a copy; the integral taken above is
  // restored afterwards.
  distribution copy(d);
  distribution gauss(-4 * sigma, 4 * sigma, d.GetN());
  gauss.SetGaussian(-4 * sigma, 4 * sigma, 0, sigma);
  distribution* const pair[2] = {&copy, &gauss};
  d.ConvolvePair(pair, kInterpolateLinear, false, false);
  if (integral > 0) d.NormalizeIntegral(integral);
  return 1;
}

}  // namespace zefa
