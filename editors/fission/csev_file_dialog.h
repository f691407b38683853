#pragma once
// TEvapCalcFileDlg (resource 1087): the CSEV file the evaporation calculator
// starts its cascades from: choose it, see how many initial nuclei it holds and
// the sum of their cross sections, view or plot it, then calculate or quit.
// Every read refills the caller's statistics.

#include "platform/ui/dialog.h"
#include "reactions/csev_file.h"

namespace zefa::ui {

inline constexpr int kCsevFileDialog = 1087;
// The chart plot of the file's cross sections.
inline constexpr int kCsevPlotButton = 5864;

// The entry of the path table that holds the CSEV file, relative to the
// cross-section folder.
inline constexpr int kCsevFilePath = 73;
// The calculator renames its output files.
inline bool gCsevAutoRename = false;

enum CsevFileControl : int {
  kCsevFileName = 1644,
  kCsevBrowse = 1645,
  kCsevView = 5965,
  kCsevCount = 18652,
  kCsevSum = 18654,
  kCsevAutoRename = 18655,
};

class TEvapCalcFileDlg : public Dialog {
  Q_OBJECT

 public:
  TEvapCalcFileDlg(QWidget* parent, InitialSetStatistics& statistics, int resourceId = kCsevFileDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  std::string FilePath() const;
  void ReadFile();
  void Refresh();
  void Browse();

  InitialSetStatistics& statistics_;
  bool loaded_ = false;
};

}  // namespace zefa::ui
