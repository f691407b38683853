/*
 * Samples Rutherford scattering at N + 1 points and fills the cross-section, impact-parameter and
 * closest-approach curves in one loop. The CM curve steps in CM angle; the four LAB curves step in
 * LAB angle, and each of their points is mapped back to a CM angle at which both quantities are
 * evaluated. The loop also gathers the value ranges. The grazing marks are interpolated on the
 * finished curves, so they have to come after it.
 */
#include "tools/calculators/rutherford_curves.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "reactions/two_body_tables.h"

namespace zefa {
namespace {

constexpr double kFirstAngle = 0.05;
constexpr double kLastAngle = 179.9;
// The LAB curves end just short of the particle's largest angle: for 45 degrees at 44.9955.
constexpr double kLabShare = 0.9999;
constexpr double kSmallestGrazingLab = 0.0099;

struct LabCurve {
  int particle, branch;
};
// Entry c fills curve c + 1, because curve 0 is the CM one.
constexpr LabCurve kLabCurves[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

}  // namespace

double RutherfordImpactParameter(double a, double thetaDeg) {
  double theta = thetaDeg * kDegToRadPrecise;
  // Keeps the tangent off 0, so b is finite at 0 degrees: about 2e5 times a.
  if (std::fabs(theta) < 1e-5) theta = 1e-5;
  return a / std::tan(theta / 2);
}

double RutherfordClosestApproach(double thetaDeg, double b) {
  // At 180 degrees the divisor 1 - sin(half) would be 0, hence the cap. At 90 degrees b equals a
  // and the result is 0.7071 / 0.2929 = 2.414 times a.
  const double half = std::min(thetaDeg, 179.999) * kDegToRadPrecise / 2;
  return b * std::cos(half) / (1 - std::sin(half));
}

int RutherfordIntervals(const ReactionCinematiqueDistribution& k) { return k.IsMottIdentical() ? 4000 : 1000; }

RutherfordCurves BuildRutherfordCurves(ReactionCinematiqueDistribution& k, double a, double grazingCm) {
  const int N = RutherfordIntervals(k);
  RutherfordCurves out;
  const double maxLab[] = {k.maxFragAngle, k.maxResAngle};
  out.crossSections.emplace_back(kFirstAngle, kLastAngle, N, "deg", "CM");
  for (const LabCurve& c : kLabCurves)
    out.crossSections.emplace_back(kFirstAngle, kLabShare * maxLab[c.particle], N, "deg", c.particle ? "Lab4" : "Lab3");
  // Copies the axes and names; the loop overwrites the values.
  out.impactParameters = out.crossSections;
  out.closestApproach = distribution2(kFirstAngle, kLastAngle, N, "deg", "CM-Closest");

  const auto track = [&out](double theta, double sigma, double b) {
    // The steep ends near 0 and 180 degrees would swamp the ranges. LAB points are judged by their
    // CM angle too.
    if (theta <= 1 || theta >= 179) return;
    out.sigmaLow = std::min(out.sigmaLow, sigma);
    out.sigmaHigh = std::max(out.sigmaHigh, sigma);
    out.bLow = std::min(out.bLow, b);
    out.bHigh = std::max(out.bHigh, b);
  };
  for (int i = 0; i <= N; ++i) {
    const double theta = out.crossSections[0].GetX(i);
    const double sigma = k.RutherfordCrossSectionDeg(theta);
    const double b = RutherfordImpactParameter(a, theta);
    out.crossSections[0].SetValue(i, sigma);
    out.impactParameters[0].SetValue(i, b);
    // The x of this curve is b, not the angle; b falls as theta grows, so x runs from large to
    // small.
    out.closestApproach.PutPoint(i, b, RutherfordClosestApproach(theta, b));
    track(theta, sigma, b);
    for (int c = 0; c < 4; ++c) {
      const LabCurve& lab = kLabCurves[c];
      // Raising small CM angles to 0.05 degrees keeps the cross section away from its divergence
      // at 0.
      const double cm =
          std::max(k.CmAngleAtLabAngle(out.crossSections[c + 1].GetX(i), lab.particle, lab.branch), kFirstAngle);
      const double labSigma = k.RutherfordCrossSectionDeg(cm) * k.SolidAngleWeight(cm, lab.particle);
      const double labB = RutherfordImpactParameter(a, cm);
      out.crossSections[c + 1].SetValue(i, labSigma);
      out.impactParameters[c + 1].SetValue(i, labB);
      track(cm, labSigma, labB);
    }
  }
  out.closestApproach.UpdateRange();
  // A low that is positive but under 0.001 stays as it is.
  if (out.sigmaLow <= 0) out.sigmaLow = 0.001;

  out.grazingCm = grazingCm;
  out.grazingLab = k.AngularWeight(grazingCm, 0);
  out.grazingShown = out.grazingLab > kSmallestGrazingLab;
  // Without grazing marks the closest-approach axes keep their defaults, 0 to 1000.
  if (!out.grazingShown) return out;
  out.sigmaGrazing = out.crossSections[0].InterpolateOrEdge(grazingCm, kInterpolateLinear, false, true);
  out.bGrazing = out.impactParameters[0].InterpolateOrEdge(grazingCm, kInterpolateLinear, false, true);
  out.rGrazing = out.closestApproach.InterpolateOrEdge(out.bGrazing, kInterpolateLinear, false, true);
  // Points with b below the grazing value are all moved onto the grazing point, so the curve ends
  // there; the range must then be updated again.
  for (int i = 0; i <= N; ++i)
    if (out.closestApproach.GetXAt(i) < out.bGrazing) out.closestApproach.PutPoint(i, out.bGrazing, out.rGrazing);
  out.closestApproach.UpdateRange();
  // A grazing b of 12 gives the axis 10 to 32, one of 5 gives 3 to 30.
  out.bAxisLow = std::max(out.bGrazing - 2, 0.0);
  out.bAxisHigh = std::max(out.bGrazing + 20, 30.0);
  out.rAxisLow = std::max(out.rGrazing - 10, 0.0);
  out.rAxisHigh = std::max(out.rGrazing + 20, 30.0);
  return out;
}

}  // namespace zefa
