/*
 * Scans the potential of two nuclei, nuclear attraction plus Coulomb repulsion, over a fixed grid
 * of distances and reads the barrier and the fusion cross sections from it. BassNuclearRadius sets
 * the start of the scan and the strength of the attraction; BarrierCurvature enters the
 * quantum-mechanical curve. Each cross section is the minimum of its curve, and the shape decides
 * which one supplies sigma[0], the fusion radius and the filled curve. With Ecm above 0, gOptions
 * must be set even when the shape is explicit.
 */
#include "deexcitation/bass_fusion.h"

#include <array>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/nucleus.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Radius corrections of the light nuclei, by mass number 1..23.
constexpr std::array<double, 23> kLightRadiusCorrection = {
    0.76, 0.43, 0.29, 0.22, 0.17, 0.13, 0.11, 0.09, 0.08, 0.06, 0.05, 0.04,
    0.04, 0.03, 0.03, 0.02, 0.02, 0.02, 0.01, 0.01, 0.01, 0.01, 0.01};

constexpr int kLastGridIndex = 599;
constexpr double kGridStep = 0.0500001;  // fm

}  // namespace

double BassNuclearRadius(int A) {
  // 1.6124 is 1.16 * 1.39, so one power serves both terms. A = 16 gives 2.92 - 0.55 + 0.02, about
  // 2.39 fm.
  const double scaled = 1.16 * std::pow(static_cast<double>(A), 0.3333);
  double R = scaled - 1.6124 / scaled;
  if (A >= 1 && A <= static_cast<int>(kLightRadiusCorrection.size())) R += kLightRadiusCorrection[A - 1];
  return R;
}


double BarrierCurvature() { return gOptions->HOmega > 0 ? gOptions->HOmega : 3.0; }

void BassFusion(const Celement& projectile, const Celement& target, double Ecm, BassFusionResult& result,
                double Q, int shape, bool fill) {
  if (Ecm <= 0) return;
  const double hbarOmega = BarrierCurvature();
  if (shape == -1) shape = gOptions->BarrierShape;
  shape = shape == 0 ? 0 : 1;

  const double R1 = BassNuclearRadius(projectile.GetA());
  const double R2 = BassNuclearRadius(target.GetA());
  const double reducedRadius = R1 * R2 / (R1 + R2);
  const double coulomb = kCoulombE2 * projectile.GetZAsDouble() * target.GetZAsDouble();

  // Twenty steps make 1 fm, so the scan starts about at touching. For R1 + R2 = 10.03 the index
  // 200 (10.00002 fm) is skipped below as s <= 0, and 201 is the first to count.
  const int first = static_cast<int>(20 * (R1 + R2));
  if (fill) {
    const double from = first * kGridStep, to = 29.9500599;
    gBassCrossSection = std::make_unique<distribution>(from, to, kLastGridIndex - first, "BassCS", "mb");
    gBassPotential = std::make_unique<distribution>(from, to, kLastGridIndex - first, "BassV", "MeV");
  }
  double minClassical = 1e20, minQuantum = 1e20;
  double barrier = 0, fusionRadius = 0, barrierPosition = 0;
  for (int i = first; i <= kLastGridIndex; ++i) {
    const double r = i * kGridStep;
    const double s = r - R1 - R2;
    if (s <= 0 || r < 1e-10) continue;
    const double V = -reducedRadius / (0.03 * std::exp(s / 3.3) + 0.0061 * std::exp(s / 0.65)) + coulomb / r;
    const double classical = 10.0 * kPi * r * r * (1.0 - V / Ecm);
    const double x = kTwoPi * (Ecm - V) / hbarOmega;
    // Above x = 100, ln(1 + e^x) equals x to double precision, and the shortcut keeps exp from
    // overflowing. The factor 10 turns fm^2 into mb.
    const double quantum = 10.0 * r * r * hbarOmega / (2.0 * Ecm) * (x > 100 ? x : std::log1p(std::exp(x)));
    if (fill) {
      gBassCrossSection->SetValue(i - first, shape == 0 ? classical : quantum);
      gBassPotential->PutValue(i - first, V);
    }
    if (classical < minClassical) {
      minClassical = classical;
      if (shape == 0) fusionRadius = r;
    }
    if (quantum < minQuantum) {
      minQuantum = quantum;
      if (shape == 1) fusionRadius = r;
    }
    if (V > barrier) {
      barrier = V;
      barrierPosition = r;
    }
  }
  result.sigma[1] = barrier > Ecm ? 0.0 : std::fmax(minClassical, 0.0);
  result.sigma[2] = std::fmax(minQuantum, 0.0);
  result.sigma[0] = result.sigma[1 + shape];
  // Only the cross sections are cleared; the barrier and both radii are still reported.
  if (Ecm + Q <= 0) result.sigma = {0, 0, 0};
  result.barrier = barrier;
  result.fusionRadius = fusionRadius;
  result.barrierPosition = barrierPosition;
}

}  // namespace zefa
