// The curve setters of a plot.
#include <cstdio>
#include <cstring>

#include "beamline/calc_block.h"
#include "foundation/calculated_fragment.h"
#include "engine/result_filters.h"
#include "plot/fragment_texts.h"
#include "plot/my_plot.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

// The caller's curves: on a uniform grid or with their own x values.
struct TMyPlot::CurveSource {
  // Callers fill one of the two arrays and leave the other null; a null grid selects points.
  distribution* const* grid = nullptr;
  distribution2* const* points = nullptr;
  const distribution* At(int i) const { return grid ? grid[i] : points[i]; }
  // Dereferences entry i, so At(i) has to be checked for null first, as TakeCurves does. Either
  // kind ends up as a distribution2, the type a PlotCurve holds.
  std::unique_ptr<distribution2> Copy(int i) const {
    return grid ? std::make_unique<distribution2>(*grid[i]) : std::make_unique<distribution2>(*points[i]);
  }
};

namespace {

// The name of the setting curve's source.
constexpr const char* kSettingCurveName = "Reglage";

constexpr int kLinearSum = 2;         // SumWeighted: linear interpolation
constexpr int kMultiplyByWeight = 1;  // SumWeighted: each part times its weight

// A fragment's name in a plot: its text with the mechanism mark and, when the
// result column is one of the calculation's and the transmission positive,
// the transmission (in percent for a percentage column).
std::string FragmentCurveName(const Ccalc& fragment, int column, double transmission) {
  const ProgramOptions& options = *gOptions;
  const int style = options.ChargeStateMode;
  // Style 0 gives mode 10 and style 1 gives 14, but style 1 falls back to 10 when PlotChargeStates
  // is 2.
  const int mode = style == 1 && options.PlotChargeStates == 2 ? 10 : style * 4 + 10;
  std::string name = fragment.GetText(mode, false, FragmentMechanismMark(fragment, false));
  // A column of -1 or a transmission of 0 leaves the bare name. A transmission of 0.253 adds
  // ":25.3%" for a percentage column and ":0.3" for another.
  if (gCalcBlock && column >= 0 && column < gCalcBlock->Count() && transmission > 0) {
    char text[40];
    if (gCalcBlock->Column(column).percent) {
      std::snprintf(text, sizeof text, ":%.1f%%", transmission * 100);
    } else {
      std::snprintf(text, sizeof text, ":%.1f", transmission);
    }
    name += text;
  }
  return name;
}

// Gives 0 for a column outside the fragment's results, so a column of -1 is accepted;
// FragmentCurveName then adds no number.
double ResultAt(const Ccalc& fragment, int column) {
  return column >= 0 && column < fragment.GetResultCount() ? fragment.GetResult(column) : 0;
}

}  // namespace

