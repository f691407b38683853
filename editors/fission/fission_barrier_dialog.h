#pragma once
// TFissionBarrierDlg (resource 1744): the fission-barrier model and its
// settings, on a nucleus chosen as in TCNSDlg. It shows the barrier of that
// nucleus in all seven models at L = 0, BarFit and FisRot at the display
// angular momentum Lx with the ground-state and yrast energies, and refreshes
// them on every change. The factor, the corrections, the odd-even constants
// and the in/out/max choice act at once (a cell when the user leaves it with an
// accepted number, and on OK) and are put back by Cancel; the model and the
// fallback model are stored on OK, which clears the calculations.

#include <array>
#include <string>

#include "editors/nucleus_target/choose_nucleus_dialog.h"

namespace zefa::ui {

inline constexpr int kFissionBarrierDialog = 1744;
// The plot-type dialog of the nuclide-database plots; registered as the barrier
// chain plot, which runs it first.
inline constexpr int kNuclidePlotTypeDialog = 18333;

enum FissionBarrierControl : int {
  kBarrierModelFirst = 7101,  // 7101..7107: models 0..6
  kBarrierModelValueFirst = 7140,  // 7140..7146: barrier at L = 0
  kBarrierSelectorFirst = 7171,  // 7171..7173: in, out, max (in,out)
  kBarrierFallbackModel = 7180,
  kBarrierFactorCell = 7161,
  kDisplayMomentumCell = 7125,
  kBarfitAtLx = 7150,
  kFisRotAtLx = 7151,
  kVanishingMomentum = 7160,
  kGroundStateAtLx = 7162,
  kYrastAtLx = 7163,
  kShellCorrectionsBox = 7121,
  kOddEvenCorrectionsBox = 7120,
  kProtonOddEvenCell = 7181,
  kNeutronOddEvenCell = 7182,
  kBarrierInformationGroup = 7184,
  kBarrierChainPlot = 7122,
  kBarrierMomentumPlot = 7183,
  kBarrierMakeDefault = 10519,
};

inline constexpr int kBarrierModelCount = 7;

class TFissionBarrierDlg : public TCNSDlg {
  Q_OBJECT

 public:
  TFissionBarrierDlg(QWidget* parent, Celement& nucleus, int mode, int* result,
                     int resourceId = kFissionBarrierDialog);

  // The display angular momentum, shared by every opening while the program runs.
  static int DisplayMomentum();

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;
  void OnNucleusValid() override { Refresh(); }

 private:
  // The settings that act at once, saved for Cancel.
  struct LiveSettings {
    double factor = 1;
    int shell = 1;
    int oddEven = 1;
    int selector = 2;
    double neutronDelta = 2.5;
    double protonDelta = 9.0;
  };

  void FillControls();
  void ReadSettings();
  // False while a cell the barriers depend on holds a refused text.
  bool CellsRead() const;
  void Refresh();
  void PlotAngularMomentum();

  LiveSettings saved_;
};

// Puts the dialog into the dialog registry (mode 10: no table-of-nuclides button).
void RegisterFissionBarrierDialog();

}  // namespace zefa::ui
