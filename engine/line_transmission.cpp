/*
 * Carries the phase space of one fragment from its production point to the end of the line and
 * turns the block transmissions into a rate. Run prepares the shared state, makes the fragment in
 * the target or from a stored production record, and then Walk hands each enabled block to the
 * step for its kind. A step returning false, or gTransportActive going false, ends the walk.
 * Results go to the fragment's slots; distributions and factors stay in the blocks and in
 * gTargetBlock's phase space, so blocks must be taken in line order and each run overwrites the
 * last one's state.
 */
#include "engine/line_transmission.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/distribution_summaries.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optics_recalculation.h"
#include "beamline/optimum_target_run.h"
#include "deexcitation/half_life_methods.h"
#include "engine/angular_acceptance.h"
#include "engine/angular_steps.h"
#include "engine/beam_rotation.h"
#include "engine/block_result_slots.h"
#include "matter/charge_state_distribution.h"
#include "matter/charge_state_settings.h"
#include "engine/momentum_record.h"
#include "engine/object_slits.h"
#include "engine/plot_exchange.h"
#include "engine/rate_at_block.h"
#include "engine/reaction_angles.h"
#include "engine/result_registry.h"
#include "engine/secondary_target_production.h"
#include "engine/target_transport.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/half_lives.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"
#include "settings/setting_nucleus_restore.h"

namespace zefa {

namespace {

// Cross sections below this count as not produced (mb).
constexpr double kNotProduced = 1e-98;
// Least equivalent production rate of a production block's record (pps).
constexpr double kLeastEquivalentRate = 1e-10;
// A transmission below this counts as cut by the acceptance.
constexpr double kFullAcceptance = 0.9999;

bool ChargeStateOption() { return gOptions->ChargeStateMode != 0; }

double BeamRate() { return gProjectile ? gProjectile->GetIntensity(kPps) : 0; }

// The charge state of stage min(stage, number of stages - 1).
int ChargeAtStage(const Creglage& fragment, int stage) {
  const int count = fragment.GetChargeStateCount();
  // Without a list of charge states the fragment's own charge serves every stage. With three
  // states in the list, stage 5 reads the last one, index 2.
  if (count == 0) return fragment.GetQ();
  return fragment.GetChargeState(std::clamp(stage, 0, count - 1));
}

// The block's transmission, written into its group when it has one.
double Evaluate(BLOCK& block, Ccalc& fragment) {
  return block.Transmission(HasGroupSlot(fragment, block, 0) ? fragment.Results() : nullptr);
}

// Does nothing when either distribution is absent, so callers need not test for blocks without
// one.
void CopyMomentum(distribution* to, const distribution* from) {
  if (to && from) *to = *from;
}

// Mean energy (MeV/u) of a momentum distribution for the nucleus.
double MeanEnergyOf(distribution* momenta, const Celement& nucleus) {
  if (!momenta) return 0;
  return NucleusEnergyFromMomentum(nucleus, momenta->Mean(), 0);
}

// The target's secondary-reaction coefficient for the fragment from the store
// of the running calculation, while that store holds the main mechanism.
void StoreSecondaryReactionCoefficient(const Ccalc& fragment) {
  if (fragment.GetResult(kSlotTargetCrossSection) >= kNotProduced || gUseSecondaryReactions != 1) return;
  Base_SR* store = (gOptimumTargetRun ? gSecondaryReactions0 : gSecondaryReactions1).get();
  if (store && store->Mechanism() == gOptions->MainMechanism)
    gTargetBlock->SetSecondaryReactions(store->FactorAtTarget(fragment, true));
}

// State of a single transmission. TransmitNucleusAlongLine builds it, calls Run once and drops it;
// entry_ is empty until Prepare has run, so Leave and Result must not be reached before that.
class LineTransmission {
 public:
  LineTransmission(Ccalc& fragment, ObmenStruct* exchange, distrFour* request, bool rateMode, bool fresh)
      : f_(fragment), exchange_(exchange), request_(request), rateMode_(rateMode), fresh_(fresh) {}

