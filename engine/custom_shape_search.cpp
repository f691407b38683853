/*
 * Solves or replays the thickness profile of a wedge by sending the setting nucleus through a
 * narrow slit at one grid point after another. RunOverShape is the frame of both runs: it makes
 * the curves, lets ShapeProbe alter the wedge, does a reference transport on the axis and hands
 * over to a walk that starts at the centre and moves outwards. The outward order matters, because
 * a point takes its starting thickness, or its extrapolation, from neighbours nearer the centre.
 * The real wedge is changed during a run and restored when the probe goes out of scope.
 */
#include "engine/custom_shape_search.h"

#include <algorithm>
#include <cmath>

#include "beamline/transport_services.h"
#include "foundation/calculated_fragment.h"
#include "foundation/interpolation.h"
#include "numerics/phase_space_set.h"
#include "platform/system/user_channel.h"
#include "beamline/kinematic_distributions.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

constexpr double kNoValue = -777;

// The wedge made homogeneous with a probe slit in its plane for the run; the
// destructor puts slope, shape, thickness and slit back.
class ShapeProbe {
 public:
  // Slope, shape and thickness are read in the initializer list, before the body flattens the
  // wedge; the destructor relies on these copies.
  ShapeProbe(BLOCK_Wedge_Dlg& record, const distribution& grid)
      : wedge_(*record.wedge), block_(*record.settingBlock), plane_(record.plane), slope_(wedge_.GetWedgeAngle()),
        shape_(wedge_.Shape()), micron_(wedge_.GetThickness(kMicronEffective)), energies_(grid),
        set_(kPhaseSpaceCoordinates, kOrdinaryPhaseSpace) {
    saved_.Assign(Slits());
    set_.SetBlock(&block_);
    wedge_.SetShape(kHomogeneousShape);
    fragment_.AssignSetting(*gSettingNucleus);
    const int n = grid.GetN();
    width_ = ProbeSlitWidth(n, grid.GetStep());
    SlitRange& slits = Slits();
    slits.Enable();
    slits.SetSymmetric(false, kKeepAsGiven);
    // The bounds lie a full slit width beyond the grid, so the slit, half a width to either side,
    // still fits when centred on an end point.
    slits.SetLowerBound(grid.GetX(0) - width_, kKeepAsGiven);
    slits.SetUpperBound(grid.GetX(n) + width_, kKeepAsGiven);
    slits.SetLimits(-width_ / 2, width_ / 2, false, kKeepAsGiven);
    wedge_.SetWedgeAngle(0);
  }
  ~ShapeProbe() {
    Slits().Assign(saved_);
    wedge_.SetThickness(micron_, kMicronEffective);
    wedge_.SetWedgeAngle(slope_);
    wedge_.SetShape(shape_);
  }
  ShapeProbe(const ShapeProbe&) = delete;
  ShapeProbe& operator=(const ShapeProbe&) = delete;

  double SlitWidth() const { return width_; }
  double WedgeMillimetres() const { return micron_ * 0.001; }
  void CentreSlit(double x) { Slits().CentreAt(x); }

  // The six values at the last block with the wedge `millimetres` thick
  // along the path; nullopt when nothing arrives (or the thickness is negative).
  std::optional<ShapePointValues> Transport(double millimetres) {
    if (millimetres < 0) return std::nullopt;
    wedge_.SetThickness(millimetres * 1000, kMicronEffective);
    // The same phase-space set and block distributions serve every transport, so the results are
    // returned by value before the next call overwrites them.
    TransmitNucleus(fragment_, nullptr, &set_, false, false);
    if (!set_.HasIntensity()) return std::nullopt;
    distribution& positions = *block_.Plane(plane_).positions;
    MomentumToEnergyDistribution(fragment_, *block_.ExitMomentum(), energies_);
    return ShapePointValues{positions.RecomputeMean(), positions.PeakCentroid(1), positions.RecomputeSigma(),
                            energies_.RecomputeMean(), energies_.PeakCentroid(1), energies_.RecomputeSigma()};
  }

 private:
  SlitRange& Slits() { return wedge_.Plane(plane_).slits; }

  BLOCK_Wedge& wedge_;
  BLOCK& block_;
  int plane_;
  double slope_;
  int shape_;
  double micron_;
  distribution energies_;
  distrFour set_;
  Ccalc fragment_;
  SlitRange saved_;
  double width_ = 0;
};

