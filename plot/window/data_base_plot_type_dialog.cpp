/*
 * Extends the plot-type dialog with the choice of data sets, a decay filter and the source of a
 * chart's colour scale. The mode selects both the texts in the two lists and the entry of
 * gDataBasePlotMemory that start values come from, while the colour scale source and its two files
 * are globals shared by the modes. The base handlers for limits and dimension reach this class
 * through the ParityChanged and DimensionChanged overrides, which add or withdraw "All methods".
 * On acceptance the external files are checked first, then the record is filled, and the memory is
 * updated only after the base class has closed the window.
 */
#include "plot/window/data_base_plot_type_dialog.h"

#include <algorithm>

#include "deexcitation/data_set_labels.h"
#include "foundation/chart_tables.h"
#include "foundation/paths.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_channel.h"
#include "platform/ui/file_dialogs.h"
#include "settings/program_paths.h"

namespace zefa::ui {

namespace {

// The filter list puts "All modes" before these states, so it has 20 entries: index 0 means no
// filter and index i means state i - 1.
constexpr int kDecayFilterStates = 19;  // nuclide states 0..18
constexpr const char* kAllMethodsEntry = "All methods";
// Turns the list number 0 or 1, which also indexes dataSets_ and allMethodsOffered_, into a
// control id.
constexpr std::array<int, 2> kDataSetLists = {kDataSetList1, kDataSetList2};

std::string WorkBinFolder() { return gWorkDir + "bin"; }

template <std::size_t N>
std::vector<std::string> Labels(const std::array<const char*, N>& labels) {
  return {labels.begin(), labels.end()};
}

std::vector<std::string> MassDataSets() {
  std::string userFile = ExtractFileName(gMassTableFile, false);
  return {"Database: " + gMassModelLabels[0], "Database: " + gMassModelLabels[1] + " (" + userFile + ")",
          "Calculation: " + gMassModelLabels[2], "Calculation: " + gMassModelLabels[3],
          "Calculation: " + gMassModelLabels[4]};
}

const char* ExtraOptionText(int mode) {
  if (mode == kMassDataBasePlot) return "Show extrapolated values based on selected LDM for missing data in databases";
  if (mode == kFissionBarrierDataBasePlot) return "Empty";
  return "Include \"unbound\" isotopes";
}

}  // namespace

TPlotCS2DB_Dlg::TPlotCS2DB_Dlg(QWidget* parent, int mode, PlotTypeChoice& type, PlotRangeChoice& range,
                               int resourceId)
    : TPlotCS2Dlg(parent, type, range, resourceId),
      mode_(std::clamp(mode, 0, kDataBasePlotModeCount - 1)),
      extraOptionHidden_(range.extraOption == kNoExtraOption) {
  for (int id : {kOneDataSetRadio, kDataSetDifferenceRadio})
    OnCommand(id, [this] {
      if (IsReady()) DataSetModeChanged();
    });
  for (int id : {kInternalScaleRadio, kExternalScaleRadio})
    OnCommand(id, [this] {
      if (IsReady()) ColourScaleSourceChanged();
    });
  OnCommand(kIsoFileButton, [this] { ChooseScaleFile(true); });
  OnCommand(kIsolistFileButton, [this] { ChooseScaleFile(false); });
}

void TPlotCS2DB_Dlg::FillDataSetLists() {
  // dataSets_ holds the texts without "All methods", so OfferAllMethods can rebuild a list either
  // way. In the half-life mode the lists differ: single sources in the first, combinations in the
  // second.
  switch (mode_) {
    case kMassDataBasePlot:
      dataSets_ = {MassDataSets(), MassDataSets()};
      break;
    case kFissionBarrierDataBasePlot:
      dataSets_ = {Labels(gFissionBarrierModelLabels), Labels(gFissionBarrierModelLabels)};
      break;
    case kHalfLifeDataBasePlot:
      dataSets_ = {Labels(gHalfLifeSourceLabels), Labels(gHalfLifeCombinationLabels)};
      break;
    case kAlphaHalfLifeDataBasePlot:
      dataSets_ = {Labels(gAlphaHalfLifeLabels), Labels(gAlphaHalfLifeLabels)};
      break;
    default:
      dataSets_ = {Labels(gSfHalfLifeLabels), Labels(gSfHalfLifeLabels)};
  }
  for (int list = 0; list < 2; ++list) {
    std::vector<std::string> lines = dataSets_[list];
    lines.push_back(kAllMethodsEntry);
    FillList(kDataSetLists[list], lines);
    allMethodsOffered_[list] = true;
  }
}

void TPlotCS2DB_Dlg::SetupWindow() {
  TPlotCS2Dlg::SetupWindow();
  // The base set-up leaves the dialog ready, so events are blocked again while the lists and
  // radios get their start values.
  SetReady(false);
  const DataBasePlotMemory& memory = gDataBasePlotMemory[mode_];
  const bool halfLives = mode_ == kHalfLifeDataBasePlot;
  SetText(kOneDataSetRadio, halfLives ? "Exper,Beta,Alpha,Proton" : "plot one data set");
  SetText(kDataSetDifferenceRadio,
          halfLives ? "Exper. or compilation set:\nmin(Beta,Alpha,Proton)" : "difference between\ndata sets");
  SetChecked(memory.dataSetMode == 0 ? kOneDataSetRadio : kDataSetDifferenceRadio);
  SetChecked(gColourScaleSource == kExternalColourScale ? kExternalScaleRadio : kInternalScaleRadio);
  SetText(kExtraOptionBox, ExtraOptionText(mode_));
  FillDataSetLists();
  // The upper bound is the size, not size - 1, because "All methods" follows the data sets: with
  // five mass sets, index 5 is valid here. DataSetModeChanged below withdraws the entry if the
  // limits or dimension do not allow it.
  SelectIndex(kDataSetList1, std::clamp(memory.dataSet1, 0, static_cast<int>(dataSets_[0].size())));
  SelectIndex(kDataSetList2, std::clamp(memory.dataSet2, 0, static_cast<int>(dataSets_[1].size())));
  SetChecked(kExtraOptionBox, memory.extraOption != 0);
  ShowControl(kExtraOptionBox, !extraOptionHidden_);
  std::vector<std::string> filters = {"All modes"};
  for (int state = 0; state < kDecayFilterStates; ++state) filters.push_back(gNuclideStateText[state]);
  FillList(kDecayFilterList, filters);
  SelectIndex(kDecayFilterList, std::clamp(memory.decayFilter, 0, kDecayFilterStates));
  ShowScaleFileNames();
  SetReady(true);
  // These handlers run only once lists and selections are in place, as they read the radios, show
  // or hide the lists and may refill them.
  DataSetModeChanged();
  ColourScaleSourceChanged();
  DimensionChanged();  // the axis caption of a chart
}

void TPlotCS2DB_Dlg::ShowScaleFileNames() {
  SetText(kIsoFileButton, ExtractFileName(gNuclideChartFile, true));
  SetText(kIsolistFileButton, ExtractFileName(gDecayModeListFile, true));
}

void TPlotCS2DB_Dlg::DataSetModeChanged() {
  const int dataSetMode = IsChecked(kOneDataSetRadio) ? 0 : 1;
  // Remembered for the mode as soon as the radio changes, whereas the data sets and the filter
  // wait for acceptance.
  gDataBasePlotMemory[mode_].dataSetMode = dataSetMode;
  range_.dataSetMode = dataSetMode;
  ShowControl(kDataSetList2, dataSetMode == 1);
  // For half-lives the lists are alternatives and just one is visible. In the other modes the
  // first list stays and the second joins it for a difference.
  if (mode_ == kHalfLifeDataBasePlot) ShowControl(kDataSetList1, dataSetMode == 0);
  UpdateAllMethodsEntries();
}

void TPlotCS2DB_Dlg::OfferAllMethods(int list, bool offered) {
  // Returning when nothing changes avoids refilling the list on each limit edit.
  if (allMethodsOffered_[list] == offered) return;
  const int id = kDataSetLists[list];
  const int selected = SelectedIndex(id);
  std::vector<std::string> lines = dataSets_[list];
  if (offered) lines.push_back(kAllMethodsEntry);
  FillList(id, lines);
  allMethodsOffered_[list] = offered;
  // Keeps the selection where possible. If "All methods" at index 5 was selected and is withdrawn,
  // the clamp moves it to 4, the last data set.
  SelectIndex(id, std::clamp(selected, 0, static_cast<int>(lines.size()) - 1));
}

void TPlotCS2DB_Dlg::UpdateAllMethodsEntries() {
  // The base SetupWindow calls ParityChanged before FillDataSetLists has run, so empty lists are
  // expected here.
  if (dataSets_[0].empty()) return;  // before the lists are filled
  // Reversed limits count as a single curve too while the user is still typing; CheckAndAccept
  // refuses them later.
  const bool singleCurve = !TwoDimensional() && range_.lower >= range_.upper;
  const bool difference = IsChecked(kDataSetDifferenceRadio);
  OfferAllMethods(0, singleCurve && !difference);
  if (mode_ == kHalfLifeDataBasePlot) OfferAllMethods(1, singleCurve && difference);
}

void TPlotCS2DB_Dlg::ParityChanged() {
  // The base limit handlers end in ParityChanged, so this override also sees limit edits, not just
  // the parity radios.
  TPlotCS2Dlg::ParityChanged();
  UpdateAllMethodsEntries();
}

void TPlotCS2DB_Dlg::DimensionChanged() {
  TPlotCS2Dlg::DimensionChanged();
  UpdateAllMethodsEntries();
  UpdateColourScaleControls();
}

void TPlotCS2DB_Dlg::ColourScaleSourceChanged() {
  gColourScaleSource = IsChecked(kInternalScaleRadio) ? kInternalColourScale : kExternalColourScale;
  range_.colourScaleSource = gColourScaleSource;
  UpdateColourScaleControls();
}

void TPlotCS2DB_Dlg::UpdateColourScaleControls() {
  const bool chart = TwoDimensional();
  // The files matter only for a two-dimensional plot with the external scale. Otherwise their
  // buttons are hidden and their group boxes disabled, while the radios follow the dimension
  // alone.
  const bool external = chart && gColourScaleSource == kExternalColourScale;
  EnableControl(kInternalScaleRadio, chart);
  EnableControl(kExternalScaleRadio, chart);
  for (int id : {kIsoFileButton, kIsolistFileButton}) ShowControl(id, external);
  for (int id : {kIsoFileGroup, kIsolistFileGroup}) EnableControl(id, external);
}

void TPlotCS2DB_Dlg::ChooseScaleFile(bool iso) {
  std::string& slot = iso ? gNuclideChartFile : gDecayModeListFile;
  const std::string bin = WorkBinFolder();
  // Works on a copy, so cancelling leaves the stored name as it was. The copy is made absolute
  // against the bin folder to find the folder to open; an empty name opens the bin folder itself.
  std::string current = slot;
  MakeAbsolutePath(current, bin);
  FileDialogData data;
  data.flags = ofn::kFileMustExist | ofn::kPathMustExist;
  data.filter = iso ? "Table of Nuclides (*.iso)|*.iso|" : "Description for Table of Nuclides (*.isolist)|*.isolist|";
  data.defaultExtension = iso ? "iso" : "isolist";
  data.initialFolder = slot.empty() ? bin : DirectoryPart(current);
  if (!ChooseFileToOpen(data)) return;
  // Stored relative to the same bin folder that ScaleFilesReadable later uses to make it absolute
  // again.
  MakeRelativePath(data.fileName, bin);
  slot = data.fileName;
  ShowScaleFileNames();
}

bool TPlotCS2DB_Dlg::ScaleFilesReadable() {
  const std::string bin = WorkBinFolder();
  // Changes the globals themselves, so both names remain absolute after the check.
  MakeAbsolutePath(gNuclideChartFile, bin);
  MakeAbsolutePath(gDecayModeListFile, bin);
  // The chart table is actually read, and a negative result means failure. The list file is only
  // tested for being readable, and not at all if the table failed.
  if (ReadChartTableFile(gNuclideChartFile) < 0) {
    User().MessageBox("Can't open ISO-file!", gNuclideChartFile, mb::kOk | mb::kIconWarning);
    return false;
  }
  if (!IsReadableRegularFile(gDecayModeListFile)) {
    User().MessageBox("Can't open ISOLIST-file!", gDecayModeListFile, mb::kOk | mb::kIconWarning);
    return false;
  }
  return true;
}

void TPlotCS2DB_Dlg::CheckAndAccept() {
  // Reversed limits skip the file check, so the base class reports them without files being read
  // first. An unreadable file returns before the record is touched.
  if (range_.upper >= range_.lower && TwoDimensional() && gColourScaleSource == kExternalColourScale &&
      !ScaleFilesReadable())
    return;
  range_.dataSet1 = SelectedIndex(kDataSetList1);
  range_.dataSet2 = SelectedIndex(kDataSetList2);
  range_.decayFilter = SelectedIndex(kDecayFilterList);
  range_.colourScaleSource = gColourScaleSource;
  if (!extraOptionHidden_) range_.extraOption = IsChecked(kExtraOptionBox) ? 1 : 0;
  TPlotCS2Dlg::CheckAndAccept();
  // Still visible means the base class refused the limits. The record then holds the current
  // selections, but the memory for the mode keeps the last accepted ones.
  if (isVisible()) return;
  DataBasePlotMemory& memory = gDataBasePlotMemory[mode_];
  memory.dataSet1 = range_.dataSet1;
  memory.dataSet2 = range_.dataSet2;
  memory.decayFilter = range_.decayFilter;
  if (!extraOptionHidden_) memory.extraOption = range_.extraOption;
}

}  // namespace zefa::ui
