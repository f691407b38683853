/*
 * Fills the method list of the plot-type dialog with characteristics and remembers the one last
 * accepted. The two dialogs at the end differ only in the texts, entries, remembered variable and
 * preset they pass to the shared base class. SetupWindow selects the remembered entry, and
 * CheckAndAccept carries the selection into range_.method and back into the remembered variable.
 * An entry's position in the list is the method index, so the order of the entries must not change
 * on its own.
 */
#include "plot/window/characteristic_plot_type_dialogs.h"

#include <algorithm>
#include <utility>

#include "beamline/calc_block.h"
#include "foundation/text_format.h"
#include "reactions/convolution_characteristics.h"

namespace zefa::ui {

namespace {

constexpr int kGlobalIsotopeColumn = 2;
constexpr int kTotalIonColumn = 6;
constexpr int kNZChartCharacteristic = 3;
// Must keep the order of the plot types from kPlotSumAtZ to kPlotSumAtN, which index it.
constexpr std::array<const char*, 3> kSummedQuantities = {"Z", "A", "N"};

std::vector<std::string> ConvolutionCharacteristicEntries() {
  std::vector<std::string> entries;
  // The shown numbers start at 01 but the method index at 0, so entry "05" is method 4.
  for (int i = 0; i < kConvolutionCharacteristicCount; ++i)
    entries.push_back(Format("%02d :   ", i + 1) + gConvolutionCharacteristicNames[i]);
  return entries;
}

}  // namespace

// Entry i stands for column i of gCalcBlock, and its shown number starts at 00. Without a
// calculation block the list is empty. Columns 2 and 6 get fixed texts instead of their own
// captions.
std::vector<std::string> TransmissionCharacteristicEntries() {
  std::vector<std::string> entries;
  const int count = gCalcBlock != nullptr ? gCalcBlock->Count() : 0;
  for (int i = 0; i < count; ++i) {
    std::string entry = Format("%02d  ", i);
    if (i == kGlobalIsotopeColumn) {
      entry += "Global ISOTOPE transmission for all reactions [%]";
    } else if (i == kTotalIonColumn) {
      entry += "Total  ION  transmission for selected reaction [%]";
    } else {
      const CalcColumn& column = gCalcBlock->Column(i);
      if (!column.blockLabel.empty()) entry += column.blockLabel + " - ";
      entry += column.caption;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Only a reference to the remembered value is kept, so that variable must outlive the dialog.
CharacteristicPlotTypeDialog::CharacteristicPlotTypeDialog(QWidget* parent, PlotTypeChoice& type,
                                                           PlotRangeChoice& range, int resourceId,
                                                           std::string caption, std::string listCaption,
                                                           std::vector<std::string> entries, int& remembered,
                                                           int presetEntry)
    : TPlotCS2Dlg(parent, type, range, resourceId),
      caption_(std::move(caption)),
      listCaption_(std::move(listCaption)),
      entries_(std::move(entries)),
      remembered_(remembered),
      presetEntry_(presetEntry) {}

void CharacteristicPlotTypeDialog::SetupWindow() {
  // Done before the base class sets up the window, so that it starts from a type this dialog
  // offers; the higher types are disabled below.
  type_.type = std::min(type_.type, static_cast<int>(kLastLinePlotType));
  TPlotCS2Dlg::SetupWindow();
  SetCaption(caption_);
  SetText(kPlotMethodCaption, listCaption_);
  for (int i = kPlotSumAtZ; i <= kPlotSumAtN; ++i)
    SetText(kPlotTypeRadio + i, Format("sum(value); %s=const", kSummedQuantities[i - kPlotSumAtZ]));
  for (int i = kLastLinePlotType + 1; i < kPlotTypeCount; ++i) EnableControl(kPlotTypeRadio + i, false);
  FillList(kMethodList, entries_);
  const int last = static_cast<int>(entries_.size()) - 1;
  // The list may be shorter than when the value was stored: a remembered 12 with 10 entries
  // becomes 9. For an empty list last is -1, and the inner max keeps the upper bound from falling
  // below the lower one, which std::clamp does not allow.
  range_.method = std::clamp(remembered_, 0, std::max(last, 0));
  SelectIndex(kMethodList, range_.method);
}

void CharacteristicPlotTypeDialog::CheckAndAccept() {
  // No selection gives a negative index, which is taken as the first entry.
  range_.method = std::max(SelectedIndex(kMethodList), 0);
  TPlotCS2Dlg::CheckAndAccept();
  // A window still visible means the base class did not accept the input, so the remembered value
  // stays as it was.
  if (!isVisible()) remembered_ = range_.method;
}

void CharacteristicPlotTypeDialog::PresetNZChart() {
  TPlotCS2Dlg::PresetNZChart();
  // A preset of -1, or one past the end of a short list, leaves the selection alone. Otherwise the
  // stored index and the list are changed together.
  if (presetEntry_ >= 0 && presetEntry_ < static_cast<int>(entries_.size())) {
    range_.method = presetEntry_;
    SelectIndex(kMethodList, presetEntry_);
  }
}

// The entries are built here, once, so gCalcBlock must already hold its columns when the dialog is
// created.
TPlotCStransDlg::TPlotCStransDlg(QWidget* parent, PlotTypeChoice& type, PlotRangeChoice& range, int resourceId)
    : CharacteristicPlotTypeDialog(parent, type, range, resourceId, "Choose a Plot Type",
                                   "transmission characteristic to draw a plot", TransmissionCharacteristicEntries(),
                                   gTransmissionPlotCharacteristic, kNZChartCharacteristic) {}

TPlotCS_VelocityConvolution_Dlg::TPlotCS_VelocityConvolution_Dlg(QWidget* parent, PlotTypeChoice& type,
                                                                 PlotRangeChoice& range, int resourceId)
    : CharacteristicPlotTypeDialog(parent, type, range, resourceId,
                                   "Fragment momentum distribution :  <Convolution> method",
                                   "Convolution method characteristic to draw a plot",
                                   ConvolutionCharacteristicEntries(), gConvolutionPlotCharacteristic, -1) {}

}  // namespace zefa::ui
