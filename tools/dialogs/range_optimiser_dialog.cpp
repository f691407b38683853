/*
 * Runs the range optimiser's window, where the user picks a degrader, stopper and wedge and starts
 * scans over thickness or angle. Three lists hold the candidate blocks, blocks_ the chosen ones,
 * and gPlotOptions their codes, by which ListBlocks finds them again. The degrader decides which
 * stoppers are offered; the chosen blocks then yield rateBefore_, which enables the scans and
 * enters the count of tuned blocks. Handlers that use a block call FollowLine first, because an
 * edited line leaves the lists stale. RunOptimisation stores the fields, makes a plan and draws
 * its result.
 */
#include "tools/dialogs/range_optimiser_dialog.h"

#include <optional>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "engine/implantation_distribution.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "settings/plot_options.h"
#include "tools/setup/range_optimiser_scans.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

constexpr int kRoLimitsGroup = 11430;
constexpr int kRoMinimumUnit = 11426;
constexpr int kRoMaximumUnit = 11427;
constexpr int kRoPlotGroup = 41491;
constexpr int kRoHelp98 = 9195;
// The wedge controls take the ids 11483 to 11490, and the first kRoWedgeEditCount of them, 11483
// to 11485, are the edit fields. ShowUnitsAndWedgeControls loops over this range, so a new control
// with an id inside it is shown and hidden with the rest.
constexpr int kRoFirstWedgeControl = 11483;
constexpr int kRoLastWedgeControl = 11490;
constexpr int kRoWedgeEditCount = 3;
constexpr std::size_t kRoListTextLimit = 60;
constexpr const char* kRoNoBlock = "??";

// Labels keep the order of the blocks, so an index selected in a list control is also the index of
// its block.
std::vector<std::string> RangeOptimLabels(const std::vector<BLOCK*>& blocks) {
  std::vector<std::string> labels;
  for (BLOCK* b : blocks) labels.push_back(b->GetLabel().substr(0, kRoListTextLimit));
  return labels;
}

// The chosen block of a list and its code in the plot options ("??" for none).
template <typename T>
T* ChosenRangeOptimBlock(const std::vector<BLOCK*>& blocks, int index, std::string& code) {
  // Covers both a list without a selection and an index past the end of the blocks.
  if (index < 0 || index >= static_cast<int>(blocks.size())) {
    code = kRoNoBlock;
    return nullptr;
  }
  code = blocks[index]->ShortCode();
  // The cast is unchecked, so T must fit the kind of block the list was filled with: BLOCK_Wedge
  // for the wedge list, BLOCK_Compound for the other two.
  return static_cast<T*>(blocks[index]);
}

void FillRangeScanPlot(TMyPlot& plot, const RangeScanPlan& plan, RangeScanResult& result) {
  if (plan.map) {
    plot.SetUnit("pps");
    plot.SetCells(static_cast<int>(result.values.size()), result.x.data(), result.xHalf.data(), result.y.data(),
                  result.yHalf.data(), result.values.data(), false, kRangeMapPlot, nullptr, nullptr);
    plot.SetLayout(0, 1000, 900, 0, 2, result.xLow, result.xHigh, result.yLow, result.yHigh, false, false, false);
  } else {
    // These vectors only borrow the curves and the name texts from result, which must stay alive
    // and unchanged until SetCurves has been called.
    std::vector<distribution*> curves;
    std::vector<const char*> names;
    for (RangeScanCurve& c : result.curves) {
      curves.push_back(c.curve.get());
      names.push_back(c.name.c_str());
    }
    const std::vector<double> weights(curves.size(), 1.0);
    plot.SetLayout(0, 1000, 1000, 0, 1, result.xLow, result.xHigh, result.yLow, result.yHigh, result.logY, false,
                   false);
    plot.SetCurves(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), kLegendBox, true,
                   kDrawTwoPoint, false);
  }
  plot.SetAxisTitles(result.xTitle.c_str(), result.yTitle.c_str());
}

}  // namespace

