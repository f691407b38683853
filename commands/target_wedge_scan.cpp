/*
 * Steps through a grid of two thicknesses and recalculates the separator at each point, working on
 * the program's global experiment. ScanTargetWedge builds the grid, takes a snapshot that restores
 * the experiment when it goes out of scope, and hands the loop to the scanner. At a point the
 * thicknesses come first, then charge states, tuning and wedge slopes, and only then the area
 * calculation, whose rate is read back from the result registry. The steps that need the engine go
 * through TargetWedgeEngine, so a caller can replace them one by one.
 */
#include "commands/target_wedge_scan.h"

#include <algorithm>
#include <memory>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/calc_block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "beamline/optimum_target_run.h"
#include "beamline/wedge_block.h"
#include "commands/optimum_target_scan.h"
#include "commands/scan_support.h"
#include "engine/charge_state_search.h"
#include "engine/nucleus_rate.h"
#include "engine/production_data.h"
#include "engine/result_registry.h"
#include "engine/result_registry_keep.h"
#include "engine/spectrometer_tuning.h"
#include "engine/wedge_angles.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "foundation/projectile.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fusion_compound.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {

namespace {

constexpr int kAreaPauseMs = 200;
constexpr int kStartPauseMs = 500;
constexpr int kFewestAreaSecondaryPoints = 64;
constexpr int kBeamReferenceMargin = 2;
// Rates from here upwards, infinity included, are not counted.
constexpr double kLargestRate = 1e50;

// A wedge as it was before the scan. Slope and thickness also serve as the reference for a held
// wedge angle, so they must be read before the first point changes them.
struct WedgeCopy {
  BLOCK_Wedge* wedge;
  Compound material;
  double slope;
  double thickness;
};

// The experiment as the scan found it, put back on every way out in this
// order: target, setting fragment, wedge materials, fields and charge
// states, wedge slopes, secondary-reaction switch and points; then the scan
// flag; the calculated results as they were last.
class TargetWedgeRestore {
 public:
  TargetWedgeRestore(std::vector<BLOCK_Optic*> fields, const TargetWedgeRequest& request)
      : fields_(std::move(fields)),
        target_(gTargetBlock->Material()),
        setting_(*gSettingNucleus),
        useSecondary_(gUseSecondaryReactions),
        secondaryPoints_(gSecondaryReactionPoints) {
    // An absent wedge gets no copy, so the destructor has nothing to put back for it.
    for (BLOCK_Wedge* w : {request.wedge1, request.wedge2})
      if (w) wedges_.push_back({w, w->Material(), w->GetWedgeAngle(), w->Material().GetThickness(kMgPerCm2Effective)});
    for (BLOCK_Optic* b : fields_) {
      b->CacheMainField();
      b->SaveSettingChargeState();
    }
  }
  ~TargetWedgeRestore() {
    gTargetBlock->Material() = target_;
    gSettingNucleus->Assign(setting_);
    for (WedgeCopy& w : wedges_) {
      w.wedge->Material() = w.material;
      w.wedge->SetThickness(w.thickness, kMgPerCm2Effective);  // rescales a curved or custom profile
    }
    for (BLOCK_Optic* b : fields_) {
      b->RestoreField();
      b->RestoreSettingChargeState();
    }
    if (!fields_.empty()) RecalculateOptics();
    // Comes after the thicknesses and the optics, so the saved slope is the last thing written to
    // the wedge.
    for (WedgeCopy& w : wedges_) w.wedge->SetWedgeAngle(w.slope);
    gUseSecondaryReactions = useSecondary_;
    gSecondaryReactionPoints = secondaryPoints_;
    gOptimumTargetRun = false;
    gCalcBlock->Rebuild();
  }
  // A copy would put the experiment back a second time, at a moment of its own.
  TargetWedgeRestore(const TargetWedgeRestore&) = delete;
  TargetWedgeRestore& operator=(const TargetWedgeRestore&) = delete;

  // Null for a wedge that was not in the request. The scanner asks only for wedges of the same
  // request and relies on finding them.
  const WedgeCopy* Saved(const BLOCK_Wedge* wedge) const {
    for (const WedgeCopy& w : wedges_)
      if (w.wedge == wedge) return &w;
    return nullptr;
  }

