/*
 * Shows production totals for one matter block at a time and the links of one chosen fragment.
 * SetupWindow fills the block list and sets ready_, after which ComputeStatistics writes the block
 * totals and, unless Escape was pressed, calls UpdateFragment for the fragment rows. targetIndex_
 * selects the entry in the global parent and daughter lists, and mode_ decides whether fragment_
 * is looked up as a parent or as a daughter. The report commands write a text file and open it in
 * a list window, while the matrix command plots the daughter's own distributions.
 */
#include "tools/dialogs/production_statistics_dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "beamline/block.h"
#include "beamline/line_calculations.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "engine/setting_descriptions.h"
#include "foundation/escape_poll.h"
#include "foundation/text_format.h"
#include "platform/system/progress_gauge.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/production_lists.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/secondary_target_options.h"
#include "tools/setup/production_link_reports.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {

namespace {

constexpr int kMatrixPlotMode = 25;

// Falls back to a default-constructed fragment, so the dialog can open without a setting nucleus.
Ccalc StatisticsFragment() { return gSettingNucleus != nullptr ? Ccalc(*gSettingNucleus) : Ccalc(); }

// The qualified call picks Celement's own text even when the object passed is of a derived class.
std::string FragmentText(const Celement& nucleus) { return nucleus.Celement::GetText(0); }

int ChargeStateColumns() { return gOptions->ChargeStateMode ? gOptions->ChargeStateStageCount() : 0; }

}  // namespace

TSecTarStatDlg::TSecTarStatDlg(QWidget* parent)
    : Dialog(parent, kProductionStatisticsDialog), fragment_(StatisticsFragment()) {
  OnChange(kProductionTargetCombo, [this] {
    // A negative index, as from a list with no selection, becomes 0 because targetIndex_ is used
    // directly as an array index.
    targetIndex_ = std::max(SelectedIndex(kProductionTargetCombo), 0);
    ComputeStatistics();
  });
  for (int id : {kProductionParentMode, kProductionDaughterMode})
    OnCommand(id, [this] {
      if (!ready_) return;
      mode_ = IsChecked(kProductionParentMode) ? 0 : 1;
      UpdateFragment();
    });
  OnCommand(kProductionAllLinks, [this] { CmAllLinkTable(); });
  OnCommand(kProductionChooseFragment, [this] { CmChooseFragment(); });
  OnCommand(kProductionShowLinks, [this] { CmShowLinks(); });
  OnCommand(kProductionMatrix, [this] { CmEXMatrix(); });
}

void TSecTarStatDlg::SetupWindow() {
  // The result lists exist for the first three matter blocks.
  const int targets = std::min(MatterIndexOf(nullptr) - 1, kProductionBlockCount);
  std::vector<std::string> entries;
  for (int n = 0; n < targets; ++n) {
    const BLOCK* block = MatterBlockAt(n);
    entries.push_back(Format("#%d: %s", n + 1, block != nullptr ? block->GetLabel().c_str() : ""));
  }
  FillList(kProductionTargetCombo, entries);
  SelectIndex(kProductionTargetCombo, 0);
  EnableControl(kProductionTargetCombo, entries.size() > 1);
  targetIndex_ = 0;
  SetChecked(mode_ == 0 ? kProductionParentMode : kProductionDaughterMode);
  // Until this point ComputeStatistics and UpdateFragment return at once, so events raised while
  // the controls are filled start no calculation. It must precede the call below, which would
  // otherwise do nothing.
  ready_ = true;
  ComputeStatistics();
}

void TSecTarStatDlg::ComputeStatistics() {
  if (!ready_) return;
  const P2calcArray& parents = gP2calcLists[targetIndex_];
  D2calcArray& daughters = gD2calcLists[targetIndex_];
  TMyGauge gauge("Statistics");
  gauge.Start();
  gauge.SetText("Initialization");
  SetText(kProductionParents, Format("%d", parents.Count()));
  EnableControl(kProductionAllLinks, parents.Count() > 0);
  gauge.SetValue(5);
  SetText(kProductionParentIntensity, Format("%.2e", parents.SumRates(true)));
  gauge.SetValue(10);
  bool interrupted = EscapePressed();
  // Writes a row according to the interruption state before the call, then polls Escape again.
  // Once interrupted is true it stays true, so the later rows written through it show "break!".
  auto figure = [&](int id, const std::string& text, int percent) {
    SetText(id, interrupted ? "break!" : text);
    gauge.SetValue(percent);
    interrupted = interrupted || EscapePressed();
  };
  // The text argument is built before figure runs, so the test here is what skips the second sum
  // after an interruption.
  figure(kProductionLinkedParentIntensity, interrupted ? "" : Format("%.2e", parents.SumRates(false)), 15);
  figure(kProductionDaughters, Format("%d", daughters.Count()), 20);
  SetText(kProductionDaughterIntensity, Format("%.2e", daughters.TotalIntensity()));
  gauge.SetValue(30);
  interrupted = interrupted || EscapePressed();
  // Kept for CmAllLinkTable, which hands it to the table writer; an interrupted run stores 0.
  linkCount_ = interrupted ? 0 : daughters.TotalLinks();
  SetText(kProductionLinks, interrupted ? "break!" : Format("%d", linkCount_));
  gauge.SetValue(50);
  if (!interrupted) UpdateFragment();
  gauge.Finish();
}

