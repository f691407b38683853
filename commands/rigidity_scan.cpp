/*
 * Scans the magnetic rigidity of the line: at each point the first field element is set, the
 * elements behind it are tuned to follow, and the setting fragment is calculated anew, with the
 * rates of a rectangle of nuclides as background if asked. CmBrhoScanning asks for the range and
 * the fragment, ScanRigidity fills a RigidityScan and finds the optimum, and ShowScan draws it.
 * All calculations share the global result registry, the selected nucleus and gAbortCalculation,
 * so the rates must be read before the next run and the abort flag decides whether a point counts.
 */
#include "commands/rigidity_scan.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/calculation_commands.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/block.h"
#include "commands/scan_support.h"
#include "beamline/optical_block.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "foundation/projectile.h"
#include "engine/setting_descriptions.h"
#include "foundation/sounds.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "plot/window/graph_window.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr double kRigidityScanMarkerHalfWidth = 0.001;  // Tm

// The first element at the rigidity and the others tuned behind it, as one tuning; false when
// refused (the line then as the point found it).
bool SetRigidity(const std::vector<BLOCK_Optic*>& elements, double brho) {
  // `step` has to live until the return, so that all the elements set below belong to the same
  // tuning. `elements` must not be empty, because front() is used at once.
  const TuningStep step;
  if (!WriteCheckedSettings([&] { elements.front()->SetField(brho); })) return false;
  // Goes down the line in order, since each element is tuned from what arrives from upstream; the
  // first refusal ends the loop.
  for (std::size_t k = 1; k < elements.size() && !TuningStep::Refused(); ++k) TuneBlockFromUpstream(elements[k]);
  return !TuningStep::Refused();
}

// The line set for the rigidity and the setting fragment calculated anew; false, nothing
// calculated, when the line's tuning was refused.
bool CalculateAt(const std::vector<BLOCK_Optic*>& elements, double brho, CalculationHost& host) {
  if (!SetRigidity(elements, brho)) return false;
  // Cleared only once the tuning is accepted, so a refused point leaves the earlier results in
  // place.
  ClearResults();
  // The runs for the rectangle and the beam can leave another nucleus selected, so the setting
  // fragment is selected again for each point.
  gSelectedNucleus->Assign(*gSettingNucleus);
  host.CalculateNucleusRate(0, false);
  return true;
}

double SettingRate() {
  const int entry = FindResult(*gSettingNucleus, kMatchSetting, gOptions->MainMechanism);
  return entry >= 0 ? gResults[entry]->GetResult(kSlotIonProductionRate) : 0;
}

// The rates of one scan point.
struct PointRates {
  bool found = false;  // the registry holds an entry
  double setting = 0, all = 0, background = 0;
};

bool IsFissionOrTwoBody(int mechanism) { return mechanism >= 2 && mechanism <= 7; }

// The projectile within the rectangle of the two corners.
bool ProjectileInside(const ui::ScanArea& area) {
  // The corners may come in either order and count as inside: Z corners 20 and 10 accept 10, 15
  // and 20.
  const auto within = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
  return within(gProjectile->GetZ(), area[0], area[2]) && within(gProjectile->GetN(), area[1], area[3]);
}

// "it remains hh:mm:ss" of the points still to come.
std::string RemainingText(long elapsed, int point, int intervals) {
  // Mean time per point so far, times the points left including the present one. With 100 s
  // elapsed at point 5 of 20 intervals this is 16 * 100 / 5 = 320 s, shown as 00:05:20. `point`
  // must be at least 1, as it divides.
  const long remaining = static_cast<long>(intervals - point + 1) * elapsed / point;
  return Format("it remains %02ld:%02ld:%02ld", remaining / 3600, remaining % 3600 / 60, remaining % 60);
}

// The points 0 .. last of a curve (two at least).
distribution WholePoints(const distribution& curve, int last) {
  // At least one interval is kept, so the copy has a range of its own even when the scan stopped
  // at its first point.
  last = std::max(last, 1);
  distribution points(curve.GetXmin(), curve.GetX(last), last, curve.UnitText());
  for (int i = 0; i <= last; ++i) points.PutValue(i, curve.GetValue(i));
  return points;
}

