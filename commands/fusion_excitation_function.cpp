/*
 * Turns a request and two model callbacks into plot-ready curves and the text of the result file.
 * BuildExcitationFunction walks the energy grid once: at each energy it asks reactionAt for the
 * four fusion cross sections, then, while de-excitation is still switched on, passes the resulting
 * excitation and formation cross section to deexcite. The global gAbortCalculation is shared with
 * those callbacks and decides when the costly runs end, while the cheap fusion curves go on to the
 * last energy. The collected rows are later formatted by ExcitationFunctionFileText.
 */
#include "commands/fusion_excitation_function.h"

#include <algorithm>
#include <cmath>

#include "foundation/escape_poll.h"
#include "foundation/text_format.h"
#include "numerics/growing_grid.h"

namespace zefa {
namespace {

// Values at or below this do not lower the shown minimum, so the zeros of a closed channel leave
// the range alone.
constexpr double kSmallestShownValue = 1e-20;
// The residue runs stop once the residue is this far below its largest value.
constexpr double kResidueStopRatio = 1e5;
constexpr double kOneBarn = 1000;  // mb

// Both label sets follow the order of the first four curve indices, because they are copied by
// position.
constexpr std::array<const char*, 4> kFusionLabels = {"Fusion - Bass(classic)", "Fusion - QuantMechan", "Total - Bass",
                                                      "Total - Kox"};
constexpr std::array<const char*, 4> kCaptureLabels = {"Capture - Fus.Bass(classic)", "Capture - Fus.QuantMechan",
                                                       "Compound formation", "Total - Kox"};

}  // namespace

std::array<std::string, kExcitationCurveCount> ExcitationCurveLabels(const ExcitationFunctionRequest& request) {
  std::array<std::string, kExcitationCurveCount> labels;
  const auto& fusion = request.capture ? kCaptureLabels : kFusionLabels;
  std::copy(fusion.begin(), fusion.end(), labels.begin());
  const std::string norm = request.oneBarn ? " -> norm" : "";
  labels[kResidueCurve] = request.residueText + norm;
  labels[kFirstChanceFissionCurve] = (request.capture ? "Comp.-Fission" : "Fusion-Fission") + norm;
  labels[kBreakupCurve] = (request.capture ? "Comp.-Breakup" : "Fusion-Breakup") + norm;
  return labels;
}

// A count below 1 is raised to 1, so the grid has at least its two end energies and the last index
// is never 0.
std::vector<double> ExcitationEnergyGrid(double lower, double upper, int points) {
  std::vector<double> grid(std::max(points, 1) + 1);
  MakeGrowingGrid(grid.data(), static_cast<int>(grid.size()), upper, lower, false);
  return grid;
}

// Scales the mean time per finished energy by the energies left. With points = 32, i = 16 and 60 s
// elapsed, the factor is 2 and (32 + 1 - 16 + 1) * 60 / 16 * 2 = 135 s, shown as 00:02:15. Nothing
// can be estimated before the first energy is done, hence the empty text.
std::string ExcitationRemainingText(int i, int points, double elapsedSeconds) {
  if (i <= 0 || points <= 0) return "";
  // The first energies are the slow ones: the factor falls from 3 at the start to 1 at the end.
  const double factor = 3.0 - 2.0 * i / points;
  const long remaining = std::lround((points + 1 - i + 1) * elapsedSeconds / i * factor);
  return Format("it remains %02ld:%02ld:%02ld", remaining / 3600, remaining / 60 % 60, remaining % 60);
}

ExcitationFunctionData BuildExcitationFunction(const ExcitationFunctionRequest& request,
                                               const ExcitationFunctionModel& model,
                                               const std::function<void(int index)>& progress) {
  ExcitationFunctionData data;
  const std::vector<double> grid = ExcitationEnergyGrid(request.lower, request.upper, request.points);
  const int last = static_cast<int>(grid.size()) - 1;
  data.labels = ExcitationCurveLabels(request);
  for (int c = 0; c < kExcitationCurveCount; ++c) data.curves.emplace_back(grid.front(), grid.back(), last, "mb", "CS");
  // A zero weight marks a channel that was not asked for; its curve is still filled, but it is
  // kept out of the value range below.
  data.weights = {1,
                  1,
                  1,
                  1,
                  request.residual ? 1.0 : 0.0,
                  request.fissionChannels ? 1.0 : 0.0,
                  request.fissionChannels ? 1.0 : 0.0};
  // Once this turns false it stays false, so the channels of the later energies are zero.
  bool deexcitation = request.residual || request.fissionChannels;
  double largestResidue = 0;
  for (int i = 0; i <= last; ++i) {
    if (progress) progress(i);
    const double E = grid[i];
    const FusionEnergyPoint point = model.reactionAt(E);
    if (EscapePressed()) gAbortCalculation = 1;
    // The flag may come from the key just polled or from a run interrupted at the previous energy.
    // Clearing it lets the remaining fusion points be calculated normally.
    if (gAbortCalculation) {
      deexcitation = false;
      gAbortCalculation = 0;
    }
    for (int c = 0; c < 4; ++c) {
      data.curves[c].PutPoint(i, E, point.fusion[c]);
      data.values.high = std::max(data.values.high, point.fusion[c]);
      if (point.fusion[c] > kSmallestShownValue) data.values.low = std::min(data.values.low, point.fusion[c]);
    }
    // With the one-barn flag the run is normalised to 1000 mb whatever the model's formation is,
    // so even an energy with zero formation gets a run.
    const double formation = request.oneBarn ? kOneBarn : point.formation;
    DeexcitationChannels channels;
    if (deexcitation && formation > 0) {
      channels = model.deexcite(point.excitation, formation);
      ++data.deexcitationRuns;
      if (gAbortCalculation) channels = {};  // an interrupted run counts for nothing
    }
    const double residue = channels.residue;
    // With a largest residue of 20 mb, a residue of 1e-4 mb gives 1e-4 * 1e5 = 10 < 20 and ends
    // the runs. Leading zeros below the threshold do not, since the largest value is then still 0.
    // Shown fission channels keep the runs going because they can matter where the residue has
    // vanished.
    if (residue <= largestResidue && largestResidue > 0 && residue * kResidueStopRatio < largestResidue &&
        !request.fissionChannels)
      deexcitation = false;
    largestResidue = std::max(largestResidue, residue);
    // Fission and break-up are capped at the formation cross section they come from; the residue
    // is taken as it is.
    const std::array<double, 3> values = {residue, std::min(channels.firstChanceFission, formation),
                                          std::min(channels.breakup, formation)};
    for (int c = 0; c < 3; ++c) {
      data.curves[kResidueCurve + c].PutPoint(i, E, values[c]);
      if (data.weights[kResidueCurve + c] > 0) {
        data.values.high = std::max(data.values.high, values[c]);
        if (values[c] > kSmallestShownValue) data.values.low = std::min(data.values.low, values[c]);
      }
    }
    // A row is added at every energy, with residue 0 where no run was made, so the file has as
    // many rows as the grid has energies.
    data.fileRows.push_back({point.beamPerNucleon, residue});
  }
  for (distribution2& curve : data.curves) curve.UpdateRange();
  // Leaves one percent of headroom above the highest point.
  data.values.high *= 1.01;
  return data;
}

std::string ExcitationFunctionFileText(const ExcitationFileHeader& header,
                                       const std::vector<std::array<double, 2>>& rows) {
  std::string text = Format("! beam: %s\n", header.beam.c_str());
  text += Format("! target: %d%s\n", header.targetA, header.material.c_str());
  text += "! reaction: FusionResidual\n";
  text += Format("! fragment: %s\n", header.fragment.c_str());
  text += Format("! N=%d\n", static_cast<int>(rows.size()));
  text += Format("! Low=%.3f\n", header.lowPerNucleon);
  text += Format("! High=%.3f\n", header.highPerNucleon);
  for (const auto& row : rows) text += Format("%.3f %.3g\n", row[0], row[1]);
  return text;
}

}  // namespace zefa
