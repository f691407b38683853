/*
 * Builds the record set of a run in two steps: the request's source decides which isotopes are
 * followed, then each isotope gets its own transport object, wrapped in an isotope run and handed
 * to the set. Beam intensity, target column and the weighting choice are read once before the
 * loop, so all runs of a set share them.
 */
#include "plot/mc_run_request.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "engine/result_registry.h"
#include "foundation/projectile.h"
#include "montecarlo/list_isotopes.h"
#include "montecarlo/mc_trans_plot.h"
#include "montecarlo/monte_carlo_file_path.h"
#include "plot/mc_records.h"
#include "plot/mc_trans_isotope_run.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Isotopes of a group or list carry their own mechanism, so one set can mix reactions; rays from a
// file get 0, and a single fragment takes the dialog's reaction.
int McRunMechanism(const McRunRequest& request, const Ccalc& isotope) {
  if (request.source == kMcIsotopeGroup || request.source == kMcIsotopeList) return isotope.GetMechanism();
  return request.source == kMcInputRays ? 0 : request.reaction;
}

}  // namespace

std::vector<Ccalc> McRequestIsotopes(const McRunRequest& request) {
  std::vector<Ccalc> isotopes;
  if (request.source == kMcIsotopeGroup) {
    // The bound is inclusive, and empty slots are skipped, so the result can be shorter than the
    // registry.
    for (int i = 0; i <= gLastResultIndex; ++i)
      if (gResults[i]) isotopes.push_back(*gResults[i]);
    return isotopes;
  }
  if (request.source == kMcIsotopeList) return ProducedListIsotopes();
  isotopes.push_back(request.nucleus);
  return isotopes;
}

std::unique_ptr<McRecordSet> MakeMcRecords(const McRunRequest& request) {
  GatesFollowLine();  // the runs copy them
  const std::vector<Ccalc> isotopes = McRequestIsotopes(request);
  auto records = std::make_unique<McRecordSet>(request.source);
  records->AllocateMCRecords(static_cast<int>(isotopes.size()));
  // One fragment and the rays of a file have no rate to be drawn by.
  const bool unitWeight = request.source == kMcOneFragment || request.source == kMcInputRays ||
                          !(gOptions && gOptions->McCSUse);
  // Without a projectile the intensity is 0; without a target block the column is 0.
  const double beam = gProjectile ? gProjectile->GetIntensity(kPps) : 0;
  const int targetColumn = gTargetBlock ? gTargetBlock->FirstResultColumn() : 0;
  for (const Ccalc& isotope : isotopes) {
    const int mechanism = McRunMechanism(request, isotope);
    auto run = std::make_unique<MC_TransPlot>(isotope, mechanism, request.x, request.y);
    run->FollowConjugateKinematics();
    if (request.source == kMcInputRays) run->SetInputRays(MonteCarloFilePath(gMcInputRaysFile));
    auto isotopeRun = std::make_unique<McTransIsotopeRun>(std::move(run), isotope, targetColumn, unitWeight);
    records->AddMCRecord(std::move(isotopeRun), beam);
  }
  records->SetDrawByRate(!unitWeight);
  return records;
}

}  // namespace zefa
