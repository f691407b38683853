#pragma once
// The prefragments of the beam that lead to a final nucleus: every nucleus
// between the final nucleus and the beam is taken as an abrasion prefragment
// excited by the prefragment excitation method and evaporated down to the
// final nucleus, whose residue cross section is the prefragment's cell value.

#include <string>
#include <vector>

#include "foundation/nucleus.h"

namespace zefa {

class Fireball;
class TMyGauge;

struct PrefragmentCell {
  int Z = 0, N = 0;
  double value = 0;  // mb
};

struct PrefragmentWalk {
  bool walked = false;            // false: the final nucleus is beyond the beam or the grid has one cell
  bool methodSupported = true;    // excitation methods 1 to 3 give a window
  std::vector<PrefragmentCell> cells;  // in walk order: Z falling from the beam's, N rising from the final's
  double sum = 0;                 // S, mb
  double meanDN = -1, meanDZ = -1;
  Celement mostProbable{14, 0, 0, true};
  double mostProbableValue = 0;
};

// The excitation methods that give a window.
inline constexpr const char* kPrefragmentMethodsText =
    "The prefragment plot supports the excitation methods 1, 2 and 3 only.";

// Stops early when gAbortCalculation is set; the cells not reached keep 0.
// gauge, when given, shows the time left and the share done.
PrefragmentWalk WalkPrefragments(const Celement& beam, const Celement& finalNucleus, const Celement& target,
                                 Fireball& fireball, int excitationMethod, bool parentWindow, TMyGauge* gauge);

// "it remains hh:mm:ss" from the time spent on counted - 1 cells.
std::string RemainingTimeText(double elapsedSeconds, int cells, int counted);

// The log: title, notes, and the cells with a positive value by falling value with rank, A, Z, N and CS.
std::string PrefragmentLog(const PrefragmentWalk& walk, const std::string& title, const std::vector<std::string>& notes);

}  // namespace zefa
