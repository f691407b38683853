/*
 * Derives momenta, flight times, acceptances, charge stages and target counts by walking the
 * enabled blocks of the global line. The momentum at a block starts at the nearest selecting field
 * element, or else at the stripper, and is carried through the matter between by converting to
 * energy, applying the loss and converting back. Flight times use either that energy block by
 * block or one start energy which the walk itself degrades. The acceptance and beam size functions
 * read the cumulative matrices held by the optical blocks, so these have to be up to date before a
 * call.
 */
#include "beamline/line_calculations.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "beamline/beam.h"
#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "matter/residual_energy.h"
#include "beamline/transport_services.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

inline constexpr double kStandingTime = 99999;  // ns, a nucleus that does not move

// Null without a stripper, so loops that start here then run zero times and their callers return
// their start values, such as an acceptance of 100 or an order of 1.
BLOCK* BehindStripper() {
  BLOCK* stripper = gStripperBlock;
  return stripper ? stripper->NextEnabled() : nullptr;
}

// A zero thickness also gives null, which lets the walks pass such a layer without an energy
// conversion.
BLOCK_Compound* ThickMatter(BLOCK* b) {
  auto* matter = b->IsMatter() ? dynamic_cast<BLOCK_Compound*>(b) : nullptr;
  return matter && matter->MaterialThickness() != 0 ? matter : nullptr;
}

// The nearest enabled block upstream of b (b excluded) that is a field element
// other than a solenoid.
BLOCK* SelectingElementUpstream(const BLOCK* b) {
  for (BLOCK* u = b->PrevEnabled(); u; u = u->PrevEnabled())
    if (u->IsFieldElement() && !u->IsSolenoid()) return u;
  return nullptr;
}

// Takes the momentum from the exit of `from` to the entrance of `to`: the matter of neither block
// is applied. It comes back unchanged when `from` is not upstream of `to`.
double CarryForward(const Creglage& nucleus, double momentum, BLOCK* from, const BLOCK* to) {
  if (from == to || !IsUpstreamOf(from, const_cast<BLOCK*>(to))) return momentum;
  for (BLOCK* b = from->NextEnabled(); b && b != to; b = b->NextEnabled())
    if (BLOCK_Compound* matter = ThickMatter(b)) {
      const double energy = NucleusEnergyFromMomentum(nucleus, momentum, 0);
      momentum = NucleusMomentumFromEnergy(nucleus, ResidualEnergyInCompound(nucleus, energy, *matter), 0);
    }
  return momentum;
}

// Undoes the losses from `from` up to `to`, both included, so the result holds at the entrance of
// `to`. The walk ends before the stripper, whose own layer is never undone.
double CarryBackward(const Creglage& nucleus, double momentum, BLOCK* from, const BLOCK* to) {
  const BLOCK* stripper = gStripperBlock;
  for (BLOCK* b = from; b && b != stripper; b = b->PrevEnabled()) {
    if (BLOCK_Compound* matter = ThickMatter(b)) {
      const double energy = NucleusEnergyFromMomentum(nucleus, momentum, 0);
      // The negative thickness asks for the energy before the layer instead of behind it.
      const double before = ResidualEnergy(nucleus, energy, *matter, -matter->MaterialThickness());
      momentum = NucleusMomentumFromEnergy(nucleus, before, 0);
    }
    // Tested after the loss is undone, since the matter of `to` itself has to count.
    if (b == to) break;
  }
  return momentum;
}

