/*
 * Keeps the line's matrices in step with its settings and checks whether drifts can share their
 * effective length with their neighbours. RecalculateOptics walks the enabled blocks in line
 * order, refreshes an optical block's own matrix where its kind needs it, then its cumulative
 * matrix, and leaves the last one in gTotalMatrix. FindEffectiveLengthProblem makes a separate
 * walk, returns the offending drift and leaves the reason code in gEffectiveLengthProblem for
 * EffectiveLengthProblemText.
 */
#include "beamline/optics_recalculation.h"

#include <array>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "settings/global_objects.h"

namespace zefa {

thread_local OPTICAL_MATRIX gTotalMatrix;
// Starts at 1, so each new thread begins with its optics marked as out of date.
thread_local constinit uint8_t gOpticsChanged = 1;
int gEffectiveLengthProblem = 0;

bool MatricesFollowSettings(const BLOCK& block) {
  return block.GetKind() == kElecDipBlock || block.GetKind() == kRFbuncherBlock;
}

bool BuildMatricesFromSettings(BLOCK& block) {
  return MatricesFollowSettings(block) && static_cast<BLOCK_Optic&>(block).RecomputeMatrices(0);
}

void RecalculateOptics() {
  BLOCK_Optic* last = nullptr;
  for (BLOCK* b = gFirstBlock ? gFirstBlock->NextEnabled() : nullptr; b && !b->IsFaradayCup();
       b = b->NextEnabled()) {
    if (!b->IsOptical()) continue;
    auto* optic = static_cast<BLOCK_Optic*>(b);
    optic->SetUnits(kUnitMm);
    if (auto* gas = dynamic_cast<BLOCK_GFS*>(b); gas && gas->UsesMeanCharge() && gSettingNucleus)
      gas->RefreshMeanCharge(*gSettingNucleus, true);
    if (b->GetKind() == kSolenoidBlock || b->GetKind() == kDriftBlock) optic->RecomputeMatrices(0);
    // As opening a document builds them: an electrostatic dipole's follow the setting
    // fragment's speed at its stage too.
    BuildMatricesFromSettings(*b);
    // The filter's matrix carries the dispersion of its present fields.
    if (auto* wien = dynamic_cast<BLOCK_Wien*>(b)) wien->UpdateDispersion();
    // Has to follow the rebuilding above, since the cumulative matrix must include the block's
    // present own matrix.
    optic->UpdateCumulativeMatrix();
    last = optic;
  }
  if (last)
    gTotalMatrix = last->CumulativeMatrix();
  else
    gTotalMatrix = OPTICAL_MATRIX();
  gOpticsChanged = 0;
}

namespace {

enum EffectiveLengthReason : int {
  kLengthsGood = 0,
  kNegativeEffectiveLength,
  kNoPrecedingDrift,
  kPrecedingNotStandard,
  kNoFollowingDrift,
  kFollowingNotStandard,
};

// The reason for the neighbour of a multipole drift: none, or missing / not standard.
int NeighbourReason(BLOCK* neighbour, int missing, int notStandard) {
  // The cast gives null for a null neighbour as well as for a block that is no drift, so both
  // count as missing.
  auto* drift = dynamic_cast<BLOCK_Drift*>(neighbour);
  if (!drift) return missing;
  return drift->IsStandard() ? kLengthsGood : notStandard;
}

}  // namespace

BLOCK* FindEffectiveLengthProblem() {
  gEffectiveLengthProblem = kLengthsGood;
  // Unlike the optics walk, this one goes on past a Faraday cup.
  for (BLOCK* b = gFirstBlock ? gFirstBlock->NextEnabled() : nullptr; b; b = b->NextEnabled()) {
    auto* drift = dynamic_cast<BLOCK_Drift*>(b);
    if (!drift) continue;
    drift->UpdateEffectiveLength();
    int reason = kLengthsGood;
    if (drift->EffectiveLength() < 0) {
      reason = kNegativeEffectiveLength;
    } else if ((drift->DriftType() == kMagneticMultipole || drift->DriftType() == kElectricQuadrupole) &&
               drift->GetLength() != drift->EffectiveLength()) {
      // A length that differs from the effective one needs a standard drift on both sides; the
      // preceding side is tested first, so its reason wins when both fail.
      reason = NeighbourReason(b->PrevEnabled(), kNoPrecedingDrift, kPrecedingNotStandard);
      if (reason == kLengthsGood) reason = NeighbourReason(b->NextEnabled(), kNoFollowingDrift, kFollowingNotStandard);
    }
    if (reason != kLengthsGood) {
      gEffectiveLengthProblem = reason;
      return b;
    }
  }
  return nullptr;
}

const char* EffectiveLengthProblemText(int reason) {
  // Indexed by EffectiveLengthReason, so the texts must stay in the order of the enum.
  static constexpr std::array<const char*, 6> kTexts = {
      "good",
      "The effective block length is negative!",
      "No preceding drift block!",
      "The Preceding drift block is not \"standard\" drift type!",
      "No following drift block!",
      "The Following drift block is not \"standard\" drift type!"};
  return reason >= 0 && reason < static_cast<int>(kTexts.size()) ? kTexts[reason] : kTexts[0];
}

}  // namespace zefa
