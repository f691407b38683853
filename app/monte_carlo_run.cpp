/*
 * Turns a run request into a running Monte Carlo plot. StartMonteCarloTransmission first applies
 * the refusals, the conjugate fragment check and the secondary production check, then builds the
 * isotope records. These go to a previous window, which keeps its plot, or to a new one, whose
 * axes come from a short trial run before counting starts. The plot mode, which follows from the
 * two axis types, decides the window class, the trial and the titles. Options, gates and line
 * blocks are read from globals, and some checks change those options.
 */
#include "app/monte_carlo_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "app/calculation_commands.h"
#include "platform/ui/command_ids.h"
#include "app/monte_carlo_run_markers.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "editors/fission/production_in_matter_dialog.h"
#include "engine/result_registry.h"
#include "foundation/constants.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/random.h"
#include "engine/setting_descriptions.h"
#include "montecarlo/conjugate_fragment.h"
#include "montecarlo/input_rays.h"
#include "montecarlo/mc_trans_plot.h"
#include "montecarlo/parameter_names.h"
#include "montecarlo/ray_file_settings.h"
#include "montecarlo/secondary_production_runs.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "plot/contour.h"
#include "plot/mc_density_legend.h"
#include "plot/mc_records.h"
#include "plot/window/mc_trajectory_window.h"
#include "plot/window/mc_transmission_window.h"
#include "reactions/two_body_kinematics.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/plot_options.h"
#include "settings/program_paths.h"
#include "settings/secondary_target_options.h"
#include "views/dialog_registry.h"
#include "views/mc_record_run.h"

