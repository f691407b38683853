#pragma once
// TIsolCatcherDlg (18300): the catcher utility. It holds one catcher set-up,
// read from the current ".isol" file (gCatcherFile) when it opens, lets the
// user edit every part of it, keeps set-ups in ".isol" files and opens a
// catcher run window on the set-up for each Calculate.

#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "tools/setup/isol_catcher.h"

namespace zefa::ui {

inline constexpr int kIsolCatcherDialog = 18300;

enum IsolCatcherControl : int {
  kIcProjectileText = 18341,
  kIcFragmentText = 18326,
  kIcProjectileButton = 18340,
  kIcFragmentButton = 18325,
  kIcSourceToTargetEdit = 18380,
  kIcTargetToCatcherEdit = 18381,
  kIcTargetRadiusEdit = 18382,
  kIcCatcherRadius1Edit = 18385,
  kIcCatcherRadius2Edit = 18386,
  kIcMinimumSizeEdit = 18397,
  kIcTargetButton = 18314,
  kIcCatcherButton = 18315,
  kIcFirstUseCheck = 18541,     // layers 1-6
  kIcFirstLayerButton = 18551,  // layers 1-6
  kIcFirstPlaceRadio = 18453,   // place modes 0-2
  kIcFirstPlotRadio = 18421,    // plot modes 0-4
  kIcFragmentationRadio = 18511,
  kIcFusionResidueRadio = 18512,
  kIcBuiltInSourceRadio = 18521,
  kIcFileSourceRadio = 18522,
  kIcExcitationFileButton = 18523,
  kIcFileNameText = 18361,
  kIcSaveAsButton = 18362,
  kIcLoadButton = 18363,
  kIcCalculateButton = 18371,
  kIcHelpButton = 18524,
  kIcSaveAndExitButton = 18396,
};

class TIsolCatcherDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TIsolCatcherDlg(QWidget* parent, int resourceId = kIsolCatcherDialog);

  const o_isol_catcher& Settings() const { return record_; }

 protected:
  void SetupWindow() override;

 private:
  void ShowWholeRecord();
  void ShowGeometry();
  void ShowMaterialCaptions();
  void ShowLayer(int index);
  void ShowTexts();
  void ShowFileName();
  void ShowCrossSectionSource();

  void EvGeometryChange();
  void CmPlaceMode();
  void CmPlotMode();
  void CmReaction();
  void CmCrossSectionSource();
  void CmUseMaterial(int index);
  void CmEditMaterial(int index);
  void CmTargetMaterial();
  void CmCatcherMaterial();
  void CmProjectile();
  void CmFragment();
  void CmExcitationFile();
  void CmLoadFile();
  void CmSaveFileAs();
  void CmSaveAndExit();
  void CmCalculate();
  // Asks for a file, writes the set-up to it or reads it from it, and makes it
  // the current file; false when cancelled or failed (the user told).
  bool ExchangeWithChosenFile(bool save);

  o_isol_catcher record_;
  FileDialogData fileRecord_;
};

// Registers 18300: opens the utility as a modeless dialog.
void RegisterIsolCatcherDialog();

}  // namespace zefa::ui
