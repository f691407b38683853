/*
 * Keeps the runners of the fission plot dialogs in one table keyed by resource id, and turns a
 * region choice of abrasion fission into lists of model slots. Registration has to come before the
 * plot is asked for, since an id missing from the table gives a message and kIdCancel.
 */
#include "commands/fission_plot_request.h"

#include <map>

#include "platform/system/user_channel.h"

namespace zefa {
namespace {

// The table is created on the first call, so a runner can be registered however early in the
// program's start.
std::map<int, FissionPlotDialogRunner>& FissionPlotRunners() {
  static std::map<int, FissionPlotDialogRunner> runners;
  return runners;
}

}  // namespace

std::vector<FissionRegionChoice> AbrasionFissionRegionChoices(int choice, int shownBits) {
  if (choice >= 0 && choice < kWeightedAverageRegion) return {{"", {choice}}};
  FissionRegionChoice average{choice == kAllListedRegions ? gAbrasionFissionRegionNames[kWeightedAverageRegion] : "", {}};
  std::vector<FissionRegionChoice> regions;
  // With shownBits 5, choice 4 gives low {0}, high {2} and W.average {0, 2}, while choice 3 gives
  // one unnamed region {0, 2}.
  for (int r = 0; r < kWeightedAverageRegion; ++r) {
    if ((shownBits & (1 << r)) == 0) continue;
    average.members.push_back(r);
    if (choice == kAllListedRegions) regions.push_back({gAbrasionFissionRegionNames[r], {r}});
  }
  regions.push_back(average);
  return regions;
}

void RegisterFissionPlotDialog(int resourceId, FissionPlotDialogRunner runner) {
  if (runner)
    FissionPlotRunners()[resourceId] = std::move(runner);
  else
    FissionPlotRunners().erase(resourceId);
}

int RunFissionPlotDialog(int resourceId, QWidget* parent, FissionPlotRequest& request) {
  const auto found = FissionPlotRunners().find(resourceId);
  if (found != FissionPlotRunners().end()) return found->second(parent, request);
  User().MessageBox("This fission plot is not available yet.", "Fission plots", mb::kOk | mb::kIconInformation);
  return kIdCancel;
}

}  // namespace zefa
