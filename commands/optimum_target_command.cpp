/*
 * Runs the optimum-target command from the request dialogs to the finished plots. CmOptimumTarget
 * settles the request and rejects unusable nuclei, then RunOptimumTarget opens the windows and
 * starts the scan. The scan calls back at the optimum, while target and fields still stand there,
 * and that callback draws the plots and runs the second charge-state step. An answer asking for a
 * third step repeats the whole run once in mode 4. gRunMode and gOptimalTargetChargeStep are
 * shared with the scan and must be set before the windows open, because titles and visibility
 * depend on them.
 */
#include "commands/optimum_target_command.h"

#include <QPointer>

#include "commands/optimal_plot_dialog.h"
#include "commands/optimum_target_scan.h"
#include "editors/mechanisms/charge_combination_dialogs.h"
#include "editors/mechanisms/scan_request_dialogs.h"
#include "engine/charge_state_search.h"
#include "foundation/chart_tables.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/sounds.h"
#include "platform/system/user_channel.h"
#include "platform/ui/wait.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {

namespace {

constexpr double kMarkerHalfWidth = 0.001;
// Both limits are fractions of the last scan value: a scan ending at 999 mg/cm2 is shown from
// about 0.11 to 989.
constexpr double kFirstVisibleX = 0.00011;
constexpr double kLastVisibleX = 0.99;
constexpr int kChargeStepWaitMs = 200;
constexpr int kThirdStepAnswer = 2;

// Leaves no charge-state step flagged once the command ends, however it ends.
struct ChargeStepFlagClear {
  ~ChargeStepFlagClear() { gOptimalTargetChargeStep = 0; }
};

// The windows delete themselves on closing, and the user may close one during the scan. The
// pointers then become null, which is why each is tested before use.
struct OptimumWindows {
  QPointer<TGraph> crossSection, transmission, rate;

