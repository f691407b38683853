/*
 * Adds the two odd-even check boxes to two existing plot-type dialogs. The flags travel from the
 * shared globals into the boxes in SetupWindow, from the boxes into range_ in CheckAndAccept, and
 * back to the globals once the base class has accepted. Both dialogs use the same three helpers
 * and so stay alike.
 */
#include "plot/window/systematics_plot_type_dialogs.h"

namespace zefa::ui {

namespace {

// Kinds up to 1 show the remembered flags. Above 1 both boxes are cleared as well as disabled,
// because ReadOddEvenCorrections looks at the check mark alone.
void ShowOddEvenCorrections(Dialog& dialog, int systematicsKind) {
  const bool apply = systematicsKind <= 1;
  dialog.SetChecked(kNeutronOddEvenBox, apply && gLocalLineNeutronOddEven != 0);
  dialog.SetChecked(kProtonOddEvenBox, apply && gLocalLineProtonOddEven != 0);
  dialog.EnableControl(kNeutronOddEvenBox, apply);
  dialog.EnableControl(kProtonOddEvenBox, apply);
}

void ReadOddEvenCorrections(const Dialog& dialog, PlotRangeChoice& range) {
  range.neutronOddEven = dialog.IsChecked(kNeutronOddEvenBox) ? 1 : 0;
  range.protonOddEven = dialog.IsChecked(kProtonOddEvenBox) ? 1 : 0;
}

void RememberOddEvenCorrections(const PlotRangeChoice& range) {
  gLocalLineNeutronOddEven = range.neutronOddEven;
  gLocalLineProtonOddEven = range.protonOddEven;
}

}  // namespace

TPlotCS2QgDlg::TPlotCS2QgDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int resourceId)
    : TPlotCS2Dlg(parent, type, range, resourceId) {}

void TPlotCS2QgDlg::SetupWindow() {
  TPlotCS2Dlg::SetupWindow();
  ShowOddEvenCorrections(*this, range_.systematicsKind);
}

void TPlotCS2QgDlg::CheckAndAccept() {
  // Read before the base class runs, so that its check and acceptance already find the new flags
  // in range_.
  ReadOddEvenCorrections(*this, range_);
  TPlotCS2Dlg::CheckAndAccept();
  // The base method's result is not used here; a dialog no longer visible is taken as accepted. If
  // it stays open, the remembered flags keep their old values.
  if (!isVisible()) RememberOddEvenCorrections(range_);
}

TPlotCS_SystematicsDlg::TPlotCS_SystematicsDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range,
                                               int mode, int resourceId)
    : TPlotCSnewDlg(parent, type, range, mode, resourceId) {}

void TPlotCS_SystematicsDlg::SetupWindow() {
  TPlotCSnewDlg::SetupWindow();
  ShowOddEvenCorrections(*this, range_.systematicsKind);
  // The choice of dimension is hidden after the base setup, as this plot is one-dimensional.
  for (int id : {kDimensionGroup, kOneDimensionalRadio, kTwoDimensionalRadio, kNZChartButton}) ShowControl(id, false);
  range_.method = SelectedIndex(kMethodList);
}

void TPlotCS_SystematicsDlg::CheckAndAccept() {
  ReadOddEvenCorrections(*this, range_);
  TPlotCSnewDlg::CheckAndAccept();
  if (!isVisible()) RememberOddEvenCorrections(range_);
}

}  // namespace zefa::ui
