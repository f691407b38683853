#pragma once
// TCurvedBaseDlg: what the three degrader-profile dialogs of a wedge share: the
// dispersion plane, the last block for calculation (the wedge's block
// reference), the slits and usable slope range around the wedge, the energies
// of the setting fragment before and after it, the number of points of the
// wedge-angle scan (gWedgePointCount) and the scan with its angle displays.
// All work on the wedge dialog's BLOCK_Wedge_Dlg record; Cancel puts back the
// plane, angle mode and block reference the record saved.
//
// Scan states: 0 scan on every change, 1 idle (results cleared until Run), 2
// scan asked for, 4 scan running or ended without result, 3 scan done.

#include <array>

#include "beamline/wedge_block.h"
#include "engine/wedge_angle_scan.h"
#include "foundation/quantity_ranges.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

enum CurvedBaseControl : int {
  kPlaneXRadio = 16361,
  kPlaneYRadio = 16362,
  kCalcBlockCombo = 16374,
  kWedgeLabelText = 16358,
  kProfileModeText = 16327,
  kSettingFragmentText = 16341,
  kWedgeMaterialText = 16370,
  kEnergyBeforeText = 16371,
  kEnergyAfterText = 16372,
  kSlitLowerText = 16363,
  kSlitUpperText = 16364,
  kSlopeMinText = 16263,
  kSlopeMaxText = 16264,
  kScanAchromaticText = 16355,    // + 1 monochromatic
  kFormulaAchromaticText = 6394,  // + 1 monochromatic
  kProfileAngleEdit = 16357,
  kPointCountCombo = 16393,
  kPlotScanButton = 16373,
  kProfilesHelpButton = 6396,
  kRunScanButton = 16336,
};

// The point counts the scan offers.
inline constexpr std::array<int, 7> kWedgePointCounts = {16, 32, 64, 128, 256, 512, 1024};
static_assert(kWedgePointCounts.back() == kPointCountRange.hi, "the most points the documents take");

class TCurvedBaseDlg : public Dialog {
  Q_OBJECT

 public:
  TCurvedBaseDlg(QWidget* parent, int resourceId, BLOCK_Wedge_Dlg& record, int scanState);

  int ScanState() const { return scanState_; }
  const WedgeScanCurves& Curves() const { return curves_; }
  bool AngleFound(int k) const { return found_[k]; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;
  // Enables and fills the derived dialog's controls.
  virtual void UpdateControls() {}
  virtual void EvAngleEdited() {}

  void EvPlaneChanged();
  void CmRun();
  void ScanWedgeAngle();
  // A change that makes a calculated profile or scan stale.
  void Invalidate();
  // 0 when the last block for calculation is chosen and not after a Faraday
  // cup; else -8 or -7 after telling the user (naming the field for -8).
  int CheckCalcBlock();
  // The block the wedge refers to, made the record's setting block; nullptr
  // (with -3 or -4 in `code`) after telling the user.
  BLOCK* ResolveSettingBlock(int& code);
  // "%.2f", or "???" for an angle not found.
  void ShowAngle(int id, double angle);

  BLOCK_Wedge_Dlg& record_;
  BLOCK_Wedge& wedge_;
  int scanState_;
  bool recalculate_ = true;
  std::array<bool, 2> found_{};

 private:
  void EvCalcBlockChanged();
  void EvDimensionChanged();
  // A window of four plots against the angle: position and energy widths,
  // reduced dispersion and |X/P|, marked at the angles found.
  void CmPlotAngleScan();
  void ClearAngles(int first);

  int savedPlane_;
  int savedAngleMode_;
  int calcIndex_ = -1;
  BLOCK* initialCalcBlock_ = nullptr;
  BLOCK* calcBlock_ = nullptr;
  WedgeScanCurves curves_;
};

// "infinity" for a limit of exactly -1000 or +1000 (no slit), else "%+.2f".
std::string SlitLimitText(double limit);

}  // namespace zefa::ui
