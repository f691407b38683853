#pragma once
// The cross-section plot-type dialogs ("Choose a Plot Type ..."): the kind of
// plot over the chart of nuclides (plot/plot_type_choice.h) asked before a
// plot of values of many nuclei. They compute nothing: they fill the two
// records given, remember the accepted choice for the program run and return
// OK (1) or Cancel (2).
//
// TPlotCS2Dlg: plot type, axis, lower and upper limit of the quantity held
// constant with a parity filter, one- or two-dimensional, the "NZ chart"
// preset. TPlotCSnewDlg (resource 18823): adds the list of calculation methods.
// In an unattended run (gUnattendedRun) every member accepts its start values.

#include "platform/ui/dialog.h"
#include "plot/plot_type_choice.h"

namespace zefa::ui {

// Controls.
inline constexpr int kPlotTypeGroup = 7052;
inline constexpr int kPlotTypeRadio = 7053;  // + plot type
inline constexpr int kAxisGroup = 7140;
inline constexpr int kAxisRadio = 7141;  // + axis kind
inline constexpr int kNZChartButton = 7148;
inline constexpr int kLowerLimitEdit = 7150;
inline constexpr int kLowerLimitLabel = 7151;
inline constexpr int kUpperLimitEdit = 7157;
inline constexpr int kUpperLimitLabel = 7158;
inline constexpr int kMethodList = 7162;
inline constexpr int kParityRadio = 7191;  // + parity filter
inline constexpr int kDimensionGroup = 3660;
inline constexpr int kOneDimensionalRadio = 3661;
inline constexpr int kTwoDimensionalRadio = 3662;

class TPlotCS2Dlg : public Dialog {
  Q_OBJECT

 public:
  // Takes the remembered choices into the records.
  TPlotCS2Dlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int resourceId);

 protected:
  void SetupWindow() override;
  void CmOk() override { CheckAndAccept(); }

  virtual void PlotTypeChanged();
  virtual void LowerLimitChanged();
  virtual void UpperLimitChanged();
  virtual void ParityChanged();
  virtual void DimensionChanged();
  // "Upper Limit < Lower Limit" keeps the dialog open; else the choice is
  // remembered and the dialog closes with OK.
  virtual void CheckAndAccept();
  // Two-dimensional isotones N = 0..200 against Z.
  virtual void PresetNZChart();

  bool TwoDimensional() const;

  PlotTypeChoice& type_;
  PlotRangeChoice& range_;

 private:
  void UpdateAxisChoices();
  void UpdateLimitControls();
  // Reads the edit into the limit; false while it holds no number.
  bool ReadLimit(int id, int& limit) const;

  bool axisChoiceOff_ = false;
};

class TPlotCSnewDlg : public TPlotCS2Dlg {
  Q_OBJECT

 public:
  // mode: the main mechanism whose methods are listed (0 fragmentation,
  // 1 fusion-evaporation), any other one entry " ".
  TPlotCSnewDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int mode, int resourceId = 18823);

 protected:
  void SetupWindow() override;
  void PlotTypeChanged() override;
  void LowerLimitChanged() override;
  void UpperLimitChanged() override;
  void DimensionChanged() override;
  // "All methods" only for a one-dimensional plot of a single value of a line
  // type; otherwise the mode's default method.
  void CheckAndAccept() override;

 private:
  void FillMethods();
  void SelectMethod(int index);
  // After a limit change: a single value takes "All methods", a range leaves it.
  void FollowLimits();
  int AllMethodsEntry() const { return hasAllMethods_ ? methodCount_ - 1 : -1; }
  int DefaultMethod() const;

  int mode_;
  int methodCount_ = 0;
  bool hasAllMethods_ = false;
};

}  // namespace zefa::ui
