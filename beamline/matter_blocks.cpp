/*
 * Beam-line blocks that hold material, among them the target, the stripper and the Faraday cup.
 * Transmission is built up along the class chain: a level multiplies its own factors into the
 * result of its base and writes them at fixed offsets in an optional result row.
 * SetFullTransmission follows the same chain to put the factors back to 1. Two free functions
 * answer questions about the material of a block.
 */
#include "beamline/matter_blocks.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "settings/point_count.h"

namespace zefa {

namespace {
inline constexpr double kTargetTofResolution = 0.001;  // ns
// 1e10 micron is 10 km of material.
inline constexpr double kStoppingThickness = 1e10;     // micron
inline constexpr int kFaradayCupMaterial = 74;
}  // namespace

BLOCK_Compound::BLOCK_Compound(int kind, const char* label, int materialZ, BLOCK* after)
    : BLOCK(kind, label, after), Compound(materialZ, 0, kMicron) {
  SetCategory(kMatterCategory);
  DisablePlanes(false);
  Aperture().SetSlitShape(kShapeEllipse);
}

BLOCK_Compound::BLOCK_Compound(const BLOCK_Compound& other)
    : BLOCK(other),
      Compound(other),
      unreactedFactor(other.unreactedFactor),
      chargeRatioFactor(other.chargeRatioFactor),
      unstoppedFactor(other.unstoppedFactor),
      useForQStates_(other.useForQStates_) {
  CopyExactly(other);
}

double BLOCK_Compound::Transmission(double* row) {
  const double total = BLOCK::Transmission(row) * unreactedFactor * chargeRatioFactor * unstoppedFactor;
  // With a null row or a negative first column only the product is returned.
  if (row && FirstResultColumn() >= 0) {
    double* out = row + FirstResultColumn();
    out[0] = total;
    out[5] = unreactedFactor;
    out[6] = chargeRatioFactor;
    out[7] = unstoppedFactor;
  }
  return total;
}

void BLOCK_Compound::SetFullTransmission() {
  BLOCK::SetFullTransmission();
  unreactedFactor = chargeRatioFactor = unstoppedFactor = 1.0;
}

BLOCK_Cible::BLOCK_Cible(const char* label, int materialZ, BLOCK* after)
    : BLOCK_Compound_CS(kTargetBlock, label, materialZ, after) {
  SetTofResolution(kTargetTofResolution);
  SetProductionTarget(true);
}

BLOCK* BLOCK_Cible::Clone() const { return new BLOCK_Cible(*this); }

double BLOCK_Cible::Transmission(double* row) {
  const double total = BLOCK_Compound::Transmission(row) * secondaryReactions_;
  if (row && FirstResultColumn() >= 0) {
    // Replaces the total that the base wrote without the secondary reactions: 0.45 from the base
    // and a factor of 0.8 give 0.36 here.
    row[FirstResultColumn()] = total;
    row[FirstResultColumn() + 8] = secondaryReactions_;
  }
  return total;
}

void BLOCK_Cible::SetFullTransmission() {
  BLOCK_Compound::SetFullTransmission();
  // The qualified call runs only the BLOCK part; the phase-space and kinematics steps of
  // BLOCK_Cible::Reset are left out.
  BLOCK::Reset();
  secondaryReactions_ = 1.0;
}

void BLOCK_Cible::Reset() {
  for (auto& plane : planes_) plane.ResetDistributions();
  BLOCK::Reset();
  phaseSpace_.Reset();
  savedPhaseSpace_.Reset();
  if (kinematics_.HoldsPoints()) kinematics_.Allocate(gDefaultBinCount);
}

void BLOCK_Cible::SetSecondaryReactions(double coefficient) {
  // Zero or a negative coefficient becomes 1e-99, so the factor stays positive.
  secondaryReactions_ = std::max(coefficient, 1e-99);
}

BLOCK_Stripper::BLOCK_Stripper(const char* label, int materialZ, BLOCK* after)
    : BLOCK_Compound_CS(kStripperBlock, label, materialZ, after) {
  SetTofResolution(kTargetTofResolution);
  SetProductionTarget(true);
}

BLOCK* BLOCK_Stripper::Clone() const { return new BLOCK_Stripper(*this); }

BLOCK_M::BLOCK_M(int kind, const char* label, int materialZ, BLOCK* after)
    : BLOCK_Compound_CS(kind, label, materialZ, after) {}

BLOCK* BLOCK_M::Clone() const { return new BLOCK_M(*this); }

BLOCK_FC::BLOCK_FC(const char* label, BLOCK* after)
    : BLOCK_M(kFaradayCupBlock, label, kFaradayCupMaterial, after) {
  // BLOCK_Compound starts with 0 micron, so the stopping thickness has to be set here.
  SetThickness(kStoppingThickness, kMicron);
}

BLOCK* BLOCK_FC::Clone() const { return new BLOCK_FC(*this); }

bool HoldsMatter(const BLOCK& block) {
  // IsMatter is tested first because the cast is valid only for a matter block.
  return block.IsMatter() && static_cast<const BLOCK_Compound&>(block).MaterialThickness() > 0;
}

std::optional<Celement> TargetNucleus() {
  if (!gTargetBlock) return std::nullopt;
  // Component 0 alone stands for the target; further components of a compound are not considered.
  const Compound& material = gTargetBlock->Material();
  return Celement(material.GetComponentZ(0), material.GetComponentN(0), material.GetComponentZ(0), true);
}

}  // namespace zefa