// Names the number fields and connects the controls. The two buttons of a radio pair share one
// handler, which asks the controls which of them is checked. The limit fields get their names and
// ranges in CmVaryingParameter instead, because these depend on whether thickness or angle is
// varied.
TRangeOptimDlg::TRangeOptimDlg(QWidget* parent) : Dialog(parent, kRangeOptimDialog) {
  SetButtonGlyphs(*this, {{kIdHelp, 18595}, {kRoHelp98, 18595}, {kIdCancel, 18594}, {kRoCalculateButton, 18591},
                          {kRoIsotopesButton, 18591}});
  SetNumberField(kRoStepsEdit, "Steps", kNonNegativeCountRange);
  SetNumberField(kRoWedgeMinimumEdit, "Minimal wedge angle", kWedgeAngleRange);
  SetNumberField(kRoWedgeMaximumEdit, "Maximal wedge angle", kWedgeAngleRange);
  SetNumberField(kRoWedgeStepsEdit, "Wedge steps", kNonNegativeCountRange);
  OnCommand(kRoCalculateButton, [this] { RunOptimisation(kRangeParticleScan); });
  OnCommand(kRoIsotopesButton, [this] { RunOptimisation(kRangeIsotopeScan); });
  OnCommand(kIdHelp, [] { OpenHelpContext(kRangeOptimDialog); });
  OnCommand(kRoHelp98, [] { OpenHelpContext(kRangeOptimDialog); });
  OnChange(kRoDegraderList, [this] { CmDegraderChoice(); });
  OnChange(kRoStopperList, [this] { CmStopperChoice(); });
  OnChange(kRoWedgeList, [this] { CmWedgeChoice(); });
  for (const int id : {kRoThicknessRadio, kRoAngleRadio}) OnCommand(id, [this] { CmVaryingParameter(); });
  for (const int id : {kRo1DRadio, kRo2DRadio}) OnCommand(id, [this] { CmMode(); });
  for (const int id : {kRoConvolutionRadio, kRoSumRadio}) OnCommand(id, [this] { CmStraggling(); });
}

void TRangeOptimDlg::ShowDegradersAndWedges(int degrader, int wedge) {
  FillList(kRoDegraderList, RangeOptimLabels(degraders_.Listed()));
  SelectIndex(kRoDegraderList, degrader);
  FillList(kRoWedgeList, RangeOptimLabels(wedges_.Listed()));
  SelectIndex(kRoWedgeList, wedge);
  blocks_.degrader = ChosenRangeOptimBlock<BLOCK_Compound>(degraders_.Listed(), degrader, gPlotOptions->tilting);
  blocks_.wedge = ChosenRangeOptimBlock<BLOCK_Wedge>(wedges_.Listed(), wedge, gPlotOptions->wedge);
}

// Must run after the degrader is chosen. The stopper is stored in blocks_ first, then
// UpdateDegraderInfo takes the rate from blocks_, and EnableScans tests that rate.
void TRangeOptimDlg::ShowStoppers(int stopper) {
  FillList(kRoStopperList, RangeOptimLabels(stoppers_.Listed()));
  blocks_.stopper = ChosenRangeOptimBlock<BLOCK_Compound>(stoppers_.Listed(), stopper, gPlotOptions->stopper);
  SelectIndex(kRoStopperList, stopper);
  UpdateDegraderInfo();
  EnableScans();
}

void TRangeOptimDlg::ListBlocks() {
  degraders_.List(RangeOptimCandidates(kMaterialBlock));
  wedges_.List(RangeOptimCandidates(kWedgeBlock));
  ShowDegradersAndWedges(RangeOptimIndexOfCode(degraders_.Listed(), gPlotOptions->tilting),
                         RangeOptimIndexOfCode(wedges_.Listed(), gPlotOptions->wedge));
  // Comes last because the stopper candidates are worked out from the degrader that was just
  // chosen.
  ListStoppers();
}

void TRangeOptimDlg::ListStoppers() {
  stoppers_.List(RangeOptimStopperCandidates(blocks_.degrader));
  ShowStoppers(RangeOptimIndexOfCode(stoppers_.Listed(), gPlotOptions->stopper));
}

