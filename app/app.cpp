/*
 * Builds the running program around one application object and takes it down again. Run goes
 * through BuildMainWindow, StartUp and the Qt event loop, and a nonzero code from either of the
 * first two ends it before the loop starts. The frame owns the main window, so the window and the
 * status bar are reached through frame_, and the public status-bar methods do nothing while it is
 * missing. Help mode joins the key filter, which switches it, to ProcessCommand, which uses it up
 * on the next command.
 */
#include "app/app.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>

#include "app/command_actions.h"
#include "app/command_enablers.h"
#include "platform/ui/command_ids.h"
#include "app/configuration_commands.h"
#include "app/frame.h"
#include "app/main_window.h"
#include "app/monte_carlo_dialog.h"
#include "engine/program_databases.h"
#include "app/startup_actions.h"
#include "app/status_bar.h"
#include "app/status_texts.h"
#include "foundation/sounds.h"
#include "platform/system/user_channel.h"
#include "platform/ui/calculation_input_filter.h"
#include "platform/ui/printer.h"
#include "platform/ui/qt_user_channel.h"
#include "platform/ui/shell_open.h"
#include "settings/option_groups.h"
#include "settings/startup_paths.h"
#include "documents/startup_stages.h"
#include "editors/mechanisms/convolution_dialog.h"
#include "views/results_report.h"

namespace zefa {

namespace {

constexpr int kOptionGroupWithoutSection = 2;

// Set at the start of the constructor and cleared as the last step of the destructor's body, so
// TheApp() answers during both.
TApp* gApp = nullptr;

// The status texts of the core go to the status bar while the Qt channel is installed.
ui::QtUserChannel* InstalledQtChannel() { return dynamic_cast<ui::QtUserChannel*>(&User()); }

// The command id of the highlighted item of a menu; 0 when there is none.
int HighlightedCommand(QObject* watched) {
  // The filter sees the events of every kind of object; anything but a menu gives 0 here, and F1
  // then falls through to the general help cases.
  auto* menu = qobject_cast<QMenu*>(watched);
  return menu ? CommandId(menu->activeAction()) : 0;
}

}  // namespace

TApp* TheApp() { return gApp; }

TApp::TApp(std::string programDir) : TMyRecentFiles(kMaxRecentFiles), programDir_(std::move(programDir)) {
  // First, so that code called further down in the constructor already finds the object through
  // TheApp().
  gApp = this;
  OnCommand(kCmHelpContents, [] { ui::OpenHelpContext(0); });
  OnCommandRange(kFirstRecentFileId, kFirstRecentFileId + kMaxRecentFiles - 1,
                 [this](int id) { EvRecentFile(id); });
  // This writer captures nothing, so it may stay installed after the object is gone; the
  // destructor leaves it in place.
  InstallResultsReportWriter([](std::ostream& out, const std::string& documentFile, int kind) {
    out << ResultsReportText(documentFile, kind);
  });
  ui::InstallMonteCarloDialog();
  ui::SetCommandsUnderCalculation(RunsUnderCalculation);
  // A filter on qApp gets the events before their receivers do, so the QApplication must exist
  // before a TApp is made.
  qApp->installEventFilter(this);
}

TApp::~TApp() {
  // The filter is taken off before the rest goes, so no key event reaches a partly dismantled
  // object.
  qApp->removeEventFilter(this);
  SetHelpMode(false);
  // This callback and the status sink below hold the object and its status bar; both are dropped
  // before the frame is destroyed, or a late call would use freed memory.
  ui::gRenewChargeStateDisplay = nullptr;
  ui::SetCommandsUnderCalculation({});
  if (ui::QtUserChannel* channel = InstalledQtChannel()) channel->SetStatusSink({});
  // The frame takes the main window with it while the databases and the program-wide objects still
  // exist. reset() clears the pointer before it deletes, so MainWindow() is already null during
  // that destruction.
  frame_.reset();
  databases_.reset();
  MarkOptionGroupChanged(kOptionGroupWithoutSection);
  FreeGlobalObjects();
  // The program-wide pointer does not own the printer, so it is withdrawn before the printer is
  // deleted.
  ui::SetProgramPrinter(nullptr);
  printer_.reset();
  FreePathTable();
  gApp = nullptr;
}

std::unique_ptr<TMainWindow> TApp::CreateMainWindow() { return std::make_unique<TMainWindow>(); }

int TApp::BuildMainWindow() {
  // A missing work directory is only remembered here. The program-wide objects and the main window
  // are made first, then the report supplies the exit code; frame_ stays null on that path and the
  // window is destroyed on return.
  const bool noWorkDirectory = StartupPaths(programDir_, *this) < 0;
  databases_ = std::make_unique<ProgramDatabases>();
  CreateGlobalObjects();
  std::unique_ptr<TMainWindow> mainWindow = CreateMainWindow();
  if (noWorkDirectory) return ReportNoWorkDirectory();
  // release() hands the window over to the frame, which owns it from here on.
  frame_ = std::make_unique<TFrame>("Z E F A ++", mainWindow.release());
  BuildStatusBar();
  return 0;
}

// Needs frame_, so it runs after the frame is made. The gadgets get their first texts, then the
// callbacks that renew them are connected.
void TApp::BuildStatusBar() {
  StatusBar& bar = frame_->GetStatusBar();
  ShowCalcCount();
  ShowChargeStates();
  ShowDistributionInfo();
  ui::gRenewChargeStateDisplay = [this] { ShowChargeStates(); };
  connect(&bar, &StatusBar::checkBoxClicked, this, [this] { frame_->EvCommand(kCmChargeStateBox); });
  if (ui::QtUserChannel* channel = InstalledQtChannel())
    channel->SetStatusSink([&bar](const QString& text) { bar.SetStatusText(text.toStdString()); });
}

TMainWindow* TApp::MainWindow() const { return frame_ ? &frame_->Client() : nullptr; }

int TApp::StartUp() {
  // Requires a successful BuildMainWindow: the window pointer is used without a test.
  ProgramStartupActions actions(*MainWindow());
  return StartUp(actions);
}

int TApp::StartUp(StartupActions& actions) { return MainWindow()->SetupWindow(actions); }

int TApp::Run() {
  if (const int code = BuildMainWindow()) return code;
  if (const int code = StartUp()) return code;
  return QApplication::exec();
}

bool TApp::CanClose() {
  // Without a window there is nothing to ask, and closing is allowed.
  if (TMainWindow* window = MainWindow(); window && window->AskSaveChanges() == kIdCancel) return false;
  PlaySoundFile("later.wav");
  return true;
}

bool TApp::ProcessCommand(int id) {
  if (!helpMode_) return false;
  // Switched off before the topic opens, so the mode lasts for exactly one command.
  SetHelpMode(false);
  ui::OpenHelpContext(id);
  return true;
}

void TApp::SetHelpMode(bool on) {
  // Qt stacks override cursors, so a repeated "on" would need a second restore; leaving on an
  // unchanged state keeps one restore for each set.
  if (on == helpMode_) return;
  helpMode_ = on;
  if (on)
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
  else
    QApplication::restoreOverrideCursor();
}

bool TApp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Escape is swallowed only in help mode; otherwise it goes on to its receiver.
  if (key->key() == Qt::Key_Escape && helpMode_) {
    SetHelpMode(false);
    return true;
  }
  if (key->key() != Qt::Key_F1) return false;
  // A highlighted item wins even when Shift is held. A nonzero id also proves that the watched
  // object is a QMenu, which the static_cast below relies on.
  if (const int id = HighlightedCommand(watched)) {
    static_cast<QMenu*>(watched)->close();
    ui::OpenHelpContext(id);
  } else if (key->modifiers() & Qt::ShiftModifier) {
    SetHelpMode(true);
  } else {
    ui::OpenHelpContext(0);
  }
  return true;
}