void ShowScan(TGraph& graph, RigidityScan& scan, const BrhoScanSettings& settings) {
  double weights[3] = {scan.setting.NormalizeToMax(false), scan.all.NormalizeToMax(false), 0};
  if (scan.backgroundOn) weights[2] = scan.background.NormalizeToMax(false);
  // The curve of all states is never given a smaller weight than the setting's: 8 and 5 become 8
  // and 8.
  weights[1] = std::max(weights[0], weights[1]);
  const int mechanism = gOptions->MainMechanism;
  // Must follow the max above, which would otherwise lift the weight again. Zero is also what a
  // switched-off background gets.
  if (gOptions->ChargeStateMode == 0 && (mechanism < 4 || mechanism > 6)) weights[1] = 0;

  graph.StopProgress();
  graph.CreatePlots(1, false);
  TMyPlot& plot = graph.Plot(0);
  const bool found = scan.largest > 0;
  // Leaves a 5% margin at both ends: rates from 2 to 100 give an axis of 1.9..105. Without a
  // positive rate the smallest one means nothing, so 0..1 is used.
  plot.SetLayout(0, 1000, 1000, 0, 1, settings.brhoMin, settings.brhoMax, found ? 0.95 * scan.smallestPositive : 0,
                 found ? 1.05 * scan.largest : 1, weights[2] > 0, true, false);
  // A stopped scan's curves end at its last whole point.
  const bool cut = scan.aborted && scan.lastWhole < scan.setting.GetN();
  // Copied after NormalizeToMax has run on the full curves, so that the shortened ones go with the
  // same weights.
  distribution whole[3] = {WholePoints(scan.setting, scan.lastWhole), WholePoints(scan.all, scan.lastWhole),
                           WholePoints(scan.background, scan.lastWhole)};
  // One whole point makes no curve, so all three weights are set to zero.
  if (cut && scan.lastWhole < 1) weights[0] = weights[1] = weights[2] = 0;
  distribution* curves[3] = {&scan.setting, &scan.all, &scan.background};
  if (cut) curves[0] = &whole[0], curves[1] = &whole[1], curves[2] = &whole[2];
  const char* legends[3] = {scan.legends[0].c_str(), scan.legends[1].c_str(), scan.legends[2].c_str()};
  plot.SetCurves(3, curves, legends, weights, 1, true, 1, true);
  plot.SetAxisTitles("Brho (Tm)", "Rate (pps)");
  // -777 stands for no optimum; it is a stored mark and not a computed value, so the exact
  // comparison holds.
  if (scan.optimum != -777) plot.SetXMarker(kRigidityScanMarkerHalfWidth, scan.optimum);
  graph.SetNote(scan.notes[0].c_str(), 0);
  graph.SetNote(scan.notes[1].c_str(), 1);
  graph.SetNote(scan.optimum != -777 ? Format("Optimum brho: %.4f Tm;    Events: %.3g", scan.optimum, scan.events).c_str()
                                     : "Optimum brho: not found",
                2);
}

}  // namespace

bool RunBrhoScanDialog(QWidget* parent, BrhoScanSettings& settings, const ChartPick& pick) {
  // A first corner with Z = 0 is taken as no rectangle yet: it then spans Z from 1 and N from 0 up
  // to the projectile's Z and N. The two background switches in places 4 and 5 are kept.
  if (settings.area[0] == 0) settings.area = {1, 0, gProjectile->GetZ(), gProjectile->GetN(), settings.area[4],
                                              settings.area[5]};
  return RunWithChartPick(
      [&](int* result) {
        return ui::TCNscanDlg(parent, *gSelectedNucleus, 0, result, settings.brhoMin, settings.brhoMax, settings.area)
            .Execute();
      },
      pick);
}

RigidityScan::RigidityScan(double brhoMin, double brhoMax, int intervals)
    : setting(brhoMin, brhoMax, intervals, "Tm"),
      all(brhoMin, brhoMax, intervals, "Tm"),
      background(brhoMin, brhoMax, intervals, "Tm") {}

