/*
 * Computes production cross sections along lines of the chart of nuclides, one curve for each
 * region, fixed value and method, and turns the settings behind them into note texts.
 * BuildCrossSectionPlot stores the curves in that nesting order, and the summaries and the
 * comparison with the user file find their curves by index, so the order must hold. A single
 * builder fills the curves and gathers spans and chart cells in the shared result.
 * gAbortCalculation is the stop signal for the curve loops; after a stop the partly filled result
 * is returned without summaries or comparison.
 */
#include "commands/cross_section_plot.h"

#include <algorithm>

#include "beamline/matter_blocks.h"
#include "deexcitation/prefragment_excitation.h"
#include "engine/setting_descriptions.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/nucleus.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "plot/chart_axes.h"
#include "plot/plot_type_choice.h"
#include "reactions/production_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr double kSmallestCrossSection = 1e-50;
// The excitation method whose text describes the fusion-evaporation settings.
constexpr int kFusionSettingsTextMethod = 7;
constexpr const char* kUserFileLabel = "User CS file";

bool ComparesFragmentationMethods(const CrossSectionPlotRequest& request, int methodsPlotted) {
  return request.mechanism == kProjectileFragmentation && methodsPlotted > 1;
}

std::vector<int> FixedValues(const CrossSectionPlotRequest& request) {
  const AxisRange range{request.first, request.last, 0, request.parity};
  // The count sizes the buffer, with a negative count taken as 0, and the second resize trims it
  // to the number of values ListAxisValues reports.
  std::vector<int> values(std::max(AxisValueCount(range), 0));
  values.resize(ListAxisValues(range, values.data(), 1));
  return values;
}

// The grid of x with a nucleus on the line; two points when there is one x or none.
distribution CurveGrid(const CrossSectionPlotRequest& request, int fixed) {
  ChartAxes axes{request.fixedKind, request.axisKind, 0, 0};
  FindChartAxisRange(axes, fixed, request.existenceTest, false);
  const bool found = axes.upperBound > axes.lowerBound;
  const int first = found ? axes.lowerBound : 0;
  // The upper bound is exclusive. Bounds 10 and 15 give x 10 to 14 in 4 intervals; bounds 10 and
  // 11 hold one x, and the minimum of one interval widens the grid to 10 and 11.
  const int intervals = found ? std::max(axes.upperBound - 1 - first, 1) : 1;
  return distribution(first, first + intervals, intervals, "mb", "CS fit");
}

class CrossSectionCurveBuilder {
 public:
  CrossSectionCurveBuilder(const CrossSectionPlotRequest& request, const CSfile* userFile, CrossSectionPlotData& data)
      : request_(request), userFile_(userFile), data_(data) {}

  // False once the user stopped the plot.
  bool Build(CrossSectionCurve& curve, bool firstMethod, const CrossSectionModel& model) {
    const bool user = curve.method == request_.userMethod;
    if (user) curve.errors.assign(curve.values.GetN() + 1, 0.0);
    for (int j = 0; j <= curve.values.GetN(); ++j) {
      const int x = static_cast<int>(curve.values.GetXmin()) + j;
      const int code = NucleusCodeFromAxes(request_.fixedKind, request_.axisKind, curve.fixed, x);
      if (code == kAbsent) continue;
      Celement nucleus;
      nucleus.SetFromZNCode(code);
      double value = kAbsentValue;
      if (user) {
        value = userFile_->FindCrossSection(nucleus, request_.mechanism);
        const double error = userFile_->FindError(nucleus, request_.mechanism);
        // An error without a value, or a value without an error, leaves 0 here.
        if (value != kAbsentValue && error != kAbsentValue) curve.errors[j] = error;
      } else {
        value = ModelValue(nucleus, curve.method, model);
      }
      // Negative results other than kAbsentValue also fall below the limit and are stored as 0.
      if (value != kAbsentValue && value < kSmallestCrossSection) value = 0;
      if (value != kAbsentValue) curve.values.PutValue(j, value);
      if (value > 0) Keep(curve.fixed, x, value, firstMethod);
      if (EscapePressed()) gAbortCalculation = 1;
      if (gAbortCalculation) return false;
    }
    return true;
  }

 private:
  double ModelValue(const Celement& nucleus, int method, const CrossSectionModel& model) {
    const bool dropsInterruption = ComparesFragmentationMethods(request_, data_.methodsPlotted) &&
                                   method == kAbrasionAblation;
    // abrasionAblationOff_ lives as long as the builder, so once set it skips this method's
    // remaining points in later curves too. Points computed before stay in their curves.
    if (dropsInterruption && abrasionAblationOff_) return kAbsentValue;
    const double value = model(nucleus, method);
    // Build tests the flag right after this call, so clearing it here is what lets the other
    // methods go on. The value of the interrupted run is discarded.
    if (dropsInterruption && gAbortCalculation) {
      abrasionAblationOff_ = true;
      gAbortCalculation = 0;
      return kAbsentValue;
    }
    return value;
  }

