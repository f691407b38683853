#include "tools/setup/separator_printout_apply.h"

#include <array>

#include "beamline/beam_line.h"
#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/matter_blocks.h"
#include "foundation/constants.h"

namespace zefa {

namespace {

bool HasPrintoutBit(int mask, int bit) { return (mask >> bit & 1) != 0; }

// The first enabled block behind the stripper of the kind labelled label1 or label2.
BLOCK* PrintoutLabelledBlock(int kind, const std::string& label1, const std::string& label2) {
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b; b = b->NextEnabled())
    if (b->GetKind() == kind && (b->GetLabel() == label1 || b->GetLabel() == label2)) return b;
  return nullptr;
}

template <class Visit>
void ForEachPrintoutMultipole(Visit visit) {
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b; b = b->NextEnabled()) {
    if (b->GetKind() != kDriftBlock) continue;
    auto& drift = static_cast<BLOCK_Drift&>(*b);
    if (drift.DriftType() == kMagneticMultipole) visit(drift);
  }
}

// Dipole labels of the example configuration with the segment whose rigidity they take.
struct PrintoutDipoleLabel {
  const char* label;
  int segment;
};
constexpr std::array<PrintoutDipoleLabel, 6> kPrintoutDipoleLabels = {
    {{"tuning12", 0}, {"D1", 0}, {"D2", 1}, {"tuning34", 2}, {"D3", 2}, {"D4", 3}}};

struct PrintoutSlitItem {
  int bit;
  const SlitEdges SeparatorPrintout::*edges;
  const char* label;
  const char* secondLabel;
  const char* name;
};

void ApplyPrintoutSlits(const SeparatorPrintout& printout, int mask, std::vector<std::string>& left) {
  const PrintoutSlitItem items[] = {
      {kPrintoutFirstImageSlitItem, &SeparatorPrintout::firstImageSlit, "I1_slits", kPrintoutSite.slitBlockLabels[0],
       "first-image slits"},
      {kPrintoutSecondImageSlitItem, &SeparatorPrintout::secondImageSlit, "I2_slits", kPrintoutSite.slitBlockLabels[1],
       "second-image slits"},
      {kPrintoutFocalPlaneSlitItem, &SeparatorPrintout::focalPlaneSlit, "FP_slits", kPrintoutSite.slitBlockLabels[2],
       "focal-plane slits"},
  };
  for (const PrintoutSlitItem& item : items) {
    if (!HasPrintoutBit(mask, item.bit)) continue;
    const SlitEdges& edges = printout.*item.edges;
    if (edges.left == kAbsentValue || edges.right == kAbsentValue)
      left.push_back(item.name);
    else
      SetSlitsByLabel(edges.left, edges.right, item.label, item.secondLabel);
  }
}

}  // namespace

void SetDipoleRigidityByLabel(const std::string& label, double brho) {
  if (BLOCK* b = PrintoutLabelledBlock(kDipoleBlock, label, label)) static_cast<BLOCK_D*>(b)->SetField(brho);
}

void SetSlitsByLabel(double left, double right, const std::string& label1, const std::string& label2) {
  BLOCK* b = PrintoutLabelledBlock(kDriftBlock, label1, label2);
  if (b == nullptr) return;
  SlitRange& slits = b->X().slits;
  slits.Enable();
  slits.SetSymmetric(false, kSwapInverted);
  if (slits.LowerBound() > left) slits.SetLowerBound(left, kSwapInverted);
  if (slits.UpperBound() < right) slits.SetUpperBound(right, kSwapInverted);
  slits.SetLimits(left, right, false, kSwapInverted);
}

std::vector<std::string> ApplyPrintoutItems(const SeparatorPrintout& printout, int mask) {
  std::vector<std::string> left;
  auto applyValue = [&](int bit, double value, const char* name, auto apply) {
    if (!HasPrintoutBit(mask, bit)) return;
    if (value > 0)
      apply(value);
    else
      left.push_back(name);
  };
  if (gProjectile != nullptr) {
    if (HasPrintoutBit(mask, kPrintoutBeamItem)) {
      const double energy = gProjectile->GetEnergy();
      gProjectile->Assign(printout.beam);
      if (printout.beam.GetEnergy() <= 0) gProjectile->SetEnergy(energy);
    }
    auto setEnergy = [](double e) { gProjectile->SetEnergy(e); };
    applyValue(kPrintoutTitleEnergyItem, printout.beam.GetEnergy(), "title energy", setEnergy);
    applyValue(kPrintoutSegment0EnergyItem, printout.segment0Energy, "segment-0 energy", setEnergy);
    applyValue(kPrintoutRfItem, printout.rfFrequency, "RF", [](double f) { gProjectile->SetRfFrequency(f); });
  }
  for (int i = 0; i < kPrintoutTargetPositions; ++i)
    if (HasPrintoutBit(mask, kPrintoutFirstTargetItem + i) && gTargetBlock != nullptr)
      gTargetBlock->Material().Assign(printout.targetLayer[i]);
  if (HasPrintoutBit(mask, kPrintoutWedgeItem)) {
    if (BLOCK* wedge = PrintoutLabelledBlock(kWedgeBlock, "Wedge", "I2_wedge"))
      static_cast<BLOCK_Compound*>(wedge)->Material().Assign(printout.wedgeLayer);
  }
  if (HasPrintoutBit(mask, kPrintoutDipolesItem)) {
    for (const PrintoutDipoleLabel& dipole : kPrintoutDipoleLabels) {
      const double brho = printout.dipoleRigidity[dipole.segment];
      if (brho > 0)
        SetDipoleRigidityByLabel(dipole.label, brho);
      else if (dipole.label[0] == 'D')
        left.push_back(dipole.label);
    }
  }
  ApplyPrintoutSlits(printout, mask, left);
  return left;
}

void ApplyPrintoutMultipoles(int mask, const QuadFieldFactors& factors) {
  if (HasPrintoutBit(mask, kPrintoutQuadrupolesItem)) {
    ForEachPrintoutMultipole([&](BLOCK_Drift& drift) {
      if (drift.MeasuredQuadField == kAbsentValue) return;
      double field = drift.MeasuredQuadField;
      if (factors.useFieldFactors && drift.QuadFieldFactor > 0.1) field /= drift.QuadFieldFactor;
      if (factors.useManualFactor && factors.manualFactor > 0.1 && factors.manualFactor < 10)
        field *= factors.manualFactor;
      drift.SetQuadrupole(drift.QuadrupoleAperture(), field);
      drift.RecomputeMatrices(1);
    });
  }
  if (HasPrintoutBit(mask, kPrintoutSextupolesItem)) {
    ForEachPrintoutMultipole([](BLOCK_Drift& drift) {
      if (drift.MeasuredSextField == kAbsentValue) {
        drift.SetSextupole(drift.SextupoleAperture(), 0);
        return;
      }
      drift.SetSextupole(drift.SextupoleAperture(), drift.MeasuredSextField);
      drift.RecomputeMatrices(1);
    });
  }
}

}  // namespace zefa
