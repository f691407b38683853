#pragma once
// Identification plots: the axis quantities a detector set can measure, the
// sixteen plot kinds built from them, the reconstruction of Z from velocity
// and energy loss, the timing helpers and the axis ranges of the points.

#include <array>
#include <span>

#include "beamline/fragment_trace.h"

namespace zefa {

// Axis-quantity codes.
enum IdQuantity : int {
  kIdTke = 0,
  kIdEnergyLoss = 1,
  kIdEnergyLoss2 = 2,
  kIdTimeOfFlight = 3,
  kIdX = 4,
  kIdX2 = 5,
  kIdY = 6,
  kIdZ = 7,
  kIdMassOverQ = 8,
  kIdMassMinus2Q = 9,
  kIdMassMinus3Q = 10,
  kIdRange = 11,
};
inline constexpr int kIdQuantityCount = 12;
inline constexpr int kIdPlotKindCount = 16;
// The first 2D-Plot command; kind = command - this.
inline constexpr int kIdPlotFirstCommand = 29010;

struct IdPlotKind {
  const char* title;
  int xCode;
  int yCode;
};
// Kind 0..15 (clamped).
const IdPlotKind& IdentificationPlotKind(int kind);

// The detector blocks of an identification plot followed by its two axis codes.
struct Detectors {
  DetectorSet blocks;
  int xCode = kIdTimeOfFlight;
  int yCode = kIdEnergyLoss;
};
bool UsesQuantity(const Detectors& detectors, int code);
bool NeedsEnergyLoss(const Detectors& detectors);
bool NeedsTimeOfFlight(const Detectors& detectors);

// Z from the Bethe form dE ~ Z^2 [ln(5930 b^2 / (1 - b^2)) - b^2] / b^2 with
// calibration factor K; beta is clamped into [1e-5, 1 - 1e-5], dE to >= 1e-5.
double ZFromEnergyLoss(double beta, double dE, double K);
// The K that makes ZFromEnergyLoss(beta, dE, K) give Z; 0 when beta is not in
// (0, 1), dE not above 0 or the stopping term not positive.
double ZCalibrationFactor(int Z, double beta, double dE);

// A/Q from the magnetic rigidity (Tm) and beta gamma.
double MassOverQFromRigidity(double brho, double betaGamma);
// Flight time (ns) over a path (m) at velocity beta.
double FlightTimeNs(double pathMetres, double beta);
// RF period (ns) of a frequency in MHz.
double RfPeriodNs(double frequencyMHz);

// Width of A-kQ (k = 2 or 3) from the TKE and A/Q values and widths; -777 when
// TKE or A/Q is not above 0.
double MassMinusChargeWidth(int k, double tke, double tkeWidth, double massOverQ, double massOverQWidth,
                            double massMinusKQ);

// Width of the reconstructed Z of a nucleus of charge Z measured at velocity
// beta with energy loss dE and width dEWidth; spreads as the trace gives them.
struct ZSpreads {
  double beta1 = 0;   // first velocity spread
  double energyLoss = 0;
  double beta2 = 0;   // second velocity spread
};
double ZWidth(int Z, double beta, double dE, double dEWidth, const ZSpreads& spreads);

// The (maximum, minimum) range of one quantity over the points.
struct IdRange {
  double max = 0;
  double min = 1e10;
};
// The ranges of every quantity: value +- 2 widths (the time of flight +- one,
// skipping -777), only over points whose yield is above the threshold or over
// all points when none is. Positions and the range start from -1e10; the
// minima of the range, dE, dE2 and Z are raised to 0.
struct IdPoints {
  std::array<std::span<const double>, kIdQuantityCount> values;
  std::array<std::span<const double>, kIdQuantityCount> widths;
  std::span<const double> yields;
};
std::array<IdRange, kIdQuantityCount> ComputeIdRanges(const IdPoints& points, double yieldThreshold);

}  // namespace zefa