namespace zefa {

namespace {

constexpr int kEnergyLossType = 12;
constexpr int kRangeType = 13;
constexpr int kEnvelopeType = 14;
constexpr int kDepositionType = 15;
// A trial ends at whichever comes first: 50 successful events or 50000 tries, and for envelopes 10
// or 5000.
constexpr int kTrialTries = 50000;
constexpr int kTrialSuccesses = 50;
constexpr int kEnvelopeTrialTries = 5000;
constexpr int kEnvelopeTrialSuccesses = 10;
constexpr int kConfigLetters = 26;

constexpr const char* kNoYieldCaption = "No yield for setting fragment!";

const char* const kSourceNames[] = {"One selected fragment", "Isotope Group", "List of isotopes",
                                    "Ions rays after target"};

// Plausible ranges by parameter type.
struct LimitRow {
  // Both ends are included: type 17 falls in the row 16 to 18 and gets 0 to 10000.
  int first, last;
  McRange range;
};
// The rows cover types 0 to 31 without gap or overlap. McParameterLimits gives a type outside them
// -1e50 to 1e50, which in practice sets no limit.
constexpr LimitRow kLimits[] = {
    {0, 0, {-1000, 1000}},    {1, 1, {-10000, 10000}},  {2, 2, {-1000, 1000}},   {3, 3, {-10000, 10000}},
    {4, 4, {-100, 100}},      {5, 5, {-1000, 1000}},    {6, 6, {-10000, 10000}}, {7, 7, {0, 10000}},
    {8, 8, {0, 1e6}},         {9, 9, {0, 1e7}},         {10, 10, {0, 100}},      {11, 11, {0, 1e6}},
    {12, 13, {0, 100000}},    {14, 14, {0, 1000}},      {15, 15, {0, 1e7}},      {16, 18, {0, 10000}},
    {19, 22, {-10000, 10000}}, {23, 24, {0, 500}},      {25, 25, {0, 200}},      {26, 26, {0, 300}},
    {27, 27, {0, 200}},       {28, 28, {-1, 100}},      {29, 29, {0.1, 200}},    {30, 30, {-100, 300}},
    {31, 31, {-200, 300}}};

bool Between(int type) { return type == kMCTimeOfFlight || type == kMCFlightLength; }
bool Into(int type) { return type == kEnergyLossType || type == kRangeType || type == kDepositionType; }

// A null block gives an empty label, so callers need not check for one.
std::string LabelOf(const BLOCK* block) { return block ? block->GetLabel() : std::string(); }

std::string FileStem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

McRefusal Refusal(const char* text, const char* caption) { return {text, caption}; }

// Input rays have no single reaction to describe, so their note names the file and the ray count.
// Otherwise the note is put together from projectile, target, stripper and fragment, leaving out
// the stripper when it has no thickness.
std::string Note0(const McRunRequest& request) {
  char text[600];
  const int order = gOptions ? gOptions->McHighOrder : 1;
  if (request.source == kMcInputRays) {
    std::snprintf(text, sizeof text, "Input rays file: \"%s\";   Number of rays: %d;  Optics Order: %d",
                  FileStem(gMcInputRaysFile).c_str(), gInputRayCount, order);
    return text;
  }
  std::string note = gProjectile ? gProjectile->GetText(0) : std::string();
  if (gTargetBlock) note += " + " + gTargetBlock->Material().GetText(3);
  if (gStripperBlock && gStripperBlock->MaterialThickness() > 0) note += "," + gStripperBlock->Material().GetText(3);
  const bool charges = gOptions && gOptions->ChargeStateMode;
  note += ";  Transmitted Fragment " + request.nucleus.GetText(charges ? 12 : 10) + " ";
  // The fragment counts as beam only with reaction 0 and the projectile's own Z and N; anything
  // else is labelled with the short name of its mechanism.
  const bool beam = gProjectile && request.reaction == 0 && request.nucleus.GetZ() == gProjectile->GetZ() &&
                    request.nucleus.GetN() == gProjectile->GetN();
  note += beam ? std::string("(beam)") : "(" + std::string(gMechanismShortNames[request.reaction]) + ")";
  std::snprintf(text, sizeof text, ";  Optics Order: %d", order);
  return note + text;
}

std::string Note2(BLOCK* lastBlock) {
  char text[400];
  const bool angles = gOptions && gOptions->McAngAcceptance, bounds = gOptions && gOptions->McUseBore;
  std::snprintf(text, sizeof text, "AngAccept: %s;   Bounds: %s;   \"%s\" - last block for MC calc;  ",
                angles ? "ON" : "Off", bounds ? "ON" : "Off", LabelOf(lastBlock).c_str());
  std::string note = text;
  std::string gates = "no gates";
  // Only the first active gate is described, numbered from 1; the break keeps later ones out of
  // the note.
  for (int i = 0; i < kMonteCarloGateCount; ++i) {
    o_gate* gate = gMCGates[i].get();
    if (!gate || !gate->IsActive()) continue;
    const int type = std::clamp(gate->component.type, 0, kMCParameterCount - 1);
    std::snprintf(text, sizeof text, "Gate %d: \"%s\" (%s)", i + 1, gMCParameterNames[type],
                  gate->Validate(false) == kGateAnd ? "AND" : "NOT");
    gates = text;
    break;
  }
  note += gates + ";  Config: ";
  int letters = 0;
  // Lists the letters of the enabled blocks after the stripper, up to the first one with a Faraday
  // cup upstream. Exactly 26 blocks are shown in full; a 27th is replaced by dots.
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabledNotFit() : nullptr; b && !FaradayCupUpstream(b);
       b = b->NextEnabledNotFit()) {
    if (letters++ == kConfigLetters) {
      note += "...";
      break;
    }
    note += b->Letter();
  }
  return note;
}

// The extremes of the plot values over a short run of the isotopes.
struct TrialRanges {
  // Empty means that no value was seen, which McPlotRange treats differently from a range of zero
  // width.
  std::optional<McRange> x, y;
};

void Widen(std::optional<McRange>& range, double v) {
  // The first value opens a range of zero width: 3 gives 3 to 3, and a following 1 makes it 1 to
  // 3.
  if (!range) range = McRange{v, v};
  range->low = std::min(range->low, v);
  range->high = std::max(range->high, v);
}

void WidenBy(std::optional<McRange>& range, std::span<const double> values) {
  for (const double v : values) Widen(range, v);
}

// What the trial of a plot mode learns from one event of a run: false when it failed.
struct TrialPlan {
  int mode = kPlotMcTransmission;
  bool lineAlongX = true;  // the deposition or envelope axis is x
  distribution* envelope = nullptr;
  int envelopeKind = 0;
  EnvelopeOptions envelopeOptions;
};

// In the envelope and deposition modes only the axis across the line is learnt; the other one is
// later set from the line length or the layer thickness. In the transmission mode both axes are
// widened by the event's point.
bool TrialEvent(McIsotopeRun& run, const TrialPlan& plan, TrialRanges& ranges) {
  std::optional<McRange>& across = plan.lineAlongX ? ranges.y : ranges.x;
  if (plan.mode == kPlotTrajectoryCounts) {
    if (ComputeEnvelope(plan.envelope, run, plan.envelopeKind, plan.envelopeOptions) != 1) return false;
    // The values in use end at the first absent one. Stopping there keeps the absent marker itself
    // from stretching the range.
    for (int k = 0; k <= plan.envelope->GetN() && plan.envelope->GetValue(k) != kAbsentValue; ++k)
      Widen(across, plan.envelope->GetValue(k));
    return true;
  }
  const McEvent event = run.TransportEvent();
  if (event.code <= 0) return false;
  if (plan.mode == kPlotRateDensity) {
    const McProfiles p = run.Profiles();
    WidenBy(across, plan.lineAlongX ? p.second : p.first);
    return true;
  }
  Widen(ranges.x, event.first.x);
  Widen(ranges.y, event.first.y);
  return true;
}

// Draws isotopes at random and lets each event widen the ranges. With no records the loop never
// runs and both ranges stay empty.
TrialRanges RunTrial(McRecordSet& records, TMcTransGraph& window, const TrialPlan& plan) {
  TrialRanges ranges;
  const int count = records.GetMCRecordCount();
  const bool envelope = plan.mode == kPlotTrajectoryCounts;
  const int tries = envelope ? kEnvelopeTrialTries : kTrialTries;
  const int wanted = envelope ? kEnvelopeTrialSuccesses : kTrialSuccesses;
  int successes = 0;
  for (int t = 0; t < tries && successes < wanted && count > 0; ++t) {
    const int p = t * 100 / tries;
    // The upper bound keeps the index valid even if Random() returns 1.
    const int i = std::min(static_cast<int>(Random() * count), count - 1);
    if (TrialEvent(*records.GetMCRecord(i), plan, ranges)) {
      ++successes;
      // The bar shows whichever share is further on: 25 of 50 successes show 50 percent even after
      // few tries.
      window.SetProgress(std::max(p, successes * 100 / wanted));
      continue;
    }
    // Gives up early when nothing gets through: without a success the trial ends at 11 percent of
    // the tries, which is try 5500 of 50000 or 550 of 5000.
    if (p > 10 && successes == 0) break;
    // True once per percent of the tries, every 500th of 50000, and reached only after a failed
    // event. Escape is therefore polled rarely enough not to slow the loop.
    if (t * 100 % tries == 0) {
      if (EscapePressed()) break;
      window.SetProgress(std::max(p, successes * 100 / wanted));
    }
  }
  return ranges;
}

// A range axis reaches at least through its layer.
void ReachThroughLayer(std::optional<McRange>& found, const TransPlot_component& axis) {
  // An empty range stays empty, so that McPlotRange can still fall back on its default.
  if (found && axis.type == kRangeType) found->high = std::max(found->high, McLayerThickness(axis.block));
}

// The optical length (m) from the stripper to the envelope axis's block.
double EnvelopeLength(const TransPlot_component& axis) { return BlockDistance(gStripperBlock, axis.block); }

// A closed rectangle just inside the plot area.
std::unique_ptr<Contour> InnerRectangle(McRange x, McRange y) {
  // The inset is half a percent of each width: an x range of 0 to 200 gives sides at 1 and 199.
  const double dx = 0.005 * std::abs(x.high - x.low), dy = 0.005 * std::abs(y.high - y.low);
  auto contour = std::make_unique<Contour>();
  contour->AddPoint(x.low + dx, y.low + dy, true);
  contour->AddPoint(x.low + dx, y.high - dy, true);
  contour->AddPoint(x.high - dx, y.high - dy, true);
  contour->AddPoint(x.high - dx, y.low + dy, true);
  contour->Close();
  return contour;
}

void OpenRayFile(TMcTransGraph& window, const McRunRequest& request, BLOCK* lastBlock) {
  s_RayFileData settings = gRayGenerator;
  RayFileHeader header{LabelOf(lastBlock), request.nucleus.GetText(10), gMechanismNames[request.reaction], {}};
  // The clamp bounds the index into locationBlocks whatever count the settings hold.
  for (int l = 0; l < std::clamp(settings.locationCount, 0, kRayFileLocationCount); ++l)
    header.locations.push_back(LabelOf(settings.locationBlocks[l]));
  // When the file cannot be opened, the window gets the pause command before the caller looks at
  // the run state.
  if (!window.OpenRayFile(settings, gMonteCarloRaysFile, header)) ui::Send(&window, kCmPauseMonteCarlo);
}

// The header notes of the window's run of the request, from the settings in force.
TMcTransGraph::Notes McNotes(const TMcTransGraph& window, const McRunRequest& request) {
  // The request is captured by value because the notes are built again at each call, after the
  // caller's request may be gone. The window is captured by reference, so the function must not
  // outlive it.
  return [&window, request] {
    const McRecordSet* records = window.Records();
    return std::array<std::string, 3>{Note0(request), SettingsSummaryText(1, true),
                                      Note2(records ? records->LastBlock() : nullptr)};
  };
}

// The previous window's run stops, takes the new runs and goes on counting
// into its plot, its notes those of the request: a paused run prepares its
// isotopes again as it goes on, one that never started has them prepared here.
TMcTransGraph* RunInPreviousWindow(TMcTransGraph& window, const McRunRequest& request,
                                   std::unique_ptr<McRecordSet> records) {
  McRunControl& control = window.RunControl();
  // The run is paused before its records are replaced, so that it is not counting with the old set
  // during the exchange.
  control.CmPauseMonteCarlo();
  // Taken before the move: handing over the unique_ptr does not move the object, so the reference
  // still names the set the window now holds.
  McRecordSet& set = *records;
  window.SetRecords(std::move(records));
  // A negative result means that the preparation failed; the window is returned without its run
  // being started.
  if (control.State() == kMcNotStarted && set.InitializeMCRecords() < 0) return &window;
  window.SetNotes(McNotes(window, request));
  window.showMaximized();
  window.activateWindow();
  control.PressRunButton();
  BindMonteCarloStatistics(window, set);
  return &window;
}

// One fragment of fission or of the two-body reaction: the reaction sets the
// momentum as it sets the angles, and must give the fragment.
bool HasConjugateFragment(const McRunRequest& request) {
  // Other sources, and reactions outside the span from fusion-fission to two-body, pass without a
  // check and leave the options alone.
  if (request.source != kMcOneFragment || request.reaction < kFusionFission || request.reaction > kTwoBodyReaction)
    return true;
  gOptions->McReactionMom = gOptions->McReactionAng;
  // The record is dropped on return; only whether a fragment could be computed matters here.
  std::unique_ptr<ConjugateKinematics> record;
  return ComputeConjugateFragment(record, request.nucleus, request.reaction) != nullptr;
}

// The nuclei of the request that may be made in a secondary target.
std::vector<McFollowedNucleus> SecondaryCandidates(const McRunRequest& request) {
  std::vector<McFollowedNucleus> followed;
  if (request.source == kMcIsotopeGroup)
    for (const Ccalc& isotope : McRequestIsotopes(request)) followed.push_back({isotope, isotope.GetMechanism()});
  if (request.source == kMcInputRays) followed.push_back({request.nucleus, request.reaction});
  return followed;
}

// Yes: the main window calculates the previous area from the beam down to the
// reference nucleus, without its timing display.
bool CalculateParentIntensities(const SecondaryProduction& production) {
  if (User().MessageBox("For fragment production in material\npreliminary it is necessary to calculate\n"
                        "parent nucleus intesities.\nCalculate them now?",
                        kNoYieldCaption, mb::kYesNo) != kIdYes)
    return false;
  // The area limits must be in place before the command is sent, since the command itself carries
  // no range.
  if (gProjectile) gPreviousAreaUpper = Celement(gProjectile->GetZ(), gProjectile->GetN());
  gPreviousAreaLower = production.reference;
  const int showTime = gOptions->ShowTime;
  // Cleared only around the command; the saved setting goes back straight afterwards.
  gOptions->ShowTime = 0;
  ui::Send(ui::gMainWindowTarget, kCmTransmissionPreviousArea);
  gOptions->ShowTime = showTime;
  // Checked again because the calculation may still leave no distribution for the reference
  // nucleus.
  if (HasReferenceDistribution(production)) return true;
  User().MessageBox("Check settings!", kNoYieldCaption, mb::kIconError);
  return false;
}
}  // namespace

