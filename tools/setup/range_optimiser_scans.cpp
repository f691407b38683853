/*
 * Steps the degrader through its range and records at each point how much of the beam comes to
 * rest in the stopper. PlanRangeScan turns the settings into a checked plan, and RunRangeScan
 * picks one of three scans from it. Each scan sets a point through RangeScanPoints, which also
 * re-tunes the fields, and then reads the stopped rate. The real line is changed while this runs,
 * so a RangeScanRestore must be built before the first change and outlive the last one. The
 * setting fragment has to be in gCalc beforehand.
 */
#include "tools/setup/range_optimiser_scans.h"

#include <algorithm>

#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/wedge_block.h"
#include "engine/implantation_distribution.h"
#include "engine/nucleus_rate.h"
#include "engine/rate_at_block.h"
#include "engine/result_ordering.h"
#include "engine/result_registry.h"
#include "engine/setting_descriptions.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/calculated_fragment.h"
#include "foundation/escape_poll.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/version_number.h"

namespace zefa {

namespace {

// The path through a tilted plate grows as 1/cos of the angle: about 5.8 times the thickness at 80
// degrees, and without limit towards 90.
constexpr double kRangeOptimMaxAngle = 80;  // degrees
// Lies below every real rate, so the first map cell becomes the best one even when its rate is 0.
constexpr double kRangeBestStart = -1e50;
constexpr int kRangeSettingIndex = -1;  // gCalc in the stopped-fraction calculation

// What a scan changes of the line, put back on every way out: the degrader's
// material, the fields of the re-tuned elements, the wedge's slope and profile.
class RangeScanRestore {
 public:
  // The material is copied through degrader_, which therefore has to be declared before material_.
  // For a one-dimensional scan wedge_ stays null, and neither the constructor nor the destructor
  // touches the wedge block.
  RangeScanRestore(const RangeScanPlan& plan, std::vector<BLOCK*> fields)
      : degrader_(*plan.blocks.degrader), material_(degrader_.Material()), fields_(std::move(fields)),
        wedge_(plan.map ? plan.blocks.wedge : nullptr) {
    // The cast relies on the list holding field elements only, as RangeOptimFieldElements builds
    // it.
    for (BLOCK* b : fields_) static_cast<BLOCK_Optic*>(b)->CacheMainField();
    if (!wedge_) return;
    // Profile and slope are saved before the profile is switched to the wedge shape, whose slope
    // the map then steps.
    shape_ = wedge_->Shape();
    slope_ = wedge_->GetWedgeAngle();
    wedge_->SetShape(kWedgeShape);
  }
  // Being a destructor, this also runs after a cancelled scan, an early return or an exception.
  // The slope goes back while the wedge shape is still set, the old profile last.
  ~RangeScanRestore() {
    for (BLOCK* b : fields_) static_cast<BLOCK_Optic*>(b)->RestoreField();
    degrader_.Material().Assign(material_);
    if (!wedge_) return;
    wedge_->SetWedgeAngle(slope_);
    wedge_->SetShape(shape_);
  }
  // A second copy would put the line back twice, the first time possibly in the middle of a scan.
  RangeScanRestore(const RangeScanRestore&) = delete;
  RangeScanRestore& operator=(const RangeScanRestore&) = delete;

 private:
  BLOCK_Compound& degrader_;
  const Compound material_;
  const std::vector<BLOCK*> fields_;
  BLOCK_Wedge* wedge_;
  int shape_ = 0;
  double slope_ = 0;
};

// Sets degrader points and measures what the stopper receives.
class RangeScanPoints {
 public:
  // material_ refers to the block's own material, so Set changes the line itself. unit_ is
  // computed from material_ and must stay declared after it. work_ is one working distribution
  // used again for every point.
  RangeScanPoints(const RangeScanPlan& plan, std::vector<BLOCK*> fields)
      : plan_(plan),
        material_(plan.blocks.degrader->Material()),
        unit_(material_.GetUnit() | kMicronEffective),
        fields_(std::move(fields)),
        work_(-1.0, 0.0, gDefaultBinCount) {}

  // Point i runs from 0 to steps, both ends included: 0 to 45 degrees in 180 steps gives 0.25
  // degrees a step and 181 points.
  double X(int i) const { return plan_.low + i * Step(); }
  double Step() const { return (plan_.high - plan_.low) / plan_.steps; }
  // "deg" while the angle varies, else the unit name of the thickness (plot markup).
  std::string UnitName() const { return plan_.varyAngle ? "deg" : material_.UnitName(1, unit_); }

