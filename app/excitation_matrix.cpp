/*
 * Scans a grid of mean excitation energy and sigma and maps how well the model's cross sections
 * match the data at each point. RunExcitationSigmaMatrix lets the settings be edited, opens two
 * log files, then for each point sets the model, recomputes it, has ComputeCrossSectionFit fill a
 * chi2_box and turns that into weighted criteria. Grid holds the values and extrema that the logs
 * and OpenMaps use. The model's energy and width are put back after the scan, and an abort ends it
 * without maps.
 */
#include "app/excitation_matrix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/cross_section_fit.h"
#include "plot/chart_axes.h"
#include "foundation/calculation_hold.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/paths.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "numerics/extrema_tracker.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "platform/ui/wait.h"
#include "plot/plot_content.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"

namespace zefa {
namespace {

constexpr int kPointWaitMs = 200;
// These names, kPlotNames and the array filled by Criteria share one index, so their order must
// change together.
constexpr const char* kCriterionNames[kExcitationCriterionCount] = {"Chi2 L", "LD   L", "Chi2 T", "LD   T",
                                                                    "comb T"};
constexpr const char* kPlotNames[kExcitationCriterionCount] = {"Chi2 Local", "LogDif local", "Chi2 Total",
                                                               "LogDif Total", "Combined"};
constexpr const char* kAxisNames[kAxisKindCount] = {"Z", "A", "N", "N-Z", "N-2Z"};

// unique_ptr does not call its deleter on null, so a failed fopen needs no test here.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Chi-square term ln(normalizer x sum + 1); false for a non-positive sum.
bool LogTerm(double sum, double normalizer, double& term) {
  if (sum <= 0) return false;
  // The added 1 keeps the term above zero for small sums: a sum of 0.5 with normalizer 1 gives ln
  // 1.5, about 0.41, where ln 0.5 would be negative.
  term = std::log(normalizer * sum + 1);
  return true;
}

// The criteria of the box; false for an invalid point.
bool Criteria(const chi2_box& box, const DataFitSettings& s, double criteria[], double& localTerm,
              double& totalTerm) {
  // With divide set, the sum is averaged over its points: chi2 20 over 4 points gives ln(5 + 1),
  // about 1.79, against ln 21, about 3.04, without it. The max keeps an empty box from dividing by
  // zero.
  const double localNorm = s.divide != 0 ? 1.0 / std::max(box.count, 1) : 1.0;
  const double totalNorm = s.divide != 0 ? 1.0 / std::max(box.almostCount, 1) : 1.0;
  if (!LogTerm(box.chi2, localNorm, localTerm) || !LogTerm(box.almostChi2, totalNorm, totalTerm)) return false;
  criteria[0] = s.weights[0] * localTerm;
  criteria[1] = s.weights[1] * box.lod;
  criteria[2] = s.weights[2] * totalTerm;
  criteria[3] = s.weights[3] * box.almostLod;
  // Adds terms that already carry their weights, so a criterion of weight 0 does not count here.
  criteria[4] = criteria[0] + criteria[1] + criteria[2] + criteria[3];
  return true;
}

// done is a divisor and must be above 0, which is why the caller shows no estimate at the first
// point.
std::string RemainingText(int total, int done, double elapsedSeconds) {
  const long remaining = static_cast<long>((total - done + 1) * elapsedSeconds / done);
  return Format("it remains %02ld:%02ld:%02ld", remaining / 3600, remaining % 3600 / 60, remaining % 60);
}

// Values of all points, in flat arrays with sigma running fastest. The counts and steps must stay
// declared before the arrays, since members are initialized in declaration order and the arrays
// are sized from them. The half widths are half a step, so neighbouring cells touch.
struct Grid {
  int nE = 1, nS = 1;
  double dE = 1, dS = 1;
  std::vector<double> E, S, halfE, halfS;
  std::vector<double> criteria[kExcitationCriterionCount];
  ExtremaTracker trackers[kExcitationCriterionCount];

