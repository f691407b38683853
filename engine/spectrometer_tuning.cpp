/*
 * Sets the fields of the line's optical blocks from the momentum of the setting nucleus, and
 * computes the beam energy or target thickness that fits a field already set. The public tuning
 * functions hand their work to Checked, which runs it inside a TuningStep, asks the installed
 * check about the result and restores the line on a fault. Steps nest through a per-thread
 * OpenTuning: the outermost one holds the saved line, and a refusal inside it stops the tunings
 * that follow. The workers carry the momentum block by block through the layers and call
 * RecalculateOptics after changing a field.
 */
#include "engine/spectrometer_tuning.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/line_setting_keep.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "engine/line_layers.h"
#include "matter/range_table.h"
#include "engine/reference_momentum.h"
#include "beamline/transport_services.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "platform/system/command_messages.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Dispersion terms below this (mm/% or mrad/%) leave a field element unchanged.
constexpr double kLeastDispersion = 1e-4;
// Edges from which the tightest slits are collected (mm).
constexpr double kOpenSlit = 100000;

// The cast is unchecked: b must really be a BLOCK_Optic.
BLOCK_Optic* Optic(BLOCK* b) { return static_cast<BLOCK_Optic*>(b); }

// One check for the whole program, empty until UseTunedLineCheck stores one.
TunedLineCheck& TunedLine() {
  static TunedLineCheck check;
  return check;
}

// The outermost tuning step running: the line as it found it (none without the check or the
// line), and whether a tuning inside was refused.
struct OpenTuning {
  // Number of TuningStep objects alive on this thread; the change from 0 to 1 saves the line and
  // the change back to 0 ends the tuning.
  int depth = 0;
  std::unique_ptr<LineSettingKeep> before;
  bool refused = false;
};

OpenTuning& Open() {
  thread_local OpenTuning open;
  return open;
}

// The innermost collector of this thread, or null. It is returned by reference so that
// TuningRefusals can put itself in and take itself out.
TuningRefusals*& Collecting() {
  thread_local TuningRefusals* refusals = nullptr;
  return refusals;
}

// Every tuning function writes through here: runs `tune` inside a step and keeps what it wrote
// while a document holding the line would open; else puts the line back as the outermost step
// found it, tells the user (once per command; counted instead while a TuningRefusals lives) and
// returns `refused()`, as every later tuning of the step does without tuning.
template <typename Tune, typename Refused>
auto Checked(const Tune& tune, const Refused& refused) {
  // Must come before tune(): when no step is running, this one becomes the outermost and has to
  // save the line while it is still unchanged.
  const TuningStep step;
  OpenTuning& open = Open();
  if (open.refused) return refused();
  const auto result = tune();
  // Without a saved line there is nothing to go back to, so the result stands unchecked.
  if (!open.before) return result;
  const std::optional<std::string> fault = TunedLine()();
  if (!fault) return result;
  const std::string setting = gSettingNucleus->GetText(1);
  // Destroying the saved state without KeepChanges puts the line back. This comes before refused()
  // is called, so a main field read there is the restored one.
  open.before.reset();
  open.refused = true;
  if (TuningRefusals* refusals = Collecting())
    refusals->Add(*fault);
  else
    MessageOncePerCommand("The tuning for " + setting + " is refused: " + *fault + ".\nThe line is left as it was.",
                          "Tuning", mb::kOk | mb::kIconError);
  return refused();
}

// The first field element after the stripper, not past a Faraday cup.
BLOCK* FirstFieldElement() {
  BLOCK* next = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr;
  return next ? next->NextFieldElement(true) : nullptr;
}

// The setting nucleus's momentum after the block's layer (none: unchanged).
double ThroughBlock(BLOCK* b, double momentum, bool backwards) {
  const std::optional<LineLayer> layer = LayerOf(b);
  return layer ? MomentumThroughLayer(*gSettingNucleus, momentum, *layer, backwards) : momentum;
}

// The stripper's momentum for the setting nucleus.
double StripperMomentum() { return gStripperBlock->Momentum(*gSettingNucleus, -1, 0); }

// The range test depends on the order of the mechanism constants: one inserted between these two
// would count as fission type.
bool IsFissionType(const Creglage& setting) {
  const int mechanism = gOptions->MainMechanism;
  return mechanism >= kFusionFission && mechanism <= kTwoBodyReaction && !setting.IsSetting();
}

double Retune(BLOCK* block, double momentum) {
  Optic(block)->Tune(momentum);
  RecalculateOptics();
  return Optic(block)->MainField();
}

// An RF separator selects by its own phase, not by momentum.
bool IsRfSeparator(BLOCK* b) { return b->GetKind() == kRFseparBlock; }

// The projectile with charge q and the energy that the first field element selects for it.
struct ChargedBeam {
  Celement ion;
  double energy = 0;
};

