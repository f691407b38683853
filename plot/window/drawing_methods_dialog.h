#pragma once
// TMethodsDlg (resource 1038): how the curves of a plot window are drawn. It
// edits a copy of the window's drawing choice (method 15200 + m, the four
// "Draw" boxes, the line thickness 1..9) and writes it back on OK. Which curves
// of a plot are drawn ("Plot this distribution" of the curve chosen in 15210
// and 15223) changes the plot at once and stays so after Quit.

#include "platform/ui/dialog.h"
#include "plot/window/plot_window_dialogs.h"

namespace zefa::ui {

inline constexpr int kDrawingMethodsDialog = 1038;

class TMethodsDlg : public Dialog {
  Q_OBJECT

 public:
  TMethodsDlg(QWidget* parent, DrawingMethodChoice& choice, TGraph& graph, int resourceId = kDrawingMethodsDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void FillCurves(int plot);
  void ShowCurveVisible();
  void SetCurveVisible();

  DrawingMethodChoice& target_;
  DrawingMethodChoice choice_;
  TGraph& graph_;
  int plot_ = 0;
  int curve_ = 0;
};

}  // namespace zefa::ui