int McPlotMode(int xType, int yType) {
  // Deposition is tested first and would win over an envelope on the other axis, but RefuseMcRun
  // rejects that pair before a window is made.
  if (xType == kDepositionType || yType == kDepositionType) return 29;
  if (xType == kEnvelopeType || yType == kEnvelopeType) return 30;
  return kPlotMcTransmission;
}

std::optional<McRefusal> RefuseMcRun(const McRunRequest& request) {
  if (request.source == kMcIsotopeGroup && gLastResultIndex < 0)
    return Refusal("There are not fragments with calculated transmission!\nCheck file!", "Error!");
  if (request.source == kMcIsotopeList && gLastAuxResultIndex < 0)
    return Refusal("There are not fragments the List of isotopes!\nCheck file!", "Error!");
  if (request.source == kMcInputRays && gInputRayCount < 1)
    return Refusal("There are not rays in the file!\nCheck file!", "Error!");
  const int x = request.x.type, y = request.y.type;
  // Each kind counts once even when it is on both axes: deposition with envelope gives 2 and is
  // refused, deposition on x and y gives 1 and passes.
  const int flags = (x == kDepositionType) + (y == kDepositionType && x != kDepositionType) + (x == kEnvelopeType) +
                    (y == kEnvelopeType && x != kEnvelopeType);
  if (flags >= 2) return Refusal("Energy deposition and envelope modes cannot work with each other!", "check settings!");
  // The partner is the type on the axis opposite the envelope. An envelope on both axes yields 14
  // and is refused by the test below; without an envelope, -1 passes.
  const int partner = x == kEnvelopeType ? y : y == kEnvelopeType ? x : -1;
  if (partner >= 12)
    return Refusal("The envelope mode can work only with some parameters.\nUse one of\nX,X',Y,Y',P,R,\nA,E,TKE,M,Br,v",
                   "check settings!");
  return std::nullopt;
}

