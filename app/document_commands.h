#pragma once
// The File menu's commands on the experiment document (".zpp"): open, save,
// save as, view, append blocks from another file, the reopening of a recent
// file and of the separator example, and the question "Save changes in file?"
// asked before anything replaces or ends the document. The readers and the
// writer are the settings layer's; a refused file changes nothing.

#include <string>

#include "platform/ui/file_dialogs.h"

namespace zefa {

class BLOCK;

inline constexpr int kCmDocumentOpen = 24332;
inline constexpr int kCmDocumentSave = 24333;
inline constexpr int kCmDocumentSaveAs = 24334;
inline constexpr int kCmDocumentView = 24335;
inline constexpr int kCmAppendBlocks = 28332;
inline constexpr int kCmOpenSeparatorExample = 29916;

// Documents written before this version code hold results that are calculated again.
inline constexpr int kRepeatCalculationsBefore = 904000;

// The status line when the results an opened document holds go, calculated
// from other settings, files or tables than those in force; the message under
// the document's name when they go since they were saved without the stamp of
// what they were calculated from, or with a stamp of an earlier form.
inline constexpr const char* kChangedResultsDropped =
    "The document's results were calculated with other settings, files or tables: they were dropped.";
inline constexpr const char* kUnstampedResultsDropped =
    "The document's results do not say what they were calculated with (the document was saved without that "
    "stamp, or by an earlier version): they were dropped. Calculate them again to see them.";
inline constexpr const char* kResultsDroppedCaption = "Results dropped";
// The status line when the results a document of the previous version holds
// are kept: its stamp held no ionization potentials.
inline constexpr const char* kEarlierFormResultsKept =
    "The document's results, saved by the previous version, were kept: the installation's ionization potentials "
    "are taken for them.";

// The separator example, relative to the program folder.
inline constexpr const char* kSeparatorExampleDocument = "files/examples/R2700_example.zpp";

// A comment shorter than this is replaced by kNoComment.
inline constexpr std::size_t kMinCommentLength = 2;
inline constexpr const char* kNoComment = "***";

// Reads a document (or with configOnly a configuration) of version 4 or later
// into the model; a refused file changes nothing and the user is told: below
// version 4 with tooOldText, otherwise with the reader's reason and
// refusedCaption. The version code read, or -1 when refused.
int ReadVersionedFile(const std::string& path, bool configOnly, const char* tooOldText, const char* refusedCaption);

// What the file commands ask of the main window.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  virtual void ClearCalculations() = 0;
  virtual void RefreshIsoTable() = 0;
  virtual void RefreshSetupAndMenus() = 0;
  virtual void ResetAndRefreshAll() = 0;
  virtual void UpdateTitle() = 0;
  virtual void Wait(int ms) = 0;
  // Runs the command after the current one.
  virtual void PostCommand(int id) = 0;
  virtual void ShowChargeStates() = 0;
  virtual void AddRecentFile(const std::string& path) = 0;
  virtual void ClosePhysicsCalculator() = 0;
  // A text window with the file's lines.
  virtual void ShowTextFile(const std::string& path) = 0;
  // The same window, printed and closed.
  virtual void PrintTextFile(const std::string& path) = 0;
  // The comments dialog on the document's comment line.
  virtual void EditComment() = 0;
  // The append dialog: the block after which the blocks go; null on Cancel.
  virtual BLOCK* ChooseAppendPosition() = 0;
};

class DocumentCommands {
 public:
  // dialog: the documents' file-dialog record.
  DocumentCommands(DocumentHost& host, ui::FileDialogData& dialog) : host_(host), dialog_(dialog) {}

  // 7 No or nothing (more) to save, 2 Cancel. Yes opens the save-as dialog;
  // while the document is not saved the question comes again.
  int AskSaveChanges();
  void CmFileOpen();
  void CmFileSave();
  void CmFileSaveAs();
  void CmFileView();
  void CmAppendBlocks();
  void CmOpenSeparatorExample();
  void OpenRecentFile(const std::string& path);
  // Opens a document for every command and start mode: the file becomes the
  // current document only when it was read; a refused file leaves the current
  // one as it was. True when the file was read.
  bool OpenDocument(const std::string& path, bool fromRecentList = false);
  // The save-as dialog; true when a name was chosen.
  bool AskDocumentName();
  // The check of a companion (configuration or options) file a document names,
  // looked for in its folder as KeptNamePath puts it; a missing one becomes "???".
  static void CheckCompanionFile(const std::string& folder, std::string& name, bool isOptions);

  // "noname" while unnamed.
  std::string GetDocumentTitle() const;
  const std::string& DocumentFile() const { return documentFile_; }
  bool DocumentUnnamed() const { return documentUnnamed_; }
  void SetDocument(const std::string& path, bool unnamed) {
    documentFile_ = path;
    documentUnnamed_ = unnamed;
  }

 private:
  // The asks after the registry of an opened document.
  void CheckOpenedResults(int versionCode);
  void JudgeOpenedResults();
  bool Save();
  // The folder the documents' dialog starts in: the current document's, else the files folder.
  std::string DocumentFolder() const;

  DocumentHost& host_;
  ui::FileDialogData& dialog_;
  std::string documentFile_;
  bool documentUnnamed_ = true;
};

}  // namespace zefa