void TSecTarStatDlg::UpdateFragment() {
  if (!ready_) return;
  SetText(kProductionFragment, FragmentText(fragment_));
  SetText(kProductionFragmentLinksLabel, mode_ == 0 ? "Number of daughters:" : "Number of parents:");
  const D2calcArray& daughters = gD2calcLists[targetIndex_];
  // As a daughter the fragment is a single list entry whose points are its parents, and a fragment
  // not in the list gives 0. As a parent its links have to be counted across the daughter list.
  if (mode_ == 1) {
    const D2calc* daughter = daughters.Find(fragment_);
    fragmentLinkCount_ = daughter != nullptr ? static_cast<int>(daughter->Points().size()) : 0;
  } else {
    fragmentLinkCount_ = daughters.CountLinks(fragment_, false);
  }
  SetText(kProductionFragmentLinks, Format("%d", fragmentLinkCount_));
  EnableControl(kProductionShowLinks, fragmentLinkCount_ > 0);
  // The matrix belongs to a daughter entry, so parent mode disables the button, as does any method
  // other than kDispersionMethod.
  EnableControl(kProductionMatrix,
                fragmentLinkCount_ > 0 && mode_ == 1 && gSecondaryTargetOptions.method == kDispersionMethod);
}

void TSecTarStatDlg::CmChooseFragment() {
  if (TCNSDlg(this, fragment_, "Choose nucleus", 10, nullptr, false, kChooseNucleusDialog).Execute() == kIdOk)
    UpdateFragment();
}

void TSecTarStatDlg::ShowReport(const std::string& path, const std::string& text) {
  // The list window is given only the path, so it opens only when the file was written.
  if (WriteLinkReport(path, text)) (new TListWin(this, path, true))->show();
}

void TSecTarStatDlg::CmShowLinks() {
  D2calcArray& daughters = gD2calcLists[targetIndex_];
  if (mode_ == 0) {
    const std::string text = ParentLinksReport(daughters, fragment_, gOptions->MainMechanism);
    ShowReport(FragmentLinksPath(gFitResultsFolder, "parent", fragment_, targetIndex_), text);
  } else {
    const std::string text = DaughterLinksReport(daughters, fragment_, ChargeStateColumns());
    ShowReport(FragmentLinksPath(gFitResultsFolder, "daughter", fragment_, targetIndex_), text);
  }
}

void TSecTarStatDlg::CmAllLinkTable() {
  TMyGauge gauge("Statistics");
  gauge.Start();
  gauge.SetText("Generation link table");
  const std::string text = AllLinksTable(gD2calcLists[targetIndex_], ChargeStateColumns(), linkCount_, &gauge);
  gauge.Finish();
  ShowReport(AllLinksPath(gFitResultsFolder, targetIndex_), text);
}

// Turns the positive cells of the daughter's matrix into rectangles and plots them. Every early
// return comes before the graph is created, so no empty window appears.
void TSecTarStatDlg::CmEXMatrix() {
  D2calc* daughter = gD2calcLists[targetIndex_].Find(fragment_);
  // FillDistributions has to run before Matrix() is read; a result of zero or less ends the
  // command.
  if (daughter == nullptr || daughter->FillDistributions(true) <= 0) return;
  const D2matrix* matrix = daughter->Matrix();
  if (matrix == nullptr) return;
  const distribution& position = matrix->Axis1();
  const distribution& energy = matrix->Axis2();
  const int N = matrix->GetN();
  std::vector<double> xs, xHalf, ys, yHalf, values;
  // N is the last index on both axes, so N = 2 visits 9 cells. The five vectors must grow
  // together, since SetCells gets one common count.
  for (int j = 0; j <= N; ++j)
    for (int i = 0; i <= N; ++i) {
      const double value = matrix->GetCell(matrix->CellIndex(i, j));
      if (value <= 0) continue;
      xs.push_back(position.GetX(i));
      // The absolute value keeps the half width positive on a descending axis: a step of -0.5
      // gives 0.25.
      xHalf.push_back(std::abs(position.GetStep()) / 2);
      ys.push_back(energy.GetX(j));
      yHalf.push_back(std::abs(energy.GetStep()) / 2);
      values.push_back(value);
    }
  if (values.empty()) return;
  auto* graph = new TGraph(this, kMatrixPlotMode, 1, 0);
  // Without this attribute Qt would only hide the window on closing.
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->show();
  graph->SetTitle("E & X matrix after Fragment Production Material");
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  plot.SetUnit("pps");
  plot.SetCells(static_cast<int>(values.size()), xs.data(), xHalf.data(), ys.data(), yHalf.data(), values.data(), true,
                kMatrixPlotMode, nullptr, nullptr);
  // The axes reach one step beyond the outer points: points from -10 to 10 with step 1 give -11 to
  // 11, which leaves half a step free outside the outermost rectangles.
  plot.SetLayout(0, 1000, 900, 0, 2, position.GetX(0) - position.GetStep(), position.GetX(N) + position.GetStep(),
                 energy.GetX(0) - energy.GetStep(), energy.GetX(N) + energy.GetStep(), false, false, false);
  plot.SetAxisTitles("Spatial [mm]", "Energy [MeV/u]");
  plot.SetXMarker(0.001, 0);
  plot.SetYMarker(0.001, 0);
  plot.ToggleSizeRectangles();
  const std::string note =
      Format("Fragment: %s    Intensity: %.3g    Number of parents: %d    Secondary target %s",
             daughter->Celement::GetText(10).c_str(), daughter->total, static_cast<int>(daughter->Points().size()),
             Text(kProductionTargetCombo).c_str());
  graph->SetNote(note.c_str(), 0);
  for (int kind = 0; kind < 2; ++kind) graph->SetNote(SettingsSummaryText(kind, true).c_str(), kind + 1);
}

void RegisterProductionStatisticsDialog() {
  RegisterDialog(kProductionStatisticsDialog,
                 [](QWidget* parent, Creglage&) { return TSecTarStatDlg(parent).Execute(); });
}

}  // namespace zefa::ui
