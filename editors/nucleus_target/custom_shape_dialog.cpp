/*
 * Builds a wedge's thickness profile by a point-by-point search or from a polynomial, follows the
 * setting fragment through it and plots the outcome. A calculation fills calculated_ and results_
 * together; the plot needs both, and UpdateControls drops results_ as soon as recalculate_ says
 * that the inputs have changed. CmMakeCurrent turns the calculated shape into the current one, and
 * only CmOk hands the current shape and the polynomial to the wedge. Thicknesses in the tables are
 * in micron, while polynomial coefficients work in mm, hence the factors of 0.001.
 */
#include "editors/nucleus_target/custom_shape_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "beamline/optical_block.h"
#include "platform/ui/cell_numbers.h"
#include "editors/nucleus_target/profile_files.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "engine/wedge_angles.h"
#include "foundation/charge_state_setting.h"
#include "foundation/least_squares_fit.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_paths.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr const char* kCustomShapeModeNames[] = {"Achromatic", "Monochromatic", "Polynomial", "Current profile"};
constexpr double kCustomShapeAbsent = -777;
constexpr int kMaxOrder = 4;

void Refuse(const char* text) { User().MessageBox(text, ProfileAttentionCaption(), mb::kOk | mb::kIconError); }

void TellNegativeThickness() { Refuse("The shape has been changed! \ndue to negative thickness"); }

// Finds the common range of several curves for a plot axis. GetN() counts intervals, so the loop
// includes index N. Points holding the absent marker are skipped, since one -777 would ruin the
// scale; if no point is left, the range is 0 to 1.
std::pair<double, double> Extremes(std::initializer_list<const distribution*> curves) {
  double low = 1e50, high = -1e50;
  for (const distribution* c : curves)
    for (int i = 0; i <= c->GetN(); ++i) {
      const double v = c->GetValue(i);
      if (v == kCustomShapeAbsent) continue;
      low = std::min(low, v);
      high = std::max(high, v);
    }
  return low > high ? std::pair{0.0, 1.0} : std::pair{low, high};
}

}  // namespace

// The base is handed current_ and calculated_ before these members are constructed, so its
// constructor must not read them. StartFrom uses them only in the body, when they exist.
TCustomShapeDlg::TCustomShapeDlg(QWidget* parent, BLOCK_Wedge_Dlg& record)
    : TProfileStorageDlg(parent, kCustomShapeDialogId, record, current_, calculated_, kCustomShapeFiles,
                         {kCustomShapeModeNames[0], kCustomShapeModeNames[1], kCustomShapeModeNames[2], kCustomShapeModeNames[3]}) {
  StartFrom(wedge_.GetCustomShape());
  coefficients_ = wedge_.coefficients;
  // A stored order outside the range is pulled in: 0 becomes 1 and 7 becomes 4, which keeps every
  // later index within the five coefficients.
  order_ = std::clamp(wedge_.polynomialOrder, 1, kMaxOrder);
  for (int k = 0; k <= kMaxOrder; ++k)
    SetNumberField(kShapeCoefficientEdit + k, "Coefficient " + std::to_string(k), kAnyNumber);
  SetNumberField(kFitLeftEdit, "Fit from", kAnyNumber);
  SetNumberField(kFitRightEdit, "Fit to", kAnyNumber);
  SetTextLimit(kPolynomialOrderCombo, 3);
  OnChange(kPolynomialOrderCombo, [this] { EvOrderChanged(); });
  OnCommand(kFitPolynomialButton, [this] { CmFitPolynomial(); });
}

