/*
 * Sweeps the gas pressure of one separator and plots how a fragment's charge, momentum, rate and
 * size respond. The command gets the settings and the separator, ScanGasPressure steps through the
 * pressures, and ShowScan draws the collected curves. Each step sets the pressure, retunes the
 * elements behind it, recalculates the rate and only then measures, since the measurement reads
 * the result registry and the separator's distributions. Scoped objects hold the global state
 * changed for the scan and put it back when ScanGasPressure returns.
 */
#include "commands/gas_pressure_scan.h"

#include <algorithm>
#include <cmath>

#include "app/calculation_commands.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/line_calculations.h"
#include "editors/mechanisms/scan_request_dialogs.h"
#include "engine/result_ordering.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "beamline/transport_services.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "foundation/scoped_value.h"
#include "engine/setting_descriptions.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Must stay above zero: the pressure series divides by the minimum and takes a logarithm.
constexpr double kLowestPressure = 1e-5;  // Torr
constexpr double kDefaultHighestPressure = 10.0;
// Written into each point after the first before it is attempted, so a skipped, refused or lost
// point keeps it. Such points never reach the axis limits, which come from measured values only.
constexpr double kNotComputed = -777;

using Curve = GasPressureScan::Curve;

// The four plots: frame, title, y title, their curves and legends.
struct PlotSpec {
  // The vertical coordinate grows upwards, so top is larger than bottom: 1000 to 500 is the upper
  // half of the window.
  double left, top, right, bottom;
  const char* title;
  const char* yTitle;
  std::vector<Curve> curves;
};
// The position in this table is the plot number used by Track and by the limits in the scan, so
// reordering the plots means changing both.
const PlotSpec kPlots[] = {
    {0, 1000, 500, 500, "Charge", "Q", {Curve::kMeanCharge, Curve::kChargeWidth}},
    {0, 500, 500, 0, "Momentum", "Momentum [MeV/c]", {Curve::kMeanMomentum, Curve::kMomentumWidth}},
    {500, 1000, 1000, 500, "Rate", "Rate [pps]", {Curve::kRate}},
    {500, 500, 1000, 0, "Spatial", "Spatial [mm]", {Curve::kWidthX, Curve::kWidthY}},
};
// Indexed by Curve, for the curve names as well as the legends, so it must keep the order of that
// enum.
const char* const kLegends[Curve::kCurveCount] = {"<Q>", "dQ", "<P>", "dP", "All charge states", "dX", "dY"};

// Mean and rms width of a block distribution (a copy: the statistics clear negative values).
std::pair<double, double> MeanAndWidth(const distribution* d) {
  if (d == nullptr) return {0, 0};
  distribution copy(*d);
  // Has to come before StoredMean, which reads the mean this call leaves in the copy.
  const double sigma = copy.ComputeMeanAndSigma();
  return {copy.StoredMean(), sigma};
}

double Width(const distribution* d) { return MeanAndWidth(d).second; }

// The separator's pressure and gas switch, put back on every way out.
class GasRestore {
 public:
  // Keeps a reference, so the separator must outlive this object; pressure and gas switch are read
  // before the scan changes them.
  explicit GasRestore(BLOCK_GFS& b) : block_(b), pressure_(b.Pressure()), gasFilled_(b.IsGasFilled()) {}
  ~GasRestore() {
    block_.SetPressure(pressure_);
    block_.SetGasFilled(gasFilled_ ? 1 : 0);
  }
  GasRestore(const GasRestore&) = delete;
  GasRestore& operator=(const GasRestore&) = delete;

 private:
  BLOCK_GFS& block_;
  double pressure_;
  bool gasFilled_;
};

void Track(GasPressureScan& scan, int plot, double largest, double smallest) {
  scan.largest[plot] = std::max(scan.largest[plot], largest);
  scan.smallest[plot] = std::min(scan.smallest[plot], smallest);
}

// The values of point i from the registry after the fragment was calculated.
void MeasurePoint(GasPressureScan& scan, int i, BLOCK_GFS& separator) {
  // The loop has already stored this pressure in every curve, so the first one can serve for all.
  const double x = scan.curves[0].GetXAt(i);
  const auto put = [&](Curve c, double v) { scan.curves[c].PutPoint(i, x, v); };
  // Needs at least one entry in the registry; the caller checks that before it calls.
  const double rate = gResults[0]->GetResult(kSlotAllReactionsRate);
  put(Curve::kRate, rate);
  SortResults(&separator, true);
  // Sends the fragment through the line again, so that the separator's momentum, position and
  // charge values read below belong to this pressure.
  TransmitNucleus(*gResults[0], nullptr, nullptr, false, false);
  const auto [momentum, momentumWidth] = MeanAndWidth(separator.ExitMomentum());
  put(Curve::kMeanMomentum, momentum);
  put(Curve::kMomentumWidth, momentumWidth);
  const double dx = Width(separator.Plane(0).positions.get());
  const double dy = Width(separator.Plane(1).positions.get());
  put(Curve::kWidthX, dx);
  put(Curve::kWidthY, dy);
  put(Curve::kMeanCharge, separator.LastMeanCharge());
  put(Curve::kChargeWidth, separator.LastWidth());
  // Charge and momentum pass the mean as the upper value and the width as the lower one, so that
  // both curves of the plot fit on one axis. The rate has a single curve and serves as both.
  Track(scan, 0, separator.LastMeanCharge(), separator.LastWidth());
  Track(scan, 1, momentum, momentumWidth);
  Track(scan, 2, rate, rate);
  // Neither of the two widths is known to be the larger, so they are compared first.
  Track(scan, 3, std::max(dx, dy), std::min(dx, dy));
}

