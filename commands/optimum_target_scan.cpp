/*
 * Finds the target thickness or tilt angle that gives the highest rate of the setting fragment.
 * ScanOptimumTarget places a guard over the experiment, prepares fragment and options, and lets
 * the scanner set the target, tune the line and calculate the rate point by point into one set of
 * curves. The peak of the deciding curve is then set on the line and calculated once more. Curves
 * are weighted and notes written last, and the callback sees the result while the line still
 * stands at the optimum. The globals changed on the way return to their values when the guard
 * ends.
 */
#include "commands/optimum_target_scan.h"

#include <algorithm>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/calc_block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optimum_target_run.h"
#include "commands/optimum_target_restore.h"
#include "commands/scan_support.h"
#include "engine/energy_after_target.h"
#include "engine/nucleus_rate.h"
#include "engine/production_data.h"
#include "engine/result_registry.h"
#include "engine/setting_descriptions.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/text_format.h"
#include "matter/charge_state_distribution.h"
#include "platform/system/user_channel.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fission_model_cache.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {

namespace {

// The ends of a thickness scan as fractions of the maximum thickness; the lower one also serves as
// the floor for a curve's first point.
constexpr double kThinnestFraction = 0.001;
constexpr double kThickestFraction = 0.999;
constexpr double kLargestTilt = 75.0;  // degrees
constexpr double kLowestField = 1e-5;
constexpr double kDeadTargetLimit = 3.4;  // percent
constexpr double kSmallestChargeWidth = 0.5;
constexpr int kFunctionPointsWhileScanning = 3;
constexpr int kFewestSecondaryPoints = 16;
constexpr int kOptimisationRangeMode = 3;

// Offsets of the per-block result columns.
constexpr int kXSpaceColumn = 1, kYSpaceColumn = 2, kXAngleColumn = 3, kYAngleColumn = 4, kUnreactedColumn = 5,
              kUnstoppedColumn = 7, kSecondaryColumn = 8;

// The order follows the curve ids, as do the labels in NameCurves and the unit ranges in the
// OptimumTargetScan constructor. A new curve has to be entered at the same place in each.
const char* const kCurveNames[kOptimumCurveCount] = {
    "Reglage", "All",    "Regl+SecR", "All+SecR", "XAngle", "YAngle", "XSpace", "YSpace",
    "Dead",    "React",  "Second",    "Brho1",    "Brho2",  "Energy", "dE",     "CS"};

// The blocks the curves are taken over: the field elements behind the
// stripper in front of the first Faraday cup, and the last optical block there.
struct ScanLine {
  std::vector<BLOCK_Optic*> fields;
  BLOCK* lastOptical = nullptr;

