#pragma once
// The dialogs of the focusing drift blocks, edited in place:
// TMultipoleDlg (resource 18522) a magnetic quadrupole and sextupole sharing
// one effective length, fields in kG scaled with the rigidity Brho (Tm), the
// magnet current read from the block's calibration table; TEQuadDlg (resource
// 18521) an electrostatic quadrupole, its voltage (kV) scaled with the
// electric rigidity Erho (shown in MJ/C, stored in J/C), first order only.
// TLensDlg holds what both share: lengths, apertures, the fixed rigidity, the
// policy when the rigidity changes, the fitting records, the matrix
// calculation and the question at OK. Only cells the user edits are written
// back, so the shown rounding never enters the block. Cancel restores the
// cells and the matrices the block had at opening.

#include <array>
#include <set>

#include "beamline/calibration_table.h"
#include "beamline/optical_block.h"
#include "editors/blocks/saved_matrices.h"
#include "platform/ui/dialog.h"

namespace zefa {
class BLOCK_Drift;
}

namespace zefa::ui {

inline constexpr int kMultipoleDialog = 18522;
inline constexpr int kElectricQuadDialog = 18521;

enum LensDialogControl : int {
  kLensLeffCell = 3400,
  kLensFieldCell = 3401,  // the quadrupole field or the voltage
  kLensApertureCell = 3402,
  kLensSextFieldCell = 3442,
  kLensSextApertureCell = 3443,
  kLensLengthCell = 3410,
  kLensFixedRigidityCell = 3411,
  kLensFragmentText = 3412,
  kLensCurrentRigidityText = 3413,
  kLensMagnetCurrentText = 3415,
  kLensSecondOrderCheck = 3417,
  kLensRemoteCheck = 3408,
  kLensFitUseFirst = 3340,     // + 5 component: use in fitting
  kLensFitBoundsFirst = 3341,  // + 5 component: use bounds
  kLensLowerFirst = 3342,      // + 5 component
  kLensUpperFirst = 3343,      // + 5 component
  kLensPolicyFirst = 3421,     // + policy
  kLensEffectiveLengthButton = 3425,
  kLensFieldCalibrationButton = 3407,
  kLensCalculateButton = 3404,
  kLensRescaleButton = 3405,
  kLensEditMatrixButton = 3403,
  kLensFixRigidityButton = 3414,
  kLensRecalculateNote = 3418,
  kLensLinkedNote = 3419,
};

// The text of the effective-length button for the block's mode ("Keep",
// "Manual", "Calc [c=0.50]", "File"; lower case when asked).
std::string EffectiveLengthModeText(const BLOCK_Drift& drift, bool lowerCase);

class TLensDlg : public Dialog {
  Q_OBJECT

 protected:
  // What the dialog edits, as the block holds it.
  struct Cells {
    double length = 0;
    double effectiveLength = 0;
    std::array<double, 2> field{};  // kG, or kV
    std::array<double, 2> aperture{};
    double fixedRigidity = 0;  // Tm, or J/C
    int secondOrder = 0;
    int policy = 0;
    std::array<FitRecord, 2> fit{};
  };

  // components: 2 quadrupole and sextupole, 1 one quadrupole; rigidityScale:
  // the cell's unit per block unit.
  TLensDlg(QWidget* parent, BLOCK_Drift& drift, int resourceId, int components, double rigidityScale);

  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;

  virtual Cells FromBlock() const = 0;
  virtual void ToBlock(const Cells& cells) = 0;
  // The rigidity of the setting fragment at the block (Tm, or J/C).
  virtual double CurrentRigidity() = 0;
  // Builds the block's matrices from its values and the current rigidity.
  virtual void BuildMatrices() = 0;
  // Shows what only one of the dialogs has.
  virtual void UpdateOwnControls() {}
  // The second-order cell read into the cells; true when the matrix must be recalculated.
  virtual bool ReadSecondOrder(Cells& cells) const = 0;
  virtual bool RescaleMarksDirty(const Cells& before, const Cells& after) const = 0;
  virtual bool FixingMarksDirty() const = 0;
  virtual bool LowerCaseModes() const = 0;

  void UpdateControls();
  // The cells the user edited into the block (the others keep the block's
  // values unrounded), the bounds ordered, the policy and second-order flag.
  void ReadCells();
  void CellChanged();
  void ShowNumber(int id, double value);
  void ShowField(int component);

  BLOCK_Drift& drift_;
  bool matrixDirty_ = false;
  bool calculateAllowed_ = true;

 private:
  void Calculate();
  void EditMatrix();
  void RescaleFields();
  void FixRigidity();
  void EffectiveLength();
  void FitChecked(int component);
  void ShowCells(const Cells& cells);
  void UpdateEffectiveLength();
  bool Linked() const;
  void CellEdited(int id);
  // value = the cell's number / scale when the user edited the cell.
  void ReadCell(int id, double& value, double scale = 1) const;

  int components_;
  double rigidityScale_;
  double currentRigidity_ = 0;
  Cells saved_;
  std::set<int> edited_;
  SavedMatrices savedMatrices_;
};

class TMultipoleDlg : public TLensDlg {
  Q_OBJECT

 public:
  TMultipoleDlg(QWidget* parent, BLOCK_Drift& drift, int resourceId = kMultipoleDialog);

 protected:
  void SetupWindow() override;
  Cells FromBlock() const override;
  void ToBlock(const Cells& cells) override;
  double CurrentRigidity() override;
  void BuildMatrices() override;
  void UpdateOwnControls() override;
  bool ReadSecondOrder(Cells& cells) const override;
  bool RescaleMarksDirty(const Cells&, const Cells&) const override { return true; }
  bool FixingMarksDirty() const override { return true; }
  bool LowerCaseModes() const override { return false; }

 private:
  void Calibration();

  CalibrationTable calibration_;
};

class TEQuadDlg : public TLensDlg {
  Q_OBJECT

 public:
  TEQuadDlg(QWidget* parent, BLOCK_Drift& drift, int resourceId = kElectricQuadDialog);

 protected:
  void SetupWindow() override;
  Cells FromBlock() const override;
  void ToBlock(const Cells& cells) override;
  double CurrentRigidity() override;
  void BuildMatrices() override;
  bool ReadSecondOrder(Cells& cells) const override;
  bool RescaleMarksDirty(const Cells& before, const Cells& after) const override {
    return before.field[0] != after.field[0];
  }
  bool FixingMarksDirty() const override { return false; }
  bool LowerCaseModes() const override { return true; }
};

}  // namespace zefa::ui
