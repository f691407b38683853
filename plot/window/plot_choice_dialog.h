#pragma once
// The plot window's choice of one of its plots, and the axis ranges of a plot.
//
// TChoicePlotDlg (resource 1047): six plot buttons in the group "order" (plot
// k on button 18730 + order[k], column by column from four plots on) and the
// combo box 18715 of the plot numbers, for at most six plots. A plot button
// chooses and closes; OK takes the combo box's entry; Cancel writes nothing.
//
// TSetAxisDlg (resource 1043): the x and y limits of the plot shown (18711 ..
// 18714), in linear values also on a logarithmic axis. A plot button or the
// combo box shows another plot; OK sets the limits of the plot shown with its
// zoom cleared (the smaller y value is the minimum). A value of 0 or below on
// a logarithmic axis is refused and the dialog stays open.

#include "platform/ui/dialog.h"

namespace zefa {
class TGraph;
}

namespace zefa::ui {

inline constexpr int kPlotChoiceDialog = 1047;
inline constexpr int kAxisScalesDialog = 1043;

class TChoicePlotDlg : public Dialog {
  Q_OBJECT

 public:
  // result: the plot index (from 0), written only on OK.
  TChoicePlotDlg(QWidget* parent, TGraph& graph, int* result, int resourceId = kPlotChoiceDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  // A click on a plot button: choose its plot and close.
  virtual void CmPlotButton(int id);
  // The plot number on a plot button.
  int ButtonPlot(int id) const;

  TGraph& graph_;

 private:
  int* result_;
  const int* order_;
  bool buttonPressed_ = false;
};

class TSetAxisDlg : public TChoicePlotDlg {
  Q_OBJECT

 public:
  TSetAxisDlg(QWidget* parent, TGraph& graph, int resourceId = kAxisScalesDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmPlotButton(int id) override;

 private:
  void ShowPlotRanges(int plot);

  int shown_ = 0;
};

}  // namespace zefa::ui
