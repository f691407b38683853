#pragma once
// Isomer levels: the isomeric gamma lines of a calculated nucleus, read from
// the isomer database (gIsomerDatabase), with the probability that a gamma of
// each line is detected per implanted fragment (gGammaDetection's efficiency,
// delay and gate). The isomer entries of the second result table are Cisomer
// objects (engine/result_registry.h).

#include <vector>

#include "foundation/nucleus.h"
#include "numerics/distribution.h"

namespace zefa {

class Ccalc;

// One isomeric gamma line, from one record of the isomer database.
struct IsomerLevel {
  double efficiency = 0;      // total detection efficiency at the gamma energy, a fraction
  double gateFraction = 0;    // share of the isomers that decay inside the gate
  double yield = 0;           // isomericRatio x gammaIntensity: gammas of the line per fragment
  double detected = 0;        // efficiency x yield x gateFraction, per implanted fragment
  double flightTime = 0;      // microseconds, to the detector
  double gammaEnergy = 0;     // keV
  double halfLife = 0;        // microseconds; 0.001 when the record has none
  double isomericRatio = 0;   // fraction; 1 when the record has none
  double gammaIntensity = 0;  // fraction; 1 when the record has none
  int record = 0;

  // Reads the record (gamma energy, ratio, half-life, intensity), applies the
  // defaults and computes the detection for the flight time (ns).
  void Read(int databaseRecord, double flightTimeNs);
  // Returns `detected`.
  double ComputeDetection(double flightTimeNs);
};

class Cisomer : public Celement {
 public:
  static constexpr int kMaxLevels = 49;

  // Reads the records first .. first + count - 1 when 1 <= count <= 49; no lines otherwise.
  Cisomer(const Celement& nucleus, int firstRecord, int count, double flightTimeNs);

  int GetLevelCount() const { return static_cast<int>(levels_.size()); }
  const IsomerLevel& GetLevel(int i) const { return levels_[i]; }
  int GetFirstRecord() const { return firstRecord_; }
  // Detected isomeric gammas per implanted fragment, over all lines.
  double TotalDetected() const;

 private:
  std::vector<IsomerLevel> levels_;
  int firstRecord_;
};

// Adds the isomer entry of the result's nucleus, with the flight time from
// the target to the default selected block. Returns its index i (entry
// kIsomerResultBase + i), the existing one when the nucleus has an entry;
// -1 without a rate of all reactions, -2 when the isomer database is not
// open, -3 when it has no record of the nucleus, -4 when the entries are full.
int RegisterIsomerResult(const Ccalc& result);
// While set (on a worker of a parallel run, whose merge registers them in
// order), the rate driver's isomer registrations are collected here instead.
inline thread_local constinit std::vector<Ccalc>* gDeferredIsomers = nullptr;

// The reference line of the isomeric-gamma spectrum (1/s/keV) on 0..4000 keV
// with 500 intervals: the registry's summed rate x gammas per fragment / 4000
// keV x the gate (s) x the total efficiency (percent) at each energy.
distribution ReferenceGammaSpectrum();

// The level of the reference line of the isomeric-gamma spectrum: gammas per
// fragment of the line x the gate (s) x the mean total efficiency (percent)
// over 0..4000 keV; 0 while the registry's summed rate is below 1e-99.
double ReferenceGammaLevel();

}  // namespace zefa
