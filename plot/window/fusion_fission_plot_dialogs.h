#pragma once
// The fusion-fission plot dialogs. TFusFissionPlotDlg (18830): the fusion
// plot dialog with the fusion-fission values of the fusion compound and the
// choice of final or initial cross sections. TFusFissionTKEPlotDlg (18831, or
// the cross-section layout with 18830): the same values with the fission-
// fragment quantity and fragments. Both compute the values in their set-up.

#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/window/fission_plot_controls.h"
#include "plot/window/fusion_plot_dialog.h"

namespace zefa::ui {

class TFusFissionPlotDlg : public TFusionPlotDlg {
  Q_OBJECT

 public:
  TFusFissionPlotDlg(QWidget* parent, Creglage& residue, PlotTypeChoice& type, PlotRangeChoice& range,
                     ModelPlotValues& values, int resourceId = kFusionFissionPlotDialog);

 protected:
  void SetupWindow() override;
  void CheckAndAccept() override;
  // Fills the fission values; returns the fusion cross section (mb).
  virtual double ComputeModelValues();
};

class TFusFissionTKEPlotDlg : public TPlotCSnewDlg {
  Q_OBJECT

 public:
  TFusFissionTKEPlotDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, ModelPlotValues& values,
                        int resourceId = kFusionFissionFragmentPlotDialog);

 protected:
  void SetupWindow() override;
  void CheckAndAccept() override;
  virtual double ComputeModelValues();

  ModelPlotValues& values_;

 private:
  void QuantityChanged();

  bool crossSections_;
};

}  // namespace zefa::ui
