/*
 * Edits the plot settings held in global objects: SetupWindow copies them into the controls, and
 * CmOk writes them back once the window has accepted its input. Small tables tie a control id to
 * the setting behind it, so showing and storing walk the same rows. The block lists are not kept:
 * they are rebuilt from the beam line by the same filter when shown and when stored, so a selected
 * index means the same block only while the line stays unchanged in between. The change handlers
 * keep dependent controls enabled, visible or read-only to match the current choices.
 */
#include "commands/plot_options_dialog.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"
#include "settings/resolution_defaults.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr unsigned kPlotOptionGroup = 1;  // "Resolution" and "Plots"
constexpr int kHelpContext = 18900;
constexpr int kPixelChoices = 30;
constexpr int kCompressionChoices = 5;  // 1, 2, 4, 8, 16

// The blocks a block list of the dialog offers, in line order.
enum class BlockChoice { kDispersive, kTimeOfFlight, kDetector };

// Dispersive choices start behind the stripper, so without a stripper that list is empty. The two
// other choices walk the whole line from its first block and can offer blocks in front of the
// stripper too.
std::vector<BLOCK*> ChoosableBlocks(BlockChoice choice) {
  std::vector<BLOCK*> blocks;
  if (choice == BlockChoice::kDispersive) {
    for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b; b = b->NextEnabled())
      if (b->IsOptical()) blocks.push_back(b);
    return blocks;
  }
  // Next() also visits disabled blocks, hence the explicit test below; the dispersive walk gets
  // the same effect from NextEnabled().
  for (BLOCK* b = gFirstBlock; b; b = b->Next()) {
    if (!b->IsEnabled()) continue;
    const bool wanted = choice == BlockChoice::kTimeOfFlight
                            ? b->IsMatter() && b != gStripperBlock
                            : b->GetKind() == kMaterialBlock || b->IsFaradayCup();
    if (wanted) blocks.push_back(b);
  }
  return blocks;
}

// Every enabled block behind the stripper except fit blocks.
std::vector<BLOCK*> YieldGateBlocks() {
  std::vector<BLOCK*> blocks;
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabledNotFit() : nullptr; b; b = b->NextEnabledNotFit())
    blocks.push_back(b);
  return blocks;
}

// One row links a list control to the filter that fills it and to the PlotOptions string that
// remembers the selection as a block's short code, not as a position.
struct BlockList {
  int id;
  BlockChoice choice;
  std::string PlotOptions::*code;
};

constexpr BlockList kBlockLists[] = {
    {kBrhoPlotList, BlockChoice::kDispersive, &PlotOptions::brhoPlot},
    {kWedgePlotList, BlockChoice::kDispersive, &PlotOptions::wedgePlot},
    {kTofStartList, BlockChoice::kTimeOfFlight, &PlotOptions::tofStart},
    {kTofStopList, BlockChoice::kTimeOfFlight, &PlotOptions::tofStop},
    {kDeDetectorList, BlockChoice::kDetector, &PlotOptions::dEDetector},
    {kDe2DetectorList, BlockChoice::kDetector, &PlotOptions::dE2Detector},
    {kTkeDetectorList, BlockChoice::kDetector, &PlotOptions::tkeDetector},
    {kXDetectorList, BlockChoice::kDetector, &PlotOptions::xDetector},
    {kX2DetectorList, BlockChoice::kDetector, &PlotOptions::x2Detector},
    {kYDetectorList, BlockChoice::kDetector, &PlotOptions::yDetector},
};

// Position of the block with the code ("D2": letter and ordinal); 0 when none has it.
int IndexOfCode(const std::vector<BLOCK*>& blocks, const std::string& code) {
  // A missing code and a match on the first block both give 0, so a code whose block has left the
  // list shows the first block, and accepting the dialog then stores that block's code.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i]->ShortCode() == code) return static_cast<int>(i);
  return 0;
}

std::vector<std::string> Labels(const std::vector<BLOCK*>& blocks) {
  std::vector<std::string> labels;
  for (const BLOCK* b : blocks) labels.push_back(b->GetLabel());
  return labels;
}

// The value pointer leads straight to the live setting, so writing through it takes effect at
// once; only StoreNumbers should do so.
struct NumberCell {
  int id;
  const char* format;
  double* value;
  const char* name;  // as the user is told
};

