/*
 * Calculates one nucleus under the current mechanism and leaves its rates in gCalc and the result
 * registry. The driver prepares gCalc, then either transmits it once or lets a depth-first
 * recursion over charge stages transmit each surviving combination. Counters and per-stage rows of
 * that recursion live in one ChargeStateBuffers object passed down by reference. Registry totals
 * come after transmission, because they sum the entries it registered. An abrasion-fission chain
 * is the driver calling itself with another MainMechanism; its thread-local state lets the
 * innermost call restore the settings.
 */
#include "engine/nucleus_rate.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optimum_target_run.h"
#include "engine/block_result_slots.h"
#include "matter/charge_state_distribution.h"
#include "matter/charge_state_settings.h"
#include "engine/charge_state_stages.h"
#include "engine/energy_after_target.h"
#include "engine/line_layers.h"
#include "engine/line_transmission.h"
#include "engine/production_data.h"
#include "matter/residual_energy.h"
#include "engine/result_registry.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "engine/isomer_levels.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/number_text.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"
#include "settings/model_settings_digest.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// States of the abrasion-fission regions in gMechanismRunStatus.
enum RegionStatus : int {
  // The region the chain began with. It keeps this mark to the end, since EndRegionRun finds the
  // main mechanism to restore by it.
  kRegionStart = 0,
  kRegionToDo = 1,
  kRegionNoRate = 2,
  kRegionWithRate = 3,
  kRegionNotSelected = 4,
};
// Region i is mechanism kAbrasionFissionLow + i, so the region codes must stay consecutive and
// agree in number with the range tested by IsAbrasionFission.
constexpr int kRegionCount = 3;

// The driver's state across one abrasion-fission region chain, per thread.
thread_local std::array<int, kMechanismCount> gMechanismRunStatus{};
// Written by the call that begins a chain and read back by EndRegionRun; continuation calls set
// the live switch to 0 in between.
thread_local int gSavedSecondaryReactions = 0;

// Least secondary-reaction coefficient that makes an unproduced fragment count.
constexpr double kLeastSecondaryCoefficient = 1e-30;
// The progress value at stage 0: 200 x t / Z.
constexpr int kProgressScale = 200;

bool IsAbrasionFission(int mechanism) {
  return mechanism >= kAbrasionFissionLow && mechanism <= kAbrasionFissionHigh;
}

int StageCount(const Ccalc& fragment) { return fragment.GetChargeStateCount(); }

bool IsPrimaryBeam(const Ccalc& fragment) { return fragment.IsSetting(); }

// The secondary-reaction coefficient of the fragment at the target thickness.
double SecondaryCoefficient(const Ccalc& fragment) {
  // The optimum-target run reads a separate store. Without a store the coefficient is 0, which
  // fails the threshold test in Produced.
  Base_SR* store = (gOptimumTargetRun ? gSecondaryReactions0 : gSecondaryReactions1).get();
  return store ? store->FactorAtTarget(fragment, true) : 0;
}

// The cap leaves the ion a charge of at least 1: with the option at 5 and Z = 3 it keeps 2
// electrons, not 5.
int ElectronsAfterReaction(int Z) { return std::min(gOptions->ZmQAfterReaction, Z - 1); }

// The stage in which the fragment was lost: walks the line from the stripper.
int LossStage(const Ccalc& fragment) {
  const int stages = StageCount(fragment);
  // -1 stands for a loss before any optical block was passed.
  int stage = -1;
  for (BLOCK* b = gStripperBlock; b; b = b->NextEnabled()) {
    if (b->IsFaradayCup()) return stages - 1;
    // The test precedes the stage update, so the block that stopped the ion does not count:
    // passing the optical block of index 0 and failing in that of index 1 gives 0.
    if (!(GetGroupSlot(fragment, *b, kBlockTransmissionSlot) > 0)) break;
    if (b->IsOptical()) stage = static_cast<BLOCK_Optic*>(b)->ChargeIndex();
  }
  return stage;
}

