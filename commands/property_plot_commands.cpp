/*
 * Turns a menu command into a plot request: a plot-type dialog fills a PlotTypeChoice and a
 * PlotRangeChoice, these are copied into the request of the plot concerned, and a Show function
 * opens the window. Refusals come before the dialog, and a cancelled dialog returns null before
 * any request is built. Whether lines or a chart are drawn travels outside the two choice
 * structures, in the global gTwoDimensionalPlot.
 */
#include "commands/property_plot_commands.h"

#include "commands/half_life_window.h"
#include "commands/nuclear_property_window.h"
#include "commands/systematics_cross_sections.h"
#include "commands/systematics_window.h"
#include "foundation/mechanisms.h"
#include "commands/transmission_characteristics_window.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "settings/program_options.h"
#include "plot/data_base_plot_choice.h"
#include "plot/plot_type_choice.h"
#include "plot/window/characteristic_plot_type_dialogs.h"
#include "plot/window/data_base_plot_type_dialog.h"
#include "plot/window/systematics_plot_type_dialogs.h"

namespace zefa {

ChartLines ChartLinesOf(const PlotTypeChoice& type, const PlotRangeChoice& range) {
  return {type.type, type.axis, range.lower, range.upper, range.parity};
}

TGraph* CmNuclearPropertyPlot(QWidget* parent, int commandId) {
  PlotTypeChoice type;
  PlotRangeChoice range;
  if (ui::TPlotCS2DB_Dlg(parent, kMassDataBasePlot, type, range).Execute() != kIdOk) return nullptr;
  PropertyPlotRequest request;
  TakeDataBaseChoice(request, type, range);
  request.difference = range.dataSetMode == 1;
  request.extrapolate = range.extraOption == 1;
  // The property is passed as an offset from the first command of the block, so the command ids
  // must stay in the order of the properties: 18911 gives 0 and 18942 gives 31.
  return ShowNuclearPropertyPlot(parent, commandId - kCmFirstNuclearPropertyPlot, request);
}

TGraph* PlotQgSystematics(QWidget* parent, int kind) {
  if (!SystematicsAllowed(kind)) return nullptr;
  PlotTypeChoice type;
  PlotRangeChoice range;
  // The kind is set before the dialog is built, since the dialog receives it only through `range`.
  range.systematicsKind = kind;
  if (ui::TPlotCS2QgDlg(parent, type, range).Execute() != kIdOk) return nullptr;
  SystematicsRequest request;
  // Assigns only the ChartLines base of the request; the fields the request adds keep their
  // defaults until they are set below.
  static_cast<ChartLines&>(request) = ChartLinesOf(type, range);
  request.neutronPairing = range.neutronOddEven == 1;
  request.protonPairing = range.protonOddEven == 1;
  request.chart = gTwoDimensionalPlot != 0;
  return ShowSystematicsPlot(parent, kind, request);
}

TGraph* PlotSystematicsVsCrossSection(QWidget* parent, int kind) {
  if (gOptions->MainMechanism != kProjectileFragmentation) {
    User().MessageBox("Temporary only for projectiole fragmentation reaction!", "Warning!",
                      mb::kOk | mb::kIconWarning);
    return nullptr;
  }
  // The flag is shared with the other plots. It is cleared before the dialog opens and is not put
  // back, so it stays 0 after Cancel too unless something else sets it.
  gTwoDimensionalPlot = 0;
  PlotTypeChoice type;
  PlotRangeChoice range;
  range.systematicsKind = kind;
  if (ui::TPlotCS_SystematicsDlg(parent, type, range, kProjectileFragmentation).Execute() != kIdOk) return nullptr;
  SystematicsCrossSectionRequest request;
  static_cast<ChartLines&>(request) = ChartLinesOf(type, range);
  request.method = range.method;
  request.neutronPairing = range.neutronOddEven == 1;
  request.protonPairing = range.protonOddEven == 1;
  return ShowSystematicsCrossSections(parent, kind, request);
}

TGraph* PlotTransmissionCharacteristics(QWidget* parent) {
  PlotTypeChoice type;
  PlotRangeChoice range;
  if (ui::TPlotCStransDlg(parent, type, range).Execute() != kIdOk) return nullptr;
  TransmissionRequest request;
  static_cast<ChartLines&>(request) = ChartLinesOf(type, range);
  // `method` carries the row of the transmission plot here, not a calculation method as in the
  // cross-section plot above.
  request.row = range.method;
  request.chart = gTwoDimensionalPlot != 0;
  return ShowTransmissionCharacteristics(parent, request);
}

void BindPropertyPlotCommands(ui::CommandTarget& target, QWidget* window) {
  // The half-life id lies inside this range but takes no plot-type dialog, so it is left out here
  // and bound on its own below. `id` is captured by value because the loop variable is gone when
  // the command runs.
  for (int id = kCmFirstNuclearPropertyPlot; id <= kCmLastNuclearPropertyPlot; ++id)
    if (id != kCmHalfLifeChart) target.OnCommand(id, [window, id] { CmNuclearPropertyPlot(window, id); });
  target.OnCommand(kCmHalfLifeChart, [window] { PlotHalfLifeChart(window, kHalfLifeAsked, 1.0, 1); });
  target.OnCommand(kCmIsotopeLocationChart, [window] { CmIsotopeLocationChart(window); });
  // Each systematics kind has two commands, both taken from its table row, so a new kind needs its
  // row and the count but no new binding here.
  for (int kind = 0; kind < kSystematicsKindCount; ++kind) {
    target.OnCommand(SystematicsRowOf(kind).plotCommand, [window, kind] { PlotQgSystematics(window, kind); });
    target.OnCommand(SystematicsRowOf(kind).crossSectionCommand,
                     [window, kind] { PlotSystematicsVsCrossSection(window, kind); });
  }
  target.OnCommand(kCmTransmissionCharacteristics, [window] { PlotTransmissionCharacteristics(window); });
}

}  // namespace zefa