// Callers get nothing without a projectile, without a field element or for a charge below 1, and
// turn that into their own failure value.
std::optional<ChargedBeam> BeamAtFirstElement(int q) {
  BLOCK* first = FirstFieldElement();
  if (!gProjectile || !first || q < 1) return std::nullopt;
  ChargedBeam beam{Celement(gProjectile->GetZ(), gProjectile->GetN(), q), 0};
  beam.energy = EnergyFromBrho(Optic(first)->MainField(), beam.ion.GetMassWithCharge(q), q);
  return beam;
}

int TuneLineForSettingNucleus() {
  if (!gProjectile || gProjectile->GetZ() < 1 || gProjectile->GetEnergy() <= 0) return -1;
  if (!gSettingNucleus || gSettingNucleus->GetZ() < 1 || gSettingNucleus->GetN() < 0) return -1;
  double momentum = SettingNucleusMomentum();
  // Failure codes are negative too, so they must be picked out before the test below would report
  // them as a lost fragment.
  if (IsFissionType(*gSettingNucleus) && momentum <= kAbsent) return static_cast<int>(momentum);
  if (momentum <= 0) {
    if (BLOCK* first = FirstFieldElement()) Optic(first)->SetField(0);
    return kSettingFragmentLost;
  }
  for (BLOCK* b = gStripperBlock->NextEnabled(); b; b = b->NextEnabled()) {
    // The momentum is carried on from block to block, so each one sees the losses of all before
    // it. An optical block with a layer of its own is tuned to the momentum behind that layer.
    momentum = ThroughBlock(b, momentum, false);
    if (b->IsOptical()) Optic(b)->Tune(momentum);
    if (b->IsFaradayCup()) break;
  }
  RecalculateOptics();
  return 1;
}

int TuneAtSlitMiddle(BLOCK* field) {
  BLOCK_Optic& element = *Optic(field);
  const auto& terms = element.CachedOwnTerms();
  const double dx = terms[2];  // (x|d)
  const double da = terms[6];  // (a|d)
  const bool xCounts = std::fabs(dx) >= kLeastDispersion;
  const bool aCounts = std::fabs(da) >= kLeastDispersion;
  if (!xCounts && !aCounts) return 1;
  // The term larger in magnitude is the divisor below. At least one has passed the limit by now,
  // so the division cannot be by zero.
  const double dispersion = (!xCounts || std::fabs(da) > std::fabs(dx)) ? da : dx;

  // Centre and slits are both taken in the X plane, the plane of both terms.
  distribution* positions = field->X().positions.get();
  if (!positions || !gCalc) return 1;
  const bool fission = IsKinematicFragment(*gCalc);
  const double centre = ReferenceValue(*positions, fission ? gOptions->BrhoMaxMeanLeftRight : gOptions->BrhoMaxMean,
                                       fission);
  double lower = -kOpenSlit;
  double upper = kOpenSlit;
  for (BLOCK* b = field; b; b = b->NextEnabled()) {
    // Slits count from the element itself up to, but not including, the next field element or
    // Faraday cup.
    if (b != field && (b->IsFieldElement() || b->IsFaradayCup())) break;
    const SlitRange& slits = b->X().slits;
    if (!slits.IsEnabled()) continue;
    // The edges shrink to the overlap: slits of -10 to 20 and -5 to 30 leave -5 to 20, with the
    // middle at 7.5. With no slits enabled the symmetric start values give a middle of 0.
    lower = std::max(lower, slits.Lower());
    upper = std::min(upper, slits.Upper());
  }
  const double middle = (lower + upper) / 2;
  // With the middle at 5, the centre at 1 and a dispersion of 20, the correction is 0.2 percent
  // and the element is tuned to 0.998 of the fragment's momentum. A lower field shifts the
  // fragment towards positive positions when the dispersion is positive.
  const double correction = (middle - centre) / dispersion;  // percent
  const double tuned = element.TunedMomentum(*gCalc, gCalc->GetResult(kSlotEnergyAfterTarget), 0);
  element.Tune((1 - 0.01 * correction) * tuned);
  RecalculateOptics();
  return 1;
}

double TuneFromUpstream(BLOCK* block) {
  if (IsRfSeparator(block)) return Retune(block, 0);
  BLOCK* before = block->PrevEnabled();
  BLOCK* upstream = before ? before->FirstFieldElementUpstream() : nullptr;
  double momentum = upstream ? Optic(upstream)->TuneForSettingNucleus() : StripperMomentum();
  BLOCK* from = upstream ? upstream : gStripperBlock;
  // Starts behind the upstream element, or behind the stripper when there is none, and stops
  // before the block, so just the layers in between are crossed.
  for (BLOCK* b = from->NextEnabled(); b && b != block; b = b->NextEnabled())
    momentum = ThroughBlock(b, momentum, false);
  // A gas-filled separator is tuned to the momentum behind its own gas, so its layer is added
  // here.
  if (block->IsGasFilledSeparator()) momentum = ThroughBlock(block, momentum, false);
  return Retune(block, momentum);
}