// Replaces the content by one curve for each group that GroupResults forms. The curves, weights
// and fragments run in parallel over count; null curves are skipped, and a group left without
// parts gets no curve.
void TMyPlot::SetFragmentCurves(int count, distribution* const* curves,
                                std::span<const std::unique_ptr<Ccalc>> fragments, int transmissionBlock,
                                const double* weights, int legendMode, bool colours, int drawMethod, bool symbols) {
  if (Count() > 0) ClearContent();
  SetCurveOptions(legendMode, colours, drawMethod, symbols);
  mode_ = kPlotFragmentCurves;
  std::vector<ResultGroup> groups(static_cast<std::size_t>(std::max(count, 0)));
  const int groupCount = GroupResults(count, fragments, groups);
  for (int g = 0; g < groupCount; ++g) {
    std::vector<const distribution*> parts;
    std::vector<double> partWeights;
    double weighted = 0;
    double weightSum = 0;
    for (int j = 0; j < count; ++j) {
      if (groups[j].group != g || !curves[j]) continue;
      parts.push_back(curves[j]);
      partWeights.push_back(weights[j]);
      // Each part counts in the mean transmission by its weighted area, so a faint part shifts it
      // little. Areas of 3 and 1 with results 0.2 and 0.6 give (0.6 + 0.6) / 4 = 0.3.
      const double w = weights[j] * curves[j]->IntegralSimpson();
      weighted += w * ResultAt(*fragments[j], transmissionBlock);
      weightSum += w;
    }
    if (parts.empty()) continue;
    const int first = groups[g].first;
    PlotCurve curve;
    double transmission = ResultAt(*fragments[first], transmissionBlock);
    if (parts.size() == 1) {
      curve.curve = std::make_unique<distribution2>(*parts[0]);
      // A lone curve carries its weight beside it, while a merged curve has the weights worked
      // into its sum and so leaves curve.weight untouched.
      curve.weight = partWeights[0];
    } else {
      distribution sum(*parts[0]);
      sum.SumWeighted(static_cast<int>(parts.size()), parts.data(), kLinearSum, false, partWeights.data(),
                      kMultiplyByWeight);
      transmission = weightSum > 0 ? weighted / weightSum : 0;
      const double largest = sum.MaxValue();
      // The factor is relative to the home maximum, with a tenth of headroom: a sum reaching 150
      // over a home maximum of 100 passes 1.65. The test for a positive maximum also prevents a
      // division by zero.
      if (homeY_.high > 0 && largest > homeY_.high) ScaleYMax(largest / homeY_.high * 1.1);
      curve.curve = std::make_unique<distribution2>(sum);
    }
    curve.setting = fragments[first]->IsSetting();
    // The group number, not the position in curves_, picks the colour, so a skipped group leaves a
    // gap.
    curve.colourIndex = g;
    curve.name = FragmentCurveName(*fragments[first], transmissionBlock, transmission);
    char ownName[20];
    std::snprintf(ownName, sizeof ownName, "%02d plot0", g);
    curve.curve->SetName(ownName);
    curves_.push_back(std::move(curve));
  }
}

void TMyPlot::SetCurveOptions(int legendMode, bool colours, int drawMethod, bool symbols) {
  legendMode_ = legendMode;
  colours_ = colours;
  drawMethod_ = drawMethod;
  symbols_ = symbols;
}

// Appends copies, so the caller keeps its own curves. The names may be null, the weights may not.
// Weights 1, 0, 2 on an empty plot give the colours 0 and 2, and the next call starts at 3.
void TMyPlot::TakeCurves(int count, const CurveSource& source, const char* const* names, const double* weights) {
  // A curve keeps its colour when others before it are left out.
  const int firstColour = curves_.empty() ? 0 : curves_.back().colourIndex + 1;
  for (int i = 0; i < count; ++i) {
    const distribution* from = source.At(i);
    // Written as a negation so that a NaN weight is dropped too.
    if (!(weights[i] > 0) || !from) continue;
    PlotCurve curve;
    curve.curve = source.Copy(i);
    curve.setting = from->NameText() && std::strcmp(from->NameText(), kSettingCurveName) == 0;
    char ownName[20] = "02 plot1";
    // The size is read before the curve is added, so the first one on an empty plot is "00 plot1".
    // Curves with their own x values share the fixed name.
    if (source.grid) std::snprintf(ownName, sizeof ownName, "%02d plot1", static_cast<int>(curves_.size()));
    curve.curve->SetName(ownName);
    curve.weight = weights[i];
    // A single blank stands for no name; WriteCurvesText turns it into "Y" in its point-by-point
    // table.
    curve.name = names && names[i] ? names[i] : " ";
    curve.colourIndex = firstColour + i;
    curves_.push_back(std::move(curve));
  }
}

void TMyPlot::SetCurves(int count, distribution* const* curves, const char* const* names, const double* weights,
                        int legendMode, bool colours, int drawMethod, bool symbols) {
  if (Count() > 0) ClearContent();
  SetCurveOptions(legendMode, colours, drawMethod, symbols);
  mode_ = kPlotGridCurves;
  TakeCurves(count, CurveSource{curves, nullptr}, names, weights);
}