// Slot 1 of every registry entry of the nucleus and mechanism := their summed rate.
void WriteReactionRates(const Ccalc& fragment) {
  // Called after each transmitted combination. The sum is rebuilt from all matching entries rather
  // than added to, so repeated calls do not count a rate twice.
  const int mechanism = fragment.GetMechanism();
  double sum = 0;
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (gResults[i]->MatchesNucleus(fragment, mechanism)) sum += gResults[i]->GetResult(kSlotIonProductionRate);
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (gResults[i]->MatchesNucleus(fragment, mechanism)) gResults[i]->SetResult(kSlotReactionRate, sum);
}

double Percentage(ChargeStateOptimization& record) {
  record.percentage = record.transmitted * 100.0 / std::max(record.evaluated, 1);
  return record.percentage;
}

// Handles one complete combination in one of three ways: skip it on a known lost prefix, register
// it, or learn from its loss which later combinations are lost too.
double TerminalCombination(Ccalc& fragment, ChargeStateBuffers& buffers) {
  ChargeStateOptimization& record = buffers.record;
  const int stages = StageCount(fragment);
  PrepareCombinationSlots(fragment, buffers.probabilities, buffers.stageBlocks);

  ++record.evaluated;
  // The recursion is depth-first, so combinations sharing a prefix arrive one after another. The
  // first one that differs therefore ends the prefix's use, and it can be forgotten.
  if (record.prefixKnown)
    for (int i = 0; i < stages; ++i)
      if (record.prefix[i] != kAbsent && record.prefix[i] != fragment.GetChargeState(i)) {
        record.prefixKnown = false;
        break;
      }
  // Skipping needs option value 1; with any other value a combination matching the prefix is still
  // transported. It has already been counted in evaluated, so skipped is a part of that number.
  if (record.prefixKnown && gOptions->ChargeStateOptimization == 1) {
    ++record.skipped;
    return Percentage(record);
  }
  if (TransmitAndRegister(fragment, false)) {
    record.prefixKnown = false;
    ++record.transmitted;
    WriteReactionRates(fragment);
    return Percentage(record);
  }
  const int loss = LossStage(fragment);
  record.lossStage = loss;
  // With 4 stages and a loss at 0, the charges of stages 0 and 1 are kept and stages 2 and 3 match
  // anything, so the remaining combinations with those two charges can be skipped. A loss at 2
  // would fix all 4 stages and match no other combination, hence the limit stages - 2.
  if (loss < stages - 2) {
    record.prefixKnown = true;
    for (int i = 0; i < stages; ++i) record.prefix[i] = i <= loss + 1 ? fragment.GetChargeState(i) : kAbsent;
  } else {
    ++record.lastStagesLosses;
    record.prefixKnown = false;
  }
  return Percentage(record);
}

}  // namespace

ChargeStateOptimization::ChargeStateOptimization(int firstStage)
    : firstStage(firstStage), prefix(std::max(ChargeStateArraySize(), 1), kAbsent) {}

// Rows have at least one entry even for Z = 0. The stage count must be that of the fragment being
// run, because the recursion and TerminalCombination index these arrays by its stages.
ChargeStateBuffers::ChargeStateBuffers(int stages, int Z)
    : fractions(stages, std::vector<double>(std::max(Z, 1), 0.0)),
      probabilities(stages, 1.0),
      stageBlocks(stages, nullptr),
      record(0) {
  // Replaces the prefix sized by ChargeStateArraySize with one entry per stage of this run.
  record.prefix.assign(stages, kAbsent);
}

namespace {
// Per thread: a worker of a parallel run has none and asks through its channel.
ChargeStateStatisticsViewer& StatisticsViewer() {
  thread_local ChargeStateStatisticsViewer viewer;
  return viewer;
}
}  // namespace

ChargeStateCounts CountChargeStates(const ChargeStateOptimization& record, std::string fragment) {
  return {record.evaluated, record.transmitted, record.skipped, record.lastStagesLosses, std::move(fragment)};
}