  double Run();

 private:
  void Prepare();
  // The production part; the block where the fragment was made, or null when
  // it was lost there (ended_ names the block).
  BLOCK* ProduceInTarget();
  // kNoProductionRecord, 0 when lost, 1 with production_ set.
  double ProduceInMatterBlock();
  // False when a capture ended the call.
  bool AfterProduction();
  void RaiseBySecondaryReactions();
  void Walk(BLOCK* first);
  // Each returns false when the walk ends at the block.
  bool GasFilledStep(BLOCK& block);
  bool OpticalStep(BLOCK& block);
  bool MatterStep(BLOCK& block);
  // The part common to the gas-filled separator and the optical blocks after
  // their acceptance; advance: the block starts a new charge-state stage.
  bool SlitsAndAngles(BLOCK& block, bool gaussianRan, bool advance);
  // False (lost, all four plane factors 0) when the charge state changes at a
  // field element without a charge-state ratio computed since the last one.
  bool KeepsChargeState(BLOCK& block);
  // Evaluates once more so that the factors just set to 0 reach the slots, and names the block
  // from which ZeroFrom clears the rest.
  bool StopAt(BLOCK& block) {
    Evaluate(block, f_);
    ended_ = &block;
    return false;
  }
  void ChargeRatio(BLOCK_Compound& block, int stage);
  void ZeroFrom(BLOCK* block);
  double Result();
  // Without rate mode the fragment's slots are put back; returns the result.
  double Leave(double result) {
    if (!rateMode_) f_.Assign(*entry_);
    return result;
  }

