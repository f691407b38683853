#pragma once
// Program-wide settings of the fitting and optimisation tools: the grid
// analysis of cross-section data, the target-wedge optimisation and the
// Levenberg-Marquardt solver.

#include <array>
#include <optional>

#include "beamline/line_copy.h"
#include "foundation/constants.h"
#include "foundation/quantity_ranges.h"

namespace zefa {

class BLOCK;

struct DataFitSettings {
  double energyMin = 8.0;    // "Emin", MeV per abraded nucleon
  double energyMax = 16.0;   // "Emax"
  int energyPoints = 9;      // "E_N"
  double sigmaMin = 4.0;     // "Smin", MeV
  double sigmaMax = 10.0;    // "Smax"
  int sigmaPoints = 13;      // "S_N"
  std::array<double, 4> weights = {3.0, 2.0, 0.5, 1.0};  // "coef0".."coef3"
  int divide = 1;            // "Divide"
};

// The RF-separator optimisation's blocks (run time only): the separator tuned and the block
// whose slit is scanned, bound by identity (LineBinding) to the line they were chosen on and
// found on it as it is now; none set: no run asked for.
class RfScanBlocks {
 public:
  void Set(BLOCK* separator, BLOCK* slits);
  void Clear();
  bool Asked() const { return binding_.has_value(); }
  // The blocks on the line as it is now; null when none was set or the block is gone.
  BLOCK* Separator() const;
  BLOCK* Slits() const;

 private:
  std::optional<LineBinding> binding_;
  const BLOCK* separator_ = nullptr;
  const BLOCK* slits_ = nullptr;
};

// Thicknesses in mg/cm2; kAbsentValue: not yet computed.
struct TargetWedgeSettings {
  double targetMin = kAbsentValue;
  double targetMax = kAbsentValue;
  int targetPoints = 20;            // "T_N"
  double wedge1Min = kAbsentValue;
  double wedge1Max = kAbsentValue;
  int wedge1Points = 15;            // "W_N"
  double wedge2Min = kAbsentValue;
  double wedge2Max = kAbsentValue;
  int wedge2Points = 15;            // "W2_N"
  int deltaProtons = 3;             // "dP"
  int deltaNeutrons = 3;            // "dN"
  double weightIntensity = 1.0;     // "coef0"
  double weightPurity = 1.0;        // "coef1"
  double weightProduct = 0.1;       // "coef2"
  int mode = 0;                     // 0 target and wedge, 1 two wedges
  int keepIndex = 0;
  int wedge1Index = 0;
  int wedge2Index = 0;
  int primaryBeam = 1;              // "PrimaryBeam"
  int wedgeAngleMode = 1;           // "WedgeAngle": 0 calculate, 1 scale
  // Set by the opener of the settings dialog (run time only): the scan looks
  // for the charge-state combination of maximum rate, so no block keeps its value.
  int chargeStateSearch = 0;
  RfScanBlocks rfScan;  // the RF-separator optimisation's blocks

  // What every read of the options file resets: the scan ranges and the
  // fields the file does not hold.
  void ResetUnstored();
};

struct LevmarSettings {
  std::array<double, 5> opts{};  // "opt0".."opt4"
  int itmax = 0;                 // "Niter"
  int useBounds = 0;             // "Bounds"
  int example = 0;               // "Example"
};

// Defaults of "opt0".."opt4".
inline constexpr std::array<double, 5> kDefaultLevmarOptions = {1e-3, 1e-15, 1e-15, 1e-20, 1e-6};
// Their ranges: tau and the three stopping thresholds not below 0, delta any
// (negative for central differences). The iteration count has kCountRange.
inline constexpr std::array<QuantityRange, 5> kLevmarOptionRanges = {kNonNegativeRange, kNonNegativeRange,
                                                                     kNonNegativeRange, kNonNegativeRange, kAnyNumber};

inline DataFitSettings gDataFitSettings;
inline TargetWedgeSettings gTargetWedgeSettings;
inline LevmarSettings gLevmarSettings;

}  // namespace zefa
