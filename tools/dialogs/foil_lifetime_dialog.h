#pragma once
// TFoilLifeTimeDlg: how long a stripper foil lives in an intense beam, by radiation
// damage and by sublimation, for a stationary or pulsed beam on a fixed or rotating
// foil. Works on its own copies of the beam, the foil material and the beam vector
// and on the program-wide gFoilSettings; the set-up is kept in ".foil" files.

#include <string>

#include "beamline/beam.h"
#include "foundation/absorbed_dose.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialogs.h"
#include "tools/dialogs/foil_plots.h"
#include "tools/setup/foil_lifetime.h"
#include "tools/setup/foil_settings.h"

namespace zefa::ui {

inline constexpr int kFoilLifetimeDialog = 10602;
inline constexpr int kCmStripperFoilLifetime = 7018;

// Controls addressed from outside the dialog (tests).
inline constexpr int kFoilFirstFluxRadio = 9511;
inline constexpr int kFoilFirstShapeRadio = 9516;
inline constexpr int kFoilPulseLengthEdit = 9701;
inline constexpr int kFoilRepetitionEdit = 9704;
inline constexpr int kFoilRadiusEdit = 9710;
inline constexpr int kFoilRotationEdit = 9711;
inline constexpr int kFoilSigmaValue = 9561;
inline constexpr int kFoilAreaLabel = 9565;
inline constexpr int kFoilTemperatureValue = 9543;
inline constexpr int kFoilRadiationLifetimeValue = 9544;
inline constexpr int kFoilSublimationSeconds = 9582;
inline constexpr int kFoilSublimationHours = 9581;
inline constexpr int kFoilPowerLostValue = 9505;
inline constexpr int kFoilEpsilonEdit = 9540;
inline constexpr int kFoilK1Edit = 9551;
inline constexpr int kFoilK1Check = 9621;
inline constexpr int kFoilFileNameText = 9610;
inline constexpr int kFoilOpenButton = 9611;
inline constexpr int kFoilSaveButton = 9612;
inline constexpr int kFoilRadiusFromAreaButton = 9508;
inline constexpr int kFoilTableButton = 9594;
inline constexpr int kFoilDamagePlotButton = 9553;
inline constexpr int kFoilStationaryPlotButton = 9583;
inline constexpr int kFoilPulsedPlotButton = 7980;

class TFoilLifeTimeDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TFoilLifeTimeDlg(QWidget* parent, int resourceId = kFoilLifetimeDialog);

  const FoilLifetime& Results() const { return results_; }

 protected:
  void SetupWindow() override;
  void CmOk() override {}  // Enter does not close the dialog

 private:
  void FillCells();
  void UpdateK1Cells();
  // False while an enabled, shown cell holds no number of its range.
  bool CellsHoldNumbers() const;
  void Recalculate();
  void ShowSpot();
  void ShowResults();
  void ShowStructureCells();
  void SetQuietly(int id, const std::string& text);

  void CmFluxStructure();
  void CmSpotShape();
  void CmHeatCapacityMode();
  void CmSimulationSize();
  void CmK1Function();
  void EvPulseChange();
  void EvRotationChange();
  void EvCapacityChange();
  void EvMaterialChange();
  void CmBeam();
  void CmFoil();
  void CmRadiusFromArea();
  void CmOpenFoilFile();
  void CmSaveFoilFile();
  void CmHeatCapacityPage();
  // Sets the record from gFoilFile; false when the user cancels.
  bool ChooseFoilFile(bool save);
  // The reader's or writer's fault when it named one.
  void ShowFileTrouble(const std::string& fault = {});
  FoilPlotInput PlotInput() { return {gFoilSettings, beam_, material_, foilNucleus_, results_}; }

  Cproj beam_;
  Compound material_;
  Celement foilNucleus_;
  BEAM beamVector_;
  GaussianEnclosingRadius radius_;
  distribution history_{0, 1, 128};
  FoilLifetime results_;
  FileDialogData fileRecord_;
};

}  // namespace zefa::ui