  Ccalc& f_;
  ObmenStruct* exchange_;
  distrFour* request_;
  bool rateMode_;
  bool fresh_;
  // The fragment as it was on entry, used to put the slots back and to answer calls without rate
  // mode.
  std::optional<Ccalc> entry_;
  // Index into the fragment's charge states; it moves on by one after each field element or
  // gas-filled separator that is passed.
  int stage_ = 0;
  // True once some matter since the last stage change had its charge fraction computed; only then
  // may the charge state change at the next field element.
  bool chargeComputed_ = false;
  // Set when the request received its phase space; Run then returns 0 without zeroing blocks or
  // computing a rate.
  bool captured_ = false;
  double production_ = 0;  // production factor f
  // First block the fragment did not pass or reach. It stays null when the walk runs off the end
  // of the line, and ZeroFrom then has nothing to do.
  BLOCK* ended_ = nullptr;
  ProductionRecordKeeper keeper_;
};

void LineTransmission::Prepare() {
  // The copy must come first, before the slots are resized or reset, or Leave would put back
  // altered values.
  entry_.emplace(f_);
  f_.ResizeResults();
  // The walk starts behind the stripper, or behind the production block, so these two blocks are
  // reset here and not in Walk.
  gTargetBlock->SetFullTransmission();
  gStripperBlock->SetFullTransmission();
  if (rateMode_) f_.SetSecondaryFlag(false);
  if (fresh_) {
    f_.SetResultsToOne();
    if (!request_)
      for (int slot = kSlotIonProductionRate; slot <= kSlotEnergyDeviation; ++slot) f_.SetResult(slot, 0);
    f_.SetMechanism(gOptions->MainMechanism);
    StoreSecondaryReactionCoefficient(f_);
  }
  // The flag is set only for a nucleus with the projectile's Z and A under projectile
  // fragmentation, and is cleared for every other fragment.
  const bool beam = gProjectile && f_.GetZ() == gProjectile->GetZ() && f_.GetA() == gProjectile->GetA() &&
                    gOptions->MainMechanism == kProjectileFragmentation;
  f_.SetSettingFlag(beam);
  gTransportActive = true;
  stage_ = 0;
  f_.SetQFromDouble(ChargeAtStage(f_, 0));
}

void LineTransmission::ChargeRatio(BLOCK_Compound& block, int stage) {
  // The call stands before the || on purpose: it sets this block's ratio and must run even when an
  // earlier block already made the flag true. A block that computes nothing does not clear the
  // flag. Without fresh, in rate mode with charge states on, the ratio comes from the slots
  // instead.
  if (fresh_)
    chargeComputed_ = ChargeFractionAfterMatter(block, f_, stage) == 1 || chargeComputed_;
  else if (rateMode_ && ChargeStateOption())
    block.chargeRatioFactor = GetGroupSlot(f_, block, kChargeRatioSlot);
}

BLOCK* LineTransmission::ProduceInTarget() {
  ApplyTargetSlits();
  const double angular = ReactionAngularDistribution(f_);
  if (angular <= 0) {
    ended_ = gTargetBlock;
    return nullptr;
  }
  TargetTransport(f_, true);
  ChargeRatio(*gTargetBlock, 0);
  // Multiplied in after the target transport and before the evaluation, so that the target's
  // transmission includes the angular share.
  gTargetBlock->unstoppedFactor *= angular;
  if (Evaluate(*gTargetBlock, f_) == 0) {
    ended_ = gTargetBlock;
    return nullptr;
  }
  StripperTransport(f_);
  MatterAngularStraggling(*gStripperBlock, f_);
  ChargeRatio(*gStripperBlock, 0);
  if (Evaluate(*gStripperBlock, f_) == 0) {
    ended_ = gStripperBlock;
    return nullptr;
  }
  return gStripperBlock;
}

double LineTransmission::ProduceInMatterBlock() {
  // The mechanisms from kSecondaryTarget1 on number the production blocks: that one gives 0, the
  // next gives 1. An index beyond the last block leaves no block, and the fragment counts as lost
  // at the target.
  const int k = gOptions->MainMechanism - kSecondaryTarget1;
  auto* block = static_cast<BLOCK_Compound*>(k < kProductionBlockCount ? MatterBlockAt(k) : nullptr);
  if (!block) {
    ended_ = gTargetBlock;
    return 0;
  }
  const D2calc* record = gD2calcLists[k].Find(f_);
  if (!record) return kNoProductionRecord;
  const double atoms = AtomsPerMillibarn(block);
  // The floor keeps the division below from meeting 0.
  const double equivalent = std::max(record->crossSection * atoms, kLeastEquivalentRate);
  const double beam = BeamRate();
  // Chooses the target factor so that production in this block reproduces the recorded total. With
  // cross section times atoms 0.001, a total of 2 pps and a beam of 10000 pps the factor is 2 /
  // 0.001 / 10000 = 0.2. It is held to at most 1, and is 0 without beam.
  gTargetBlock->unreactedFactor = beam > 0 ? std::min(1.0, record->total / equivalent / beam) : 0;
  f_.SetResult(kSlotTargetCrossSection, record->crossSection);
  f_.SetResult(kSlotStripperCrossSection, 0);
  Evaluate(*gTargetBlock, f_);
  Evaluate(*gStripperBlock, f_);

  RecordMomentumDistribution(*record, f_, *block->ExitMomentum());
  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block->Plane(p);
    // Takes the wider of the recorded spread and the plane's present one, and draws the Gaussian
    // out to three sigma on each side. With both at 0 the present angles are kept.
    const double spread = std::max(RecordAngleSpread(*record, p), plane.angles ? plane.angles->Sigma() : 0.0);
    if (plane.angles && spread > 0) plane.angles->SetGaussian(-3 * spread, 3 * spread, 0, spread);
    // The target's working distributions are filled from this block before BuildPhaseSpace is
    // called, so the walk can go on as if the fragment came from the target.
    BLOCK_Cible_Component& work = gTargetBlock->TargetPlane(p);
    if (plane.angles) work.currA().Assign(*plane.angles);
    if (plane.centredPositions) work.currS().Assign(*plane.centredPositions);
  }
  BuildPhaseSpace(f_, *block->ExitMomentum(), false);
  // The line before this block is not walked, so the charge stage starts at the block's
  // field-element index and not at 0.
  stage_ = FieldElementIndex(block);
  f_.SetQFromDouble(ChargeAtStage(f_, stage_));
  block->SetFullTransmission();
  if (rateMode_ && ChargeStateOption()) block->chargeRatioFactor = GetGroupSlot(f_, *block, kChargeRatioSlot);
  if (Evaluate(*block, f_) == 0) {
    ended_ = block;
    return 0;
  }
  SumGaussAndAlign(*block, f_, 1);
  return 1;
}

void LineTransmission::RaiseBySecondaryReactions() {
  const double crossSection = f_.GetResult(kSlotTargetCrossSection);
  const bool applies = gOptions->MainMechanism == kProjectileFragmentation || IsKinematicFragment(f_);
  if (gUseSecondaryReactions == 0 || !applies || crossSection <= 0 || crossSection >= kNotProduced) return;
  const double coefficient = GetGroupSlot(f_, *gTargetBlock, kSecondaryReactionsSlot);
  if (coefficient <= 1) return;
  f_.SetResult(kSlotTargetCrossSection, crossSection * coefficient);
  // The coefficient now sits in the cross section. Slot and target go back to 1 so that it is not
  // counted a second time, and the target is evaluated again to bring its transmission in line.
  SetGroupSlot(f_, *gTargetBlock, kSecondaryReactionsSlot, 1.0);
  f_.SetSecondaryFlag(true);
  gTargetBlock->SetSecondaryReactions(1.0);
  Evaluate(*gTargetBlock, f_);
}

bool LineTransmission::KeepsChargeState(BLOCK& block) {
  if (!fresh_ || chargeComputed_) return true;
  // Equal charges on both sides of the stage need no matter. With charges 50, 50, 49, stage 1
  // passes, while stage 2 changes from 50 to 49 and is lost unless a ratio was computed. At stage
  // 0 both indices are 0, so it passes.
  if (ChargeAtStage(f_, std::max(stage_ - 1, 0)) == ChargeAtStage(f_, stage_)) return true;
  for (int p = 0; p < 2; ++p) {
    block.Plane(p).spaceFactor = 0;
    block.Plane(p).angleFactor = 0;
  }
  return false;
}

bool LineTransmission::SlitsAndAngles(BLOCK& block, bool gaussianRan, bool advance) {
  SlitStep(block, f_);
  // When the momentum axis has changed, the distributions are summed and aligned anew. Setting the
  // flag then stops the copy below from overwriting the exit momentum with the entrance one.
  if (gMomentumAxisChanged) {
    SumGaussAndAlign(block, f_, 1);
    gaussianRan = true;
  }
  // The transmission is tested after the slits and again after the angular step, since each can
  // cut the fragment completely.
  if (Evaluate(block, f_) == 0) return StopAt(block);
  if (!gaussianRan) CopyMomentum(block.ExitMomentum(), block.EntranceMomentum());
  OpticAngularStep(block, f_);
  if (Evaluate(block, f_) == 0) return StopAt(block);
  if (exchange_) exchange_->CaptureAtBlock(block, gTargetBlock->PhaseSpace());
  // Done last, so that everything above still uses the charge state inside this block. Clearing
  // the flag means that the next change of charge needs new matter.
  if (advance) {
    ++stage_;
    f_.SetQFromDouble(ChargeAtStage(f_, stage_));
    chargeComputed_ = false;
  }
  return true;
}

bool LineTransmission::GasFilledStep(BLOCK& block) {
  auto& separator = static_cast<BLOCK_GFS&>(block);
  // Without a positive main field nothing passes; zero space factors make the transmission 0.
  if (separator.MainField() <= 0) {
    block.X().spaceFactor = block.Y().spaceFactor = 0;
    return StopAt(block);
  }
  if (rateMode_ && ChargeStateOption()) separator.GasFactors()[1] = GetGroupSlot(f_, block, kChargeRatioSlot);
  CopyMomentum(block.EntranceMomentum(), block.PrevEnabled()->ExitMomentum());
  const bool kinematic = IsKinematicFragment(f_);
  const double acceptance = AngularAcceptance(block, f_, kinematic);
  if (Evaluate(block, f_) == 0) return StopAt(block);
  bool gaussianRan = false;
  // Only a real cut of a kinematic fragment calls for new distributions: an acceptance of 0.99995
  // counts as full, 0.98 does not.
  if (acceptance < kFullAcceptance && kinematic) {
    SumGaussAndAlign(block, f_, 1);
    gaussianRan = true;
  }
  if (separator.IsGasFilled()) {
    // A nucleus stopped in the gas does not end this step at once. The remaining steps still run,
    // and Walk ends at the following block.
    if (GasEnergyStep(separator, f_) == kNucleusStopped) gTransportActive = false;
    MatterAngularStraggling(block, f_);
  }
  if (!KeepsChargeState(block)) return StopAt(block);
  return SlitsAndAngles(block, gaussianRan, true);
}

bool LineTransmission::OpticalStep(BLOCK& block) {
  if (block.IsFieldElement()) {
    if (!gTransportActive) return StopAt(block);
    // Solenoids are exempt from the field test; any other field element with a main field of 0 or
    // less blocks the fragment.
    if (!block.IsSolenoid() && static_cast<BLOCK_Optic&>(block).MainField() <= 0) {
      block.X().spaceFactor = block.Y().spaceFactor = 0;
      return StopAt(block);
    }
    if (!KeepsChargeState(block)) return StopAt(block);
  }
  CopyMomentum(block.EntranceMomentum(), block.PrevEnabled()->ExitMomentum());
  const bool kinematic = IsKinematicFragment(f_);
  const double acceptance = AngularAcceptance(block, f_, kinematic);
  if (Evaluate(block, f_) == 0 || acceptance <= 0) return StopAt(block);
  if (block.GetKind() == kDelayBlock) {
    // The efficiencies become factors of the block, so it has to be evaluated again before the
    // slits.
    SetDelayEfficiencies(static_cast<BLOCK_Delay&>(block), f_);
    if (Evaluate(block, f_) == 0) return StopAt(block);
  }
  bool gaussianRan = false;
  if (acceptance < kFullAcceptance && kinematic) {
    SumGaussAndAlign(block, f_, 1);
    gaussianRan = true;
  }
  // Only field elements start a new charge stage; a delay block or another optical block without a
  // field leaves the charge as it is.
  return SlitsAndAngles(block, gaussianRan, block.IsFieldElement());
}

// Returns true in every case: a fragment stopped or cut here only clears gTransportActive. The
// block thus keeps its own slot value, and zeroing starts at the next one.
bool LineTransmission::MatterStep(BLOCK& block) {
  auto& matter = static_cast<BLOCK_Compound&>(block);
  SlitStep(block, f_);
  CopyMomentum(block.EntranceMomentum(), block.PrevEnabled()->ExitMomentum());
  if (exchange_) exchange_->CaptureAtBlock(block, gTargetBlock->PhaseSpace());
  // A Faraday cup takes part in slits and plot capture only, without energy loss or straggling.
  if (block.IsFaradayCup()) return true;
  const int index = rateMode_ ? ProductionIndexOf(block) : -1;
  // The entrance must be kept before the energy step changes the phase space, and the exit right
  // after it, before straggling is added.
  if (index >= 0) keeper_.KeepEntrance(block, f_);
  if (MatterEnergyStep(matter, f_) == kNucleusStopped) gTransportActive = false;
  if (index >= 0) keeper_.KeepExit(block, f_);
  MatterAngularStraggling(block, f_);
  ChargeRatio(matter, stage_);
  if (Evaluate(block, f_) == 0) gTransportActive = false;
  // A record is stored only for a fragment that survived the block, and not during charge-state
  // optimization or while the rate threshold is switched off.
  if (index >= 0 && GetGroupSlot(f_, block, kBlockTransmissionSlot) != 0 && !gChargeStateOptimizationRun &&
      !gNoRateThreshold)
    keeper_.Store(index, block, f_, stage_, production_);
  return true;
}

void LineTransmission::Walk(BLOCK* first) {
  for (BLOCK* block = first; block; block = block->NextEnabled()) {
    // Losses in the previous block are noticed here, which makes ended_ the first block not
    // reached.
    if (!gTransportActive || !gTargetBlock->PhaseSpace().HasIntensity()) {
      gTransportActive = false;
      ended_ = block;
      return;
    }
    // Blocks keep the factors and ranges of the last fragment, so both are cleared before this
    // one's physics.
    block->SetFullTransmission();
    block->Ranges().Clear();
    // Saves what enters the block, for a request that asks for the phase space before it and not
    // behind it.
    gTargetBlock->SaveFragmentDistributions();
    if (gEnvelopeMode) {
      ClearComponentStatistics(block);
      StoreEntranceAngleStatistics(block);
    }
    bool goes = true;
    switch (block->GetKind()) {
      case kRotateBlock:
        RotationBlockStep(static_cast<BLOCK_Rotate&>(*block));
        break;
      case kShiftBlock:
        AxisShiftBlockStep(static_cast<BLOCK_Shift&>(*block), f_);
        break;
      case kGasFSBlock:
        goes = GasFilledStep(*block);
        break;
      default:
        if (block->IsOptical() && !block->IsFit())
          goes = OpticalStep(*block);
        else if (block->IsMatter())
          goes = MatterStep(*block);
    }
    // A block the nucleus does not pass keeps its cleared record.
    if (gEnvelopeMode && goes && gTransportActive) StoreComponentStatistics(block, f_);
    // Leaves before the ranges are recorded, so a block that stops the fragment keeps empty
    // ranges.
    if (!goes) return;
    if (gTransportActive) block->Ranges().Record(gTargetBlock->PhaseSpace());
    if (CaptureBlockDistributions(*block, request_, gCapturePreviousPhaseSpace) == kAbsentValue) {
      captured_ = true;
      return;
    }
  }
}

void LineTransmission::ZeroFrom(BLOCK* block) {
  // Nothing is cleared for a walk that reached the end, for a loss at a Faraday cup or during the
  // Monte Carlo setup.
  if (!block || block->IsFaradayCup() || gMonteCarloSetup) return;
  for (BLOCK* b = block; b; b = b->NextEnabled()) {
    // Fresh slots start at 1, so without this the blocks not reached would count as fully passed
    // in the total.
    SetGroupSlot(f_, *b, kBlockTransmissionSlot, 0);
    b->Ranges().Clear();
  }
}

double LineTransmission::Result() {
  if (!rateMode_) return Leave(entry_->GetResult(kSlotTotalTransmission));
  const double total = f_.ComputeTotalTransmission();
  // A total of 0.2 with 1e10 pps of beam and a production factor of 1e-6 gives 2000 pps. The rate
  // is stored even when it is below the threshold and the call returns 0.
  const double rate = total * BeamRate() * production_;
  f_.SetResult(kSlotIonProductionRate, rate);
  // Without charge states the ion rate is the rate of the whole reaction channel, so both slots
  // get the same value.
  if (!ChargeStateOption()) f_.SetResult(kSlotReactionRate, rate);
  return rate >= gOptions->DisplayThreshold || gNoRateThreshold ? total : 0;
}

double LineTransmission::Run() {
  Prepare();
  const int mechanism = gOptions->MainMechanism;
  BLOCK* producedIn = nullptr;
  if (mechanism >= kSecondaryTarget1) {
    const double made = ProduceInMatterBlock();
    // Passed on unchanged, ahead of the zeroing, so that the caller can tell a missing record from
    // a loss.
    if (made == kNoProductionRecord) return Leave(made);
    producedIn = made > 0 ? MatterBlockAt(mechanism - kSecondaryTarget1) : nullptr;
  } else {
    producedIn = ProduceInTarget();
  }
  if (producedIn) {
    if (gEnvelopeMode) {
      ClearComponentStatistics(producedIn);
      StoreComponentStatistics(producedIn, f_);
    }
    producedIn->Ranges().Clear();
    producedIn->Ranges().Record(gTargetBlock->PhaseSpace());
    if (CaptureBlockDistributions(*producedIn, request_) == kAbsentValue) return Leave(0);
    // The Monte Carlo setup needs the production part only.
    bool walk = !gMonteCarloSetup;
    if (rateMode_) {
      // Has to precede ProductionProbability, which must see the raised cross section.
      RaiseBySecondaryReactions();
      production_ = ProductionProbability(f_);
      // Rate left behind the target and stripper. If it is already below the threshold, the costly
      // walk is skipped and a production factor of 0 makes the final rate 0.
      const double early = BeamRate() * production_ * GetGroupSlot(f_, *gTargetBlock, kBlockTransmissionSlot) *
                           GetGroupSlot(f_, *gStripperBlock, kBlockTransmissionSlot);
      if (early < gOptions->DisplayThreshold && !gNoRateThreshold) {
        production_ = 0;
        walk = false;
      }
    }
    if (walk) Walk(producedIn->NextEnabled());
    if (captured_) return Leave(0);
  }
  ZeroFrom(ended_);
  return Result();
}

}  // namespace