// True means that the run can go on at once. Nothing to produce in a secondary target is the quick
// way out.
bool ConfirmSecondaryProduction(QWidget* parent, const McRunRequest& request) {
  const SecondaryProduction production = SecondaryProductionOf(SecondaryCandidates(request));
  if (!production.Any()) return true;
  if (gSecondaryTargetOptions.method != kDispersionMethod) {
    if (User().MessageBox("\"Dispersion\" method should\nbe set for fragment production\nin material for the MC "
                          "case.\nDo you want to correct that?",
                          "Fragment production in materials", mb::kYesNo | mb::kIconQuestion) == kIdYes) {
      // Accepting the correction switches the method, has the main window refresh and clear its
      // calculations, and opens the production dialog. The function still returns false, so the
      // run has to be started again.
      gSecondaryTargetOptions.method = kDispersionMethod;
      ui::Send(ui::gMainWindowTarget, kCmRefreshSetupAndMenus);
      ui::Send(ui::gMainWindowTarget, kCmClearCalculations);
      // The dialog works on a copy, so the request stays as it was.
      Creglage nucleus = request.nucleus;
      ui::RunRegisteredDialog(ui::kProductionInMatterDialog, parent, nucleus);
    }
    return false;
  }
  switch (CheckSecondaryBlocks(production, request.x, request.y)) {
    case SecondaryBlocks::kMissing:
      return false;
    case SecondaryBlocks::kAxisBefore:
      User().MessageBox("Selected block\ncan not be before\nthe secondary target!", "Wrong settings!", mb::kOk);
      return false;
    case SecondaryBlocks::kFine:
      break;
  }
  // The parent intensities are calculated, after asking the user, only when the reference
  // distribution is not there yet.
  return HasReferenceDistribution(production) || CalculateParentIntensities(production);
}

