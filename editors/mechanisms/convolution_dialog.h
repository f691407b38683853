#pragma once
// TConvolutionDlg: the coefficients of the convolution model of the parallel
// momentum distribution (a Gaussian folded with an exponential friction
// tail), one column per variant with its coefficient, shift and the
// characteristics the model gives the setting fragment, beside the comparison
// velocity and width models. Live while the dialog is open (Cancel restores
// them); out-of-range cells show "ERROR!" and stop the computations. Plot 1D
// draws the three variants against a Gaussian with equal areas; Plot -
// Conv.Analysis a characteristic along chains of the chart.

#include <array>
#include <functional>

#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kConvolutionDialog = 15000;

// Renews the status bar's charge-state display; set by the application.
inline std::function<void()> gRenewChargeStateDisplay;

enum ConvolutionControl : int {
  kConvolutionReactionLine = 16948,
  kConvolutionP0 = 15207,
  kConvolutionVelocityRatio = 15206,
  kConvolutionWidthModel = 15203,
  kConvolutionWidthCoefficient = 15204,
  kConvolutionComparisonWidth = 15205,
  kConvolutionSigma = 15012,
  kConvolutionSurface = 15013,
  kConvolutionMethodFirst = 15380,  // 15380..15382
  kConvolutionCoefFirst = 15330,    // 15330..15332
  kConvolutionShiftFirst = 15390,   // 15390..15392
  kConvolutionEsFirst = 15320,
  kConvolutionTauFirst = 15340,
  kConvolutionPeakMomentumFirst = 15350,
  kConvolutionMeanRatioFirst = 15396,
  kConvolutionPeakRatioFirst = 15370,
  kConvolutionFwhmSigmaFirst = 15360,
  kConvolutionError = 15010,
  kConvolutionPlot1D = 15011,
  kConvolutionAnalysis = 15209,
  kConvolutionMakeDefault = 10519,
};

class TConvolutionDlg : public Dialog {
  Q_OBJECT

 public:
  explicit TConvolutionDlg(QWidget* parent);

  bool IsValid() const { return valid_; }

 protected:
  void SetupWindow() override;
  void CmOk() override;
  void CmCancel() override;
  void CmHelp() override;

 private:
  // The settings Cancel puts back.
  struct Saved {
    int method = 0;
    std::array<double, 3> coefficients{};
    std::array<double, 3> shifts{};
    double sigma = 0;
  };

  void FillCells();
  void ShowComparison();
  void CellsChanged();
  void SigmaChanged();
  void MethodChanged();
  void Writable();
  void CheckValidity();
  void ComputeResults();
  bool RefuseInvalid();
  void CmPlot1D();

  Saved saved_;
  double p0_ = 0;
  bool valid_ = true;
};

}  // namespace zefa::ui
