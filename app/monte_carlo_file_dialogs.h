#pragma once
// The two file dialogs of the Monte Carlo dialog's isotope sources: the
// isotope list file (TMC_ListFileDlg, 17391) and the input rays file
// (TMC_OutsideFileDlg, 17487). Each shows the chosen file, opens another,
// shows it in a text window or clears it; OK stores the file in the path
// table (relative to the "files" folder when it lies there), Cancel goes back
// to the stored file.

#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "settings/program_paths.h"

namespace zefa::ui {

enum MonteCarloFileControl : int {
  kMcFileName = 17483,
  kMcFileRows = 17486,
  kMcFileOpen = 17481,
  kMcFileView = 17482,
  kMcFileClear = 17495,
  kMcListSave = 17392,
  kMcRaysComments = 17394,
  kMcRaysLines = 17393,
};

// What both dialogs share: the present file, its name on 17483 and the
// Open, View and Clear buttons.
class McFileDialog : public Dialog {
  Q_OBJECT

 public:
  bool HasFile() const { return present_; }
  const std::string& Path() const { return path_; }

 protected:
  // entry: the path table's text that holds the accepted file.
  McFileDialog(QWidget* parent, int resourceId, std::string& entry, const char* filter, const char* extension);

  void SetupWindow() override;
  // Shows the file and the counts (ShowCounts).
  void ShowFile();
  virtual void ShowCounts() = 0;
  // Reads the chosen file; true when it counts as present.
  virtual bool Load(const std::string& path) = 0;
  // The path table's entry: the present file (relative to the "files" folder
  // when it lies there), else empty.
  void StoreEntry();
  // The stored file as an absolute path; empty without one.
  std::string StoredPath() const;
  std::string& Entry() { return entry_; }
  void SetFile(const std::string& path, bool present);
  // The folder the open dialog starts in.
  virtual const std::string& InitialFolder() const { return gFitResultsFolder; }

  FileDialogData files_;

 private:
  void CmOpen();
  void CmView();
  void CmClear();

  std::string& entry_;
  std::string path_;
  bool present_ = false;
};

class TMC_ListFileDlg : public McFileDialog {
  Q_OBJECT

 public:
  explicit TMC_ListFileDlg(QWidget* parent);

 protected:
  void SetupWindow() override;
  void ShowCounts() override;
  bool Load(const std::string& path) override;
  void CmOk() override;
  // The working list is read again from the stored file.
  void CmCancel() override;

 private:
  void CmSave();
};

class TMC_OutsideFileDlg : public McFileDialog {
  Q_OBJECT

 public:
  explicit TMC_OutsideFileDlg(QWidget* parent);
  int RayCount() const { return count_; }

 protected:
  void SetupWindow() override;
  void ShowCounts() override;
  bool Load(const std::string& path) override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  int count_ = 0;
};

// Reads the isotope list into the working list and shows the reading's
// report window; false when the file cannot be opened.
bool ReadIsotopeListWithReport(const std::string& path);

// Registers both dialogs by their resource ids (17391, 17487).
void RegisterMonteCarloFileDialogs();

}  // namespace zefa::ui