McRange McParameterLimits(int type) {
  for (const LimitRow& row : kLimits)
    if (type >= row.first && type <= row.last) return row.range;
  return {-1e50, 1e50};
}

// Adds half the width on each side, then cuts to the type's limits: 10 to 20 becomes 5 to 25,
// while 10 to 90 for type 10 becomes -30 to 130 and is cut to 0 to 100. The minimum width of 1e-5
// keeps a single value from giving an empty axis.
McRange McPlotRange(std::optional<McRange> found, int type) {
  McRange r = found.value_or(McRange{-10000, 10000});
  const double half = std::max(r.high - r.low, 1e-5) / 2;
  r = {r.low - half, r.high + half};
  const McRange limits = McParameterLimits(type);
  return {std::max(r.low, limits.low), std::min(r.high, limits.high)};
}

std::string McWindowTitle(const McRunRequest& request) {
  const std::string what =
      request.source == kMcOneFragment ? request.nucleus.GetText(10) : kSourceNames[request.source];
  // One selected fragment is always titled as transmission; for the other sources McCSUse decides.
  const bool yield = request.source != kMcOneFragment && gOptions && gOptions->McCSUse;
  const int mode = McPlotMode(request.x.type, request.y.type);
  std::string title = what + (mode == kPlotMcTransmission ? " : Monte Carlo " : " : MC ") +
                      (yield ? " Yield " : "Transmission") + " Plot";
  if (mode == kPlotRateDensity) return title + " - Energy Deposition";
  if (mode != kPlotTrajectoryCounts) return title;
  title += " - Envelope ";
  if (!(gOptions && gOptions->McEnvelopeShow)) return title + "(only passed)";
  // Gates are mentioned only when all trajectories are shown and at least one gate is active.
  const bool gates = std::any_of(std::begin(gMCGates), std::end(gMCGates), [](const auto& g) { return g && g->IsActive(); });
  return title + (gates ? "(all + gates for passed)" : "(all)");
}