  // Called for positive values only, which lets the spans serve as limits of the drawn axes. Cells
  // come from the first method so that compared methods do not put several values into the same
  // cell.
  void Keep(int fixed, int x, double value, bool firstMethod) {
    data_.crossSection.Take(value);
    data_.x.Take(x);
    if (request_.chart && firstMethod) data_.cells.push_back({double(fixed), double(x), value});
  }

  const CrossSectionPlotRequest& request_;
  const CSfile* userFile_;
  CrossSectionPlotData& data_;
  // AAShow of 0 turns the method off from the start, but this counts only in a comparison of
  // fragmentation methods; chosen alone, the method is computed.
  bool abrasionAblationOff_ = gOptions->AAShow == 0;
};

// The label of a compared method's curve: the user file, the region's model
// (fission mechanisms) or the method.
std::string ComparedMethodLabel(const CrossSectionPlotRequest& request, const CrossSectionRegion& region, int method) {
  if (method == request.userMethod || request.regions.empty())
    return CrossSectionMethodLabel(request.mechanism, method, request.userMethod);
  return region.title;
}

// Per region and method: the sum of each line's curve (types 6..8) or its
// mean over the fixed value (type 5), over the fixed values.
void BuildSummaries(const CrossSectionPlotRequest& request, const std::vector<CrossSectionRegion>& regions,
                    const std::vector<int>& values, CrossSectionPlotData& data) {
  if (values.empty()) return;
  const int step = request.parity > 0 ? 2 : 1;
  // Fixed values lie step apart. Values 20, 22, 24 and 26 give 6 / 2 = 3 intervals and four
  // points, matching the index v; a single value 20 is widened to 20 to 22 so that one interval
  // remains.
  const int intervals = std::max(values.back() - values.front(), step);
  const int methods = data.methodsPlotted;
  double largest = 0;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (int m = 0; m < methods; ++m) {
      const int method = data.curves[r * values.size() * methods + m].method;
      std::string label = ComparedMethodLabel(request, regions[r], method);
      if (regions.size() > 1 && method != request.userMethod) label = "AF " + regions[r].name;
      CrossSectionCurve summary{
          values.front(), method,
          distribution(values.front(), values.front() + intervals, intervals / step, "mb", "CS2 fit"), {}, label, 1};
      for (std::size_t v = 0; v < values.size(); ++v) {
        // Curves are stored by region, then value, then method. With 2 regions, 3 values and 2
        // methods, the last curve has index (1 * 3 + 2) * 2 + 1 = 11.
        CrossSectionCurve& curve = data.curves[(r * values.size() + v) * methods + m];
        const double value =
            request.fixedKind == kPlotMeanNoverZ ? curve.values.Mean() / values[v] : curve.values.Sum();
        summary.values.PutValue(static_cast<int>(v), value);
        if (value > 0) data.summaryValue.Take(value);
        largest = std::max(largest, value);
      }
      summary.weight = largest > 0 ? 1 : 0;
      data.summaries.push_back(std::move(summary));
    }
  }
}

// Valid only for a plot of all methods, where userMethod is also the index of the user curve for
// the first region and first fixed value. The sums over curve points therefore cover just that one
// line, while the entry loop covers the file's positive entries for the mechanism.
void CompareWithUserFile(const CrossSectionPlotRequest& request, const CrossSectionModel& model,
                         const CSfile& userFile, CrossSectionPlotData& data) {
  const CrossSectionCurve& first = data.curves.front();
  const CrossSectionCurve& user = data.curves[request.userMethod];
  for (int j = 0; j <= std::min(first.values.GetN(), user.values.GetN()); ++j) {
    // Line curves were scaled to their maximum, so the weight restores mb: 0.5 in a curve of
    // weight 20 is 10 mb. Unscaled curves have weight 1.
    const double c = first.values.GetValue(j) * first.weight;
    const double f = user.values.GetValue(j) * user.weight;
    if (c > 0 && f > 0) data.curvePoints.Add(c, f);
  }
  for (int i = 0; userFile.Entry(i) != nullptr; ++i) {
    const double f = userFile.GetCrossSection(i);
    if (userFile.GetMechanism(i) != request.mechanism || f <= 0) continue;
    Celement nucleus;
    nucleus.SetFromZNCode(userFile.GetZ(i) * 1000 + userFile.GetN(i));
    const double c = model(nucleus, kAbrasionAblation);
    if (c > 0) data.entries.Add(c, f);
  }
  data.compared = data.entries.count > 0;
}

std::string MethodNote(const CrossSectionPlotRequest& request, int method) {
  if (method == request.userMethod) return std::string("Method: ") + kUserFileLabel;
  if (request.mechanism == kFusionResidue) return gFusionEvaporationModelName;
  return "Method: " + FragmentationMethodLabel(method);
}

// The comment of the user file without its "!" and after its first line.
std::string FileCommentLine(const CSfile& userFile) {
  std::string comment = userFile.GetComment();
  if (!comment.empty() && comment.front() == '!') comment.erase(0, 1);
  return comment.substr(0, comment.find_first_of("\r\n"));
}

}  // namespace

