#pragma once
// The transport-driven custom shape of a wedge: a narrow probe slit at the
// wedge selects the fragments that cross it at each grid point x_i, and the
// homogeneous wedge thickness there is solved (three transports, inverse
// parabolic interpolation) so that at the last block for calculation they
// arrive at the mean position (achromatic) or with the mean energy
// (monochromatic) of the fragments on the central axis. FollowCustomShape
// sends the fragments through an existing shape point by point.
//
// Units: positions mm, thicknesses of the curves mm along the path (the shape
// keeps micron), energies MeV/u, slope angles mrad.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "beamline/wedge_block.h"
#include "numerics/distribution.h"

namespace zefa {

enum ShapePointValue : int {
  kPositionMean = 0,
  kPositionPeak,
  kPositionSigma,
  kEnergyMean,
  kEnergyPeak,
  kEnergySigma,
  kShapePointValues
};
using ShapePointValues = std::array<double, kShapePointValues>;

enum class ShapeGoal : int { kAchromatic = 0, kMonochromatic = 1 };

// The nine result curves on the grid of a shape.
struct CustomShapeCurves {
  explicit CustomShapeCurves(const distribution& grid);

  void Store(int i, const ShapePointValues& point, double thickness);
  ShapePointValues PointAt(int i) const;
  // The difference and slope-angle curves from the thickness curve.
  void ComputeSlopes();

  std::vector<distribution> values;  // indexed by ShapePointValue
  distribution thickness;            // mm
  distribution difference;           // mm
  distribution slopeAngle;           // mrad
};

struct CustomShapeRun {
  bool centralTransmitted = false;  // the reference transport succeeded
  bool aborted = false;             // Escape ended the run
  bool negative = false;            // a negative thickness was met (and cut)
};

// The shape is solved on its own grid (it must hold tables) for
// record.settingBlock; stepAngle (mrad, -777: 0.1) sizes the thickness step.
// The wedge (slope, shape, thickness, slit in its plane) is put back; Escape
// (polled per point) leaves `shape` as it was and `curves` empty.
CustomShapeRun SearchCustomShape(BLOCK_Wedge_Dlg& record, ShapeGoal goal, double stepAngle, CustomShape& shape,
                                 std::optional<CustomShapeCurves>& curves,
                                 const std::function<void(int percent)>& progress);

// The fragments through `shape` at every grid point; without `transport` every
// point gets the central-axis values. The shape is not changed.
CustomShapeRun FollowCustomShape(BLOCK_Wedge_Dlg& record, const CustomShape& shape, bool transport,
                                 std::optional<CustomShapeCurves>& curves,
                                 const std::function<void(int percent)>& progress);

// The slope angle at x = 0 (the nearer end's outside the grid).
double SlopeAngleAtCentre(const CustomShapeCurves& curves);

}  // namespace zefa