void TCustomShapeDlg::SetupWindow() {
  TCurvedBaseDlg::SetupWindow();
  // While not ready, UpdateControls returns at once, so filling the fields below cannot act on a
  // half-built dialog. Ready is set again before the closing update.
  SetReady(false);
  // Only a stored monochromatic mode is passed on; any other stored mode, polynomial included,
  // starts as achromatic.
  SetupProfile(wedge_.wantedProfile == kShapeMonochromatic ? kShapeMonochromatic : kShapeAchromatic,
               wedge_.IsShapeInternal(), wedge_.GetShapeFileName());
  // The default fit range leaves out a tenth of the slit opening at each end: slits at -20 and 20
  // give a range from -16 to 16.
  const double opening = record_.slitUpper - record_.slitLower;
  fitLeft_ = record_.slitLower + 0.1 * opening;
  fitRight_ = record_.slitUpper - 0.1 * opening;
  SetText(kFitLeftEdit, Format("%.1f", fitLeft_));
  SetText(kFitRightEdit, Format("%.1f", fitRight_));
  FillList(kPolynomialOrderCombo, {"1", "2", "3", "4"});
  SelectIndex(kPolynomialOrderCombo, order_ - 1);
  EvOrderChanged();
  ShowControl(kProfileAngleEdit, false);
  thickness_ = wedge_.GetThickness(kMicronEffective);
  SetText(kShapeThicknessText, TidyNumber("%.2f", thickness_));
  // a0 is the wedge thickness converted from micron to mm, so 2000 micron gives 2. Its field is
  // made read-only because the value follows from the wedge.
  coefficients_[0] = thickness_ * 0.001;
  ShowCoefficients();
  SetReadOnly(kShapeCoefficientEdit, true);
  SetReady(true);
  EvPlaneChanged();
  UpdateControls();
}

void TCustomShapeDlg::ShowCoefficients() {
  auto quiet = SuspendNotifications();
  for (int k = 0; k <= kMaxOrder; ++k) SetText(kShapeCoefficientEdit + k, TidyNumber("%.4e", coefficients_[k]));
}

// Starts at 1 because a0 is not typed. Coefficients above the order are forced to 0, so leftover
// text in hidden fields has no effect.
void TCustomShapeDlg::ReadCoefficients() {
  for (int k = 1; k <= kMaxOrder; ++k) coefficients_[k] = k <= order_ ? CellDouble(Text(kShapeCoefficientEdit + k)) : 0;
}

void TCustomShapeDlg::EvOrderChanged() {
  // List index 2 means order 3; a negative index ends up as order 1 through the clamp.
  order_ = std::clamp(SelectedIndex(kPolynomialOrderCombo) + 1, 1, kMaxOrder);
  for (int k = 0; k <= kMaxOrder; ++k) {
    for (int id : {kShapeCoefficientEdit + k, kShapeCoefficientLabel + k, kShapeCoefficientUnit + k}) ShowControl(id, k <= order_);
    // Terms above the new order are cleared as well as hidden, so raising the order again starts
    // them from 0.
    if (k > order_) {
      coefficients_[k] = 0;
      auto quiet = SuspendNotifications();
      SetText(kShapeCoefficientEdit + k, "0");
    }
  }
}

// Rescales the shape to the wedge's present thickness before reading anything, so that the centre
// thickness, height and slope angle belong to the scaled shape.
void TCustomShapeDlg::TakeParameters() {
  calculated_.ScaleToThickness(wedge_.GetThickness(kMicronEffective));
  x0_ = calculated_.LeftExtent();
  length_ = calculated_.Width();
  const distribution& thickness = *calculated_.Thicknesses();
  e0_ = thickness.GetValue(thickness.IndexOf(0));
  height_ = calculated_.HeightMaximum();
  currentAngle_ = calculated_.SlopeAngle();
}

