/*
 * Fills the runners of the record that PlotDialogs() returns, so that plot code can ask for a
 * dialog without knowing its class. Each runner builds a dialog as a temporary with the graph as
 * its parent, runs it, and hands the caller's values to it by name. All but the calibrations
 * runner report whether the user left with OK.
 */
#include "app/plot_dialog_installer.h"

#include "app/chart_background_dialog.h"
#include "app/identification_dialogs.h"
#include "plot/window/contour_dialog.h"
#include "plot/window/drawing_methods_dialog.h"
#include "plot/window/edit_peak_dialog.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_calibration_dialog.h"
#include "plot/window/plot_choice_dialog.h"
#include "plot/window/plot_radio_choice_dialogs.h"
#include "plot/window/plot_scale_dialogs.h"
#include "plot/window/plot_window_dialogs.h"

namespace zefa {

namespace {

// The rvalue reference takes the temporary dialog directly; it lives until the full expression
// ends, so it is still there while Execute runs.
bool Accepted(ui::Dialog&& dialog) { return dialog.Execute() == kIdOk; }

}  // namespace

void InstallPlotOptionDialogs() {
  PlotWindowDialogs& d = PlotDialogs();
  d.choosePlot = [](TGraph& g, int& plot) { return Accepted(ui::TChoicePlotDlg(&g, g, &plot)); };
  d.axisScales = [](TGraph& g) { return Accepted(ui::TSetAxisDlg(&g, g)); };
  d.zScale = [](TGraph& g, ZScale& z) {
    // Only the pair of values belonging to the current scale is handed over; the other pair stays
    // as it was.
    return z.log ? Accepted(ui::TZscaleDlg(&g, z.logMin, z.decadesPerLevel))
                 : Accepted(ui::TZscaleLinDlg(&g, z.linearMin, z.linearStep));
  };
  d.linLog = [](TGraph& g, bool& xLog, bool& yLog) { return Accepted(ui::TPlotLinLogDlg(&g, xLog, yLog)); };
  d.drawingMethod = [](TGraph& g, DrawingMethodChoice& choice) { return Accepted(ui::TMethodsDlg(&g, choice, g)); };
  d.projection = [](TGraph& g, bool hasContour, int& kind) {
    return Accepted(ui::TProjectionDlg(&g, kind, hasContour));
  };
  d.sigmas = [](TGraph& g, int& rings) { return Accepted(ui::TSigmaDlg(&g, rings)); };
  d.identification = [](TGraph& g, PlotIdentSettings& settings) { return Accepted(ui::TIdentDlg(&g, settings)); };
  d.gammaValue = [](TGraph& g, int& choice) { return Accepted(ui::TGammaPlotDlg(&g, choice)); };
  d.contour = [](TGraph& g) { return Accepted(ui::TPlotContourDlg(&g, g)); };
  // No result is passed on here: the caller cannot tell how this dialog was closed.
  d.calibrations = [](TGraph& g) { ui::TPlotCalibrationChoiceDlg(&g, g).Execute(); };
  d.chartBackground = [](TGraph& g, int& choice) { return Accepted(ui::TTableOfNuclidesOptDlg(&g, choice)); };
  d.editPeak = [](TGraph& g, PlotPeak& peak) { return Accepted(ui::TEditPeakDlg(&g, peak)); };
}

}  // namespace zefa
