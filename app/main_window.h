#pragma once
// TMainWindow: the frame's client. It owns the document and configuration
// names, the file-dialog records of the File menu, the child views (setup
// panel on the left, chart of nuclides on the right, the navigation map over
// the chart's top) and the per-block plot menus, receives every menu and
// toolbar command, runs the program's start-up and writes the program
// settings when it goes.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/file_dialogs.h"
#include "platform/ui/window.h"

class QMenuBar;

namespace zefa {

class PlotMenus;
class StartupActions;
class TIsoTable;
class TNavigation;
class ViewPane;

// Layout of the views in the main window, pixels.
inline int gViewMarginX = 4;
inline int gViewMarginY = 4;
inline int gSetupPanelWidth = 280;

// Exit codes of a failed start-up.
inline constexpr int kNoChartTablesExitCode = -1;
inline constexpr int kNoNuclideDatabaseExitCode = -3;

class TMainWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit TMainWindow(QWidget* parent = nullptr);
  // Writes the program settings when start-up has finished, then frees the
  // cached models, the about box and the per-block menus.
  ~TMainWindow() override;

  // Runs the start-up sequence through the actions. 0 when the program may
  // run; otherwise the user has been told and the exit code is returned.
  int SetupWindow(StartupActions& actions);
  bool IsStarted() const { return started_; }

  // Setup panel at the left, chart over the rest; then the status-bar check box.
  void EvSize(ui::Size client) override;

  // The per-block items in the frame's menu bar; the frame attaches them when
  // it has built its menus, and they report their ids to onCommand.
  void AttachPlotMenus(QMenuBar& menuBar, std::function<void(int id)> onCommand);
  PlotMenus* GetPlotMenus() const { return plotMenus_.get(); }

  // Commands: the frame's per-block items arrive as a message (kPerBlockPlotMessage
  // or kPerBlockMonteCarloMessage) with the item id; their commands come later.
  virtual void EvPerBlockMenu(int message, int id);

  // Start-up's parts on the main window.
  void CreateViews();
  // The optional views whose options are on.
  void CreateOptionalViews();
  void UpdateTitle();
  // Asks whether to replace the package files in the work directory (Yes),
  // copy only the missing ones (No) or nothing (Cancel).
  void OfferPackageFiles();
  void RebuildPlotMenu();

  // The document side, filled in with the document commands.
  void CmOptionsLoad() {}
  void CmConfigurationLoad() {}
  void OpenDocument() {}
  void LoadConfiguration() {}
  virtual void OpenRecentFile(const std::string& /*fileName*/) {}
  // Offers to save a changed document: Yes, No or Cancel (6, 7, 2).
  virtual int AskSaveChanges() { return kAnswerNo; }

  // View refresh, reset and clearing.
  void RefreshSetupAndMenus();
  void RefreshIsoTable();
  void RefreshSetupPanel();
  void ClearCalculations();
  void ResetCalculation();
  void ResetAndRefreshAll();
  void AfterRateDialog();
  void ForwardScrollCommand(int id);
  // Creates the navigation map when its option is on and there is none;
  // otherwise destroys it. Then arranges the views.
  void ToggleNavigation();
  // Places the optional views side by side along the top of the chart.
  void ArrangeViews();
  void CmClearModelCaches();
  void ClearSecondaryReactions();
  void CmChargeStateBox();
  // Returns after ms milliseconds; the program's events go on meanwhile.
  void Wait(int ms);

  ViewPane* SetupPanel() const { return setupPanel_; }
  TIsoTable* IsoTable() const { return isoTable_; }
  TNavigation* NavigationMap() const { return navigationMap_; }

  const std::string& DocumentFile() const { return documentFile_; }
  bool DocumentUnnamed() const { return documentUnnamed_; }
  bool LoadDefaultOptions() const { return loadDefaultOptions_; }
  bool LoadDefaultConfig() const { return loadDefaultConfig_; }

 private:
  static constexpr int kAnswerNo = 7;

  void BindCommands();
  // Shows a start-up failure and gives its exit code.
  static int FailStartup(const std::string& text, const std::string& caption, int exitCode);
  void EnsureChartTableAccess(StartupActions& actions);
  void CheckEffectiveLengths();
  // Frees the cached fission models with their settings records.
  static void FreeModelCaches();
  // Renames the mechanism-dependent menu items when the main mechanism changed.
  void RenameMechanismItems();
  QMenuBar* MenuBar() const;

  // The file-dialog records of the File menu and of the degrader, cross-section and gamma files.
  enum FileDialogRecord {
    kDocumentFiles,
    kConfigurationFiles,
    kOptionsFiles,
    kDegraderProfileFiles,
    kCustomShapeFiles,
    kCrossSectionFiles,
    kGammaResultFiles,
    kFileDialogRecordCount
  };
  std::array<ui::FileDialogData, kFileDialogRecordCount> fileDialogs_;

  void CreateNavigationMap();

  ViewPane* setupPanel_ = nullptr;
  TIsoTable* isoTable_ = nullptr;
  TNavigation* navigationMap_ = nullptr;
  std::unique_ptr<PlotMenus> plotMenus_;

  std::string documentFile_;
  std::string configFile_;
  std::string optionsFile_;
  std::string resultsFile_;
  bool documentUnnamed_ = true;
  bool loadDefaultConfig_ = false;
  bool loadDefaultOptions_ = false;
  bool started_ = false;

  int renamedMechanism_ = -1;       // the main mechanism the menu items were last named for
  int lastMatterBlockCount_ = 0;    // matter production blocks at the last ClearCalculations
};

}  // namespace zefa