  BLOCK_Optic* First() const { return fields.empty() ? nullptr : fields.front(); }
  BLOCK_Optic* Last() const { return fields.empty() ? nullptr : fields.back(); }
};

// Stepping to the next enabled block before each new search moves the walk forward, and the last
// hit stays in lastOptical. Without a target it remains null.
ScanLine FindScanLine() {
  ScanLine line;
  line.fields = FieldElementsBehindStripper();
  for (BLOCK* o = gTargetBlock ? gTargetBlock->NextOpticalBlock(true) : nullptr; o != nullptr;) {
    line.lastOptical = o;
    BLOCK* next = o->NextEnabled();
    o = next ? next->NextOpticalBlock(true) : nullptr;
  }
  return line;
}

// A missing block, or one without such a column, counts as factor 1, so products over the line can
// include it without a special case.
double Column(const Ccalc& entry, const BLOCK* block, int offset) {
  const int column = block ? block->FirstResultColumn() : -1;
  return column >= 0 && column + offset < entry.GetResultCount() ? entry.GetResult(column + offset) : 1.0;
}

// The product of a per-block column over the enabled blocks from `from` to `to`.
double ColumnProduct(const Ccalc& entry, BLOCK* from, const BLOCK* to, int offset, bool matterOnly) {
  double product = 1;
  for (BLOCK* b = from; b != nullptr; b = b->NextEnabled()) {
    if (!matterOnly || b->IsMatter()) product *= Column(entry, b, offset);
    // The end block itself is still multiplied in. With a null end, the product runs to the end of
    // the line.
    if (b == to) break;
  }
  return product;
}

// Percentage of fragments not stopped in target and stripper: fractions of 0.2 and 0.1 give 2,
// which is below kDeadTargetLimit and ends the scan.
double DeadTargetTransmission(const Ccalc& entry) {
  return 100 * Column(entry, gTargetBlock, kUnstoppedColumn) * Column(entry, gStripperBlock, kUnstoppedColumn);
}

void PlaceTarget(int variable, double x) {
  Compound& target = gTargetBlock->Material();
  if (variable == 0) {
    target.SetThickness(x, kMgPerCm2Effective);
    return;
  }
  target.SetAngle(x);
  // With this option the stripper is tilted together with the target, so one angle describes both.
  if (gOptions->AngleTargetStripper && gStripperBlock) gStripperBlock->Material().SetAngle(x);
}

// kRefused skips one point and the scan goes on; kLost ends the scan.
enum class PointSet { kSet, kLost, kRefused };

// Works through the scan points and fills the curves. It holds references to the request, engine,
// scan, guard and line, which must all outlive it.
class OptimumTargetScanner {
 public:
  OptimumTargetScanner(const OptimumTargetRequest& request, OptimumTargetEngine& engine, OptimumTargetScan& scan,
                       OptimumTargetRestore& restore, const ScanLine& line)
      : request_(request), engine_(engine), scan_(scan), restore_(restore), line_(line) {}

  // Visits intervals + 1 points, both ends included; intervals must be positive because the
  // progress is divided by it. With 20 intervals, point 3 reports 15 percent.
  void Run(int intervals, const std::function<void(int)>& progress) {
    const int mechanism = gOptions->MainMechanism;
    const bool freezeFission =
        !request_.energyDependent && (mechanism == kCoulombFission || mechanism == kFusionFission);
    bool stopped = false;
    for (int i = 0; i <= intervals; ++i) {
      gAbrasionAblationLastZ = gSettingNucleus->GetZ();
      // Point 0 still runs with the settings check on, so the model is computed for this fragment;
      // from point 1 on it is reused although the target changes. An energy-dependent request
      // forgoes this.
      if (i == 1 && freezeFission) Freeze(mechanism);
      if (EscapePressed()) gAbortCalculation = 1;
      // After an abort or a stop the loop runs out without writing, so the remaining points stay
      // untouched in the curves.
      if (gAbortCalculation || stopped) continue;
      progress(i * 100 / intervals);
      const PointSet set = SetPoint(i);
      if (set == PointSet::kRefused) {
        ++refused_;
        continue;
      }
      if (set == PointSet::kLost) {
        stopped = true;
        continue;
      }
      ClearResults();
      engine_.CalculateNucleusRate();
      // Too few fragments leave target and stripper. The point is dropped before it is recorded,
      // and the scan ends here.
      if (gLastResultIndex >= 0 && DeadTargetTransmission(*gResults[0]) < kDeadTargetLimit) {
        stopped = true;
        continue;
      }
      if (gLastResultIndex >= 0) Record(i);
      // The rigidities are recorded even when the calculation produced no result entry.
      Put(kFirstBrhoCurve, i, line_.First() ? line_.First()->MainField() : 0);
      Put(kLastBrhoCurve, i, line_.Last() ? line_.Last()->MainField() : 0);
    }
    TellRefusedPoints(refusals_, *gSettingNucleus, refused_, intervals + 1);
  }

 private:
  void Put(int curve, int i, double v) { scan_.curves[curve].PutValue(i, v); }