  void Set(double x) {
    if (plan_.varyAngle)
      material_.SetAngle(x);
    else
      material_.SetThickness(x, unit_);
    // The fields follow the degrader, since its new thickness or tilt changes the energy they have
    // to be tuned to. They are tuned in line order, each from what arrives from upstream; with an
    // empty list they keep their values.
    for (BLOCK* b : fields_) TuneBlockFromUpstream(b);
  }
  // f x B of the entry (-1 the setting fragment in gCalc); arriving receives B.
  double Stopped(int index, double& arriving) {
    // The call fills `arriving`, so the product is a statement of its own: in a single expression
    // the old value might be read first.
    const double f = ImplantationDistribution(*plan_.blocks.stopper, index, work_, arriving, true, true,
                                              gRangeStragglingMethod);
    return f * arriving;
  }

 private:
  const RangeScanPlan& plan_;
  Compound& material_;
  const int unit_;
  const std::vector<BLOCK*> fields_;
  distribution work_;
};

// The question appears only once Escape has been pressed; any answer but Yes lets the scan go on.
bool RangeScanCancelled() {
  return EscapePressed() && User().MessageBox("Do you really want to cancel calculations?", "Cancel?",
                                              mb::kYesNo | mb::kIconQuestion) == kIdYes;
}

// An empty function would throw when called, hence the test. The percentage is a whole number:
// point 90 of 180 steps gives 50, and the last point gives 100.
void ReportProgress(const std::function<void(int)>& progress, int i, int steps) {
  if (progress) progress(i * 100 / steps);
}

RangeScanCurve NewCurve(const RangeScanPlan& plan, const std::string& name) {
  return {std::make_unique<distribution>(plan.low, plan.high, plan.steps), name};
}

std::string XTitle(const RangeScanPlan& plan, const RangeScanPoints& points) {
  const char* label = plan.blocks.degrader->GetLabel().c_str();
  return plan.varyAngle ? Format("Inclination angle of %s [deg]", label)
                        : Format("Thickness of %s [%s]", label, points.UnitName().c_str());
}

void SetSummaryNotes(RangeScanResult& result) {
  result.notes[0] = SettingsSummaryText(0, true);
  result.notes[1] = SettingsSummaryText(1, true);
}

// Curves over [0.99 low, 1.01 high]; a linear y axis from 0, a logarithmic one from 1e-5 of the top.
void SetCurveLayout(RangeScanResult& result, const RangeScanPlan& plan, const RangeScanPoints& points, double yMax,
                    bool logY) {
  // When nothing was stopped or transmitted the top becomes 1, so the axis keeps a height and the
  // logarithmic one a lower end above 0.
  const double top = yMax > 0 ? yMax : 1;
  result.xLow = 0.99 * plan.low;
  result.xHigh = 1.01 * plan.high;
  result.yLow = logY ? 1e-5 * top : 0;
  result.yHigh = 1.05 * top;
  result.logY = logY;
  result.xTitle = XTitle(plan, points);
  result.yTitle = "Yields [pps]";
  SetSummaryNotes(result);
}

struct RangeScanPeak {
  double x = 0;
  double y = 0;
};

// The height is interpolated at the centroid, which may lie between two scan points, so x and y
// belong together. A curve without a positive value gives 0 at 0.
RangeScanPeak PeakOf(distribution& curve) {
  if (!(curve.MaxValue() > 0)) return {};
  const double x = curve.PeakCentroid(1);
  return {x, curve.Interpolate(x, kInterpolateLinear, false)};
}

RangeScanResult ParticleScan(const RangeScanPlan& plan, RangeScanPoints& points,
                             const std::function<void(int)>& progress) {
  RangeScanResult result;
  // The names stand in the same order as the four values computed for each point below; change
  // both together.
  for (const char* name : {"(B-C) stopped in THIS detector", "(C)   yield after THIS detector ",
                           "(A-B) stopped before THIS detector", "(B)   yield before THIS detector"})
    result.curves.push_back(NewCurve(plan, name));
  double yMax = 0;
  for (int i = 0; i <= plan.steps; ++i) {
    points.Set(points.X(i));
    double arriving = 0;
    const double stopped = points.Stopped(kRangeSettingIndex, arriving);
    const double before = RateAtBlock(plan.blocks.degrader, kRangeSettingIndex, false);
    // With 100 pps before the degrader, 80 arriving and a quarter of those stopped, the values are
    // 20 stopped, 60 behind the stopper, 20 lost before it and 80 in front of it.
    const double values[4] = {stopped, arriving - stopped, before - arriving, arriving};
    for (int k = 0; k < 4; ++k) {
      result.curves[k].curve->SetValue(i, values[k]);
      yMax = std::max(yMax, values[k]);
    }
    // Counted before the cancel question, so the point just computed is kept.
    result.computedPoints = i + 1;
    ReportProgress(progress, i, plan.steps);
    if (RangeScanCancelled()) break;
  }
  const RangeScanPeak peak = PeakOf(*result.curves[0].curve);
  SetCurveLayout(result, plan, points, yMax, false);
  const char* stopper = plan.blocks.stopper->GetLabel().c_str();
  result.notes[2] = Format(
      "A~yield~ before %s; B~yield~ before %s; C~yield~ after %s;   Yield~ max~ = %.2e pps @ %.2f %s",
      plan.blocks.degrader->GetLabel().c_str(), stopper, stopper, peak.y, peak.x, points.UnitName().c_str());
  return result;
}

// The registry entry of the setting fragment under the main mechanism with all its charge states; 0 when none.
int SettingEntry(int count) {
  // The fallback 0 is a valid index, because the caller has already left when the count is 0; the
  // peak note then describes the first curve.
  for (int i = 0; i < count; ++i)
    if (gResults[i]->Matches(*gSettingNucleus, gOptions->MainMechanism, 0)) return i;
  return 0;
}

RangeScanResult IsotopeScan(const RangeScanPlan& plan, RangeScanPoints& points,
                            const std::function<void(int)>& progress) {
  RangeScanResult result;
  gSelectedNucleus->Assign(*gSettingNucleus);
  CalculateNucleusRate(0);
  // gLastResultIndex is an index, hence the + 1: a last index of 11 with a limit of 8
  // distributions gives 8 curves.
  const int count = std::min(gLastResultIndex + 1, static_cast<int>(gOptions->NDistributions));
  if (count <= 0) return result;
  // Sorting changes which nucleus an index means, so it comes before the setting entry is looked
  // up and the curves are named. From here on, index j must mean the same nucleus at every point.
  SortResults(plan.blocks.stopper, false);
  const int setting = SettingEntry(count);
  for (int j = 0; j < count; ++j) result.curves.push_back(NewCurve(plan, gResults[j]->GetText()));
  double yMax = 0;
  for (int i = 0; i <= plan.steps; ++i) {
    // One setting of the degrader and fields serves all nuclei of this point; only the stopped
    // rate is computed anew for each.
    points.Set(points.X(i));
    for (int j = 0; j < count; ++j) {
      double arriving = 0;
      const double stopped = points.Stopped(j, arriving);
      result.curves[j].curve->SetValue(i, stopped);
      yMax = std::max(yMax, stopped);
    }
    result.computedPoints = i + 1;
    ReportProgress(progress, i, plan.steps);
    if (RangeScanCancelled()) break;
  }
  const RangeScanPeak peak = PeakOf(*result.curves[setting].curve);
  SetCurveLayout(result, plan, points, yMax, true);
  result.notes[2] = Format("Yield~ max~ = %.2e pps @ %.2f %s", peak.y, peak.x, points.UnitName().c_str());
  return result;
}

// Cells are stored degrader point by degrader point, at columns * i + j. With 15 wedge steps there
// are 16 columns, so point 2 with slope 3 is cell 35.
RangeScanResult MapScan(const RangeScanPlan& plan, RangeScanPoints& points,
                        const std::function<void(int)>& progress) {
  RangeScanResult result;
  const int columns = plan.wedgeSteps + 1;
  const std::size_t cells = static_cast<std::size_t>(plan.steps + 1) * columns;
  const double dx = points.Step();
  const double dw = (plan.wedgeHigh - plan.wedgeLow) / plan.wedgeSteps;
  result.x.assign(cells, 0);
  result.y.assign(cells, 0);
  result.values.assign(cells, 0);
  result.xHalf.assign(cells, dx / 2);
  result.yHalf.assign(cells, dw / 2);
  // All coordinates are filled in before the first calculation, so a cancelled map still has its
  // whole grid, with 0 in the cells not reached.
  for (int i = 0; i <= plan.steps; ++i)
    for (int j = 0; j < columns; ++j) {
      result.x[columns * i + j] = points.X(i);
      result.y[columns * i + j] = plan.wedgeLow + j * dw;
    }
  double best = kRangeBestStart, bestX = 0, bestW = 0;
  bool cancelled = false;
  for (int i = 0; i <= plan.steps && !cancelled; ++i) {
    ReportProgress(progress, i, plan.steps);
    // Done once per degrader point: the field elements are not tuned again for the single slopes
    // of the inner loop.
    points.Set(points.X(i));
    for (int j = 0; j < columns && !cancelled; ++j) {
      const std::size_t k = columns * i + j;
      plan.blocks.wedge->SetWedgeAngle(result.y[k]);
      double arriving = 0;
      result.values[k] = points.Stopped(kRangeSettingIndex, arriving);
      // A strict comparison, so of several equal maxima the first one found is reported.
      if (result.values[k] > best) {
        best = result.values[k];
        bestX = result.x[k];
        bestW = result.y[k];
      }
      // Asked after each cell, since a whole row takes as many calculations as there are slopes. A
      // row broken off halfway still counts as a computed point.
      cancelled = RangeScanCancelled();
    }
    result.computedPoints = i + 1;
  }
  // Each cell is centred on its point, so the plot reaches half a cell beyond the limits: slopes
  // from -5 to 5 in 15 steps are drawn from about -5.33 to 5.33.
  result.xLow = plan.low - dx / 2;
  result.xHigh = plan.high + dx / 2;
  result.yLow = plan.wedgeLow - dw / 2;
  result.yHigh = plan.wedgeHigh + dw / 2;
  result.xTitle = Format("Adjustable detector (%s)", points.UnitName().c_str());
  result.yTitle = "Wedge angle (mrad)";
  SetSummaryNotes(result);
  result.notes[2] = Format("Adjustable degrader: \"%s\";   Wedge block: \"%s\"; max(%.3g) @ x=%.2f & y=%.2f ",
                           plan.blocks.degrader->GetLabel().c_str(), plan.blocks.wedge->GetLabel().c_str(), best,
                           bestX, bestW);
  return result;
}

}  // namespace

std::optional<RangeScanPlan> PlanRangeScan(const RangeOptimSettings& settings, const RangeOptimBlocks& blocks,
                                           int kind, double rateBefore) {
  RangeScanPlan plan;
  plan.blocks = blocks;
  plan.kind = kind;
  plan.map = settings.mode == 1;
  if (!blocks.degrader || !blocks.stopper || !(rateBefore > 0) || (plan.map && !blocks.wedge)) return std::nullopt;
  plan.varyAngle = settings.varying != 0;
  const double* limits = settings.Limits();
  // The two limits may be typed in either order.
  plan.low = std::min(limits[0], limits[1]);
  plan.high = std::max(limits[0], limits[1]);
  // At least 2 steps, which keeps the divisions by the step count away from 0.
  plan.steps = RangeOptimSteps(settings.steps);
  plan.tune = settings.autoTune == 1 && RangeOptimCountTunedBlocks(blocks, rateBefore) > 0;
  plan.wedgeLow = std::min(settings.wedgeAngle[0], settings.wedgeAngle[1]);
  plan.wedgeHigh = std::max(settings.wedgeAngle[0], settings.wedgeAngle[1]);
  plan.wedgeSteps = RangeOptimSteps(settings.wedgeSteps);
  // Equal limits would make the step 0 and put every point in the same place.
  if (plan.low == plan.high || (plan.map && plan.wedgeLow == plan.wedgeHigh)) return std::nullopt;
  // Tested after the silent refusals, so the user sees the message only for a choice that is
  // otherwise complete.
  if (plan.varyAngle && plan.high > kRangeOptimMaxAngle) {
    User().MessageBox("The angle should be\n\rless than 80 degrees!",
                      "\"" + std::string(kProductName) + "\" -  Attention!", mb::kOk | mb::kIconError);
    return std::nullopt;
  }
  const char* stopper = blocks.stopper->GetLabel().c_str();
  plan.plotKind = plan.map ? kRangeMapPlot : kRangeCurvesPlot;
  plan.title = plan.map                       ? Format("Range 2D-Optimizer: Number of particles stopped in %s", stopper)
               : kind == kRangeIsotopeScan ? Format("Range 1D-Optimizer: Isotopes stopped in %s", stopper)
                                           : Format("Range 1D-Optimizer: Number of particles stopped in %s", stopper);
  return plan;
}

RangeScanResult RunRangeScan(const RangeScanPlan& plan, const std::function<void(int)>& progress) {
  // The scans name the setting fragment by index -1, which means whatever gCalc holds.
  gCalc->AssignSetting(*gSettingNucleus);
  const std::vector<BLOCK*> fields = plan.tune ? RangeOptimFieldElements(plan.blocks) : std::vector<BLOCK*>{};
  // Has to come before the tilt is set to 0 below, or the degrader would get back the wrong angle.
  const RangeScanRestore restore(plan, fields);
  RangeScanPoints points(plan, fields);
  if (plan.map) return MapScan(plan, points, progress);
  // A thickness curve is thus taken with the degrader upright, and an angle curve sets its own
  // tilt at the first point. The map has returned above and keeps the degrader's tilt when it
  // varies the thickness.
  plan.blocks.degrader->Material().SetAngle(0);
  return plan.kind == kRangeIsotopeScan ? IsotopeScan(plan, points, progress) : ParticleScan(plan, points, progress);
}

}  // namespace zefa