std::string ChargeStateShareText(int count, int all) {
  std::string text = Format("%.2f", count / (std::max(all, 1) * 0.01));
  TrimNumberText(text);
  return text;
}

std::string ChargeStateStatisticsText(const ChargeStateCounts& counts) {
  auto row = [&counts](const char* name, int n) {
    return Format("%s\t%d\t(%s%%)\n", name, n, ChargeStateShareText(n, counts.all).c_str());
  };
  return "Fragment\t" + counts.fragment + "\n" + Format("N all\t%d\n", counts.all) + row("N good", counts.good) +
         row("N zero", counts.Zero()) + row("N removed", counts.removed) + row("N last", counts.last);
}

ChargeStateStatisticsViewer InstallChargeStateStatisticsViewer(ChargeStateStatisticsViewer viewer) {
  return std::exchange(StatisticsViewer(), std::move(viewer));
}

void ShowChargeStateStatistics(const ChargeStateOptimization& record, std::string fragment) {
  const ChargeStateCounts counts = CountChargeStates(record, std::move(fragment));
  if (StatisticsViewer())
    StatisticsViewer()(counts);
  else
    User().MessageBox(ChargeStateStatisticsText(counts), kChargeStateStatisticsCaption, mb::kOk | mb::kIconInformation);
}

// Fills this stage's row of fractions, then recurses once for each charge state that passes the
// limits. Results gather in buffers.record; the value returned by a nested call is ignored, and
// only the abort flag is checked after it.
double ChargeStateRates(int stage, Ccalc& fragment, double energy, ChargeStateBuffers& buffers, BLOCK* start,
                        double weight, TMyGauge* progress) {
  const int stages = StageCount(fragment);
  if (stage >= stages && stage != 0) return TerminalCombination(fragment, buffers);
  // A branch that stops here or in the layer below never reaches TerminalCombination, so it is
  // missing from evaluated and all counters derived from it.
  if (energy <= 0) return -1;

  const int Z = std::min(fragment.GetZ(), ChargeStateCount(fragment.GetZ()));
  BLOCK* nextField = NextFieldElementAfter(start);
  StageLayer layer;
  const bool reaches = StageChargeStates(stage, fragment, ElectronsAfterReaction(Z), start, energy,
                                         buffers.fractions[stage], layer);
  buffers.stageBlocks[stage] = layer.block;
  if (!reaches) return -1;
  const std::vector<double>& row = buffers.fractions[stage];

  // Polled at every stage. The flag stays set, so each level above also returns -2 as soon as its
  // nested call comes back.
  if (EscapePressed()) gAbortCalculation = 1;
  if (gAbortCalculation) return -2;

  const bool beam = IsPrimaryBeam(fragment);
  const double individual = beam ? gChargeStateSuppression.beamIndividual : gChargeStateSuppression.fragmentIndividual;
  const double total = beam ? gChargeStateSuppression.beamTotal : gChargeStateSuppression.fragmentTotal;
  // Behind a field element that is not a gas-filled separator the energy depends on the charge;
  // otherwise all charge states go on with the same energy.
  const bool selecting = nextField && !nextField->IsGasFilledSeparator();
  for (int t = 0; t < Z; ++t) {
    if (stage == 0 && progress) progress->SetValue(kProgressScale * t / Z);
    const double p = weight * row[t];
    // Both limits must hold. With weight 0.1 and a fraction of 0.05, p is 0.005: an individual
    // limit of 0.02 lets it pass, but a total limit of 0.01 drops the whole branch.
    const bool passes = p >= total && row[t] >= individual;
    fragment.SetChargeState(stage, Z - t);
    buffers.probabilities[stage] = passes ? row[t] : 0;
    if (!passes) continue;
    double next = energy;
    // The energy is recomputed from the element's momentum for an ion of charge Z - t, so each
    // charge state enters the next stage with its own value.
    if (selecting) {
      Creglage ion(fragment);
      ion.SetQFromDouble(Z - t);
      next = NucleusEnergyFromMomentum(ion, nextField->Momentum(fragment, energy, 0), 0);
    }
    // The product p becomes the weight of the next stage, so the total limit applies to the whole
    // path. The null gauge leaves progress to the outermost loop.
    ChargeStateRates(stage + 1, fragment, next, buffers, nextField, p, nullptr);
    if (gAbortCalculation) return -2;
  }
  return buffers.record.percentage;
}

