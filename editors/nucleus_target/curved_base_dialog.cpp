/*
 * Holds the inputs of the wedge-angle scan, runs it and plots its curves. A change of plane, last
 * block or point count passes through Invalidate and then ScanWedgeAngle, where scanState_ decides
 * between clearing, waiting and calculating. Angles go to record_ and found_, curves to curves_,
 * and the plot window draws from these. Handlers write to the wedge and the record at once, so
 * CmCancel has to restore the values saved at opening. SetupWindow neither computes slit limits
 * nor scans; a derived dialog starts that with EvPlaneChanged.
 */
#include "editors/nucleus_target/curved_base_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "platform/ui/cell_numbers.h"
#include "editors/nucleus_target/profile_files.h"
#include "engine/wedge_angles.h"
#include "foundation/charge_state_setting.h"
#include "engine/setting_descriptions.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/version_number.h"

namespace zefa::ui {

namespace {

constexpr double kNoSlit = 1000;
// Compared exactly, so it must be the very value that marks a missing point in the scan curves.
constexpr double kAbsent = -777;

// The four plots of the scan: curve, frame (left, top, right, bottom), y-axis
// title, plot title, and which found angle (0 achromatic, 1 monochromatic) marks it.
enum class ScanRange { kFromZero, kAroundValues, kLogarithmic };
struct ScanPlot {
  // A pointer to member lets the constant table name a curve without a WedgeScanCurves object;
  // CmPlotAngleScan applies it to curves_.
  distribution WedgeScanCurves::*curve;
  double left, top, right, bottom;
  const char* yTitle;
  const char* title;
  ScanRange range;
  int angle;
};
// The frames split a 1000 by 1000 area into quarters with y growing upwards: 0, 1000, 500, 500 is
// the upper left one.
constexpr ScanPlot kScanPlots[] = {
    {&WedgeScanCurves::x, 0, 1000, 500, 500, "StDev(X) [mm]", "Spatial", ScanRange::kFromZero, 0},
    {&WedgeScanCurves::disp, 0, 500, 500, 0, "Red.Dispersion [mm/%]", "Reduced dispersion", ScanRange::kAroundValues, 0},
    {&WedgeScanCurves::e, 500, 1000, 1000, 500, "StDev(E) [MeV/u]", "Energy", ScanRange::kFromZero, 1},
    {&WedgeScanCurves::xp, 500, 500, 1000, 0, "|X/P| [mm/(MeV/c)]", "|X/P|", ScanRange::kLogarithmic, 1},
};

// The largest and smallest value other than -777 (0, 0 when there is none).
std::pair<double, double> ValueRange(const distribution& curve) {
  // The starting limits are crossed on purpose: if they are still crossed after the loop, no point
  // had a value. Both ends count, so the loop reads GetN() + 1 points.
  double low = 1e50, high = -1e50;
  for (int i = 0; i <= curve.GetN(); ++i) {
    const double v = curve.GetValue(i);
    if (v == kAbsent) continue;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  return low > high ? std::pair{0.0, 0.0} : std::pair{low, high};
}

}  // namespace

std::string SlitLimitText(double limit) {
  return limit == -kNoSlit || limit == kNoSlit ? "infinity" : TidyNumber("%+.2f", limit);
}

// The saved plane and angle mode are read through wedge_, so wedge_ has to stay declared before
// them in the class. The third value that Cancel restores, the block reference, is saved in
// SetupWindow.
TCurvedBaseDlg::TCurvedBaseDlg(QWidget* parent, int resourceId, BLOCK_Wedge_Dlg& record, int scanState)
    : Dialog(parent, resourceId), record_(record), wedge_(*record.wedge), scanState_(scanState),
      savedPlane_(wedge_.plane),
      savedAngleMode_(wedge_.wantedProfile) {
  SetNumberField(kProfileAngleEdit, "Angle", kWedgeAngleRange);
  SetTextLimit(kCalcBlockCombo, 80);
  SetTextLimit(kPointCountCombo, 5);
  OnCommand(kPlaneXRadio, [this] { EvPlaneChanged(); });
  OnCommand(kPlaneYRadio, [this] { EvPlaneChanged(); });
  OnChange(kProfileAngleEdit, [this] { EvAngleEdited(); });
  OnChange(kCalcBlockCombo, [this] { EvCalcBlockChanged(); });
  OnChange(kPointCountCombo, [this] { EvDimensionChanged(); });
  OnCommand(kRunScanButton, [this] { CmRun(); });
  OnCommand(kPlotScanButton, [this] { CmPlotAngleScan(); });
  OnCommand(kProfilesHelpButton, [this] { OpenHelpContext(kProfilesHelpButton); });
  SetBackgroundColour(Rgb(213, 213, 255));
  SetStaticTextColour(Rgb(85, 0, 0));
}

// The change handlers return while the dialog is not ready, so filling the lists and radio buttons
// here changes neither the wedge nor the record. SetReady(true) therefore comes last.
void TCurvedBaseDlg::SetupWindow() {
  SetText(kWedgeLabelText, wedge_.GetLabel());
  SetText(kProfileModeText, wedge_.ShapeName());
  if (gSettingNucleus) SetText(kSettingFragmentText, gSettingNucleus->GetText(1));
  const double micron = wedge_.GetThickness(kMicronEffective);
  if (wedge_.MaterialThickness() <= 0) {
    User().MessageBox("The wedge thickness\r\n is equal to 0 !", ProfileAttentionCaption(), mb::kOk | mb::kIconInformation);
    SetText(kWedgeMaterialText, "0");
  } else {
    SetText(kWedgeMaterialText, wedge_.Material().GetText(0) + " (" + TidyNumber("%.2f", micron) + " " +
                                    wedge_.Material().UnitName(0, kMicronEffective) + ")");
  }
  SetText(kEnergyBeforeText, TidyNumber("%.2f", record_.energyIn));
  SetText(kEnergyAfterText, TidyNumber("%.2f", record_.energyOut));
  SetChecked(kPlaneXRadio, wedge_.plane == 0);
  SetChecked(kPlaneYRadio, wedge_.plane != 0);
  std::vector<std::string> labels;
  // The list starts with the wedge itself, and an entry's index equals the number of NextEnabled
  // steps from it; EvCalcBlockChanged depends on this to find the block again. Without a
  // referenced block in the chain, calcIndex_ stays -1 and calcBlock_ null.
  for (BLOCK* b = &wedge_; b != nullptr; b = b->NextEnabled()) {
    if (wedge_.Refers(b)) {
      calcIndex_ = static_cast<int>(labels.size());
      initialCalcBlock_ = calcBlock_ = b;
    }
    labels.push_back(b->GetLabel());
  }
  FillList(kCalcBlockCombo, labels);
  SelectIndex(kCalcBlockCombo, calcIndex_);
  std::vector<std::string> counts;
  for (int n : kWedgePointCounts) counts.push_back(std::to_string(n));
  FillList(kPointCountCombo, counts);
  // Selects the smallest offered count that is not below the stored one: 100 shows as 128, index
  // 3.
  const auto first = std::find_if(kWedgePointCounts.begin(), kWedgePointCounts.end(),
                                  [](int n) { return n >= gWedgePointCount; });
  SelectIndex(kPointCountCombo, first == kWedgePointCounts.end() ? 2 : static_cast<int>(first - kWedgePointCounts.begin()));
  // The range 0 to 1 is provisional; EvPlaneChanged puts in the slope limits.
  curves_.Recreate(0, 1, std::clamp(gWedgePointCount, kWedgePointCounts.front(), kWedgePointCounts.back()));
  SetReady(true);
}

// Doubles as the full refresh for CmRun and for the set-up of derived dialogs. The plane has to
// reach the record before ComputeSlitLimits, and the new slopes have to reach curves_ before the
// scan fills them.
void TCurvedBaseDlg::EvPlaneChanged() {
  if (!IsReady()) return;
  wedge_.plane = IsChecked(kPlaneXRadio) ? 0 : 1;
  record_.plane = wedge_.plane;
  record_.ComputeSlitLimits();
  SetText(kSlitLowerText, SlitLimitText(record_.slitLower));
  SetText(kSlitUpperText, SlitLimitText(record_.slitUpper));
  SetText(kSlopeMinText, TidyNumber("%+.2f", record_.slopeLower));
  SetText(kSlopeMaxText, TidyNumber("%+.2f", record_.slopeUpper));
  curves_.SetRange(record_.slopeLower, record_.slopeUpper);
  Invalidate();
  ScanWedgeAngle();
}

void TCurvedBaseDlg::EvCalcBlockChanged() {
  if (!IsReady()) return;
  calcIndex_ = SelectedIndex(kCalcBlockCombo);
  BLOCK* b = &wedge_;
  for (int i = 0; i < calcIndex_ && b != nullptr; ++i) b = b->NextEnabled();
  // With no selection the index is -1 and the loop above does not run, leaving b on the wedge, so
  // null must be chosen explicitly.
  calcBlock_ = calcIndex_ >= 0 ? b : nullptr;
  wedge_.SetFrom(calcBlock_);
  Invalidate();
  ScanWedgeAngle();
}

void TCurvedBaseDlg::EvDimensionChanged() {
  if (!IsReady()) return;
  const int index = SelectedIndex(kPointCountCombo);
  if (index < 0) return;
  // The combo was filled from kWedgePointCounts in order, so its index can be used on the array
  // directly.
  gWedgePointCount = kWedgePointCounts[index];
  curves_.Recreate(record_.slopeLower, record_.slopeUpper, gWedgePointCount);
  Invalidate();
  ScanWedgeAngle();
}

// States 3 and 4 fall back to 1, which blanks the results until the next run. State 0 stays, so
// automatic scanning goes on, and state 2 stays, so a run just asked for survives the refresh that
// precedes it.
void TCurvedBaseDlg::Invalidate() {
  recalculate_ = true;
  if (scanState_ > 2) scanState_ = 1;
}

void TCurvedBaseDlg::CmRun() {
  scanState_ = 2;
  EvPlaneChanged();
  UpdateControls();
}

// The monochromatic display must keep the id right after the achromatic one, as ShowAngle's
// callers also assume.
void TCurvedBaseDlg::ClearAngles(int first) {
  SetText(first, " ");
  SetText(first + 1, " ");
}

void TCurvedBaseDlg::ShowAngle(int id, double angle) {
  SetText(id, angle == kNoWedgeAngle ? "???" : TidyNumber("%.2f", angle));
}

int TCurvedBaseDlg::CheckCalcBlock() {
  if (calcBlock_ == nullptr) {
    User().MessageBox("Choose the Last block for calculation!", ProfileAttentionCaption(),
                      mb::kOk | mb::kIconInformation);
    return -8;
  }
  if (FaradayCupUpstream(calcBlock_)) {
    User().MessageBox("Selected block is after a Faraday-cup!", "Error!", mb::kOk | mb::kIconError);
    return -7;
  }
  return 0;
}

// Besides returning the block, this stores it in record_, which the formulae and the scan receive
// next; it has to succeed before either is called.
BLOCK* TCurvedBaseDlg::ResolveSettingBlock(int& code) {
  if (calcIndex_ < 0) {
    User().MessageBox("Choose the Last block for calculation!", ProfileAttentionCaption(), mb::kOk | mb::kIconInformation);
    code = -3;
    return nullptr;
  }
  BLOCK* setting = wedge_.Resolve();
  if (setting == nullptr) {
    User().MessageBox("Fault settings!", "No setting block", mb::kOk | mb::kIconError);
    code = -4;
    return nullptr;
  }
  record_.settingBlock = setting;
  return setting;
}

void TCurvedBaseDlg::ScanWedgeAngle() {
  // Without a last block for calculation only a requested run (Run) asks for
  // one: the idle state goes on to clear its displays, the automatic scan of
  // the wedge-angle dialog clears its angles.
  if (calcBlock_ != nullptr || scanState_ == 2) {
    if (CheckCalcBlock() < 0) return;
  } else if (scanState_ != 1) {
    ClearAngles(kFormulaAchromaticText);
    ClearAngles(kScanAchromaticText);
    return;
  }
  ClearAngles(kFormulaAchromaticText);
  // Zeroed before any later return, so a scan that is not carried out leaves no old formula angles
  // in the record.
  record_.formulaAchromatic = record_.formulaMonochromatic = 0;
  if (scanState_ == 1) {
    UpdateControls();
    return;
  }
  // State 4 is set before the work starts, so each early return below leaves a requested scan
  // marked as without result. Only the next Invalidate takes it back to 1.
  if (scanState_ == 2) scanState_ = 4;
  ClearAngles(kScanAchromaticText);
  record_.scanAchromatic = record_.scanMonochromatic = 0;
  EnableControl(kPlotScanButton, false);
  found_ = {false, false};
  int code = 0;
  if (ResolveSettingBlock(code) == nullptr) return;
  WedgeAnglesFromFormulae(record_.formulaAchromatic, record_.formulaMonochromatic, record_);
  WedgeScanOutcome outcome;
  {
    // The gauge lives only in this block and is gone before a message box below opens.
    TMyGauge gauge("Wedge calculation");
    gauge.Start();
    outcome = ScanWedgeAngles(record_, curves_, [&gauge](int percent) { gauge.SetValue(percent); });
    gauge.Finish();
  }
  // A scan aborted after finding something ends without a message: the displays stay blank and the
  // plot button disabled.
  if (outcome.aborted && outcome.found) return;
  if (!outcome.found) {
    User().MessageBox("The Spectrometer is not set\n\rfor the isotope of interest!\n\rCheck dipoles settings.",
                      "Angle is not calculated!", mb::kOk | mb::kIconInformation);
    return;
  }
  // Only a requested scan becomes done; an automatic one stays in state 0, so the next change
  // scans again.
  if (scanState_ == 4) scanState_ = 3;
  EnableControl(kPlotScanButton, true);
  // This is a notice, not an exit: if one of the two angles was found it is still shown and stored
  // below.
  if (outcome.achromatic == kNoWedgeAngle || outcome.monochromatic == kNoWedgeAngle)
    User().MessageBox(
        "1.Try to increase a maximum\n\rpossible angle by closing slits\n\ror making thicker the wedge.\n\r2.Check "
        "slits size after wedge\n\r  (See plots for details)",
        "Angle is not calculated!", mb::kOk | mb::kIconInformation);
  const std::array<double, 2> scan = {outcome.achromatic, outcome.monochromatic};
  const std::array<double, 2> formula = {record_.formulaAchromatic, record_.formulaMonochromatic};
  for (int k = 0; k < 2; ++k) {
    ShowAngle(kScanAchromaticText + k, scan[k]);
    ShowAngle(kFormulaAchromaticText + k, formula[k]);
    found_[k] = scan[k] != kNoWedgeAngle;
    (k == 0 ? record_.scanAchromatic : record_.scanMonochromatic) = found_[k] ? scan[k] : 0;
  }
}

void TCurvedBaseDlg::CmPlotAngleScan() {
  auto* graph = new TGraph(parentWidget(), kPlotGridCurves, 0);
  graph->SetTitle(Format("%s calculations for %s", wedge_.GetLabel().c_str(),
                         calcBlock_ ? calcBlock_->GetLabel().c_str() : "")
                      .c_str());
  graph->CreatePlots(4, false);
  const std::array<double, 2> angles = {record_.scanAchromatic, record_.scanMonochromatic};
  const char* blank = " ";
  const double weight = 1;
  for (int k = 0; k < 4; ++k) {
    const ScanPlot& p = kScanPlots[k];
    distribution& curve = curves_.*p.curve;
    auto [low, high] = ValueRange(curve);
    bool log = false;
    if (p.range == ScanRange::kFromZero) {
      // A largest value of 20 gives an axis from 0 to 22.
      high *= 1.1;
      low = 0;
    } else if (p.range == ScanRange::kAroundValues) {
      // low moves first, so the upper margin comes from the widened span: 0 to 100 becomes -5 to
      // 105.25.
      low -= 0.05 * std::fabs(high - low);
      high += 0.05 * std::fabs(high - low);
    } else {
      // The limits are scaled rather than shifted, which keeps a positive minimum above zero as a
      // logarithmic axis needs.
      low *= 0.9;
      high *= 1.1;
      log = true;
    }
    TMyPlot& plot = graph->Plot(k);
    distribution* curves[] = {&curve};
    plot.SetLayout(p.left, p.top, p.right, p.bottom, 0, 1.1 * curve.GetXmin(), 1.1 * curve.GetXmax(), low, high, log,
                   false, false);
    plot.SetCurves(1, curves, &blank, &weight, 0, true, 2, true);
    std::string yTitle = p.yTitle;
    if (k == 0 && wedge_.plane != 0) yTitle = "StDev(Y) [mm]";
    plot.SetAxisTitles("Wedge Angle [mrad]", yTitle.c_str());
    plot.SetTitle(p.title);
    if (p.range == ScanRange::kAroundValues) plot.SetYMarker(0.0001, 0);
    // Without the found_ test a missing angle, stored as 0, would be marked at 0 mrad.
    if (found_[p.angle]) plot.SetXMarker(0.0001, angles[p.angle]);
  }
  graph->SetNote(SettingsSummaryText(0, false).c_str(), 0);
  graph->SetNote(SettingsSummaryText(1, false).c_str(), 1);
  graph->SetNote(wedge_.plane == 0 ? "Horizontal direction" : "Vertical direction", 2);
  graph->show();
}

// The plane and the block reference are already in the wedge, so accepting only asks for old
// calculations to be cleared and marks the document as modified.
void TCurvedBaseDlg::CmOk() {
  if (gMainWindowTarget != nullptr) Post(gMainWindowTarget, kCmClearCalculations);
  gDocumentModified = 1;
  Dialog::CmOk();
}

// Undoes what the handlers wrote while the dialog was open. The plane goes back before
// ComputeSlitLimits, so the record's limits are recomputed for the restored plane.
void TCurvedBaseDlg::CmCancel() {
  Dialog::CmCancel();
  wedge_.plane = record_.plane = savedPlane_;
  wedge_.wantedProfile = savedAngleMode_;
  record_.ComputeSlitLimits();
  wedge_.SetFrom(initialCalcBlock_);
}

void TCurvedBaseDlg::CmHelp() { OpenHelpContext(ResourceId()); }

}  // namespace zefa::ui
