/*
 * Runs the evaporation model to find how much fission the entrance channel feeds. For fusion, each
 * row of the shared target table supplies an excitation and a cross section, and receives its
 * fission, break-up and evaporation shares. For abrasion, one run over the prefragments gives a
 * list of fissioning nuclei, which is then sorted by mean excitation into regions, each reduced to
 * a single average fissile nucleus. Both runs change global evaporation settings and put them back
 * on leaving.
 */
#include "reactions/fission_entrance_runs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "deexcitation/af_fissile_region.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/evaporation_settings_override.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_run_settings.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "numerics/distribution2.h"
#include "reactions/abrasion_fission_limits.h"
#include "reactions/fusion_compound.h"
#include "deexcitation/fusion_target_table.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kRowCount = 3;
constexpr double kRegionTop = 700;  // MeV
constexpr int kRegionIntervals = 32;
constexpr double kLeastPrefragmentCS = 1e-11;  // mb

// The channels of the entrance runs: 1n, 1p, a, Fis and Brkup.
constexpr ChannelSwitches kEntranceChannels = {1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0};

double BarrierOf(const Celement& nucleus) { return FissionBarrier(nucleus.GetA(), nucleus.GetZ(), 0, -1, -1, false); }

}  // namespace

void FusionFissionProbability(bool parentWindow, int runOption, int row, distribution2* D) {
  if (gFusionCompound == nullptr) return;
  // Has to be constructed before the settings are changed, so that the return restores the
  // caller's values.
  const EvaporationSettingsOverride restore;
  UseFissionRunSettings(32, 1, kEntranceChannels);
  FillFusionTargetTable();
  const Celement compound(gFusionCompound->GetZ(), gFusionCompound->GetN());
  const double Bf = BarrierOf(compound);
  // Half width of the excitation window around each row. Without a distribution it is an eighth of
  // the difference between the first and last row: 40 and 24 MeV give 2, so a row at 32 runs from
  // 30 to 34. The floor of 0.1 keeps the window open when the rows coincide.
  const double h = D ? 0.25 * D->GetStep()
                     : std::max(0.1, std::fabs(gFusionTargetTable[0].ExcitationEnergy -
                                               gFusionTargetTable[2].ExcitationEnergy) / 8.0);
  // Row 1 gives first = last = 1; row 3 or -1 gives 0 to 2.
  const int first = row >= 0 && row < kRowCount ? row : 0;
  const int last = row >= 0 && row < kRowCount ? row : kRowCount - 1;
  for (int r = first; r <= last; ++r) {
    FusionTargetPoint& point = gFusionTargetTable[r];
    const double E = point.ExcitationEnergy;
    // Set again for every row, since the excitation differs: with a barrier of 20 MeV a row at 60
    // uses 16 and a row at 45 uses 32.
    gEvaporationSettings.NPevaporation = E - Bf > 30 ? 16 : 32;
    const ManagementAbrationAblation run(parentWindow, compound, runOption, kRunOneNucleus, false, compound.GetZ(),
                                         EvaporationFiles{}, E - h, E + h, point.FusionCS, kShapeGaussian, nullptr,
                                         compound.GetZ() * 1000 + compound.GetN());
    const ChannelValues& shares = run.totalToDaughter;
    point.FirstChanceFissionCS = shares[kChannelFission];
    point.BreakupCS = shares[kChannelBreakup];
    point.EvaporationCS = shares[kChannel1n] + shares[kChannel1p] + shares[kChannelAlpha];
    if (D && r <= D->GetN()) D->PutPoint(r, E, point.FirstChanceFissionCS);
  }
  if (D) D->UpdateRange();
}

int AF_FissileRegion::BuildRegionsFromAbrasion(bool parentWindow) {
  GatherRegions(FissioningNuclei(parentWindow));
  return 1;
}