  void Freeze(int mechanism) {
    FissionModelCache* cache = FissionModelOfMechanism(mechanism);
    if (cache == nullptr) return;
    // The check stays off until the guard switches it on again, so the cache must be handed over
    // right here.
    cache->key.SetKeyCheck(false);
    restore_.SetFrozenFission(cache);
  }

  // The point's target and the line tuned for it, up to the Brho limit, as one tuning: kLost
  // when the fragment no longer passes the line, kRefused (the line as the point found it) when
  // the tuning was refused.
  PointSet SetPoint(int i) {
    const TuningStep step;
    const bool placed = WriteCheckedSettings([&] {
      // A tilt scan runs at the thickness the user had set, but PrepareSecondary may have put in
      // the thickest target. The first point writes the kept thickness back; later points change
      // the angle alone.
      if (request_.variable == 1 && i == 0)
        gTargetBlock->Material().SetThickness(restore_.Target().GetThickness(kMicron), kMicron);
      PlaceTarget(request_.variable, scan_.curves[0].GetX(i));
    });
    if (!placed) return PointSet::kRefused;
    // With a held field element the line was tuned once in Prepare and is left alone, so neither
    // the tuning nor the rigidity limit below applies.
    if (request_.keep) return PointSet::kSet;
    if (engine_.TuneDipoles() == kTuningOutOfRange || TuningStep::Refused()) return PointSet::kRefused;
    BLOCK_Optic* last = line_.Last();
    // A last field that has fallen to practically zero means that the fragment does not get
    // through. A line without field elements ends the scan in the same way.
    if (last == nullptr || last->MainField() <= kLowestField) return PointSet::kLost;
    BLOCK_Optic* first = line_.First();
    // The first element is held at the limit and everything behind it is tuned to what that
    // setting lets through: a tuned 4.2 Tm with a limit of 4.0 becomes 4.0.
    if (request_.brhoLimit > 0 && first->MainField() > request_.brhoLimit) {
      if (!WriteCheckedSettings([&] { first->SetField(request_.brhoLimit); })) return PointSet::kRefused;
      TuneAllFromUpstream(first);
    }
    return TuningStep::Refused() ? PointSet::kRefused : PointSet::kSet;
  }