double TransmitNucleusAlongLine(Ccalc& fragment, ObmenStruct* exchange, distrFour* request, bool rateMode,
                                bool fresh) {
  // The whole transport works through these two blocks, so without either of them there is no
  // result.
  if (!gTargetBlock || !gStripperBlock) return 0;
  return LineTransmission(fragment, exchange, request, rateMode, fresh).Run();
}

int TransmitAndRegister(Ccalc& fragment, bool fresh) {
  std::optional<SettingNucleusRestore> restore;
  const bool solenoid = gSettingNucleus && LineHasSolenoid(true);
  if (solenoid) {
    // Keeps the setting nucleus before it is replaced by the fragment, for which the optics are
    // then recalculated.
    restore.emplace();
    gSettingNucleus->Assign(fragment);
    RecalculateOptics();
  }
  const double result = TransmitNucleus(fragment, nullptr, nullptr, true, fresh);
  // Registered while the optics still belong to this fragment. The -777 of a missing record is not
  // above 0 and registers nothing.
  if (result > 0) RegisterResult(fragment);
  if (solenoid) {
    // The old setting nucleus must be back before the optics are recalculated, or they would stay
    // tuned to the fragment.
    restore.reset();
    RecalculateOptics();
  }
  return result > 0 ? 1 : 0;
}