// Types between two blocks name both ends, with the RF signal standing in for the stop block of a
// time of flight that uses it. Other types name one block, as "into" when the caller or the type
// asks for it and "after" otherwise.
std::string McAxisTitle(const TransPlot_component& axis, bool into) {
  const int type = std::clamp(axis.type, 0, kMCParameterCount - 1);
  const std::string name = gMCParameterNames[type];
  if (Between(type)) {
    const std::string stop = type == kMCTimeOfFlight && axis.rf ? "RF-signal" : LabelOf(axis.stop);
    return "\"" + LabelOf(axis.start) + "\" vs \"" + stop + "\": " + name;
  }
  return std::string(into || Into(type) ? "into" : "after") + " \"" + LabelOf(axis.block) + "\": " + name;
}

// Returns null only when the request is turned down before a window is involved. After that a
// window comes back even if preparing the records fails.
TMcTransGraph* StartMonteCarloTransmission(QWidget* parent, const McRunRequest& request,
                                           TMcTransGraph* previous) {
  if (const auto refusal = RefuseMcRun(request)) {
    User().MessageBox(refusal->text, refusal->caption, mb::kIconError);
    return nullptr;
  }
  if (!HasConjugateFragment(request)) {
    User().MessageBox(kNoConjugateFragment, "Error!", mb::kIconError);
    return nullptr;
  }
  if (!ConfirmSecondaryProduction(parent, request)) return nullptr;
  std::unique_ptr<McRecordSet> records = MakeMcRecords(request);
  if (records->GetMCRecordCount() == 0) {
    User().MessageBox("No isotope of the list is produced in the target!\nCheck file!", "Error!", mb::kIconError);
    return nullptr;
  }
  // A reused window keeps its axes and contour, so the trial and the layout below are skipped.
  if (previous) return RunInPreviousWindow(*previous, request, std::move(records));
  const int mode = McPlotMode(request.x.type, request.y.type);
  TrialPlan plan;
  plan.mode = mode;
  // With deposition on both axes x is taken as the line. In the transmission mode this comes out
  // false and the trial does not use it.
  plan.lineAlongX = request.x.type == (mode == kPlotRateDensity ? kDepositionType : kEnvelopeType);
  TMcTrajectoryGraph* trajectories = mode == kPlotMcTransmission ? nullptr : new TMcTrajectoryGraph(parent, mode);
  TMcTransGraph* window = trajectories ? trajectories : new TMcTransGraph(parent);
  // Qt deletes the window when it is closed, so the returned pointer is valid only until then.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->SetTitle(McWindowTitle(request).c_str());
  window->StartProgress();
  window->CreatePlots(1, false);
  TMyPlot& plot = window->Plot(0);
  plot.SetMode(mode);

  McRecordSet& set = *records;
  window->SetRecords(std::move(records));
  // On failure the window is shown as it stands, without trial, layout or run.
  if (set.InitializeMCRecords() < 0) {
    window->StopProgress();
    window->show();
    return window;
  }
  BLOCK* lastBlock = set.LastBlock();
  BindMonteCarloStatistics(*window, set);

  const TransPlot_component& line = plan.lineAlongX ? request.x : request.y;
  const TransPlot_component& across = plan.lineAlongX ? request.y : request.x;
  // The plan holds only a raw pointer to this envelope, so its owner has to live until RunTrial is
  // done.
  std::unique_ptr<distribution> trialEnvelope;
  if (trajectories) {
    trajectories->SetLineAlongX(plan.lineAlongX);
    plan.envelopeKind = across.type;
    plan.envelopeOptions = {gOptions && gOptions->McEnvelopeShow, gOptions && gOptions->McXYOrientation == 1};
    trajectories->SetEnvelopeKind(plan.envelopeKind, plan.envelopeOptions);
    // A coarser pixel gives fewer intervals: 4 makes 2500 of them. The lower bound of 1 avoids a
    // division by zero.
    const int intervals = 10000 / std::max(gMCPixel, 1);
    trialEnvelope = CreateEnvelope(0, EnvelopeLength(line), intervals);
    plan.envelope = trialEnvelope.get();
  }
  if (mode == kPlotTrajectoryCounts) {
    const std::vector<BlockPlotPosition> markers =
        EnvelopeBlockMarkers(line.block, across.type, plan.envelopeOptions.xyOrientation, plan.lineAlongX);
    plot.SetBlockPositions(static_cast<int>(markers.size()), markers.data());
  }
  if (mode == kPlotRateDensity) {
    const auto name = [](int type) { return gMCParameterShortNames[std::clamp(type, 0, kMCParameterCount - 1)]; };
    const auto unit = [](int type) { return gMCParameterUnits[std::clamp(type, 0, kMCParameterCount - 1)]; };
    plot.SetDensityLegend(std::make_unique<ClassLegendMode29>("Edeposition", "MeV/particle", name(request.x.type),
                                                              unit(request.x.type), name(request.y.type),
                                                              unit(request.y.type)));
  }
  // Deposition on either axis makes both titles read "into".
  const bool into = request.x.type == kDepositionType || request.y.type == kDepositionType;
  if (mode == kPlotTrajectoryCounts) {
    const auto name = [](int type) { return gMCParameterNames[std::clamp(type, 0, kMCParameterCount - 1)]; };
    plot.SetAxisTitles(name(request.x.type), name(request.y.type));
  } else {
    plot.SetAxisTitles(McAxisTitle(request.x, into).c_str(), McAxisTitle(request.y, into).c_str());
  }
  window->SetNotes(McNotes(*window, request));
  const McMarkerBand xBand = McAxisMarker(request.x), yBand = McAxisMarker(request.y);
  plot.SetXMarker(xBand.halfWidth, xBand.centre);
  plot.SetYMarker(yBand.halfWidth, yBand.centre);

  // Needs the plan, the records and the envelope options set above; its ranges feed the layout
  // below.
  TrialRanges trial = RunTrial(set, *window, plan);
  window->StopProgress();
  ReachThroughLayer(trial.x, request.x);
  ReachThroughLayer(trial.y, request.y);
  McRange x = McPlotRange(trial.x, request.x.type), y = McPlotRange(trial.y, request.y.type);
  if (trajectories) {
    // Leaves some room past the end: a layer of 50 is drawn to 55, and a line of 20 m to 20.2. The
    // trial learnt nothing on this axis, so both of its ends are replaced here.
    const double length = mode == kPlotRateDensity ? 1.1 * McLayerThickness(line.block) : 1.01 * EnvelopeLength(line);
    const McRange limits = McParameterLimits(line.type);
    McRange& along = plan.lineAlongX ? x : y;
    along.low = std::max(0.0, limits.low);
    along.high = std::min(length, limits.high);
  }
  plot.SetLayout(0, 1000, 900, 0, 2, x.low, x.high, y.low, y.high, false, true, false);
  if (mode == kPlotRateDensity) {
    // The logarithmic setting comes first so that the colour scale is computed with it in force.
    plot.GetZScale().log = true;
    plot.ComputeColourScale();
  }
  plot.SetContour(InnerRectangle(x, y));
  plot.ComputeContour();

  window->showMaximized();
  if (request.rayFile) OpenRayFile(*window, request, lastBlock);
  // Read after OpenRayFile, which may have sent a pause: the button is pressed only while the run
  // is still in its initial state.
  if (window->RunControl().State() == kMcNotStarted) window->RunControl().PressRunButton();
  return window;
}

}  // namespace zefa
