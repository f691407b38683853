#pragma once
// Plot-type dialogs of the systematics plots, with the odd-even corrections
// of the systematics (check boxes "neutron" and "proton"; for a systematics
// kind above 1 they do not apply and are off). The flags are shared by both
// dialogs and remembered once accepted.
//
// TPlotCS2QgDlg (resource 18332): the Q-g systematics over chart lines.
// TPlotCS_SystematicsDlg (resource 18334): a calculation method against the
// systematics, always one-dimensional.

#include "plot/window/cross_section_plot_type_dialog.h"

namespace zefa::ui {

inline constexpr int kNeutronOddEvenBox = 7160;
inline constexpr int kProtonOddEvenBox = 7161;

class TPlotCS2QgDlg : public TPlotCS2Dlg {
  Q_OBJECT

 public:
  TPlotCS2QgDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int resourceId = 18332);

 protected:
  void SetupWindow() override;
  void CheckAndAccept() override;
};

class TPlotCS_SystematicsDlg : public TPlotCSnewDlg {
  Q_OBJECT

 public:
  TPlotCS_SystematicsDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int mode,
                         int resourceId = 18334);

 protected:
  void SetupWindow() override;
  void CheckAndAccept() override;
};

}  // namespace zefa::ui
