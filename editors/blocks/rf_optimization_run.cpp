/*
 * Walks a grid of scan positions and slit widths and scores the setting fragment at each point.
 * For one point the run sets the slit width and the scanned variable, empties the result registry,
 * tunes the separator and lets the main window calculate the rates, which it then reads back from
 * gResults and gResultRateSum. This works only because those commands have finished when Send
 * returns. The scores gather in a vector of points and one RfFigures, from which the log and the
 * plots are made after a complete scan. gAbortCalculation is the shared stop flag, tested between
 * the steps and cleared at the end.
 */
#include "editors/blocks/rf_optimization_run.h"

#include <QWidget>
#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/ui/command_ids.h"
#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/matter_blocks.h"
#include "editors/blocks/rf_optimization_dialog.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/rf_figures_of_merit.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/calculation_hold.h"
#include "foundation/escape_poll.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_target.h"
#include "platform/ui/wait.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "tools/fitting/fit_settings.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr const char* kCaption = "RF separator optimization";
constexpr int kMaxCodes = 26;

// Without a main window the command is dropped silently.
void SendToMainWindow(int id) {
  if (gMainWindowTarget != nullptr) Send(gMainWindowTarget, id);
}

// The summed rate (pps) of every registry entry of the nucleus.
double RateOfNucleus(const Celement& nucleus) {
  // Entries match on Z and N alone, so several entries of one nucleus, such as its charge states,
  // add up. An empty registry gives 0.
  double rate = 0;
  // gLastResultIndex is the last used index, not a count, hence the <=.
  for (int i = 0; i <= gLastResultIndex; ++i)
    if (gResults[i] && gResults[i]->GetZ() == nucleus.GetZ() && gResults[i]->GetN() == nucleus.GetN())
      rate += gResults[i]->GetResult(kSlotIonProductionRate);
  return rate;
}

// The log path: relative ones in the results folder.
std::string LogPath() {
  // The path is resolved on a copy, so gRfOptimisationFile keeps its relative form.
  std::string path = gRfOptimisationFile;
  MakeAbsolutePath(path, gOptimisationResultsFolder);
  return path;
}


// Ties a figure's value in a scan point to the tracker that holds its extremes, so one loop in
// ShowPlots can draw them all.
struct FigureOfMerit {
  const char* name;
  double RfScanPoint::*value;
  const ExtremaTracker RfFigures::*tracker;
};
constexpr FigureOfMerit kFigures[] = {
    {"Intensity", &RfScanPoint::rate, &RfFigures::intensity},
    {"Purity", &RfScanPoint::purity, &RfFigures::purity},
    {"log10(I)*P", &RfScanPoint::product, &RfFigures::product},
    {"Combined", &RfScanPoint::combined, &RfFigures::combined},
};

// Opens one window per entry of kFigures. Each scan point becomes a cell centred on its (t, w)
// that reaches half a step to either side, so neighbouring cells touch.
void ShowPlots(const std::vector<RfScanPoint>& points, const RfFigures& figures, const BLOCK_Kicker& separator,
               const BLOCK& slitBlock, double dT, double dW) {
  const TargetWedgeSettings& s = gTargetWedgeSettings;
  std::vector<double> x, y, xHalf(points.size(), dT / 2), yHalf(points.size(), dW / 2), values;
  for (const RfScanPoint& p : points) {
    x.push_back(p.t);
    y.push_back(p.w);
  }
  const std::string note0 = RfConfigurationNote();
  const std::string note1 = Format("NofT=%d;  NofW=%d;      dP=%d;  dN=%d;      Weights: %.2f  %.2f  %.2f",
                                   s.targetPoints, s.wedge1Points, s.deltaProtons, s.deltaNeutrons,
                                   s.weightIntensity, s.weightPurity, s.weightProduct);
  const std::string note2 = "Tuning mode: " + RfTuningText(separator, false);
  // The comparison serves as the index: 0 (phase texts) when the tuning finds the position, 1
  // (slit centre texts) otherwise.
  const RfScanTexts& texts = kRfScanTexts[separator.tuningMode != kFindPosition];
  QWidget* owner = dynamic_cast<QWidget*>(gMainWindowTarget);
  for (const FigureOfMerit& figure : kFigures) {
    values.clear();
    for (const RfScanPoint& p : points) values.push_back(p.*figure.value);
    auto* graph = new TGraph(owner, 25, 1, 0);
    graph->SetTitle(
        Format("RF separator optimization plot with \"%s\" slits: %s", slitBlock.GetLabel().c_str(), figure.name)
            .c_str());
    graph->CreatePlots(1, false);
    TMyPlot& plot = graph->Plot(0);
    plot.SetUnit(" ");
    plot.SetCells(static_cast<int>(points.size()), x.data(), xHalf.data(), y.data(), yHalf.data(), values.data(),
                  false, 25, nullptr, nullptr);
    // The axes reach half a step past the scan range so that the border cells are drawn whole. The
    // lower width edge stops at 0: a minimum of 2 mm with a step of 6 mm would otherwise start at
    // -1.
    plot.SetLayout(0, 1000, 900, 0, 2, s.targetMin - dT / 2, s.targetMax + dT / 2, std::max(s.wedge1Min - dW / 2, 0.0),
                   s.wedge1Max + dW / 2, false, false, false);
    plot.SetAxisTitles(texts.axis, "Full Slits Size (mm)");
    plot.ToggleSizeRectangles();
    const ExtremaTracker& best = figures.*figure.tracker;
    plot.SetXMarker(dT / 2, best.maximumX);
    plot.SetYMarker(dW / 2, best.maximumY);
    graph->SetNote(note0.c_str(), 0);
    graph->SetNote(note1.c_str(), 1);
    graph->SetNote(note2.c_str(), 2);
    graph->show();
  }
}

}  // namespace