int ChargeFractionAfterMatter(BLOCK_Compound& block, Ccalc& fragment, int stage) {
  block.chargeRatioFactor = 1.0;
  if (block.MaterialThickness() <= 0 || !ChargeStateOption()) return 0;
  bool fieldElementFollows = false;
  // Looks ahead for a field element with no further material in between; layers of thickness 0 are
  // passed over. With two foils before a dipole only the second gets a ratio, because it settles
  // the charge state the dipole sees.
  for (BLOCK* b = block.NextEnabled(); b; b = b->NextEnabled()) {
    if (b->IsFieldElement()) {
      fieldElementFollows = true;
      break;
    }
    if (b->IsMatter() && static_cast<BLOCK_Compound*>(b)->MaterialThickness() > 0) break;
  }
  if (!fieldElementFollows) return 0;
  const double energy = MeanEnergyOf(block.ExitMomentum(), fragment);
  const int q = ChargeAtStage(fragment, stage);
  ChargeStateDistribution(fragment, energy, block.Material(), true);
  // The fractions are indexed by the number of electrons left: Z = 50 with q = 48 reads index 2. A
  // charge above Z or beyond the table has fraction 0.
  const int electrons = fragment.GetZ() - q;
  double ratio = electrons >= 0 && electrons < static_cast<int>(gChargeStateFractions.size())
                     ? gChargeStateFractions[electrons]
                     : 0;
  const double cut = fragment.IsSetting() ? gChargeStateSuppression.beamIndividual
                                          : gChargeStateSuppression.fragmentIndividual;
  if (ratio < cut) ratio = 0;
  block.chargeRatioFactor = ratio;
  return 1;
}

