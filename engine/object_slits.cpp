#include "engine/object_slits.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matrix.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "engine/plane_coefficients.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "numerics/distribution.h"
#include "numerics/phase_space_set.h"

namespace zefa {

namespace {

constexpr int kSplineMode = 4;
constexpr double kSmallCoefficient = 1e-8;
constexpr double kSmallDispersion = 1e-10;
constexpr double kLeastReference = 1;  // MeV/c

double Significant(double c) { return std::fabs(c) < kSmallCoefficient ? 0 : c; }

// Position coefficients of plane p: own x, own angle, other x, other angle.
struct PositionCoefficients {
  std::array<double, 4> own{1, 0, 0, 0};         // the block's own matrix
  std::array<double, 4> cumulative{1, 0, 0, 0};  // the rotated cumulative matrix
  double dispersion = 0;                         // mm per MeV/c of the block's own matrix
};

PositionCoefficients CoefficientsOf(BLOCK& block, int p, double reference) {
  PositionCoefficients c;
  BLOCK* governing = block.FirstOpticalUpstream();
  if (!governing) return c;
  const int x = p == 0 ? kX : kY, a = p == 0 ? kA : kB, y = p == 0 ? kY : kX, b = p == 0 ? kB : kA;
  auto& optic = static_cast<BLOCK_Optic&>(*governing);
  const OPTICAL_MATRIX& R = optic.RotatedCumulativeMatrix();
  const OPTICAL_MATRIX& M = optic.OwnMatrix();
  c.cumulative = {Significant(R(x, x)), Significant(R(x, a)), Significant(R(x, y)), Significant(R(x, b))};
  c.own = {Significant(M(x, x)), Significant(M(x, a)), Significant(M(x, y)), Significant(M(x, b))};
  if (!block.IsOptical()) {
    c.cumulative[0] = 1;
    c.cumulative[1] = 0;
    c.own = {1, 0, c.own[2], c.own[3]};
    return c;
  }
  double d = optic.Dispersion(p, false);
  if (std::fabs(d) < kSmallDispersion) d = d < 0 ? -kSmallDispersion : kSmallDispersion;
  c.dispersion = reference > 0 ? d * 100 / reference : 0;
  return c;
}

// A copy of d scaled in x by c; none when c is 0.
bool ScaledCopy(const distribution& d, double c, distribution& out) {
  if (c == 0) return false;
  out = d;
  out.ScaleX(c, true);
  return true;
}

// The bins' positions at the block through the own matrix and dispersion; the
// intensity as a function of that position into `moment`.
void MomentumBinPositions(int p, double reference, const PositionCoefficients& c, distribution& moment) {
  distrFour& set = gTargetBlock->PhaseSpace();
  const int own = PositionCoordinate(p), other = PositionCoordinate(1 - p);
  const int ownAngle = AngleCoordinate(p), otherAngle = AngleCoordinate(1 - p);
  const int n = set.PointCount();
  double low = kSearchMinStart, high = kSearchMaxStart;
  for (int i = 0; i <= n; ++i) {
    const double x = (set.Coordinate(kMomentumCoordinate).GetValue(i) - reference) * c.dispersion +
                     set.Coordinate(own).GetValue(i) * c.own[0] + set.Coordinate(ownAngle).GetValue(i) * c.own[1] +
                     set.Coordinate(other).GetValue(i) * c.own[2] + set.Coordinate(otherAngle).GetValue(i) * c.own[3];
    set.Coordinate(own).PutValue(i, x);
    low = std::min(low, x);
    high = std::max(high, x);
  }
  moment = distribution(low, high + 1e-5, n, "mm", "moment(X)");
  for (int i = 0; i <= n; ++i) {
    const int k = std::clamp(static_cast<int>(std::lround((set.Coordinate(own).GetValue(i) - low) / moment.GetStep())), 0, n);
    moment.AddValue(k, set.Coordinate(kIntensityCoordinate).GetValue(i));
  }
  moment.NormalizeToMax(false);
}

}  // namespace

double SlitStep(BLOCK& block, Ccalc& nucleus) {
  BLOCK* upstream = block.PrevEnabled();
  gMomentumAxisChanged = false;
  if (upstream) {
    block.MomentumSpread() = upstream->MomentumSpread();
    for (int p = 0; p < 2; ++p) {
      BLOCK_Component& plane = block.Plane(p);
      const BLOCK_Component& source = upstream->Plane(p);
      if (!source.centredPositions) continue;
      if (!plane.positions) plane.CreateDistributions();
      *plane.positions = *source.centredPositions;
      *plane.centredPositions = *source.centredPositions;
      plane.spread = source.spread;
      plane.beamSize = source.beamSize;
    }
  }
  if (!gTransportActive) return 0;
  const bool bothMatter = upstream && upstream->IsMatter() && block.IsMatter();
  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block.Plane(p);
    if (!(block.IsOptical() || plane.slits.IsEnabled()) || !plane.positions) continue;
    double reference = block.TunedMomentum(nucleus, 0, 0);
    if (reference < kLeastReference && upstream && upstream->ExitMomentum()) reference = upstream->ExitMomentum()->Mean();
    gPlaneReferenceMomentum[p] = reference;
    const PositionCoefficients c = CoefficientsOf(block, p, reference);
    BLOCK_Cible_Component& own = gTargetBlock->TargetPlane(p);
    BLOCK_Cible_Component& other = gTargetBlock->TargetPlane(1 - p);
    std::array<distribution, 4> parts{distribution(0.0, 1.0, -1), distribution(0.0, 1.0, -1),
                                      distribution(0.0, 1.0, -1), distribution(0.0, 1.0, -1)};
    const std::array<const distribution*, 4> sources = {&own.currS(), &own.currA(), &other.currS(), &other.currA()};
    std::array<distribution*, 5> list{};
    int count = 0;
    for (int k = 0; k < 4; ++k)
      if (ScaledCopy(*sources[k], c.cumulative[k], parts[k])) list[count++] = &parts[k];
    distribution moment(0.0, 1.0, -1);
    MomentumBinPositions(p, reference, c, moment);
    if (!bothMatter) {
      list[count] = &moment;
      plane.positions->Convolve(count + 1, list.data(), kSplineMode, false, 1);
    }
    *plane.centredPositions = *plane.positions;
    if (!plane.slits.IsEnabled()) continue;
    const double lower = plane.slits.Lower(), upper = plane.slits.Upper();
    plane.spaceFactor = plane.positions->FractionBetween(lower, upper);
    if (plane.spaceFactor <= 0) return 0;
    distribution& kept = *plane.centredPositions;
    for (int i = 0; i <= kept.GetN(); ++i)
      if (kept.GetX(i) < lower || kept.GetX(i) > upper) kept.PutValue(i, 0);
    // The momentum bins keep their chance to pass the slits beside the other contributions.
    distribution rest(0.0, 1.0, -1);
    if (count > 0) rest.Convolve(count, list.data(), kSplineMode, false, 1);
    distrFour& set = gTargetBlock->PhaseSpace();
    const int position = PositionCoordinate(p);
    for (int i = 0; i <= set.PointCount(); ++i) {
      const double x = set.Coordinate(position).GetValue(i);
      const double pass = count > 0 ? rest.FractionBetween(lower - x, upper - x) : (x >= lower && x <= upper ? 1.0 : 0.0);
      if (pass < 1) gMomentumAxisChanged = true;
      set.Coordinate(kIntensityCoordinate).MultiplyValue(i, pass);
    }
  }
  return block.Transmission(nullptr);
}

}  // namespace zefa