  explicit Grid(const DataFitSettings& s)
      : nE(std::max(s.energyPoints, 1)),
        nS(std::max(s.sigmaPoints, 1)),
        dE(GridStep(s.energyMin, s.energyMax, s.energyPoints)),
        dS(GridStep(s.sigmaMin, s.sigmaMax, s.sigmaPoints)),
        E(nE * nS), S(nE * nS), halfE(nE * nS, dE / 2), halfS(nE * nS, dS / 2) {
    // Points that are never reached or have no valid criteria keep this mark.
    for (auto& values : criteria) values.assign(nE * nS, kAbsentValue);
  }
};

void OpenMaps(QWidget* parent, const Grid& grid, const DataFitSettings& s, const CrossSectionFitLine& line,
              ExcitationFitModel& model, std::vector<TGraph*>& maps) {
  const int n = grid.nE * grid.nS;
  const std::string reaction = "ABRASION-ABLATION   -   " + model.ReactionText();
  // A kind outside the table gives an empty name instead of reading past the array.
  const std::string axis = line.firstKind >= 0 && line.firstKind < kAxisKindCount ? kAxisNames[line.firstKind] : "";
  const std::string local =
      Format("Local \"%s=%d\"     Weights: %.2f  %.2f  %.2f  %.2f       Correction: %s", axis.c_str(), line.value,
             s.weights[0], s.weights[1], s.weights[2], s.weights[3], s.divide != 0 ? "Yes" : "No");
  const std::string method = model.MethodText();
  for (int k = 0; k < kExcitationCriterionCount; ++k) {
    auto* graph = new TGraph(parent, kPlotChart, 0);
    graph->SetTitle(Format("Fit plot: %s", kPlotNames[k]).c_str());
    graph->StopProgress();
    graph->CreatePlots(1, false);
    TMyPlot& plot = graph->Plot(0);
    plot.SetUnit(" ");
    // The axes reach half a step beyond the bounds, so that the outermost cells, centred on the
    // bounds, are drawn whole.
    plot.SetLayout(0, 1000, 900, 0, 2, s.energyMin - grid.dE / 2, s.energyMax + grid.dE / 2,
                   s.sigmaMin - grid.dS / 2, s.sigmaMax + grid.dS / 2, false, true, false);
    plot.SetCells(n, grid.E.data(), grid.halfE.data(), grid.S.data(), grid.halfS.data(), grid.criteria[k].data(),
                  false, kPlotChart, nullptr, nullptr);
    plot.SetAxisTitles("<E*> (MeV)", "sigma (MeV)");
    graph->SetNote(reaction.c_str(), 0);
    graph->SetNote(local.c_str(), 1);
    graph->SetNote(method.c_str(), 2);
    // The markers point at the cell where this criterion is smallest, which is its best fit.
    plot.SetXMarker(grid.dE / 2, grid.trackers[k].minimumX);
    plot.SetYMarker(grid.dS / 2, grid.trackers[k].minimumY);
    graph->show();
    plot.ComputeColourScale();
    graph->Command(kCmSizeRectangles);
    maps.push_back(graph);
  }
}

}  // namespace

// The bounds are both grid points: 0 to 20 with 5 points gives a step of 5. A count below 2 gives
// the whole span. Equal or reversed bounds give 1, so the step, which also sets the cell width, is
// never zero or negative.
double GridStep(double low, double high, int count) {
  const double step = count >= 2 ? (high - low) / (count - 1) : high - low;
  return step < 1e-10 ? 1.0 : step;
}

// Returns the opened maps, or an empty list when the settings are not confirmed, a log file cannot
// be created or the scan is aborted.
std::vector<TGraph*> RunExcitationSigmaMatrix(QWidget* parent, const ExcitationMatrixInput& input) {
  std::vector<TGraph*> maps;
  // The log names follow the document before the settings are edited, and the paths are built only
  // afterwards, so a name changed during the edit counts.
  if (!input.documentPath.empty()) {
    const std::string name = ExtractFileName(input.documentPath, false);
    gDataFitLogFile = name + "_net.fit";
    gDataFitMinLogFile = name + "_min.fit";
  }
  DataFitSettings& s = gDataFitSettings;
  if (!input.editSettings || !input.editSettings(s)) return maps;
  std::string netPath = gDataFitLogFile, minPath = gDataFitMinLogFile;
  MakeAbsolutePath(netPath, gFitResultsFolder);
  MakeAbsolutePath(minPath, gFitResultsFolder);
  File net(std::fopen(netPath.c_str(), "wt+"));
  // The second file is not created when the first could not be.
  File minFile(net ? std::fopen(minPath.c_str(), "wt+") : nullptr);
  if (!net || !minFile) {
    User().MessageBox("Error of file creation!", "AA matrix fit", mb::kOk | mb::kIconError);
    return maps;
  }

  ExcitationFitModel& model = *input.model;
  CSfile& data = *input.data;
  // Kept because the scan overwrites both through SetExcitation.
  const double savedEnergy = model.MeanEnergy(), savedWidth = model.Width();
  const ScopedValue<int> showInPlots(data.showInPlots, 1);
  const ScopedValue<int> showChi2(data.showChi2, 1);
  Grid grid(s);
  const int total = grid.nE * grid.nS;
  bool aborted = false;
  {
    // The hold and the hidden plots last only for this block, so both have ended when OpenMaps
    // shows its windows.
    const CalculationHold hold;  // the model, the data and the line stay as they are
    const ScopedValue<bool> hidden(gHiddenPlots, true);
    chi2_box box;
    auto gauge = std::make_unique<TMyGauge>("Data Matrix Fit");
    gauge->Start();
    const auto start = std::chrono::steady_clock::now();
    std::fputs("N\tEnergy\tSigma\tNlocal\tNtotal\tChi2_Local\tLogDif_this\tCh2_Total\tLogDif_total\tCombine\n",
               net.get());
    int n = 0;
    for (int j = 0; j < grid.nS && !aborted; ++j) {
      for (int i = 0; i < grid.nE && !aborted; ++i) {
        // Energy runs fastest in the loops and the log, but sigma does in the arrays: with 3
        // energies and 2 sigmas, i = 2 and j = 1 give cell 5.
        const int p = i * grid.nS + j;
        if (n > 0) {
          const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          gauge = std::make_unique<TMyGauge>("Data Fit");
          gauge->SetText(RemainingText(total, n, elapsed));
          gauge->Start();
          gauge->SetValue(n * 100 / total);
        }
        ++n;
        ui::Wait(kPointWaitMs);
        const double E = s.energyMin + i * grid.dE, sigma = s.sigmaMin + j * grid.dS;
        model.SetExcitation(E, sigma);
        // The position is stored before the point can fail, so a cell without a value still has
        // its place in the map.
        grid.E[p] = E;
        grid.S[p] = sigma;
        // The flag is tested after each long step, so that a half-finished calculation never
        // reaches the criteria or the log. The break leaves the energy loop and aborted then ends
        // the sigma loop.
        if ((aborted = gAbortCalculation != 0)) break;
        model.Recompute();
        if ((aborted = gAbortCalculation != 0)) break;
        ComputeCrossSectionFit(box, data, input.mechanism, *input.line, model);
        if ((aborted = gAbortCalculation != 0)) break;
        double criteria[kExcitationCriterionCount], localTerm = 0, totalTerm = 0;
        // An invalid point gets no log row and does not enter the extrema, but n has counted it,
        // so the numbers in the log can have gaps.
        if (!Criteria(box, s, criteria, localTerm, totalTerm)) continue;
        for (int k = 0; k < kExcitationCriterionCount; ++k) {
          grid.criteria[k][p] = criteria[k];
          grid.trackers[k].Update(criteria[k], E, sigma, p);
        }
        std::fprintf(net.get(), "%d\t%.2f\t%.2f\t%d\t%d\t%8.4e\t%8.4e\t%8.4e\t%8.4e\t%8.4e\n", n, E, sigma, box.count,
                     box.almostCount, localTerm, box.lod, totalTerm, box.almostLod, criteria[4]);
      }
    }
    // Reached after an abort too, since the loops are left by break and not by return.
    model.SetExcitation(savedEnergy, savedWidth);
    net.reset();
    std::fputs("model\tminimum  \tEnergy\tSigma\tmaximum\tAbs.Delta\tRel.Delta\n", minFile.get());
    // Written after an abort as well, from the points done until then.
    for (int k = 0; k < kExcitationCriterionCount; ++k) {
      const ExtremaTracker& t = grid.trackers[k];
      std::fprintf(minFile.get(), "%s\t%8.3e\t%.2f\t%.2f\t%8.3e\t%8.3e\t%8.3e\n", kCriterionNames[k], t.minimum,
                   t.minimumX, t.minimumY, t.maximum, t.range, t.relativeRange);
    }
    minFile.reset();
    gauge->Finish();
  }
  if (!aborted) OpenMaps(parent, grid, s, *input.line, model, maps);
  // Cleared so that this abort does not stop the next calculation at its first test.
  gAbortCalculation = 0;
  return maps;
}

}  // namespace zefa