  void CloseSideWindows() {
    if (crossSection) crossSection->close();
    if (transmission) transmission->close();
  }
};

TGraph* OpenWindow(QWidget* parent, int mode, const std::string& title, bool shown) {
  auto* graph = new TGraph(parent, mode, 1, 0);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(title.c_str());
  if (shown) graph->show();
  graph->update();
  return graph;
}

// The cross-section window opens under the same condition under which the scan fills its
// cross-section curve. The transmission window is created in every run but stays hidden in a batch
// run and in the first charge-state step, where it is closed again at the end.
OptimumWindows OpenWindows(QWidget* parent, const OptimumTargetRequest& request) {
  OptimumWindows windows;
  const bool batch = gRunMode == 1;
  if (gOptions->MainMechanism == kCoulombFission && request.energyDependent)
    windows.crossSection = OpenWindow(parent, kPlotGridCurves, "Transmission for optimal target plot", true);
  windows.transmission = OpenWindow(parent, kPlotGridCurves, "Transmission for optimal target plot",
                                    !batch && gOptimalTargetChargeStep != 1);
  windows.transmission->move(windows.transmission->pos() - QPoint(30, 50));
  windows.rate = OpenWindow(parent, kPlotPointCurves, RateWindowTitle(request.keep), true);
  if (batch) windows.rate->setGeometry(1, 1, windows.rate->width() / 2, windows.rate->height() / 2);
  windows.rate->StartProgress();
  return windows;
}

// The pointers lead into the scan's own curves and legends, so the scan must outlive the call; the
// three arrays end with it. Curves, names and weights are taken by the same id to stay matched.
void AddCurves(TMyPlot& plot, OptimumTargetScan& scan, std::initializer_list<int> ids, const int options[4]) {
  std::vector<distribution*> curves;
  std::vector<const char*> names;
  std::vector<double> weights;
  for (int k : ids) {
    curves.push_back(&scan.curves[k]);
    names.push_back(scan.legends[k].c_str());
    weights.push_back(scan.weights[k]);
  }
  plot.SetCurves(static_cast<int>(curves.size()), curves.data(), names.data(), weights.data(), options[0],
                 options[1] != 0, options[2], options[3] != 0);
}

// The x marker at the optimum; none when there is no optimum.
void MarkOptimum(TMyPlot& plot, const OptimumTargetScan& scan) {
  if (scan.found) plot.SetXMarker(kMarkerHalfWidth, scan.optimum);
}

void SetNotes(TGraph& graph, const OptimumTargetScan& scan) {
  for (int i = 0; i < 3; ++i) graph.SetNote(scan.notes[i].c_str(), i);
}

const char* XTitle(const OptimumTargetScan& scan) {
  return scan.ThicknessMode() ? "Thickness (mg/cm2)" : "Angle (degrees)";
}

// Needs a scan whose curves are already weighted: the y range runs from just below the smallest
// positive rate to 5 percent above the largest weight.
void ShowRatePlot(TGraph& graph, OptimumTargetScan& scan) {
  const double xmax = scan.curves[0].GetXmax();
  // The progress display begun in OpenWindows has to end before the plots are created.
  graph.StopProgress();
  graph.CreatePlots(1, false);
  TMyPlot& plot = graph.Plot(0);
  plot.SetLayout(0, 1000, 1000, 0, 1, kFirstVisibleX * xmax, kLastVisibleX * xmax, 0.99 * scan.smallestRate,
                 1.05 * scan.largestWeight, false, true, false);
  const int options[4] = {1, 1, 1, 1};
  AddCurves(plot, scan, {kRateSetting, kRateAll, kRateSettingSecondary, kRateAllSecondary}, options);
  plot.SetAxisTitles(XTitle(scan), scan.chargeStep ? "Rate (pps) / ChargeStateSigma" : "Rate (pps)");
  MarkOptimum(plot, scan);
  SetNotes(graph, scan);
  // The materials exist only if the optimum could be set on the line, and the stripper's only if
  // there is a stripper.
  if (scan.optimumTarget && scan.optimumStripper)
    graph.SetOptimumMaterials(*scan.optimumTarget, *scan.optimumStripper);
  graph.update();
}

// The transmission factors fill the left half, the rigidities the upper right quarter and the
// energies the lower right one. All three share one x range, so the optimum can be compared across
// them.
void ShowTransmissionPlots(TGraph& graph, OptimumTargetScan& scan) {
  const double xmax = scan.curves[0].GetXmax();
  const double x0 = kFirstVisibleX * xmax, x1 = kLastVisibleX * xmax;
  graph.CreatePlots(3, false);
  TMyPlot& factors = graph.Plot(0);
  factors.SetLayout(0, 1000, 500, 0, 0, x0, x1, 0.1, scan.transmissionTop, true, true, false);
  const int factorOptions[4] = {1, 1, 0, 0};
  // The secondary-reaction coefficient is a constant 100 percent without secondary reactions, so
  // its curve is added only when they are on.
  if (scan.secondary)
    AddCurves(factors, scan,
              {kXAngleCurve, kYAngleCurve, kXSpaceCurve, kYSpaceCurve, kDeadCurve, kReactCurve, kSecondCurve},
              factorOptions);
  else
    AddCurves(factors, scan, {kXAngleCurve, kYAngleCurve, kXSpaceCurve, kYSpaceCurve, kDeadCurve, kReactCurve},
              factorOptions);
  factors.SetAxisTitles(XTitle(scan), "%");
  MarkOptimum(factors, scan);

  TMyPlot& rigidities = graph.Plot(1);
  // The curve was normalised and its weight holds the former maximum: a largest first rigidity of
  // 3 Tm gives an axis up to 3.3.
  rigidities.SetLayout(500, 1000, 1000, 500, 1, x0, x1, 0, 1.1 * scan.weights[kFirstBrhoCurve], false, true, false);
  const int lineOptions[4] = {1, 1, 1, 1};
  AddCurves(rigidities, scan, {kFirstBrhoCurve, kLastBrhoCurve}, lineOptions);
  rigidities.SetAxisTitles(XTitle(scan), "Brho, Tm");
  MarkOptimum(rigidities, scan);

  TMyPlot& energies = graph.Plot(2);
  energies.SetLayout(500, 500, 1000, 0, 1, x0, x1, 0, 1.1 * scan.weights[kEnergyCurve], true, true, false);
  const int energyOptions[4] = {1, 1, 1, 0};
  AddCurves(energies, scan, {kEnergyCurve, kEnergyDeviationCurve}, energyOptions);
  energies.SetAxisTitles(XTitle(scan), "Energy after stripper, MeV/u");
  SetNotes(graph, scan);
  graph.update();
}

// This curve is not normalised and has weight 1, so its maximum is searched here. The axis then
// covers three decades below it: 20 mb gives 0.02 to 22.
void ShowCrossSectionPlot(TGraph& graph, OptimumTargetScan& scan) {
  const double xmax = scan.curves[0].GetXmax();
  double largest = 0;
  for (int i = 0; i <= scan.curves[kCrossSectionCurve].GetN(); ++i)
    largest = std::max(largest, scan.curves[kCrossSectionCurve].GetValue(i));
  graph.CreatePlots(1, false);
  TMyPlot& plot = graph.Plot(0);
  plot.SetLayout(0, 1000, 1000, 0, 0, kFirstVisibleX * xmax, kLastVisibleX * xmax, 0.001 * largest, 1.1 * largest,
                 true, true, false);
  const int options[4] = {1, 1, 0, 1};
  AddCurves(plot, scan, {kCrossSectionCurve}, options);
  plot.SetAxisTitles(XTitle(scan), "Cross section (mb)");
  MarkOptimum(plot, scan);
  SetNotes(graph, scan);
  graph.update();
}

// The second charge-state step at the optimum: the best combination of
// gSelectedNucleus and the user's answer (0 nothing taken, 1 accepted, 2
// accepted with a third step).
int SearchChargeStates(QWidget* parent, Creglage& before) {
  ui::Wait(kChargeStepWaitMs);
  const double best = OptimizeChargeStates(*gSelectedNucleus, false);
  // Without a positive result there is no combination to offer, and the answer 0 keeps the setting
  // unchanged in an interactive run.
  if (best <= 0) return 0;
  // A batch run has nobody to answer, so the dialog is told to accept by itself.
  int answer = gRunMode == 1 ? ui::kAutomaticAcceptance : 0;
  ui::TOptChargeShowResultsDlg(parent, before, *gSelectedNucleus, answer, best, gOptimumTargetThickness).Execute();
  return answer;
}

// The request dialogs of an interactive run; false when the user stopped.
bool AskRequest(QWidget* parent, OptimumTargetRequest& request, const ChartPick& pick) {
  // Both dialogs must be accepted. The first decides which field is held and what varies, and with
  // that whether the second may offer the charge-state optimisation.
  if (ui::TOptimalPlotDlg(parent, request.keep, request.variable).Execute() != kIdOk) return false;
  int secondary = gUseSecondaryReactions, energyDependent = 0;
  // A held field rules out the charge-state steps; the marker value serves the dialog alone and is
  // cleared after it.
  gOptimalTargetChargeStep = request.keep ? kChargeStepNotOffered : 0;
  gSelectedNucleus->Assign(*gSettingNucleus);
  const bool accepted = RunWithChartPick(
      [&](int* result) {
        // The choices are bound by reference, so they are read only after the dialog has returned.
        return ui::TCNoptimalDlg(parent, *gSelectedNucleus, "Choose Fragment", 0, result, secondary, energyDependent,
                                 gOptimalTargetChargeStep)
            .Execute();
      },
      pick);
  // Past this point a flag of 1 means an accepted first step, which the windows and the scan rely
  // on.
  if (request.keep || !accepted) gOptimalTargetChargeStep = 0;
  request.secondaryReactions = secondary != 0;
  request.energyDependent = energyDependent != 0;
  return accepted;
}

// The run after the request: the scan, its windows and the charge-state steps.
TGraph* RunOptimumTarget(QWidget* parent, OptimumTargetEngine& engine, const OptimumTargetRequest& request) {
  // Kept before the scan, because the first charge-state step overwrites gSelectedNucleus with the
  // fully stripped fragment; the results dialog needs both.
  Creglage before(*gSelectedNucleus);
  OptimumWindows windows = OpenWindows(parent, request);
  int answer = 0;
  OptimumTargetHooks hooks;
  hooks.progress = [&windows](int percent) {
    if (windows.rate) windows.rate->SetProgress(percent);
  };
  // Runs inside ScanOptimumTarget, before its guard puts the experiment back. savedSetting is the
  // fragment that guard will restore, so writing to it is how an accepted combination outlasts the
  // scan.
  hooks.atOptimum = [&](OptimumTargetScan& scan, Creglage& savedSetting) {
    if (windows.crossSection) ShowCrossSectionPlot(*windows.crossSection, scan);
    if (windows.transmission) ShowTransmissionPlots(*windows.transmission, scan);
    if (windows.rate) ShowRatePlot(*windows.rate, scan);
    // The second step belongs to a first-step scan with an optimum; any other scan ends with its
    // plots.
    if (!scan.chargeStep || !scan.found) return;
    answer = SearchChargeStates(parent, before);
    // The answer need not be 1 or 2 in a batch run, so the run mode is tested by itself and the
    // step is taken there whatever the answer.
    if (answer == 1 || answer == kThirdStepAnswer || gRunMode == 1) savedSetting.SetChargeStatesFromElectrons();
  };
  const bool chargeStep = gOptimalTargetChargeStep == 1;
  ScanOptimumTarget(request, ScanIntervalCount(), engine, hooks);
  PlaySoundFile("optimum.wav");
  // The first step leaves its rate window open. The flag must be down before a third step starts,
  // or that run would count as a first step again.
  if (chargeStep) {
    windows.CloseSideWindows();
    gOptimalTargetChargeStep = 0;
  }
  // The rate window stays up for the pause, which an abort skips. The mode goes to 5 and then to 0
  // below, so a caller doing several batch runs has to set 1 before each.
  if (gRunMode == 1) {
    windows.CloseSideWindows();
    if (!gAbortCalculation) ui::Wait(gBatchRateWindowPauseMs);
    if (windows.rate) windows.rate->close();
    gRunMode = 5;
  }
  // The nested run has no charge-state flag, so its answer stays 0 and the recursion ends after
  // one level. Its request carries over just the secondary-reaction choice, and its fragment comes
  // from gSelectedNucleus, which the second step filled.
  if (answer == kThirdStepAnswer && gRunMode == 0) {
    gRunMode = 4;
    OptimumTargetRequest third;
    third.secondaryReactions = request.secondaryReactions;
    RunOptimumTarget(parent, engine, third);
    gRunMode = 0;
  }
  if (gRunMode == 5) gRunMode = 0;
  // The first run's rate window is returned even after a third step, or null once the user has
  // closed it and it is gone.
  return windows.rate;
}

}  // namespace