// Percent and micron cells, and percent and MeV cells, are separate settings; each pair shares a
// name because the user sees it as one quantity in two units.
std::vector<NumberCell> ResolutionCells() {
  ResolutionDefaults& r = gResolutionDefaults;
  return {{kTimeResolutionCell, "%.3f", &r.timeResolution, "Time resolution"},
          {kXResolutionCell, "%.3f", &r.xResolution, "X resolution"},
          {kYResolutionCell, "%.3f", &r.yResolution, "Y resolution"},
          {kPlotDefectPercentCell, "%.2f", &r.defectPercent, "Thickness defect"},
          {kPlotDefectMicronCell, "%.2f", &r.defectMicrons, "Thickness defect"},
          {kPlotEnergyPercentCell, "%.3f", &r.energyPercent, "Energy resolution"},
          {kPlotEnergyMeVCell, "%.3f", &r.energyMeV, "Energy resolution"},
          {kTofShiftCell, "%.2f", &gTimeOffset, "TOF shift"}};
}

struct FlagBox {
  int id;
  int ProgramOptions::*flag;
};

constexpr FlagBox kFlagBoxes[] = {{kPrintUpperRateCheck, &ProgramOptions::PrintOutputForElements},
                                  {kPrintTurnTitleCheck, &ProgramOptions::TurnYTitle},
                                  {kScreenTurnTitleCheck, &ProgramOptions::TurnScreenYTitle}};

}  // namespace

// The tick for the gate is worked on in a member copy, so toggling it does not touch gPlotOptions
// until CmOk.
TOplotDlg::TOplotDlg(QWidget* parent, int resourceId)
    : Dialog(parent, resourceId), useCondition_(gPlotOptions->useCondition) {
  OnChange(kAcquisitionStartList, [this] { AcquisitionStartChanged(); });
  OnCommand(kPlotDefectPercentRadio, [this] { DefectModeChanged(); });
  OnCommand(kPlotDefectMicronRadio, [this] { DefectModeChanged(); });
  OnCommand(kPlotEnergyPercentRadio, [this] { EnergyModeChanged(); });
  OnCommand(kPlotEnergyMeVRadio, [this] { EnergyModeChanged(); });
  OnCommand(kYieldGateCheck, [this] { UseConditionChanged(); });
  OnCommand(kTkeCalibrationButton, [this] { CmTkeCalibration(); });
}

void TOplotDlg::SetupWindow() {
  for (const FlagBox& box : kFlagBoxes) SetChecked(box.id, gOptions->*box.flag != 0);
  for (int i = 0; i < 3; ++i) {
    // A stored value outside 0 to 2 checks none of the three buttons, and CmOk then leaves that
    // option as it was.
    SetChecked(kPlotChargeStatesFirst + i, i == gOptions->PlotChargeStates);
    SetChecked(kPlotReactionFirst + i, i == gOptions->PlotReaction);
    EnableControl(kPlotChargeStatesFirst + i, gOptions->ChargeStateMode == 1);
  }
  ShowNumbers();
  FillList(kAcquisitionStartList, {"Detector", "RF      "});
  SelectIndex(kAcquisitionStartList, gPlotOptions->acquisitionStart);
  ShowBlockLists();
  std::vector<std::string> compressions;
  for (int i = 0; i < kCompressionChoices; ++i) compressions.push_back(Format("%d", 1 << i));
  FillList(kCompressionList, compressions);
  // The factor is looked up by its text: 8 matches "8" at position 3, and CmOk turns 3 back into 1
  // << 3 = 8. A factor that is not offered selects position 1, which is 2.
  const auto compression = std::find(compressions.begin(), compressions.end(), Format("%d", gMCTransform));
  SelectIndex(kCompressionList, compression == compressions.end() ? 1 : int(compression - compressions.begin()));
  std::vector<std::string> pixels;
  for (int n = 1; n <= kPixelChoices; ++n) pixels.push_back(Format("%2d x %2d", n, n));
  FillList(kPixelList, pixels);
  FillList(kTransPixelList, pixels);
  SelectIndex(kPixelList, gMCPixel - 1);
  SelectIndex(kTransPixelList, gMCPixelTrans - 1);
  defectMode_ = gResolutionDefaults.defectUnit == 0 ? 0 : 1;
  SetChecked(kPlotDefectPercentRadio, defectMode_ == 0);
  SetChecked(kPlotDefectMicronRadio, defectMode_ != 0);
  SetChecked(kPlotEnergyPercentRadio, gResolutionDefaults.energyUnit == 0);
  SetChecked(kPlotEnergyMeVRadio, gResolutionDefaults.energyUnit != 0);
  // The handlers read the controls, so each must run after its radio buttons, check box or list
  // have been set.
  EnergyModeChanged();
  SetChecked(kYieldGateCheck, useCondition_ != 0);
  SetChecked(kPlotOptionsMakeDefault, false);
  // The box has the opposite sense of the flag: checked means 0. CmOk inverts it again.
  SetChecked(kOneIsotopeCheck, gOptions->PlotReactionFlag == 0);
  AcquisitionStartChanged();
  DefectModeChanged();
  UseConditionChanged();
}