void TRangeOptimDlg::FollowLine() {
  // One stale list is enough to rebuild all three; when none is stale the call changes nothing, so
  // handlers can make it freely.
  if (degraders_.Current() && stoppers_.Current() && wedges_.Current()) return;
  // The old lists and selections are saved before List replaces the contents, since Keep needs the
  // old list and index to find the same block in the new one.
  const ListedBlocks degraders = degraders_, stoppers = stoppers_, wedges = wedges_;
  const int degrader = SelectedIndex(kRoDegraderList), stopper = SelectedIndex(kRoStopperList),
            wedge = SelectedIndex(kRoWedgeList);
  KeptChoices kept;
  degraders_.List(RangeOptimCandidates(kMaterialBlock));
  wedges_.List(RangeOptimCandidates(kWedgeBlock));
  ShowDegradersAndWedges(kept.Keep(degraders, degrader, degraders_), kept.Keep(wedges, wedge, wedges_));
  // The degrader may have changed or been dropped above, so the stoppers are listed only now.
  stoppers_.List(RangeOptimStopperCandidates(blocks_.degrader));
  ShowStoppers(kept.Keep(stoppers, stopper, stoppers_));
  ShowUnitsAndWedgeControls();
  CountTunedBlocks();
  if (const std::string dropped = kept.DroppedText(); !dropped.empty()) User().SetStatusText(dropped);
}

// Fills the lists before the options, then marks the dialog ready and calls the mode handlers by
// hand to set captions, units and wedge controls.
void TRangeOptimDlg::SetupWindow() {
  const RangeOptimSettings& s = gRangeOptimSettings;
  ListBlocks();
  SetChecked(kRoAutoTuneCheck, s.autoTune == 1);
  SetChecked(kRoThicknessRadio, s.varying == 0);
  SetChecked(kRoAngleRadio, s.varying != 0);
  SetChecked(kRoConvolutionRadio, gRangeStragglingMethod == 0);
  SetChecked(kRoSumRadio, gRangeStragglingMethod != 0);
  EnableControl(kRoConvolutionRadio, false);
  SetText(kRoWedgeMinimumEdit, TidyNumber("%.2f", s.wedgeAngle[0]));
  SetText(kRoWedgeMaximumEdit, TidyNumber("%.2f", s.wedgeAngle[1]));
  SetText(kRoWedgeStepsEdit, TidyNumber("%d", s.wedgeSteps));
  SetText(kRoStepsEdit, TidyNumber("%d", s.steps));
  SetChecked(kRo1DRadio, s.mode == 0);
  SetChecked(kRo2DRadio, s.mode != 0);
  // CmVaryingParameter and CmMode return at once while the dialog is not ready, so this must come
  // before the two calls below.
  SetReady(true);
  // Its ShowLimits also replaces the full thickness that ListBlocks may have put in the maximum
  // field with the stored limit.
  CmVaryingParameter();
  CmMode();
  CountTunedBlocks();
}

void TRangeOptimDlg::UpdateDegraderInfo() {
  // The qualifier is needed: without it the name would find this member function and not the free
  // function that does the calculation.
  const DegraderInfo info = zefa::UpdateDegraderInfo(blocks_);
  rateBefore_ = info.rateBefore;
  SetText(kRoRateText, TidyNumber("%.3g", rateBefore_));
  if (info.StopsBefore()) {
    SetText(kRoThicknessText, "-");
    SetText(kRoThicknessUnit, "(stops short without degrader)");
  } else if (info.Known()) {
    SetText(kRoThicknessText, TidyNumber("%.3g", info.Needed()));
    SetText(kRoThicknessUnit, blocks_.degrader->Material().UnitName(0, -1));
  } else {
    SetText(kRoThicknessText, "N/A");
    SetText(kRoThicknessUnit, " ");
  }
  // When thickness is varied, the full thickness of the degrader is offered as the upper limit. It
  // reaches the settings only when ReadEdits runs.
  if (gRangeOptimSettings.varying == 0) SetText(kRoMaximumEdit, TidyNumber("%.1f", info.fullThickness));
}