  // Entry 0 supplies the summed rate, the energies and the cross section. The setting fragment's
  // own entry supplies its rate and the transmissions; if it is absent its rate is 0 and the
  // transmissions come from entry 0.
  void Record(int i) {
    const Ccalc& E = *gResults[0];
    const int found = FindResult(*gSettingNucleus, kMatchIdentity, gOptions->MainMechanism);
    const Ccalc* S = found >= 0 ? gResults[found].get() : nullptr;
    const Ccalc& source = S ? *S : E;
    // With secondary reactions the calculated rates already include them and go to the second pair
    // of curves; the primary pair is derived further down.
    const int k = scan_.secondary ? kRateSettingSecondary : kRateSetting;
    const double settingRate = S ? S->GetResult(kSlotIonProductionRate) : 0;
    const double allRate = E.GetResult(kSlotAllReactionsRate);
    // In the charge-state step rates are divided by the width of the charge distribution, but by
    // no less than 0.5: a width of 2 halves the rate, a width of 0.2 doubles it.
    double inverseWidth = 1;
    if (scan_.chargeStep)
      inverseWidth = 1 / std::max(kSmallestChargeWidth,
                                  engine_.ChargeStateWidth(*gSelectedNucleus, E.GetResult(kSlotEnergyAfterTarget)));
    Put(k, i, settingRate * inverseWidth);
    Put(k + 1, i, allRate * inverseWidth);
    Put(kEnergyCurve, i, E.GetResult(kSlotEnergyAfterTarget));
    Put(kEnergyDeviationCurve, i, E.GetResult(kSlotEnergyDeviation));
    if (scan_.crossSection) Put(kCrossSectionCurve, i, E.GetResult(kSlotTargetCrossSection));
    if (scan_.secondary) {
      const double c = Column(source, gTargetBlock, kSecondaryColumn);
      Put(kSecondCurve, i, 100 * c);
      if (!scan_.zeroPrimary) {
        // Dividing by the secondary coefficient gives the rate from primary reactions alone: 500
        // pps at a coefficient of 1.25 gives 400. A coefficient below 1 is not allowed to raise
        // the rate. Without a primary cross section both curves stay empty.
        const double divisor = std::max(c, 1.0);
        Put(kRateSetting, i, settingRate / divisor * inverseWidth);
        Put(kRateAll, i, allRate / divisor * inverseWidth);
      }
    } else {
      Put(kSecondCurve, i, 100);
    }
    BLOCK* afterStripper = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr;
    // Angular factors count from behind the stripper to the last field element, the space factors
    // below from the target to the last optical block.
    Put(kXAngleCurve, i, 100 * ColumnProduct(source, afterStripper, line_.Last(), kXAngleColumn, false));
    Put(kYAngleCurve, i, 100 * ColumnProduct(source, afterStripper, line_.Last(), kYAngleColumn, false));
    Put(kXSpaceCurve, i, 100 * ColumnProduct(source, gTargetBlock, line_.lastOptical, kXSpaceColumn, false));
    Put(kYSpaceCurve, i, 100 * ColumnProduct(source, gTargetBlock, line_.lastOptical, kYSpaceColumn, false));
    Put(kDeadCurve, i, DeadTargetTransmission(source));
    // Reaction losses occur in matter, so other blocks are left out of this product.
    Put(kReactCurve, i, 100 * ColumnProduct(source, gTargetBlock, line_.Last(), kUnreactedColumn, true));
  }