// What the setting calculation changes and BLOCK::Momentum puts back: the
// setting nucleus, the calculation object, the target's phase-space set and the
// position and angle work distributions of its two planes.
class SettingCalculationState {
 public:
  // A pointer left null marks an object that was absent, and the destructor then leaves it alone.
  SettingCalculationState() {
    if (gSettingNucleus) settingNucleus_ = std::make_unique<Creglage>(*gSettingNucleus);
    if (gCalc) calc_ = std::make_unique<Ccalc>(*gCalc);
    if (!gTargetBlock) return;
    phaseSpace_ = std::make_unique<distrFour>(gTargetBlock->PhaseSpace());
    for (int i = 0; i < 4; ++i)
      if (distribution* d = TargetDistribution(i)) planes_[i] = std::make_unique<distribution>(*d);
  }
  ~SettingCalculationState() {
    // The saved values are assigned into the existing objects, so pointers to those objects stay
    // usable. The global pointers must still be set when this runs.
    if (settingNucleus_) gSettingNucleus->Assign(*settingNucleus_);
    if (calc_) gCalc->Assign(*calc_);
    if (phaseSpace_) gTargetBlock->PhaseSpace().Assign(*phaseSpace_);
    for (int i = 0; i < 4; ++i)
      if (planes_[i]) TargetDistribution(i)->Assign(*planes_[i]);
  }
  SettingCalculationState(const SettingCalculationState&) = delete;
  SettingCalculationState& operator=(const SettingCalculationState&) = delete;

 private:
  // Positions and angles of the target's X and Y plane records.
  static distribution* TargetDistribution(int i) {
    // Indices 0 and 1 are the two distributions of plane 0, and 2 and 3 those of plane 1: i = 3
    // gives plane 1, distribution 1.
    return gTargetBlock->TargetPlane(i / 2).distributions[i % 2].get();
  }

  std::unique_ptr<Creglage> settingNucleus_;
  std::unique_ptr<Ccalc> calc_;
  std::unique_ptr<distrFour> phaseSpace_;
  std::array<std::unique_ptr<distribution>, 4> planes_;
};

double SettingMomentumBehindStripper(const Creglage& nucleus) {
  // Must be constructed before the assignment below, or the changed nucleus would be what is put
  // back. The return value is computed before the destructor restores the state.
  const SettingCalculationState saved;
  if (gSettingNucleus) gSettingNucleus->Assign(nucleus);
  return SettingNucleusMomentum();
}

}  // namespace

// A field element that reaches this base operation selects no momentum of its
// own, so it is carried through like a passive block.
double BLOCK::Momentum(const Creglage& nucleus, double energy, int downstreamFlag) {
  // An upstream element takes precedence over a downstream one. The inner calls pass 0 as the
  // flag, so a block that ends up in this operation again searches only upstream.
  if (BLOCK* r = SelectingElementUpstream(this))
    return CarryForward(nucleus, r->Momentum(nucleus, energy, 0), r, this);
  if (downstreamFlag) {
    BLOCK* next = NextEnabled();
    if (BLOCK* r = next ? next->NextFieldElement(false) : nullptr)
      return CarryBackward(nucleus, r->Momentum(nucleus, energy, 0), r, this);
  }
  BLOCK* stripper = gStripperBlock;
  // Without a selecting element the energy is the one behind the stripper, and a negative energy
  // asks for the setting momentum instead. For a block not downstream of the stripper the momentum
  // is returned as it is.
  const double momentum = energy >= 0 ? NucleusMomentumFromEnergy(nucleus, energy, 0)
                                      : SettingMomentumBehindStripper(nucleus);
  return stripper ? CarryForward(nucleus, momentum, stripper, this) : momentum;
}

double BLOCK::EnergyAfter(const Creglage& nucleus, double energy, int downstreamFlag) {
  double e = NucleusEnergyFromMomentum(nucleus, Momentum(nucleus, energy, downstreamFlag), 0);
  // The stripper's layer is left out because the momentum found for it already holds behind it.
  if (IsMatter() && kind_ != kStripperBlock) e = ResidualEnergyInCompound(nucleus, e, *dynamic_cast<BLOCK_Compound*>(this));
  return e;
}

double BLOCK::MomentumAfter(const Creglage& nucleus, double energy, int downstreamFlag) {
  return NucleusMomentumFromEnergy(nucleus, EnergyAfter(nucleus, energy, downstreamFlag), 0);
}

namespace {

// The first of a and b met in the enabled line and the other; false when either is missing.
bool OrderInLine(BLOCK* a, BLOCK* b, BLOCK*& start, BLOCK*& end) {
  // Equal blocks also give false, as the walk meets the block once only, so callers test for
  // equality first.
  start = end = nullptr;
  for (BLOCK* u = gFirstBlock; u; u = u->NextEnabled()) {
    if (u != a && u != b) continue;
    if (!start) {
      start = u;
    } else {
      end = u;
      return true;
    }
  }
  return false;
}

// beta must not be 0. At beta 0.5 the flight takes twice the time of light, about 6.67 ns per
// metre.
double NsPerMetre(double beta) { return kInverseSpeedOfLightNsPerM / beta; }

}  // namespace