void TCustomShapeDlg::UpdateControls() {
  if (!IsReady()) return;
  // Results of earlier inputs must not be plotted. Because of this reset, a finished calculation
  // has to clear recalculate_ before it calls this method.
  if (recalculate_) results_.reset();
  const bool current = current_.HasTables();
  // The current profile is never stale: it is taken as it stands and not calculated from the
  // fields.
  const bool stale = mode_ != kShapeCurrent && recalculate_;
  EnableControl(kCalculateProfileButton, stale || mode_ == kShapePolynomial);
  EnableControl(kPlotProfileButton, !stale);
  EnableControl(kSeeProfileButton, current);
  EnableControl(kEraseProfileButton, current);
  EnableControl(kMakeCurrentButton, mode_ != kShapeCurrent && !recalculate_);
  EnableControl(kLoadProfileButton, internal_);
  EnableControl(kSaveProfileButton, current && internal_);
  EnableControl(kCommentsButton, current);
  EnableControl(kBrowseProfileButton, !internal_);
  ShowControl(kRunScanButton, scanState_ == 1);
  EnableControl(kPlotScanButton, scanState_ == 3);
  for (int id : {kFitLeftEdit, kFitRightEdit, kFitPolynomialButton})
    EnableControl(id, mode_ == kShapeCurrent);
  for (int k = 1; k <= kMaxOrder; ++k) EnableControl(kShapeCoefficientEdit + k, mode_ == kShapePolynomial);
  EnableControl(kPolynomialOrderCombo, mode_ == kShapePolynomial || mode_ == kShapeCurrent);
  SetReadOnly(kProfileX0Edit, mode_ == kShapeCurrent);
  SetReadOnly(kProfileLengthEdit, mode_ == kShapeCurrent);
  if (mode_ == kShapeCurrent) {
    TakeParameters();
    // The extent shown here comes from the shape itself, so writing it must not count as a user
    // edit.
    auto quiet = SuspendNotifications();
    SetText(kProfileX0Edit, TidyNumber("%.4f", x0_));
    SetText(kProfileLengthEdit, TidyNumber("%.4f", length_));
  }
  SetText(kCurrentAngleText, currentAngle_ == kCustomShapeAbsent ? " " : TidyNumber("%.4f", currentAngle_));
  SetText(kStorageText, StorageText());
}

void TCustomShapeDlg::PrepareGrid() {
  // The lower limits keep the grid from shrinking to a point: with both fields at 0 it still runs
  // from -0.005 to 0.005.
  const double x0 = std::max(x0_, 0.005), length = std::max(length_, 0.01);
  // Existing tables are kept when their point count still matches gWedgePointCount, and only their
  // extent is set anew.
  if (calculated_.HasTables() && calculated_.Thicknesses()->GetN() == gWedgePointCount)
    calculated_.SetExtent(x0, length);
  else
    calculated_.CreateTables(gWedgePointCount, x0, length);
}

void TCustomShapeDlg::TakeResults(bool withResults) {
  // Cleared first, since UpdateControls would otherwise throw away the results just obtained.
  recalculate_ = false;
  currentAngle_ = withResults && results_ ? SlopeAngleAtCentre(*results_) : kCustomShapeAbsent;
  UpdateControls();
}

// Polynomial mode branches off to CalculatePolynomialShape; the achromatic and monochromatic modes
// search for the shape. A wedge without material thickness, or the current profile mode, leaves
// nothing to calculate.
void TCustomShapeDlg::CmCalculate() {
  if (!NumbersValid()) return;
  transport_ = true;
  if (wedge_.MaterialThickness() <= 0 || mode_ == kShapeCurrent) return;
  if (mode_ == kShapePolynomial) {
    CalculatePolynomialShape();
    return;
  }
  if (CheckCalcBlock() < 0) return;
  PrepareGrid();
  int code = 0;
  if (ResolveSettingBlock(code) == nullptr) return;
  // The formula angles are refreshed before the search because the one matching the mode is passed
  // to it.
  WedgeAnglesFromFormulae(record_.formulaAchromatic, record_.formulaMonochromatic, record_);
  ShowAngle(kFormulaAchromaticText, record_.formulaAchromatic);
  ShowAngle(kFormulaAchromaticText + 1, record_.formulaMonochromatic);
  const ShapeGoal goal = mode_ == kShapeAchromatic ? ShapeGoal::kAchromatic : ShapeGoal::kMonochromatic;
  const double angle = mode_ == kShapeAchromatic ? record_.formulaAchromatic : record_.formulaMonochromatic;
  CustomShapeRun run;
  {
    // The inner scope destroys the gauge before a message box or the plot can open.
    TMyGauge gauge("Custom shape calculation");
    gauge.Start();
    run = SearchCustomShape(record_, goal, angle, calculated_, results_, [&gauge](int p) { gauge.SetValue(p); });
    gauge.Finish();
  }
  // recalculate_ is left as it was, so if it was set, UpdateControls discards what the broken-off
  // search left in results_.
  if (run.aborted) {
    UpdateControls();
    return;
  }
  if (!run.centralTransmitted) {
    Refuse("Transmission at the central axis\nequal to zero!\n\nCheck settings");
    return;
  }
  // Negative thickness means that the shape was altered after the search, so the fragment is
  // followed again through the altered shape. RecalculateShape calls TakeResults itself; the other
  // branch has to do so here.
  if (run.negative) {
    TellNegativeThickness();
    if (RecalculateShape() < 1) return;
  } else {
    TakeResults(true);
  }
  CmPlot();
}

