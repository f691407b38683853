/*
 * Sweeps the peak field of a solenoid block and plots how the beam or the transport matrix at the
 * target block responds. The tuning parameter is split into a class and an index: the class
 * decides the panel layout and which result Quantity reads after each EvaluateAt call. One pass
 * over the field fills the curves and extremes of all panels, and the block's field is put back
 * before panels and notes are made. List texts and scan range come from the solenoid dialog's
 * functions, so both number the quantities alike.
 */
#include "editors/blocks/solenoid_tuning_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "beamline/solenoid_block.h"
#include "editors/blocks/solenoid_dialog.h"
#include "platform/ui/cell_numbers.h"
#include "foundation/charge_state_setting.h"
#include "foundation/kinematics.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {

constexpr int kScanSteps = 256;
constexpr double kMatrixCurveShift = 0.001;  // keeps equal matrix curves apart
const char* const kClassNames[] = {"Beam Sigma", "Matrix Rays", "Matrix coefficients"};
constexpr char kSolenoidTuningMatrixLetters[] = "XTYP";

// Coordinates run from 0 to 1000 with top above bottom: 0, 1000, 500, 500 is the upper left
// quarter.
struct PlotFrame {
  double left, top, right, bottom;
};

// One plot: its frame, title and unit, and the quantities of its curves (beam
// coordinates 0..5, or matrix elements row * 4 + column).
struct PlotSpec {
  PlotFrame frame;
  std::string title;
  std::string unit;
  std::vector<int> quantities;
};

std::vector<PlotSpec> BeamPlots(int chosen, const std::string& chosenLine) {
  const std::string chosenUnit = chosen % 2 == 0 ? "mm" : "mrad";  // X, Y, R are positions
  // The chosen coordinate gets the lower panel to itself and also stays in its group above: 3 (P)
  // is drawn below in mrad and again at the upper right with T and A.
  return {{{0, 1000, 500, 500}, "mm", "mm", {0, 2, 4}},
          {{100, 500, 900, 0}, chosenLine, chosenUnit, {chosen}},
          {{500, 1000, 1000, 500}, "mrad", "mrad", {1, 3, 5}}};
}

std::vector<PlotSpec> MatrixPlots() {
  // Quantity and CurveName undo this packing by division and remainder: row 1, column 2 becomes 6,
  // and 6 / 4 = 1, 6 % 4 = 2 give T/Y back.
  const auto element = [](int row, int column) { return row * 4 + column; };
  return {{{0, 1000, 500, 500}, "X/X", "X/X", {element(0, 0), element(1, 1), element(2, 2), element(3, 3)}},
          {{0, 500, 500, 0}, "X/T [mm/mrad]", "X/T [mm/mrad]",
           {element(0, 1), element(0, 3), element(2, 1), element(3, 2)}},
          {{500, 1000, 1000, 500}, "T/X [mrad/mm]", "T/X [mrad/mm]",
           {element(1, 0), element(1, 2), element(2, 3), element(3, 0)}},
          {{500, 500, 1000, 0}, "X/Y", "X/Y", {element(0, 2), element(1, 3), element(2, 0), element(3, 1)}}};
}

std::string CurveName(int tuningClass, int quantity, const std::vector<std::string>& lines) {
  if (tuningClass < 2) return lines[tuningClass * 6 + quantity];
  return Format("matr \"%c/%c\"    ", kSolenoidTuningMatrixLetters[quantity / 4], kSolenoidTuningMatrixLetters[quantity % 4]);
}

double Quantity(const BLOCK_Sol& sol, int tuningClass, int quantity) {
  // Reads what the latest EvaluateAt left in the block, so it must follow that call at the same
  // field.
  switch (tuningClass) {
    case 0: return sol.TargetSizes()[quantity];
    case 1: return sol.TargetCentre()[quantity];
    default: return sol.MatrixToTarget()(quantity / 4, quantity % 4);
  }
}

// The first four values "%.2f", tidied and joined by ",".
std::string FourValues(const BEAM& beam) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += (i ? "," : "") + TidyNumber("%.2f", beam[i]);
  return text;
}

const char* YesNo(int flag) { return flag ? "Yes" : "No"; }

}  // namespace

