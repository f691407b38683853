#pragma once
// TEditPeakDlg (11300, "Edit 2d-peak characteristics"): the name (at most 39
// characters, no comma or line break, kept without blanks at its ends) and the
// available flag of one peak of a peak-search plot. OK writes both; Cancel
// changes nothing.

#include "platform/ui/dialog.h"
#include "plot/plot_content.h"

namespace zefa::ui {

inline constexpr int kEditPeakDialog = 11300;

class TEditPeakDlg : public Dialog {
  Q_OBJECT

 public:
  TEditPeakDlg(QWidget* parent, PlotPeak& peak, int resourceId = kEditPeakDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  PlotPeak& peak_;
};

}  // namespace zefa::ui