namespace {

// Charge-state run of the fragment under mechanisms 0 to 8.
void ChargeStatesAfterReaction(Ccalc& fragment, ChargeStateBuffers& buffers, TMyGauge* progress) {
  double energy = 0;
  {
    // Two-body reactions borrow the fragmentation mechanism and velocity method 4 for the energy
    // window alone. The inner block ends before the recursion, so transmission sees the real
    // settings again.
    const bool twoBody = gOptions->MainMechanism == kTwoBodyReaction;
    ScopedValue mechanism(gOptions->MainMechanism, twoBody ? int{kProjectileFragmentation} : gOptions->MainMechanism);
    ScopedValue velocity(gOptions->VelocityMethod, twoBody ? 4 : gOptions->VelocityMethod);
    energy = FragmentEnergyWindow(fragment, true).mean;
  }
  ChargeStateRates(0, fragment, energy, buffers, gStripperBlock, 1.0, progress);
}

// Charge-state run of a fragment made in secondary target k.
void ChargeStatesInSecondaryTarget(Ccalc& fragment, int k, ChargeStateBuffers& buffers, TMyGauge* progress) {
  const int stages = StageCount(fragment);
  const int Z = fragment.GetZ();
  const int electrons = ElectronsAfterReaction(Z);
  // Stages ahead of the secondary target are not visited by the recursion and keep these values:
  // one certain charge state. For Z = 20 and 2 electrons, entry 2 holds 1.0 and the charge is 18.
  for (int s = 0; s < stages; ++s) {
    buffers.probabilities[s] = 1.0;
    std::fill(buffers.fractions[s].begin(), buffers.fractions[s].end(), 0.0);
    buffers.fractions[s][std::clamp(electrons, 0, Z - 1)] = 1.0;
    fragment.SetChargeState(s, Z - electrons);
  }
  BLOCK_Compound* stripper = gStripperBlock;
  buffers.stageBlocks[0] = stripper && stripper->MaterialThickness() > 0 ? static_cast<BLOCK*>(stripper) : gTargetBlock;

  int fieldElements = 0;
  int matterBlocks = 0;
  BLOCK* lastField = nullptr;
  BLOCK* secondaryTarget = nullptr;
  for (BLOCK* b = stripper ? stripper->NextEnabled() : nullptr; b; b = b->NextEnabled()) {
    if (b->IsFieldElement()) {
      ++fieldElements;
      lastField = b;
    }
    // The counter advances on matter blocks only, so k = 1 stops at the second one after the
    // stripper. By then fieldElements is the number of the stage in which the recursion has to
    // begin.
    if (b->IsMatter() && matterBlocks++ == k) {
      secondaryTarget = b;
      break;
    }
  }
  if (!secondaryTarget) return;
  const D2calc* entry = gD2calcLists[k].Find(fragment);
  if (!entry) return;
  double energy = entry->MeanEnergy();
  BLOCK* upstreamEnd = lastField ? lastField : stripper;
  // The recursion starts behind the last field element, so the energy is carried back there. The
  // negative thickness adds the loss of each layer instead of subtracting it, the secondary
  // target's own layer included.
  for (BLOCK* b = secondaryTarget; b && b != upstreamEnd; b = b->PrevEnabled()) {
    const std::optional<LineLayer> l = LayerOf(b);
    if (l && l->thickness > 0) energy = ResidualEnergy(fragment, energy, *l->material, -l->thickness);
  }
  buffers.record.firstStage = fieldElements;
  ChargeStateRates(fieldElements, fragment, energy, buffers, lastField, 1.0, progress);
}

void ChargeStateCombinations(Ccalc& fragment) {
  const int mechanism = gOptions->MainMechanism;
  if (IsPrimaryBeam(fragment) && StageCount(fragment) > 0 && gProjectile)
    fragment.SetChargeState(0, gProjectile->GetQ());
  ChargeStateBuffers buffers(StageCount(fragment), fragment.GetZ());
  std::unique_ptr<TMyGauge> progress;
  if (gRunMode == 0) {
    progress = std::make_unique<TMyGauge>(Format("%s charge states transmission", fragment.GetText().c_str()));
    progress->Start();
  }
  if (mechanism >= kSecondaryTarget1)
    ChargeStatesInSecondaryTarget(fragment, mechanism - kSecondaryTarget1, buffers, progress.get());
  else
    ChargeStatesAfterReaction(fragment, buffers, progress.get());
  if (progress) progress->Finish();
  // Cleared after the display, so one request shows the statistics of a single run.
  if (gOptions->AAShowOnce) {
    ShowChargeStateStatistics(buffers.record, fragment.Celement::GetText(0));
    gOptions->AAShowOnce = 0;
  }
}

// Slot 3 of every entry of the nucleus := their summed rate; the isomer entry of the largest.
void WriteNucleusTotals(const Ccalc& fragment) {
  if (FindResult(fragment, kMatchNucleus, 0) < 0) return;
  double sum = 0;
  // Starting below zero lets an entry with rate 0 be chosen too. On equal rates the earlier entry
  // stays.
  double largest = -1;
  int largestIndex = -1;
  for (int i = 0; i <= gLastResultIndex; ++i) {
    if (!gResults[i]->IsSameNucleus(fragment)) continue;
    const double rate = gResults[i]->GetResult(kSlotIonProductionRate);
    sum += rate;
    if (rate > largest) {
      largest = rate;
      largestIndex = i;
    }
  }
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (gResults[i]->IsSameNucleus(fragment)) gResults[i]->SetResult(kSlotAllReactionsRate, sum);
  if (largestIndex < 0) return;
  // A worker only collects the entry here; NucleusRun::Merge registers it later on the calling
  // thread, in nucleus order.
  if (gDeferredIsomers)
    gDeferredIsomers->push_back(*gResults[largestIndex]);
  else
    RegisterIsomerResult(*gResults[largestIndex]);
}

bool Produced(const Ccalc& fragment, bool continuation) {
  if (fragment.GetResult(kSlotTargetCrossSection) >= kNotProducedLimit) return true;
  // The continuation test is needed beside the switch, because the driver calls this before it
  // turns the switch off for the first continuation.
  return gUseSecondaryReactions == 1 && !continuation && SecondaryCoefficient(fragment) > kLeastSecondaryCoefficient;
}

// Ends a region chain: the switch, the working fragment and the main mechanism as they were.
void EndRegionRun() {
  gUseSecondaryReactions = gSavedSecondaryReactions;
  // gCalcSaved holds the starting region's fragment, so gCalc ends as the last region calculated
  // if that has a rate, and as the starting region otherwise.
  if (!(gCalc->GetResult(kSlotIonProductionRate) > 0)) gCalc->Assign(*gCalcSaved);
  for (int i = 0; i < kRegionCount; ++i)
    if (gMechanismRunStatus[kAbrasionFissionLow + i] == kRegionStart) gOptions->MainMechanism = kAbrasionFissionLow + i;
}

// The next selected region still to do; -1 when none is left.
int NextRegion() {
  for (int i = 0; i < kRegionCount; ++i) {
    int& status = gMechanismRunStatus[kAbrasionFissionLow + i];
    if (status != kRegionToDo) continue;
    // Bit i selects region i: a value of 5 (binary 101) allows regions 0 and 2 and marks region 1
    // as not selected. The region returned keeps its to-do mark until its own run records the
    // outcome.
    if (((gOptions->AbrasionFissionRegions >> i) & 1) == 0) {
      status = kRegionNotSelected;
      continue;
    }
    return i;
  }
  return -1;
}

}  // namespace

