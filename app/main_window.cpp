/*
 * Builds the main window's shared hooks, runs the program's start-up in a fixed order and lays out
 * the child views. The constructor installs callbacks that capture this window, and the destructor
 * takes them out again. SetupWindow drives a StartupActions object through tables, databases,
 * settings, views and start files, with gStartMode choosing which files are loaded. Once the views
 * exist, EvSize places them, and program-wide objects such as gOptions and gDocumentModel carry
 * state between the steps.
 */
#include "app/main_window.h"

#include <QMenuBar>

#include "app/about_box.h"
#include "app/app.h"
#include "platform/ui/command_ids.h"
#include "app/monte_carlo_launch.h"
#include "app/plot_menu_ids.h"
#include "app/plot_menus.h"
#include "app/start_mode.h"
#include "app/startup_actions.h"
#include "app/view_pane.h"
#include "commands/block_distribution_command.h"
#include "documents/document_model.h"
#include "documents/result_stamp_text.h"
#include "engine/result_registry.h"
#include "editors/blocks/block_dialogs.h"
#include "platform/ui/dialog_watch.h"
#include "views/block_dialog_opener.h"
#include "views/iso_table.h"
#include "views/navigation_map.h"
#include "views/nucleus_report_opener.h"
#include "views/nucleus_report_window.h"
#include "views/optional_views.h"
#include "views/setup_panel.h"
#include "foundation/escape_poll.h"
#include "foundation/followed_table_files.h"
#include "foundation/shared_models.h"
#include "foundation/paths.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/program_ini.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/startup_paths.h"

