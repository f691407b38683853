#pragma once
// The plot dialogs of Coulomb fission and abrasion fission, each with a
// cross-section layout and a fission-fragment layout (quantity and
// fragments).
//
// TFissionPlotDlg (18826, 18827): the EM fission cross section, its mean
// excitation energy and the beam's barrier, computed in the set-up; the
// excitation from that calculation or entered by hand with its d(CS)/dE.
// T_AF_PlotDlg (18828, 18829): the excitation region of the abrasion-fission
// fissile nuclei, or their weighted average, or all of them.

#include "numerics/distribution.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/window/fission_plot_controls.h"

namespace zefa::ui {

inline constexpr int kRegionRadio = 7380;  // + region
inline constexpr int kRegionLabel = 7385;  // + region

class TFissionPlotDlg : public TPlotCSnewDlg {
  Q_OBJECT

 public:
  TFissionPlotDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, ModelPlotValues& values,
                  int resourceId = kFissionPlotDialog);

 protected:
  void SetupWindow() override;
  // Warns when the excitation entered by hand is not above the barrier.
  void CheckAndAccept() override;
  // The EM fission cross section per MeV into working_ (its grid too) and the
  // values 3..5.
  virtual void ComputeModelValues();

  ModelPlotValues& values_;
  distribution working_;

 private:
  void ExcitationModeChanged();
  void ExcitationEnergyChanged();
  void QuantityChanged();

  bool crossSections_;
};

class T_AF_PlotDlg : public TPlotCSnewDlg {
  Q_OBJECT

 public:
  T_AF_PlotDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range,
               int resourceId = kAbrasionFissionPlotDialog);

 protected:
  void SetupWindow() override;
  void LowerLimitChanged() override;
  void UpperLimitChanged() override;
  void DimensionChanged() override;
  // Stores the region once the family accepted.
  void CheckAndAccept() override;

 private:
  void RegionChanged();
  void QuantityChanged();
  // "All listed above" only for one value of a one-dimensional line plot or
  // for a summary type; else the weighted average.
  void UpdateAllRegionsChoice();

  int region_;
  bool crossSections_;
};

}  // namespace zefa::ui
