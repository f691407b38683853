/*
 * Formats the status bar's gadget texts. Functions that take arguments do the formatting without
 * touching program state, and the Current functions feed them the program-wide values.
 */
#include "app/status_texts.h"

#include <cmath>
#include <cstdio>

#include "beamline/matrix.h"
#include "beamline/optics_recalculation.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "foundation/mechanisms.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {

// An empty registry has last index -1 and so shows 0. The number is left-aligned in four places,
// which pads short counts with blanks.
std::string CalcCountText(int lastResultIndex) {
  char text[32];
  std::snprintf(text, sizeof text, "Ncalc=%-4d", lastResultIndex + 1);
  return text;
}

std::string RateSumText(double rateSum, int hidden) {
  char text[64];
  if (hidden > 0)
    std::snprintf(text, sizeof text, "Sum=%.3g with %d hidden", rateSum, hidden);
  else
    std::snprintf(text, sizeof text, "Sum=%.3g", rateSum);
  return text;
}

// Electron numbers 0, 1, 2 give "Z-Q=0,1,2"; with no stages only "Z-Q=" is left.
std::string ChargeStateText(int chargeStateMode, const std::vector<int>& stageElectrons) {
  if (chargeStateMode == 0) return "No charge states";
  std::string text = "Z-Q=";
  for (std::size_t i = 0; i < stageElectrons.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(stageElectrons[i]);
  }
  return text;
}

std::string DistributionInfoText(const MATRIX& totalMatrix, int pointCount, unsigned activeMechanisms) {
  const double horizontal = totalMatrix(kX, kDelta);
  const double vertical = totalMatrix(kY, kDelta);
  // Sizes are compared but the sign is kept: -30 and 20 show as -30.00. The mask is printed in
  // hexadecimal, so 5 appears as 0x05.
  const double dispersion = std::fabs(horizontal) > std::fabs(vertical) ? horizontal : vertical;
  char text[96];
  std::snprintf(text, sizeof text, "DG=%-.2fmm/%%    NP=%i    R=0x%02X", dispersion, pointCount, activeMechanisms);
  return text;
}

std::string CurrentCalcCountText() { return CalcCountText(gLastResultIndex); }

std::string CurrentRateSumText() { return RateSumText(gResultRateSum, ResultsTheChartHides()); }

// Before the options object exists the text is empty.
std::string CurrentChargeStateText() {
  return gOptions ? ChargeStateText(gOptions->ChargeStateMode, gOptions->ChargeStateElectrons) : "";
}

std::string CurrentDistributionInfoText() {
  return DistributionInfoText(gTotalMatrix, gDefaultBinCount, gActiveMechanisms);
}

}  // namespace zefa