void TOplotDlg::ShowNumbers() {
  SetNumberField(kDistributionCountCell, "Number of distributions", kCountRange);
  SetText(kDistributionCountCell, TidyNumber("%2.0f", gOptions->NDistributions));
  SetNumberField(kPlotThresholdCell, "Threshold", kNonNegativeRange);
  SetText(kPlotThresholdCell, TidyNumber("%.1g", gPlotOptions->threshold));
  SetNumberField(kRfFractionCell, "RF fraction", {kRfDividerMin, kRfDividerMax, true, true, "", true});
  SetText(kRfFractionCell, Format("%d", gPlotOptions->rfDivider));
  for (const NumberCell& cell : ResolutionCells()) {
    SetNumberField(cell.id, cell.name, kNonNegativeRange);
    SetText(cell.id, TidyNumber(cell.format, *cell.value));
  }
}

void TOplotDlg::ShowBlockLists() {
  for (const BlockList& list : kBlockLists) {
    const std::vector<BLOCK*> blocks = ChoosableBlocks(list.choice);
    FillList(list.id, Labels(blocks));
    SelectIndex(list.id, IndexOfCode(blocks, gPlotOptions->*list.code));
    EnableControl(list.id, !blocks.empty());
  }
  const std::vector<BLOCK*> gates = YieldGateBlocks();
  FillList(kYieldGateList, Labels(gates));
  // The gate is stored as a letter and a position in YieldGateBlocks, not as a block's own code:
  // "A3" gives index 3, the fourth gate. Adding or disabling a block in front of it therefore
  // shifts the gate to another block. Text too short to hold a number gives 0.
  const std::string& gate = gPlotOptions->conditionBlock;
  const int index = gate.size() > 1 ? CellInt(gate.substr(1)) : 0;
  // The inner max keeps the upper bound at 0 when there are no gates, since std::clamp needs a
  // lower bound no greater than the upper one.
  SelectIndex(kYieldGateList, std::clamp(index, 0, std::max(int(gates.size()) - 1, 0)));
  if (gates.empty()) EnableControl(kYieldGateList, false);
}

void TOplotDlg::AcquisitionStartChanged() {
  const bool rf = SelectedIndex(kAcquisitionStartList) > 0;
  EnableControl(kTofShiftCell, rf);
  EnableControl(kRfFractionCell, rf);
}

// Both thickness cells stay visible and the one not in use becomes read-only, whereas
// EnergyModeChanged hides the unused cell.
void TOplotDlg::DefectModeChanged() {
  defectMode_ = IsChecked(kPlotDefectPercentRadio) ? 0 : 1;
  SetReadOnly(kPlotDefectPercentCell, defectMode_ != 0);
  SetReadOnly(kPlotDefectMicronCell, defectMode_ == 0);
}

void TOplotDlg::EnergyModeChanged() {
  const bool percent = IsChecked(kPlotEnergyPercentRadio);
  ShowControl(kPlotEnergyPercentCell, percent);
  ShowControl(kPlotEnergyMeVCell, !percent);
}

void TOplotDlg::UseConditionChanged() {
  useCondition_ = IsChecked(kYieldGateCheck) ? 1 : 0;
  // The block list is rebuilt here so that ticking the box cannot enable a list with nothing to
  // select.
  EnableControl(kYieldGateList, useCondition_ != 0 && !YieldGateBlocks().empty());
}

