#pragma once
// What the request dialogs of the fission plots answer, and how the plot
// commands reach them: a dialog registers its runner by resource id; an id
// without a runner tells the user that the plot is not available yet.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "plot/fission_plot_choice.h"
#include "plot/plot_type_choice.h"

class QWidget;

namespace zefa {

// The cross-section plots of Coulomb fission, abrasion fission and fusion-fission.
inline constexpr int kCoulombFissionCrossSectionRequest = 18826;
inline constexpr int kAbrasionFissionCrossSectionRequest = 18828;
inline constexpr int kFusionFissionCrossSectionRequest = 18830;
// The fission-fragment property plots of the same mechanisms.
inline constexpr int kCoulombFissionPropertyRequest = 18827;
inline constexpr int kAbrasionFissionPropertyRequest = 18829;
inline constexpr int kFusionFissionPropertyRequest = 18831;

struct FissionPlotRequest {
  PlotTypeChoice type;
  PlotRangeChoice range;
  ModelPlotValues values;  // Coulomb fission by hand: lower = excitation (MeV), upper = d(CS)/dE or CS
  // Coulomb fission: 1 excitation and cross section by hand, 0 from the EM
  // fission probability; abrasion fission: region 0..2, 3 the weighted
  // average, 4 all regions.
  int mode = 0;
  int initial = 0;  // cross sections before light-particle emission
  int item = 0;     // FissionPropertyItem
  int both = 1;     // both fragments of a fission
};

inline constexpr std::array<const char*, 4> gAbrasionFissionRegionNames = {"low", "middle", "high", "W.average"};

// One plotted region: its name (empty when it is the only one) and the model
// slots summed at each point.
struct FissionRegionChoice {
  std::string name;
  std::vector<int> members;  // model slots
};
// Choice 0..2 that region; 3 the regions whose bit is set in shownBits
// ("HML_show") summed; 4 each set region, then their sum.
std::vector<FissionRegionChoice> AbrasionFissionRegionChoices(int choice, int shownBits);

// Returns the Windows-style id the dialog closed with; fills the request on
// OK. A runner presets the request from the choices it keeps for the program
// run and keeps the accepted ones.
using FissionPlotDialogRunner = std::function<int(QWidget* parent, FissionPlotRequest& request)>;
void RegisterFissionPlotDialog(int resourceId, FissionPlotDialogRunner runner);
int RunFissionPlotDialog(int resourceId, QWidget* parent, FissionPlotRequest& request);

}  // namespace zefa
