/*
 * Walks the enabled blocks behind the stripper to offer degrader, stopper and wedge choices, and
 * estimates how thick the degrader has to be. The estimate comes from two sides:
 * UpdateDegraderInfo transmits the setting fragment down to the degrader for its full range, while
 * ExitThickness works backwards from the middle of the stopper. Both ranges end up in the
 * degrader's own unit, so they can be subtracted. The work is done in the shared gCalc.
 */
#include "tools/setup/range_optimiser.h"

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/matter_blocks.h"
#include "beamline/transport_services.h"
#include "engine/rate_at_block.h"
#include "foundation/calculated_fragment.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

// Energy (MeV/u) of a fragment from which it just comes to rest in the middle of the stopper.
constexpr double kRangeOptimRestEnergy = 1e-8;

// A range (mg/cm2) as a thickness of the degrader's material in its own unit along the tilted path.
double DegraderThicknessOfRange(const Compound& material, double range) {
  // The range is set and read back on a copy, so converting the unit leaves the degrader in the
  // line as it is.
  Compound copy(material);
  copy.SetThickness(range, kMgPerCm2Effective);
  return copy.GetThickness(material.GetUnit() | kMicronEffective);
}

// T_exit: the degrader thickness whose range is left to the fragment at the
// degrader's exit when it comes to rest in the middle of the stopper.
double ExitThickness(const Ccalc& fragment, BLOCK_Compound& degrader, BLOCK_Compound& stopper) {
  // A negative thickness runs the energy loss backwards: from the energy behind the layer to the
  // energy in front of it.
  double energy = ResidualEnergy(fragment, kRangeOptimRestEnergy, stopper.Material(),
                                 -0.5 * stopper.Material().GetEffectiveMassThickness());
  // Goes upstream from the stopper, because each layer needs the energy found for the layer behind
  // it.
  for (BLOCK* b = stopper.PrevEnabled(); b && b != &degrader; b = b->PrevEnabled())
    if (b->IsMatter()) {
      const Compound& layer = static_cast<BLOCK_Compound*>(b)->Material();
      energy = ResidualEnergy(fragment, energy, layer, -layer.GetEffectiveMassThickness());
    }
  return DegraderThicknessOfRange(degrader.Material(), Range(fragment, energy, degrader.Material()));
}

}  // namespace

std::vector<BLOCK*> RangeOptimCandidates(int kind, const BLOCK* after) {
  std::vector<BLOCK*> blocks;
  bool past = after == nullptr;
  // The flag is raised after the test, so `after` itself is not listed; without a stripper the
  // list is empty.
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b; b = b->NextEnabled()) {
    if (past && b->GetKind() == kind) blocks.push_back(b);
    if (b == after) past = true;
  }
  return blocks;
}

std::vector<BLOCK*> RangeOptimStopperCandidates(const BLOCK* degrader) {
  return degrader ? RangeOptimCandidates(kMaterialBlock, degrader) : std::vector<BLOCK*>{};
}

int RangeOptimIndexOfCode(const std::vector<BLOCK*>& blocks, const std::string& code) {
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i]->ShortCode() == code) return static_cast<int>(i);
  return -1;
}

std::vector<BLOCK*> RangeOptimFieldElements(const RangeOptimBlocks& blocks) {
  std::vector<BLOCK*> fields;
  if (!blocks.degrader || !blocks.stopper) return fields;
  for (BLOCK* b = blocks.degrader->NextEnabled(); b && b != blocks.stopper; b = b->NextEnabled())
    if (b->IsFieldElement()) fields.push_back(b);
  return fields;
}

int RangeOptimCountTunedBlocks(const RangeOptimBlocks& blocks, double rateBefore) {
  // Written as a negated comparison so that a rate that is not a number gives -1 too.
  if (!blocks.degrader || !blocks.stopper || !(rateBefore > 0)) return -1;
  return static_cast<int>(RangeOptimFieldElements(blocks).size());
}

DegraderInfo UpdateDegraderInfo(const RangeOptimBlocks& blocks) {
  DegraderInfo info;
  gCalc->AssignSetting(*gSettingNucleus);
  double fullRange = 0;
  if (BLOCK_Compound* degrader = blocks.degrader) {
    TransmitNucleus(*gCalc, nullptr, nullptr, true, true);
    info.rateBefore = RateAtBlock(degrader, -1, false);
    BLOCK* front = degrader->PrevEnabled();
    // With no enabled block in front of the degrader the energy is 0, and the full thickness then
    // stays that of a zero range.
    const double energy = front ? front->EnergyAfter(*gCalc, -1, 0) : 0;
    if (info.rateBefore > 0 && energy > 0) fullRange = Range(*gCalc, energy, degrader->Material());
    info.fullThickness = DegraderThicknessOfRange(degrader->Material(), fullRange);
    if (blocks.stopper) info.exitThickness = ExitThickness(*gCalc, *degrader, *blocks.stopper);
  }
  gRangeOptimSettings.thickness[1] = info.fullThickness;
  return info;
}

}  // namespace zefa
