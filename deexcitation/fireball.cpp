/*
 * Tabulates how many nucleons a target sphere shears off a projectile sphere at impact parameters
 * from 0 to the sum of the radii, then reads that table backwards to find the impact parameter for
 * a prefragment mass. Update copies beam and target and calls Fill, which evaluates Geometry at
 * the grid points. Locate searches the tables and interpolates the other quantities, so it needs
 * an earlier Update; with refresh set it makes one itself when the inputs have changed.
 */
#include "deexcitation/fireball.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/coulomb_barriers.h"

namespace zefa {

Fireball::Fireball(const FireballSettings* settings)
    : settings_(settings),
      thermalization_(settings->thermalization),
      swept_(0, 1, -1),
      surface_(0, 1, -1),
      projectileChord_(0, 1, -1),
      targetChord_(0, 1, -1),
      excitation_(0, 1, -1) {}

// The surface-factor and friction coefficients are left out because the tables do not depend on
// them; Locate compares the full settings instead.
bool Fireball::IsCurrent() const {
  return gProjectile->IsSameNucleus(projectile_) && gTargetBlock->Material().IsSame(target_) &&
         settings_->geometricCorrection == geometricCorrection_ && settings_->thermalization == thermalization_;
}

void Fireball::Update() {
  projectile_ = *gProjectile;
  target_ = gTargetBlock->Material();
  Rp_ = EquivalentSharpRadius(projectile_);
  Rt_ = EquivalentSharpRadius(target_.GetComponent(0));
  geometricCorrection_ = settings_->geometricCorrection;
  thermalization_ = settings_->thermalization;
  // Mass 0 drops the kept location, so the next Locate with a real mass searches the new tables.
  lastMass_ = 0;
  Fill();
}

FireballGeometry Fireball::Geometry(double b) const {
  FireballGeometry g;
  const double Rp = Rp_, Rt = Rt_;
  const double nu = Rp / (Rp + Rt);
  const double beta = b / (Rp + Rt);
  const double mu = Rt / Rp;
  const double y = (1 - beta) / nu;
  const double G = std::sqrt(mu * nu) * (1 / mu - 2);
  const double H = std::sqrt(1 - nu);
  const double y2 = y * y, y3 = y2 * y;
  auto chordAt = [](double R, double x) { return 2 * std::sqrt(std::max(R * R - x * x, 0.0)); };

  if (std::fabs(Rp - Rt) <= b && b <= Rp + Rt) {
    // Distance from the target centre to the plane where the spheres intersect: with both radii 5
    // and b = 6 it is 3, and the chord is 8. The lower bound on b avoids dividing by zero for
    // equal radii at b = 0.
    const double d = (Rt * Rt - Rp * Rp + b * b) / (2 * std::max(b, 1e-4));
    g.targetChord = chordAt(Rt, d);
  }
  if (Rt > Rp) {
    if (b < Rt - Rp) {
      g.sweptFraction = 1;
      g.surfaceFraction = -1;
      g.projectileChord = 2 * Rp;
      g.targetChord = 2 * Rt;
    } else if (b <= Rt + Rp) {
      g.surfaceFraction = G * y2 / 8 - (1 + G / 2) * y3 / 8;
      g.sweptFraction = 3 * H * y2 / 4 - (3 * H - 1) * y3 / 8;
      g.projectileChord = b < Rt ? 2 * Rp : chordAt(Rp, b - Rt);
    }
  } else {
    const double p1 = std::sqrt(mu * (2 - mu)) / (mu * mu * mu);
    const double u = std::sqrt(1 - mu * mu) / nu - 1;
    const double v = 1 - std::pow(1 - mu * mu, 1.5);
    if (Rp - Rt <= b && b <= Rp + Rt) {
      g.surfaceFraction = G * y2 / 8 - y3 * (G / (2 * mu) - u * p1) / 8;
      g.sweptFraction = 3 * H * y2 / 4 - y3 * (3 * H / mu - p1 * v) / 8;
      g.projectileChord = chordAt(Rp, b - Rt);
      // Here d is zero or negative: the plane of intersection has reached or passed the target
      // centre, so the full diameter replaces the chord.
      if (b * b <= Rp * Rp - Rt * Rt) g.targetChord = 2 * Rt;
    } else if (b < Rp - Rt) {
      // The root is real because b < Rp here. At b = 0 with mu = 0.6, w is 1, the swept fraction 1
      // - 0.8^3 = 0.488 and the surface fraction 0.8 / 0.625 - 1 = 0.28.
      const double w = std::sqrt(1 - beta * beta / (nu * nu));
      g.surfaceFraction = u * w;
      g.sweptFraction = v * w;
      g.targetChord = 2 * Rt;
      g.projectileChord = 2 * Rp;
      g.targetInside = true;
    }
  }
  const double rest = 1 - g.sweptFraction;
  const double restSurface = rest <= 0 ? 0.0 : std::pow(rest, 2.0 / 3.0);
  // Surface of the cut projectile minus that of a sphere with the same remaining volume. With the
  // fractions 0.488 and 0.28 this is 1.28 - 0.512^(2/3) = 0.64 times the full projectile surface.
  g.surfaceExcess = std::max(kFourPi * Rp * Rp * (1 + g.surfaceFraction - restSurface), 0.0);
  return g;
}

void Fireball::Fill() {
  const double bMax = Rp_ + Rt_;
  for (distribution* d : {&swept_, &surface_, &projectileChord_, &targetChord_}) d->SetRange(0, bMax);
  lastIndex_ = 0;
  const int n = swept_.GetN();
  const double Ap = projectile_.GetA();
  for (int i = 0; i <= n; ++i) {
    FireballGeometry g = Geometry(swept_.GetX(i));
    if (g.targetInside) {
      lastIndex_ = std::max(lastIndex_, i);
      if (geometricCorrection_ == 0) g.surfaceExcess = 0;
    }
    swept_.PutValue(i, Ap * g.sweptFraction);
    surface_.PutValue(i, g.surfaceExcess);
    projectileChord_.PutValue(i, g.projectileChord);
    targetChord_.PutValue(i, g.targetChord);
  }
  if (settings_->geometricCorrection != 0 && lastIndex_ > 0) {
    // The central collisions: a square-root rise from the edge value to Ap at b = 0.
    const int k = std::min(lastIndex_ + 1, n);
    // The point k keeps its own value, so the curve joins the table there. At a quarter of bk the
    // result lies midway between Ap and Fk.
    const double Fk = swept_.GetValue(k);
    const double bk = swept_.GetX(k);
    if (bk != 0)
      for (int i = 0; i <= k; ++i) swept_.PutValue(i, Ap - std::sqrt(swept_.GetX(i)) * (Ap - Fk) / std::sqrt(bk));
  }
  swept_.DebugDump("fireball - F");
  surface_.DebugDump("fireball - S");
  projectileChord_.DebugDump("fireball - ChP");
  targetChord_.DebugDump("fireball - ChT");
}

void Fireball::Locate(int A, bool force, bool refresh) {
  if (refresh && !IsCurrent()) Update();
  if (A == lastMass_ && !force && locatedWith_ == *settings_) return;
  lastMass_ = A;
  locatedWith_ = *settings_;
  LocatedPrefragment& l = located_;
  l.frictionEnergy = 0;
  const double Ap = projectile_.GetA();
  double dA = std::fabs(Ap - A);
  // With zero removal the search below would run past the last point and report no overlap; the
  // small value puts an unchanged mass just inside the grazing edge.
  if (dA == 0) dA = 0.001;
  const double t = dA / Ap;
  l.surfaceFactor = 1 + settings_->factorCoefficient1 * t + settings_->factorCoefficient2 * t * t;
  const int n = swept_.GetN();
  if (swept_.GetValue(0) < dA) {
    l.impactParameter = 0;
    l.surface = surface_.GetValue(0) * l.surfaceFactor;
    l.targetChord = targetChord_.GetValue(0);
    l.projectileChord = projectileChord_.GetValue(0);
  } else {
    int i = 1;
    while (i <= n && swept_.GetValue(i) >= dA) ++i;
    if (i > n) {
      // No overlap: nothing of an earlier mass stays.
      l.impactParameter = Rp_ + Rt_ + 1;
      l.surface = 0;
      l.targetChord = l.projectileChord = 0;
      return;
    }
    const auto F = [this](int j) { return swept_.GetValue(j); };
    const auto b = [this](int j) { return swept_.GetX(j); };
    // The swept count drops below dA between points i - 1 and i. The parabola also needs point i -
    // 2, so the first interval uses a straight line.
    l.impactParameter = i == 1 ? InterpolateLinear(F(0), b(0), F(1), b(1), dA)
                               : InterpolateParabola(F(i - 2), b(i - 2), F(i - 1), b(i - 1), F(i), b(i), dA);
    const bool central = i <= lastIndex_ && settings_->geometricCorrection != 0;
    l.surface = (central ? surface_.GetValue(lastIndex_) : surface_.Interpolate(l.impactParameter, kInterpolateLagrange, false)) *
                l.surfaceFactor;
    l.targetChord = targetChord_.Interpolate(l.impactParameter, kInterpolateLinear, false);
    l.projectileChord = projectileChord_.Interpolate(l.impactParameter, kInterpolateLinear, false);
  }
  if (settings_->friction != 0)
    l.frictionEnergy = settings_->frictionCoefficient1 * l.projectileChord +
                       settings_->frictionCoefficient2 * l.projectileChord * l.targetChord;
}

double Fireball::LocatedImpactParameter(int A, bool force) {
  Locate(A, force, true);
  return located_.impactParameter;
}

}  // namespace zefa
