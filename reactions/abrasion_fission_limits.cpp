/*
 * Validates the abrasion-fission settings and turns a beam number into a stopping number. The
 * checks run from boundary range through boundary order to the coefficients and stop at the first
 * failure, so one call raises at most one message box.
 */
#include "reactions/abrasion_fission_limits.h"

#include <algorithm>
#include <climits>

#include "foundation/model_ranges.h"
#include "platform/system/user_channel.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

bool RefuseAbrasionFissionLimit(const char* text, const char* caption) {
  User().MessageBox(text, caption, mb::kOk | mb::kIconError);
  return false;
}

}  // namespace

bool AbrasionFissionCoefficientsValid(const ProgramOptions& o) {
  for (double coef : {o.AbrasionFissionZbCoef, o.AbrasionFissionNbCoef})
    if (!kStopCoefficientRange.Contains(coef))
      return RefuseAbrasionFissionLimit("check coefficients to get Zstop and Nstop!", "Error!");
  return true;
}

bool AbrasionFissionLimitsValid(const ProgramOptions& o) {
  const double e1 = o.AbrasionFissionEboundary[0];
  // The range constant decides; the 15 and 150 are plain text and have to be changed along with
  // it.
  if (!kAbrasionFissionBoundaryRange.Contains(e1)) return RefuseAbrasionFissionLimit("15 < E_boundary_1 < 150!", "Check cells!");
  // Equal boundaries pass.
  if (e1 > o.AbrasionFissionEboundary[1])
    return RefuseAbrasionFissionLimit("E_bound LOW >\nE_bound HIGH !", "Check cells!");
  return AbrasionFissionCoefficientsValid(o);
}

// Clamped: a coefficient typed far past its limit (which OK refuses) is shown, not overflowed.
int StopNumber(int beamNumber, double coefficient) {
  // Adding 0.5 before the truncating cast rounds half up: 50 * 0.25 = 12.5 gives 13.
  return static_cast<int>(std::clamp(beamNumber * coefficient + 0.5, 0.0, static_cast<double>(INT_MAX)));
}

}  // namespace zefa
