/*
 * Runs the target and wedge optimization from the fragment choice to the result windows.
 * CmTargetWedgeOptimization collects the request from two dialogs and the global settings, then
 * hands it with the engine and two hooks to ScanTargetWedge. One hook drives the progress gauge,
 * the other receives the finished scan and passes it to ShowTargetWedgeResults, which writes the
 * statistics file, opens it as text and draws one map per figure. The engine methods here forward
 * to the calculation and the host window, so the scan itself needs no knowledge of either.
 */
#include "commands/target_wedge_command.h"

#include <chrono>

#include "app/calculation_commands.h"
#include "app/target_wedge_dialog.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/line_calculations.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/wedge_block.h"
#include "commands/optimum_target_scan.h"
#include "editors/blocks/rf_optimization_run.h"
#include "editors/mechanisms/charge_combination_dialogs.h"
#include "editors/mechanisms/scan_request_dialogs.h"
#include "foundation/chart_tables.h"
#include "foundation/escape_poll.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/sounds.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "platform/ui/wait.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/secondary_reaction_switch.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa {

namespace {

constexpr const char* kFileCaption = "Target and Wedge optimization";
// Given both to the window and to SetCells, which must agree on the mode.
constexpr int kMapPlotMode = 25;

// What the result functions need besides the scan: the request for the notes and the axis names
// for titles and labels.
struct TargetWedgeRun {
  TargetWedgeRequest request;
  std::string a, b;  // the axis names
};

// The map of one figure: its name, its value at a point and its tracker.
struct TargetWedgeMap {
  const char* name;
  double (*value)(const TargetWedgePoint&);
  const ExtremaTracker& (*best)(const TargetWedgeFigures&);
  bool logarithmic;
};
// ShowTargetWedgeMaps loops over this table, so a new row is enough for another map. The lambdas
// must capture nothing, or they would not convert to the plain function pointers of the struct.
// Value and tracker of a row must belong to the same figure, as the markers are placed on the
// tracker's maximum.
const TargetWedgeMap kTargetWedgeMaps[] = {
    {"Intensity", [](const TargetWedgePoint& p) { return p.figures.rate; },
     [](const TargetWedgeFigures& f) -> const ExtremaTracker& { return f.merit.intensity; }, false},
    {"Purity", [](const TargetWedgePoint& p) { return p.figures.purity; },
     [](const TargetWedgeFigures& f) -> const ExtremaTracker& { return f.merit.purity; }, false},
    {"log10(I)*P", [](const TargetWedgePoint& p) { return p.figures.product; },
     [](const TargetWedgeFigures& f) -> const ExtremaTracker& { return f.merit.product; }, false},
    {"Combined", [](const TargetWedgePoint& p) { return p.figures.combined; },
     [](const TargetWedgeFigures& f) -> const ExtremaTracker& { return f.merit.combined; }, false},
    {"Total Rate", [](const TargetWedgePoint& p) { return p.total; },
     [](const TargetWedgeFigures& f) -> const ExtremaTracker& { return f.total; }, true},
};

std::string TargetWedgeNote2(const TargetWedgeRequest& request) {
  std::string note = Format("dp/p=%.2f%%   SecReact: \"%s\"    Wedge: %s", MomentumAcceptance(),
                            request.secondaryReactions ? "on" : "off",
                            request.wedge1 ? request.wedge1->GetLabel().c_str() : "no");
  // The field is read when the note is composed, after the scan has handed over its results.
  if (request.keep)
    note += Format("    Keep values for the block: %s (%.4fTm)", request.keep->GetLabel().c_str(),
                   request.keep->MainField());
  return note;
}

// Draws the maps of a scan in separate windows, all with the same grid, notes and axes. Each scan
// point becomes the centre of a cell that reaches half a step to either side: with a step of 10,
// the point at 30 covers 25 to 35.
void ShowTargetWedgeMaps(QWidget* parent, const TargetWedgeScan& scan, const TargetWedgeRun& run) {
  const TargetWedgeSettings& s = gTargetWedgeSettings;
  const TargetWedgeAxis &x = scan.grid.x, &y = scan.grid.y;
  const std::size_t n = scan.points.size();
  std::vector<double> xs, ys, xHalf(n, x.step / 2), yHalf(n, y.step / 2), values;
  for (const TargetWedgePoint& p : scan.points) {
    xs.push_back(p.figures.t);
    ys.push_back(p.figures.w);
  }
  const bool charge = run.request.chargeStates;
  const std::string notes[3] = {
      "T & W optimization: " + ui::ConfigurationNote(charge ? 10 : 14, charge ? " $optimization$" : ""),
      Format("NofT=%d;  NofW=%d;      dP=%d;  dN=%d;      Weights: %.2f  %.2f  %.2f", x.count, y.count,
             s.deltaProtons, s.deltaNeutrons, s.weightIntensity, s.weightPurity, s.weightProduct),
      TargetWedgeNote2(run.request)};
  for (const TargetWedgeMap& map : kTargetWedgeMaps) {
    // Only the values change from map to map; the coordinates and half widths are shared. The
    // order of the values must remain that of scan.points, because cells are matched by index.
    values.clear();
    for (const TargetWedgePoint& p : scan.points) values.push_back(map.value(p));
    auto* graph = new TGraph(parent, kMapPlotMode, 1, 0);
    // Nothing here keeps the pointer, so the window deletes itself when the user closes it.
    graph->setAttribute(Qt::WA_DeleteOnClose);
    graph->SetTitle(Format("%s & %s plot: %s", run.a.c_str(), run.b.c_str(), map.name).c_str());
    graph->CreatePlots(1, false);
    TMyPlot& plot = graph->Plot(0);
    plot.SetUnit(" ");
    // The layout below is cut at zero, since a thickness cannot be negative: points 0, 10 and 20
    // give an axis from 0 to 25, not from -5.
    plot.SetCells(static_cast<int>(n), xs.data(), xHalf.data(), ys.data(), yHalf.data(), values.data(),
                  map.logarithmic, kMapPlotMode, nullptr, nullptr);
    // Around the grid's own points: an absent wedge has one point whatever its range says.
    plot.SetLayout(0, 1000, 900, 0, 2, std::max(0.0, x.At(0) - x.step / 2), x.At(x.count - 1) + x.step / 2,
                   std::max(0.0, y.At(0) - y.step / 2), y.At(y.count - 1) + y.step / 2, false, false, false);
    plot.SetAxisTitles(Format("%s thickness (mg/cm2)", run.a.c_str()).c_str(),
                       Format("%s thickness (mg/cm2)", run.b.c_str()).c_str());
    plot.ToggleSizeRectangles();
    // The markers meet at the maximum of this map's own figure, so different maps may point to
    // different thicknesses.
    const ExtremaTracker& best = map.best(scan.figures);
    plot.SetXMarker(x.step / 2, best.maximumX);
    plot.SetYMarker(y.step / 2, best.maximumY);
    for (int i = 0; i < 3; ++i) graph->SetNote(notes[i].c_str(), i);
    graph->show();
  }
}

// The statistics file, its text window, and the maps of a valid complete run;
// without a point with a rate no file, and a complete run says so.
void ShowTargetWedgeResults(QWidget* parent, const TargetWedgeScan& scan, const TargetWedgeRun& run) {
  if (!scan.Valid()) {
    if (!scan.aborted)
      User().MessageBox(NoOptimumText(gSettingNucleus->GetText(0), true), kFileCaption, mb::kOk | mb::kIconInformation);
    return;
  }
  // Works on a copy, so the global file name stays as it was when the path is made absolute
  // against the work directory.
  std::string path = gTargetWedgeFitFile;
  MakeAbsolutePath(path, gWorkDir);
  const bool written =
      WriteFileAtomically(path, TargetWedgeLog(scan.points, scan.figures, gTargetWedgeSettings.mode, scan.aborted));
  // A failed write is reported but does not hold back the maps below, which are drawn from the
  // scan in memory.
  if (!written)
    User().MessageBox("Error of file creation!", kFileCaption, mb::kOk | mb::kIconError);
  else
    (new TListWin(parent, path, true))->show();
  // An aborted scan with at least one rate still gets its file and text window, but no maps.
  if (!scan.aborted) ShowTargetWedgeMaps(parent, scan, run);
}

// The fragment dialog; false when the command ends.
bool AskTargetWedgeFragment(QWidget* parent, const ChartPick& pick, TargetWedgeRequest& request) {
  // The dialog works on these local integers, and they reach the request only after it is
  // accepted. The secondary reaction choice starts from the global switch.
  int secondary = gUseSecondaryReactions, energyDependent = 0, chargeSearch = 0;
  // The dialog edits gSelectedNucleus, so it starts from the setting nucleus without changing that
  // one.
  gSelectedNucleus->Assign(*gSettingNucleus);
  const bool accepted = RunWithChartPick(
      [&](int* result) {
        return ui::TCNoptimalDlg(parent, *gSelectedNucleus, "Choose Fragment", 0, result, secondary, energyDependent,
                                 chargeSearch)
            .Execute();
      },
      pick);
  // Besides a cancelled dialog, a nuclide whose state is 0 also ends the command.
  if (!accepted || GetNuclideState(*gSelectedNucleus) == 0) return false;
  if (gSelectedNucleus->IsSameNucleus(*gProjectile)) {
    PlaySoundFile("monkey.wav");
    User().MessageBox("You have chosen the beam for optimal target calculation!", "ZEFA++ attention!",
                      mb::kOk | mb::kIconInformation);
  }
  request.secondaryReactions = secondary != 0;
  request.chargeStates = chargeSearch != 0;
  return true;
}

// The wedge of a settings index among the enabled wedges; false when a chosen
// index has none.
bool ResolveWedge(int index, BLOCK_Wedge*& wedge) {
  const std::vector<BLOCK_Wedge*> wedges = ui::ScanWedges();
  wedge = nullptr;
  // A negative index means no wedge and is a valid choice: the result is true with a null wedge.
  if (index < 0) return true;
  // The index can exceed the list of wedges: with two wedges, 0 and 1 are found and 2 is refused.
  if (index >= static_cast<int>(wedges.size())) return false;
  wedge = wedges[index];
  return true;
}

// The n-th entry (from 1) of the settings dialog's keep list: the enabled
// optical blocks after the stripper; null for 0 or a block without a field.
BLOCK_Optic* KeptBlock(int n) {
  if (n <= 0) return nullptr;
  // The counter goes down on optical blocks alone, as && skips the decrement for the others. With
  // n = 2 and the sequence optical, material, optical, it drops to 1, stays there, and reaches 0
  // at the third block.
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b != nullptr; b = b->NextEnabled())
    if (b->IsOptical() && --n == 0) return b->IsFieldElement() ? dynamic_cast<BLOCK_Optic*>(b) : nullptr;
  return nullptr;
}

}  // namespace