 private:
  // Taken once for the scan's points, not at each.
  ResultStampPin stamp_;
  // Put back last, when the experiment is as it was.
  RegistryKeep results_;
  // Members are destroyed in reverse order of declaration, after the destructor's body. The two
  // guards above are declared first and so let go last; moved below this line they would act
  // before the members that now precede them in destruction.
  std::vector<BLOCK_Optic*> fields_;
  std::vector<WedgeCopy> wedges_;
  Compound target_;
  Creglage setting_;
  int useSecondary_;
  int secondaryPoints_;
};

// Visits the points and leaves their figures in the scan. It keeps references only, so the
// request, engine, snapshot and scan must outlive it.
class TargetWedgeScanner {
 public:
  TargetWedgeScanner(const TargetWedgeRequest& request, TargetWedgeEngine& engine, const TargetWedgeRestore& restore,
                     TargetWedgeScan& scan)
      : request_(request), engine_(engine), restore_(restore), scan_(scan), settings_(gTargetWedgeSettings) {}

  void Run(const TargetWedgeHooks& hooks) {
    // The floor keeps a rate of 0 uncounted even when the display threshold is 0 or negative.
    const double threshold = std::max(1e-50, gOptions->DisplayThreshold);
    const int total = scan_.grid.Count();
    // The break below leaves only the current row; the abort flag tested here stops the rows after
    // it.
    for (int i = 0; i < scan_.grid.x.count && !gAbortCalculation; ++i)
      for (int j = 0; j < scan_.grid.y.count; ++j) {
        // The y axis runs fastest: with 3 points along y, i = 2 and j = 1 give k = 7.
        const int k = i * scan_.grid.y.count + j;
        hooks.progress(k, total);
        if (!Point(i, j, k, threshold)) break;
      }
    TellRefusedPoints(refusals_, *gSettingNucleus, refused_, total);
  }

 private:
  // False when an abort ends the scan.
  bool Point(int i, int j, int k, double threshold) {
    TargetWedgePoint& point = scan_.points[k];
    // Stored before any early return, so a skipped point still carries its coordinates.
    point.figures.t = scan_.grid.x.At(i);
    point.figures.w = scan_.grid.y.At(j);
    PlaceThicknesses(point.figures.t, point.figures.w);
    if (request_.chargeStates && !SearchChargeStates()) return true;
    if (!Retune()) return true;
    SetSlopes(point);
    // Without this FindResult below could meet the entry of the previous point.
    ClearResults();
    engine_.RefreshSetup();
    engine_.Pause(kAreaPauseMs);
    engine_.CalculateArea();
    // The results of an interrupted area are incomplete, so the point is left untracked.
    if (gAbortCalculation) return false;
    if (settings_.primaryBeam > 0) {
      // The override ends with this block, because FindResult below needs the real main mechanism.
      ScopedValue<int> mechanism(gOptions->MainMechanism, 0);
      engine_.CalculateBeamRate();
    }
    const int found = FindResult(*gSettingNucleus, kMatchNucleus, gOptions->MainMechanism);
    const double rate = found >= 0 ? gResults[found]->GetResult(kSlotAllReactionsRate) : 0;
    // A rate that is not a number fails these comparisons too. An uncounted point is passed on
    // with rate 0, which keeps it out of the trackers but still records its total.
    const bool counted = found >= 0 && threshold < gResultRateSum && threshold < rate && rate < kLargestRate;
    TrackTargetWedgePoint(point, counted ? rate : 0, gResultRateSum, threshold, k, scan_.figures);
    return true;
  }

  void PlaceThicknesses(double x, double y) {
    if (settings_.mode == 0) {
      gTargetBlock->Material().SetThickness(x, kMgPerCm2Effective);
      if (request_.wedge1) request_.wedge1->SetThickness(y, kMgPerCm2Effective);
      return;
    }
    if (request_.wedge1) request_.wedge1->SetThickness(x, kMgPerCm2Effective);
    if (request_.wedge2) request_.wedge2->SetThickness(y, kMgPerCm2Effective);
  }

  // The search works on gSelectedNucleus, which is loaded afresh at each point because
  // CalculateBeamRate leaves the beam in it. The setting fragment takes the result only when the
  // rate exceeds the display threshold.
  bool SearchChargeStates() {
    gSelectedNucleus->Assign(*gSettingNucleus);
    if (engine_.OptimizeChargeStates() <= gOptions->DisplayThreshold) return false;
    gSettingNucleus->Assign(*gSelectedNucleus);
    StoreChargeChanges();
    gCalcBlock->Rebuild();
    return true;
  }

  // False skips the point: the fragment is lost, or the tuning refused (counted).
  bool Retune() {
    // TuneAround returns nothing, so a refusal shows only as a rise of this counter. A negative
    // result of TuneDipoles without a rise skips the point but is not added to the refused ones.
    const int before = refusals_.Count();
    bool tuned = true;
    if (request_.keep == nullptr)
      tuned = engine_.TuneDipoles() >= 0;
    else
      engine_.TuneAround(*request_.keep);
    if (refusals_.Count() == before) return tuned;
    ++refused_;
    return false;
  }

