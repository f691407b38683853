/*
 * Builds curves of production cross section against a systematics quantity, one curve for each
 * pair of fixed axis value and method. The request is expanded into lists of values and methods;
 * every nucleus along a line then gets its quantity and its cross section, and a point lacking
 * either is marked absent. The parallel vectors of the result share one index, so each curve needs
 * its entry in all of them. A global range mode is switched for the length of the run and has to
 * be set back at its end.
 */
#include "commands/systematics_cross_sections.h"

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
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/production_cross_section.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr double kSmallestCrossSection = 1e-50;  // mb
constexpr double kLowestDBEsnStart = 9.9;        // MeV
constexpr int kSeriesRangeMode = 2;
constexpr int kAskingRangeMode = 1;

bool UserFileListed() {
  // The user file counts as a method only while it is switched on in the options and holds at
  // least one fragmentation value.
  return gUserCrossSections && gOptions && gOptions->CrossSectionFitFile == 1 &&
         gUserCrossSections->Count(kProjectileFragmentation) > 0;
}

std::vector<int> PlottedMethods(int chosen) {
  const int count = SystematicsMethodCount();
  // A choice equal to the count stands for all methods. With five methods, 5 gives 0 to 4, while 7
  // is clamped to 4 and -1 to 0.
  if (chosen != count) return {std::clamp(chosen, 0, count - 1)};
  std::vector<int> all(count);
  for (int m = 0; m < count; ++m) all[m] = m;
  return all;
}

// The cross section (mb) of a method and, for the user file, its error.
double MethodCrossSection(int method, const Celement& fragment, double& error) {
  error = 0;
  if (method == kUserFileMethod) {
    const double value = gUserCrossSections->FindCrossSection(fragment, kProjectileFragmentation);
    error = gUserCrossSections->FindError(fragment, kProjectileFragmentation);
    return value;
  }
  // The calculated methods have no error of their own, so the caller gets the 0 set above.
  return EPAX().CrossSectionOf(fragment, method, false);
}

// Divides the known values by the largest one; returns that largest value.
double NormalizeKnownValues(distribution2& curve) {
  double largest = 0;
  // N intervals have N + 1 points, hence the inclusive bound here and below.
  for (int i = 0; i <= curve.GetN(); ++i)
    if (curve.GetValue(i) != kAbsentValue) largest = std::max(largest, curve.GetValue(i));
  // Without a value above 0 the curve is left as it is, which avoids dividing by zero. Absent
  // points are skipped so that the marker value is not scaled into something that looks like data.
  if (largest > 0)
    for (int i = 0; i <= curve.GetN(); ++i)
      if (curve.GetValue(i) != kAbsentValue) curve.PutValue(i, curve.GetValue(i) / largest);
  return largest;
}

std::string MethodText(int method) {
  std::string text = "Method: " + SystematicsMethodLabel(method);
  if (method == kUserFileMethod && !gUserCrossSections->GetFilePath(true).empty())
    text += " - \"" + gUserCrossSections->GetFilePath(true) + "\"";
  return text;
}

std::array<std::string, 3> CrossSectionNotes(const SystematicsCrossSectionRequest& request, bool allMethods) {
  std::string reaction = gProjectile ? gProjectile->GetText(10) + " + " : std::string(" + ");
  if (const auto target = TargetNucleus()) reaction += target->GetText(10);
  reaction += " -> " + ChartLineNote(request);
  // The second note describes the excitation model both for all methods and for abrasion-ablation
  // alone. In the latter case the method's name would be lost, so it goes into the first note.
  const bool firstMethodOnly = !allMethods && request.method == kAbrasionAblation;
  if (firstMethodOnly) reaction += "   Method: " + SystematicsMethodLabel(kAbrasionAblation);
  if (gOptions && gOptions->CrossSectionMethod == kAbrasionAblation && gOptions->AAFast) reaction += " (AA fast)";
  std::string method = allMethods || firstMethodOnly
                           ? ExcitationMethodText(gExcitationModelOptions.method, &gPrefragmentSettings,
                                                  gFireballSettings.thermalization != 0,
                                                  gExcitationModelOptions.limitTemperature != 0)
                           : MethodText(request.method);
  return {reaction, method, MassModelNote()};
}

}  // namespace

int SystematicsMethodCount() {
  return static_cast<int>(kFragmentationMethodLabels.size()) + (UserFileListed() ? 1 : 0);
}

std::string SystematicsMethodLabel(int method) {
  if (method == kUserFileMethod) return "User CS file";
  if (method == kAbrasionAblation && !gAbrasionAblationModelName.empty()) return gAbrasionAblationModelName;
  // The clamp keeps an out-of-range number inside the label table; the user file was dealt with
  // above.
  return kFragmentationMethodLabels[std::clamp(method, 0, kUserFileMethod - 1)];
}

