#pragma once
// TMechanismDlg: the production mechanism dialog (resource 1015). Four pages:
// the main and the additional production mechanisms with the Settings buttons
// of the reaction models; energy loss and straggling; charge states; masses and
// databases. The main mechanism, the active-mechanism mask and the three
// database paths change live while the dialog is open; every other setting is
// written on OK. Every end but OK puts the main mechanism, the mask and the
// paths back. gMechanismDialogOpen is set while the dialog exists.

#include <array>
#include <string>

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kMechanismDialog = 1015;

// Model dialogs that the Settings and option buttons open through the dialog registry.
inline constexpr int kFragmentationModelDialog = 1077;
inline constexpr int kFusionDialog = 11581;
inline constexpr int kCoulombFissionDialog = 3301;
inline constexpr int kAbrasionFissionDialog = 3302;
inline constexpr int kChargeSuppressionDialog = 11580;
inline constexpr int kPrefragmentSettingsDialog = 1044;  // the prefragment variant
// A model dialog opened from this one asks it to refresh the main window.
inline constexpr int kCmChildDialogChanged = 15485;

enum MechanismDialogControl : int {
  kReactionLine = 16948,
  kMechanismRadioFirst = 7100,  // 7100..7104, 7107, 7108; 7105 and 7106 stay hidden
  kSettingsButtonFirst = 7111,  // 7111..7115 for mechanisms 0..4; 7116..7119 stay hidden
  kExtraMechanismFirst = 12781,  // 12781..12786
  kMechanismPictureFirst = 12791,  // 12791..12796
  kEnergyLossCombo = 16775,
  kEnergyStragglingCombo = 20010,
  kAngularStragglingCombo = 20009,
  kStragglingIntegration = 20020,
  kStragglingInterpolation = 20021,
  kStragglingGaussian = 7133,
  kStragglingMoyal = 7134,
  kStragglingSlope = 20002,
  kStragglingFreeMember = 20003,
  kPrefragmentButton = 16784,
  kChargeMethodCombo = 16771,
  kChargeForEnergyFirst = 20471,  // 20471..20473: no, yes, auto
  kChargeAutoEnergy = 20477,
  kLeonWidth = 16778,
  kLeonCorrection = 16781,
  kLeonPower = 19767,
  kLeonHelp = 16783,
  kGlobalEquilibrium = 16800,
  kGlobalNonEquilibrium = 16801,
  kGlobalUpperBoundary = 16806,
  kGlobalMinZ = 16824,
  kEquilibriumThicknessCombo = 3382,
  kChargeSuppressionButton = 3380,
  kChargeStateOptimisation = 20479,
  kZmQAfterReaction = 16834,
  kChargeHelp = 20478,
  kMassDatabaseAndCalculation = 20052,
  kMassCalculationOnly = 20051,
  kMassDatabaseCombo = 20055,
  kMassFormulaCombo = 20056,
  kMassFileText = 18341,
  kMassFileBrowse = 18342,
  kIsomerFileText = 20061,
  kIsomerFileBrowse = 20060,
  kUserDatabaseText = 7141,
  kUserDatabaseBrowse = 7140,
  kIonizationEnergy = 20065,
  kMakeDefault = 10519,
};

// 1 while the mechanism dialog exists; the setup panel then shows the
// mechanism it showed before the dialog opened.
inline bool gMechanismDialogOpen = false;

class TMechanismDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TMechanismDlg(QWidget* parent, int resourceId = kMechanismDialog);
  ~TMechanismDlg() override;

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;
  void done(int result) override;

 private:
  // One of the three database paths with its base folder and file dialog.
  struct DatabaseFile {
    int path;  // index in gPaths
    int text;
    std::string baseFolder;
    std::string filter;
    std::string extension;
    std::string saved;
  };

  void FillControls();
  void MechanismChosen(int index);
  void ShowPictures();
  void UpdateSettingsButtons();
  void SyncExtraMechanismBoxes();
  void MaskFromBoxes();
  void ChargeMethodChanged();
  void StragglingModelChanged();
  void MassMethodChanged();
  void ChargeForEnergyChanged();
  void RunModelDialog(int resourceId);
  void Browse(DatabaseFile& file);
  void ShowPath(const DatabaseFile& file);
  void StoreSettings();
  void StoreMassModelAndDatabases();
  bool LeonCoefficientsValid() const;
  void NotifyMainWindow();
  void Restore();

  int savedMechanism_ = 0;
  unsigned savedMask_ = 0;
  int chosen_ = 0;   // index of the checked mechanism radio; the abrasion-fission variants share 4
  int variant_ = 0;  // abrasion-fission variant 0 low, 1 middle, 2 high
  std::array<DatabaseFile, 3> files_;
};

}  // namespace zefa::ui
