/*
 * Lists the named positions of the enabled coils followed by the end of the plotted rays, and fits
 * a stored selection into that list.
 */
#include "tools/setup/twinsol_places.h"

#include <algorithm>

#include "beamline/twin_solenoid.h"
#include "foundation/text_format.h"

namespace zefa {

std::vector<TwinsolPlace> TwinsolPlaces(const G_twinsol& model) {
  std::vector<TwinsolPlace> places;
  for (int n = 1; n <= o_twinsol::kCoilCount; ++n) {
    const o_solenoid& coil = model.coils[n - 1];
    if (!coil.enabled) continue;
    for (int k = 0; k < o_solenoid::kPlaceCount; ++k)
      places.push_back({Format("%d-%s solenoid: %s", n, n == 1 ? "st" : "nd", o_solenoid::PlaceLabel(k)),
                        coil.Place(k, true), k});
  }
  places.push_back({"Distance to plot rays", model.maxDistance, -1});
  return places;
}

int TwinsolPlaceIndex(const std::vector<TwinsolPlace>& places, int stored) {
  // The list must not be empty, which the unconditional last entry of TwinsolPlaces ensures. With
  // 8 entries a stored 20 becomes 7 and -1 becomes 0.
  return std::clamp(stored, 0, static_cast<int>(places.size()) - 1);
}

}  // namespace zefa
