/*
 * Builds the top window around the client and sends command ids from the menus and the toolbar
 * through EvCommand to the first receiver that takes them. Enabling runs the other way: a menu
 * about to show, or the toolbar, asks IsCommandEnabled about its items. The toolbar is refreshed
 * after a routed command and when the frame shows, the menus just before they open.
 */
#include "app/frame.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include "app/app.h"
#include "app/command_actions.h"
#include "app/command_enablers.h"
#include "platform/ui/command_ids.h"
#include "app/main_window.h"
#include "app/menu_table.h"
#include "app/monte_carlo_launch.h"
#include "app/plot_menu_ids.h"
#include "app/plot_menus.h"
#include "app/recent_files_menu.h"
#include "app/status_bar.h"
#include "app/toolbar_table.h"
#include "foundation/background_work.h"
#include "platform/system/command_messages.h"
#include "platform/ui/calculation_input_filter.h"
#include "platform/ui/resource_images.h"
#include "views/screen_size.h"

namespace zefa {

namespace {

constexpr int kLargeIconId = 23011;
constexpr int kSmallIconId = 23012;
// Positions count from 0 in QWidget::actions, which lists separators too, so an entry inserted
// ahead of one of these menus shifts the position that must stand here.
constexpr int kOneDPlotMenuPosition = 6;
constexpr int kCalculationsMenuPosition = 4;
constexpr int kMonteCarloMenuPosition = 7;
constexpr int kDistributionMenuIds[] = {kCmBlockSelectionMenu, kCmAngularMenu, kCmXSpaceMenu,
                                        kCmYSpaceMenu,         kCmEnergyMenu,  kCmChargeStateMenu};

}  // namespace

TFrame::TFrame(const QString& caption, TMainWindow* client) : client_(client) {
  setWindowTitle(caption);
  QIcon icon(ui::ResourcePixmap(kLargeIconId));
  icon.addPixmap(ui::ResourcePixmap(kSmallIconId));
  setWindowIcon(icon);
  setCentralWidget(client_);
  BuildMenus();
  BuildToolbar();
  statusBar_ = new StatusBar(this);
  setStatusBar(statusBar_);
  client_->AttachPlotMenus(*menuBar(), [this](int id) { EvCommand(id); });

  for (int id : kDistributionMenuIds) OnCommand(id, [this, id] { CmDistributionMenu(id); });
  OnCommand(kCmMonteCarloMenu, [this] { CmMonteCarlo(); });
  OnCommand(kCmExit, [this] { close(); });

  // Placement before the frame is maximised: 19/20 of the screen's width, 9/10 of its height.
  const ui::Size screen = ScreenSize();
  // On a screen of 1920 by 1080 the step is 96, so the frame starts at x = 96, is 1824 wide and
  // ends at the right edge, with a height of 972.
  const int step = screen.cx / 20;
  setGeometry(step, 0, 19 * step, static_cast<int>(screen.cy * 0.9));
}

TFrame::~TFrame() = default;

void TFrame::BuildMenus() {
  const CommandCallback onCommand = [this](int id) { EvCommand(id); };
  FillMenuBar(*menuBar(), onCommand);
  // Qt runs slots in the order they were connected, so the recent files are placed before the
  // enablers connected below go over the menu.
  if (QMenu* fileMenu = MenuHolding(*menuBar(), kCmExit))
    connect(fileMenu, &QMenu::aboutToShow, this, [fileMenu, onCommand] {
      if (const TApp* app = TheApp()) PlaceRecentFiles(*fileMenu, app->MenuItems(), onCommand);
    });
  // findChildren also finds nested menus, but only those that exist now; a menu created later does
  // not get this connection.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu] { ApplyCommandEnablers(*menu, [this](int id) { return IsCommandEnabled(id); }); });
}

void TFrame::BuildToolbar() {
  toolbar_ = new QToolBar(this);
  FillToolbar(*toolbar_, [this](int id) { EvCommand(id); });
  addToolBar(Qt::TopToolBarArea, toolbar_);
}

void TFrame::EvCommand(int id) {
  // Tested first, so a refused command takes no hold and queues no toolbar update.
  if (ui::RefusedUnderCalculation(ui::gMainWindowTarget, id)) return;
  // What the command changes, no worker reads meanwhile.
  const BackgroundWorkHold hold;
  // This object and the hold live until EvCommand returns, so they span the handlers called
  // directly below, but not the posted check box command or the delayed toolbar update.
  const CommandMessages messages;
  TApp* app = TheApp();
  if (app && app->ProcessCommand(id)) return;
  if (const int message = PerBlockMenuMessage(id)) {
    client_->EvPerBlockMenu(message, id);
  } else if (id == kCmChargeStateBox) {
    ui::Post(client_, id);
  } else if (!client_->Command(id) && !Command(id) && app) {
    // Reached only when both the client and the frame returned false for the id.
    app->Command(id);
  }
  // Posted refreshes run first; the buttons then follow the new state.
  QTimer::singleShot(0, this, [this] { UpdateToolbar(); });
}

void TFrame::PopUpSubMenu(int topLevelPosition, int position) {
  const QList<QAction*> topLevel = menuBar()->actions();
  if (topLevelPosition >= topLevel.size() || topLevel[topLevelPosition]->menu() == nullptr) return;
  const QList<QAction*> items = topLevel[topLevelPosition]->menu()->actions();
  if (position < 0 || position >= items.size() || items[position]->menu() == nullptr) return;
  QMenu* menu = items[position]->menu();
  ApplyCommandEnablers(*menu, [this](int id) { return IsCommandEnabled(id); });
  menu->popup(QCursor::pos());
}

// The id's offset from the first one is the position in the 1D-Plot menu, so the ids must follow
// the order of that menu's entries. An entry without a sub-menu pops up nothing.
void TFrame::CmDistributionMenu(int id) { PopUpSubMenu(kOneDPlotMenuPosition, id - kCmFirstDistributionMenu); }

void TFrame::CmMonteCarlo() { PopUpSubMenu(kCalculationsMenuPosition, kMonteCarloMenuPosition); }

bool TFrame::IsCommandEnabled(int id) const {
  // An answer from the plot menus is final; the general rules below apply only when they have none
  // for the id.
  if (const PlotMenus* items = client_->GetPlotMenus())
    if (const std::optional<bool> enabled = items->ItemEnabled(id)) return *enabled;
  const TApp* app = TheApp();
  auto hasHandler = [this, app](int command) {
    return client_->HasCommand(command) || HasCommand(command) || (app && app->HasCommand(command));
  };
  // Without the qualifier the member of the same name would hide the free function called here.
  return zefa::IsCommandEnabled(id, CoreEnablerState(MonteCarloDialogOpen()), hasHandler);
}

void TFrame::UpdateToolbar() {
  ApplyCommandEnablers(*toolbar_, [this](int id) { return IsCommandEnabled(id); });
}

void TFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  UpdateToolbar();
}

void TFrame::closeEvent(QCloseEvent* event) {
  TApp* app = TheApp();
  // The Exit command calls close(), so it passes this check as well. Without an application object
  // the frame closes unasked.
  if (app && !app->CanClose())
    event->ignore();
  else
    event->accept();
}

}  // namespace zefa
