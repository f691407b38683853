/*
 * Follows the beam of one nucleus through the line as four rays, two at one energy spread from the
 * mean and two at three, plus a fifth record of widths added to them in quadrature. Transport
 * moves the positions with the matrix diagonal and the dispersion, then puts stray outer rays back
 * in order and flags them. ApplySlits passes each plane with enabled slits to CutLinesBySlit,
 * which places the rays anew at the opening and carries the other plane and the momentum along
 * through maps of the old positions. Energy is what the rays store; momenta are derived from it
 * when needed.
 */
#include "engine/physical_line.h"

#include <algorithm>
#include <cmath>

#include "beamline/block.h"
#include "beamline/matrix.h"
#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/kinematics.h"
#include "foundation/numeric_helpers.h"
#include "numerics/distribution.h"
#include "settings/point_count.h"

namespace zefa {

namespace {

constexpr double kNarrowestSlit = 1.0;         // mm
constexpr double kSmallestProfile = 0.001;     // integral of a usable position profile
constexpr double kRayInset = 0.01;             // mm between the +-s and the +-3s rays
constexpr double kDispersiveLimit = 0.1;       // mm/%
constexpr std::array<double, 2> kEdgeOffsets = {0.2, 0.5};  // mm, +-s and +-3s rays at a slit edge
// Positions (mm) of the four rays at construction: they keep the rays distinct.
constexpr std::array<double, 4> kRayOffsets = {-1e-10, 1e-10, -3e-10, 3e-10};

// The maps of position to other-plane position and to momentum taken from the
// rays before they move: on ray 1's side of the centre the parabola through
// rays 0, 1 and 3, on the other side the one through rays 2, 0 and 1.
class RayMaps {
 public:
  explicit RayMaps(const PlaneRays& rays) : rays_(rays) {}
  double OtherPosition(double u) const { return At(u, rays_.otherPosition); }
  double Momentum(double u) const { return At(u, rays_.momentum); }

 private:
  // With positions -1, 1, -3, 3 the centre is 0: u = 2 gives a product of 4 and takes ray 3, u =
  // -2 gives -4 and takes ray 2. Multiplying by x[1] - x[0] keeps the choice right when the rays
  // run downwards.
  double At(double u, const std::array<double, 4>& f) const {
    const std::array<double, 4>& x = rays_.position;
    const int outer = (u - (x[0] + x[1]) / 2) * (x[1] - x[0]) >= 0 ? 3 : 2;
    return InterpolateParabola(x[0], f[0], x[1], f[1], x[outer], f[outer], u);
  }