// The separator at the pressure and the elements tuned for it, as one tuning; false when
// refused, the line and the pressure then as the point found them.
bool SetPressure(BLOCK_GFS& separator, double pressure, const std::vector<BLOCK_Optic*>& elements) {
  const double before = separator.Pressure();
  // Must exist before the pressure is written, so that the write and all the tuning after it count
  // as one step.
  const TuningStep step;
  // Elements are tuned in line order, each from what arrives from upstream. The refusal test
  // before every element stops at the first failure, and a rejected pressure write skips the
  // tuning altogether.
  if (WriteCheckedSettings([&] { separator.SetPressure(pressure); }))
    for (std::size_t k = 0; k < elements.size() && !TuningStep::Refused(); ++k) TuneBlockFromUpstream(elements[k]);
  if (!TuningStep::Refused()) return true;
  separator.SetPressure(before);
  return false;
}

void ShowScan(TGraph& graph, GasPressureScan& scan, const GasPressureScanSettings& settings) {
  graph.StopProgress();
  graph.CreatePlots(4, false);
  for (int p = 0; p < 4; ++p) {
    const PlotSpec& spec = kPlots[p];
    std::vector<distribution2*> curves;
    std::vector<const char*> legends;
    for (Curve c : spec.curves) {
      curves.push_back(&scan.curves[c]);
      legends.push_back(kLegends[c]);
    }
    const std::vector<double> weights(curves.size(), 1.0);
    // The limits start at 1e50 and 0, so the smallest exceeds the largest until a point has been
    // measured; the axis then falls back to 0.1 to 1. Measured limits of 2 and 50 give an axis
    // from 1.4 to 55.
    const bool measured = scan.smallest[p] <= scan.largest[p];
    TMyPlot& plot = graph.Plot(p);
    plot.SetLayout(spec.left, spec.top, spec.right, spec.bottom, 0, 0.98 * settings.pMin, 1.02 * settings.pMax,
                   measured ? 0.7 * scan.smallest[p] : 0.1, measured ? 1.1 * scan.largest[p] : 1, true, true, false);
    plot.SetCurvesFromDistributions(static_cast<int>(curves.size()), curves.data(), legends.data(), weights.data(), 0,
                                    true, 0, true);
    plot.SetAxisTitles("Pressure [Torr]", spec.yTitle);
    plot.SetTitle(spec.title);
  }
  for (int line = 0; line < 3; ++line) graph.SetNote(scan.notes[line].c_str(), line);
}

}  // namespace

bool RunGasPressureDialog(QWidget* parent, GasPressureScanSettings& settings, int& separatorIndex,
                          const ChartPick& pick) {
  // Each call of the lambda builds a new dialog from the current settings, which is what lets it
  // open again after a chart pick.
  return RunWithChartPick(
      [&](int* result) {
        return ui::TCNpresureDlg(parent, *gSelectedNucleus, 0, result, settings.pMin, settings.pMax, separatorIndex)
            .Execute();
      },
      pick);
}

BLOCK_GFS* GasSeparatorAt(int index) {
  if (index < 0 || gStripperBlock == nullptr) return nullptr;
  // The index counts down at gas-filled separators only, because the type test comes first. With
  // index 1 the first separator lowers it to 0 and the second one matches. The same test makes the
  // cast valid.
  for (BLOCK* b = gStripperBlock->NextEnabled(); b != nullptr; b = b->NextEnabled())
    if (b->IsGasFilledSeparator() && index-- == 0) return static_cast<BLOCK_GFS*>(b);
  return nullptr;
}

GasPressureScan::GasPressureScan(double pMin, double pMax, int intervals) {
  curves.reserve(kCurveCount);
  // Curves are added in enum order, so a Curve value is also the position in the vector.
  for (int c = 0; c < kCurveCount; ++c) curves.emplace_back(pMin, pMax, intervals, "Torr", kLegends[c]);
}