// Scales the mean time per point by the points left plus one. With 10 of 100 points done in 50 s
// this is 91 * 5 = 455 s, "it remains 00:07:35". done must be above 0, which the caller ensures by
// skipping the first point.
std::string RemainingTimeText(int done, int total, double elapsed) {
  const double remaining = (total - done + 1) * elapsed / done;
  const int hours = static_cast<int>(remaining / 3600);
  const int minutes = static_cast<int>((remaining - hours * 3600) / 60);
  return Format("it remains %02d:%02d:%02d", hours, minutes, static_cast<int>(remaining) % 60);
}

std::string RfConfigurationNote() { return ConfigurationNote(0, ""); }

// A missing projectile, target or setting nucleus just leaves its part out. Without a stripper
// block there are no block codes.
std::string ConfigurationNote(int settingMode, const std::string& afterSetting) {
  std::string note;
  if (gProjectile) note = Format("%s +", gProjectile->GetText(0).c_str());
  if (gTargetBlock) note += gTargetBlock->Material().GetFusionComponentName();
  if (gSettingNucleus) note += Format(" -> %s", gSettingNucleus->GetText(settingMode).c_str());
  note += afterSetting + "    Config: ";
  int count = 0;
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b != nullptr; b = b->NextEnabled()) {
    // Tested before the letter is added, so exactly 26 codes stay whole and the dots appear only
    // when a 27th block follows.
    if (count == kMaxCodes) {
      note += "...";
      break;
    }
    note += b->Letter();
    ++count;
    // The cup's own letter is already in the note when the walk stops.
    if (b->GetKind() == kFaradayCupBlock) break;
  }
  return note;
}

