/*
 * Opens the dialog that fits a fission mechanism, presets it from choices kept in globals and
 * writes the accepted ones back only after OK. Two ask functions do this, one for cross sections
 * and one for fragment properties, each with its own kept values. Small adapters wrap them as
 * runners, which copy the answers into a FissionPlotRequest, and the registration at the end binds
 * each adapter to a resource id.
 */
#include "commands/fission_plot_requests.h"

#include "commands/fission_plot_request.h"
#include "foundation/mechanisms.h"
#include "plot/fission_plot_choice.h"
#include "plot/plot_type_choice.h"
#include "plot/window/fission_plot_dialogs.h"
#include "plot/window/fusion_fission_plot_dialogs.h"
#include "settings/global_objects.h"

namespace zefa {

bool AskFissionCrossSectionPlot(QWidget* parent, int mechanism, PlotTypeChoice& type, PlotRangeChoice& range,
                                ModelPlotValues& values) {
  range.initialCrossSections = gFissionPlotInitial;
  if (mechanism == kCoulombFission) {
    range.fissionExcitation = gCoulombFissionPlotManual;
    values.lower = gCoulombFissionPlotExcitation;
    values.upper = gCoulombFissionPlotDerivative;
    if (ui::TFissionPlotDlg(parent, type, range, values).Execute() != kIdOk) return false;
    const bool manual = range.fissionExcitation == 1;
    gCoulombFissionPlotManual = manual ? 1 : 0;
    // Both values are stored as zero when they were not entered by hand, so numbers from an
    // earlier manual run do not come back in the next dialog.
    gCoulombFissionPlotExcitation = manual ? values.lower : 0;
    gCoulombFissionPlotDerivative = manual ? values.upper : 0;
  } else if (mechanism >= kAbrasionFissionLow && mechanism <= kAbrasionFissionHigh) {
    if (ui::T_AF_PlotDlg(parent, type, range).Execute() != kIdOk) return false;
  } else if (mechanism == kFusionFission) {
    if (ui::TFusFissionPlotDlg(parent, *gSelectedNucleus, type, range, values).Execute() != kIdOk) return false;
  } else {
    return false;
  }
  // Reached only after OK, because each branch above returns on any other result; a cancelled
  // dialog leaves the kept choice as it was.
  gFissionPlotInitial = range.initialCrossSections;
  return true;
}

bool AskFissionPropertyPlot(QWidget* parent, int mechanism, PlotTypeChoice& type, PlotRangeChoice& range,
                            ModelPlotValues& values) {
  FissionPropertyPlotMemory& kept = gFissionPropertyPlotMemory;
  range.fissionExcitation = kept.mode;
  range.fragmentQuantity = kept.quantity;
  range.bothFragments = kept.bothFragments;
  values.lower = kept.excitation;
  values.upper = kept.crossSection;
  // Starting from Cancel sends a mechanism without a dialog through the same exit as a cancelled
  // one, before anything kept is overwritten.
  int accepted = kIdCancel;
  if (mechanism == kCoulombFission)
    accepted = ui::TFissionPlotDlg(parent, type, range, values, ui::kFissionFragmentPlotDialog).Execute();
  else if (mechanism == kFusionFission)
    accepted = ui::TFusFissionTKEPlotDlg(parent, type, range, values).Execute();
  else if (mechanism >= kAbrasionFissionLow && mechanism <= kAbrasionFissionHigh)
    accepted = ui::T_AF_PlotDlg(parent, type, range, ui::kAbrasionFissionFragmentPlotDialog).Execute();
  if (accepted != kIdOk) return false;
  kept.mode = range.fissionExcitation;
  kept.quantity = range.fragmentQuantity;
  kept.bothFragments = range.bothFragments;
  // The kept excitation belongs to Coulomb fission, so accepting the dialog of another mechanism
  // must not change it.
  if (mechanism == kCoulombFission) kept.excitation = values.lower;
  return true;
}

namespace {

// Asks the cross-section or property request of the mechanism and hands its
// answers over to the plot.
FissionPlotDialogRunner FissionRequestRunner(int mechanism, bool properties) {
  // Both values are captured by copy because the runner stays in the registry long after this call
  // has returned.
  return [mechanism, properties](QWidget* parent, FissionPlotRequest& request) {
    const auto ask = properties ? AskFissionPropertyPlot : AskFissionCrossSectionPlot;
    if (!ask(parent, mechanism, request.type, request.range, request.values)) return static_cast<int>(kIdCancel);
    // The dialog fills type, range and values in place; these four fields repeat parts of the
    // range under the names the plot command reads.
    request.mode = request.range.fissionExcitation;
    request.initial = request.range.initialCrossSections;
    request.item = request.range.fragmentQuantity;
    request.both = request.range.bothFragments;
    return static_cast<int>(kIdOk);
  };
}

}  // namespace

void RegisterFissionPlotRequestDialogs() {
  RegisterFissionPlotDialog(kCoulombFissionCrossSectionRequest, FissionRequestRunner(kCoulombFission, false));
  // One registration serves all three abrasion-fission mechanisms, since the ask functions open
  // the same dialog for the whole range from low to high.
  RegisterFissionPlotDialog(kAbrasionFissionCrossSectionRequest, FissionRequestRunner(kAbrasionFissionLow, false));
  RegisterFissionPlotDialog(kFusionFissionCrossSectionRequest, FissionRequestRunner(kFusionFission, false));
  RegisterFissionPlotDialog(kCoulombFissionPropertyRequest, FissionRequestRunner(kCoulombFission, true));
  RegisterFissionPlotDialog(kAbrasionFissionPropertyRequest, FissionRequestRunner(kAbrasionFissionLow, true));
  RegisterFissionPlotDialog(kFusionFissionPropertyRequest, FissionRequestRunner(kFusionFission, true));
}

}  // namespace zefa
