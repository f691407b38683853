/*
 * Finds the combination of charge states, one per stage, that gives a nucleus the highest ion
 * production rate. OptimizeChargeStates prepares the shared record gCalc and starts
 * SearchChargeStateCombinations, which goes one stage deeper per call and skips states that are
 * too improbable. When the stages are all set, Evaluate tunes the line for that combination,
 * transmits it and keeps the best record in Search. The trials change fields, the setting nucleus,
 * options and results that the rest of the program shares, so these are saved before the search
 * and put back afterwards.
 */
#include "engine/charge_state_search.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "matter/charge_state_fractions.h"
#include "matter/charge_state_settings.h"
#include "engine/charge_state_stages.h"
#include "engine/energy_after_target.h"
#include "engine/line_transmission.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/result_registry_keep.h"
#include "engine/spectrometer_tuning.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/setting_nucleus_restore.h"

namespace zefa {

namespace {

// The progress value on stage 0: 200 x u / Z (full at half of the states).
constexpr int kSearchProgressScale = 200;

// State of one search run.
struct Search {
  Search(int stages, int Z) : rows(stages, std::vector<double>(std::max(Z, 1), 0.0)), probabilities(stages, 1.0),
                              stageBlocks(stages, nullptr) {}

  std::vector<std::vector<double>> rows;  // per stage the probabilities over u
  std::vector<double> probabilities;      // of the chosen state per stage, 0 when not followed
  std::vector<BLOCK*> stageBlocks;        // where the stage's state forms
  // Start value only: it is read once bestRate is above 0, and by then a real record has replaced
  // it.
  Ccalc best{14, 14};
  double bestRate = 0;
  double individual = 0;
  double total = 0;
  TMyGauge* progress = nullptr;
};

// The field elements behind the stripper up to the first one behind an
// enabled Faraday cup.
std::vector<BLOCK_Optic*> SearchedFieldElements() {
  std::vector<BLOCK_Optic*> elements;
  BLOCK* next = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr;
  for (BLOCK* b = next ? next->NextFieldElement(false) : nullptr; b && !FaradayCupUpstream(b);) {
    // The cast relies on NextFieldElement returning optical blocks.
    elements.push_back(static_cast<BLOCK_Optic*>(b));
    next = b->NextEnabled();
    b = next ? next->NextFieldElement(false) : nullptr;
  }
  return elements;
}

// Tunes the line for the work record's combination and transmits it.
void Evaluate(Ccalc& work, Search& search) {
  // The tuning works for the setting nucleus, so this assignment comes first. Only a strictly
  // higher rate replaces the best, so the first of equal combinations stays. The record is copied
  // before the results are cleared for the next trial.
  gSettingNucleus->Assign(work);
  TuneDipolesForSettingNucleus();
  PrepareCombinationSlots(work, search.probabilities, search.stageBlocks);
  if (TransmitAndRegister(work, false) > 0 && work.GetResult(kSlotIonProductionRate) > search.bestRate) {
    search.bestRate = work.GetResult(kSlotIonProductionRate);
    search.best.Assign(work);
  }
  ClearResults();
}

void SearchChargeStateCombinations(int stage, Ccalc& work, double energy, BLOCK* start, double product,
                                   Search& search) {
  const int stages = static_cast<int>(search.rows.size());
  if (stage >= stages && stage > 0) {
    Evaluate(work, search);
    return;
  }
  StageLayer layer;
  // The row is filled again on each visit, because work may then hold other charge states for the
  // earlier stages. Deeper calls write only the rows of later stages, so this one stays valid
  // during the loop.
  const bool reaches = StageChargeStates(stage, work, 0, start, energy, search.rows[stage], layer);
  search.stageBlocks[stage] = layer.block;
  if (!reaches) return;
  BLOCK* end = NextFieldElementAfter(start);
  const std::vector<double>& row = search.rows[stage];
  const int Z = std::min(work.GetZ(), ChargeStateCount(work.GetZ()));
  for (int u = 0; u < Z; ++u) {
    if (stage == 0 && search.progress) search.progress->SetValue(kSearchProgressScale * u / Z);
    const double p = row[u];
    const double next = product * p;
    // With a product of 0.3 so far and p = 0.02, next is 0.006: followed if total is at most 0.006
    // and individual at most 0.02. Probabilities up to 1 cannot raise the product further down, so
    // a branch below the total limit can be dropped here.
    const bool followed = next >= search.total && p >= search.individual;
    work.SetChargeState(stage, Z - u);
    search.probabilities[stage] = followed ? p : 0;
    if (followed) SearchChargeStateCombinations(stage + 1, work, energy, end, next, search);
  }
}

}  // namespace

double OptimizeChargeStates(Creglage& nucleus, bool forceGauge) {
  const RegistryKeep results;
  const std::vector<BLOCK_Optic*> elements = SearchedFieldElements();
  // Must run before the first trial tunes the dipoles; the same list is used for restoring at the
  // end.
  for (BLOCK_Optic* b : elements) {
    b->CacheMainField();
    b->SaveSettingChargeState();
  }
  const std::vector<int> electrons = gOptions->ChargeStateElectrons;
  double bestRate = 0;
  {
    // This scope closes before the restoring below, so the mode and the setting nucleus are
    // already back when the fields follow.
    const ScopedValue option(gOptions->ChargeStateMode, 1);
    const SettingNucleusRestore settingRestore;
    gSettingNucleus->Assign(nucleus);
    Ccalc& work = *gCalc;
    PrepareFragment(work, *gSettingNucleus);

    const int stages = std::max(work.GetChargeStateCount(), 1);
    Search search(stages, work.GetZ());
    const bool beam = gProjectile && work.IsSameNucleus(*gProjectile);
    const ChargeStateSuppression& q = gChargeStateSuppression;
    search.individual = beam ? q.beamIndividual : q.fragmentIndividual;
    search.total = beam ? q.beamTotal : q.fragmentTotal;

    std::unique_ptr<TMyGauge> gauge;
    if (gRunMode == 0 || forceGauge) {
      gauge = std::make_unique<TMyGauge>(Format("%s charge state optimization", work.GetText().c_str()));
      gauge->Start();
      // The search only borrows the pointer; it stays null, and no progress is set, when no gauge
      // is made.
      search.progress = gauge.get();
    }
    // This one mean energy is handed unchanged to each stage.
    const double energy = FragmentEnergyWindow(work, true).mean;
    ClearResults();
    {
      const ScopedValue running(gChargeStateOptimizationRun, true);
      SearchChargeStateCombinations(0, work, energy, gStripperBlock, 1.0, search);
    }
    bestRate = search.bestRate;
    // Without a positive rate the caller's nucleus is left as it was and 0 is returned.
    if (bestRate > 0) nucleus.Assign(search.best);
    if (gauge) gauge->Finish();
  }
  gOptions->ChargeStateElectrons = electrons;
  for (BLOCK_Optic* b : elements) {
    b->RestoreSettingChargeState();
    b->RestoreField();
  }
  return bestRate;
}

}  // namespace zefa