// Both end blocks count with their full length: neighbours of 2 m and 3 m are 5 m apart, or -5
// with the arguments exchanged.
double BlockDistance(BLOCK* a, BLOCK* b) {
  if (a == b) return 0;
  BLOCK *start, *end;
  if (!OrderInLine(a, b, start, end)) return -1;
  double length = 0;
  for (BLOCK* u = start; u; u = u->NextEnabled()) {
    length += u->GetLength();
    if (u == end) break;
  }
  return start == a ? length : -length;
}

// Blocks that are not optical advance the position but are not returned. With optical blocks of 2
// m and 3 m, s = 4 passes the first exit at 2 and stops at 5, giving the offset 4 - (5 - 3) = 2; s
// = 2 still belongs to the first block. The offset is not written when null is returned.
BLOCK* OpticalBlockAtPath(double s, double& offset) {
  double position = 0;
  for (BLOCK* b = gFirstBlock; b; b = b->NextEnabled()) {
    if (b->IsFit()) continue;
    const double length = b->GetLength();
    position += length;
    if (b->IsOptical() && position >= s) {
      offset = s - (position - length);
      return b;
    }
  }
  return nullptr;
}

double TimeOfFlightBetween(const Creglage& nucleus, BLOCK* a, BLOCK* b, double& length) {
  length = 0;
  if (a == b) return 0;
  BLOCK *start, *end;
  if (!OrderInLine(a, b, start, end)) return -1;
  double time = 0;
  for (BLOCK* u = start; u; u = u->NextEnabled()) {
    if (u->IsOptical()) {
      const double l = u->GetLength();
      length += l;
      // In BLOCK::Momentum the 1.0 matters only where no selecting element lies upstream. Being
      // non-negative, it also avoids the setting calculation there.
      const double beta = BetaFromEnergy(u->EnergyAfter(nucleus, 1.0, 0));
      if (beta == 0)
        time = kStandingTime;
      else
        time += l * NsPerMetre(beta);
    }
    if (u == end) break;
  }
  // Length and time change sign together, including a standing time.
  if (start != a) {
    length = -length;
    time = -time;
  }
  return time;
}

namespace {

// Walks the flight from `from` to `to` (see TimeOfFlight), changing to the
// second nucleus and energy after the split block (forward) or before it
// (backward); the time up to the split is stored in splitTime.
double FlightTime(const Creglage& nucleus1, const Creglage& nucleus2, double energy1, double energy2,
                  BLOCK* from, BLOCK* split, BLOCK* to, bool forward, double& splitTime) {
  // Backward the walk meets the second nucleus first, so the start values are exchanged as well as
  // the direction.
  const Creglage* nucleus = forward ? &nucleus1 : &nucleus2;
  double energy = forward ? energy1 : energy2;
  double time = 0;
  // A null `to` means the end of the line: backward starts at the last block, and forward runs
  // until no block is left.
  BLOCK* b = forward ? from : (to ? to->PrevEnabled() : gLastBlock);
  while (b && (!forward || b != to)) {
    // An optical block with a length only adds time; the energy changes in the matter branch, and
    // the next optical block uses the new value.
    if (b->IsOptical() && b->GetLength() > 0) {
      const double beta = BetaFromEnergy(energy);
      if (beta <= 0) return kAbsentValue;
      time += b->GetLength() * NsPerMetre(beta);
    } else if (BLOCK_Compound* matter = ThickMatter(b)) {
      energy = forward ? ResidualEnergyInCompound(*nucleus, energy, *matter)
                       : ResidualEnergy(*nucleus, energy, *matter, -matter->MaterialThickness());
    }
    // The exchange comes after the split block has been crossed, so its own time and loss belong
    // to the nucleus met first. That puts it in the part before the split when walking forward and
    // in the part after it when walking backward. A null split never matches and leaves splitTime
    // untouched.
    if (b == split) {
      splitTime = time;
      nucleus = forward ? &nucleus2 : &nucleus1;
      energy = forward ? energy2 : energy1;
    }
    // `from` is included, so the backward walk may stop only after it has been handled.
    if (!forward && b == from) break;
    b = forward ? b->NextEnabled() : b->PrevEnabled();
  }
  return time;
}

// The period in ns is 1000 over the frequency in MHz: 50 gives 20 ns, so a time plus offset of 67
// folds to 7, and with periods = 2 becomes 47. The lower bound on the frequency prevents a
// division by zero. fmod keeps the sign, so a negative sum stays negative before the periods are
// added.
double FoldIntoRfPeriod(double time, int periods) {
  if (!gPlotOptions || gPlotOptions->TimeAxisMode != 1 || time == kAbsentValue) return time;
  const double frequency = gProjectile ? gProjectile->GetRfFrequency() : 0;
  const double period = 1000 / std::max(frequency, 1e-6);
  return std::fmod(time + gTimeOffset, period) + periods * period;
}

}  // namespace

