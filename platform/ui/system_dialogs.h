#pragma once
// The desktop's file and colour dialogs behind one seam: the GUI installs the
// Qt dialogs at start-up; until then, and in tests, scripted dialogs record
// what was asked and give queued answers.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/colour.h"

namespace zefa::ui {

// A file name asked for, as the dialog shows it.
struct FileRequest {
  bool save = false;
  std::string title;
  std::string filter;  // Qt form: "Text files (*.txt);;All files (*)"
  std::string folder;
  std::string fileName;  // the name offered
  friend bool operator==(const FileRequest&, const FileRequest&) = default;
};

class SystemDialogs {
 public:
  virtual ~SystemDialogs() = default;
  // The path the user chose; nothing when cancelled.
  virtual std::optional<std::string> AskFileName(const FileRequest& request) = 0;
  // The colour the user chose, starting from initial; nothing when cancelled.
  virtual std::optional<Colour> AskColour(Colour initial) = 0;
};

// Answers from queues, in order; an empty queue answers Cancel.
class ScriptedSystemDialogs : public SystemDialogs {
 public:
  std::optional<std::string> AskFileName(const FileRequest& request) override;
  std::optional<Colour> AskColour(Colour initial) override;

  // The path the user types (relative to the dialog's folder, or absolute); nothing: Cancel.
  void QueueFileName(std::optional<std::string> path) { fileNames_.push_back(std::move(path)); }
  void QueueColour(std::optional<Colour> colour) { colours_.push_back(colour); }

  const std::vector<FileRequest>& FileRequests() const { return fileRequests_; }
  const std::vector<Colour>& ColourRequests() const { return colourRequests_; }

 private:
  std::deque<std::optional<std::string>> fileNames_;
  std::deque<std::optional<Colour>> colours_;
  std::vector<FileRequest> fileRequests_;
  std::vector<Colour> colourRequests_;
};

// The installed dialogs; scripted ones until others are installed.
SystemDialogs& Dialogs();
// Installs dialogs and returns the ones they replace.
std::unique_ptr<SystemDialogs> InstallSystemDialogs(std::unique_ptr<SystemDialogs> dialogs);

// The colour chooser of the installed dialogs.
inline std::optional<Colour> ChooseColour(Colour initial) { return Dialogs().AskColour(initial); }

}  // namespace zefa::ui
