#pragma once
// "Fusion cross-section plot" (18824): the cross-section plot-type dialog of
// fusion-evaporation with the choice between an excitation function over an
// energy range and the cross sections at the reaction's energy, the energy
// quantity and range, the number of points, the residue whose excitation
// function is wanted and the name of the excitation-function file.

#include "plot/plot_type_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"

namespace zefa {
class Creglage;
}

namespace zefa::ui {

inline constexpr int kFusionPlotDialog = 18824;
inline constexpr int kFusionFissionPlotDialog = 18830;  // the fusion-fission variant

// Controls.
inline constexpr int kEnergyDependenceRadio = 7196;
inline constexpr int kFixedEnergyRadio = 7197;
inline constexpr int kEnergyQuantityRadio = 18210;  // + FusionEnergyKind
inline constexpr int kEnergyQuantityLabel = 18224;
inline constexpr int kEnergyLowerEdit = 7198;
inline constexpr int kEnergyUpperEdit = 7199;
inline constexpr int kFusionPointsList = 7284;
inline constexpr int kResidualYesRadio = 7282;
inline constexpr int kResidualNoRadio = 7283;
inline constexpr int kResidueButton = 7280;
inline constexpr int kOneBarnCheck = 7189;
inline constexpr int kFirstChanceFissionCheck = 17194;
inline constexpr int kExcitationFileCheck = 18220;
inline constexpr int kExcitationFileButton = 18221;
inline constexpr int kFusionCalculatorButton = 18225;

class TFusionPlotDlg : public TPlotCSnewDlg {
  Q_OBJECT

 public:
  // residue: the nucleus whose excitation function is wanted (edited here).
  // A command that puts 1 into the energy-dependence or residual field makes
  // that the remembered choice.
  TFusionPlotDlg(QWidget* parent, Creglage& residue, PlotTypeChoice& type, PlotRangeChoice& range,
                 ModelPlotValues& values, int resourceId = kFusionPlotDialog);

 protected:
  void SetupWindow() override;
  // Stores the fusion choices once the family accepted.
  void CheckAndAccept() override;

  Creglage& residue_;
  ModelPlotValues& values_;
  bool fusionFission_;

 private:
  void PlotKindChanged();
  void ResidualChanged();
  void UpdateFileButton();
  void EnergyQuantityChanged();
  void CmResidue();
  void CmFusionCalculator();
  void CmExcitationFile();
  void UpdateLimitLabels();
  void BuildExcitationFileName();
};

}  // namespace zefa::ui
