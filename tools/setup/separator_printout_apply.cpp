/*
 * Carries the ticked items of a printout record into the global beam, target and line, and
 * previews the same changes as text. The preview runs the beam items on a copy of the projectile,
 * but repeats the lookups and skip rules of the line items, so a rule changed on one side must be
 * changed on the other. Multipole fields come from the drifts, where ReadSeparatorPrintout has to
 * leave them first, and not from the record.
 */
#include "tools/setup/separator_printout_apply.h"

#include <array>

#include "beamline/beam_line.h"
#include "beamline/dipole_block.h"
#include "beamline/drift_block.h"
#include "beamline/matter_blocks.h"
#include "foundation/constants.h"
#include "foundation/text_format.h"

namespace zefa {

namespace {

bool HasPrintoutBit(int mask, int bit) { return (mask >> bit & 1) != 0; }

// The first enabled block behind the stripper of the kind labelled label1 or label2.
BLOCK* PrintoutLabelledBlock(int kind, const std::string& label1, const std::string& label2) {
  // The walk starts after the stripper, so the stripper itself never matches, and without one the
  // result is null. Callers static_cast the result, so the kind they ask for must fit the class
  // they cast to.
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b; b = b->NextEnabled())
    if (b->GetKind() == kind && (b->GetLabel() == label1 || b->GetLabel() == label2)) return b;
  return nullptr;
}

// Dipole labels of the example configuration with the segment whose rigidity they take.
struct PrintoutDipoleLabel {
  const char* label;
  // Index into SeparatorPrintout::dipoleRigidity, counted from 0.
  int segment;
};
// Segments 0 and 2 each feed two labels. The first letter matters: ApplyPrintoutItems reports a
// missing rigidity only for labels that start with 'D'.
constexpr std::array<PrintoutDipoleLabel, 6> kPrintoutDipoleLabels = {
    {{"tuning12", 0}, {"D1", 0}, {"D2", 1}, {"tuning34", 2}, {"D3", 2}, {"D4", 3}}};

struct PrintoutSlitItem {
  int bit;
  const SlitEdges SeparatorPrintout::*edges;
  const char* label;
  const char* secondLabel;
  const char* name;
};

const PrintoutSlitItem kPrintoutSlitItems[] = {
    {kPrintoutFirstImageSlitItem, &SeparatorPrintout::firstImageSlit, "I1_slits", kPrintoutSite.slitBlockLabels[0],
     "first-image slits"},
    {kPrintoutSecondImageSlitItem, &SeparatorPrintout::secondImageSlit, "I2_slits", kPrintoutSite.slitBlockLabels[1],
     "second-image slits"},
    {kPrintoutFocalPlaneSlitItem, &SeparatorPrintout::focalPlaneSlit, "FP_slits", kPrintoutSite.slitBlockLabels[2],
     "focal-plane slits"},
};

bool SlitEdgesGiven(const SlitEdges& edges) { return edges.left != kAbsentValue && edges.right != kAbsentValue; }

void ApplyPrintoutSlits(const SeparatorPrintout& printout, int mask, std::vector<std::string>& left) {
  for (const PrintoutSlitItem& item : kPrintoutSlitItems) {
    if (!HasPrintoutBit(mask, item.bit)) continue;
    const SlitEdges& edges = printout.*item.edges;
    // Only edges that were not read are reported; a given pair whose labels match no drift is
    // dropped by SetSlitsByLabel without a name.
    if (!SlitEdgesGiven(edges))
      left.push_back(item.name);
    else
      SetSlitsByLabel(edges.left, edges.right, item.label, item.secondLabel);
  }
}

std::string ChangeLine(const std::string& what, const std::string& now, const std::string& then) {
  return what + ": " + now + "  ->  " + then;
}

std::string SlitEdgesText(double left, double right) { return Format("%+.1f : %+.1f mm", left, right); }

// The beam items of the mask applied to `beam`; the names of values the
// printout did not give are added to `left`.
void ApplyPrintoutBeam(const SeparatorPrintout& printout, int mask, Cproj& beam, std::vector<std::string>& left) {
  if (HasPrintoutBit(mask, kPrintoutBeamItem)) {
    // Assign brings the printout's energy along, so the present one is saved first and put back
    // when the printout's is not above 0.
    const double energy = beam.GetEnergy();
    beam.Assign(printout.beam);
    if (printout.beam.GetEnergy() <= 0) beam.SetEnergy(energy);
  }
  auto applyValue = [&](int bit, double value, const char* name, auto apply) {
    if (!HasPrintoutBit(mask, bit)) return;
    if (value > 0)
      apply(value);
    else
      left.push_back(name);
  };
  auto setEnergy = [&beam](double e) { beam.SetEnergy(e); };
  // Both energies write the same beam value, so the order decides: with both bits set, a title
  // energy of 50 and a segment-0 energy of 48.7 leave 48.7. Without a segment-0 energy the 50
  // stays.
  applyValue(kPrintoutTitleEnergyItem, printout.beam.GetEnergy(), "title energy", setEnergy);
  applyValue(kPrintoutSegment0EnergyItem, printout.segment0Energy, "segment-0 energy", setEnergy);
  applyValue(kPrintoutRfItem, printout.rfFrequency, "RF", [&beam](double f) { beam.SetRfFrequency(f); });
}

void AddBeamChanges(const SeparatorPrintout& printout, int mask, std::vector<std::string>& lines) {
  if (gProjectile == nullptr) return;
  const Cproj& now = *gProjectile;
  // Trying the items on a copy gives the preview the same order and fallbacks as the real change;
  // the names in `left` are not used here.
  Cproj then(now);
  std::vector<std::string> left;
  ApplyPrintoutBeam(printout, mask, then, left);
  const std::pair<const char*, std::string (*)(const Cproj&)> values[] = {
      {"Projectile", [](const Cproj& b) { return b.Celement::GetText(2); }},
      {"Beam energy", [](const Cproj& b) { return Format("%.3f MeV/u", b.GetEnergy()); }},
      {"Beam intensity", [](const Cproj& b) { return b.IntensityText(); }},
      {"RF", [](const Cproj& b) { return Format("%g MHz", b.GetRfFrequency()); }},
  };
  // Comparing texts hides differences below the shown digits: 50.0001 and 50.0004 MeV/u both read
  // 50.000 and give no line.
  for (const auto& [what, text] : values)
    if (text(now) != text(then)) lines.push_back(ChangeLine(what, text(now), text(then)));
}

void AddLineChanges(const SeparatorPrintout& printout, int mask, std::vector<std::string>& lines) {
  // Every ticked target position goes into the one target: the last one wins.
  for (int i = kPrintoutTargetPositions - 1; i >= 0 && gTargetBlock != nullptr; --i) {
    if (!HasPrintoutBit(mask, kPrintoutFirstTargetItem + i)) continue;
    const std::string now = PrintoutLayerText(gTargetBlock->Material()), then = PrintoutLayerText(printout.targetLayer[i]);
    if (now != then) lines.push_back(ChangeLine("Target", now, then));
    // Stops at the highest ticked position even when its text is unchanged: with bits 4 and 6 set,
    // only targetLayer[2] is compared, the one ApplyPrintoutItems writes last.
    break;
  }
  if (HasPrintoutBit(mask, kPrintoutWedgeItem))
    if (BLOCK* wedge = PrintoutLabelledBlock(kWedgeBlock, "Wedge", "I2_wedge")) {
      const std::string now = PrintoutLayerText(static_cast<BLOCK_Compound*>(wedge)->Material());
      if (now != PrintoutLayerText(printout.wedgeLayer))
        lines.push_back(ChangeLine("Wedge", now, PrintoutLayerText(printout.wedgeLayer)));
    }
  if (HasPrintoutBit(mask, kPrintoutDipolesItem))
    for (const PrintoutDipoleLabel& dipole : kPrintoutDipoleLabels) {
      const double brho = printout.dipoleRigidity[dipole.segment];
      BLOCK* b = PrintoutLabelledBlock(kDipoleBlock, dipole.label, dipole.label);
      if (b == nullptr || brho <= 0) continue;
      const double now = static_cast<BLOCK_D*>(b)->MainField();
      if (now != brho) lines.push_back(ChangeLine(dipole.label, Format("%.4f Tm", now), Format("%.4f Tm", brho)));
    }
  for (const PrintoutSlitItem& item : kPrintoutSlitItems) {
    const SlitEdges& edges = printout.*item.edges;
    BLOCK* b = PrintoutLabelledBlock(kDriftBlock, item.label, item.secondLabel);
    if (!HasPrintoutBit(mask, item.bit) || !SlitEdgesGiven(edges) || b == nullptr) continue;
    const SlitRange& slits = b->X().slits;
    // Disabled slits read "open", so they give a line even when their stored limits equal the
    // printout's, because applying enables them.
    const std::string now = slits.IsEnabled() ? SlitEdgesText(slits.Lower(), slits.Upper()) : "open";
    const std::string then = SlitEdgesText(edges.left, edges.right);
    if (now != then) lines.push_back(ChangeLine(item.name, now, then));
  }
  // A quadrupole without a reading keeps its field, so the number found decides here. Sextupoles
  // without one are set to 0, so below the number of multipoles decides: 12 multipoles with 5
  // readings give "of 12 multipoles: as measured (5), the others 0".
  if (HasPrintoutBit(mask, kPrintoutQuadrupolesItem) && printout.quadFoundCount > 0)
    lines.push_back(Format("Quadrupole fields of %d multipoles: as measured", printout.quadFoundCount));
  if (HasPrintoutBit(mask, kPrintoutSextupolesItem) && printout.multipoleCount > 0)
    lines.push_back(Format("Sextupole fields of %d multipoles: as measured (%d), the others 0", printout.multipoleCount,
                           printout.sextFoundCount));
}

}  // namespace

