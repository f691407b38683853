#pragma once
// Trace files of the outside ray-tracing program (".motrace"): every point
// recorded along every ray (time, path, position, angles, VZ and the field),
// the blocks of the traced line and the marks where a ray's frame turns by
// 180 degrees about Z; the trajectory and field curves derived from them.
//
// Lines: "!BLOCK " an integer, the block kind, r1..r6 and the name in double
// quotes; "!RotateZ180" turns the current ray from its next point on; other
// "!" lines are comments; a data line holds the ray number and up to 13 reals
// (Time, unused, S, X, BX, Y, BY, Z, BZ, VZ, T, P, BT). Consecutive lines of
// one ray number form a ray. A line with nothing after the ray number (an
// empty line too) ends the file.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "numerics/distribution.h"
#include "numerics/distribution2.h"

namespace zefa {

// The raw curves of a ray, on the point index.
enum MoterRawCurve : int {
  kRawTime, kRawS, kRawX, kRawBX, kRawY, kRawBY, kRawZ, kRawBZ, kRawT, kRawP, kRawBT, kRawVZ, kRawCurves
};
// The trajectory curves over time.
enum MoterTrajectory : int { kTrajX, kTrajT, kTrajY, kTrajP, kTrajZ, kTrajVZ, kTrajectories };
// The field curves over time.
enum MoterField : int { kFieldBX, kFieldBY, kFieldBZ, kFieldDBX, kFieldDBY, kFieldDBZ, kFieldBT, kFieldDBT, kFieldBXYZ,
                        kFieldCurves };

class MOTER_TraceRay {
 public:
  MOTER_TraceRay(int points, int rotations);

  // Rebuilds the trajectory and field curves; with modify the field curves
  // are regularised, folded with a Gaussian of `smoothing` (in steps) and
  // differentiated, without it the derivatives are zero.
  void ComputeDerived(bool modify, double smoothing);

  int number = -777;
  std::vector<distribution> raw;     // kRawCurves
  std::vector<int> rotations;        // first point after each mark; -777 ends the list
  std::vector<std::unique_ptr<distribution2>> trajectory;  // kTrajectories, empty until computed
  std::vector<std::unique_ptr<distribution2>> field;       // kFieldCurves, empty until computed
};

struct MOTER_block {
  int unused = -1;
  int kind = 0;  // BlockKind code 0..17
  std::array<double, 6> r{};  // r2, r3: start and end; r5, r6: half-apertures X and Y
  std::string name;
};

inline constexpr int kTraceCannotOpen = -1;
inline constexpr int kTraceNoRay = -2;
inline constexpr int kTraceCannotRewind = -3;

// The rays and blocks of one trace file.
class MoterTraceData {
 public:
  // Reads the file: 1, or a code above (the old contents kept). The derived
  // curves are stale afterwards.
  int ReadTraceFile(const std::string& path);
  // Computes the derived curves of every ray when stale; progress(i + 1, rays) after each.
  void ComputeDistributions(bool modify, double smoothing, const std::function<void(int, int)>& progress = {});
  void MarkStale() { stale_ = true; }
  bool Stale() const { return stale_; }

  int PointsPerRay() const { return pointsPerRay_; }
  int MaxRotations() const { return maxRotations_; }
  const std::vector<std::unique_ptr<MOTER_TraceRay>>& Rays() const { return rays_; }
  const std::vector<MOTER_block>& Blocks() const { return blocks_; }

 private:
  std::vector<std::unique_ptr<MOTER_TraceRay>> rays_;
  std::vector<MOTER_block> blocks_;
  int pointsPerRay_ = 0;
  int maxRotations_ = 0;
  bool stale_ = true;
};

}  // namespace zefa
