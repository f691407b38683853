#pragma once
// TCSfileDlg (resource 5700, "Cross section file"): the user cross sections in
// memory (gUserCrossSections) and their file: choose, view and load a file,
// save the memory, copy the model's computed cross sections into memory,
// clear it, enter single values (resource 1017), plot the memory, and the
// four options of the store. Loaded, copied and removed cross sections stay
// after Cancel; Cancel puts back the options. When the memory or the
// chi-square option changed, OK and Cancel clear the calculations (26208)
// and the model caches (28877).

#include <array>
#include <string>

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kCrossSectionFileDialog = 5700;
inline constexpr int kCmUserCrossSectionFile = 18858;

enum CrossSectionFileControl : int {
  kCsFileName = 1644,
  kCsFileBrowse = 1645,
  kCsFileView = 5965,
  kCsFileLoad = 7850,
  kCsFileSaveAs = 18651,
  kCsFileValueDialog = 7855,
  kCsFilePlot = 5864,
  kCsFileCopyModel = 5974,
  kCsFileRemoveAll = 7851,
  kCsFileMainCount = 18652,
  kCsFileTotalCount = 18653,
  kCsFileAppend = 643,
  kCsFileOverwrite = 7852,
  kCsFileAttached = 5972,
  kCsFileInside = 5971,
  kCsFileShowInPlots = 5973,
  kCsFileChi2 = 5962,
  kCsFileMakeDefault = 5663,
};

// The options-file group of the store's options.
inline constexpr unsigned kCrossSectionOptionGroup = 18;

class TCSfileDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TCSfileDlg(QWidget* parent, int resourceId = kCrossSectionFileDialog);

  // The memory or the chi-square option changed: cached calculations are stale.
  bool ModelChanged() const { return modelChanged_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  void Refresh();
  void Browse();
  void Load();
  void SaveAs();
  void CopyModel();
  void RemoveAll();
  void ValueDialog();
  void OptionChanged();
  void ClearCalculationsWhenChanged();

  std::string currentPath_;
  std::string savePath_;
  std::string comment_ = " ";
  bool hasFile_ = false;
  bool modelChanged_ = false;
  std::array<int, 4> savedOptions_{};
};

}  // namespace zefa::ui