void TRangeOptimDlg::EnableScans() {
  // Reads rateBefore_, so UpdateDegraderInfo has to run first. A missing degrader or stopper, or a
  // rate of 0, disables both scan buttons.
  const bool ready = blocks_.degrader && blocks_.stopper && rateBefore_ > 0;
  EnableControl(kRoCalculateButton, ready);
  EnableControl(kRoIsotopesButton, ready);
}

void TRangeOptimDlg::CountTunedBlocks() {
  tunedBlocks_ = RangeOptimCountTunedBlocks(blocks_, rateBefore_);
  // A negative count hides the check box, 0 shows it disabled, and a positive count lets the user
  // change it.
  ShowControl(kRoAutoTuneCheck, tunedBlocks_ >= 0);
  EnableControl(kRoAutoTuneCheck, tunedBlocks_ > 0);
}

void TRangeOptimDlg::ShowUnitsAndWedgeControls() {
  const RangeOptimSettings& s = gRangeOptimSettings;
  // Angles are in degrees; a thickness uses the unit of the degrader's material, or a blank when
  // no degrader is chosen.
  const std::string unit = s.varying != 0 ? "degrees" : blocks_.degrader ? blocks_.degrader->Material().UnitName(0, -1)
                                                                         : " ";
  SetText(kRoMinimumUnit, unit);
  SetText(kRoMaximumUnit, unit);
  const bool map = s.mode == 1;
  EnableControl(kRoWedgeList, map);
  for (int id = kRoFirstWedgeControl; id <= kRoLastWedgeControl; ++id) {
    // The edit fields need a chosen wedge as well as the map mode, while the other controls in the
    // range are only shown or hidden.
    if (id < kRoFirstWedgeControl + kRoWedgeEditCount) EnableControl(id, map && blocks_.wedge);
    ShowControl(id, map);
  }
}

void TRangeOptimDlg::ShowLimits() {
  const double* limits = gRangeOptimSettings.Limits();
  SetText(kRoMinimumEdit, TidyNumber("%.2f", limits[0]));
  SetText(kRoMaximumEdit, TidyNumber("%.2f", limits[1]));
}

// Copies the fields into the program-wide settings. Step counts lose their fraction in the cast
// and then pass through RangeOptimSteps.
void TRangeOptimDlg::ReadEdits() {
  RangeOptimSettings& s = gRangeOptimSettings;
  // A refused text leaves its setting as it was.
  const auto read = [this](int id, double& value) {
    if (const std::optional<double> typed = FieldNumber(id)) value = *typed;
  };
  const auto readSteps = [this](int id, int& steps) {
    if (const std::optional<double> typed = FieldNumber(id)) steps = RangeOptimSteps(static_cast<int>(*typed));
  };
  read(kRoMinimumEdit, s.Limits()[0]);
  read(kRoMaximumEdit, s.Limits()[1]);
  readSteps(kRoStepsEdit, s.steps);
  s.autoTune = IsChecked(kRoAutoTuneCheck) ? 1 : 0;
  read(kRoWedgeMinimumEdit, s.wedgeAngle[0]);
  read(kRoWedgeMaximumEdit, s.wedgeAngle[1]);
  readSteps(kRoWedgeStepsEdit, s.wedgeSteps);
}

// Runs one scan of the given kind. The order matters: numbers are checked first, FollowLine
// refreshes blocks_ and rateBefore_, and ReadEdits stores the fields before the plan is made from
// all of them. Without a plan no window is opened.
void TRangeOptimDlg::RunOptimisation(int kind) {
  if (!NumbersValid()) return;
  FollowLine();
  ReadEdits();
  const std::optional<RangeScanPlan> plan = PlanRangeScan(gRangeOptimSettings, blocks_, kind, rateBefore_);
  if (!plan) return;
  // The parent is the dialog's own parent, so closing the dialog does not destroy the plot.
  auto* graph = new TGraph(parentWidget(), plan->plotKind, 1, 0);
  lastGraph_ = graph;
  // Shown before the scan so that the progress reported by the callback is visible while it runs.
  graph->show();
  graph->SetTitle(plan->title.c_str());
  graph->StartProgress();
  RangeScanResult result = RunRangeScan(*plan, [graph](int percent) { graph->SetProgress(percent); });
  graph->StopProgress();
  if (!plan->map && plan->kind == kRangeIsotopeScan) {
    // The nuclei of the isotope scan stay in the registry: the main window shows them.
    SendToParent(*this, kCmRefreshIsoTable);
    SendToParent(*this, kCmRefreshSetupPanel);
  }
  // A map goes on regardless of curves, since it is drawn from the cell values.
  if (!plan->map && result.curves.empty()) return;
  graph->CreatePlots(1, false);
  FillRangeScanPlot(graph->Plot(0), *plan, result);
  for (int line = 0; line < 3; ++line) graph->SetNote(result.notes[line].c_str(), line);
}

