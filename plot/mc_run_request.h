#pragma once
// The request of a Monte Carlo transmission run (the nucleus and reaction of the Monte Carlo
// dialog, the source of the isotopes it follows, the two axes, the rays file) and the record set
// of one run object per isotope it follows.

#include <memory>
#include <vector>

#include "foundation/calculated_fragment.h"
#include "montecarlo/monte_carlo_gate.h"

namespace zefa {

class McRecordSet;

// Isotope sources of a run.
enum McIsotopeSource : int { kMcOneFragment = 0, kMcIsotopeGroup = 1, kMcIsotopeList = 2, kMcInputRays = 3 };

struct McRunRequest {
  Ccalc nucleus;
  int reaction = 0;  // mechanism id of the dialog's nucleus
  int source = kMcOneFragment;
  TransPlot_component x{0, nullptr, nullptr, nullptr};
  TransPlot_component y{2, nullptr, nullptr, nullptr};
  bool rayFile = false;  // write the rays into the rays file
};

// The isotopes a request follows: the registry's entries (isotope group), the produced
// isotopes of the list, else the request's nucleus.
std::vector<Ccalc> McRequestIsotopes(const McRunRequest& request);

// One run per isotope the request follows, each with its weight from its
// production and transmission (1 for one fragment and without "CS_use"); under
// mechanisms 2 to 7 each run makes the kinematics of its conjugate fragment as
// it prepares. The runs of one fragment and of the isotope list have their
// transmission computed again as they are added.
std::unique_ptr<McRecordSet> MakeMcRecords(const McRunRequest& request);

}  // namespace zefa
