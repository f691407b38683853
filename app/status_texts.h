#pragma once
// The texts of the status bar's four gadgets, from the program's state.

#include <string>
#include <vector>

namespace zefa {

class MATRIX;

// "Ncalc=%-4d": the number of registry entries (last used index + 1).
std::string CalcCountText(int lastResultIndex);
// "Sum=%.3g": the summed rate of the registry; "Sum=%.3g with %d hidden" when
// it counts entries whose nuclei the chart does not show.
std::string RateSumText(double rateSum, int hidden = 0);
// "Z-Q=" and the electron numbers of the stages joined by ','; "No charge
// states" while the charge-state mode is off.
std::string ChargeStateText(int chargeStateMode, const std::vector<int>& stageElectrons);
// "DG=%-.2fmm/%    NP=%i    R=0x%02X": the dispersion, the larger in size of
// the total matrix's (x|d) and (y|d) (the latter when equal), the point count
// and the mask of active mechanisms.
std::string DistributionInfoText(const MATRIX& totalMatrix, int pointCount, unsigned activeMechanisms);

// The same from the program-wide state.
std::string CurrentCalcCountText();
std::string CurrentRateSumText();
std::string CurrentChargeStateText();
std::string CurrentDistributionInfoText();

}  // namespace zefa