double TimeOfFlight(const Creglage& nucleus, int periods, double& time, double energy, BLOCK* from, BLOCK* to,
                    bool forward) {
  double unused = 0;
  // `time` receives the unfolded value; only the return value is folded.
  time = FlightTime(nucleus, nucleus, energy, energy, from, nullptr, to, forward, unused);
  return FoldIntoRfPeriod(time, periods);
}

double TimeOfFlightSplit(const Creglage& nucleus1, const Creglage& nucleus2, int periods,
                         std::array<double, 3>& times, double energy1, double energy2, BLOCK* from,
                         BLOCK* split, BLOCK* to, bool forward) {
  double part = 0;
  const double total = FlightTime(nucleus1, nucleus2, energy1, energy2, from, split, to, forward, part);
  times[2] = total;
  // FlightTime measures the part on the side where it starts, hence the exchanged index. Backward,
  // a total of 100 with a part of 30 gives {70, 30, 100}.
  times[forward ? 0 : 1] = part;
  times[forward ? 1 : 0] = total - part;
  return FoldIntoRfPeriod(total, periods);
}

namespace {
BLOCK_Optic* OpticAtOrUpstream(BLOCK* b) { return b ? static_cast<BLOCK_Optic*>(b->FirstOpticalUpstream()) : nullptr; }
}  // namespace

// Without `out` the result points into the optical block, so it follows later updates of that
// matrix and must not outlive the block. With `out` the result is never null.
const MATRIX* CumulativeMatrixUpstream(BLOCK* block, MATRIX* out) {
  BLOCK_Optic* optic = OpticAtOrUpstream(block);
  if (out) {
    if (optic)
      out->CopyFrom(optic->CumulativeMatrix());
    else
      out->CopyFrom(OPTICAL_MATRIX());
    return out;
  }
  return optic ? &optic->CumulativeMatrix() : nullptr;
}

// The search starts at the previous enabled block, which keeps the block's own optics out of the
// value.
double DispersionUpstream(BLOCK* block, int plane) {
  BLOCK_Optic* optic = OpticAtOrUpstream(block->PrevEnabled());
  return optic ? optic->Dispersion(plane, true) : 0;
}

// With no optics upstream the beam is still the initial one, so its own width is returned.
double BeamSizeAt(BLOCK* block, int coordinate) {
  BLOCK_Optic* optic = OpticAtOrUpstream(block->PrevEnabled());
  if (!optic) return gBeam[coordinate];
  VECTOR sizes(kPhaseSpaceSize);
  MATRIX::PropagateSigma(sizes, optic->CumulativeMatrix(), gBeam);
  return sizes[coordinate];
}

// The first block is updated when it is optical, but behind it only field elements are; other
// optical blocks there keep their matrices.
void UpdateCumulativeMatricesFrom(BLOCK* block) {
  if (block->IsOptical()) static_cast<BLOCK_Optic*>(block)->UpdateCumulativeMatrix();
  for (BLOCK* b = block->NextEnabled(); b; b = b->NextEnabled())
    if (b->IsFieldElement()) static_cast<BLOCK_Optic*>(b)->UpdateCumulativeMatrix();
}