void TApp::EvRecentFile(int menuId) {
  TMainWindow* window = MainWindow();
  if (window == nullptr || window->AskSaveChanges() == kIdCancel) return;
  // The menu item's text is what names the file to open.
  window->OpenRecentFile(GetMenuText(menuId));
}

void TApp::CreatePrinter() {
  printer_ = std::make_unique<ui::Printer>();
  ui::SetProgramPrinter(printer_.get());
}

void TApp::SetPrinterOrientation(int orientation) {
  if (printer_) printer_->SetOrientation(orientation);
}

void TApp::SetStatusText(const std::string& text) {
  if (frame_) frame_->GetStatusBar().SetStatusText(text);
}

void TApp::ShowCalcCount() {
  if (!frame_) return;
  frame_->GetStatusBar().SetGadgetText(StatusBar::kCalcCount, CurrentCalcCountText());
  frame_->GetStatusBar().SetGadgetText(StatusBar::kRateSum, CurrentRateSumText());
  // The chart calls this from its paint: the status bar is painted after it,
  // since a window may not be painted while another one is.
  frame_->GetStatusBar().update();
}

void TApp::ShowChargeStates() {
  if (frame_) frame_->GetStatusBar().SetGadgetText(StatusBar::kChargeStates, CurrentChargeStateText());
}

void TApp::ShowDistributionInfo() {
  if (frame_) frame_->GetStatusBar().SetGadgetText(StatusBar::kDistributionInfo, CurrentDistributionInfoText());
}

void TApp::PlaceStatusCheckBox() {
  if (frame_) frame_->GetStatusBar().PlaceCheckBox();
}

bool TApp::IsStatusCheckBoxChecked() const {
  return frame_ && frame_->GetStatusBar().ChargeStateCheckBox()->isChecked();
}

void TApp::SetStatusCheckBox(bool checked) {
  if (frame_) frame_->GetStatusBar().ChargeStateCheckBox()->setChecked(checked);
}

}  // namespace zefa
