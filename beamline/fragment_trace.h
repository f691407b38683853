#pragma once
// FragmentTrace: the request and result record of tracing one fragment through
// the line (TraceFragment, transport_services.h; the walk in trace_fragment.h),
// with the DetectorSet of 14 block slots at which values are wanted (all null
// when constructed). The caller sets the nucleus, mechanism (9, 10, 11: made in
// the first, second or third matter production block behind the stripper),
// the energy after the stripper and its spread (negative: the trace computes
// them), the RF period count and the detector set. A result field is written
// only when its block is met; the result fields start at -777 (not computed).
// massMinus2QSigma and massMinus3QSigma are the identification plots' to fill.
//
// Units: energies per nucleon MeV/u; total kinetic energy and energy losses
// MeV; times ns; positions and widths mm; angles mrad; rigidity Tm.

namespace zefa {

class BLOCK;
class Creglage;

struct DetectorSet {
  BLOCK* dEDetector = nullptr;
  BLOCK* dE2Detector = nullptr;
  BLOCK* tkeDetector = nullptr;
  BLOCK* xDetector = nullptr;
  BLOCK* x2Detector = nullptr;
  BLOCK* yDetector = nullptr;
  BLOCK* tofStart = nullptr;
  BLOCK* tofStop = nullptr;
  BLOCK* referenceBlock = nullptr;
  BLOCK* plotSlots[5] = {};  // used by the identification plots only
};

struct FragmentTrace {
  Creglage* nucleus = nullptr;
  int mechanism = 0;
  double inEnergy = -1;
  double inEnergySigma = -1;
  int rfPeriod = 0;
  DetectorSet detectors;
  double tke = -777, tkeSigma = -777;
  double refEnergy = -777, refEnergySigma = -777;
  double dE = -777, dESigma = -777, dESigmaNoLines = -777;
  double dE2 = -777, dE2Sigma = -777;
  double tof = -777, tofSigma = -777;
  double flightTime = -777, timingResolution = -777, flightTimeSpread = -777;
  double tkeRange = -777, tkeRangeSigma = -777;
  double refEnergyStraggling = -777, refAngularStraggling = -777;
  double lastEnergyStraggling = -777, lastAngularStraggling = -777;
  double tofBeta = -777, tofBetaSigmaSpread = -777, tofBetaSigmaResolution = -777;
  double refBeta = -777, refSurvival = -777, lastSurvival = -777;
  double massOverQ = -777, massOverQSigma = -777;
  double massMinus2Q = -777, massMinus2QSigma = -777;
  double massMinus3Q = -777, massMinus3QSigma = -777;
  double xMean = -777, xSigma = -777;
  double x2Mean = -777, x2Sigma = -777;
  double yMean = -777, ySigma = -777;
  double refBrho = -777;
};

}  // namespace zefa
