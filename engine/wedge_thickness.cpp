/*
 * Works back from the energy the next field element is set for to the energy needed just behind
 * the wedge, then converts the drop from energyIn into a thickness through the range tables.
 */
#include "engine/wedge_thickness.h"

#include "beamline/matter_blocks.h"

#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"

namespace zefa {

std::optional<double> WedgeThicknessFromOptics(const BLOCK_Wedge_Dlg& wedge) {
  BLOCK* field = wedge.fieldDownstream;
  if (field == nullptr || gSettingNucleus == nullptr || !wedge.wedge->IsEnabled()) return std::nullopt;
  const Creglage& fragment = *gSettingNucleus;
  double needed = field->EnergyAfter(fragment, -1, 0);
  for (BLOCK* b = field->PrevEnabled(); b != nullptr && b != wedge.wedge; b = b->PrevEnabled()) {
    auto* matter = dynamic_cast<BLOCK_Compound*>(b);
    if (matter == nullptr) continue;
    const Compound& layer = matter->Material();
    // The negative thickness adds the layer's loss back instead of taking it off.
    needed = ResidualEnergy(fragment, needed, layer, -layer.GetEffectiveMassThickness());
  }
  const Compound& material = wedge.wedge->Material();
  // The remaining range shrinks by the thickness crossed: ranges of 500 and 300 give 200 mg/cm2.
  return Range(fragment, wedge.energyIn, material) - Range(fragment, needed, material);
}

}  // namespace zefa
