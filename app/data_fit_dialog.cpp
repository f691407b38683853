/*
 * Edits the energy and sigma grid of the matrix run through cells that mirror gDataFitSettings.
 * SetupWindow copies the settings into the cells and CmOk copies them back, whereas the line,
 * condition and Browse buttons act on shared state as soon as they are used, and ShowConditions
 * redraws what they can change. The caller of Execute finds the outcome in globals, so CmOk stores
 * its values before it closes the window.
 */
#include "app/data_fit_dialog.h"

#include <algorithm>
#include <utility>

#include "app/analysis_dialog_parts.h"
#include "app/data_fit_conditions.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/ui/shell_open.h"
#include "settings/option_groups.h"
#include "settings/program_paths.h"
#include "tools/fitting/fit_settings.h"

namespace zefa::ui {
namespace {

// One range of the grid, read after its edits are checked: equal ends are one
// apart, reversed ones swapped, and a single point makes the range a point.
void ReadGridRange(const Dialog& dialog, int firstId, double& low, double& high, int& points) {
  // Three consecutive ids hold low, high and points; a cell that yields no number keeps the
  // setting's present value.
  low = dialog.FieldNumber(firstId).value_or(low);
  high = dialog.FieldNumber(firstId + 1).value_or(high);
  // Typing 5 and 5 gives 5 to 6; typing 9 and 4 gives 4 to 9.
  if (high == low) high = low + 1;
  if (high < low) std::swap(low, high);
  // Zero points is raised to 1. The ends are already in order by then, so 9 and 4 with one point
  // leave the single value 4.
  points = std::max(static_cast<int>(dialog.FieldNumber(firstId + 2).value_or(points)), 1);
  if (points == 1) high = low;
}

}  // namespace

TDataFitDlg::TDataFitDlg(QWidget* parent) : Dialog(parent, kDataFitDialog) {
  const QuantityRange megaelectronvolts = InUnit(kNonNegativeRange, "MeV");
  SetNumberField(kDataFitEnergyMin, "<E*> min", megaelectronvolts);
  SetNumberField(kDataFitEnergyMin + 1, "<E*> max", megaelectronvolts);
  SetNumberField(kDataFitEnergyMin + 2, "<E*> points", kNonNegativeCountRange);
  SetNumberField(kDataFitSigmaMin, "sigma min", megaelectronvolts);
  SetNumberField(kDataFitSigmaMin + 1, "sigma max", megaelectronvolts);
  SetNumberField(kDataFitSigmaMin + 2, "sigma points", kNonNegativeCountRange);
  SetAnalysisNumberFields(*this);
  OnCommand(kAnalysisChangeLine, [this] { ChangeLocalLine(*this); });
  OnCommand(kAnalysisMakeConditions, [this] { MakeAnalysisConditionsFromDialog(*this); });
  OnCommand(kAnalysisBrowseLog, [this] {
    if (BrowseResultsFile(gDataFitLogFile, "Analysis log-file (*.fit)|*.fit|", "fit")) ShowConditions();
  });
  OnCommand(kDataFitBrowseStatistics, [this] {
    if (BrowseResultsFile(gDataFitMinLogFile, "Statistics  (*.fit)|*.fit|", "fit")) ShowConditions();
  });
}

void TDataFitDlg::SetupWindow() {
  SetReady(false);
  NormalizeLocalLine();
  const DataFitSettings& s = gDataFitSettings;
  SetText(kDataFitEnergyMin, Format("%.3f", s.energyMin));
  SetText(kDataFitEnergyMin + 1, Format("%.3f", s.energyMax));
  SetText(kDataFitEnergyMin + 2, Format("%d", s.energyPoints));
  SetText(kDataFitSigmaMin, Format("%.3f", s.sigmaMin));
  SetText(kDataFitSigmaMin + 1, Format("%.3f", s.sigmaMax));
  SetText(kDataFitSigmaMin + 2, Format("%d", s.sigmaPoints));
  ShowAnalysisWeights(*this);
  // The box starts clear at each opening, so the option group is marked as changed just when the
  // user ticks it this time.
  SetChecked(kAnalysisMakeDefault, false);
  ShowLastZ(*this);
  SetReady(true);
  ShowConditions();
}

void TDataFitDlg::ShowConditions() {
  ShowAnalysisConditions(*this);
  SetText(kAnalysisLogName, ExtractFileName(gDataFitLogFile, true));
  SetText(kDataFitStatisticsName, ExtractFileName(gDataFitMinLogFile, true));
}

void TDataFitDlg::CmOk() {
  DataFitSettings& s = gDataFitSettings;
  ReadGridRange(*this, kDataFitEnergyMin, s.energyMin, s.energyMax, s.energyPoints);
  ReadGridRange(*this, kDataFitSigmaMin, s.sigmaMin, s.sigmaMax, s.sigmaPoints);
  ReadAnalysisWeights(*this);
  if (IsChecked(kAnalysisMakeDefault)) MarkOptionGroupChanged(kDataFitOptionGroup);
  // The matrix command reads the last Z right after Execute returns, so it has to be stored before
  // the window closes.
  ReadLastZ(*this);
  CloseWindow(kIdOk);
}

void TDataFitDlg::CmHelp() { OpenHelpContext(kDataFitDialog); }

}  // namespace zefa::ui
