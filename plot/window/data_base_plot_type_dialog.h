#pragma once
// TPlotCS2DB_Dlg (resource 18333): the plot-type dialog of the nuclear data
// bases (plot/data_base_plot_choice.h): by data-base mode the data sets of
// masses, fission barriers or half-lives in two lists (one data set, or the
// difference of two), an extra option, the decay-mode filter, and the colour
// scale of a chart from the internal values or the external ISO and ISOLIST
// files. "All methods" is offered only for a one-dimensional plot of a single
// value.

#include <array>
#include <string>
#include <vector>

#include "plot/data_base_plot_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"

namespace zefa::ui {

inline constexpr int kDataBasePlotDialog = 18333;

enum DataBasePlotControl : int {
  kExtraOptionBox = 7032,
  kDecayFilterList = 7164,
  kInternalScaleRadio = 7221,
  kExternalScaleRadio = 7222,
  kIsoFileButton = 7223,
  kIsolistFileButton = 7224,
  kIsoFileGroup = 7225,
  kIsolistFileGroup = 7226,
  kOneDataSetRadio = 7290,
  kDataSetDifferenceRadio = 7291,
  kDataSetList1 = 7292,
  kDataSetList2 = 7293,
};

class TPlotCS2DB_Dlg : public TPlotCS2Dlg {
  Q_OBJECT

 public:
  TPlotCS2DB_Dlg(QWidget* parent, int mode, PlotTypeChoice& type, PlotRangeChoice& range,
                 int resourceId = kDataBasePlotDialog);

 protected:
  void SetupWindow() override;
  void ParityChanged() override;
  void DimensionChanged() override;
  // With the external colour scale of a chart, both files must be readable;
  // then the choice is stored and remembered for the mode.
  void CheckAndAccept() override;

 private:
  void FillDataSetLists();
  void DataSetModeChanged();
  void UpdateAllMethodsEntries();
  void OfferAllMethods(int list, bool offered);
  void ColourScaleSourceChanged();
  void UpdateColourScaleControls();
  void ChooseScaleFile(bool iso);
  void ShowScaleFileNames();
  bool ScaleFilesReadable();

  int mode_;
  bool extraOptionHidden_;
  std::array<std::vector<std::string>, 2> dataSets_;
  std::array<bool, 2> allMethodsOffered_{};
};

}  // namespace zefa::ui
