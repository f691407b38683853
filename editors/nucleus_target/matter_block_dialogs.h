#pragma once
// The material editor on the matter blocks of the line. TTargetDlg adds the
// thickness-to-range ratio and the beam power lost in the target, the thickness
// defect and absorbed dose dialogs; TTargetFusionDlg the component used for
// fusion; TStripperDlg the thickness defect; TThicknessBlockDlg (blocks after the
// stripper) "calculate reactions in this material", the general block settings
// and the retuning of the field elements after the block; TMatDlg (material block,
// Faraday cup) the thickness calibration.

#include "beamline/matter_blocks.h"
#include "editors/blocks/block_dialog.h"
#include "editors/nucleus_target/material_dialog.h"
#include "views/block_dialog_resources.h"

namespace zefa::ui {

inline constexpr int kFusionTargetDialog = 11037;

inline constexpr int kRangeRatioText = 8227;
inline constexpr int kLostPowerTarget = 8232;
inline constexpr int kDefectButton = 3636;
inline constexpr int kDoseButton = 3637;
inline constexpr int kFusionGroup = 3600;
inline constexpr int kFirstFusionRadio = 3601;
inline constexpr int kFusionLabel = 8230;
inline constexpr int kFusionExplanation = 8231;
inline constexpr int kReactionsBox = 8228;
inline constexpr int kRetuneButton = 8226;

class TTargetDlg : public TThicknessDlg {
  Q_OBJECT

 public:
  TTargetDlg(QWidget* parent, BLOCK_Compound_CS& block, int mode, int resourceId = kTargetDialog);
  double LostPower() const { return lostPower_; }

 protected:
  void SetupWindow() override;
  void AfterChange() override;
  BLOCK_Compound_CS& Block() { return block_; }

 private:
  void CmAcceptance();

  BLOCK_Compound_CS& block_;
  bool showsRange_;
  double lostPower_ = 0;
};

class TTargetFusionDlg : public TTargetDlg {
  Q_OBJECT

 public:
  TTargetFusionDlg(QWidget* parent, BLOCK_Compound_CS& block, int mode, int resourceId = kFusionTargetDialog);

 protected:
  void SetupWindow() override;
  void EvComponentCheck(int i) override;

 private:
  void ShowFusionComponents();
  void EvFusionComponent();
};

class TStripperDlg : public TThicknessDlg {
  Q_OBJECT

 public:
  TStripperDlg(QWidget* parent, BLOCK_Compound_CS& block, int mode, int resourceId = kStripperDialog);
};

class TThicknessBlockDlg : public TTargetDlg {
  Q_OBJECT

 public:
  TThicknessBlockDlg(QWidget* parent, BLOCK_Compound_CS& block, int mode, int resourceId);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void CmGeneralSettings();
  void CmRetuneDownstream();

  int mode_;
};

class TMatDlg : public TThicknessBlockDlg {
  Q_OBJECT

 public:
  TMatDlg(QWidget* parent, BLOCK_Compound_CS& block, int mode, int resourceId = kMatterBlockDialog);
};

// Registers the material block and Faraday cup dialog (opened through RunBlockDialog)
// with the thickness calibration dialog it opens, and the wedge dialog.
void RegisterMatterBlockDialogs();

}  // namespace zefa::ui
