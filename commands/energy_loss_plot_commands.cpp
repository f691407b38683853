/*
 * Runs four plot commands through one shared sequence that ends in a maximized window of curves
 * for one ion in one material. Each command is a row of a static table that names its curve
 * computation, axis scales, drawing style and notes. CmEnergyLossPlot finds the row, passes copies
 * of the current ion and target material to a request dialog, computes the curves under a progress
 * display, and then fills plot 0. Computing comes before the layout because the axis limits are
 * part of the computed result.
 */
#include "commands/energy_loss_plot_commands.h"

#include <memory>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block_kinds.h"
#include "commands/plot_request_dialogs.h"
#include "engine/energy_loss_plot_curves.h"
#include "foundation/charge_state_setting.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

// How one command computes and shows its curves.
struct EnergyLossPlotKind {
  int id;
  bool angularDialog;
  int mode;
  // Returns the curves together with their names and axis limits, and reports percentages through
  // the callback while it works.
  EnergyLossPlotCurves (*compute)(const Celement&, const Compound&, const CurveProgress&);
  int autoKind;
  bool xLog, yLog;
  int drawMethod;
  bool symbols;
  // Goes through Format with the unit as its only argument, so a title has at most one %s; a title
  // with a fixed unit, such as "Angle, mrad", leaves the argument unused.
  const char* yTitle;  // %s: the shown unit
  // The position in the list is the note number, and an empty string leaves that note unset.
  std::vector<const char*> notes;
};

const EnergyLossPlotKind* KindOf(int id) {
  static const EnergyLossPlotKind kinds[] = {
      {kCmRangePlot, false, kPlotLinLogDialog, RangePlotCurves, 1, false, false, kDrawTwoPoint, false, "Range, %s",
       {"", "apply ZOOM for details"}},
      {kCmStoppingPowerPlot, false, kPlotLinLogDialog, StoppingPowerPlotCurves, 1, true, true, kDrawSimpleLine, false,
       "dE/dx, MeV/%s", {"", "apply ZOOM for details"}},
      {kCmEquilibriumThicknessPlot, false, kPlotGridCurves, EquilibriumThicknessPlotCurves, 1, false, false,
       kDrawTwoPoint, true, "Equilibrium thickness, %s",
       {"apply ZOOM for details", "\"GLOBAL\" works just for projectile with Z > 28 ",
        "and for energy region 30 < E [MeV/u]< 2000"}},
      {kCmAngularStragglingPlot, true, kPlotLinLogDialog, AngularStragglingPlotCurves, 0, false, true, kDrawSimpleLine,
       false, "Angle, mrad",
       {"Theta$rms$~PLANE~ = 1/sqrt(2) * Theta$rms$~SPACE~",
        "The thickness of material used in calculations is equal to 1 mg/cm$2$", "apply ZOOM for details"}},
  };
  // The returned pointer refers to the static table, so it stays valid after the call.
  for (const EnergyLossPlotKind& k : kinds)
    if (k.id == id) return &k;
  return nullptr;
}

std::string WindowTitle(int id, Celement& ion, Compound& material) {
  const std::string nucleus = ion.GetText(10);
  const std::string name = material.BuildName();
  switch (id) {
    case kCmRangePlot:
      return Format("Plot %s range in %s", nucleus.c_str(), name.c_str());
    case kCmStoppingPowerPlot:
      return Format("Plot %s energy loss (dE/dX) in %s", nucleus.c_str(), name.c_str());
    case kCmEquilibriumThicknessPlot:
      return Format("Plot of equilibrium thickness of %s for %s", name.c_str(), nucleus.c_str());
    // Stands for the angular-straggling command alone, because KindOf has already turned unknown
    // ids away. A new table row needs its own case here, or it gets this title.
    default:
      return Format("Plot %s angular (PLANE) straggling in %s", nucleus.c_str(), name.c_str());
  }
}

}  // namespace

TGraph* CmEnergyLossPlot(int id, QWidget* parent) {
  const EnergyLossPlotKind* kind = KindOf(id);
  if (!kind) return nullptr;
  // Without a setting nucleus or a target block the dialog starts from default-constructed
  // objects.
  Celement ion = gSettingNucleus ? Celement(*gSettingNucleus) : Celement();
  Compound material = gTargetBlock ? gTargetBlock->Material() : Compound();
  const int answer = kind->angularDialog ? ui::TAngStrPlotDlg(parent, ion, material).Execute()
                                         : ui::TURangePlotDlg(parent, ion, material).Execute();
  if (answer != kIdOk) return nullptr;

  // The window must exist before the computation, since the progress callback draws on it.
  auto* graph = new TGraph(parent, kind->mode, 1, 0);
  graph->SetTitle(WindowTitle(id, ion, material).c_str());
  graph->StartProgress();
  const EnergyLossPlotCurves result =
      kind->compute(ion, material, [graph](int percent) { graph->SetProgress(percent); });
  graph->SetProgress(100);
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 1000, 0, kind->autoKind, result.xLow, result.xHigh, result.yLow, result.yHigh, kind->yLog,
                 true, kind->xLog);
  // Both lists borrow pointers into result, which therefore has to stay alive and unchanged until
  // the curves are set. Each curve needs a name at the same index.
  std::vector<distribution2*> curves;
  std::vector<const char*> names;
  for (size_t i = 0; i < result.curves.size(); ++i) {
    curves.push_back(result.curves[i].get());
    names.push_back(result.names[i].c_str());
  }
  const std::vector<double> weights(curves.size(), 1.0);
  plot.SetCurvesFromDistributions(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(),
                                  kLegendBox, true, kind->drawMethod, kind->symbols);
  plot.SetAxisTitles("Energy (MeV/u)", Format(kind->yTitle, ShownThicknessUnit(material).c_str()).c_str());
  // For the range plot, note 0 is empty and skipped, so only note 1 is set.
  for (size_t i = 0; i < kind->notes.size(); ++i)
    if (*kind->notes[i]) graph->SetNote(kind->notes[i], static_cast<int>(i));
  graph->showMaximized();
  return graph;
}

void BindEnergyLossPlotCommands(ui::CommandTarget& target, QWidget* parent) {
  // The id is captured by value because the loop variable is gone when the command fires; parent
  // is kept as a bare pointer and must outlive the binding.
  for (int id : {kCmRangePlot, kCmStoppingPowerPlot, kCmEquilibriumThicknessPlot, kCmAngularStragglingPlot})
    target.OnCommand(id, [id, parent] { CmEnergyLossPlot(id, parent); });
}

}  // namespace zefa
