#pragma once
// Utilities > Gas pressure optimization for gas-filled dipole (21482): the gas
// pressure of one gas-filled separator behind the stripper is swept over a
// geometric series, the line behind it retuned and the chosen fragment
// recalculated at every pressure; four plots show its charge in the gas, its
// momentum, its rate and its spatial widths against the pressure. The
// separator, the setting fragment and the options are as before afterwards.

#include <string>

#include "commands/scan_support.h"
#include "numerics/distribution2.h"

class QWidget;

namespace zefa {

class BLOCK_GFS;
class CalculationHost;
class Creglage;
class TGraph;

inline constexpr int kCmGasPressureOptimization = 21482;

// What the request dialog edits; kept while the program runs.
struct GasPressureScanSettings {
  double pMin = 0.1;  // Torr
  double pMax = 10.0;
};
inline GasPressureScanSettings gGasPressureScanSettings;

// The request dialog on gSelectedNucleus, opened again after a chart pick;
// true on OK, with the index of the chosen separator.
bool RunGasPressureDialog(QWidget* parent, GasPressureScanSettings& settings, int& separatorIndex,
                          const ChartPick& pick);

// The index-th enabled gas-filled separator behind the stripper; null when there is none.
BLOCK_GFS* GasSeparatorAt(int index);

// The curves of one scan; a point not computed holds -777.
struct GasPressureScan {
  enum Curve : int { kMeanCharge, kChargeWidth, kMeanMomentum, kMomentumWidth, kRate, kWidthX, kWidthY, kCurveCount };
  GasPressureScan(double pMin, double pMax, int intervals);

  std::vector<distribution2> curves;
  double largest[4] = {0, 0, 0, 0};  // per plot: charge, momentum, rate, spatial
  double smallest[4] = {1e50, 1e50, 1e50, 1e50};
  // The plot's notes, taken while the fragment was the setting fragment.
  std::string notes[3];
};

// Puts the range in order (exchanged when reversed, the minimum at least
// 1e-5 Torr, the maximum 10 Torr when not above it) and scans the fragment on
// the separator as the setting fragment, charge states off; progress gets
// 0..100. The separator, the setting fragment and the options are as before
// afterwards.
GasPressureScan ScanGasPressure(GasPressureScanSettings& settings, BLOCK_GFS& separator, const Creglage& fragment,
                                int intervals, CalculationHost& host, const std::function<void(int)>& progress);

// The command: the request, the separator, the scan on the chosen nucleus as
// the setting fragment and the plot window (returned; null when ended early).
TGraph* CmGasPressureOptimization(QWidget* parent, CalculationHost& host, const ChartPick& pick);

}  // namespace zefa