// Runs the scan the dialog has asked for. The slit range is left as the last point set it;
// TKickerDlg::CmOptimization, which sends the command, keeps a copy and puts it back.
void CmRFSeparatorOptimization() {
  TargetWedgeSettings& s = gTargetWedgeSettings;
  if (!s.rfScan.Asked()) return;
  auto* separator = dynamic_cast<BLOCK_Kicker*>(s.rfScan.Separator());
  BLOCK* slitBlock = s.rfScan.Slits();
  // The request is cleared on each early exit below, so a later command does not start from stale
  // references.
  if (slitBlock == nullptr || separator == nullptr) {
    s.rfScan.Clear();
    User().MessageBox(separator == nullptr ? "The RF separator of the analysis is not on the line: nothing is "
                                             "calculated."
                                           : "The block whose slits the analysis scans is not on the line: nothing "
                                             "is calculated.",
                      kCaption, mb::kOk | mb::kIconError);
    return;
  }
  const CalculationHold hold;  // the separator and the slit block stay in the line
  if (gLastResultIndex >= 0 &&
      User().MessageBox("The calculated results will be replaced.\nDo you want to go on?", kCaption,
                        mb::kYesNo | mb::kIconQuestion) != kIdYes) {
    s.rfScan.Clear();
    return;
  }
  // A pending Escape keeps both loops from starting, yet the cleanup at the end still runs.
  if (User().EscapePressed()) gAbortCalculation = 1;
  const int countT = s.targetPoints, countW = s.wedge1Points;
  const double dT = RfScanStep(s.targetMin, s.targetMax, countT);
  const double dW = RfScanStep(s.wedge1Min, s.wedge1Max, countW);
  std::vector<RfScanPoint> points(static_cast<std::size_t>(countT) * countW);
  RfFigures figures;
  const Celement setting(gSettingNucleus->GetZ(), gSettingNucleus->GetN());
  // The corners of the rectangle the main window calculates. Z and N of the lower corner stop at
  // 1: Z = 2 with 3 protons either way gives 1, not -1.
  gPreviousAreaUpper = Celement(setting.GetZ() + s.deltaProtons, setting.GetN() + s.deltaNeutrons);
  gPreviousAreaLower = Celement(std::max(setting.GetZ() - s.deltaProtons, 1), std::max(setting.GetN() - s.deltaNeutrons, 1));
  // The floor keeps the threshold above zero, so a point with no rate can never pass the test
  // below.
  const double threshold = std::max(gOptions ? gOptions->DisplayThreshold : 1e-30, 1e-50);
  SlitRange& slits = slitBlock->Plane(separator->DeflectionPlane()).slits;
  const auto start = std::chrono::steady_clock::now();
  {
    const ResultStampPin stamp;  // once for the scan's points, not at each
    TMyGauge gauge(kCaption, 300, 200);
    gauge.Start();
    gauge.SetValue(0);
    int done = 0;
    for (int iT = 0; iT < countT && !gAbortCalculation; ++iT) {
      for (int iW = 0; iW < countW && !gAbortCalculation; ++iW, ++done) {
        if (done > 0) {
          const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          gauge.SetText(RemainingTimeText(done, countT * countW, elapsed));
          gauge.SetValue(done * 100 / (countT * countW));
        }
        // The width runs fastest: with 10 widths, iT = 2 and iW = 3 give point 23.
        const int n = iT * countW + iW;
        RfScanPoint& point = points[n];
        point.t = s.targetMin + iT * dT;
        point.w = s.wedge1Min + iW * dW;
        slits.SetWidth(point.w);
        // The scan sets the variable that the tuning does not look for: the phase when the
        // position is sought, else the slit centre.
        if (separator->tuningMode == kFindPosition)
          separator->phaseShift = point.t;
        else
          slits.CentreAt(point.t);
        // Must come before the new calculation, or RateOfNucleus would add the previous point's
        // entries.
        SendToMainWindow(kCmDropCalculations);
        SendToMainWindow(kCmRefreshSetupPanel);
        TuneBlockFromUpstream(separator);
        Wait(200);
        SendToMainWindow(kCmTransmissionPreviousArea);
        if (gAbortCalculation) break;
        // The beam is calculated in its own charge state, after the rectangle and before the rates
        // are read below. It replaces the nucleus in gSelectedNucleus.
        if (s.primaryBeam > 0 && gProjectile != nullptr) {
          gSelectedNucleus->SetZNQ(gProjectile->GetZ(), gProjectile->GetN(), gProjectile->GetQ());
          CalculateNucleusRate(0);
          if (gAbortCalculation) break;
        }
        const double rate = RateOfNucleus(setting);
        // Also rejects infinite and NaN rates. A rejected point keeps its t and w and so still has
        // a cell in the plots.
        if (threshold < gResultRateSum && threshold < rate && rate < 1e50)
          TrackRfPoint(point, rate, gResultRateSum, threshold, n, figures);
      }
    }
    gauge.Finish();
  }
  // Read here because the flag is reset further down.
  const bool completed = !gAbortCalculation;
  // An aborted scan, or one without a valid point, leaves the previous log in place and opens no
  // plot.
  if (completed && figures.Valid()) {
    // Has to wait for the end of the loop, since it works on the whole set of points and their
    // figures.
    CombineRfFigures(points, RfWeights{s.weightIntensity, s.weightPurity, s.weightProduct}, figures);
    const std::string path = LogPath();
    const RfScanTexts& texts = kRfScanTexts[separator->tuningMode != kFindPosition];
    // A failed write is reported, but the plots are still shown.
    if (WriteFileAtomically(path, RfOptimisationLog(points, figures, texts.shortLabel))) {
      auto* log = new TListWin(dynamic_cast<QWidget*>(gMainWindowTarget), path, true);
      log->show();
    } else {
      User().MessageBox("Error of file creation!", kCaption, mb::kOk | mb::kIconError);
    }
    ShowPlots(points, figures, *separator, *slitBlock, dT, dW);
  }
  // Reset after an abort too, or the next calculation would stop at once.
  gAbortCalculation = 0;
  s.rfScan.Clear();
  SendToMainWindow(kCmDropCalculations);
  SendToMainWindow(kCmRefreshSetupPanel);
}

}  // namespace zefa::ui
