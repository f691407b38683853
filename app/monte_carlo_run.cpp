#include "app/monte_carlo_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"
#include "engine/result_registry.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/random.h"
#include "foundation/setting_descriptions.h"
#include "montecarlo/input_rays.h"
#include "montecarlo/list_isotopes.h"
#include "montecarlo/mc_trans_plot.h"
#include "montecarlo/parameter_names.h"
#include "montecarlo/ray_file_settings.h"
#include "platform/system/user_channel.h"
#include "plot/contour.h"
#include "plot/mc_trans_isotope_run.h"
#include "plot/window/mc_transmission_window.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "views/mc_record_run.h"

namespace zefa {

namespace {

constexpr int kEnergyLossType = 12;
constexpr int kRangeType = 13;
constexpr int kEnvelopeType = 14;
constexpr int kDepositionType = 15;
constexpr int kTrialTries = 50000;
constexpr int kTrialSuccesses = 50;
constexpr int kConfigLetters = 26;

const char* const kSourceNames[] = {"One selected fragment", "Isotope Group", "List of isotopes",
                                    "Ions rays after target"};

// Plausible ranges by parameter type.
struct LimitRow {
  int first, last;
  McRange range;
};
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

std::string Label(const BLOCK* block) { return block ? block->GetLabel() : std::string(); }

std::string FileStem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

McRefusal Refusal(const char* text, const char* caption) { return {text, caption}; }

// The isotopes a request follows, each with its mechanism.
std::vector<Ccalc> Isotopes(const McRunRequest& request) {
  std::vector<Ccalc> isotopes;
  if (request.source == kMcIsotopeGroup) {
    for (int i = 0; i <= gLastResultIndex; ++i)
      if (gResults[i]) isotopes.push_back(*gResults[i]);
    return isotopes;
  }
  if (request.source == kMcIsotopeList) return ProducedListIsotopes();
  isotopes.push_back(request.nucleus);
  return isotopes;
}

int MechanismOf(const McRunRequest& request, const Ccalc& isotope) {
  if (request.source == kMcIsotopeGroup || request.source == kMcIsotopeList) return isotope.GetMechanism();
  return request.source == kMcInputRays ? 0 : request.reaction;
}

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
                angles ? "ON" : "Off", bounds ? "ON" : "Off", Label(lastBlock).c_str());
  std::string note = text;
  std::string gates = "no gates";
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
  std::optional<McRange> x, y;
};

void Widen(std::optional<McRange>& range, double v) {
  if (!range) range = McRange{v, v};
  range->low = std::min(range->low, v);
  range->high = std::max(range->high, v);
}

TrialRanges RunTrial(McRecordSet& records, TMcTransGraph& window) {
  TrialRanges ranges;
  const int count = records.GetMCRecordCount();
  int successes = 0;
  for (int t = 0; t < kTrialTries && successes < kTrialSuccesses && count > 0; ++t) {
    const int p = t * 100 / kTrialTries;
    const int i = std::min(static_cast<int>(Random() * count), count - 1);
    const McEvent event = records.GetMCRecord(i)->TransportEvent();
    if (event.code > 0) {
      Widen(ranges.x, event.first.x);
      Widen(ranges.y, event.first.y);
      ++successes;
      window.SetProgress(std::max(p, successes * 100 / kTrialSuccesses));
      continue;
    }
    if (p > 10 && successes == 0) break;
    if (t * 100 % kTrialTries == 0) {
      if (EscapePressed()) break;
      window.SetProgress(std::max(p, successes * 100 / kTrialSuccesses));
    }
  }
  return ranges;
}

// A closed rectangle just inside the plot area.
std::unique_ptr<Contour> InnerRectangle(McRange x, McRange y) {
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
  RayFileHeader header{Label(lastBlock), request.nucleus.GetText(10), gMechanismNames[request.reaction], {}};
  for (int l = 0; l < std::clamp(settings.locationCount, 0, kRayFileLocationCount); ++l)
    header.locations.push_back(Label(settings.locationBlocks[l]));
  if (!window.OpenRayFile(settings, gMonteCarloRaysFile, header)) ui::Send(&window, kCmPauseMonteCarlo);
}

}  // namespace