double CaptureBlockDistributions(BLOCK& block, distrFour* request, bool entering) {
  // Matches by address, so only the very block named in the request is captured.
  if (!request || request->Block() != &block) return 1;
  // The saved phase space is what entered the block; the current one already includes its physics.
  request->Assign(entering ? gTargetBlock->SavedPhaseSpace() : gTargetBlock->PhaseSpace());
  auto& statistics = gBlockCapture.statistics;
  statistics[kLowerMomentumSpread] = block.MomentumSpread().lower;
  statistics[kUpperMomentumSpread] = block.MomentumSpread().upper;
  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block.Plane(p);
    const SlitRange& slits = plane.slits;
    gBlockCapture.limits[p] = {slits.Lower(), slits.Upper()};
    gBlockCapture.slitCentres[p] = (slits.Lower() + slits.Upper()) / 2;
    statistics[kXMomentumSpread + p] = (plane.spread.lower + plane.spread.upper) / 2;
    statistics[kXBeamSigma + p] = plane.beamSize;
    statistics[kXAngleSigma + p] = plane.angles ? plane.angles->Sigma() : 0;
  }
  // Tells Walk and Run to stop here; it is a signal and not a transmission.
  return kAbsentValue;
}

double SurvivorCoefficient(double halfLife, double time) {
  // With half-life 2 s and time 2 s the exponent is -0.693 and about half survive.
  return halfLife > 0 ? std::exp(-(kLn2Rounded / halfLife) * time) : 0;
}