  const OptimumTargetRequest& request_;
  OptimumTargetEngine& engine_;
  OptimumTargetScan& scan_;
  OptimumTargetRestore& restore_;
  const ScanLine& line_;
  const TuningRefusals refusals_;
  int refused_ = 0;
};

// Lifts the first point to at least a thousandth of the second: 0 next to 500 becomes 0.5. It must
// run before the smoothing, which takes the logarithm of non-empty curves.
void RaiseThinnestPoints(OptimumTargetScan& scan) {
  for (int c = 0; c < kRateCurveCount; ++c) {
    distribution& d = scan.curves[c];
    if (d.GetN() >= 1 && !(d.GetValue(0) > kThinnestFraction * d.GetValue(1)))
      d.PutValue(0, kThinnestFraction * d.GetValue(1));
  }
}

// Empty primary curves are skipped. If both are empty, the secondary curves are smoothed on a
// linear scale instead of a logarithmic one.
void SmoothRateCurves(OptimumTargetScan& scan) {
  bool logScale = false;
  for (int c : {kRateSetting, kRateAll}) {
    distribution& d = scan.curves[c];
    if (d.MaxValue() <= 0) continue;
    d.SmoothSavitzkyGolay(0, d.GetN(), true, true, 0, 2);
    logScale = true;
  }
  if (!scan.secondary) return;
  for (int c : {kRateSettingSecondary, kRateAllSecondary}) {
    distribution& d = scan.curves[c];
    d.SmoothSavitzkyGolay(0, d.GetN(), logScale, true, 0, 2);
  }
}

// Zeros are passed over so that an empty point does not pull the lower edge of the rate plot down
// to 0.
double SmallestPositive(const distribution& d, double from) {
  for (int i = 0; i <= d.GetN(); ++i)
    if (d.GetValue(i) > 0) from = std::min(from, d.GetValue(i));
  return from;
}

// Normalizes the curves to their maxima and gives each its weight; r follows
// the curves left hidden.
void WeighCurves(OptimumTargetScan& scan) {
  std::vector<distribution>& c = scan.curves;
  double* w = scan.weights;
  const int last = scan.secondary ? kRateAllSecondary : kRateAll;
  // This has to come first, while the curves still hold rates; after normalisation the rates
  // survive only as weights.
  for (int k = kRateSetting; k <= last; ++k) scan.smallestRate = SmallestPositive(c[k], scan.smallestRate);
  w[0] = c[kRateSetting].NormalizeToMax(false);
  // The sum over states and reactions is never given a smaller weight than the setting fragment's
  // own rate.
  w[1] = std::max(w[0], c[kRateAll].NormalizeToMax(false));
  scan.largestWeight = w[1];
  if (scan.secondary) {
    w[2] = c[kRateSettingSecondary].NormalizeToMax(false);
    w[3] = std::max(w[2], c[kRateAllSecondary].NormalizeToMax(false));
    scan.largestWeight = std::max(scan.largestWeight, w[3]);
  }
  for (int k : {kFirstBrhoCurve, kLastBrhoCurve, kEnergyCurve, kEnergyDeviationCurve})
    w[k] = c[k].NormalizeToMax(false);
  // The transmission factors and the cross section keep their own values, so they need no scaling.
  for (int k = kXAngleCurve; k <= kSecondCurve; ++k) w[k] = 1.0;
  w[kCrossSectionCurve] = 1.0;

  // A weight of 0 hides a curve, and r moves to the visible counterpart whose weight the note
  // quotes.
  int r = scan.deciding;
  if (!scan.secondary) {
    w[2] = w[3] = 0;
    if (r >= 2) r -= 2;
  }
  const int mechanism = gOptions->MainMechanism;
  // Without charge states, and outside the abrasion-fission mechanisms, the summed curves are
  // hidden. With secondary reactions, a deciding curve 3 is then quoted through curve 2.
  if (gOptions->ChargeStateMode == 0 && (mechanism < kAbrasionFissionLow || mechanism > kAbrasionFissionHigh)) {
    w[1] = w[3] = 0;
    if (r == 1 || r == 3) r -= 1;
  }
  if (scan.secondary && scan.zeroPrimary) {
    w[0] = w[1] = 0;
    if (r < 2) r += 2;
  }
  scan.weighted = r;
}

std::string OptimumNote(const OptimumTargetScan& scan) {
  Compound& target = gTargetBlock->Material();
  if (!scan.found)
    return Format("Searching Mode : %s;  Events : 0; ", kCurveNames[scan.deciding]) +
           NoOptimumText(gSettingNucleus->GetText(10), scan.ThicknessMode());
  // Target text and thickness are read from the live material, so the target must still stand at
  // the optimum when the note is written.
  std::string note = Format("Searching Mode : %s;  Events : %.3g; Optimum : %s %.1f %s (%.0f \xC2\xB5m)",
                            kCurveNames[scan.deciding], scan.weights[scan.weighted], target.GetText(0).c_str(),
                            scan.optimum, scan.ThicknessMode() ? "mg/cm$2$" : "degrees",
                            target.GetThickness(kMicronEffective));
  if (scan.zeroPrimary) note += "   Primary CS=0!!!!";
  return note;
}

// Must follow Prepare, which may replace the setting fragment and switch the charge-state option
// off; both enter the legends.
void NameCurves(OptimumTargetScan& scan) {
  const std::string own = gSettingNucleus->GetText(gOptions->ChargeStateMode ? 12 : 10);
  const std::string all = gSettingNucleus->GetText(10);
  const char* const labels[kOptimumCurveCount] = {
      "", " All states & reactions", " + Second.react.", " All states & reactions + Second.react.",
      "X-Angular", "Y-Angular", "X-Space", "Y-Space", "'Dead' target", "Reactions", "SecondReactCoef",
      "First Brho", "Last Brho", "Energy after stripper", "d_energy", "Cross section"};
  for (int k = 0; k < kOptimumCurveCount; ++k) scan.legends[k] = labels[k];
  scan.legends[kRateSetting] = own;
  scan.legends[kRateAll] = all + labels[kRateAll];
  scan.legends[kRateSettingSecondary] = own + labels[kRateSettingSecondary];
  scan.legends[kRateAllSecondary] = all + labels[kRateAllSecondary];
}

// Steps of the preparation that change the experiment, after the guard kept it.
double Prepare(const OptimumTargetRequest& request, OptimumTargetEngine& engine, bool chargeStep,
               OptimumTargetRestore& restore) {
  // An interactive run and the third step scan gSelectedNucleus; a batch run scans the setting
  // fragment it finds.
  if (gRunMode == 0 || gRunMode == 4) gSettingNucleus->Assign(*gSelectedNucleus);
  gOptions->DisplayThreshold = 0;
  gOptions->FisDeexcitFunctionPoints = kFunctionPointsWhileScanning;
  gOptimumTargetRun = true;
  // The first charge-state step scans the fully stripped ion without charge states: Z 20 and N 28
  // give Q 20. The result columns depend on the option, hence the rebuild and the note to the
  // guard to rebuild them again.
  if (chargeStep) {
    gOptions->ChargeStateMode = 0;
    gSettingNucleus->SetZNQ(gSettingNucleus->GetZ(), gSettingNucleus->GetN(), gSettingNucleus->GetZ());
    gSelectedNucleus->Assign(*gSettingNucleus);
    StoreChargeChanges();
    gCalcBlock->Rebuild();
    restore.SetChargeStepTaken();
  }
  // A tilt left by the user would distort a thickness scan, so the search for the maximum
  // thickness also starts from 0 degrees.
  gTargetBlock->Material().SetAngle(0);
  ClearResults();
  gUseSecondaryReactions = request.secondaryReactions ? 1 : 0;
  // Both walks lead away from the held element, so every element is tuned after its neighbour
  // nearer to the held one. The first walk ends at the stripper.
  if (BLOCK_Optic* keep = request.keep) {
    for (BLOCK* b = keep->PrevEnabled(); b && b != gStripperBlock; b = b->PrevEnabled())
      if (b->IsFieldElement()) TuneBlockFromDownstream(b);
    for (BLOCK* b = keep->NextEnabled(); b; b = b->NextEnabled())
      if (b->IsFieldElement()) TuneBlockFromUpstream(b);
  }
  return engine.MaximumThickness(*gSettingNucleus);
}

void PrepareSecondary(OptimumTargetEngine& engine, OptimumTargetScan& scan, double thickest) {
  // Raises a coarse setting, 10 to 16 for instance, and leaves a finer one alone; the guard puts
  // the user's number back.
  gSecondaryReactionPoints = std::max(gSecondaryReactionPoints, kFewestSecondaryPoints);
  // The secondary reactions are prepared for the thickest target of the scan, so this must come
  // before the first point sets its own.
  gTargetBlock->Material().SetThickness(thickest, kMgPerCm2Effective);
  gAbrasionAblationLastZ = gSettingNucleus->GetZ() - 1;
  // A primary cross section below the limit means that the fragment comes from secondary reactions
  // alone; the primary curves are then left empty and hidden.
  if (engine.PrepareSecondaryReactions(*gSettingNucleus) < kNotProducedLimit) {
    scan.zeroPrimary = true;
    gUseSecondaryReactions = 1;
  }
}

}  // namespace

