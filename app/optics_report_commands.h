#pragma once
// The main window's optics and debug report commands: renewing the optical
// blocks' matrices from their COSY links or their own parameters, the
// first-order matrix and settings printouts and the debug table, each shown
// as text in a TListWin.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace zefa {

class TListWin;

namespace ui {
class CommandTarget;
}

inline constexpr int kCmUploadCosyMaps = 19903;
inline constexpr int kCmRecalculateEBlocks = 19904;
inline constexpr int kCmRecalculateEBlocksSilently = 19905;
inline constexpr int kCmFirstOrderMatrixPrintout = 18881;
inline constexpr int kCmOpticsSettingsPrintout = 28880;
inline constexpr int kCmDebugInformation = 11853;

// What the commands need of the main window.
struct OpticsReportHost {
  // Parent of the report windows; the title of its window heads the renewal reports.
  QWidget* window = nullptr;
  std::function<std::string()> documentFile;
  // After renewed matrices: the calculations cleared, the optics recalculated
  // and the views and menus refreshed.
  std::function<void()> afterRenewal;
};

// A text window with the caption and the lines, shown; it goes when closed.
TListWin* ShowTextReport(QWidget* parent, const std::string& caption, const std::vector<std::string>& lines);

// The commands; each returns its report window (null when none is shown).
TListWin* CmUploadCosyMaps(const OpticsReportHost& host);
// The silent form (showReport false) renews the matrices without a window.
TListWin* CmRecalculateEBlocks(const OpticsReportHost& host, bool showReport = true);
TListWin* CmFirstOrderMatrixPrintout(const OpticsReportHost& host);
TListWin* CmOpticsSettingsPrintout(const OpticsReportHost& host);
TListWin* CmDebugInformation(const OpticsReportHost& host);

void BindOpticsReportCommands(ui::CommandTarget& target, const OpticsReportHost& host);

}  // namespace zefa
