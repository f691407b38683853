#pragma once
// TApp: the application object. It builds the frame with its status bar and
// toolbar and the main window, runs start-up and the event loop, keeps the
// recent-files list and the printer, offers context help (Shift+F1, then a
// command shows that command's help topic instead of running it) and decides
// whether the program may close. Its destruction is the program's teardown.

#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/command_target.h"
#include "settings/recent_files.h"

namespace zefa {

namespace ui {
class Printer;
}

class ProgramDatabases;
class StartupActions;
class TFrame;
class TMainWindow;

class TApp : public QObject, public ui::CommandTarget, public TMyRecentFiles {
  Q_OBJECT

 public:
  // programDir: the installation directory, which holds "bin".
  explicit TApp(std::string programDir);
  // Destroys the frame and its main window, closes the databases, writes the
  // changed option groups and frees the program-wide objects and paths.
  ~TApp() override;

  // Decides the work directory, creates the program-wide objects and builds
  // the main window and the frame around it. 0, or the exit code of a
  // failure (the user has been told).
  int BuildMainWindow();
  // The main window's start-up through the program's actions, or the given ones.
  int StartUp();
  int StartUp(StartupActions& actions);
  // BuildMainWindow, StartUp and the event loop; the program's exit code.
  int Run();

  TFrame* Frame() const { return frame_.get(); }
  TMainWindow* MainWindow() const;

  // Asks the main window to save changes: Cancel keeps the program; otherwise
  // "later.wav" plays and the program may close.
  bool CanClose();

  // Context help: Shift+F1 switches it on; the next command then opens its
  // help topic and does not run (true: the command was taken).
  bool ProcessCommand(int id);
  bool HelpMode() const { return helpMode_; }

  // A recent file chosen in the File menu: opened unless the save question is cancelled.
  void EvRecentFile(int menuId);

  // The printer, created at the end of start-up.
  void CreatePrinter();
  ui::Printer* GetPrinter() const { return printer_.get(); }
  // 1 portrait, 2 landscape; other values are ignored.
  void SetPrinterOrientation(int orientation);

  // The status bar.
  void SetStatusText(const std::string& text);
  void ShowCalcCount();
  void ShowChargeStates();
  void ShowDistributionInfo();
  void PlaceStatusCheckBox();
  bool IsStatusCheckBoxChecked() const;
  void SetStatusCheckBox(bool checked);

 protected:
  // The main window BuildMainWindow puts into the frame.
  virtual std::unique_ptr<TMainWindow> CreateMainWindow();
  // F1 opens the help contents, or the topic of the highlighted menu item;
  // Shift+F1 starts context help; Escape ends it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetHelpMode(bool on);
  void BuildStatusBar();

  std::string programDir_;
  std::unique_ptr<ProgramDatabases> databases_;
  std::unique_ptr<TFrame> frame_;
  std::unique_ptr<ui::Printer> printer_;
  bool helpMode_ = false;
};

// The running application object; null when there is none.
TApp* TheApp();

}  // namespace zefa
