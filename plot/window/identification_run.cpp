// The Monte Carlo run of the identification plot: one sampler cell per
// selected registry entry (per RF bunch with RF folding).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "beamline/fragment_trace.h"
#include "engine/plot_exchange.h"
#include "engine/rate_at_block.h"
#include "engine/result_registry.h"
#include "beamline/transport_services.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "plot/ident_cell_axis.h"
#include "plot/ident_run_plan.h"
#include "plot/mc_event_source.h"
#include "plot/window/identification_window.h"
#include "settings/plot_options.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// The energies of a cell's traces after the stripper, in energy spreads
// around the entry's energy; the nominal one is in the middle.
constexpr double kTraceSteps[] = {-1, 0, 1};
// Index of the 0 step in kTraceSteps; it has to move with that list, since PrepareRun takes the Z
// calibration and the axes' middle trace from it.
constexpr std::size_t kNominalTrace = 1;
// The smallest relative energy step of the traces.
constexpr double kLeastRelativeStep = 1e-3;

// Negative times count as 0 and fractions of a second are dropped: 3725.9 s reads 01:02:05.
std::string RemainingText(double percent, double seconds) {
  const int s = static_cast<int>(std::max(seconds, 0.0));
  char text[80];
  std::snprintf(text, sizeof text, "%.1f%% -- remains %02d:%02d:%02d", percent, s / 3600, s / 60 % 60, s % 60);
  return text;
}

bool IsPosition(int code) { return code == kIdX || code == kIdX2 || code == kIdY; }

constexpr const char* kNothingToSampleText =
    "No calculated nucleus of this plot is left to sample.\n"
    "Calculate the nuclei and open the plot again.";

}  // namespace

// Without program options every entry passes; otherwise each filter that is switched on can reject
// it. The index is not checked, so it must lie within gResults.
bool TGraph2::SelectedForRun(int entry) const {
  const Ccalc& c = *gResults[entry];
  if (!gOptions) return true;
  if (ReactionLabelMode() == 0 && c.GetMechanism() != gOptions->MainMechanism) return false;
  if (gOptions->PlotReactionFlag == 0 && !c.IsSameNucleus(*gResults[0])) return false;
  // Compares stage by stage, up to the shorter of the two counts. With Z = 50 and 2 electrons set
  // for a stage, only charge 48 passes there.
  if (ChargeLabelMode() == 0) {
    const int stages = std::min(c.GetChargeStateCount(), gOptions->ChargeStateStageCount());
    for (int s = 0; s < stages; ++s)
      if (c.GetChargeState(s) != c.GetZ() - gOptions->ChargeStateElectrons[s]) return false;
  }
  return true;
}

void TGraph2::AddRateFigures(McRates& rates) const { rates.beamPerEvent = beamPerRate_; }

// Moves the detector pointers over to the edited beam line. Callers test lost_ afterwards: it
// keeps the label of the first block that has no counterpart, and that pointer becomes null.
void TGraph2::FollowLine() {
  if (line_.Current()) return;
  DetectorSet& s = detectors_.blocks;
  for (BLOCK** b : {&s.dEDetector, &s.dE2Detector, &s.tkeDetector, &s.xDetector, &s.x2Detector, &s.yDetector,
                    &s.tofStart, &s.tofStop, &s.referenceBlock, &s.plotSlots[0], &s.plotSlots[1], &s.plotSlots[2],
                    &s.plotSlots[3], &s.plotSlots[4]}) {
    // The old pointer is only tested for null and handed to line_, not dereferenced here, as its
    // block may be gone.
    BLOCK* now = line_.Rebound(*b);
    if (*b && !now && lost_.empty()) lost_ = line_.LabelOf(*b);
    *b = now;
  }
  // Replaced only after the loop, because Rebound and LabelOf work from the old binding.
  line_ = LineBinding();
  if (PlotCount() > 0) DescribeAxes();  // not before the set-up
}

void TGraph2::LineEdited() {
  FollowLine();
  if (!lost_.empty()) RunControl().CmPauseMonteCarlo();
  Invalidate();
}

// True means the run must stay stopped. lost_ is not cleared, so each further call shows the
// message again.
bool TGraph2::TellWhyItCannotGoOn() {
  FollowLine();
  if (lost_.empty()) return false;
  User().MessageBox(BlockLeftTheLineText(lost_), kAttentionCaption, mb::kIconInformation);
  return true;
}

