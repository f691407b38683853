#pragma once
// TDOB: the common base of the optical-block dialogs. It edits its block in
// place and supplies what they share: the title (the block's label), the table
// of tuned parameters (two or four rows, the selected one the independent
// variable) with +/- steps by the program-wide tweak in percent, the setting
// charge state Z-Q, the section/element mode, the calibration table of
// magnets, retuning from the neighbouring field elements, and the buttons that
// open the block's acceptances, matrix, general settings and calibration
// dialogs. Cancel restores Z-Q and the S/E mode; the subclasses restore their
// own values first.

#include <array>
#include <string>
#include <string_view>

#include "beamline/calibration_table.h"
#include "platform/ui/dialog.h"
#include "views/dialog_registry.h"

namespace zefa {
class BLOCK;
class BLOCK_Optic;
}  // namespace zefa

namespace zefa::ui {

// The start of OK's refusal when a value the block derives from several cells would lie outside
// the range of the document key holding it.
inline constexpr std::string_view kDerivedValueRefusal = "The settings cannot be kept: ";

// OK's question when cells were edited and the block's matrix was not recalculated from them.
inline constexpr const char* kRecalculateQuestion =
    "Some dialog cells have been edited, but the matrix was not recalculated.\nDo you want to recalculate?";

// Family codes: which shared controls a block dialog has.
enum BlockDialogFamily : int {
  kDipoleFamily = 1,
  kWienFamily = 2,
  kElectrostaticFamily = 3,
  kRfSeparatorFamily = 5,
  kRfBuncherFamily = 6,
  kSolenoidFamily = 7,
};

enum BlockDialogControl : int {
  kTunedSelectorFirst = 18541,  // 18541 + row
  kTunedValueFirst = 18550,     // 18550 + row
  kTunedUnitFirst = 18510,      // 18510 + row
  kStepButtonFirst = 18560,     // 18560 + 2 row: +, 18561 + 2 row: -
  kTweakCell = 18572,
  kChargeChangeCell = 18526,
  kSectionElementGroup = 34080,
  kSectionRadio = 34081,
  kElementRadio = 34082,
  kRemoteMatrices = 34085,
  kSectionElementHelp = 34083,
  kMapFileMark = 34089,
  kErrorMark = 18515,
  kPreviousButton = 18581,
  kNextButton = 18580,
  kTuneAllButton = 18582,
  kTuneUpstreamButton = 18583,
  kTuneDownstreamButton = 18584,
  kAcceptancesButton = 18590,
  kOpticalMatrixButton = 18520,
  kBlockSettingsButton = 18592,
  kCalibrationButton = 18521,
};

class TDOB : public Dialog {
  Q_OBJECT

 public:
  TDOB(QWidget* parent, BLOCK_Optic& block, int family, int resourceId);

  int SelectedRow() const { return selectedRow_; }
  // Column b where column a equals x, from the calibration table (0 without one).
  double CalibrationLookup(int a, int b, double x) const { return calibration_.Lookup(a, b, x); }

 protected:
  struct TuneRow {
    double value = 0;
    bool active = true;
  };

  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;

  virtual void SelectTunedParameter();
  virtual void ChargeStateChanged();
  virtual void OpenCalibrationFile();
  // 1 loaded or no file; -1 absent, -2 bad format.
  virtual int LoadCalibration();
  virtual void TuneFromPrevious();
  virtual void ShowTunedValues() {}
  virtual void UpdateMatrixControls();
  virtual void SectionElementChanged();
  virtual void TunedValueChanged(int row);

  void TuneFromNext();
  void TuneOtherBlocks(int which);
  void StepValue(int row, int sign);
  void TweakChanged();
  // Shows the error mark while any error flag is set.
  void ShowErrorMark();
  // Sends 18877 to the main window (waiting for it) and posts 26209.
  void NotifyMainWindow();
  // Sends 18877 to the parent window (the main window when the parent does not take it).
  void NotifyParent();
  // The line's settings or the tuned parameter chosen differ from those at
  // opening, which a dialog that chooses its row in its own set-up keeps again after it.
  bool SettingsChanged() const;
  void KeepOpeningState();
  // After CmOk: whether the dialog closed with OK.
  bool ClosedWithOk() const { return result() == kIdOk && !isVisible(); }
  bool HasCalibrationTable() const { return !calibration_.Empty(); }
  int CalibrationColumns() const { return calibration_.ColumnCount(); }
  void WriteRow(int row, const std::string& text);

  BLOCK_Optic& block_;
  int family_;
  int rowCount_;
  int selectedRow_;
  bool hasSectionElement_;
  bool valueError_ = false;
  bool tweakError_ = false;
  bool extraError_ = false;
  std::array<TuneRow, 4> rows_{};

 private:
  void RetuneFrom(double (*tune)(BLOCK*));
  void ShowNeighbour(int button, BLOCK* neighbour);
  void RunBlockDialog(int resourceId);
  void ShowActiveRows();

  BLOCK* upstream_ = nullptr;
  BLOCK* downstream_ = nullptr;
  int savedChargeChange_ = 0;
  int savedSectionElement_ = 0;
  double savedLength_ = 0;  // an element sets the block's length from its own: Cancel puts it back
  std::string openingSettings_;
  int openingRow_ = -1;
  CalibrationTable calibration_;
};

}  // namespace zefa::ui