GasPressureScan ScanGasPressure(GasPressureScanSettings& settings, BLOCK_GFS& separator, const Creglage& fragment,
                                int intervals, CalculationHost& host, const std::function<void(int)>& progress) {
  // The range is corrected in the caller's settings, so the plot's pressure axis and the next
  // dialog use the corrected values. An entry of 5 to 0 becomes 1e-5 to 5, and 3 to 3 becomes 3 to
  // 10.
  if (settings.pMin > settings.pMax) std::swap(settings.pMin, settings.pMax);
  settings.pMin = std::max(settings.pMin, kLowestPressure);
  if (settings.pMin >= settings.pMax) settings.pMax = kDefaultHighestPressure;
  GasPressureScan scan(settings.pMin, settings.pMax, intervals);
  // Constant ratio between neighbouring pressures: 0.1 to 10 Torr in 20 intervals gives
  // exp(ln(100) / 20), about 1.259, and 20 steps lead back to 10. The number of intervals must be
  // positive.
  const double factor = std::exp(std::log(settings.pMax / settings.pMin) / intervals);
  User().SetStatusText("Gas pressure for " + fragment.GetText(2) + " .....  ESC - abort");

  // The order of these declarations matters: they are undone in reverse, so the charge-state
  // option and then the separator's gas are put back before the guard ends.
  const ScanGuard guard(FieldElementsFrom(&separator), fragment);
  const GasRestore gas(separator);
  const ScopedValue chargeStates(gOptions->ChargeStateMode, 0);
  separator.SetGasFilled(1);
  // Failures before the first transmitted point are tolerated, as the fragment may only get
  // through at a higher pressure. Once it has been found, the first pressure without a result ends
  // the calculations.
  enum { kNothingYet, kFound, kLost } state = kNothingYet;
  const TuningRefusals refusals;
  int refused = 0;
  double pressure = settings.pMin;
  for (int i = 0; i <= intervals; ++i) {
    progress(i * 100 / intervals);
    if (i > 0) {
      // Advanced before any of the skips below, so the pressures stay a complete series even where
      // nothing is calculated.
      pressure *= factor;
      for (distribution2& c : scan.curves) c.PutPoint(i, pressure, kNotComputed);
    } else {
      for (distribution2& c : scan.curves) c.SetX(i, pressure);
    }
    if (EscapePressed()) gAbortCalculation = 1;
    // Continues instead of leaving the loop, because the remaining points still need their
    // pressure and the not-computed marker. The abort flag stays raised until the loop is over.
    if (state == kLost || gAbortCalculation) continue;
    if (!SetPressure(separator, pressure, guard.Elements())) {
      ++refused;  // the point stays not computed
      continue;
    }
    ClearResults();
    // Starts each pressure from the setting fragment. The command passes the selected nucleus
    // itself as the fragment, so this assignment also writes to the object behind that reference.
    gSelectedNucleus->Assign(*gSettingNucleus);
    host.CalculateNucleusRate(0, false);
    // An empty registry means nothing came through; measuring would then read a result that does
    // not exist.
    if (gLastResultIndex < 0) {
      if (state == kFound) state = kLost;
      continue;
    }
    state = kFound;
    MeasurePoint(scan, i, separator);
  }
  for (distribution2& c : scan.curves) c.UpdateRange();
  TellRefusedPoints(refusals, fragment, refused, intervals + 1);
  // Cleared so that an Escape pressed here does not stop the next calculation.
  gAbortCalculation = 0;
  User().SetStatusText("");
  // The notes are built before the scoped objects end, so they describe the line as it was during
  // the scan.
  scan.notes[0] = SettingsSummaryText(0, true);
  scan.notes[1] = Format("dp/p=%.2f%%    Charge exchange coefficient=%.1f", MomentumAcceptance(),
                         separator.ExchangeCoefficient());
  scan.notes[2] = Format("Methods->  Charge State: %1d    Energy Loss: %1d", gOptions->ChargeStateMethod,
                         gOptions->EnergyLoss);
  return scan;
}

TGraph* CmGasPressureOptimization(QWidget* parent, CalculationHost& host, const ChartPick& pick) {
  gSelectedNucleus->Assign(*gSettingNucleus);
  int index = 0;
  if (!RunGasPressureDialog(parent, gGasPressureScanSettings, index, pick)) return nullptr;
  // All checks come before the window is opened, so ending early leaves no empty plot behind.
  if (GetNuclideState(*gSelectedNucleus) == 0) return nullptr;
  BLOCK_GFS* separator = GasSeparatorAt(index);
  if (separator == nullptr) return nullptr;

  TGraph* graph = OpenScanWindow(parent, "Gas pressure (GFS) plot");
  GasPressureScan scan = ScanGasPressure(gGasPressureScanSettings, *separator, *gSelectedNucleus, ScanIntervalCount(),
                                         host, [graph](int percent) { graph->SetProgress(percent); });
  // Uses the settings after the scan has put the range in order, so the axis matches the pressures
  // that were really used.
  ShowScan(*graph, scan, gGasPressureScanSettings);
  EndScan(*graph);
  return graph;
}

}  // namespace zefa