void TCustomShapeDlg::CalculatePolynomialShape() {
  ReadCoefficients();
  // The grid must exist before the polynomial is evaluated on it.
  PrepareGrid();
  if (calculated_.SetPolynomialProfile(order_, coefficients_)) TellNegativeThickness();
  RecalculateShape();
  CmPlot();
  UpdateControls();
}

// Follows the fragment through the existing shape without searching for a new one. The wedge
// thickness is checked only for the two searched modes. A negative code or 0 means no new results
// were accepted; 1 is returned even when nothing passes at the centre, but the angle is then
// marked absent.
int TCustomShapeDlg::RecalculateShape() {
  if (wedge_.MaterialThickness() <= 0 && mode_ < kShapePolynomial) return -1;
  if (!calculated_.HasTables()) return -2;
  if (const int code = CheckCalcBlock(); code < 0) return code;
  transport_ = true;
  // Only the polynomial and current modes offer the shortcut. Yes turns transport_ off, and the
  // plot notes then say that energies and positions were skipped.
  if (mode_ >= kShapePolynomial &&
      User().MessageBox("Do you  want to skip energy and position calculations?", "Skip to make faster?",
                        mb::kYesNo | mb::kIconQuestion) == kIdYes)
    transport_ = false;
  // ResolveSettingBlock reports its reason for failure through code, which goes back to the
  // caller.
  int code = 0;
  if (ResolveSettingBlock(code) == nullptr) return code;
  WedgeAnglesFromFormulae(record_.formulaAchromatic, record_.formulaMonochromatic, record_);
  CustomShapeRun run;
  {
    TMyGauge gauge("Custom shape REcalculation");
    gauge.Start();
    run = FollowCustomShape(record_, calculated_, transport_, results_, [&gauge](int p) { gauge.SetValue(p); });
    gauge.Finish();
  }
  if (run.aborted) {
    UpdateControls();
    return 0;
  }
  if (run.negative) TellNegativeThickness();
  TakeResults(run.centralTransmitted);
  return 1;
}