// Visits i0 down to 0, then i0 + 1 up to N, with the progress of each point;
// `visit` returning false ends the walk (false is returned).
template <class Visit>
bool WalkFromCentre(int i0, int n, const std::function<void(int)>& progress, Visit visit) {
  n = std::max(n, 1);
  for (int i = i0; i >= 0; --i) {
    if (User().EscapePressed()) return false;
    // With i0 = 50 and n = 100 the downward leg reports 1 to 51 and the upward leg goes on from 51
    // to 100.
    progress(((i0 - i) * 100 + 100) / n);
    visit(i, true);
  }
  for (int i = i0 + 1; i <= n; ++i) {
    if (User().EscapePressed()) return false;
    progress(i * 100 / n);
    visit(i, false);
  }
  return true;
}

// A point outside the slits around the wedge: the line through the two points
// nearer the centre, or zero values next to the centre.
double ExtrapolatePoint(CustomShapeCurves& curves, int a, int i0, double t) {
  const int d = a < i0 ? 1 : -1;
  const int b = a + d, c = a + 2 * d, n = curves.thickness.GetN();
  // The point just below the centre gets zeros because its second neighbour, i0 + 1, has not been
  // visited yet on the downward leg. The point just above can use i0 and i0 - 1, which are already
  // stored.
  if (a == i0 || a == i0 - 1 || c < 0 || c > n) {
    curves.Store(a, ShapePointValues{}, t);
    return t;
  }
  const double xa = curves.thickness.GetX(a), xb = curves.thickness.GetX(b), xc = curves.thickness.GetX(c);
  const auto line = [&](const distribution& curve) {
    return InterpolateLinear(xb, curve.GetValue(b), xc, curve.GetValue(c), xa);
  };
  ShapePointValues point{};
  for (int k = 0; k < kShapePointValues; ++k) point[k] = line(curves.values[k]);
  t = line(curves.thickness);
  curves.Store(a, point, t);
  return t;
}

// A point exactly on a slit edge counts as inside.
bool OutsideSlits(const BLOCK_Wedge_Dlg& record, double x) { return x < record.slitLower || x > record.slitUpper; }

// The frame of a run over the shape's grid: the curves made, the probe set
// up, the central transport, then walk(probe, centre, run) for the points
// (false: ended by Escape, the curves dropped), the slopes at the end.
template <class Walk>
CustomShapeRun RunOverShape(BLOCK_Wedge_Dlg& record, const CustomShape& shape,
                            std::optional<CustomShapeCurves>& curves, Walk walk) {
  CustomShapeRun run;
  curves.reset();
  if (!shape.HasTables() || record.settingBlock == nullptr || gSettingNucleus == nullptr) return run;
  // The curves must exist before the walk starts, since the walks write to them and the search
  // takes its grid from them.
  curves.emplace(*shape.Thicknesses());
  ShapeProbe probe(record, *shape.Thicknesses());
  const std::optional<ShapePointValues> centre = probe.Transport(probe.WedgeMillimetres());
  // Without a central transport there is no reference to solve against; the curves stay, still
  // cleared, and centralTransmitted remains false.
  if (!centre) return run;
  run.centralTransmitted = true;
  if (!walk(probe, *centre, run)) {
    run.aborted = true;
    curves.reset();
    return run;
  }
  curves->ComputeSlopes();
  return run;
}

}  // namespace

// The grid is copied for its x axis; the copied thickness values are then cleared.
CustomShapeCurves::CustomShapeCurves(const distribution& grid)
    : values(kShapePointValues, grid), thickness(grid), difference(grid), slopeAngle(grid) {
  for (distribution* curve : {&thickness, &difference, &slopeAngle}) curve->Clear();
  for (distribution& curve : values) curve.Clear();
}

void CustomShapeCurves::Store(int i, const ShapePointValues& point, double t) {
  for (int k = 0; k < kShapePointValues; ++k) values[k].PutValue(i, point[k]);
  thickness.PutValue(i, t);
}

ShapePointValues CustomShapeCurves::PointAt(int i) const {
  ShapePointValues point{};
  for (int k = 0; k < kShapePointValues; ++k) point[k] = values[k].GetValue(i);
  return point;
}

void CustomShapeCurves::ComputeSlopes() { ThicknessSlopes(thickness, difference, slopeAngle); }

