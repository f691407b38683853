#pragma once
// The dialogs of one coil of the two-solenoid separator:
// - TSolenoidDlg (14800) edits a working copy of the coil (field given as B(0)
//   or as current, geometry, MA constant, electrode flag) and shows its matrix
//   for the projectile and its outline; OK copies it into the caller's coil once the parts hold
//   the coil halves, Quit leaves the caller's coil as it was.
// - TElectrodeDlg (28800) edits the coil's coaxial electrode; OK writes the six
//   values into the record.

#include "beamline/solenoid_coil.h"
#include "foundation/projectile.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kTwinsolSolenoidDialog = 14800;
inline constexpr int kTwinsolElectrodeDialog = 28800;

enum TwinsolSolenoidControl : int {
  kTsProjectileText = 14852,
  kTsPeakFieldEdit = 14861,  // then the current edit
  kTsCurrentEdit = 14862,
  kTsPeakFieldRadio = 14863,  // then the current radio
  kTsCurrentRadio = 14864,
  kTsElectrodeCheck = 14853,
  kTsGasCheck = 14854,
  kTsElectrodeButton = 14855,
  kTsGasButton = 14856,
  kTsBlockLengthText = 14857,
  kTsMatrixButton = 14860,
  kTsCoilLengthEdit = 14865,
  kTsEffectiveRadiusEdit = 14866,
  kTsFirstPartEdit = 14867,
  kTsSecondPartEdit = 14868,
  kTsDrawingLengthEdit = 14869,
  kTsBoreEdit = 14870,
  kTsMaConstantEdit = 14875,
  kTsMaText = 14876,
  kTsSchemeButton = 14877,
};

enum TwinsolElectrodeControl : int { kTeFirstEdit = 28801 };  // length, radii, centre, potentials

class TSolenoidDlg : public Dialog {
  Q_OBJECT

 public:
  TSolenoidDlg(QWidget* parent, o_solenoid& solenoid, const Cproj& projectile, bool softEdges,
               int resourceId = kTwinsolSolenoidDialog);

  const o_solenoid& WorkingCopy() const { return copy_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  void EvFieldModeChange();
  void EvFieldValueChange(int k);
  void EvGeometryChange();
  void CmUseElectrode();
  void CmElectrodeSettings();
  void CmMatrix();
  void CmScheme();
  void ShowDerivedValues();
  // "-" for the values that follow from a refused field or geometry edit.
  void ShowRefused(int given);

  o_solenoid& solenoid_;
  o_solenoid copy_;
  Cproj projectile_;
  int polarity_;
  bool softEdges_;
};

class TElectrodeDlg : public Dialog {
  Q_OBJECT

 public:
  TElectrodeDlg(QWidget* parent, SolenoidElectrode& electrode, int resourceId = kTwinsolElectrodeDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  SolenoidElectrode& electrode_;
};

}  // namespace zefa::ui
