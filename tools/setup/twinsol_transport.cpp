/*
 * Computes beam sigma, matrix ray and traced ray through the separator on one common grid.
 * ComputeTwinsolTransport refuses unsuitable steps and lengths, sizes the curves, has the model
 * trace the ray, and then adds the matrix results and the combined radius and angle at each point.
 * Its return code is what ReportTwinsolTracking turns into a message.
 */
#include "tools/setup/twinsol_transport.h"

#include <algorithm>
#include <cmath>

#include "beamline/twin_solenoid.h"
#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"

namespace zefa {

// A small placeholder grid makes the curves exist before the first run.
TwinsolCurves::TwinsolCurves() { Reset(1, 4); }

void TwinsolCurves::Reset(double length, int intervals) {
  for (auto& curve : curves_) curve = std::make_unique<distribution>(0.0, length, intervals);
}

// With 20 steps per point, 5.01 m in steps of 0.002 m gives 5.01 / 0.04 = 125.25, hence 126
// intervals. The result stays a double so that a huge count can be compared with the limit before
// it is turned into an int.
double TwinsolIntervals(double length, double step) {
  return std::floor(length / (kTwinsolStepsPerPoint * step) + 1);
}

std::string TwinsolRunFault(const G_twinsol& model, double extraLength) {
  // The step is checked first because the interval count below divides by it.
  if (!kSolenoidStepRange.Contains(model.step)) return "The step must be " + kSolenoidStepRange.Describe() + ".";
  if (!kSolenoidDistanceRange.Contains(model.maxDistance))
    return "The distance must be " + kSolenoidDistanceRange.Describe() + ".";
  const double n = TwinsolIntervals(model.maxDistance + extraLength, model.step);
  if (n <= kSolenoidIntervalLimit) return {};
  return Format("The transport over %g m in steps of %g m needs %.0f intervals (distance / (20 step)); at most %d "
                "are allowed: enlarge the step or shorten the distance.",
                model.maxDistance, model.step, n, kSolenoidIntervalLimit);
}

int ComputeTwinsolTransport(G_twinsol& model, TwinsolCurves& curves, double extraLength) {
  // A refused run returns before Reset, so the earlier curves stay as they were.
  if (!TwinsolRunFault(model, extraLength).empty()) return kTwinsolRunRefused;
  model.UpdateOffsets();
  const int n = static_cast<int>(TwinsolIntervals(model.maxDistance + extraLength, model.step));
  // The grid covers whole intervals and may end beyond the requested length: 126 of 0.04 m reach
  // 5.04 m instead of 5.01 m.
  curves.Reset(kTwinsolStepsPerPoint * n * model.step, n);
  const int code = model.TraceRay({&curves.Family(kRayTraceFamily, kX), &curves.Family(kRayTraceFamily, kA),
                                   &curves.Family(kRayTraceFamily, kY), &curves.Family(kRayTraceFamily, kB),
                                   &curves.Tracked(kTrackedBeta), &curves.Tracked(kTrackedTime),
                                   &curves.Tracked(kTrackedRadialField), &curves.Tracked(kTrackedAxialField)});
  constexpr int kRadius = 4, kAngle = 5;
  for (int i = 0; i <= n; ++i) {
    // Reset gave the curves the same grid, so the first one can supply z for them all.
    const OPTICAL_MATRIX& m = model.MatrixUpTo(curves.Family(0, 0).GetX(i));
    MATRIX sigma(kPhaseSpaceSize, 1);
    MATRIX::PropagateSigma(sigma, m, model.beam);
    const MATRIX ray = MATRIX::Multiply(m, model.rayStart);
    for (int c : {kX, kA, kY, kB}) {
      curves.Family(kBeamSigmaFamily, c).PutValue(i, sigma(c, 0));
      curves.Family(kBeamRayFamily, c).PutValue(i, ray(c, 0));
    }
    for (int family = 0; family < kTwinsolFamilyCount; ++family) {
      const auto value = [&](int c) { return curves.Family(family, c).GetValue(i); };
      // Radius and angle combine values stored at the same point, so this loop must follow the one
      // that fills the sigma and matrix ray families.
      curves.Family(family, kRadius).SetValue(i, std::hypot(value(kX), value(kY)));
      curves.Family(family, kAngle).SetValue(i, std::hypot(value(kA), value(kB)));
    }
  }
  return code;
}

void ReportTwinsolTracking(int code) {
  if (code >= 0) return;
  // This code must be tested before the division below, which would take it for coil 1.
  if (code == -779) {
    User().MessageBox("Too thick midplane absorber!\nCheck thickness", "Projectile stopped in the Absorber!",
                      mb::kIconError);
    return;
  }
  // Multiples of -777 name the coil, and the half keeps truncation from falling one short: -1554
  // gives 1554.5 / 777 = 2.0006, so 2. A code such as -1 gives 0 and shows no message.
  const int coil = static_cast<int>(-(code - 0.5) / 777);
  if (coil >= 1 && coil <= o_twinsol::kCoilCount)
    User().MessageBox("the ray is out of the electrode", Format("Solenoid ~ %d", coil), mb::kIconError);
}

}  // namespace zefa