void TOplotDlg::CmTkeCalibration() {
  RunRegisteredCalibrationDialog(kChannelCalibrationDialog, this, gPlotOptions->tkeCalibration, "TKE");
}

// Closing comes first because it runs the range checks; until it succeeds no setting has been
// changed. The controls are read after the window has closed.
void TOplotDlg::CmOk() {
  CloseWindow(kIdOk);
  if (result() != kIdOk || isVisible()) return;  // a range check refused
  gPlotOptions->useCondition = useCondition_;
  for (int i = 0; i < 3; ++i) {
    if (IsChecked(kPlotChargeStatesFirst + i)) gOptions->PlotChargeStates = i;
    if (IsChecked(kPlotReactionFirst + i)) gOptions->PlotReaction = i;
  }
  for (const FlagBox& box : kFlagBoxes) gOptions->*box.flag = IsChecked(box.id) ? 1 : 0;
  gPlotOptions->acquisitionStart = std::max(SelectedIndex(kAcquisitionStartList), 0);
  StoreBlockCodes();
  StoreNumbers();
  // Without a selection the old pixel size stays; otherwise index 0 stands for 1 x 1, so the size
  // is the index plus one.
  if (const int pixel = SelectedIndex(kPixelList); pixel >= 0) gMCPixel = pixel + 1;
  if (const int pixel = SelectedIndex(kTransPixelList); pixel >= 0) gMCPixelTrans = pixel + 1;
  gMCTransform = 1 << std::clamp(SelectedIndex(kCompressionList), 0, kCompressionChoices - 1);
  gOptions->PlotReactionFlag = IsChecked(kOneIsotopeCheck) ? 0 : 1;
  // The settings are already in force for the running program; the tick only decides whether their
  // option group is marked as changed.
  if (IsChecked(kPlotOptionsMakeDefault)) MarkOptionGroupChanged(kPlotOptionGroup);
}

void TOplotDlg::StoreBlockCodes() {
  for (const BlockList& list : kBlockLists) {
    const std::vector<BLOCK*> blocks = ChoosableBlocks(list.choice);
    const int index = SelectedIndex(list.id);
    // An empty list or no selection fails this test, so the code stored earlier survives while the
    // line has no suitable block.
    if (index >= 0 && index < int(blocks.size())) gPlotOptions->*list.code = blocks[index]->ShortCode();
  }
  gPlotOptions->conditionBlock = Format("A%d", SelectedIndex(kYieldGateList));
  // Start must not lie behind stop in line order. With start at position 4 and stop at 1 the two
  // codes are exchanged; equal positions are left alone.
  const std::vector<BLOCK*> tof = ChoosableBlocks(BlockChoice::kTimeOfFlight);
  if (IndexOfCode(tof, gPlotOptions->tofStart) > IndexOfCode(tof, gPlotOptions->tofStop))
    std::swap(gPlotOptions->tofStart, gPlotOptions->tofStop);
}

void TOplotDlg::StoreNumbers() {
  gOptions->NDistributions = CellInt(Text(kDistributionCountCell));
  gPlotOptions->threshold = CellDouble(Text(kPlotThresholdCell));
  gPlotOptions->rfDivider = CellInt(Text(kRfFractionCell));
  // Cells that are hidden, read-only or disabled are stored as well, so the value in the unit not
  // in use is kept for a later switch.
  for (const NumberCell& cell : ResolutionCells()) *cell.value = CellDouble(Text(cell.id));
  gResolutionDefaults.energyUnit = IsChecked(kPlotEnergyPercentRadio) ? 0 : 1;
  gResolutionDefaults.defectUnit = defectMode_;
}

void TOplotDlg::CmHelp() { OpenHelpContext(kHelpContext); }

void RegisterPlotOptionsDialog(int resourceId) {
  // A new dialog is built for each run, so its member copies start from the current settings; the
  // setting fragment passed in is not used.
  RegisterDialog(resourceId, [resourceId](QWidget* parent, Creglage&) { return TOplotDlg(parent, resourceId).Execute(); });
}

}  // namespace zefa::ui
