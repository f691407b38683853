/*
 * Answers the 2D-plot commands by turning a command id into a plot kind and opening a window once
 * there is something to draw. CmIdentificationPlot asks NucleiToPlot for a count, which may start
 * a calculation or question the user, and a negative count ends the command without a window. Both
 * rely on the shared result registry, filled from entry 0 to gLastResultIndex.
 */
#include "app/identification_plot_commands.h"

#include "app/calculation_commands.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "plot/window/identification_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

void Attention(const char* text) { User().MessageBox(text, kAttentionCaption, mb::kIconInformation); }

}  // namespace

int NucleiToPlot(CalculationHost& host, CalculationCommands& calculations) {
  if (!gOptions || gOptions->PlotReactionFlag == 1) {
    // A negative index means an empty registry; an index of 4 means 5 entries. Results already
    // present are plotted as they stand, without a new calculation.
    if (gLastResultIndex < 0) {
      *gSelectedNucleus = *gSettingNucleus;
      calculations.CalculateAllMechanisms();
    }
    if (gLastResultIndex < 0) {
      User().PlaySound("trans0.wav");
      Attention("Number of transmitted \n\r fragments is equal to 0");
      return -1;
    }
    host.RefreshIsoTable();
    return gLastResultIndex + 1;
  }
  if (host.ChooseNucleus("Choose an isotope to plot") == 0) return -2;
  // Here the calculation runs even when results exist, and the matching entries are counted
  // afterwards.
  calculations.CalculateAllMechanisms();
  int count = 0;
  for (int i = 0; i <= gLastResultIndex; ++i) count += gResults[i]->IsSameNucleus(*gSelectedNucleus) ? 1 : 0;
  if (count > 0) return count;
  Attention("Selected isotope transmission\n\r is equal to 0");
  return -3;
}

void CmIdentificationPlot(int id, QWidget* parent, CalculationHost& host, CalculationCommands& calculations) {
  const int count = NucleiToPlot(host, calculations);
  if (count < 0) return;
  // Id 29012, for example, opens kind 2.
  auto* window = new TGraph2(parent, id - kCmIdentificationPlotFirst, count);
  window->show();
  window->SetupWindow();
}

void RegisterIdentificationPlotCommands(ui::CommandTarget& target, QWidget* parent, CalculationHost& host,
                                        CalculationCommands& calculations) {
  // The handler keeps references, so host and calculations must outlive the registration.
  target.OnCommandRange(kCmIdentificationPlotFirst, kCmIdentificationPlotLast,
                        [parent, &host, &calculations](int id) { CmIdentificationPlot(id, parent, host, calculations); });
}

}  // namespace zefa