std::string PrintoutLayerText(const Compound& layer) {
  const double thickness = layer.GetThickness(kMgPerCm2Effective);
  if (thickness <= 0) return "out";
  // BuildName runs on a copy, which leaves the caller's layer alone. One decimal is also the
  // resolution of the preview: 10.01 and 10.04 mg/cm2 of one material count as equal.
  Compound named(layer);
  return Format("%s  %.1f", named.BuildName().c_str(), thickness);
}

std::vector<std::string> PrintoutChanges(const SeparatorPrintout& printout, int mask) {
  std::vector<std::string> lines;
  AddBeamChanges(printout, mask, lines);
  AddLineChanges(printout, mask, lines);
  return lines;
}

void SetDipoleRigidityByLabel(const std::string& label, double brho) {
  if (BLOCK* b = PrintoutLabelledBlock(kDipoleBlock, label, label)) static_cast<BLOCK_D*>(b)->SetField(brho);
}

void SetSlitsByLabel(double left, double right, const std::string& label1, const std::string& label2) {
  BLOCK* b = PrintoutLabelledBlock(kDriftBlock, label1, label2);
  if (b == nullptr) return;
  SlitRange& slits = b->X().slits;
  slits.Enable();
  slits.SetSymmetric(false, kSwapInverted);
  // The bounds move before the limits, and only outwards: with bounds -50..50 and edges -60 : 40
  // the lower bound becomes -60 and the upper stays 50, so the limits set last fit inside.
  if (slits.LowerBound() > left) slits.SetLowerBound(left, kSwapInverted);
  if (slits.UpperBound() < right) slits.SetUpperBound(right, kSwapInverted);
  slits.SetLimits(left, right, false, kSwapInverted);
}

std::vector<std::string> ApplyPrintoutItems(const SeparatorPrintout& printout, int mask) {
  std::vector<std::string> left;
  if (gProjectile != nullptr) ApplyPrintoutBeam(printout, mask, *gProjectile, left);
  // Ascending order lets the highest ticked position win, as the preview expects. A layer of
  // thickness 0 is assigned too, which takes the target out.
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
      // Each segment without a rigidity is named once: with dipoleRigidity[2] at -777 the list
      // gets "D3" but not "tuning34".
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
      // The 0.1 limit keeps a zero or tiny factor from blowing up the field. A measured 5 kG with
      // a block factor of 1.25 gives 4 kG, and a manual factor of 0.9707 then makes it 3.8828 kG.
      if (factors.useFieldFactors && drift.QuadFieldFactor > 0.1) field /= drift.QuadFieldFactor;
      // A manual factor of 0.1 or less, or of 10 or more, is ignored, not clamped.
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