std::string NoOptimumText(const std::string& fragment, bool thickness) {
  return "No optimum: " + fragment + " has no rate at any " + (thickness ? "thickness" : "angle");
}

double OptimumTargetEngine::MaximumThickness(const Creglage& fragment) {
  return MaxUsefulTargetThickness(Ccalc(fragment));
}

int OptimumTargetEngine::TuneDipoles() { return TuneDipolesForSettingNucleus(); }

// The qualifier is needed because the member's name hides the free function of the same name.
void OptimumTargetEngine::CalculateNucleusRate() { zefa::CalculateNucleusRate(0, false, false); }

double OptimumTargetEngine::PrepareSecondaryReactions(const Creglage& fragment) {
  Base_SR* store = gSecondaryReactions0.get();
  // The costly calculation is skipped when the store already holds the fragment. The primary cross
  // section is worked out afresh in either case and returned.
  if (store && store->IndexOf(fragment, true) < 0) {
    int count = 0;
    ComputeSecondaryReactions(store, nullptr, gTargetBlock->Material(), kSelectedNucleusRun, count, nullptr, &fragment);
  }
  gCalc->AssignSetting(fragment);
  ProductionData(*gCalc);
  return gCalc->GetResult(kSlotTargetCrossSection);
}

double OptimumTargetEngine::ChargeStateWidth(const Creglage& fragment, double energy) {
  double width = 0;
  ChargeStateMeanAndWidth(fragment, energy, gTargetBlock->Material(), width, 1);
  return width;
}