  void SetSlopes(TargetWedgePoint& point) {
    // Wedges of another shape, or with a wanted profile other than 0 or 1, keep their angle, and
    // the point's slope then stays 0 if that wedge is wedge 1.
    for (BLOCK_Wedge* wedge : {request_.wedge1, request_.wedge2}) {
      if (wedge == nullptr || wedge->Shape() != kWedgeShape || wedge->wantedProfile < 0 || wedge->wantedProfile > 1)
        continue;
      wedge->SetWedgeAngle(Slope(*wedge));
      if (wedge == request_.wedge1) point.slope = wedge->GetWedgeAngle();
    }
  }

  // Mode 0 calculates the angle and takes 0 when the formulae give none. Otherwise the original
  // angle is held, and for profile 0 it grows with thickness: 5 mrad at 100 mg/cm2 becomes 7.5
  // mrad at 150. An original thickness of 0 cannot be scaled from, so the angle is then used as it
  // was.
  double Slope(BLOCK_Wedge& wedge) {
    const WedgeCopy* saved = restore_.Saved(&wedge);
    if (settings_.wedgeAngleMode == 0) {
      const double slope = engine_.CalculatedSlope(wedge);
      return slope == kNoWedgeAngle ? 0 : slope;
    }
    if (wedge.wantedProfile == 0 && saved->thickness > 0)
      return saved->slope * wedge.Material().GetThickness(kMgPerCm2Effective) / saved->thickness;
    return saved->slope;
  }

  const TargetWedgeRequest& request_;
  TargetWedgeEngine& engine_;
  const TargetWedgeRestore& restore_;
  TargetWedgeScan& scan_;
  const TargetWedgeSettings& settings_;
  const TuningRefusals refusals_;
  int refused_ = 0;
};

// The fragment's cross sections at the thickest target of the grid, whose
// energies span those of every thinner one, are nil.
bool NotProduced(const TargetWedgeGrid& grid, TargetWedgeEngine& engine) {
  Compound& target = gTargetBlock->Material();
  const double thickness = target.GetThickness(kMgPerCm2Effective);
  // In wedge-wedge mode the target does not vary, so the test uses its present thickness.
  if (gTargetWedgeSettings.mode == 0) target.SetThickness(grid.x.At(grid.x.count - 1), kMgPerCm2Effective);
  const bool nil = engine.ProductionCrossSection() < kNotProducedLimit;
  target.SetThickness(thickness, kMgPerCm2Effective);
  return nil;
}

}  // namespace

int TargetWedgeEngine::TuneDipoles() { return TuneDipolesForSettingNucleus(); }

void TargetWedgeEngine::TuneAround(BLOCK_Optic& keep) {
  const std::vector<BLOCK_Optic*> fields = FieldElementsBehindStripper();
  const auto at = std::find(fields.begin(), fields.end(), &keep);
  // Both walks start next to the held element and move away from it, so each element is tuned from
  // a neighbour already settled. With fields 1 to 4 and 3 held, the order is 2, 1, 4. If the held
  // element is not in the list, this loop covers the whole list from its end and the next one does
  // nothing.
  for (auto b = std::make_reverse_iterator(at); b != fields.rend(); ++b) TuneBlockFromDownstream(*b);
  for (auto b = at == fields.end() ? at : at + 1; b != fields.end(); ++b) TuneBlockFromUpstream(*b);
}

double TargetWedgeEngine::OptimizeChargeStates() { return zefa::OptimizeChargeStates(*gSelectedNucleus, false); }

double TargetWedgeEngine::CalculatedSlope(BLOCK_Wedge& wedge) {
  // Both angles start as "none", and any wanted profile other than 0 is answered with the
  // monochromatic one.
  BLOCK_Wedge_Dlg record(&wedge);
  record.ComputeSlitLimits();
  double achromatic = kNoWedgeAngle, monochromatic = kNoWedgeAngle;
  WedgeAnglesFromFormulae(achromatic, monochromatic, record);
  return wedge.wantedProfile == 0 ? achromatic : monochromatic;
}

