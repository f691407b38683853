/*
 * Connects the controls of the drawing dialog to two different targets. The method, the four flags
 * and the thickness go into choice_, a working copy that SetupWindow shows and CmOk copies back to
 * the caller. The visibility box bypasses that copy and acts on the graph itself, for the curve
 * that plot_ and curve_ point at. Choosing another plot refills the curve list and starts again at
 * its first curve.
 */
#include "plot/window/drawing_methods_dialog.h"

#include "foundation/text_format.h"
#include "plot/window/graph_window.h"

namespace zefa::ui {

namespace {

constexpr int kMethodRadio = 15200;  // + drawing method
constexpr int kDrawingMethodCount = 7;
constexpr int kMethodsPlotCombo = 15210;
constexpr int kSlitsBox = 15211;
constexpr int kMethodsGridsBox = 15212;
constexpr int kThicknessCombo = 15213;
constexpr int kSymbolsBox = 15220;
constexpr int kErrorsBox = 15221;
constexpr int kPlotCurveBox = 15222;
constexpr int kCurveCombo = 15223;
constexpr int kThicknessCount = 9;
constexpr std::size_t kCurveNameShown = 48;

}  // namespace

TMethodsDlg::TMethodsDlg(QWidget* parent, DrawingMethodChoice& choice, TGraph& graph, int resourceId)
    : Dialog(parent, resourceId), target_(choice), choice_(choice), graph_(graph) {
  for (int m = 0; m < kDrawingMethodCount; ++m)
    OnCommand(kMethodRadio + m, [this, m] {
      if (IsReady()) choice_.method = m;
    });
  const std::pair<int, bool DrawingMethodChoice::*> flags[] = {{kSymbolsBox, &DrawingMethodChoice::symbols},
                                                               {kErrorsBox, &DrawingMethodChoice::errorBars},
                                                               {kSlitsBox, &DrawingMethodChoice::slits},
                                                               {kMethodsGridsBox, &DrawingMethodChoice::grids}};
  // Each command flips its flag instead of reading the box, so a command arriving before the
  // dialog is ready would turn the flag away from what the box shows; IsReady drops such commands.
  for (const auto& [id, flag] : flags)
    OnCommand(id, [this, flag] {
      if (IsReady()) choice_.*flag = !(choice_.*flag);
    });
  // List indexes start at 0 and thicknesses at 1, so entry 4 stands for thickness 5; SetupWindow
  // subtracts the 1 again.
  OnChange(kThicknessCombo, [this] { choice_.lineThickness = SelectedIndex(kThicknessCombo) + 1; });
  OnChange(kMethodsPlotCombo, [this] { FillCurves(SelectedIndex(kMethodsPlotCombo)); });
  OnChange(kCurveCombo, [this] {
    curve_ = SelectedIndex(kCurveCombo);
    ShowCurveVisible();
  });
  OnCommand(kPlotCurveBox, [this] { SetCurveVisible(); });
}

void TMethodsDlg::SetupWindow() {
  for (int m = 0; m < kDrawingMethodCount; ++m) SetChecked(kMethodRadio + m, m == choice_.method);
  SetChecked(kSymbolsBox, choice_.symbols);
  SetChecked(kErrorsBox, choice_.errorBars);
  SetChecked(kSlitsBox, choice_.slits);
  SetChecked(kMethodsGridsBox, choice_.grids);
  std::vector<std::string> plots;
  for (int p = 0; p < graph_.PlotCount(); ++p) plots.push_back(Format("%1d", p + 1));
  FillList(kMethodsPlotCombo, plots);
  SelectIndex(kMethodsPlotCombo, 0);
  FillCurves(0);
  std::vector<std::string> thicknesses;
  for (int t = 1; t <= kThicknessCount; ++t) thicknesses.push_back(Format("%d", t));
  FillList(kThicknessCombo, thicknesses);
  SelectIndex(kThicknessCombo, choice_.lineThickness - 1);
}

// An index outside the window's plots leaves the list, plot_ and curve_ unchanged. Curves are
// addressed by their position in the list, so names that become equal when cut to 48 characters
// still reach the right curve.
void TMethodsDlg::FillCurves(int plot) {
  if (plot < 0 || plot >= graph_.PlotCount()) return;
  plot_ = plot;
  std::vector<std::string> names;
  for (const PlotCurve& curve : graph_.Plot(plot).Curves()) names.push_back(curve.name.substr(0, kCurveNameShown));
  FillList(kCurveCombo, names);
  SelectIndex(kCurveCombo, 0);
  curve_ = 0;
  ShowCurveVisible();
}

// In a plot without curves curve_ is 0 and fails the size test, so the box keeps its state.
void TMethodsDlg::ShowCurveVisible() {
  const auto& curves = graph_.Plot(plot_).Curves();
  if (curve_ >= 0 && curve_ < static_cast<int>(curves.size())) SetChecked(kPlotCurveBox, curves[curve_].visible);
}

void TMethodsDlg::SetCurveVisible() {
  TMyPlot& plot = graph_.Plot(plot_);
  if (curve_ < 0 || curve_ >= static_cast<int>(plot.Curves().size())) return;
  plot.SetCurveVisible(curve_, IsChecked(kPlotCurveBox));
  graph_.Invalidate(true);
}

// target_ refers to the caller's object, which therefore has to outlive the dialog; until this
// assignment the caller's choice is untouched.
void TMethodsDlg::CmOk() {
  target_ = choice_;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
