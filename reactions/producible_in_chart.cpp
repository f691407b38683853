/*
 * Decides whether a nucleus belongs on the chart, first by its nuclide state and then by fission
 * yields. ProducibleInChart evaluates the fission models of the main mechanism, whereas
 * IsFissionFragmentKnown just queries models that are already cached.
 */
#include "reactions/producible_in_chart.h"

#include "foundation/chart_tables.h"
#include "foundation/mechanisms.h"
#include "reactions/fission_model_cache.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Cross section (mb) of the nucleus from fission mechanism m, 0 unless m is active.
double FissionCrossSection(EPAX& epax, const Celement& nucleus, int m) {
  if (!IsMechanismActive(m)) return 0.0;
  const double A = nucleus.GetA(), Z = nucleus.GetZ();
  switch (m) {
    case kFusionFission: return FusionFissionFragmentCS(epax, A, Z, false);
    case kCoulombFission: return CoulombFissionFragmentCS(epax, A, Z, false);
    // The difference is the region index, 0 to 2.
    default: return AbrasionFissionFragmentCS(epax, A, Z, m - kAbrasionFissionLow, false);
  }
}

}  // namespace

int ProducibleInChart(const Celement& nucleus) {
  if (GetNuclideState(nucleus) > 0) return 1;
  // Without options the main mechanism counts as projectile fragmentation.
  const int main = gOptions ? gOptions->MainMechanism : kProjectileFragmentation;
  if (main < kFusionFission || main > kAbrasionFissionHigh) return 0;
  EPAX epax;
  const bool abrasion = main >= kAbrasionFissionLow;
  // Any one abrasion-fission mechanism stands for all three regions, and the loop stops at the
  // first positive yield.
  const int first = abrasion ? kAbrasionFissionLow : main;
  const int last = abrasion ? kAbrasionFissionHigh : main;
  for (int m = first; m <= last; ++m)
    if (FissionCrossSection(epax, nucleus, m) > 0) return 1;
  return 0;
}

int IsFissionFragmentKnown(const Celement& nucleus) {
  if (GetNuclideState(nucleus) > 0) return 1;
  if (gOptions == nullptr) return 0;
  const std::array<FissionCS*, 3> slots = FissionModelSlots(gOptions->MainMechanism);
  const int Z = nucleus.GetZ(), N = nucleus.GetN();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    FissionCS* model = slots[i];
    // Bit i enables slot i, so a mask of 5 selects slots 0 and 2.
    if (model == nullptr || (gOptions->AbrasionFissionRegions & (1 << i)) == 0) continue;
    if (model->FragmentCrossSection(Z, N, false) > 0) return 1;
    // A nucleus without a final yield can still occur as an excited fragment.
    const FissionCSmatrix* emitted = model->GetEmittedNucleonsOut();
    if (emitted != nullptr && emitted->Get(Z, N, true) > 0) return 1;
  }
  return 0;
}

}  // namespace zefa