double TargetWedgeEngine::ProductionCrossSection() {
  double largest = 0;
  for (int mechanism = 0; mechanism <= kIsolMethod; ++mechanism) {
    if (mechanism != gOptions->MainMechanism && !IsMechanismActive(mechanism)) continue;
    // A fresh copy per mechanism keeps the results apart and leaves the setting fragment
    // unchanged.
    Ccalc fragment(*gSettingNucleus);
    ProductionDataForMechanism(fragment, mechanism);
    largest = std::max({largest, fragment.GetResult(kSlotTargetCrossSection),
                        fragment.GetResult(kSlotStripperCrossSection)});
  }
  return largest;
}

void TargetWedgeEngine::CalculateBeamRate() {
  gSelectedNucleus->SetZNQ(gProjectile->GetZ(), gProjectile->GetN(), gProjectile->GetQ());
  zefa::CalculateNucleusRate(0, false, false);
}

// Needs the area corners from SetTargetWedgeArea. Does nothing without a store or when the store
// already holds the lower corner. The number of points is only raised, 32 to 64 while 100 stays,
// and the scan's snapshot puts it back.
void TargetWedgeEngine::PrepareSecondaryReactions() {
  Base_SR* store = gSecondaryReactions0.get();
  if (store == nullptr || store->IndexOf(gPreviousAreaLower, true) >= 0) return;
  gAbrasionAblationLastZ = gPreviousAreaLower.GetZ();
  gSecondaryReactionPoints = std::max(gSecondaryReactionPoints, kFewestAreaSecondaryPoints);
  int count = 0;
  ComputeSecondaryReactions(store, nullptr, gTargetBlock->Material(), kRangeRun, count, &gPreviousAreaUpper,
                            &gPreviousAreaLower);
}

void TargetWedgeEngine::RefreshSetup() {}

void TargetWedgeEngine::Pause(int) {}

// For a beam of Z 20, N 28, a fragment of Z 16, N 26 and 5 steps each way, the upper corner is Z
// 21 and N 30, as N 31 exceeds 28 + 2; the lower one is Z 11, N 21. The lower corner never falls
// below 1. Fusion without a compound falls back to the beam.
void SetTargetWedgeArea(const TargetWedgeSettings& s) {
  const bool fusion = gOptions->MainMechanism == kFusionResidue && gFusionCompound != nullptr;
  const Celement reference = fusion ? Celement(gFusionCompound->GetZ(), gFusionCompound->GetN())
                                    : Celement(gProjectile->GetZ(), gProjectile->GetN());
  const int margin = fusion ? 0 : kBeamReferenceMargin;
  const int z = gSettingNucleus->GetZ(), n = gSettingNucleus->GetN();
  gPreviousAreaUpper = Celement(std::min(z + s.deltaProtons, reference.GetZ() + margin),
                                std::min(n + s.deltaNeutrons, reference.GetN() + margin));
  gPreviousAreaLower = Celement(std::max(z - s.deltaProtons, 1), std::max(n - s.deltaNeutrons, 1));
}

TargetWedgeScan ScanTargetWedge(const TargetWedgeRequest& request, TargetWedgeEngine& engine,
                                const TargetWedgeHooks& hooks) {
  TargetWedgeScan scan;
  const TargetWedgeSettings& s = gTargetWedgeSettings;
  scan.grid = MakeTargetWedgeGrid(s, request.wedge1 != nullptr, request.wedge2 != nullptr);
  scan.points.resize(scan.grid.Count());
  // Must exist before the first global below is changed, since it saves what it finds.
  TargetWedgeRestore restore(FieldElementsBehindStripper(), request);
  gSettingNucleus->Assign(*gSelectedNucleus);
  SetTargetWedgeArea(s);
  gUseSecondaryReactions = request.secondaryReactions;
  if (request.secondaryReactions) {
    gOptimumTargetRun = true;
    // The secondary reactions are prepared once, at the thickest target; each point then sets its
    // own thickness.
    if (s.mode == 0) gTargetBlock->Material().SetThickness(scan.grid.x.At(scan.grid.x.count - 1), kMgPerCm2Effective);
    engine.PrepareSecondaryReactions();
  }
  engine.Pause(kStartPauseMs);
  // With secondary reactions the fragment may still be made although its direct cross section is
  // nil, so the test applies only without them.
  if (request.secondaryReactions || !NotProduced(scan.grid, engine))
    TargetWedgeScanner(request, engine, restore, scan).Run(hooks);
  // Read before the flag is cleared below, which lets the next calculation start unhindered.
  scan.aborted = gAbortCalculation != 0;
  CombineTargetWedgeFigures(scan.points, s, scan.figures, scan.aborted);
  hooks.atEnd(scan);
  gAbortCalculation = 0;
  return scan;
}

}  // namespace zefa