std::vector<FissioningNucleus> AF_FissileRegion::FissioningNuclei(bool parentWindow) {
  std::vector<FissioningNucleus> nuclei;
  if (gProjectile == nullptr) return nuclei;
  // Local to this function, so the settings are already restored when GatherRegions computes the
  // beam's barrier.
  const EvaporationSettingsOverride restore;
  UseFissionRunSettings(32, 0, kEntranceChannels);
  const Celement beam(gProjectile->GetZ(), gProjectile->GetN());
  const int leastZ = StopNumber(beam.GetZ(), gOptions->AbrasionFissionZbCoef);
  ManagementAbrationAblation run(parentWindow, beam, 0, kRunAbrasionAblation, false, std::max(4, leastZ),
                                 EvaporationFiles{}, 0, 0, kFusionCompoundCS, kShapeGaussian, nullptr, 0);
  for (AbraAbla* a = run.First(); a != nullptr; a = run.Next()) {
    const double cs = a->toDaughter[kChannelFission];
    // The width has a floor of 1 because GatherRegions divides by it.
    if (cs > kLeastPrefragmentCS)
      nuclei.push_back({a->GetZ(), a->GetN(), cs, a->fissionMean, std::max(1.0, a->fissionSigma)});
  }
  return nuclei;
}

void AF_FissileRegion::GatherRegions(const std::vector<FissioningNucleus>& nuclei) {
  if (gProjectile == nullptr) return;
  const Celement beam(gProjectile->GetZ(), gProjectile->GetN());
  const double E0 = BarrierOf(beam) + 1.0;
  const int leastZ = StopNumber(beam.GetZ(), gOptions->AbrasionFissionZbCoef);
  const int leastN = StopNumber(beam.GetN(), gOptions->AbrasionFissionNbCoef);
  // Ratio of a geometric grid from E0 to kRegionTop: with E0 = 7 the ratio is 100^(1/32), about
  // 1.155, and point 16 lies at 70. The points are dense at low excitation and sparse at high.
  const double q = std::pow(kRegionTop / E0, 1.0 / kRegionIntervals);
  struct Sums {
    double cs = 0, ncs = 0, zcs = 0;
  };
  std::array<Sums, kAbrasionFissionRegionCount> sums;
  std::array<distribution2*, kAbrasionFissionRegionCount> regions{};
  for (int r = 0; r < kAbrasionFissionRegionCount; ++r) {
    auto d = std::make_unique<distribution2>(E0, kRegionTop, kRegionIntervals);
    for (int i = 0; i <= kRegionIntervals; ++i) d->PutPoint(i, E0 * std::pow(q, i), 0.0);
    d->UpdateRange();
    // The raw pointer stays valid after the move below, since only ownership passes to work_.
    regions[r] = d.get();
    work_[r] = std::move(d);
  }
  const auto& boundary = gOptions->AbrasionFissionEboundary;
  for (const FissioningNucleus& p : nuclei) {
    // Nuclei below either stop number add neither to the sums nor to the curve.
    if (p.N < leastN || p.Z < leastZ) continue;
    // A mean equal to a boundary belongs to the upper region.
    const int r = p.mean < boundary[0] ? 0 : p.mean < boundary[1] ? 1 : 2;
    sums[r].cs += p.crossSection;
    sums[r].ncs += p.N * p.crossSection;
    sums[r].zcs += p.Z * p.crossSection;
    // Normalises the Gaussian so that its area is the nucleus's cross section: 10 mb with width 5
    // peaks at about 0.8.
    const double amplitude = p.crossSection / (std::sqrt(2.0 * kPi) * p.width);
    distribution2& d = *regions[r];
    for (int i = 0; i <= kRegionIntervals; ++i) {
      const double u = (d.GetXAt(i) - p.mean) / p.width;
      d.AddToBin(i, amplitude * std::exp(-0.5 * u * u));
    }
  }
  for (int r = 0; r < kAbrasionFissionRegionCount; ++r) {
    distribution2& d = *regions[r];
    const double weight = std::max(1.0, sums[r].cs);
    // Rounds the average to the nearest integer; a region without nuclei ends with Z = N = 1 and
    // cross section 0.
    const int Z = std::max(1, static_cast<int>(sums[r].zcs / weight + 0.5));
    const int N = std::max(1, static_cast<int>(sums[r].ncs / weight + 0.5));
    // The region's excitation is the position of the summed curve's maximum, not its mean.
    const double excitation = std::max(0.0, d.XOfMax());
    const double width = std::max(0.0, d.ComputeMeanAndSigma());
    computed_[r] = std::make_unique<AF_FissileNucleus>(Z, N, sums[r].cs, excitation, width);
  }
}

}  // namespace zefa