int McPlotMode(int xType, int yType) {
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
  const int flags = (x == kDepositionType) + (y == kDepositionType && x != kDepositionType) + (x == kEnvelopeType) +
                    (y == kEnvelopeType && x != kEnvelopeType);
  if (flags >= 2) return Refusal("Energy deposition and envelope modes cannot work with each other!", "check settings!");
  const int partner = x == kEnvelopeType ? y : y == kEnvelopeType ? x : -1;
  if (partner >= 12)
    return Refusal("The envelope mode can work only with some parameters.\nUse one of\nX,X',Y,Y',P,R,\nA,E,TKE,M,Br,v",
                   "check settings!");
  if (McPlotMode(x, y) != kPlotMcTransmission)
    return Refusal("This kind of Monte Carlo plot is not available yet.", "Monte Carlo");
  return std::nullopt;
}

McRange McParameterLimits(int type) {
  for (const LimitRow& row : kLimits)
    if (type >= row.first && type <= row.last) return row.range;
  return {-1e50, 1e50};
}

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
  const bool yield = request.source != kMcOneFragment && gOptions && gOptions->McCSUse;
  return what + " : Monte Carlo " + (yield ? " Yield " : "Transmission") + " Plot";
}

std::string McAxisTitle(const TransPlot_component& axis, bool into) {
  const int type = std::clamp(axis.type, 0, kMCParameterCount - 1);
  const std::string name = gMCParameterNames[type];
  if (Between(type)) {
    const std::string stop = type == kMCTimeOfFlight && axis.rf ? "RF-signal" : Label(axis.stop);
    return "\"" + Label(axis.start) + "\" vs \"" + stop + "\": " + name;
  }
  return std::string(into || Into(type) ? "into" : "after") + " \"" + Label(axis.block) + "\": " + name;
}

TMcTransGraph* StartMonteCarloTransmission(QWidget* parent, const McRunRequest& request) {
  if (const auto refusal = RefuseMcRun(request)) {
    User().MessageBox(refusal->text, refusal->caption, mb::kIconError);
    return nullptr;
  }
  const std::vector<Ccalc> isotopes = Isotopes(request);
  if (isotopes.empty()) {
    User().MessageBox("No isotope of the list is produced in the target!\nCheck file!", "Error!", mb::kIconError);
    return nullptr;
  }
  auto* window = new TMcTransGraph(parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->SetTitle(McWindowTitle(request).c_str());
  window->StartProgress();
  window->CreatePlots(1, false);
  TMyPlot& plot = window->Plot(0);
  plot.SetMode(kPlotMcTransmission);

  auto records = std::make_unique<McRecordSet>();
  records->AllocateMCRecords(static_cast<int>(isotopes.size()));
  const bool unitWeight = request.source == kMcOneFragment || !(gOptions && gOptions->McCSUse);
  const double beam = gProjectile ? gProjectile->GetIntensity(kPps) : 0;
  for (const Ccalc& isotope : isotopes) {
    auto run = std::make_unique<MC_TransPlot>(isotope, MechanismOf(request, isotope), request.x, request.y);
    if (request.source == kMcInputRays) run->SetInputRays(gMcInputRaysFile);
    records->AddMCRecord(std::make_unique<McTransIsotopeRun>(std::move(run), isotope, 0, unitWeight), beam);
  }
  records->SetDrawByRate(!unitWeight);
  McRecordSet& set = *records;
  window->SetRecords(std::move(records));
  if (set.InitializeMCRecords() < 0) {
    window->StopProgress();
    window->show();
    return window;
  }
  BLOCK* lastBlock = set.GetMCRecord(0) ? set.GetMCRecord(0)->LastBlock() : nullptr;
  BindMonteCarloStatistics(*window, set, lastBlock);

  const bool into = request.x.type == kDepositionType || request.y.type == kDepositionType;
  plot.SetAxisTitles(McAxisTitle(request.x, into).c_str(), McAxisTitle(request.y, into).c_str());
  window->SetNote(Note0(request).c_str(), 0);
  window->SetNote(SettingsSummaryText(1, true).c_str(), 1);
  window->SetNote(Note2(lastBlock).c_str(), 2);
  plot.SetXMarker(0.5e-10, 0.5e-10);
  plot.SetYMarker(0.5e-10, 0.5e-10);

  const TrialRanges trial = RunTrial(set, *window);
  window->StopProgress();
  const McRange x = McPlotRange(trial.x, request.x.type), y = McPlotRange(trial.y, request.y.type);
  plot.SetLayout(0, 1000, 900, 0, 2, x.low, x.high, y.low, y.high, false, true, false);
  plot.SetContour(InnerRectangle(x, y));
  plot.ComputeContour();

  window->showMaximized();
  if (request.rayFile) OpenRayFile(*window, request, lastBlock);
  if (window->RunControl().State() == kMcNotStarted) window->RunControl().PressRunButton();
  return window;
}

}  // namespace zefa