// Steps with Next rather than NextEnabled, so disabled blocks are converted too and have the same
// unit when they are enabled later.
void SetOpticalUnits(int unit) {
  BLOCK* stripper = gStripperBlock;
  for (BLOCK* b = stripper ? stripper->Next() : nullptr; b; b = b->Next())
    if (b->IsOptical()) static_cast<BLOCK_Optic*>(b)->SetUnits(unit);
}

int MaxOpticsOrder() {
  int order = 1;
  for (BLOCK* b = BehindStripper(); b; b = b->NextEnabled())
    if (b->IsOptical()) order = std::max(order, static_cast<BLOCK_Optic*>(b)->CalculationOrder());
  return order;
}

// Takes the smallest limit over blocks and planes. A slit 40 mm wide at a dispersion of 20 mm/%
// passes 2 %; an angular acceptance of 10 mrad at 5 mrad/% passes 2 * 10 / 5 = 4 %, doubled
// because it is a half opening. A coefficient of practically zero sets no limit and would
// otherwise divide by zero.
double MomentumAcceptance() {
  double acceptance = 100;
  for (BLOCK* b = BehindStripper(); b && !FaradayCupUpstream(b); b = b->NextEnabled()) {
    if (b->GetKind() == kRFseparBlock) continue;
    BLOCK_Optic* optic = OpticAtOrUpstream(b);
    if (!optic) continue;
    for (int plane = 0; plane < 2; ++plane) {
      const BLOCK_Component& component = b->Plane(plane);
      const OPTICAL_MATRIX& m = optic->CumulativeMatrix();
      const double dispersion = m(plane == 0 ? kX : kY, kDelta);
      if (component.slits.IsEnabled() && std::fabs(dispersion) > 1e-20)
        acceptance = std::min(acceptance, component.slits.Width() / std::fabs(dispersion));
      const double angular = m(plane == 0 ? kA : kB, kDelta);
      if (component.acceptanceInUse && std::fabs(angular) > 1e-20)
        acceptance = std::min(acceptance, std::fabs(2 * component.angularAcceptance / angular));
    }
  }
  return acceptance;
}

// Each acceptance is divided by the angular magnification up to the block's entrance: 20 mrad
// behind a magnification of 2 is 10 mrad at the start. A plane without a limit keeps
// kSearchMinStart, and its magnification is not written, so callers have to check before using
// either.
bool AngularAcceptance(std::array<double, 2>& limits, std::array<double, 2>& magnifications) {
  limits = {kSearchMinStart, kSearchMinStart};
  bool any = false;
  BLOCK_Optic* previous = nullptr;
  for (BLOCK* b = FirstFieldElement(true); b && !FaradayCupUpstream(b);) {
    for (int plane = 0; plane < 2; ++plane) {
      const BLOCK_Component& component = b->Plane(plane);
      if (!component.acceptanceInUse) continue;
      const int row = plane == 0 ? kA : kB;
      const double m = previous ? std::fabs(previous->CumulativeMatrix()(row, row)) : 1.0;
      if (m >= 1e-5 && component.angularAcceptance / m < limits[plane]) {
        limits[plane] = component.angularAcceptance / m;
        magnifications[plane] = m;
        any = true;
      }
    }
    // Set after the block has been tested, so the matrix used for a block excludes the block
    // itself.
    previous = static_cast<BLOCK_Optic*>(b);
    BLOCK* next = b->NextEnabled();
    b = next ? next->NextOpticalBlock(false) : nullptr;
  }
  return any;
}