void PrepareFragment(Ccalc& calc, const Creglage& nucleus) {
  const int mechanism = gOptions->MainMechanism;
  calc.AssignSetting(nucleus);
  // The results are resized before they are filled, and ProductionData comes last, when nucleus,
  // charge and mechanism are set.
  calc.ResizeResults();
  calc.SetResultsToOne();
  if (mechanism == kIsolMethod && gProjectile) {
    calc.SetQFromDouble(gProjectile->GetQ());
    calc.SetAllChargeStates(gProjectile->GetQ());
  }
  calc.SetMechanism(mechanism);
  ProductionData(calc);
}

bool ChartSwitchesHide(const Celement& nucleus) {
  const int state = GetNuclideState(nucleus);
  return (state == kStateUnbound && gOptions->ShowUnbound == 0) ||
         (state == kStateUnknown && gOptions->ShowUnknown == 0);
}

bool ChartShows(const Celement& nucleus) { return GetNuclideState(nucleus) >= 1 && !ChartSwitchesHide(nucleus); }

int ResultsTheChartHides() {
  int hidden = 0;
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (ChartSwitchesHide(*gResults[i])) ++hidden;
  return hidden;
}

void CalculateNucleusRate(int mode, bool continuation, bool force) {
  if (mode == 2 || !gSelectedNucleus || !gCalc) return;
  if (!ChartShows(*gSelectedNucleus)) return;
  gDocumentModified = 1;
  const int mechanism = gOptions->MainMechanism;
  const bool recalculate = gEnvelopeMode || continuation || force;
  const ResultStampPin stamp;  // first: it may drop results of a table read again
  // A continuation must not leave here on a registered result: the chain would end without
  // EndRegionRun, with the mechanism and the switch still changed.
  if (!recalculate && FindResult(*gSelectedNucleus, kMatchNucleusMechanism, mechanism) >= 0) return;
  const ModelSettingsPin models;

  Ccalc& calc = *gCalc;
  bool regionRun = false;
  if (IsAbrasionFission(mechanism) && !continuation && !gEnvelopeMode) {
    for (int i = 0; i < kRegionCount; ++i)
      gMechanismRunStatus[kAbrasionFissionLow + i] = kAbrasionFissionLow + i == mechanism ? kRegionStart : kRegionToDo;
    regionRun = true;
    gSavedSecondaryReactions = gUseSecondaryReactions;
  }
  PrepareFragment(calc, *gSelectedNucleus);

  if (!Produced(calc, continuation)) {
    // PrepareFragment left these slots at 1, which would read as a rate in the tests below and in
    // EndRegionRun.
    for (int i = kSlotIonProductionRate; i <= kSlotEnergyDeviation; ++i) calc.SetResult(i, 0);
    calc.SetMechanism(mechanism);
  } else {
    // Secondary reactions count in the starting region only; the switch stays off for the rest of
    // the chain.
    if (continuation) gUseSecondaryReactions = 0;
    if (gOptions->ChargeStateMode != 1)
      TransmitAndRegister(calc, false);
    else
      ChargeStateCombinations(calc);
  }

  // Runs for an unproduced nucleus as well, since entries from other mechanisms may exist and need
  // their common total.
  WriteNucleusTotals(calc);
  if (regionRun) gCalcSaved->Assign(calc);
  if (continuation) {
    const bool rate = calc.GetResult(kSlotIonProductionRate) > 0;
    gMechanismRunStatus[mechanism] = rate ? kRegionWithRate : kRegionNoRate;
    if (!rate) calc.Assign(*gCalcSaved);
  }
  if (!continuation && !regionRun) return;
  const int region = NextRegion();
  // An abort falls through to EndRegionRun, so the settings are restored then too. Otherwise each
  // call returns right after its continuation, and only the innermost one ends the chain.
  if (region >= 0 && !gAbortCalculation) {
    gOptions->MainMechanism = kAbrasionFissionLow + region;
    CalculateNucleusRate(mode, true, force);
    return;
  }
  EndRegionRun();
}

}  // namespace zefa