TGraph* PlotSolenoidTuning(QWidget* parent, BLOCK_Sol& sol, double energy) {
  if (gSettingNucleus == nullptr) return nullptr;
  // Needed after the sweep for restoring the block, for the field marker and for the third note.
  const double b0 = sol.peakField;
  const FieldRange range = SolenoidScanRange(b0);
  const auto [tuningClass, index] = SplitSolenoidTuningParameter(sol.tuningParameter);
  const std::vector<std::string> lines = SolenoidTuningLines();
  // Clamped to 0..27, so that a stored parameter outside the list still finds a text.
  const int chosenLine = std::clamp(sol.tuningParameter, 0, static_cast<int>(lines.size()) - 1);
  std::vector<PlotSpec> plots =
      tuningClass < 2 ? BeamPlots(std::clamp(index, 0, 5), lines[chosenLine]) : MatrixPlots();
  BLOCK* target = sol.Resolve();

  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->show();
  graph->SetTitle("Solenoid block tuning");
  graph->StartProgress();
  struct Curves {
    std::vector<std::unique_ptr<distribution>> curves;
    // Starting beyond ordinary values lets the first computed value set both extremes.
    double low = 1e300, high = -1e300;
  };
  std::vector<Curves> values(plots.size());
  for (std::size_t p = 0; p < plots.size(); ++p)
    for (std::size_t n = 0; n < plots[p].quantities.size(); ++n)
      values[p].curves.push_back(std::make_unique<distribution>(range.min, range.max, kScanSteps));
  for (int k = 0; k <= kScanSteps; ++k) {
    graph->SetProgress(k * 100 / kScanSteps);
    // Both ends of the range are reached, at k = 0 and k = 256. For a range of 0.2 to 4 T, k = 128
    // gives 2.1 T.
    sol.peakField = range.min + (range.max - range.min) * k / kScanSteps;
    // Each step evaluates its own copy, so the shared setting nucleus is not handed to the
    // calculation.
    Creglage ion(*gSettingNucleus);
    sol.EvaluateAt(ion, energy, target, false);
    for (std::size_t p = 0; p < plots.size(); ++p)
      for (std::size_t n = 0; n < plots[p].quantities.size(); ++n) {
        const double value = Quantity(sol, tuningClass, plots[p].quantities[n]);
        values[p].low = std::min(values[p].low, value);
        values[p].high = std::max(values[p].high, value);
        // The n-th matrix curve is raised by n thousandths, at most 0.003 for four curves. The
        // extremes are taken from the unshifted value; the axis margin of at least 0.1 leaves room
        // for the shift.
        const double shift = tuningClass == 2 ? kMatrixCurveShift * static_cast<double>(n) : 0;
        values[p].curves[n]->PutValue(k, value + shift);
      }
  }
  sol.peakField = b0;
  graph->StopProgress();

  graph->CreatePlots(static_cast<int>(plots.size()), false);
  for (std::size_t p = 0; p < plots.size(); ++p) {
    const PlotSpec& spec = plots[p];
    std::vector<std::string> names;
    std::vector<distribution*> curves;
    for (std::size_t n = 0; n < spec.quantities.size(); ++n) {
      names.push_back(CurveName(tuningClass, spec.quantities[n], lines));
      curves.push_back(values[p].curves[n].get());
    }
    // The text pointers are collected only once the name vector is complete, because a growing
    // vector may move its strings and leave earlier pointers dangling.
    std::vector<const char*> nameTexts;
    for (const std::string& name : names) nameTexts.push_back(name.c_str());
    const std::vector<double> weights(curves.size(), 1.0);
    // The margin is 5% of the span but at least 0.1, so a flat curve at 3 still gets an axis from
    // 2.9 to 3.1.
    const double margin = std::max(0.05 * std::fabs(values[p].high - values[p].low), 0.1);
    double yMin = values[p].low - margin;
    // Quantities that stay positive get no negative axis: values from 0.05 to 10.05 have a margin
    // of 0.5, and the lower end of -0.45 becomes 0.
    if (values[p].low > 0 && yMin < 0) yMin = 0;
    TMyPlot& plot = graph->Plot(static_cast<int>(p));
    // The field axis is opened by 1% at both ends, so 0.2 to 4 T is shown as 0.198 to 4.04 T.
    plot.SetLayout(spec.frame.left, spec.frame.top, spec.frame.right, spec.frame.bottom, 1, 0.99 * range.min,
                   1.01 * range.max, yMin, values[p].high + margin, false, false, false);
    plot.SetCurves(static_cast<int>(curves.size()), curves.data(), nameTexts.data(), weights.data(), 1, true,
                   kDrawTwoPoint, false);
    // The tiny half widths make both markers lines: one at the field the block had before the
    // sweep, one at zero.
    plot.SetXMarker(1e-5, b0);
    plot.SetYMarker(1e-5, 0);
    plot.SetAxisTitles("B_field max", spec.unit.c_str());
    plot.SetTitle(spec.title.c_str());
  }

  const Creglage& setting = *gSettingNucleus;
  // Without a resolved target the note names the solenoid itself.
  graph->SetNote(Format("Tuning Parameter is  <%s>: \"%s\";       Tuning is after the \"%s\" block",
                        kClassNames[tuningClass], lines[chosenLine].c_str(),
                        (target ? target->GetLabel() : sol.GetLabel()).c_str())
                     .c_str(),
                 0);
  graph->SetNote(Format("%s   (E=%.2f MeV/u or Ptrans=%.3f GeV/c)    Emittance:%s    Init.Ray:%s",
                        setting.GetText().c_str(), energy, NucleusMomentumPerCharge(setting, energy, 0),
                        FourValues(sol.EntranceSizes()).c_str(), FourValues(sol.EntranceCentre()).c_str())
                     .c_str(),
                 1);
  graph->SetNote(Format("SOLENOID: L1=%.3fm L2=%.3fm Coil=%.3fm Eff.R=%.2fm B0=%.3fT  EdgeCorrect=\"%s\"  "
                        "Direction=\"%c\"     GlobalMatrix=\"%s\"",
                        sol.firstHalf, sol.secondHalf, sol.coilLength, sol.effectiveRadius, b0,
                        YesNo(sol.useSoftCorrections), sol.direction == 1 ? '+' : '-', YesNo(sol.useGlobalMatrix))
                     .c_str(),
                 2);
  graph->showMaximized();
  return graph;
}

}  // namespace zefa::ui