void AssignChargeStateSteps() {
  int step = 0;
  for (BLOCK* b = BehindStripper(); b; b = b->NextEnabled()) {
    if (!b->IsOptical()) continue;
    auto* optic = static_cast<BLOCK_Optic*>(b);
    // A field element opens a new step and the optical blocks behind it share its index: element,
    // drift, element get 0, 0, 1. The lower bound covers optical blocks ahead of the first
    // element.
    optic->SetChargeIndex(b->IsFieldElement() ? step : std::max(step - 1, 0));
    if (b->IsFieldElement()) ++step;
  }
  const int stages = std::max(step, 1);
  std::vector<int>& table = gOptions->ChargeStateElectrons;
  if (static_cast<int>(table.size()) != stages) table.assign(stages, 0);
  const bool isol = gOptions->MainMechanism == kIsolMethod;
  // This value stays only when there is no field element; otherwise the loop below overwrites
  // entry 0.
  table[0] = isol && gProjectile ? gProjectile->GetQ() : 0;
  int k = 0;
  for (BLOCK* b = BehindStripper(); b; b = b->NextEnabled()) {
    if (!b->IsOptical()) continue;
    auto* optic = static_cast<BLOCK_Optic*>(b);
    // In mode 1 the blocks keep their charge changes and the table copies them. In other modes
    // they are reset first, to Z - Q of the projectile for the ISOL method and to 0 otherwise.
    if (gOptions->ChargeStateMode != 1)
      optic->SetChargeChange(isol && gProjectile ? gProjectile->GetZ() - gProjectile->GetQ() : 0);
    if (b->IsFieldElement() && k < stages) table[k++] = optic->ChargeChange();
  }
}

// The table must already have its size, as the walk ends with it. Stages beyond the nucleus's
// stored charge states count as fully stripped: Z = 50 with states 48 and 49 gives 2, 1, 0 for
// three elements.
void StoreChargeChanges() {
  std::vector<int>& table = gOptions->ChargeStateElectrons;
  int i = 0;
  for (BLOCK* b = BehindStripper(); b && i < static_cast<int>(table.size()); b = b->NextEnabled()) {
    if (!b->IsFieldElement()) continue;
    const int stages = gSettingNucleus->GetChargeStateCount();
    const int q = i < stages ? gSettingNucleus->GetChargeState(i) : gSettingNucleus->GetZ();
    const int electrons = gSettingNucleus->GetZ() - q;
    table[i++] = electrons;
    static_cast<BLOCK_Optic*>(b)->SetChargeChange(electrons);
  }
}

// A block that the walk does not meet, such as a disabled one, gets the count of all field
// elements behind the stripper.
int FieldElementIndex(BLOCK* block) {
  int count = 0;
  for (BLOCK* b = BehindStripper(); b && b != block; b = b->NextEnabled())
    if (b->IsFieldElement()) ++count;
  return count;
}

bool IsEnabledMatter(BLOCK* block) {
  // The kind is checked first because the cast below holds only for these kinds.
  switch (block->GetKind()) {
    case kTargetBlock:
    case kStripperBlock:
    case kWedgeBlock:
    case kMaterialBlock:
      break;
    default:
      return false;
  }
  auto* matter = static_cast<BLOCK_Compound_CS*>(block);
  return block->IsEnabled() && !FaradayCupUpstream(block) && matter->IsProductionTarget() &&
         matter->MaterialThickness() > 0;
}

// Counts from 1 and includes the block itself when it is a production layer; any other block gets
// the number of layers before it. A block not reached gets the total plus 1.
int MatterIndexOf(BLOCK* block) {
  int count = 0;
  for (BLOCK* b = BehindStripper(); b && !FaradayCupUpstream(b); b = b->NextEnabled()) {
    if (IsEnabledMatter(b)) ++count;
    if (b == block) return count;
  }
  return count + 1;
}

// Counts from 0, unlike MatterIndexOf: the layer with index 1 there is n = 0 here.
BLOCK* MatterBlockAt(int n) {
  int count = 0;
  for (BLOCK* b = BehindStripper(); b; b = b->NextEnabled())
    if (IsEnabledMatter(b) && count++ == n) return b;
  return nullptr;
}

// Clearing the flag takes a layer out of IsEnabledMatter, so later counts find at most three. With
// five layers the last two lose it and 4 is returned; with none the result is 1.
int LimitProductionTargets() {
  constexpr int kMaxProductionTargets = 3;
  int kept = 0;
  for (BLOCK* b = BehindStripper(); b; b = b->NextEnabled()) {
    if (!IsEnabledMatter(b)) continue;
    if (kept < kMaxProductionTargets)
      ++kept;
    else
      static_cast<BLOCK_Compound_CS*>(b)->SetProductionTarget(false);
  }
  return 1 + kept;
}

}  // namespace zefa