// 85 gives 0.85, 150 is held to 1, and -5 gives 0.
double RegularEfficiency(double percentage) { return percentage > 0 ? std::min(0.01 * percentage, 1.0) : 0; }

void SetDelayEfficiencies(BLOCK_Delay& block, Ccalc& fragment) {
  // The first two mass numbers are inclusive upper limits. With 50 and 100, A = 50 takes the first
  // region, 51 to 100 the second and anything heavier the third, whose own mass number is not
  // consulted.
  const auto region = [&](int table) -> const EfficiencyRegion& {
    const int A = fragment.GetA();
    if (A <= block.Region(table, 0).massNumber) return block.Region(table, 0);
    if (A <= block.Region(table, 1).massNumber) return block.Region(table, 1);
    return block.Region(table, 2);
  };
  // A table that is not switched on is skipped, and its factor is not touched here.
  if (block.IsAvailable(kSurvivalTable))
    block.SetFactor(kSurvivalTable, SurvivorCoefficient(WorkingHalfLife(fragment), region(kSurvivalTable).value));
  if (block.IsAvailable(kRegularEfficiencyTable))
    block.SetFactor(kRegularEfficiencyTable, RegularEfficiency(region(kRegularEfficiencyTable).value));
  if (block.IsAvailable(kRateEfficiencyTable))
    block.SetFactor(kRateEfficiencyTable, region(kRateEfficiencyTable).file.EfficiencyAt(FragmentRateAtBlock(fragment, &block, false)));
}

}  // namespace zefa
