/*
 * Copies the working list's Ccalc entries, marks a matching projectile as the setting before its
 * production data are computed, and keeps the copies that reach the floor; the entries in the
 * shared list are not changed here.
 */
#include "montecarlo/list_isotopes.h"

#include "engine/production_data.h"
#include "engine/result_registry.h"
#include "foundation/projectile.h"

namespace zefa {

std::vector<Ccalc> ProducedListIsotopes() {
  std::vector<Ccalc> isotopes;
  for (int i = 0; i <= gLastAuxResultIndex; ++i) {
    const auto* entry = dynamic_cast<const Ccalc*>(gAuxResults[i].get());
    if (!entry) continue;
    Ccalc isotope = *entry;
    const int mechanism = isotope.GetMechanism();
    if (mechanism == 0 && gProjectile && isotope.IsSameNucleus(*gProjectile)) isotope.SetSettingFlag(true);
    ProductionDataForMechanism(isotope, mechanism);
    if (isotope.GetResult(kSlotTargetCrossSection) >= kListCrossSectionFloor) isotopes.push_back(isotope);
  }
  return isotopes;
}

}  // namespace zefa
