/*
 * Shows a nucleus report in a window and connects its buttons to dialogs, web pages and the main
 * window. The constructor builds the report once, keeps copies of what later commands need, and
 * adds the buttons and then the lines. Commands that need calculation results look them up again,
 * and several pass the nucleus on through the shared gSelectedNucleus.
 */
#include "views/nucleus_report_window.h"

#include "beamline/calc_block.h"
#include "engine/result_registry.h"
#include "foundation/chart_tables.h"
#include "platform/system/user_channel.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "settings/version_number.h"
#include "views/dialog_registry.h"
#include "views/outside_pages.h"
#include "views/push_buttons.h"
#include "views/text_list_window.h"

namespace zefa {

namespace {

constexpr int kButtonStep = 27;

// A line estimate made before the report exists: 30 calculation columns give 130, and no
// calculation block gives 100.
int NucleusReportExpectedLines() { return (gCalcBlock != nullptr ? gCalcBlock->Count() : 0) + 100; }

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TShowCalc::TShowCalc(QWidget* parent, const Celement& nucleus, int mode)
    : TListShowWindow(parent, NucleusReportExpectedLines(), kReportStyle), nucleus_(nucleus), mode_(mode) {
  const NucleusReport report(nucleus_, mode_);
  if (report.StandIn() != nullptr) standIn_ = std::make_unique<Ccalc>(*report.StandIn());
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Text("statistics:  " + nucleus_.GetText(0)));

  if (mode == kFullReport) AddReportButton(kCmTransmissionAnalysis, "Transm.Analysis");
  AddReportButton(kCmStatisticsPrint, "Print");
  AddReportButton(kCmNuclideDatabase, Text(std::string(kProductName) + " database"));
  AddReportButton(kCmDecayAnalysis, "Decay analysis");
  AddReportButton(kCmBranchingRatio, "Branching Ratio");
  for (const OutsidePage& page : kOutsidePages) {
    AddReportButton(page.id, Text(OutsidePageLabel(page, nucleus_)));
    // The handler copies the id, since it runs long after the loop variable is gone.
    OnCommand(page.id, [this, id = page.id] { OpenOutsidePage(id, nucleus_); });
  }
  AddReportButton(kCmFileSave, "File Save");
  if (IsomerChartPage(nucleus_) > 0) AddReportButton(kCmIsomerChartPage, "Isomer chart");
  if (report.HasIsomerLevels())
    AddReportButton(kCmIsomerDatabase, Text("Isomer (" + std::string(kProductName) + ")"));
  if (GetDiscoveryState(nucleus_) >= 1) AddReportButton(kCmDiscovery, "Discovery");

  OnCommand(kCmTransmissionAnalysis, [this] { CmTransmissionAnalysis(); });
  OnCommand(kCmNuclideDatabase, [this] { RunNucleusDialog(ui::kNuclideDatabaseDialog); });
  OnCommand(kCmDecayAnalysis, [this] { RunNucleusDialog(ui::kDecayAnalysisDialog); });
  OnCommand(kCmBranchingRatio, [this] { RunNucleusDialog(ui::kBranchingRatioDialog); });
  OnCommand(kCmIsomerDatabase, [this] { RunNucleusDialog(ui::kIsomerDatabaseDialog); });
  OnCommand(kCmIsomerChartPage, [this] { CmIsomerChart(); });
  OnCommand(kCmDiscovery, [this] { CmDiscovery(); });

  // The report width is set as a minimum before the lines go in; the extents are updated once,
  // after the last line.
  RaiseLongestLine(report.ReportWidth());
  for (const std::string& line : report.Lines()) AddLine(line);
  UpdateExtents();
}

void TShowCalc::AddReportButton(int id, const QString& text) {
  // Buttons are stacked in call order, at 2, 29, 56 and so on.
  AddButton(id, text, nextButtonY_);
  nextButtonY_ += kButtonStep;
}

void TShowCalc::RunNucleusDialog(int resourceId) {
  // Without the shared nucleus no dialog opens; otherwise it is overwritten, and the dialog
  // receives that object itself.
  if (gSelectedNucleus == nullptr) return;
  gSelectedNucleus->SetNucleus(nucleus_);
  ui::RunRegisteredDialog(resourceId, this, *gSelectedNucleus);
}

void TShowCalc::CmTransmissionAnalysis() {
  const std::vector<int> entries = SortedNucleusEntries(nucleus_);
  if (entries.empty() && standIn_ == nullptr) {
    User().MessageBox("The calculated results of " + nucleus_.GetText(0) +
                          " are gone.\nCalculate the nucleus again for its transmission analysis.",
                      windowTitle().toStdString(), mb::kOk | mb::kIconInformation);
    return;
  }
  Ccalc entry(entries.empty() ? *standIn_ : *gResults[entries[0]]);
  ui::RunRegisteredDialog(ui::kTransmissionStatisticsDialog, this, entry);
}

void TShowCalc::CmIsomerChart() {
  const int page = IsomerChartPage(nucleus_);
  if (page > 0) ui::OpenWebPage(gDocumentationBase, IsomerChartAddress(page, nucleus_));
}

void TShowCalc::CmDiscovery() {
  // The nucleus is set before the message is sent, because the receiver reads it from
  // gSelectedNucleus.
  if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(nucleus_);
  ui::Send(ui::gMainWindowTarget, kCmOpenDiscoveryDocument);
}

void ShowNucleusReport(QWidget& parent, const Creglage& nucleus, int mode) {
  // No pointer is kept: the window is set to delete itself on closing.
  auto* window = new TShowCalc(&parent, nucleus, mode);
  window->show();
}

}  // namespace zefa
