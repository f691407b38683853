#pragma once
// The parameter scan of the two-solenoid utility: one coil parameter or the
// projectile energy is varied over 129 values, the transport recomputed for
// each, and chosen results at one place collected as curves over the parameter.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "numerics/distribution.h"

namespace zefa {

class G_twinsol;
class TwinsolCurves;

inline constexpr int kTwinsolScanIntervals = 128;

// The 36 quantities: beam sigma, beam ray and ray trace of the six
// coordinates, the 16 matrix elements of X, T, Y, P, the fields BR and BZ.
std::vector<std::string> TwinsolScanQuantities();
// Six parameters per used coil, then "Fragment energy (MeV/u)".
std::vector<std::string> TwinsolScanParameters(const G_twinsol& model);

enum TwinsolQuantityGroup : int {
  kScanBeamSigma = 0,
  kScanBeamRay = 1,
  kScanRayTrace = 2,
  kScanMatrix = 3,
  kScanFields = 4,
};
// The group of a quantity entry and its offset in it (the row for a matrix element).
struct TwinsolQuantity {
  int group = 0;
  int offset = 0;
};
TwinsolQuantity SplitTwinsolQuantity(int entry);
const char* TwinsolQuantityGroupName(int group);

enum TwinsolParameterKind : int {
  kScanPeakField = 0,
  kScanCurrent = 1,
  kScanCoilLength = 2,
  kScanEffectiveRadius = 3,
  kScanFirstPart = 4,
  kScanSecondPart = 5,
};
// A parameter entry: coil index and kind, or coil -1 for the projectile energy.
struct TwinsolParameter {
  int coil = -1;
  int kind = 0;
  bool MovesPlaces() const { return coil >= 0 && kind >= kScanCoilLength && kind != kScanEffectiveRadius; }
};
TwinsolParameter TwinsolParameterAt(const G_twinsol& model, int entry);

double TwinsolParameterValue(const G_twinsol& model, TwinsolParameter parameter);
// Sets the value (a part keeps the block length; B(0) and I set the field mode).
void SetTwinsolParameter(G_twinsol& model, TwinsolParameter parameter, double value);

struct TwinsolScanRange {
  double from = 0;
  double to = 0;
  bool Empty() const { return to < from; }
};
TwinsolScanRange TwinsolParameterRange(const G_twinsol& model, TwinsolParameter parameter);

// The curves of one plot of the scan window and the quantities they show:
// coordinates of the group's family, matrix elements row * 4 + column, or the
// fields 0 BR and 1 BZ.
struct TwinsolScanPlot {
  std::string title;
  std::vector<int> quantities;
  std::vector<std::unique_ptr<distribution>> curves;
  double low = 1e300;
  double high = -1e300;
};

struct TwinsolScan {
  TwinsolParameter parameter;
  TwinsolQuantity quantity;
  TwinsolScanRange range;
  double startValue = 0;
  std::vector<TwinsolScanPlot> plots;
  bool completed = false;
};

// Scans the parameter, recomputing the curves for each value and reading the
// quantity's group at z; the model is restored afterwards. progress(percent)
// returning false stops the scan, which keeps the points computed.
TwinsolScan RunTwinsolScan(G_twinsol& model, TwinsolCurves& curves, int parameterEntry, int quantityEntry,
                           double z, const std::function<bool(int)>& progress);

}  // namespace zefa