RigidityScan ScanRigidity(BrhoScanSettings& settings, const Creglage& fragment, int intervals, CalculationHost& host,
                          CalculationCommands& calculations, const std::function<void(int)>& progress) {
  // The corrected range is written back to the caller's settings, which ShowScan later uses for
  // its axis. 3.2 and 2.8 are swapped, and an empty range such as 3..3 becomes 3..4, so the points
  // do not all fall together.
  if (settings.brhoMin > settings.brhoMax) std::swap(settings.brhoMin, settings.brhoMax);
  if (settings.brhoMin == settings.brhoMax) settings.brhoMax = settings.brhoMin + 1.0;
  RigidityScan scan(settings.brhoMin, settings.brhoMax, intervals);
  const ui::ScanArea& area = settings.area;
  scan.backgroundOn = area[4] > 0;
  // The beam is added only when it lies outside the rectangle; inside, the rectangle's run already
  // covers it.
  const bool addBeam = scan.backgroundOn && area[5] > 0 && !ProjectileInside(area);
  const ScanGuard guard(FieldElementsFrom(gStripperBlock), fragment);
  const std::vector<BLOCK_Optic*>& elements = guard.Elements();
  const int textMode = gOptions->ChargeStateMode == 1 ? 14 : 10;
  // The legends are made before the first point: the caller may pass the selected nucleus itself
  // as `fragment`, and the points reassign that one.
  scan.legends[0] = fragment.GetText(textMode);
  scan.legends[1] = fragment.GetText(10) + " All states & reactions";
  scan.legends[2] = Format("Rectangle Z=%d-%d, N=%d-%d", area[0], area[2], area[1], area[3]) +
                    (addBeam ? " + PrimaryBeam" : "");
  User().SetStatusText("Brho scanning for " + fragment.GetText(2) + " .....  ESC - abort");

  const bool fissionOrTwoBody = IsFissionOrTwoBody(gOptions->MainMechanism);
  const long start = host.Now();
  std::unique_ptr<TMyGauge> gauge;
  // Goes from nothing yet to found, and to lost once the fragment fails to come through again.
  // Without background a lost fragment ends the calculations, while points before the first find
  // are all still tried.
  enum { kNothingYet, kFound, kLost } state = kNothingYet;
  // The rates of point i. The area's run asks itself when an Escape comes in
  // it; a calculation of one nucleus takes an Escape without asking.
  // A point whose tuning is refused is skipped as one not calculated.
  enum class PointEnd { kWhole, kCut, kStopped, kRefused };
  PointRates rates;
  const TuningRefusals refusals;
  int refused = 0;
  const auto calculate = [&](int i) {
    rates = {};
    if (!CalculateAt(elements, scan.setting.GetX(i), host)) return PointEnd::kRefused;
    if (gAbortCalculation) return PointEnd::kCut;
    rates.found = gLastResultIndex >= 0;
    // Read before the rectangle is run, while the registry still holds only the calculation of the
    // setting fragment.
    if (rates.found) rates.setting = SettingRate(), rates.all = gResults[0]->GetResult(kSlotAllReactionsRate);
    if (!scan.backgroundOn) return PointEnd::kWhole;
    calculations.CmTransmissionPreviousArea();
    // The area's run has already put the question to the user, so this ends as kStopped and the
    // retry loop does not ask again.
    if (gAbortCalculation) return PointEnd::kStopped;
    if (addBeam) {
      gSelectedNucleus->SetNucleus(*gProjectile);
      calculations.CalculateAllMechanisms();
      if (gAbortCalculation) return PointEnd::kCut;
    }
    // Read after the beam's run as well, so that the sum includes it when the beam is added.
    rates.background = gResultRateSum;
    return PointEnd::kWhole;
  };
  // Both ends are points, so there are intervals + 1 of them; `intervals` must be positive because
  // the percentages divide by it.
  for (int i = 0; i <= intervals; ++i) {
    progress(i * 100 / intervals);
    if (!gAbortCalculation) calculations.AskToStop();  // an Escape between points asks as any other
    // The gauge waits for the second point, because the time left can only be estimated from a
    // finished one.
    if (i == 1) {
      gauge = std::make_unique<TMyGauge>("Brho Scanning Plot", 300, 200);
      gauge->Start();
    }
    if (gauge) {
      gauge->SetText(RemainingText(std::labs(host.Now() - start), i, intervals));
      gauge->SetValue(i * 100 / intervals);
    }
    // After a stop the loop runs through the remaining indices without calculating, and lastWhole
    // stays where it was.
    if (gAbortCalculation) continue;
    if ((state == kLost && !scan.backgroundOn) || elements.empty()) {
      // A skipped point stores no rate but still counts as done, so a later Escape does not cut
      // the curve back to the point where the fragment was lost.
      scan.lastWhole = i;
      continue;
    }
    // A point an Escape cut short is calculated again, whole, when the user goes on.
    PointEnd end = PointEnd::kWhole;
    // Repeats the point in two cases: a cut run that the user wants continued, and a run that
    // finished although the number of questions rose meanwhile, say from 2 to 3. Otherwise the
    // outcome stands, including a confirmed stop, which leaves gAbortCalculation set.
    for (;;) {
      const int asked = calculations.CancelQuestions();
      end = calculate(i);
      if (end == PointEnd::kCut && !calculations.AskToStop()) continue;
      if (end == PointEnd::kWhole && calculations.CancelQuestions() != asked) continue;  // a nucleus may be missing
      break;
    }
    if (gAbortCalculation) continue;  // a point cut short is no result
    scan.lastWhole = i;
    // A refused point moves lastWhole on but stores no rates and leaves the state alone, so it
    // does not count as the fragment being lost.
    if (end == PointEnd::kRefused) {
      ++refused;
      continue;
    }
    if (!rates.found) {
      // For mechanisms 2..7 a point without a result does not end the search, and the later points
      // are calculated as usual.
      if (state == kFound && !fissionOrTwoBody) state = kLost;
    } else {
      state = kFound;
      scan.setting.PutValue(i, rates.setting);
      scan.all.PutValue(i, rates.all);
      // The upper limit follows the rate of all reactions and the lower one that of the setting;
      // the background widens both below.
      scan.largest = std::max(scan.largest, rates.all);
      if (rates.setting > 0) scan.smallestPositive = std::min(scan.smallestPositive, rates.setting);
    }
    if (!scan.backgroundOn) continue;
    scan.background.PutValue(i, rates.background);
    scan.largest = std::max(scan.largest, rates.background);
    if (rates.background > 0) scan.smallestPositive = std::min(scan.smallestPositive, rates.background);
  }
  // Saved before the flag is cleared further down, as ShowScan needs to know that the scan was
  // cut.
  scan.aborted = gAbortCalculation != 0;
  scan.events = scan.largest;
  if (scan.largest > 0 && !scan.aborted && !elements.empty()) {
    scan.optimum = scan.setting.PeakCentroid(1);
    // Calculates once more at the optimum, which usually lies between two points, so that the
    // event rate belongs to it. If the tuning is refused or the fragment is not found there, the
    // largest rate of the scan stays as the estimate.
    if (CalculateAt(elements, scan.optimum, host)) {
      const int entry = FindResult(*gSettingNucleus, kMatchSetting, gOptions->MainMechanism);
      if (entry >= 0) scan.events = gResults[entry]->GetResult(kSlotIonProductionRate);
    }
  }
  TellRefusedPoints(refusals, fragment, refused, intervals + 1);
  // Cleared so that a stop confirmed during this scan does not reach the next calculation.
  gAbortCalculation = 0;
  User().SetStatusText("");
  if (gauge) gauge->Finish();
  // Taken after the run at the optimum, so the notes do not describe the last scan point when that
  // run succeeded.
  scan.notes[0] = SettingsSummaryText(0, true);
  scan.notes[1] = SettingsSummaryText(1, false);
  return scan;
}