OptimumTargetScan::OptimumTargetScan(double xmin, double xmax, int intervals, bool thicknessMode)
    : thicknessMode_(thicknessMode) {
  curves.reserve(kOptimumCurveCount);
  for (int k = 0; k < kOptimumCurveCount; ++k) {
    // The rate curves carry the unit of the scanned quantity, the other curves that of their own
    // values.
    const char* unit = k < kRateCurveCount ? (thicknessMode ? "mg/cm2" : "angle")
                       : k < kFirstBrhoCurve ? "%"
                       : k < kEnergyCurve    ? "Tm"
                       : k < kCrossSectionCurve ? "MeV/u"
                                                : "mb";
    curves.emplace_back(xmin, xmax, intervals, unit, kCurveNames[k]);
  }
}

std::string RateWindowTitle(const BLOCK_Optic* keep) {
  std::string title = "Optimal target plot";
  // A held element takes precedence over the charge-state steps in the title.
  if (keep) return title + Format(" (keep %s value)", keep->GetLabel().c_str());
  if (gOptimalTargetChargeStep == 1) return title + " -- Charge state optimization: 1st step";
  if (gRunMode == 4) return title + " -- Charge state optimization: 3rd step";
  return title;
}

// A maximum of 1000 mg/cm2 gives a scan from 1 to 999; a tilt scan runs from 0 to 75 degrees and
// ignores the thickness.
void OptimumTargetRange(int variable, double maximumThickness, double& xmin, double& xmax) {
  xmin = variable == 0 ? kThinnestFraction * maximumThickness : 0;
  xmax = variable == 0 ? kThickestFraction * maximumThickness : kLargestTilt;
}

std::vector<BLOCK_Optic*> FieldElementsBehindStripper() {
  return FieldElementsFrom(gStripperBlock ? gStripperBlock->NextEnabled() : nullptr, true);
}

// Modes 0 and 1 mean the primary curves, 2 and 3 those with secondary reactions. Without secondary
// reactions 3 becomes 1; with them, a primary curve that is empty gives way to its counterpart, so
// 0 becomes 2.
int DecidingCurve(int mode, bool secondary, const distribution& setting, const distribution& all) {
  const auto anyPositive = [](const distribution& d) {
    for (int i = 0; i <= d.GetN(); ++i)
      if (d.GetValue(i) > 0) return true;
    return false;
  };
  if (!secondary) return mode >= 2 ? mode - 2 : mode;
  if (mode == 0 && !anyPositive(setting)) return 2;
  if (mode == 1 && !anyPositive(all)) return 3;
  return mode;
}

