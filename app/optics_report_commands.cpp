/*
 * Turns commands into text reports: each command gets a vector of lines from a report builder and
 * hands it to ShowTextReport, which fills and shows a list window. The two renewing commands
 * change the block matrices first, then show their report, and call the host's refresh last.
 * Either host callback may be empty: the document name is then an empty string and the refresh is
 * skipped.
 */
#include "app/optics_report_commands.h"

#include <QWidget>
#include <ctime>

#include "app/debug_printout.h"
#include "app/matrix_renewal_report.h"
#include "app/optics_printouts.h"
#include "platform/ui/command_target.h"
#include "views/list_win.h"

namespace zefa {
namespace {

// The renewal calls take this head as an argument, so its time is that of the start of the work.
// Without a host widget the title is empty.
RenewalReportHead HeadNow(const OpticsReportHost& host) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string title = host.window != nullptr ? host.window->window()->windowTitle().toStdString() : "";
  return {title, RenewalReportTime(local)};
}

std::string DocumentFile(const OpticsReportHost& host) { return host.documentFile ? host.documentFile() : ""; }

void AfterRenewal(const OpticsReportHost& host) {
  if (host.afterRenewal) host.afterRenewal();
}

}  // namespace

TListWin* ShowTextReport(QWidget* parent, const std::string& caption, const std::vector<std::string>& lines) {
  auto* window = new TListWin(parent, "", false);
  // Qt deletes the window once it is closed, so a caller must neither delete the returned pointer
  // nor use it after that.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QString::fromStdString(caption));
  for (const std::string& line : lines) window->AddLine(line);
  window->UpdateExtents();
  window->show();
  return window;
}

TListWin* CmUploadCosyMaps(const OpticsReportHost& host) {
  TListWin* report = ShowTextReport(host.window, kCosyUploadCaption, UploadCosyMaps(HeadNow(host)));
  AfterRenewal(host);
  return report;
}

TListWin* CmRecalculateEBlocks(const OpticsReportHost& host, bool showReport) {
  // The matrices are renewed before showReport is looked at, so the silent form only drops the
  // lines.
  const std::vector<std::string> lines = RecalculateEBlockMatrices(HeadNow(host));
  TListWin* report = showReport ? ShowTextReport(host.window, kEBlockRecalculationCaption, lines) : nullptr;
  AfterRenewal(host);
  return report;
}

TListWin* CmFirstOrderMatrixPrintout(const OpticsReportHost& host) {
  return ShowTextReport(host.window, kFirstOrderMatrixCaption, FirstOrderMatrixLines(DocumentFile(host)));
}

TListWin* CmOpticsSettingsPrintout(const OpticsReportHost& host) {
  return ShowTextReport(host.window, kOpticsSettingsCaption, OpticsSettingsLines(DocumentFile(host)));
}

TListWin* CmDebugInformation(const OpticsReportHost& host) {
  return ShowTextReport(host.window, kDebugInformationCaption, DebugInformationLines());
}

void BindOpticsReportCommands(ui::CommandTarget& target, const OpticsReportHost& host) {
  // Each handler holds its own copy of the host, but the widget it points to must outlive the
  // handlers.
  target.OnCommand(kCmUploadCosyMaps, [host] { CmUploadCosyMaps(host); });
  target.OnCommand(kCmRecalculateEBlocks, [host] { CmRecalculateEBlocks(host); });
  target.OnCommand(kCmRecalculateEBlocksSilently, [host] { CmRecalculateEBlocks(host, false); });
  target.OnCommand(kCmFirstOrderMatrixPrintout, [host] { CmFirstOrderMatrixPrintout(host); });
  target.OnCommand(kCmOpticsSettingsPrintout, [host] { CmOpticsSettingsPrintout(host); });
  target.OnCommand(kCmDebugInformation, [host] { CmDebugInformation(host); });
}

}  // namespace zefa