TGraph* CmBrhoScanning(QWidget* parent, CalculationHost& host, CalculationCommands& calculations,
                       const ChartPick& pick) {
  // The background's runs move the chart and its selection; the user's are put back.
  const ChartPosition chart = host.ChartScrollPosition();
  // A copy and not a reference, because the next line already overwrites the selected nucleus.
  const Creglage selected(*gSelectedNucleus);
  gSelectedNucleus->Assign(*gSettingNucleus);
  if (!RunBrhoScanDialog(parent, gBrhoScanSettings, pick)) return nullptr;
  if (GetNuclideState(*gSelectedNucleus) == 0) return nullptr;
  // The beam is refused as the scanned fragment, before any window is opened or the line is
  // touched.
  if (gSelectedNucleus->IsSameNucleus(*gProjectile)) {
    PlaySoundFile("monkey.wav");
    User().MessageBox("You have chosen the beam for optimal target calculation!", "Error!", mb::kIconError);
    return nullptr;
  }
  const RangeQuestionSeries series;
  if (!calculations.PrepareSecondaryReactions(*gSelectedNucleus, *gSelectedNucleus)) return nullptr;

  TGraph* graph = OpenScanWindow(parent, "Brho Scanning Plot");
  RigidityScan scan = ScanRigidity(gBrhoScanSettings, *gSelectedNucleus, ScanIntervalCount(), host, calculations,
                                   [graph](int percent) { graph->SetProgress(percent); });
  // Gets the settings after ScanRigidity has put their range in order, so the axis matches the
  // curves.
  ShowScan(*graph, scan, gBrhoScanSettings);
  EndScan(*graph);
  gSelectedNucleus->Assign(selected);
  host.ScrollChartTo(chart);
  return graph;
}

}  // namespace zefa