OptimumTargetScan ScanOptimumTarget(const OptimumTargetRequest& request, int intervals, OptimumTargetEngine& engine,
                                    const OptimumTargetHooks& hooks) {
  const ScanLine line = FindScanLine();
  // Destroyed after everything below has finished, the callback included, so the experiment stays
  // at the optimum until this function returns.
  OptimumTargetRestore restore(line.fields);
  const bool chargeStep = gOptimalTargetChargeStep == 1;
  const double thickest = Prepare(request, engine, chargeStep, restore);
  double xmin = 0, xmax = 0;
  OptimumTargetRange(request.variable, thickest, xmin, xmax);
  OptimumTargetScan scan(xmin, xmax, intervals, request.variable == 0);
  scan.chargeStep = chargeStep;
  scan.secondary = request.secondaryReactions;
  scan.crossSection = gOptions->MainMechanism == kCoulombFission && request.energyDependent;
  NameCurves(scan);
  if (scan.secondary) PrepareSecondary(engine, scan, thickest);
  User().SetStatusText("Optimal target thickness for " + gSettingNucleus->GetText(2) + " .....  ESC - abort");
  // Set after the preparation and directly before the points, so the secondary-reaction
  // preparation still runs in the former mode.
  gAbrasionAblationRangeMode = kOptimisationRangeMode;
  OptimumTargetScanner(request, engine, scan, restore, line).Run(intervals, hooks.progress);

  scan.aborted = gAbortCalculation != 0;
  RaiseThinnestPoints(scan);
  // An aborted scan has unwritten points, so its curves are not smoothed.
  if (gOptions->SplineOptimalTarget && !scan.aborted) SmoothRateCurves(scan);
  scan.deciding = DecidingCurve(gOptions->TargetOptimizationMode, scan.secondary, scan.curves[kRateSetting],
                                scan.curves[kRateAll]);
  distribution& deciding = scan.curves[scan.deciding];
  // Found and optimum are taken before WeighCurves normalises the curves. An aborted scan can
  // still have an optimum from the points it reached.
  scan.found = deciding.MaxValue() > 0;
  bool optimumSet = false;
  if (scan.found) {
    scan.optimum = deciding.PeakCentroid(1);
    const TuningStep step;
    // The optimum counts as set only if the target was accepted and the tuning was not refused; a
    // held element or an abort skips the tuning.
    optimumSet = WriteCheckedSettings([&] { PlaceTarget(request.variable, scan.optimum); }) &&
                 (request.keep || scan.aborted || engine.TuneDipoles() != kTuningOutOfRange) &&
                 !TuningStep::Refused();
  }
  ClearResults();
  // An interactive run consumes the abort here, so that it does not stop the next command. In a
  // batch run the request stays up for the caller to see.
  if (scan.aborted) {
    if (gRunMode == 0 || gRunMode == 4) gAbortCalculation = 0;
  } else if (scan.found && optimumSet) {
    // The last scan point left other results behind, so the registry was emptied and the optimum
    // itself is calculated.
    engine.CalculateNucleusRate();
  }
  User().SetStatusText("");
  // A secondary coefficient of 1.3 needs an axis up to 130 percent; otherwise the top stays just
  // above 100.
  scan.transmissionTop = std::max(102.0, scan.curves[kSecondCurve].MaxValue());
  WeighCurves(scan);
  scan.notes[0] = SettingsSummaryText(0, true);
  scan.notes[1] = SettingsSummaryText(1, true);
  scan.notes[2] = OptimumNote(scan);
  if (scan.found && optimumSet) {
    // Copies are taken now because the guard puts the user's target and stripper back on return.
    gOptimumTargetThickness = gTargetBlock->Material().GetThicknessInCurrentUnit();
    scan.optimumTarget = std::make_unique<Compound>(gTargetBlock->Material());
    if (gStripperBlock) scan.optimumStripper = std::make_unique<Compound>(gStripperBlock->Material());
  }
  // The curves had to be weighted with the option at 0, but the second step run by the callback
  // searches with the user's own charge-state option.
  if (chargeStep) restore.RestoreChargeStateOption();
  hooks.atOptimum(scan, restore.Setting());
  return scan;
}

}  // namespace zefa
