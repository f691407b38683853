#pragma once
// The places of the two-solenoid separator offered in the utility's lists:
// the seven named places of every used coil, then the distance to plot rays.

#include <string>
#include <vector>

namespace zefa {

class G_twinsol;

struct TwinsolPlace {
  std::string label;  // "1-st solenoid: x0 ", ..., "Distance to plot rays"
  double z = 0;       // from the target, m
  int place = -1;     // named place 0 to 6 of its coil; -1 for the distance
  bool InCoil() const { return place >= 1 && place <= 5; }
};

std::vector<TwinsolPlace> TwinsolPlaces(const G_twinsol& model);

// The entry of a stored selection: cut to the last entry.
int TwinsolPlaceIndex(const std::vector<TwinsolPlace>& places, int stored);

}  // namespace zefa
