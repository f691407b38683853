#pragma once
// TBeamDlg: the primary beam. The ion (TCN1Dlg), its energy in five units, its
// intensity in four, RF and bunch length, and, when the caller hands them over, the
// emittance of the six beam coordinates with their shapes and pairings and the beam
// offsets. While the user types it shows the power lost in the target and stripper
// and the rigidity after them, or "-" while the typed energy or intensity is impossible.
//
// The dialog works on private copies of the projectile, emittance and offsets and
// writes them back only on OK; the records always come back in mm.

#include <optional>

#include "beamline/beam.h"
#include "beamline/beam_offset.h"
#include "editors/nucleus_target/choose_ion_dialog.h"
#include "foundation/projectile.h"
#include "views/dialog_flags.h"

namespace zefa::ui {

inline constexpr int kBeamDialog = 1003;

// Energy units of the edits 17541-17545.
enum BeamEnergyUnit : int { kEnergyPerNucleon = 0, kTotalKinetic = 1, kRigidity = 2, kMomentum = 3, kSourceVoltage = 4 };

enum BeamRestriction : int {
  kBeamFull = 0,
  kBeamFixedIntensityXD = 1,  // intensity and RF fixed, emittance X and D only
  kBeamFixedIntensity = 2,    // intensity and RF fixed
};

inline constexpr int kFirstEnergyEdit = 17541;
inline constexpr int kFirstEnergyRadio = 17550;
inline constexpr int kFirstIntensityRadio = 27520;
inline constexpr int kFirstIntensityEdit = 17514;
inline constexpr int kLostPowerText = 17518;
inline constexpr int kRfEdit = 1271;
inline constexpr int kBunchLengthEdit = 1273;
inline constexpr int kChargeAfterText = 1275;
inline constexpr int kRigidityAfterText = 1276;
inline constexpr int kFirst1DShapeList = 1230;
inline constexpr int kFirstModeBox = 1240;
inline constexpr int kFirst2DShapeList = 1250;
inline constexpr int kFirstLinkList = 1260;
inline constexpr int kFirstOffsetEdit = 1220;     // dX, dY, dT, dP
inline constexpr int kFirstOffsetDegrees = 1224;  // dT, dP in degrees
inline constexpr int kFirstOffsetUnit = 1226;     // units of dX, dY
inline constexpr int kBeamVectorButton = 1274;
inline constexpr int kBeamLengthsHelp = 9195;

class TBeamDlg : public TCN1Dlg {
  Q_OBJECT

 public:
  TBeamDlg(QWidget* parent, Cproj& projectile, BEAM* emittance, BeamOffset* offset, int tableMode,
           int* result, bool warnUnstable, int restriction, int resourceId = kBeamDialog);

  const Cproj& EditedProjectile() const { return proj_; }
  const BEAM* EditedEmittance() const { return emittance_ ? &*emittanceCopy_ : nullptr; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmHelp() override;
  void OnNucleusValid() override;

 private:
  bool Restricted() const { return restriction_ != kBeamFull; }
  double IonMass() const;
  // The energy per nucleon of a value in the unit, and the value of one, for the ion.
  double PerNucleon(int unit, double value) const;
  double InUnitOf(int unit, double perNucleon) const;
  // Each unit's field takes the energies per nucleon of EnergyPerNucleonRange, converted for the ion.
  void SetEnergyRanges();
  void ConvertEnergy(int unit);
  void UpdateIntensities();
  // Whether the typed energy and intensity are possible; while not, derived values show "-".
  bool InputPossible() const;
  void ShowNoDerivedValues();
  void SelectEnergyUnit();
  void SelectIntensityUnit(int unit);
  void EvIntensityEdited(int unit);
  void ReadAngles();
  void ChangeLengthUnit();
  void ShowEmittance();
  void ShowOffsets();
  // The offsets' unit statics; the edits take the document's range in the unit shown.
  void ShowOffsetUnits(int unit);
  void ShowShapes();
  void RefreshShapes();
  void SetCoordinateMode(int i);
  void Set1DShape(int i);
  void Set2DShape(int i);
  void LinkCoordinate(int i);
  void UnlinkCoordinate(int i);
  void EnablePairControls(int i, bool enable);

  Cproj& caller_;
  Cproj proj_;
  BEAM* emittance_;
  BeamOffset* offset_;
  std::optional<BEAM> emittanceCopy_;
  BeamOffset offsetCopy_;
  bool warnUnstable_;
  int restriction_;
  int energyUnit_ = -1;
  bool shapesReady_ = false;
  bool beamReady_ = false;
  int* result_;
};

}  // namespace zefa::ui