void TRangeOptimDlg::CmCancel() {
  // Stores the fields on cancel too, so typed values are there when the dialog is next opened.
  ReadEdits();
  Dialog::CmCancel();
}

void TRangeOptimDlg::CmDegraderChoice() {
  // Runs before the selection is read, so that the index refers to the refreshed list.
  FollowLine();
  blocks_.degrader = ChosenRangeOptimBlock<BLOCK_Compound>(degraders_.Listed(), SelectedIndex(kRoDegraderList),
                                                           gPlotOptions->tilting);
  // A new degrader changes the stopper candidates. This also renews the rate, which
  // CountTunedBlocks needs below.
  ListStoppers();
  ShowUnitsAndWedgeControls();
  CountTunedBlocks();
}

void TRangeOptimDlg::CmStopperChoice() {
  FollowLine();
  blocks_.stopper = ChosenRangeOptimBlock<BLOCK_Compound>(stoppers_.Listed(), SelectedIndex(kRoStopperList),
                                                          gPlotOptions->stopper);
  UpdateDegraderInfo();
  EnableScans();
  CountTunedBlocks();
}

void TRangeOptimDlg::CmWedgeChoice() {
  FollowLine();
  blocks_.wedge =
      ChosenRangeOptimBlock<BLOCK_Wedge>(wedges_.Listed(), SelectedIndex(kRoWedgeList), gPlotOptions->wedge);
  ShowUnitsAndWedgeControls();
}

// Switches between varying the thickness and the angle of the degrader. FollowLine runs while the
// old choice still holds, and a rebuild may write the maximum field; ShowLimits at the end puts
// the stored limits in both fields.
void TRangeOptimDlg::CmVaryingParameter() {
  if (!IsReady()) return;
  FollowLine();
  gRangeOptimSettings.varying = IsChecked(kRoThicknessRadio) ? 0 : 1;
  const bool thickness = gRangeOptimSettings.varying == 0;
  const QuantityRange limits = thickness ? kNonNegativeRange : kTiltAngleRange;
  SetNumberField(kRoMinimumEdit, thickness ? "Minimal thickness" : "Minimal angle", limits);
  SetNumberField(kRoMaximumEdit, thickness ? "Maximal thickness" : "Maximal angle", limits);
  SetText(kRoLimitsGroup, thickness ? "Adjustable Degrader Thickness" : "Inclination Angle of Degrader");
  SetText(kRoPlotGroup, thickness ? "Plot versus the tilting material THICKNESS"
                                  : "Plot versus the tilting material ANGLE");
  ShowLimits();
  ShowUnitsAndWedgeControls();
}

// Switches between curves (0) and the map over the wedge angle (1), which brings up the wedge
// controls.
void TRangeOptimDlg::CmMode() {
  if (!IsReady()) return;
  FollowLine();
  gRangeOptimSettings.mode = IsChecked(kRo1DRadio) ? 0 : 1;
  ShowUnitsAndWedgeControls();
}

void TRangeOptimDlg::CmStraggling() {
  if (!IsReady()) return;
  gRangeStragglingMethod = IsChecked(kRoConvolutionRadio) ? 0 : 1;
}

void RegisterRangeOptimDialog() {
  RegisterModelessDialog<TRangeOptimDlg>(kRangeOptimDialog);
}

}  // namespace zefa::ui