// Plans the cells, traces each one at three energies, turns the traces into axes for the sampler
// and finally hands the sampler over as event source.
void TGraph2::PrepareRun() {
  FollowLine();
  // Checked before the gauges start, so this exit has no progress to stop.
  if (!lost_.empty()) return Fail(BlockLeftTheLineText(lost_), kCmPlotOptions);
  static const PlotOptions kDefaults;
  const PlotOptions& options = gPlotOptions ? *gPlotOptions : kDefaults;
  TMyGauge popup("2D MonteCarlo plot", 100, 50);
  popup.Start();
  StartProgress();
  BLOCK* start = detectors_.blocks.plotSlots[0];
  const bool folding = UsesQuantity(detectors_, kIdTimeOfFlight) && options.acquisitionStart == 1;
  TMyPlot& plot = Plot(0);
  const IdentCellPlan plan = PlanIdentCells(
      gLastResultIndex + 1, plot.Peaks(), folding, std::max(options.rfDivider, 1),
      [this](int entry) { return SelectedForRun(entry); },
      [start](int entry) { return RateAtBlock(start, entry, false); });
  const int cells = static_cast<int>(plan.entries.size());
  // Leaves before a sampler or event source is made; both gauges are ended first so that they
  // don't stay up behind the message.
  if (cells == 0) {
    StopProgress();
    popup.Finish();
    User().MessageBox(kNothingToSampleText, kAttentionCaption, mb::kIconInformation);
    RequestClose();
    return;
  }
  // The floor prevents a division by zero when no cell has a rate. An intensity of 1e9 over a
  // summed rate of 500 gives 2e6.
  beamPerRate_ = (gProjectile ? gProjectile->GetIntensity(kPps) : 0) / std::max(plan.summedRate, 1e-50);
  sampler_ = std::make_unique<MonteCarloPlot>(
      cells, true, std::array<const double*, 3>{plan.weights[0].data(), plan.weights[1].data(), plan.weights[2].data()});

  const bool withZ = UsesQuantity(detectors_, kIdZ);
  const auto began = std::chrono::steady_clock::now();
  for (int k = 0; k < cells; ++k) {
    const double percent = 100.0 * k / cells;
    // The mean time per finished cell times the cells left: 4 of 10 cells in 20 s leave 6 * 20 / 4
    // = 30 s. The first cell has no mean yet.
    if (k > 0) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      popup.SetText(RemainingText(percent, (cells - k) * elapsed / k));
    }
    popup.SetValue(static_cast<int>(percent));
    SetProgress(static_cast<int>(percent));

    Ccalc& nucleus = *gResults[plan.entries[k]];
    ObmenStruct exchange(start);
    const int savedMechanism = gOptions ? gOptions->MainMechanism : 0;
    // The global mechanism is switched for the transmission and the traces and put back after
    // them; an exit added in between must restore it too.
    if (gOptions) gOptions->MainMechanism = nucleus.GetMechanism();
    TransmitNucleus(nucleus, &exchange, nullptr, false, false);

    const double energy = nucleus.GetResult(kSlotEnergyAfterTarget);
    // The floor keeps the three energies apart when the deviation is tiny: energy 100 with
    // deviation 0.02 gives spread 0.1 and traces at 99.9, 100 and 100.1.
    const double spread = std::max(nucleus.GetResult(kSlotEnergyDeviation), kLeastRelativeStep * energy);
    std::vector<FragmentTrace> traces;
    for (double step : kTraceSteps) {
      FragmentTrace& t = traces.emplace_back();
      t.detectors = detectors_.blocks;
      // Changes this trace's copy only; detectors_ keeps its own reference block.
      t.detectors.referenceBlock = start;
      t.nucleus = &nucleus;
      t.mechanism = nucleus.GetMechanism();
      t.rfPeriod = plan.bunches[k];
      t.inEnergy = energy + step * spread;
      t.inEnergySigma = spread;
      TraceFragment(t);
    }
    if (gOptions) gOptions->MainMechanism = savedMechanism;
    const FragmentTrace& nominal = traces[kNominalTrace];
    // One factor from the nominal trace serves all three, so the calibration does not vary with
    // the energy step.
    const double zFactor = withZ ? ZCalibrationFactor(nucleus.GetZ(), nominal.tofBeta, nominal.dE) : 0;
    std::vector<IdTracedEnergy> traced;
    for (const FragmentTrace& t : traces)
      traced.push_back({t.refEnergy, IdQuantitiesOfTrace(t, nucleus.GetZ(), withZ, zFactor)});

    const DetectorSet& s = detectors_.blocks;
    // The last argument is true only for a position measured at the start block itself; slot 3
    // belongs to x and slot 4 to y.
    const IdCellAxis x = BuildIdCellAxis(exchange.PhaseSpace(), traced, kNominalTrace, detectors_.xCode,
                                         IsPosition(detectors_.xCode) && s.plotSlots[3] == start);
    const IdCellAxis y = BuildIdCellAxis(exchange.PhaseSpace(), traced, kNominalTrace, detectors_.yCode,
                                         IsPosition(detectors_.yCode) && s.plotSlots[4] == start);
    if (plan.rates[k] <= 0 && k < static_cast<int>(plot.Peaks().size())) plot.Peaks()[k].shown = kAbsentValue;
    double xMedian = 0, yMedian = 0;
    // Both components of the cell share the same axes and differ only in their widths. The medians
    // are not used afterwards.
    sampler_->SetCell(k, x.axis, y.axis, x.axis, y.axis, x.width1, y.width1, x.width2, y.width2, xMedian, yMedian);
  }
  StopProgress();
  popup.Finish();
  ShowToolBox(false);
  // With no valid range on either axis the plot keeps its present layout.
  if (cells > 0 && sampler_->XLow() <= sampler_->XHigh() && sampler_->YLow() <= sampler_->YHigh())
    plot.SetLayout(0, 1000, 900, 0, 2, IdentAxisLow(detectors_.xCode, sampler_->XLow()), sampler_->XHigh(),
                   IdentAxisLow(detectors_.yCode, sampler_->YLow()), sampler_->YHigh(), false, true, false);
  SetEventSource(std::make_unique<SamplerEventSource>(*sampler_));
}

}  // namespace zefa
