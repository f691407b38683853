/*
 * Gathers the numbers shown with the fission plots by running the fusion-fission or the
 * Coulomb-fission model and copying its results into the caller's ModelPlotValues. Both paths take
 * the barrier from the same beam calculation, which reads the global projectile and options.
 */
#include "plot/fission_plot_values.h"

#include "deexcitation/fission_barrier.h"
#include "deexcitation/fusion_target_table.h"
#include "foundation/projectile.h"
#include "numerics/distribution2.h"
#include "plot/plot_type_choice.h"
#include "reactions/coulomb_fission_excitation.h"
#include "reactions/fission_entrance_runs.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Every row of the fusion target table.
constexpr int kAllFusionRows = 3;
constexpr int kFusionCrossSectionColumn = 0;

}  // namespace

double BeamFissionBarrier() {
  if (gProjectile == nullptr) return 0;
  return FissionBarrier(gProjectile->GetA(), gProjectile->GetZ(), 0, gOptions->FissionBarrierFactor,
                        gOptions->FissionBarrierMode, false);
}

double ComputeFusionFissionPlotValues(ModelPlotValues& values) {
  distribution2 working(1, 100, 2);
  FusionFissionProbability(false, 0, kAllFusionRows, &working);
  // One distribution yields both numbers: its mean value is the cross section, its mean position
  // the excitation energy.
  values.crossSection = working.MeanValue();
  values.meanExcitation = working.Mean();
  values.barrier = BeamFissionBarrier();
  return FusionTargetAverage(kFusionCrossSectionColumn);
}

void ComputeCoulombFissionPlotValues(distribution& working, ModelPlotValues& values) {
  values.barrier = BeamFissionBarrier();
  const CoulombFissionExcitation em = MidTargetCoulombFission(false);
  // Overwrites what the caller's distribution held, so that the curve and the cross section below
  // come from the same model run.
  working = em.perMeV;
  values.crossSection = em.crossSection;
  values.meanExcitation = em.meanExcitation;
}

}  // namespace zefa
