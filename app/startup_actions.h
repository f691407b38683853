#pragma once
// What the main window's start-up does to the program, one call per action,
// named as the start-up sequence names them. The sequence itself, with its
// conditions and exits, is TMainWindow::SetupWindow; ProgramStartupActions
// does the actions, and tests put recording fakes in its place.

namespace zefa {

class TMainWindow;

class StartupActions {
 public:
  virtual ~StartupActions() = default;

  virtual void OfferPackageFiles() = 0;
  // The work directory's nuclide-chart table "bin/table2016.iso" can be read.
  virtual bool ChartTableReadable() = 0;
  virtual void CopyPackageFiles() = 0;  // missing files only
  virtual void ShowAboutBox() = 0;
  virtual void UpdateTitle() = 0;
  virtual int LoadNuclideTables() = 0;  // 1, or -1 when they cannot be read
  virtual int OpenNuclideDatabase() = 0;  // 0, or the status of the failure
  virtual void LoadProgramSettings() = 0;
  virtual void LoadDatabaseMasses() = 0;
  virtual void CreateIonizationTable() = 0;
  virtual void LoadOptionsAndStoppingTables() = 0;
  virtual void OpenIsomerDatabase() = 0;
  virtual void CreateExcitationModels() = 0;
  virtual void CreateSecondaryDistributions() = 0;
  virtual void CreateSwitchLabels() = 0;
  virtual void ReadIsomerList() = 0;
  virtual void SeedRandomFromClock() = 0;
  virtual void CreateViews() = 0;
  virtual void CmOptionsLoad() = 0;
  virtual void CmConfigurationLoad() = 0;
  virtual void CreateOptionalViews() = 0;
  virtual void PlayWelcomeSound() = 0;
  virtual void ShowMainWindow() = 0;
  virtual bool NewVersionCheckDue() = 0;
  // Moves the check date on by the check period and writes the options file.
  virtual void ScheduleNewVersionCheck() = 0;
  virtual void ResetCalculation() = 0;
  virtual void RebuildPlotMenu() = 0;
  // Start mode 1: the start file as the document; false when it was refused.
  virtual bool OpenDocument() = 0;
  virtual void LoadConfiguration() = 0;
  virtual void SetSecondaryTargetRangeToBeam() = 0;
  virtual void SetMainMechanismActive() = 0;
  // Start modes 3 and 4: the ray-tracing results of the start file.
  virtual void ShowRayTracingResults(int mode) = 0;
  virtual void CreatePrinter() = 0;
};

// The actions as the program does them, on the main window and the program-wide objects.
class ProgramStartupActions : public StartupActions {
 public:
  explicit ProgramStartupActions(TMainWindow& window) : window_(window) {}

  void OfferPackageFiles() override;
  bool ChartTableReadable() override;
  void CopyPackageFiles() override;
  void ShowAboutBox() override;
  void UpdateTitle() override;
  int LoadNuclideTables() override;
  int OpenNuclideDatabase() override;
  void LoadProgramSettings() override;
  void LoadDatabaseMasses() override;
  void CreateIonizationTable() override;
  void LoadOptionsAndStoppingTables() override;
  void OpenIsomerDatabase() override;
  void CreateExcitationModels() override;
  void CreateSecondaryDistributions() override;
  void CreateSwitchLabels() override;
  void ReadIsomerList() override;
  void SeedRandomFromClock() override;
  void CreateViews() override;
  void CmOptionsLoad() override;
  void CmConfigurationLoad() override;
  void CreateOptionalViews() override;
  void PlayWelcomeSound() override;
  void ShowMainWindow() override;
  bool NewVersionCheckDue() override;
  void ScheduleNewVersionCheck() override;
  void ResetCalculation() override;
  void RebuildPlotMenu() override;
  bool OpenDocument() override;
  void LoadConfiguration() override;
  void SetSecondaryTargetRangeToBeam() override;
  void SetMainMechanismActive() override;
  void ShowRayTracingResults(int mode) override;
  void CreatePrinter() override;

 private:
  TMainWindow& window_;
};

}  // namespace zefa
