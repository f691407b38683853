/*
 * Lets the user choose physical or channel labels for the two axes of a graph's first plot and
 * edit their calibrations. The constructor copies the plot's state into members, the radio and
 * button handlers change only those, and CmApply carries them back to the plot and requests a
 * repaint.
 */
#include "plot/window/plot_calibration_dialog.h"

#include "plot/window/graph_window.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

TPlotCalibrationChoiceDlg::TPlotCalibrationChoiceDlg(QWidget* parent, TGraph& graph, int resourceId)
    : Dialog(parent, resourceId), graph_(graph) {
  if (graph.PlotCount() > 0) {
    TMyPlot& plot = graph.Plot(0);
    if (plot.XCalibration()) x_ = *plot.XCalibration();
    if (plot.YCalibration()) y_ = *plot.YCalibration();
    xPhysical_ = plot.XInPlotUnits();
    yPhysical_ = plot.YInPlotUnits();
  }
  OnCommand(kXPhysicalRadio, [this] { xPhysical_ = IsChecked(kXPhysicalRadio); });
  OnCommand(kXChannelsRadio, [this] { xPhysical_ = IsChecked(kXPhysicalRadio); });
  OnCommand(kYPhysicalRadio, [this] { yPhysical_ = IsChecked(kYPhysicalRadio); });
  OnCommand(kYChannelsRadio, [this] { yPhysical_ = IsChecked(kYPhysicalRadio); });
  // Evaluating the title needs a first plot. Without one x_ stays empty and SetupWindow disables
  // this button, as it does the y button for an empty y_.
  OnCommand(kXCalibrationButton, [this] { EditCalibration(x_, graph_.Plot(0).XTitle()); });
  OnCommand(kYCalibrationButton, [this] { EditCalibration(y_, graph_.Plot(0).YTitle()); });
  OnCommand(kCalibrationApply, [this] { CmApply(); });
}

void TPlotCalibrationChoiceDlg::SetupWindow() {
  for (int id : {kXCalibrationButton, kXPhysicalRadio, kXChannelsRadio}) EnableControl(id, x_.has_value());
  for (int id : {kYCalibrationButton, kYPhysicalRadio, kYChannelsRadio}) EnableControl(id, y_.has_value());
  SetChecked(xPhysical_ ? kXPhysicalRadio : kXChannelsRadio);
  SetChecked(yPhysical_ ? kYPhysicalRadio : kYChannelsRadio);
}

void TPlotCalibrationChoiceDlg::EditCalibration(std::optional<Calibration>& calibration,
                                                const std::string& axisTitle) {
  if (calibration) RunRegisteredCalibrationDialog(kChannelCalibrationDialog, this, *calibration, axisTitle);
}

void TPlotCalibrationChoiceDlg::CmApply() {
  if (graph_.PlotCount() == 0) return;
  TMyPlot& plot = graph_.Plot(0);
  plot.SetLabelsInPlotUnits(xPhysical_, yPhysical_);
  // An axis that had no calibration when the dialog was made is skipped here, so applying never
  // gives it one; its label flag is still passed on above.
  if (x_) plot.SetXCalibration(&*x_);
  if (y_) plot.SetYCalibration(&*y_);
  graph_.Invalidate(true);
}

void TPlotCalibrationChoiceDlg::CmOk() {
  CloseWindow(kIdOk);
  CmApply();
}

}  // namespace zefa::ui