TGraph* CmOptimumTarget(QWidget* parent, OptimumTargetEngine& engine, const ChartPick& pick, double brhoLimit) {
  // Declared ahead of every return, so a cancelled dialog also leaves the flag at 0.
  const ChargeStepFlagClear chargeStepClear;
  const AbortRequestConsumed consumed(gRunMode == 0);  // a batch run reads it after the command
  if (EscapePressed()) gAbortCalculation = 1;
  OptimumTargetRequest request;
  request.secondaryReactions = gUseSecondaryReactions != 0;
  // The limit is dropped outside batch runs, and 0 switches the check off in the scan.
  request.brhoLimit = gRunMode == 1 ? brhoLimit : 0;
  if (gRunMode == 0 && !AskRequest(parent, request, pick)) return nullptr;
  // This follows the dialogs, since they choose the nucleus being checked.
  if (GetNuclideState(*gSelectedNucleus) == 0) return nullptr;
  // Choosing the beam itself is allowed, but an interactive user has to confirm it; a batch run
  // goes on without asking.
  if (gRunMode == 0 && gSelectedNucleus->IsSameNucleus(*gProjectile)) {
    PlaySoundFile("monkey.wav");
    if (User().MessageBox("You have chosen the beam for optimal target calculation!", "Continue?",
                          mb::kOkCancel | mb::kIconQuestion) != kIdOk)
      return nullptr;
  }
  return RunOptimumTarget(parent, engine, request);
}

}  // namespace zefa
