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

#include "app/calculation_commands.h"
#include "app/configuration_commands.h"
#include "app/document_commands.h"
#include "app/result_keeper.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/window.h"
#include "views/setup_panel.h"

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

// Exit codes of a failed start-up.
inline constexpr int kNoChartTablesExitCode = -1;
inline constexpr int kNoNuclideDatabaseExitCode = -3;

class TMainWindow : public ui::Window, public CalculationHost, public DocumentHost {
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
  void UpdateTitle() override;
  // Asks whether to replace the package files in the work directory (Yes),
  // copy only the missing ones (No) or nothing (Cancel).
  void OfferPackageFiles();
  void RebuildPlotMenu();

  // The document side.
  void CmOptionsLoad() { configuration_.CmOptionsLoad(); }
  void CmConfigurationLoad() { configuration_.CmConfigurationLoad(); }
  void LoadConfiguration() { configuration_.LoadConfiguration(); }
  virtual void OpenRecentFile(const std::string& fileName) { documents_.OpenRecentFile(fileName); }
  // Offers to save a changed document: Yes, No or Cancel (6, 7, 2).
  virtual int AskSaveChanges() { return documents_.AskSaveChanges(); }
  DocumentCommands& Documents() { return documents_; }
  CalculationCommands& Calculations() { return calculations_; }

  // The choose-nucleus dialog on gSelectedNucleus with the chart pick behind
  // its Table of Nuclides button: 1 accepted, 0 otherwise.
  int ChooseNucleus(const std::string& caption) override;
  // The chart's modal pick: 1 when a cell was chosen.
  int ChooseNucleusOnChart();
  // Command 209: the dialog, and at most one pick on the chart.
  void CmChooseNucleus();
  // Command 210: the dialog with charge states until OK; Cancel leaves Z 1, N 0.
  void CmChooseNucleusWithCharges();
  // The choose-nucleus dialog with charge states on gSelectedNucleus, reopened
  // after each chart pick: 1 accepted, 0 otherwise.
  int ChooseNucleusWithCharges(const std::string& caption);
  // Command 18847: the setting fragment chosen; Cancel keeps the chosen nucleus.
  void CmSettingFragment();

  // View refresh, reset and clearing.
  void RefreshSetupAndMenus() override;
  void RefreshIsoTable() override;
  ChartPosition ChartScrollPosition() const override;
  void ScrollChartTo(ChartPosition position) override;
  void RefreshSetupPanel();
  // Clears the results and checks the line after a change (kCmDropCalculations).
  void ClearCalculations() override;
  // The same when a change asks for it: the settings derived from others are
  // made for those in force (DeriveSettings), then the results go only when
  // the settings that enter the rates changed (ResultKeeper).
  void ClearChangedCalculations();
  // The abrasion-fission regions made for another beam, energy or target are
  // made for those in force before anything saves, stamps or calculates with
  // them (regions set for the beam in force stay); the user is told when those
  // of the mechanism shown changed. A derivation is not the user's change.
  void DeriveSettings();
  // Command 18875 of the menu and the toolbar: asks once when there are results.
  void CmClearAllCalculations();
  void ResetCalculation() override;
  // Reset, then every view rebuilt; a scheduled full refresh is no longer due.
  void ResetAndRefreshAll() override;
  void AfterRateDialog();
  void ForwardScrollCommand(int id);
  // Creates the navigation map when its option is on and there is none;
  // otherwise destroys it. Then arranges the views.
  void ToggleNavigation();
  // Places the optional views side by side along the top of the chart.
  void ArrangeViews();
  // Command 28878: every registry entry of a chosen nucleus removed.
  void CmClearSelectedNucleus();
  // Command 28877: the cached models freed and the results cleared; sent by a
  // dialog, the results go only when the settings changed.
  void CmClearModelCaches();
  void ClearSecondaryReactions();
  void CmChargeStateBox();
  // Returns after ms milliseconds; the program's events go on meanwhile.
  void Wait(int ms) override;

  ViewPane* SetupPanel() const { return setupPanel_; }
  TIsoTable* IsoTable() const { return isoTable_; }
  TNavigation* NavigationMap() const { return navigationMap_; }

  const std::string& DocumentFile() const { return documents_.DocumentFile(); }
  bool DocumentUnnamed() const { return documents_.DocumentUnnamed(); }
  bool LoadDefaultOptions() const { return configuration_.LoadDefaultOptions(); }
  bool LoadDefaultConfig() const { return configuration_.LoadDefaultConfig(); }

 private:
  // The hosts' services the refresh protocol does not already give.
  bool ChooseSecondaryReactionRange(Celement& nucleus) override;
  void ShowElapsedTime(long seconds) override;
  int NucleusWorkers() const override;
  void RefreshSetupLayout() override;
  void PostCommand(int id) override;
  void ShowChargeStates() override;
  void AddRecentFile(const std::string& path) override;
  void ClosePhysicsCalculator() override {}
  void ShowTextFile(const std::string& path) override;
  void PrintTextFile(const std::string& path) override;
  void EditComment() override;
  BLOCK* ChooseAppendPosition() override;

  void BindCommands();
  // Shows a start-up failure and gives its exit code.
  static int FailStartup(const std::string& text, const std::string& caption, int exitCode);
  void EnsureChartTableAccess(StartupActions& actions);
  // The default options file and, withConfiguration, the default configuration.
  void LoadDefaultFiles(StartupActions& actions, bool withConfiguration);
  void CheckEffectiveLengths();
  // The results cleared, without the line's check.
  void DropResults();
  // What follows a change of the line: its check, the chart and the number of production targets.
  void CheckChangedLine();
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
  // A full refresh after the current command, as a changed line needs; one
  // under way or already due makes it needless.
  void ScheduleFullRefresh();
  void RunScheduledFullRefresh();

  ViewPane* setupPanel_ = nullptr;
  TIsoTable* isoTable_ = nullptr;
  TNavigation* navigationMap_ = nullptr;
  std::unique_ptr<PlotMenus> plotMenus_;

  DocumentCommands documents_{*this, fileDialogs_[kDocumentFiles]};
  CalculationCommands calculations_{*this};
  ConfigurationCommands configuration_{*this, documents_, fileDialogs_[kConfigurationFiles],
                                       fileDialogs_[kOptionsFiles]};
  ResultKeeper resultKeeper_;
  bool started_ = false;
  bool fullRefreshPending_ = false;
  bool fullRefreshRunning_ = false;

  int renamedMechanism_ = -1;       // the main mechanism the menu items were last named for
  int lastMatterBlockCount_ = 0;    // matter production blocks at the last ClearCalculations
};

}  // namespace zefa
