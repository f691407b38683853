#pragma once
// Plot-type dialogs whose method list names a characteristic to draw over the
// chart lines rather than a calculation method (resource 18823, own caption):
// TPlotCStransDlg a result column of the calculation (the transmission
// characteristics), TPlotCS_VelocityConvolution_Dlg a characteristic of the
// convolution momentum model. Only the line types (0..4) are offered.

#include <string>
#include <vector>

#include "plot/window/cross_section_plot_type_dialog.h"

namespace zefa::ui {

inline constexpr int kPlotMethodCaption = 7194;

class CharacteristicPlotTypeDialog : public TPlotCS2Dlg {
  Q_OBJECT

 protected:
  // remembered: the characteristic last accepted; presetEntry: the entry the
  // "NZ chart" preset selects, -1 none.
  CharacteristicPlotTypeDialog(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int resourceId,
                               std::string caption, std::string listCaption, std::vector<std::string> entries,
                               int& remembered, int presetEntry);

  void SetupWindow() override;
  // Stores the selection as method index and, once accepted, as remembered value.
  void CheckAndAccept() override;
  void PresetNZChart() override;

 private:
  std::string caption_;
  std::string listCaption_;
  std::vector<std::string> entries_;
  int& remembered_;
  int presetEntry_;
};

class TPlotCStransDlg : public CharacteristicPlotTypeDialog {
  Q_OBJECT

 public:
  TPlotCStransDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int resourceId = 18823);
};

class TPlotCS_VelocityConvolution_Dlg : public CharacteristicPlotTypeDialog {
  Q_OBJECT

 public:
  TPlotCS_VelocityConvolution_Dlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range,
                                  int resourceId = 18823);
};

// The entries of TPlotCStransDlg: one per result column of gCalcBlock.
std::vector<std::string> TransmissionCharacteristicEntries();

}  // namespace zefa::ui
