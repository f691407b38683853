/*
 * Holds the table of plot kinds and the arithmetic behind their axes. A kind gives two quantity
 * codes, and the Uses and Needs functions derive from them which measurements are required. Z
 * reconstruction and its calibration share one stopping term, and ZWidth calls both to see how far
 * Z moves under each spread. ComputeIdRanges finally turns values and widths into axis limits.
 */
#include "plot/identification_quantities.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/numeric_helpers.h"

namespace zefa {

namespace {

// The index is the plot command minus kIdPlotFirstCommand, so reordering rows changes which plot a
// command opens. Take the axes from the codes, not from the title: "dE-TOF" and "TOF-X" both have
// the time of flight on x.
constexpr IdPlotKind kKinds[kIdPlotKindCount] = {
    {"dE-TOF", kIdTimeOfFlight, kIdEnergyLoss}, {"TKE-TOF", kIdTimeOfFlight, kIdTke},
    {"dE-TKE", kIdTke, kIdEnergyLoss},          {"dE-dE2", kIdEnergyLoss, kIdEnergyLoss2},
    {"dE-X", kIdX, kIdEnergyLoss},              {"dE-Y", kIdY, kIdEnergyLoss},
    {"TKE-X", kIdX, kIdTke},                    {"TKE-Y", kIdY, kIdTke},
    {"TOF-X", kIdTimeOfFlight, kIdX},           {"TOF-Y", kIdTimeOfFlight, kIdY},
    {"X-Y", kIdX, kIdY},                        {"X-X2", kIdX, kIdX2},
    {"Z-A/Q", kIdMassOverQ, kIdZ},              {"Z vs A-2Q", kIdMassMinus2Q, kIdZ},
    {"Z vs A-3Q", kIdMassMinus3Q, kIdZ},        {"Range-X", kIdX, kIdRange},
};

// 2 m_e c^2 / I for silicon (I about 172 eV).
constexpr double kBetheArgument = 5930;

// ln(5930 b^2 / (1 - b^2)) / b^2 - 1: the energy loss per Z^2, up to a constant.
double StoppingTerm(double beta) {
  // Needs beta strictly between 0 and 1. The logarithm turns negative below a beta of about 0.013,
  // which is why the callers test the sign before taking a root.
  const double b2 = beta * beta;
  return std::log(kBetheArgument * b2 / (1 - b2)) / b2 - 1;
}

// Half the sum of the distances of two trial Z from the true one.
double Deviation(int Z, double z1, double z2) { return (std::fabs(z1 - Z) + std::fabs(z2 - Z)) / 2; }

}  // namespace

const IdPlotKind& IdentificationPlotKind(int kind) { return kKinds[std::clamp(kind, 0, kIdPlotKindCount - 1)]; }

bool UsesQuantity(const Detectors& detectors, int code) { return detectors.xCode == code || detectors.yCode == code; }

bool NeedsEnergyLoss(const Detectors& d) {
  return UsesQuantity(d, kIdEnergyLoss) || UsesQuantity(d, kIdZ) || UsesQuantity(d, kIdMassOverQ);
}

bool NeedsTimeOfFlight(const Detectors& d) {
  for (int code : {kIdTimeOfFlight, kIdZ, kIdMassOverQ, kIdMassMinus2Q, kIdMassMinus3Q})
    if (UsesQuantity(d, code)) return true;
  return false;
}

double ZFromEnergyLoss(double beta, double dE, double K) {
  // Trial values shifted by ZWidth can leave the physical range; the limits keep the logarithm,
  // the division and the root defined.
  beta = std::clamp(beta, 0.00001, 0.99999);
  dE = std::max(dE, 0.00001);
  const double v = StoppingTerm(beta);
  return v > 0 ? K * std::sqrt(dE / v) : 0;
}

// Solves the formula of ZFromEnergyLoss for K. With a stopping term of 400, dE = 100 and Z = 20, K
// is 40, and 40 * sqrt(100 / 400) gives 20 again.
double ZCalibrationFactor(int Z, double beta, double dE) {
  if (!(beta > 0 && beta < 1) || !(dE > 0)) return 0;
  const double v = StoppingTerm(beta);
  return v > 0 ? Z * std::sqrt(v / dE) : 0;
}

double MassOverQFromRigidity(double brho, double betaGamma) { return kInverseBrhoFactor * brho / betaGamma; }

double FlightTimeNs(double pathMetres, double beta) { return pathMetres * kInverseSpeedOfLightNsPerM / beta; }

// 50 MHz gives 20 ns.
double RfPeriodNs(double frequencyMHz) { return 1000 / frequencyMHz; }

double MassMinusChargeWidth(int k, double tke, double tkeWidth, double massOverQ, double massOverQWidth,
                            double massMinusKQ) {
  if (!(tke > 0) || !(massOverQ > 0)) return kAbsentValue;
  // Adds the relative widths in quadrature: 3% in TKE and 2% in A/Q with k = 2 give 5%, and for
  // A-2Q = 4 the width is 0.05 * 2 = 0.1. The floor of 1 keeps the width from vanishing where A is
  // close to kQ.
  return RootSumSquares4(tkeWidth / tke, k * massOverQWidth / massOverQ, 0, 0) *
         std::sqrt(std::max(std::fabs(massMinusKQ), 1.0));
}

double ZWidth(int Z, double beta, double dE, double dEWidth, const ZSpreads& s) {
  // Calibrated at the measured point, so that the unshifted values give back Z and the deviations
  // show only the effect of the spreads.
  const double K = ZCalibrationFactor(Z, beta, dE);
  auto z = [K](double b, double e) { return ZFromEnergyLoss(b, e, K); };
  const double a = Deviation(Z, z(beta + s.beta1, dE), z(beta - s.beta1, dE));
  const double b = Deviation(Z, z(beta, dE + s.energyLoss), z(beta, dE - s.energyLoss));
  // Velocity and energy loss move together here, a lower velocity with a higher loss, so their
  // effects on Z combine before the quadratic sum.
  const double c = Deviation(Z, z(beta - s.beta2, dE + dEWidth), z(beta + s.beta2, dE - dEWidth));
  return RootSumSquares4(a, b, c, 0);
}

std::array<IdRange, kIdQuantityCount> ComputeIdRanges(const IdPoints& points, double yieldThreshold) {
  std::array<IdRange, kIdQuantityCount> ranges{};
  // Positions can be negative throughout, and a maximum started at 0 would then stay there. A-2Q
  // and A-3Q keep the start at 0, so their ranges reach at least up to 0.
  for (int code : {kIdX, kIdX2, kIdY, kIdRange}) ranges[code].max = -1e10;
  const std::size_t count = points.yields.size();
  bool anyPasses = false;
  for (double y : points.yields) anyPasses = anyPasses || y > yieldThreshold;
  for (int code = 0; code < kIdQuantityCount; ++code) {
    const auto values = points.values[code];
    const auto widths = points.widths[code];
    // A quantity without values for all points keeps its starting limits, for most codes a minimum
    // of 1e10 above a maximum of 0.
    if (values.size() < count || widths.size() < count) continue;
    IdRange& r = ranges[code];
    const double sigmas = code == kIdTimeOfFlight ? 1 : 2;
    for (std::size_t i = 0; i < count; ++i) {
      if (anyPasses && !(points.yields[i] > yieldThreshold)) continue;
      if (code == kIdTimeOfFlight && values[i] == kAbsentValue) continue;
      r.max = std::max(r.max, values[i] + sigmas * widths[i]);
      r.min = std::min(r.min, values[i] - sigmas * widths[i]);
    }
  }
  // A dE of 10 with width 6 spans -2 to 22 and is cut to 0 to 22.
  ranges[kIdRange].min = std::max(ranges[kIdRange].min, 0.0);
  for (int code : {kIdEnergyLoss, kIdEnergyLoss2, kIdZ}) ranges[code].min = std::max(ranges[code].min, 0.0);
  return ranges;
}

}  // namespace zefa