namespace zefa {

namespace {

constexpr unsigned kExistingFileFlags = ui::ofn::kPathMustExist | ui::ofn::kFileMustExist;
// The overwrite prompt is added for records that may also name a file to save; the cross-section
// record below goes without it.
constexpr unsigned kFileDialogFlags = ui::ofn::kOverwritePrompt | kExistingFileFlags;

ui::FileDialogData FileDialog(unsigned flags, std::string filter, const std::string& folder, std::string extension) {
  ui::FileDialogData data;
  data.flags = flags;
  data.filter = std::move(filter);
  data.initialFolder = folder;
  data.defaultExtension = std::move(extension);
  return data;
}

}  // namespace

TMainWindow::TMainWindow(QWidget* parent) : ui::Window(parent) {
  UseResultStampSource(ResultStampText);
  // A table file found changed (where a command or a Monte Carlo slice begins)
  // is judged as a change of the settings is.
  UseTableChangeJudge([this] {
    // While a modal dialog runs, the settings are not judged here, because the dialog watch below
    // does that when dialogs close.
    if (!ui::ModalDialogRunning() && resultKeeper_.ModalDialogsClosed()) DropResults();
  });
  // The chart is drawn anew after the outermost modal dialog: a dialog
  // within may have drawn it under settings the outer one put back.
  ui::WatchDialogs({[this] {
    // Derived settings are brought up to date before the keeper judges whether the results still
    // fit, so that it compares settings that belong together. The chart is refreshed whether or
    // not the results were dropped.
    DeriveSettings();
    if (resultKeeper_.ModalDialogsClosed()) DropResults();
    RefreshIsoTable();
  }});
  // The order must follow the FileDialogRecord enum, which indexes this array. The two degrader
  // records share a folder and differ in which filter comes first, to match their default
  // extension.
  fileDialogs_ = {
      FileDialog(kFileDialogFlags, "", gFilesFolder, "zpp"),
      FileDialog(kFileDialogFlags, "", gConfigFolder, "zcn"),
      FileDialog(kFileDialogFlags, "", gOptionsFolder, "zopt"),
      FileDialog(kFileDialogFlags, "Degrader profiles (*.degra)|*.degra|Custom shape degrader (*.custom)|*.custom",
                 gDegraderFolder, "degra"),
      FileDialog(kFileDialogFlags, "Custom shape degrader (*.custom)|*.custom|Degrader profiles (*.degra)|*.degra",
                 gDegraderFolder, "custom"),
      FileDialog(kExistingFileFlags, "PACE4 & GEMINI cross section files (*.cs4)|*.cs4", gCrossSectionFolder,
                 "cs4"),
      FileDialog(kFileDialogFlags, "Gamma results files (*.gamma)|*.gamma", gSpectraFolder, "gamma"),
  };
  gConfigurationFileName = gDefaultConfigFile;
  gOptionsFileName = gDefaultOptionsFile;
  gDefaultConfigName = ExtractFileName(gDefaultConfigFile, false);
  gDefaultOptionsName = ExtractFileName(gDefaultOptionsFile, false);
  gDocumentComment = "***";
  BindCommands();
  ui::gMainWindowTarget = this;
}

// The callbacks that hold this window are cleared first, so nothing can call into it while the
// rest is torn down. The command target is reset only if it is still this window. The program
// settings are written only after a completed start-up, so a failed one leaves the settings file
// untouched.
TMainWindow::~TMainWindow() {
  if (ui::gMainWindowTarget == this) ui::gMainWindowTarget = nullptr;
  gDocumentModel.resetAndRefreshAll = nullptr;
  ui::WatchDialogs({});
  UseResultStampSource({});
  UseTableChangeJudge({});
  if (started_) WriteProgramIni();
  FreeModelCaches();
  closeZEFAabout();
  plotMenus_.reset();
}

int TMainWindow::FailStartup(const std::string& text, const std::string& caption, int exitCode) {
  User().MessageBox(text, caption, mb::kIconError);
  return exitCode;
}

// The order matters: tables and the nuclide database come before the settings and models, and the
// views before the start files. Only the first two can stop the start, with exit code -1 or -3,
// and both do so before started_ is set.
int TMainWindow::SetupWindow(StartupActions& actions) {
  const int mode = gStartMode;
  const bool rayTracing = IsRayTracingMode(mode);
  if (gPackageFilesOutdated) {
    actions.OfferPackageFiles();
    // Cleared only after the offer, since OfferPackageFiles reads the flag to word its question
    // and to decide on its closing message.
    gPackageFilesOutdated = false;
  }
  EnsureChartTableAccess(actions);
  if (!rayTracing) actions.ShowAboutBox();
  actions.UpdateTitle();

  if (actions.LoadNuclideTables() < 0)
    return FailStartup("Isotope's file is absent!", "Error!", kNoChartTablesExitCode);
  if (const int error = actions.OpenNuclideDatabase(); error != 0)
    return FailStartup("\"ZEFA2016.DBF\" file is wrong or absent!", "Error! [code=" + std::to_string(error) + "]",
                       kNoNuclideDatabaseExitCode);
  actions.LoadProgramSettings();
  actions.LoadDatabaseMasses();
  actions.CreateIonizationTable();
  actions.LoadOptionsAndStoppingTables();
  actions.OpenIsomerDatabase();
  actions.CreateExcitationModels();
  actions.CreateSecondaryDistributions();
  actions.CreateSwitchLabels();
  // The model caches keep their settings records with them (FissionModelCache);
  // the cross-section dispatcher is made where it is asked.
  actions.ReadIsomerList();
  actions.SeedRandomFromClock();
  actions.CreateViews();

  // A document start loads no defaults yet, a configuration start loads the default options only,
  // and other modes load both.
  if (mode != kStartDocument) LoadDefaultFiles(actions, mode != kStartConfiguration);
  actions.CreateOptionalViews();
  if (!rayTracing) actions.PlayWelcomeSound();
  actions.ShowMainWindow();
  if (actions.NewVersionCheckDue()) actions.ScheduleNewVersionCheck();
  actions.ResetCalculation();
  gDocumentModified = 0;
  gAbortCalculation = 0;
  actions.RebuildPlotMenu();

  bool documentOpened = false;
  if (mode == kStartDocument) {
    // Both default flags go off before the document is opened; if opening fails, LoadDefaultFiles
    // turns them on again.
    configuration_.SetLoadDefaultOptions(false);
    configuration_.SetLoadDefaultConfig(false);
    documentOpened = actions.OpenDocument();
    // A refused start file leaves the untitled document of a plain start.
    if (!documentOpened) LoadDefaultFiles(actions, true);
  } else if (mode == kStartConfiguration) {
    // The default options loaded above stay in force; only the configuration comes from
    // gStartFile.
    configuration_.SetLoadDefaultConfig(false);
    configuration_.SetConfigFile(gStartFile);
    actions.LoadConfiguration();
  }
  // The files start-up loaded make the document the user finds: unchanged.
  gDocumentModified = 0;
  // An opened document keeps its own range and mechanism, so these starting values are set only
  // without one.
  if (!documentOpened) {
    actions.SetSecondaryTargetRangeToBeam();
    actions.SetMainMechanismActive();
  }
  if (rayTracing) actions.ShowRayTracingResults(mode);
  actions.CreatePrinter();
  // Set last, because the destructor takes it as proof that start-up ran to its end.
  started_ = true;
  return 0;
}

// Options are loaded before the configuration, and each flag is set just before the command that
// goes with it.
void TMainWindow::LoadDefaultFiles(StartupActions& actions, bool withConfiguration) {
  configuration_.SetLoadDefaultOptions(true);
  actions.CmOptionsLoad();
  if (!withConfiguration) return;
  configuration_.SetLoadDefaultConfig(true);
  actions.CmConfigurationLoad();
}

// Tests the chart table, copies the package files if it can't be read, and tests once more. After
// a second failure the work directory becomes the program directory and start-up goes on; a table
// that still can't be loaded ends it in SetupWindow.
void TMainWindow::EnsureChartTableAccess(StartupActions& actions) {
  if (actions.ChartTableReadable()) return;
  actions.CopyPackageFiles();
  if (actions.ChartTableReadable()) return;
  User().MessageBox(
      "Error! No access to iso-files!\nCorrect MyDocuments path, or\nSet \"WorkInROOT=1\" in Version section of "
      "\"zefapp.ini\" file",
      gWorkDir, mb::kIconError);
  gWorkDir = gProgramDir;
}

void TMainWindow::CreateViews() {
  setupPanel_ = new ViewPane(this, "ShowSetup");
  TShowSetup* setup = EmbedSetupPanel(*setupPanel_);
  setup->SetShowDistributionInfo([] {
    if (TApp* app = TheApp()) app->ShowDistributionInfo();
  });
  // The setup panel writes the distribution info after a layout.
  setupPanel_->SetCommandHandler([setup](int id) {
    ui::Send(setup, id);
    if (TApp* app = TheApp(); app && id == kCmSetupLayout) app->ShowDistributionInfo();
  });
  isoTable_ = new TIsoTable(this);
  InstallNucleusReportOpener(ShowNucleusReport);
  ui::InstallBlockDialogOpener(ui::RunBlockDialog);
  isoTable_->SetShowCalcCount([] {
    if (TApp* app = TheApp()) app->ShowCalcCount();
  });
  // The panes were created after the window got its size, so they are placed by hand before they
  // are shown.
  EvSize({width(), height()});
  setupPanel_->show();
  isoTable_->show();
  // A document read refreshes every view before its results are read.
  gDocumentModel.resetAndRefreshAll = [this] { ResetAndRefreshAll(); };
}

// Needs gOptions loaded and CreateViews done, because the navigation map is handed to isoTable_.
void TMainWindow::CreateOptionalViews() {
  if (gOptions->Navigation == 1) CreateNavigationMap();
  if (OptionalViews* views = FindOptionalViews(*this)) views->CreateShown();
}

void TMainWindow::CreateNavigationMap() {
  navigationMap_ = new TNavigation(this);
  navigationMap_->show();
  isoTable_->SetNavigationMap(navigationMap_);
}

// Can run before the views or the application object exist, hence the null checks. With margins of
// 4, a panel width of 200 and a client area of 1000 by 700, the panel spans x 4 to 204 and the
// chart x 208 to 996, both from y 4 to 696.
void TMainWindow::EvSize(ui::Size client) {
  ui::Window::EvSize(client);
  const int m = gViewMarginX;
  const int t = gViewMarginY;
  const int w = gSetupPanelWidth;
  if (setupPanel_) setupPanel_->setGeometry(ui::ToQRect({m, t, m + w, client.cy - t}));
  if (isoTable_) isoTable_->setGeometry(ui::ToQRect({2 * m + w, t, client.cx - m, client.cy - t}));
  ArrangeViews();
  TApp* app = TheApp();
  if (app == nullptr) return;
  app->PlaceStatusCheckBox();
  const bool chargeStates = gOptions && gOptions->ChargeStateMode == 1;
  // The check box is set only when it differs from the option, which avoids a needless change at
  // each resize.
  if (app->IsStatusCheckBoxChecked() != chargeStates) app->SetStatusCheckBox(chargeStates);
}

void TMainWindow::UpdateTitle() {
  const std::string title =
      DocumentUnnamed() ? " Z E F A ++   [Noname]" : " Z E F A ++  [" + DocumentFile() + "]";
  window()->setWindowTitle(QString::fromStdString(title));
}

void TMainWindow::OfferPackageFiles() {
  std::string caption = "Overwrite ZEFA++ package files?";
  std::string text = "Do you want to replace already existent ZEFA++ package files\nin the \"My Documents\" directory?";
  if (gPackageFilesOutdated) {
    caption = "New version. " + caption;
    text = "New ZEFA++ version has been installed in this computer.\n" + text;
  }
  const int answer = User().MessageBox(text, caption, mb::kYesNoCancel | mb::kIconQuestion);
  if (answer == kIdCancel) return;
  // No still copies, but with overwriting off; only Cancel leaves before this point.
  const int copied = CopyPackageFiles(answer == kIdYes);
  // The count is reported only for an offer made outside a new-version start, and only when
  // something was copied.
  if (copied > 0 && !gPackageFilesOutdated)
    User().MessageBox(std::to_string(copied) + " files have been copied to the directory\n" + gWorkDir,
                      "Request has been completed", mb::kIconInformation);
}

void TMainWindow::AttachPlotMenus(QMenuBar& menuBar, std::function<void(int id)> onCommand) {
  // Attaching again replaces the earlier menus; the new object is built before the old one is
  // destroyed.
  plotMenus_ = std::make_unique<PlotMenus>(menuBar, std::move(onCommand));
}

void TMainWindow::RebuildPlotMenu() {
  // Does nothing until the frame has attached its menus.
  if (plotMenus_) plotMenus_->RebuildPlotMenu();
}

// The message tells which action is wanted and the id which item was picked; other messages are
// ignored.
void TMainWindow::EvPerBlockMenu(int message, int id) {
  if (message == kPerBlockMonteCarloMessage) CmMonteCarlo(window(), id);
  if (message == kPerBlockPlotMessage) PlotBlockDistributions(id, window(), *this, calculations_);
}

}  // namespace zefa