void TMyPlot::SetCurvesFromDistributions(int count, distribution2* const* curves, const char* const* names,
                                         const double* weights, int legendMode, bool colours, int drawMethod,
                                         bool symbols) {
  if (Count() > 0) ClearContent();
  SetCurveOptions(legendMode, colours, drawMethod, symbols);
  // WriteCurvesText passes this mode on to its samplers as a flag, so it has to match the kind of
  // source.
  mode_ = kPlotPointCurves;
  TakeCurves(count, CurveSource{nullptr, curves}, names, weights);
}

void TMyPlot::SetSingleCurve(const distribution2& curve, const char* name, int legendMode, bool colours,
                             int drawMethod, bool symbols) {
  if (Count() > 0) ClearContent();
  SetCurveOptions(legendMode, colours, drawMethod, symbols);
  mode_ = kPlotPointCurves;
  PlotCurve copy;
  copy.curve = std::make_unique<distribution2>(curve);
  copy.curve->SetName("02 plot1");
  // Marked as the setting curve whatever its name, unlike TakeCurves, which compares the name of
  // the source.
  copy.setting = true;
  copy.name = name ? name : " ";
  curves_.push_back(std::move(copy));
}

// Neither clears the plot nor sets its mode or options, so the new curves join those present and
// take the colours after the last one.
void TMyPlot::AddCurves(int count, distribution* const* curves, const char* const* names, const double* weights) {
  TakeCurves(count, CurveSource{curves, nullptr}, names, weights);
}

void TMyPlot::AddCurvesWithX(int count, distribution2* const* curves, const char* const* names,
                             const double* weights) {
  TakeCurves(count, CurveSource{nullptr, curves}, names, weights);
}

void TMyPlot::CopyCurvesFrom(const TMyPlot& other) {
  if (Count() > 0) ClearContent();
  SetCurveOptions(other.legendMode_, other.colours_, other.drawMethod_, other.symbols_);
  mode_ = other.mode_;
  for (const PlotCurve& from : other.curves_) {
    PlotCurve curve;
    curve.curve = std::make_unique<distribution2>(*from.curve);
    curve.weight = from.weight;
    curve.setting = from.setting;
    curve.visible = from.visible;
    curve.name = from.name;
    curve.colourIndex = from.colourIndex;
    curves_.push_back(std::move(curve));
  }
}

namespace {

// Error curves are attached only with a positive largest value.
bool UsableErrors(const distribution* errors) {
  // The maximum is asked of a temporary copy, which leaves the caller's object untouched.
  return errors && distribution(*errors).MaxValue() > 0;
}

void Attach(std::unique_ptr<distribution>& slot, const distribution& errors) {
  if (slot) {
    *slot = errors;
  } else {
    slot = std::make_unique<distribution>(errors);
  }
}

}  // namespace

// Curves are addressed by their position in curves_, so they have to be set first. An index out of
// range, a null pointer or errors without a positive value change nothing, and errors attached
// earlier stay.
void TMyPlot::SetCurveSecondary(int i, const distribution* errors) {
  if (i < 0 || i >= static_cast<int>(curves_.size()) || !UsableErrors(errors)) return;
  Attach(curves_[i].yErrors, *errors);
}

void TMyPlot::SetCurveXErrors(int i, const distribution* errors) {
  if (i < 0 || i >= static_cast<int>(curves_.size()) || !UsableErrors(errors)) return;
  Attach(curves_[i].xErrors, *errors);
}

// A hidden curve keeps its position and colour; WriteCurvesText leaves it out through HasPoints.
void TMyPlot::SetCurveVisible(int i, bool visible) {
  if (i >= 0 && i < static_cast<int>(curves_.size())) curves_[i].visible = visible;
}

}  // namespace zefa
