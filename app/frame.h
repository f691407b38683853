#pragma once
// TFrame: the program's top-level window, "Z E F A ++", with the main menu,
// the toolbar, the status bar and the main window as its client. Every menu
// item, toolbar button and the status bar's check box report their command id
// to EvCommand, which routes it.

#include <QMainWindow>

#include "platform/ui/command_target.h"

class QToolBar;

namespace zefa {

class StatusBar;
class TMainWindow;

class TFrame : public QMainWindow, public ui::CommandTarget {
  Q_OBJECT

 public:
  // Takes the client as its central widget and builds the menu bar, the
  // toolbar and the status bar.
  TFrame(const QString& caption, TMainWindow* client);
  ~TFrame() override;

  TMainWindow& Client() const { return *client_; }
  StatusBar& GetStatusBar() const { return *statusBar_; }
  QToolBar& Toolbar() const { return *toolbar_; }

  // Routing of a command: the application's context help may take it; the
  // per-block items go to the client as their message and the check box
  // 26233 is posted to it; anything else goes to the client, then to the
  // frame's own commands, then to the application.
  void EvCommand(int id);

  // Pops up the 1D-Plot sub-menu of a distribution button (36289..36297) or
  // the Monte Carlo sub-menu of the Calculations menu at the cursor.
  void CmDistributionMenu(int id);
  void CmMonteCarlo();

  // A command is enabled when its enabler allows it and someone handles it.
  bool IsCommandEnabled(int id) const;
  // Enables or greys the toolbar's buttons.
  void UpdateToolbar();

 protected:
  // Closes only when the application agrees (TApp::CanClose).
  void closeEvent(QCloseEvent* event) override;
  // The buttons follow the enablers once the frame shows.
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  // Shows the sub-menu at the position of the top-level menu's sub-menu at position.
  void PopUpSubMenu(int topLevelPosition, int position);

  TMainWindow* client_;
  StatusBar* statusBar_ = nullptr;
  QToolBar* toolbar_ = nullptr;
};

}  // namespace zefa
