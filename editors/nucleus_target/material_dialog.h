#pragma once
// TThicknessDlg: the editor of one layer of matter: up to five components with
// their atom counts, density, solid or gas, the thickness in the eight forms of the
// layer and the tilt angle. It works on the caller's material in place; Cancel
// restores the material as it was. TThickAngleDlg computes the tilt angle from a
// thickness at 0 degrees and an effective one.

#include "foundation/compound.h"
#include "platform/ui/dialog.h"
#include "views/dialog_flags.h"

namespace zefa::ui {

inline constexpr int kMaterialDialog = 11030;
inline constexpr int kAngleDialog = 1030;

// Temperature (K) and pressure (Torr) the gas density dialog starts from, for every editor.
inline double gGasTemperature = 293.15;
inline double gGasPressure = 760.0;

enum MaterialMode : int {
  kMaterialFull = 0,
  kMaterialWithoutThickness = 1,
  kGasComposition = 2,
  kThicknessInLengths = 3,
};

inline constexpr int kMaterialName = 3500;
inline constexpr int kDensityEdit = 3501;
inline constexpr int kStoichHeader = 3502;
inline constexpr int kFirstComponentBox = 3504;
inline constexpr int kFirstZEdit = 3510;
inline constexpr int kFirstSymbolEdit = 3520;
inline constexpr int kFirstTableButton = 3530;
inline constexpr int kFirstMassEdit = 3540;
inline constexpr int kFirstAtomsEdit = 3550;
inline constexpr int kDictionaryButton = 3560;
inline constexpr int kAngleButton = 3561;
inline constexpr int kAngleEdit = 3562;
inline constexpr int kFirstFormRadio = 3580;
inline constexpr int kFirstThicknessEdit = 3590;
inline constexpr int kGasRadio = 3630;
inline constexpr int kSolidRadio = 3631;
inline constexpr int kAtomsText = 3633;
inline constexpr int kDensityButton = 3634;
inline constexpr int kChargeStateBox = 3635;
inline constexpr int kSmallUnitsRadio = 8201;
inline constexpr int kLargeUnitsRadio = 8202;
inline constexpr int kFirstUnitText = 8208;

class TThicknessDlg : public Dialog {
  Q_OBJECT

 public:
  TThicknessDlg(QWidget* parent, Compound& material, const char* caption, int mode,
                int resourceId = kMaterialDialog);

 protected:
  // A layer whose thickness 0 has a meaning (a target of the ISOL mode, no stripper, a matter block
  // without effect) may be left empty.
  void AllowZeroThickness() { zeroThicknessAllowed_ = true; }
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  // True when the cells may be accepted; otherwise tells the user what is wrong.
  bool Acceptable();

  virtual void EvComponentCheck(int i);
  virtual void EvUnitChosen(int id);
  virtual void EvDimensionChosen();
  virtual void ThicknessChanged(int form);
  virtual void EvThicknessEdited(int form);
  // Whether the typed thickness, angle and density are possible; while not, derived values show "-".
  bool InputPossible() const;
  // Hook after every thickness display.
  virtual void AfterChange() {}

  Compound& Material() { return material_; }
  int CurrentForm() const { return material_.GetUnit() & 3; }
  bool WithoutThickness() const { return mode_ == kMaterialWithoutThickness || mode_ == kGasComposition; }

 private:
  bool zeroThicknessAllowed_ = false;
  void FillControls();
  void ShowComponent(int i);
  // The component's mass in its cell, checked against the weights its element keeps.
  void ShowMass(int i);
  void ShowName();
  void ShowDensity();
  void ShowStoichColumn();
  void EvChangeZ(int i);
  void EvChangeSymbol(int i);
  void EvChangeMass(int i);
  void EvChangeAtoms(int i);
  void EvStateChosen();
  void EvChangeDensity();
  void EvChangeAngle();
  void CmCalculateAngle();
  void CmCalculateDensity();
  void CmPeriodicTable(int i);
  void CmCompoundDictionary();

  Compound& material_;
  Compound backup_;
  int mode_;
  bool setUpDone_ = false;
};

class TThickAngleDlg : public Dialog {
  Q_OBJECT

 public:
  TThickAngleDlg(QWidget* parent, Ctarget& material, int resourceId = kAngleDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void EvFormChosen();
  void EvThicknessEdited(int id);
  void ComputeAngle();

  Ctarget& caller_;
  Ctarget copy_;
  double angle_ = 0;
  bool valid_ = false;
};

}  // namespace zefa::ui