void AreaTargetWedgeEngine::CalculateArea() { calculations_.CmTransmissionPreviousArea(); }

void AreaTargetWedgeEngine::RefreshSetup() { host_.RefreshSetupAndMenus(); }

void AreaTargetWedgeEngine::Pause(int ms) { ui::Wait(ms); }

// The order matters: the fragment dialog supplies the charge-state choice that the settings dialog
// reads, and the wedges and the kept block are looked up only after that dialog has set their
// indices. A return before the scan leaves without a result window.
void CmTargetWedgeOptimization(QWidget* parent, TargetWedgeEngine& engine, const ChartPick& pick,
                               const std::string& document) {
  // Held as a local for the whole command, so its destructor runs on the early returns too.
  const AbortRequestConsumed consumed;
  if (EscapePressed()) gAbortCalculation = 1;
  TargetWedgeRun run;
  if (!AskTargetWedgeFragment(parent, pick, run.request)) return;
  // A named document gives the results file its own name, such as "run_TW.fit" for a base name
  // "run"; otherwise the current name is kept.
  if (!document.empty()) gTargetWedgeFitFile = ExtractFileName(document, false) + "_TW.fit";
  TargetWedgeSettings& s = gTargetWedgeSettings;
  // Stored in the global settings before the dialog opens, since the request itself is not passed
  // to it.
  s.chargeStateSearch = run.request.chargeStates;
  if (ui::RunRegisteredDialog(ui::kTargetWedgeDialog, parent, *gSelectedNucleus) != kIdOk) return;
  // A charge-state search needs the option on; it is switched on here and the setup refreshed
  // before the scan starts.
  if (run.request.chargeStates && gOptions->ChargeStateMode == 0) {
    ui::TurnChargeStateOptionOn();
    engine.RefreshSetup();
  }
  if (!ResolveWedge(s.wedge1Index, run.request.wedge1)) return;
  // The second wedge matters in mode 1 only; in mode 0 the first axis is the target.
  if (s.mode == 1 && !ResolveWedge(s.wedge2Index, run.request.wedge2)) return;
  // With a charge-state search no block is kept, and request.keep is left as it was.
  if (!run.request.chargeStates) run.request.keep = KeptBlock(s.keepIndex);
  run.a = s.mode == 0 ? "Target" : "Wedge1";
  run.b = s.mode == 0 ? "Wedge" : "Wedge2";

  TMyGauge gauge(s.mode == 0 ? "Target & Wedge" : "Wedge1 & Wedge2");
  gauge.Start();
  gauge.SetValue(0);
  // Taken after the dialogs, so the time spent in them does not enter the estimate of the
  // remaining time.
  const auto start = std::chrono::steady_clock::now();
  TargetWedgeHooks hooks;
  // Both hooks capture locals by reference, so they may be called only while this function is
  // running.
  hooks.progress = [&](int done, int total) {
    // With no point done there is nothing to estimate the remaining time from. Later calls show
    // whole percents: 5 of 20 points give 25.
    if (done == 0) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gauge.SetText(ui::RemainingTimeText(done, total, elapsed));
    gauge.SetValue(done * 100 / total);
  };
  hooks.atEnd = [&](TargetWedgeScan& scan) {
    // The gauge is closed before the results, which may open a message box and wait for the user.
    gauge.Finish();
    ShowTargetWedgeResults(parent, scan, run);
  };
  ScanTargetWedge(run.request, engine, hooks);
  // Runs after an aborted scan as well, so that the window shows the setup as the scan left it.
  engine.RefreshSetup();
}

}  // namespace zefa
