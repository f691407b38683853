#include "plot/window/edit_peak_dialog.h"

namespace zefa::ui {

namespace {
constexpr int kPeakNumberText = 11310;
constexpr int kPeakAvailableBox = 11311;
constexpr int kPeakNameCell = 11312;
constexpr int kPeakNameLimit = 39;
}  // namespace

TEditPeakDlg::TEditPeakDlg(QWidget* parent, PlotPeak& peak, int resourceId) : Dialog(parent, resourceId), peak_(peak) {}

void TEditPeakDlg::SetupWindow() {
  SetTextLimit(kPeakNameCell, kPeakNameLimit);
  SetText(kPeakNumberText, peak_.label);
  SetText(kPeakNameCell, peak_.name);
  SetChecked(kPeakAvailableBox, peak_.good);
}

void TEditPeakDlg::CmOk() {
  peak_.name = Text(kPeakNameCell).substr(0, kPeakNameLimit);
  peak_.good = IsChecked(kPeakAvailableBox);
  Dialog::CmOk();
}

}  // namespace zefa::ui
