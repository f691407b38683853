/*
 * Walks upstream from the end of the line to the nearest optical block or the stripper to find the
 * closing stack, then downstream through it, handing the energy left by each material to the next.
 * Separate helpers list the blocks that have an exit energy and compute it for one ion.
 */
#include "tools/calculators/end_stack.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/charge_state_setting.h"
#include "foundation/text_format.h"
#include "matter/charge_state_distribution.h"
#include "matter/residual_energy.h"
#include "foundation/projectile.h"

namespace zefa {

namespace {

BLOCK* EndStackStart() {
  BLOCK* start = gLastBlock;
  if (FaradayCupUpstream(gLastBlock)) start = FindNextOfKind(gStripperBlock, kFaradayCupBlock, false);
  // A disabled end block gives way to the nearest enabled one upstream, which may be null; the
  // stack is then empty.
  if (start && !start->IsEnabled()) start = start->PrevEnabled();
  return start;
}

// The block's material when it is an enabled matter block of positive thickness.
BLOCK_Compound* ThickMatter(BLOCK* b) {
  auto* matter = b->IsEnabled() && b->IsMatter() ? dynamic_cast<BLOCK_Compound*>(b) : nullptr;
  return matter && matter->Material().GetEffectiveMassThickness() > 0 ? matter : nullptr;
}

}  // namespace

EndStack FindEndStack() {
  EndStack stack;
  for (BLOCK* b = EndStackStart(); b && !b->IsOptical() && b != gStripperBlock; b = b->PrevEnabled()) {
    // Overwritten on the way upstream, so the matter block furthest upstream remains; count also
    // includes blocks without matter.
    if (b->IsMatter()) stack.firstMatter = b;
    ++stack.count;
  }
  return stack;
}

std::vector<EndStackRow> EndStackRows(const Celement& ion, double energy, const EndStack& stack) {
  std::vector<EndStackRow> rows;
  const BLOCK* end = EndStackStart();
  const double m = ion.GetIonMass();
  double in = energy;
  for (BLOCK* b = stack.firstMatter; b; b = b->NextEnabled()) {
    EndStackRow& row = rows.emplace_back();
    row.block = b;
    row.label = b->GetLabel();
    if (BLOCK_Compound* matter = ThickMatter(b)) {
      Compound& material = matter->Material();
      row.material = material.GetText(b->IsFaradayCup() ? 0 : 1);
      // Once the ion has stopped, each further thick material shows zeros and a blank charge.
      if (in > 0) {
        const double out = ResidualEnergyInCompound(ion, in, material);
        // With m = 10, in = 50 and out = 40 the first three texts are 40, 400 and 100, the last
        // being the loss.
        row.texts = {Format("%.5g", out), Format("%.5g", out * m), Format("%.5g", m * (in - out)),
                     Format("%.2f", ChargeStateDistribution(ion, out, material, true))};
        in = out;
      } else {
        row.texts = {"0", "0", "0", " "};
      }
    }
    // Tested after the row is added, so the end block gets its row too.
    if (b == end) break;
  }
  return rows;
}

std::vector<BLOCK*> BlocksWithExitEnergy() {
  std::vector<BLOCK*> blocks;
  for (BLOCK* b = gStripperBlock; b && !b->IsFaradayCup(); b = b->NextEnabled())
    if (b == gStripperBlock || HasOpticalDownstream(b, true)) blocks.push_back(b);
  return blocks;
}

double EnergyAfterLineBlock(const Celement& ion, BLOCK& block) {
  Creglage nucleus(ion);
  if (gProjectile && ion.IsSameNucleus(*gProjectile)) nucleus.SetSettingFlag(true);
  nucleus.ResizeChargeStates();
  nucleus.SetAllChargeStates(ion.GetQ());
  return block.EnergyAfter(nucleus, -1, 0);
}

}  // namespace zefa
