#pragma once
// The cached fission-fragment models of the fission mechanisms, each with the
// record of the settings it was computed with. The production cross-section
// dispatcher keeps them; the transport reads them for the reaction kinematics.

#include <array>
#include <memory>

#include "deexcitation/fission_fragment_yields.h"
#include "deexcitation/fission_settings_record.h"

namespace zefa {

struct FissionModelCache {
  std::unique_ptr<FissionCS> model;
  FissionCompare key;
};

inline FissionModelCache gFusionFissionCS;
inline FissionModelCache gCoulombFissionCS;
// Abrasion-fission regions 0 to 2 (mechanisms 4 to 6).
inline std::array<FissionModelCache, 3> gAbrasionFissionCS;

// The cache of mechanism 2 to 6; null for any other.
FissionModelCache* FissionModelOfMechanism(int mechanism);
// The models of a fission main mechanism by slot: Coulomb fission and
// fusion-fission their own in slot 0, abrasion fission its three regions;
// null where there is none.
std::array<FissionCS*, 3> FissionModelSlots(int mainMechanism);
// The same, its model made by a cross-section calculation of the nucleus under
// the mechanism when it has none yet (it may still have none afterwards).
FissionModelCache* PreparedFissionModel(int mechanism, const Celement& nucleus);

}  // namespace zefa