double TuneFromDownstream(BLOCK* block) {
  if (IsRfSeparator(block)) return Retune(block, 0);
  BLOCK* after = block->NextEnabled();
  BLOCK* downstream = after ? after->NextFieldElement(false) : nullptr;
  if (!downstream) return 0;
  double momentum = Optic(downstream)->TuneForSettingNucleus();
  // Going backwards, the downstream element's own layer is undone first, then those between it and
  // the block; the block's own layer is left out.
  for (BLOCK* b = downstream; b && b != block; b = b->PrevEnabled()) momentum = ThroughBlock(b, momentum, true);
  return Retune(block, momentum);
}

}  // namespace

void UseTunedLineCheck(TunedLineCheck check) { TunedLine() = std::move(check); }

std::optional<std::string> TunedLineFault() {
  if (!TunedLine()) return std::nullopt;
  return TunedLine()();
}

TuningStep::TuningStep() {
  OpenTuning& open = Open();
  // The depth is raised first in the condition, so it is counted even when no line is saved, which
  // matches the unconditional decrement in the destructor. Inner steps stop there and leave the
  // outermost copy alone.
  if (open.depth++ > 0 || !TunedLine() || !gTargetBlock || !gStripperBlock || !gSettingNucleus) return;
  open.before = std::make_unique<LineSettingKeep>();
}

TuningStep::~TuningStep() {
  OpenTuning& open = Open();
  if (--open.depth > 0) return;
  // KeepChanges must come before the reset, or ending a successful step would undo its tunings.
  // After a refusal the copy is already gone.
  if (open.before) open.before->KeepChanges();
  open.before.reset();
  open.refused = false;
}

bool TuningStep::Refused() { return Open().refused; }

// When the running step has already been refused, write is not called at all and the answer is
// false.
bool WriteCheckedSettings(const std::function<void()>& write) {
  return Checked(
      [&write] {
        write();
        return true;
      },
      [] { return false; });
}

TuningRefusals::TuningRefusals() : outer_(Collecting()) { Collecting() = this; }

TuningRefusals::~TuningRefusals() {
  // Collectors must end in the reverse order of their creation, since each puts back the one it
  // found.
  Collecting() = outer_;
  if (outer_ && outer_->first_.empty()) outer_->first_ = first_;
}

void TuningRefusals::Add(const std::string& reason) {
  if (count_++ == 0) first_ = reason;
}

int TuneDipolesForSettingNucleus() {
  return Checked(TuneLineForSettingNucleus, [] { return kTuningOutOfRange; });
}

double TuneBlockFromUpstream(BLOCK* block) {
  return Checked([block] { return TuneFromUpstream(block); }, [block] { return Optic(block)->MainField(); });
}

double TuneBlockFromDownstream(BLOCK* block) {
  return Checked([block] { return TuneFromDownstream(block); }, [block] { return Optic(block)->MainField(); });
}

double TuneAllFromUpstream(BLOCK* block) {
  double setting = 0;
  // One step spans the whole chain, so a refusal at the third element also takes back the first
  // two. The loop then ends through Refused().
  const TuningStep step;
  for (BLOCK* b = block; b && !TuningStep::Refused();) {
    BLOCK* after = b->NextEnabled();
    b = after ? after->NextFieldElement(false) : nullptr;
    if (b) setting = TuneBlockFromUpstream(b);
  }
  return setting;
}

int TuneBlockAtSlitMiddle(BLOCK* field) {
  return Checked([field] { return TuneAtSlitMiddle(field); }, [] { return kTuningOutOfRange; });
}

double BeamEnergyForFirstElement(int q) {
  const std::optional<ChargedBeam> beam = BeamAtFirstElement(q);
  if (!beam || !gTargetBlock) return 0;
  const Compound& target = gTargetBlock->Material();
  // Ranges add up: if the beam must leave the target with a remaining range of 200 and the target
  // is 50 thick, it has to enter with the energy whose range is 250.
  const double range = Range(beam->ion, beam->energy, target) + gTargetBlock->MaterialThickness();
  return EnergyFromRange(beam->ion, range, target);
}

double TargetThicknessForFirstElement(int q) {
  const std::optional<ChargedBeam> beam = BeamAtFirstElement(q);
  if (!beam || !gTargetBlock) return -1;
  // A target can only slow the beam, so a required energy above the beam's own has no solution;
  // equal energies give a thickness of 0.
  if (beam->energy > gProjectile->GetEnergy()) return -1;
  const Compound& target = gTargetBlock->Material();
  // The reverse of the sum in BeamEnergyForFirstElement: a range of 250 on entry and 200 on exit
  // needs a thickness of 50.
  return Range(beam->ion, gProjectile->GetEnergy(), target) - Range(beam->ion, beam->energy, target);
}

}  // namespace zefa