SystematicsCrossSectionData BuildSystematicsCrossSectionPlot(int kind, const SystematicsCrossSectionRequest& request,
                                                             const PropertyProgress& progress) {
  SystematicsCrossSectionData data;
  if (kind == kSystematicsDBEsn) data.quantity.low = kLowestDBEsnStart;
  const std::vector<int> methods = PlottedMethods(request.method);
  const bool allMethods = methods.size() > 1;
  const AxisRange range{request.first, request.last, 0, request.parity};
  std::vector<int> values(std::max(AxisValueCount(range), 0));
  // The vector is first sized by the expected count, with a negative count taken as 0, then cut to
  // the number of values really written.
  values.resize(ListAxisValues(range, values.data(), 1));
  // Used for the progress: three values and four methods make 12 curves, so the third curve starts
  // at 2 * 100 / 12 = 16 percent. With no values the loop is not entered and nothing is divided by
  // 0.
  const std::size_t curveCount = values.size() * methods.size();
  const SystematicsRow& row = SystematicsRowOf(kind);
  bool abrasionAblationDropped = false;
  // Stays set for the whole series. The loops below leave through a flag or break instead of a
  // return, so that the line setting the mode back is reached.
  gAbrasionAblationRangeMode = kSeriesRangeMode;
  for (std::size_t v = 0; v < values.size() && !data.interrupted; ++v) {
    ChartAxes axes{request.fixedKind, request.axisKind, 0, 0};
    FindChartAxisRange(axes, values[v], 0, false);
    const bool found = axes.upperBound > axes.lowerBound;
    // When the axis has no range, a curve of one interval is still made, with both points absent,
    // so that the numbering of curves by value and method stays regular.
    const int lo = found ? axes.lowerBound : 0, intervals = found ? axes.upperBound - lo : 1;
    for (std::size_t m = 0; m < methods.size() && !data.interrupted; ++m) {
      const int method = methods[m];
      if (progress) progress(static_cast<int>(data.curves.size() * 100 / curveCount));
      distribution2& curve = data.curves.emplace_back(lo, lo + intervals, intervals, "mb", row.curveName);
      distribution& errors = data.errors.emplace_back(lo, lo + intervals, intervals, "mb", "CSerror");
      data.fixedValues.push_back(values[v]);
      data.methods.push_back(method);
      data.legends.push_back(allMethods ? SystematicsMethodLabel(method)
                                        : Format("%s=%d", gChartAxisSymbols[request.fixedKind], values[v]));
      for (int j = 0; j <= intervals; ++j) {
        const int code = found ? NucleusCodeFromAxes(request.fixedKind, request.axisKind, values[v], lo + j) : kAbsent;
        double quantity = kAbsentValue, crossSection = kAbsentValue, error = 0;
        if (code != kAbsent && !(method == kAbrasionAblation && abrasionAblationDropped)) {
          Celement fragment;
          fragment.SetFromZNCode(code);
          quantity = SystematicsQuantity(kind, fragment, nullptr, request.neutronPairing, request.protonPairing);
          crossSection = MethodCrossSection(method, fragment, error);
          // An abort raised in an abrasion-ablation point drops only that method, for this and all
          // later points. The flag is cleared so that the other methods go on; an abort met with
          // another method is left set and ends the run below.
          if (gAbortCalculation && method == kAbrasionAblation) {
            crossSection = kAbsentValue;
            abrasionAblationDropped = true;
            gAbortCalculation = 0;
          }
        }
        // Both coordinates become absent together, so no point is drawn with only one of them
        // known.
        if (quantity == kAbsentValue || crossSection == kAbsentValue) quantity = crossSection = kAbsentValue;
        curve.PutPoint(j, quantity, crossSection);
        errors.PutValue(j, error < kSmallestCrossSection ? 0 : error);
        if (crossSection > kSmallestCrossSection) {
          // The axis ranges are gathered here from the values in mb, before the curve may be
          // normalized. Absent and vanishing cross sections must not widen them.
          data.crossSection.Take(crossSection);
          data.quantity.Take(quantity);
        }
        if (gAbortCalculation) {
          // The inner break leaves only this curve; its range and weight are still stored below
          // before the flag stops the outer loops, so the vectors keep equal lengths.
          data.interrupted = true;
          break;
        }
      }
      curve.UpdateRange();
      // For fixed kinds up to kLastLinePlotType the curve is scaled to a maximum of 1 and the
      // divisor kept as its weight: values 2 and 8 become 0.25 and 1 with weight 8. Other kinds
      // keep their values in mb.
      data.weights.push_back(request.fixedKind <= kLastLinePlotType ? NormalizeKnownValues(curve) : 1.0);
    }
  }
  gAbrasionAblationRangeMode = kAskingRangeMode;
  data.notes = CrossSectionNotes(request, allMethods);
  return data;
}

}  // namespace zefa