  // A copy, because CutLinesBySlit overwrites its rays while it still reads the maps.
  PlaneRays rays_;
};

// Ray 2 (3) lies beyond ray 0 (1) on the side away from the other ray; with
// rays 0 and 1 at one value it must equal them.
bool OuterRayInOrder(double inner, double other, double outer) {
  // Inner -1, other 1 and outer -3 give (-2)(-2) = 4, in order; an outer ray level with the inner
  // one gives 0 and is out of order.
  if (inner == other) return outer == inner;
  return (outer - inner) * (inner - other) > 0;
}

}  // namespace

double DispersionInMillimetres(const MATRIX& m, int plane) {
  constexpr double kMillimetresPerCentimetre = 10;
  return m(plane == 0 ? kX : kY, kDelta) * (m.UnitFlag() == kUnitCm ? kMillimetresPerCentimetre : 1);
}

SlitCutResult CutLinesBySlit(PlaneRays& rays, double lower, double upper, double dispersion) {
  double lo = std::min(lower, upper), hi = std::max(lower, upper);
  // A slit from 0.2 to 0.4 mm becomes -0.2 to 0.8 mm, with its centre kept.
  if (hi - lo < kNarrowestSlit) {
    const double centre = (lo + hi) / 2;
    lo = centre - kNarrowestSlit / 2;
    hi = centre + kNarrowestSlit / 2;
  }
  std::array<double, 4>& u = rays.position;
  // Coinciding inner rays give neither a direction nor a width for the profile below.
  if (u[0] == u[1]) return SlitCutResult::kUnchanged;
  const double spanLow = std::min(u[2], u[3]), spanHigh = std::max(u[2], u[3]);
  if (lo <= spanLow && hi >= spanHigh) return SlitCutResult::kUnchanged;

  // The position profile: a Gaussian through rays 0 and 1 on the span.
  const double centre = (u[0] + u[1]) / 2, width = std::fabs(u[1] - u[0]) / 2;
  distribution profile(spanLow, spanHigh, gDefaultBinCount);
  profile.SetGaussianRange(spanLow, spanHigh, centre, width);
  const bool mapsInUse = std::fabs(profile.IntegralSimpson()) >= kSmallestProfile;
  const RayMaps maps(rays);
  // +1 when rays 0 and 1 (and 2 and 3) rise along the axis.
  const double direction = u[1] > u[0] ? 1 : -1;
  // Takes values in axis order and gives them to the rays in their present direction, so a falling
  // beam stays falling: place(1, 2, 0, 3) then leaves u = {2, 1, 3, 0}.
  auto place = [&](double low1, double high1, double low3, double high3) {
    u[direction > 0 ? 0 : 1] = low1;
    u[direction > 0 ? 1 : 0] = high1;
    u[direction > 0 ? 2 : 3] = low3;
    u[direction > 0 ? 3 : 2] = high3;
  };

  SlitCutResult result = SlitCutResult::kChanged;
  const bool misses = hi < spanLow || lo > spanHigh;
  if (misses) {
    // The beam is gathered around the slit edge nearest to it: a beam ending at 5 mm before a slit
    // from 10 to 20 mm gets inner rays at 9.8 and 10.2 and outer rays at 9.5 and 10.5.
    const double edge = lo > spanHigh ? lo : hi;
    place(edge - kEdgeOffsets[0], edge + kEdgeOffsets[0], edge - kEdgeOffsets[1], edge + kEdgeOffsets[1]);
    if (std::fabs(dispersion) < kDispersiveLimit) result = SlitCutResult::kCut;
  } else if (mapsInUse) {
    // The profile limited to the slit widened by 1 mm on each side.
    const double low3 = std::max(lo - 1, spanLow), high3 = std::min(hi + 1, spanHigh);
    distribution limited(low3, high3, gDefaultBinCount);
    limited.SetGaussianRange(low3, high3, centre, width);
    const double mean = limited.Mean(), sigma = limited.Sigma();
    // The inset holds the inner rays 0.01 mm within the outer ones, so the order survives a sigma
    // that reaches the limits.
    place(std::max(mean - sigma, low3 + kRayInset), std::min(mean + sigma, high3 - kRayInset), low3, high3);
  }
  if (mapsInUse) {
    // The positions are already the new ones here, while the maps still describe the rays before
    // the cut.
    for (int i = 0; i < 4; ++i) {
      rays.otherPosition[i] = maps.OtherPosition(u[i]);
      rays.momentum[i] = maps.Momentum(u[i]);
    }
    if (rays.outerCut[0] || rays.outerCut[1]) result = SlitCutResult::kCut;
  }
  return result;
}

// The rays point to the caller's nucleus, not to the member nucleus_, so that object must outlive
// their use; the same holds after Reset.
PhysLine::PhysLine(const Creglage& nucleus, double widthX, double widthY, double energy, double spread)
    : nucleus_(nucleus) {
  for (int i = 0; i < kRayCount; ++i) {
    rays_[i].x = kRayOffsets[i];
    rays_[i].y = kRayOffsets[i];
  }
  rays_[kWidths].x = widthX;
  rays_[kWidths].y = widthY;
  SetEnergies(energy, spread);
  for (PhysRay& ray : rays_) ray.nucleus = &nucleus;
}

// Positions and the x and y widths carry over; the energies start afresh, and the matter part of
// the energy width returns to zero.
void PhysLine::Reset(const Creglage& nucleus, double energy, double spread) {
  nucleus_.Assign(nucleus);
  SetEnergies(energy, spread);
  for (PhysRay& ray : rays_) ray.nucleus = &nucleus;
}

void PhysLine::SetEnergies(double energy, double spread) {
  rays_[kLowRay].SetEnergy(energy - spread);
  rays_[kHighRay].SetEnergy(energy + spread);
  rays_[kLowRay3].SetEnergy(energy - 3 * spread);
  rays_[kHighRay3].SetEnergy(energy + 3 * spread);
  // The rays carry the whole spread; record 4 keeps only what matter adds
  // beside them (counted in both, every spread came out 1.31 times too wide).
  rays_[kWidths].SetEnergy(0);
}

void PhysLine::ShiftX(double d) {
  for (int i = 0; i < kRayCount; ++i) rays_[i].x += d;
}

void PhysLine::ShiftY(double d) {
  for (int i = 0; i < kRayCount; ++i) rays_[i].y += d;
}

double PhysLine::RayMomentum(int i) const { return NucleusMomentumFromEnergy(*rays_[i].nucleus, rays_[i].E, 0); }

std::array<double, PhysLine::kRayCount> PhysLine::RayMomenta() const {
  std::array<double, kRayCount> p{};
  for (int i = 0; i < kRayCount; ++i) p[i] = RayMomentum(i);
  return p;
}

void PhysLine::Transport(const MATRIX& r, double p0) {
  if (p0 <= 0) return;
  const double r16 = DispersionInMillimetres(r, 0), r36 = DispersionInMillimetres(r, 1);
  for (int i = 0; i < kRayCount; ++i) {
    // Percent, to match a dispersion in mm per percent: 1010 against p0 = 1000 is 1, which at 20
    // mm/% moves the ray by 20 mm.
    const double delta = (RayMomentum(i) - p0) / p0 * 100;
    rays_[i].x = r(kX, kX) * rays_[i].x + r16 * delta;
    rays_[i].y = r(kY, kY) * rays_[i].y + r36 * delta;
  }
  // Taken from the width record alone, since the rays already carry the line's own momentum
  // spread.
  const double deltaWidth = MomentumWidth() / p0 * 100;
  PhysRay& widths = rays_[kWidths];
  widths.x = std::hypot(r(kX, kX) * widths.x, r16 * deltaWidth);
  widths.y = std::hypot(r(kY, kY) * widths.y, r36 * deltaWidth);
  RestoreOrder();
}

void PhysLine::ApplySlits(BLOCK& block, double dispersionX, double dispersionY) {
  std::array<std::array<double, kRayCount>, 2> positions{};
  for (int i = 0; i < kRayCount; ++i) {
    positions[0][i] = rays_[i].x;
    positions[1][i] = rays_[i].y;
  }
  std::array<double, kRayCount> momenta = RayMomenta();
  bool changed = false;
  for (int plane = 0; plane < 2; ++plane) {
    const SlitRange& slits = block.Plane(plane).slits;
    if (!slits.IsEnabled()) continue;
    // The second plane starts from the positions and momenta the first one left, so a cut in x
    // also narrows what the y slits see.
    PlaneRays rays{positions[plane], positions[1 - plane], momenta,
                   {rays_[kLowRay3].cut[plane] != 0, rays_[kHighRay3].cut[plane] != 0}};
    if (CutLinesBySlit(rays, slits.Lower(), slits.Upper(), plane == 0 ? dispersionX : dispersionY) ==
        SlitCutResult::kUnchanged)
      continue;
    changed = true;
    positions[plane] = rays.position;
    positions[1 - plane] = rays.otherPosition;
    momenta = rays.momentum;
  }
  // Without a cut the energies stay untouched, with no round trip through momentum.
  if (!changed) return;
  for (int i = 0; i < kRayCount; ++i) {
    rays_[i].x = positions[0][i];
    rays_[i].y = positions[1][i];
    rays_[i].SetEnergy(NucleusEnergyFromMomentum(*rays_[i].nucleus, momenta[i], 0));
  }
}

// An outer ray whose energy is in order but whose position is not goes onto the straight line
// through the inner rays against momentum: -1 mm at 990 and 1 mm at 1010 put a ray of 1030 at 3
// mm. Its cut flag makes a later slit cut in that plane report kCut when the maps are usable.
void PhysLine::RestoreOrder() {
  const std::array<double, kRayCount> p = RayMomenta();
  auto inOrder = [this](double PhysRay::*coordinate, int outer) {
    const int inner = outer - 2;
    return OuterRayInOrder(rays_[inner].*coordinate, rays_[1 - inner].*coordinate, rays_[outer].*coordinate);
  };
  constexpr std::array<double PhysRay::*, 2> kPlanes = {&PhysRay::x, &PhysRay::y};
  for (int outer : {kLowRay3, kHighRay3}) {
    if (!inOrder(&PhysRay::E, outer)) continue;
    for (int plane = 0; plane < 2; ++plane) {
      double PhysRay::*coordinate = kPlanes[plane];
      if (inOrder(coordinate, outer)) continue;
      rays_[outer].cut[plane] = 1;
      rays_[outer].*coordinate =
          InterpolateLinear(p[kLowRay], rays_[kLowRay].*coordinate, p[kHighRay], rays_[kHighRay].*coordinate, p[outer]);
    }
  }
}

double PhysLine::LineEnergyWidth() const { return std::fabs(rays_[0].E - rays_[1].E) * kLineWidthPerRaySpan; }
double PhysLine::LineXWidth() const { return std::fabs(rays_[0].x - rays_[1].x) * kLineWidthPerRaySpan; }
double PhysLine::LineYWidth() const { return std::fabs(rays_[0].y - rays_[1].y) * kLineWidthPerRaySpan; }

// Matter's part and the rays' part are independent and add in quadrature: 3 and 4 give 5.
double PhysLine::EnergyWidth() const { return RootSumSquares4(rays_[kWidths].E, LineEnergyWidth(), 0, 0); }
double PhysLine::XWidth() const { return RootSumSquares4(rays_[kWidths].x, LineXWidth(), 0, 0); }
double PhysLine::YWidth() const { return RootSumSquares4(rays_[kWidths].y, LineYWidth(), 0, 0); }

double PhysLine::LowEnergy() const { return std::max(MeanEnergy() - EnergyWidth(), 0.0); }
double PhysLine::HighEnergy() const { return MeanEnergy() + EnergyWidth(); }

// The momentum step from the mean energy to the mean plus matter's energy width, hence zero right
// after SetEnergies.
double PhysLine::MomentumWidth() const {
  const double mean = MeanEnergy();
  return NucleusMomentumFromEnergy(nucleus_, mean + rays_[kWidths].E, 0) -
         NucleusMomentumFromEnergy(nucleus_, mean, 0);
}

}  // namespace zefa