void TCustomShapeDlg::CmPlot() {
  // Missing results are calculated on demand only for the current profile; in the other modes
  // nothing is drawn until Calculate has run.
  if (!results_) {
    if (mode_ != kShapeCurrent || RecalculateShape() < 1 || !results_) return;
  }
  CustomShapeCurves& r = *results_;
  const auto [low, high] = PlotRange();
  // The values at x = 0 become the horizontal markers of the position and energy panels.
  const ShapePointValues reference = r.PointAt(r.thickness.IndexOf(0));
  const double posLow = Extremes({&r.values[kPositionMean], &r.values[kPositionPeak], &r.values[kPositionSigma]}).first;
  const double posHigh = Extremes({&r.values[kPositionMean], &r.values[kPositionSigma]}).second;
  const auto [energyLow, energyHigh] = Extremes({&r.values[kEnergyMean], &r.values[kEnergyPeak]});
  const auto [thinnest, thickest] = Extremes({&r.thickness});
  const auto [flattest, steepest] = Extremes({&r.slopeAngle});
  const double highest = Extremes({calculated_.Heights()}).second;
  struct Panel {
    std::vector<distribution*> curves;
    double left, top, right, bottom;
    const char* name;
    const char* unit;
    double yLow, yHigh, marker;
  };
  // The panels tile a square of 1000 by 1000 with the top edge the larger number: position over
  // energy on the left, thickness over slope angle and height on the right. A flat profile of
  // height 0 still gets an axis up to 0.001.
  const Panel panels[] = {
      {{&r.values[kPositionMean], &r.values[kPositionPeak], &r.values[kPositionSigma]}, 0, 1000, 500, 500,
       "Position @ FP", "mm", posLow - 0.1, posHigh + 0.1, reference[kPositionMean]},
      {{&r.values[kEnergyMean], &r.values[kEnergyPeak], &r.values[kEnergySigma]}, 0, 500, 500, 0, "Energy @ FP",
       "MeV/u", std::max(energyLow - 1, 0.0), energyHigh + 1, reference[kEnergyMean]},
      {{&r.thickness}, 500, 1000, 1000, 500, "Degrader thickness", "mm", 0.95 * thinnest, 1.05 * thickest,
       r.thickness.GetValue(r.thickness.IndexOf(0))},
      {{&r.slopeAngle}, 500, 500, 750, 0, "Degrader angle", "mrad", flattest - 0.3, steepest + 1,
       SlopeAngleAtCentre(r)},
      {{calculated_.Heights()}, 750, 500, 1000, 0, "Curved profile", "mm", 0, std::max(1.05 * highest, 1e-3), 0},
  };
  const char* names[] = {"Mean", "Max", "Sigma"};
  const double weights[] = {1, 1, 1};
  auto* graph = new TGraph(parentWidget(), kPlotGridCurves, 0);
  graph->SetTitle("Custom Shape Degrader");
  // The count of 5 here and in the loop must match the number of panels.
  graph->CreatePlots(5, false);
  for (int k = 0; k < 5; ++k) {
    const Panel& p = panels[k];
    TMyPlot& plot = graph->Plot(k);
    plot.SetLayout(p.left, p.top, p.right, p.bottom, 0, low, high, p.yLow, p.yHigh, false, false, false);
    const char* blank[] = {" "};
    // The first two panels hold three curves each and need all three names; the others hold one
    // curve and get a blank name.
    plot.SetCurves(static_cast<int>(p.curves.size()), p.curves.data(), k < 2 ? names : blank, weights, 0, true, 2,
                   false);
    plot.SetTitle(p.name);
    plot.SetAxisTitles("L - Length [mm]", Format("%s (%s)", p.name, p.unit).c_str());
    MarkSlits(plot);
    plot.SetYMarker(0.0001, p.marker);
  }
  BLOCK* last = wedge_.Resolve();
  SetPlotNotes(*graph, Format("%sMode: %s    for Block: %s    Wedge angle (at X=0)= %.3f mrad",
                              transport_ ? " " : "*** Energy/position calculations have been skipped !!! ***        ",
                              kCustomShapeModeNames[mode_], last ? last->GetLabel().c_str() : "NULL", SlopeAngleAtCentre(r)));
  graph->showMaximized();
}

