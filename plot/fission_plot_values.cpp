#include "plot/fission_plot_values.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/electromagnetic_excitation.h"
#include "deexcitation/fission_barrier.h"
#include "deexcitation/fusion_target_table.h"
#include "foundation/projectile.h"
#include "matter/residual_energy.h"
#include "numerics/distribution2.h"
#include "plot/plot_type_choice.h"
#include "reactions/fission_entrance_runs.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Every row of the fusion target table.
constexpr int kAllFusionRows = 3;
constexpr int kFusionCrossSectionColumn = 0;
constexpr double kCoulombExcitationTop = 100;

}  // namespace

double BeamFissionBarrier() {
  if (gProjectile == nullptr) return 0;
  return FissionBarrier(gProjectile->GetA(), gProjectile->GetZ(), 0, gOptions->FissionBarrierFactor,
                        gOptions->FissionBarrierMode, false);
}

double ComputeFusionFissionPlotValues(ModelPlotValues& values) {
  distribution2 working(1, 100, 2);
  FusionFissionProbability(false, 0, kAllFusionRows, &working);
  values.crossSection = working.MeanValue();
  values.meanExcitation = working.Mean();
  values.barrier = BeamFissionBarrier();
  return FusionTargetAverage(kFusionCrossSectionColumn);
}

void ComputeCoulombFissionPlotValues(distribution& working, ModelPlotValues& values) {
  values.crossSection = values.meanExcitation = 0;
  values.barrier = BeamFissionBarrier();
  if (gProjectile == nullptr || gTargetBlock == nullptr) return;
  const double middle = ResidualEnergy(*gProjectile, gProjectile->GetEnergy(), gTargetBlock->Material(),
                                       0.5 * gTargetBlock->MaterialThickness());
  EMFissionProbability(false, working, middle, kCoulombExcitationTop);
  values.meanExcitation = working.Mean();
  values.crossSection = working.IntegralSimpson();
}

}  // namespace zefa
