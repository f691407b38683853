#pragma once
// Registers the dialogs of the production-model settings with the dialog
// registry, so that the mechanism dialog, the preferences and the request
// dialogs open them by resource id: projectile fragmentation (1077), the
// charge-state suppression values (11580), the target optimisation options
// (1085), Friedman's width (11500), the momentum convolution (15000), the AUTO
// mode of the evaporation model (13200, on the nucleus's mass), the prefragment
// excitation (11600, mode 10) and the prefragment and evaporation settings
// (1044 and 22001, mode 10).

#include <functional>

class QWidget;

namespace zefa {
class Cproj;
}

namespace zefa::ui {

void RegisterModelDialogs();

// Runs a choose-nucleus dialog (run gets the result flag) until it closes
// other than through its table button (flag 2); after that button the user
// picks a nucleus on the chart (pickOnChart: true when one was picked, now
// gSelectedNucleus), afterPick runs and the dialog opens again.
void RunWithChartPick(const std::function<void(int& flag)>& run, const std::function<bool()>& pickOnChart,
                      const std::function<void()>& afterPick = {});

// The beam dialog on beam, from owner; its table button hides owner while the
// user picks the beam's nucleus on the chart. True after OK.
bool EditBeamWithChartPick(QWidget& owner, Cproj& beam, const std::function<bool()>& pickOnChart);

// Command 18021: the prefragment and evaporation settings on gSelectedNucleus
// (the prefragment variant under projectile fragmentation, else the
// evaporation variant); clearCalculations runs after OK.
void RunPrefragmentOptions(QWidget* parent, const std::function<bool()>& pickOnChart,
                           const std::function<void()>& clearCalculations);

// Command 19976: the prefragment excitation dialog on gSelectedNucleus.
void RunPrefragmentExcitation(QWidget* parent, const std::function<bool()>& pickOnChart);

}  // namespace zefa::ui