void TCustomShapeDlg::CmFitPolynomial() {
  if (!NumbersValid()) return;
  fitLeft_ = CellDouble(Text(kFitLeftEdit));
  fitRight_ = CellDouble(Text(kFitRightEdit));
  if (fitRight_ <= fitLeft_) {
    Refuse("Wrong polynom boundaries!\n Should be X_right > X_left");
    return;
  }
  if (!calculated_.HasTables()) return;
  const distribution& shape = *calculated_.Thicknesses();
  int first = -1, last = -1;
  // Picks the grid points inside the boundaries, ends included. With points from -20 to 20 in
  // steps of 1 and boundaries of -15.5 and 15.5, first is 5, last is 35 and n is 31.
  for (int i = 0; i <= shape.GetN(); ++i) {
    if (first < 0 && shape.GetX(i) >= fitLeft_) first = i;
    if (shape.GetX(i) <= fitRight_) last = i;
  }
  if (first < 0 || last < 0 || last < first) {
    Refuse("Wrong polynom boundaries!\n Current shape is not overcrossed\nwith polynom boundaries");
    return;
  }
  const int n = last - first + 1;
  // Demands at least order + 3 points, so order 2 needs 5 and a range with 4 is refused.
  if (n <= order_ + 2) {
    Refuse("Wrong settings!\n There are not enough points to fit.\nCheck settings!");
    return;
  }
  std::vector<double> x(n), y(n), fitted(n);
  for (int i = 0; i < n; ++i) {
    x[i] = shape.GetX(first + i);
    y[i] = shape.GetValue(first + i) * 0.001;
  }
  // Only order + 1 entries are handed to the fit; the rest stay 0, as the other methods expect
  // above the order.
  std::array<double, 5> fit{};
  double relative = 0, absolute = 0;
  // A failed fit returns here, before coefficients_ is touched.
  if (PolynomialFit(x, y, fitted, std::span<double>(fit.data(), order_ + 1), order_, FitAxes::kLinear, relative,
                    absolute) != 1)
    return;
  coefficients_ = fit;
  auto* window = new TListWin(this, "", false);
  window->setWindowTitle("Polynomial description of already calculated custom shape");
  const std::string rule(62, '-');
  std::vector<std::string> lines = {
      Format("Polynom order : %d", order_),
      Format("Boundaries (mm):  Left=%.1f;   Right=%.1f", fitLeft_, fitRight_),
      "",
      "Overcrossing with the distribution of the previous calculated custom shape",
      Format("I_start=%d;   I_stop=%d;   N_points=%d", first, last, n),
      "",
      Format("rms=%.2e;   rmsAbs=%.2e", relative, absolute),
      "",
  };
  // Both x and y are in mm, so coefficient k has the unit mm^(1-k): +1 for k = 0 and -1 for k = 2.
  for (int k = 0; k <= order_; ++k) lines.push_back(Format("coef%d = %13.6e  [mm^(%+d)]", k, fit[k], 1 - k));
  lines.insert(lines.end(), {"", rule, "|  N  |   X (mm)  |  Y-old(mm)  |   Y-new(mm) |    dY (mm)  |", rule});
  for (int i = 0; i < n; ++i)
    lines.push_back(Format("| %3d |%10.2f |%12.5e |%12.5e | %12.5e |", i + 1, x[i], y[i], fitted[i], y[i] - fitted[i]));
  for (const std::string& line : lines) window->AddLine(line);
  window->UpdateExtents();
  window->show();
  ShowCoefficients();
}

void TCustomShapeDlg::SetHeaderLines() {
  SetProfileHeaderLines(calculated_, record_,
                        {"Custom shape", Text(kWedgeMaterialText), kCustomShapeModeNames[mode_], currentAngle_, x0_, length_,
                         calculated_.HeightMaximum(), calculated_.ThicknessAt(0)});
}

void TCustomShapeDlg::CmMakeCurrent() {
  wedge_.wantedProfile = mode_;
  // The header lines are written into calculated_, so they must be set before it is made current.
  SetHeaderLines();
  MakeCalculatedCurrent();
}

void TCustomShapeDlg::CurrentCleared() { currentAngle_ = kCustomShapeAbsent; }

void TCustomShapeDlg::CmOk() {
  // The wedge gets its own copy of the current shape, or null when there is none, which leaves it
  // without a custom shape.
  wedge_.SetCustomShape(current_.HasTables() ? std::make_unique<CustomShape>(current_) : nullptr);
  wedge_.SetShapeInternal(internal_);
  wedge_.SetShapeFileName(AttachedName().c_str());
  // Picks up coefficients typed since the last calculation, so they are stored even if Calculate
  // was not pressed.
  ReadCoefficients();
  wedge_.coefficients = coefficients_;
  wedge_.polynomialOrder = order_;
  TCurvedBaseDlg::CmOk();
}

}  // namespace zefa::ui