std::string FragmentationMethodLabel(int method) {
  if (method == kAbrasionAblation && !gAbrasionAblationModelName.empty()) return gAbrasionAblationModelName;
  return kFragmentationMethodLabels[std::clamp(method, 0, int(kFragmentationMethodLabels.size()) - 1)];
}

std::string CrossSectionMethodLabel(int mechanism, int method, int userMethod) {
  // Tested first because a fusion-residue plot can carry a user curve too. A userMethod of -1
  // matches no list entry.
  if (method == userMethod) return kUserFileLabel;
  if (mechanism == kFusionResidue) return gFusionEvaporationModelName;
  return FragmentationMethodLabel(method);
}

CrossSectionPlotData BuildCrossSectionPlot(const CrossSectionPlotRequest& request, const CrossSectionModel& model,
                                           const CSfile* userFile, const PropertyProgress& progress) {
  CrossSectionPlotData data;
  const bool all = request.method == request.methods;
  data.methodsPlotted = all ? request.methods : 1;
  // The user file's curve only among the methods plotted.
  CrossSectionPlotRequest effective = request;
  const bool userPlotted = userFile != nullptr && request.userMethod >= 0 &&
                           (all ? request.userMethod < request.methods : request.method == request.userMethod);
  // With -1 no curve takes the builder's user branch, which would dereference a null userFile.
  if (!userPlotted) effective.userMethod = -1;
  const std::vector<int> values = FixedValues(effective);
  const std::vector<CrossSectionRegion> regions =
      request.regions.empty() ? std::vector<CrossSectionRegion>{{"", "", model}} : request.regions;
  const std::size_t count = regions.size() * values.size() * data.methodsPlotted;
  // A stop left over from an earlier calculation would otherwise end this one at its first point.
  gAbortCalculation = 0;
  CrossSectionCurveBuilder builder(effective, userFile, data);
  for (const CrossSectionRegion& region : regions) {
    for (std::size_t v = 0; v < values.size() && !data.aborted; ++v) {
      for (int m = 0; m < data.methodsPlotted && !data.aborted; ++m) {
        if (progress) progress(static_cast<int>(data.curves.size() * 100 / count));
        const int method = all ? m : request.method;
        std::string label = all ? ComparedMethodLabel(effective, region, method)
                                : Format("%s=%d", gChartAxisSymbols[request.fixedKind], values[v]);
        if (regions.size() > 1) label += " " + region.name;
        // The reference stays valid while Build runs because nothing is appended to curves until
        // the next pass.
        CrossSectionCurve& curve = data.curves.emplace_back(
            CrossSectionCurve{values[v], method, CurveGrid(effective, values[v]), {}, label, 1});
        data.aborted = !builder.Build(curve, m == 0, region.model);
        // Types above kLastLinePlotType keep their mb values, since BuildSummaries adds them up
        // without looking at the weight.
        if (request.fixedKind <= kLastLinePlotType) curve.weight = curve.values.NormalizeToMax(true);
      }
    }
  }
  if (data.aborted) return data;
  if (request.fixedKind > kLastLinePlotType) BuildSummaries(effective, regions, values, data);
  // The comparison needs the curves of all methods and a model ahead of the user file, hence the
  // index above 0.
  if (all && effective.userMethod > 0 && request.mechanism <= kAbrasionFissionHigh)
    CompareWithUserFile(effective, regions.back().model, *userFile, data);  // the weighted average when listed
  return data;
}

std::array<std::string, 3> CrossSectionNotes(const CrossSectionPlotRequest& request, CSfile* userFile) {
  std::array<std::string, 3> notes;
  const bool all = request.method == request.methods;
  const bool user = !all && request.method == request.userMethod && userFile != nullptr;
  if (gProjectile != nullptr) notes[0] = gProjectile->GetText(1) + " + ";
  if (const auto target = TargetNucleus()) notes[0] += target->GetText(0);
  notes[0] += " -> " + ChartLineNote(request);
  // Entry 0 puts its method on the first line, because for projectile fragmentation the second is
  // filled with the excitation settings below.
  if (!all && request.method == 0) notes[0] += "   " + MethodNote(request, 0);
  if (request.mechanism == kProjectileFragmentation && gOptions->CrossSectionMethod == kAbrasionAblation &&
      gOptions->AAFast != 0)
    notes[0] += " (AA fast)";

  if (!all && request.method != 0) notes[1] = MethodNote(request, request.method);
  if (user && !userFile->GetFilePath(false).empty())
    notes[1] += Format(" - \"%s\"", userFile->GetFilePath(false).c_str());
  if (user) notes[2] = FileCommentLine(*userFile);
  if (all || request.method == 0) {
    if (request.mechanism == kProjectileFragmentation)
      notes[1] = ExcitationMethodText(gExcitationModelOptions.method, &gPrefragmentSettings,
                                      gFireballSettings.thermalization != 0,
                                      gExcitationModelOptions.limitTemperature != 0);
    notes[2] = ExcitationMethodText(kFusionSettingsTextMethod, nullptr, false, false);
  }
  return notes;
}

}  // namespace zefa