CustomShapeRun SearchCustomShape(BLOCK_Wedge_Dlg& record, ShapeGoal goal, double stepAngle, CustomShape& shape,
                                 std::optional<CustomShapeCurves>& curves,
                                 const std::function<void(int percent)>& progress) {
  const int k = goal == ShapeGoal::kAchromatic ? kPositionMean : kEnergyMean;
  const auto walk = [&](ShapeProbe& probe, const ShapePointValues& centre, CustomShapeRun&) {
    const distribution& grid = curves->thickness;
    const double reference = centre[k];
    const double angle = stepAngle == kNoValue ? 0.1 : stepAngle;
    // The step is the thickness change over twice the slit width at the given angle: 1 mm and 0.1
    // mrad give 0.0002 mm. The lower limits keep the three trial thicknesses apart when the angle
    // is 0.
    const double dt = std::max({std::fabs(2 * probe.SlitWidth() * std::tan(angle * 0.001)),
                                1e-4 * record.wedge->GetThickness(kGPerCm2Effective), 1e-10});
    const int i0 = grid.IndexOf(0);
    const double start = probe.WedgeMillimetres();
    double t = start;
    // One step of inverse parabolic interpolation around t; false when a transport fails.
    const auto solve = [&](ShapePointValues& point) {
      std::array<double, 3> ts{}, ys{};
      std::array<ShapePointValues, 3> points{};
      for (int j = 0; j < 3; ++j) {
        ts[j] = t + (j - 1) * dt;
        const std::optional<ShapePointValues> p = probe.Transport(ts[j]);
        if (!p) return false;
        points[j] = *p;
        ys[j] = reference - (*p)[k];
      }
      // Thickness is interpolated as a function of the deviation and read at deviation 0. For
      // trials 1.9, 2.0 and 2.1 mm with deviations 3, 1 and -1 the result is 2.05 mm.
      const double solved = InterpolateParabola(ys[0], ts[0], ys[1], ts[1], ys[2], ts[2], 0);
      // The point's values come from parabolas through the same three transports, which saves a
      // fourth transport at the solved thickness.
      for (int v = 0; v < kShapePointValues; ++v)
        point[v] = InterpolateParabola(ts[0], points[0][v], ts[1], points[1][v], ts[2], points[2][v], solved);
      t = solved;
      return true;
    };
    return WalkFromCentre(i0, grid.GetN(), progress, [&](int i, bool down) {
      // After the downward leg t belongs to the far end of the grid, so the upward leg starts
      // again from the central thickness.
      if (!down && i == i0 + 1) t = start;
      const double x = grid.GetX(i);
      ShapePointValues point{};
      if (!OutsideSlits(record, x)) {
        probe.CentreSlit(x);
        if (solve(point)) {
          curves->Store(i, point, t);
          return;
        }
      }
      // Also reached when a trial transport fails; solve then leaves t untouched, and next to the
      // centre that t is kept with zero values.
      t = ExtrapolatePoint(*curves, i, i0, t);
    });
  };
  CustomShapeRun run = RunOverShape(record, shape, curves, walk);
  // The shape is written only now, after the probe has restored the wedge; an aborted run has
  // dropped the curves and so leaves the shape alone.
  if (curves && run.centralTransmitted) run.negative = shape.SetThicknessProfile(curves->thickness);
  return run;
}

CustomShapeRun FollowCustomShape(BLOCK_Wedge_Dlg& record, const CustomShape& shape, bool transport,
                                 std::optional<CustomShapeCurves>& curves,
                                 const std::function<void(int percent)>& progress) {
  const auto walk = [&](ShapeProbe& probe, const ShapePointValues& centre, CustomShapeRun& run) {
    const distribution& grid = *shape.Thicknesses();
    const int i0 = grid.IndexOf(0);
    return WalkFromCentre(i0, grid.GetN(), progress, [&](int i, bool) {
      // The shape holds micron, the curves and Transport take mm: 350 becomes 0.35.
      const double x = grid.GetX(i), t = grid.GetValue(i) * 0.001;
      run.negative = run.negative || t < 0;
      if (!transport) {
        curves->Store(i, centre, t);
      } else if (OutsideSlits(record, x)) {
        ExtrapolatePoint(*curves, i, i0, t);
        // ExtrapolatePoint stores an extrapolated thickness as well; the shape's own value has to
        // replace it.
        curves->thickness.PutValue(i, t);
      } else {
        probe.CentreSlit(x);
        // A point where nothing arrives is marked with -777 in its six values, while its thickness
        // is kept.
        ShapePointValues absent;
        absent.fill(kNoValue);
        curves->Store(i, probe.Transport(t).value_or(absent), t);
      }
    });
  };
  return RunOverShape(record, shape, curves, walk);
}

double SlopeAngleAtCentre(const CustomShapeCurves& curves) {
  const distribution& slope = curves.slopeAngle;
  const int n = slope.GetN();
  if (0 <= slope.GetX(0)) return slope.GetValue(0);
  if (0 >= slope.GetX(n)) return slope.GetValue(n);
  // Finds the cell that contains 0; stopping at n - 1 keeps i + 1 on the grid. For x = -2, 0, 2 it
  // stays at i = 0 and the interpolation returns the value at x = 0.
  int i = 0;
  while (i < n - 1 && slope.GetX(i + 1) < 0) ++i;
  return InterpolateLinear(slope.GetX(i), slope.GetValue(i), slope.GetX(i + 1), slope.GetValue(i + 1), 0);
}

}  // namespace zefa
