/*
 * Adds the fusion-fission values to two plot dialogs, one built on TFusionPlotDlg and one on
 * TPlotCSnewDlg. Each lets its base class set up first, computes the values under a progress
 * gauge, and then shows them with the cross-section or fragment choice. Acceptance runs the other
 * way round: the choice is read into the range record before the base class checks and accepts.
 * The calculation starts in the set-up and not in the constructor, so an override of
 * ComputeModelValues takes effect.
 */
#include "plot/window/fusion_fission_plot_dialogs.h"

#include <functional>

#include "foundation/mechanisms.h"
#include "platform/system/progress_gauge.h"
#include "plot/fission_plot_choice.h"
#include "plot/fission_plot_values.h"

namespace zefa::ui {
namespace {

// The values under a progress window that offers no cancel.
double FusionFissionValuesWithProgress(const std::function<double()>& compute) {
  TMyGauge gauge("Fusion-Fission");
  gauge.Start();
  gauge.SetValue(20);
  // The calculation runs as a single call, so the gauge stands at 20 until it returns. Its result
  // is the fusion cross section; the other values reach the caller through the record that compute
  // fills.
  const double fusion = compute();
  gauge.SetValue(70);
  gauge.SetValue(100);
  gauge.Finish();
  return fusion;
}

}  // namespace

// --- TFusFissionPlotDlg --------------------------------------------------------

TFusFissionPlotDlg::TFusFissionPlotDlg(QWidget* parent, Creglage& residue, PlotTypeChoice& type,
                                       PlotRangeChoice& range, ModelPlotValues& values, int resourceId)
    : TFusionPlotDlg(parent, residue, type, range, values, resourceId) {
  // The range record belongs to the caller and may still hold a manual mode or a region number
  // from another fission dialog; here the excitation is marked as calculated.
  range_.fissionExcitation = 0;
}

double TFusFissionPlotDlg::ComputeModelValues() { return ComputeFusionFissionPlotValues(values_); }

void TFusFissionPlotDlg::SetupWindow() {
  TFusionPlotDlg::SetupWindow();
  // The suspension lasts to the end of the function, covering the calculation and the filling of
  // the controls.
  const auto quiet = SuspendNotifications();
  const double fusion = FusionFissionValuesWithProgress([this] { return ComputeModelValues(); });
  ShowFusionFissionValues(*this, values_, fusion);
  ShowCrossSectionChoice(*this, range_.initialCrossSections);
  HideMethodList(*this);
}

void TFusFissionPlotDlg::CheckAndAccept() {
  range_.initialCrossSections = CheckedCrossSectionChoice(*this);
  TFusionPlotDlg::CheckAndAccept();
}

// --- TFusFissionTKEPlotDlg -----------------------------------------------------

TFusFissionTKEPlotDlg::TFusFissionTKEPlotDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range,
                                             ModelPlotValues& values, int resourceId)
    : TPlotCSnewDlg(parent, type, range, kFusionResidue, resourceId),
      values_(values),
      crossSections_(resourceId == kFusionFissionPlotDialog) {
  // Reset for the same reason as in TFusFissionPlotDlg.
  range_.fissionExcitation = 0;
  OnQuantityChanged(*this, [this] { QuantityChanged(); });
}

double TFusFissionTKEPlotDlg::ComputeModelValues() { return ComputeFusionFissionPlotValues(values_); }

void TFusFissionTKEPlotDlg::SetupWindow() {
  TPlotCSnewDlg::SetupWindow();
  {
    const auto quiet = SuspendNotifications();
    const double fusion = FusionFissionValuesWithProgress([this] { return ComputeModelValues(); });
    ShowFusionFissionValues(*this, values_, fusion);
    if (crossSections_)
      ShowCrossSectionChoice(*this, range_.initialCrossSections);
    else
      ShowFragmentChoices(*this, type_, range_);
    HideMethodList(*this);
  }
  // Called by hand after the block, because checking the quantity button under suspended
  // notifications does not relabel the summary types.
  if (!crossSections_) QuantityChanged();
}

void TFusFissionTKEPlotDlg::QuantityChanged() { RelabelForQuantity(*this, "Conjugate fragment"); }

// Just the group of buttons that belongs to the layout is read; the other layout's fields in the
// record keep their values.
void TFusFissionTKEPlotDlg::CheckAndAccept() {
  if (crossSections_)
    range_.initialCrossSections = CheckedCrossSectionChoice(*this);
  else
    ReadFragmentChoices(*this, range_);
  TPlotCSnewDlg::CheckAndAccept();
}

}  // namespace zefa::ui
