/*
 * Builds the coil layout, multiplies up the optical matrices and integrates one ion's path through
 * the coil and electrode fields. UpdateOffsets places the enabled coils end to end, and the matrix
 * and ray code both loop over that same coil array, skipping disabled coils. Enabling a coil or
 * changing its length therefore calls for UpdateOffsets before any calculation. MatrixUpTo leaves
 * its product in matrix_, while TraceRay keeps its state in local variables and writes only to the
 * given distributions.
 */
#include "beamline/twin_solenoid.h"

#include <cmath>

#include "matter/residual_energy.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "numerics/distribution.h"

namespace zefa {

namespace {

inline constexpr double kChargePerMassUnit = 96468607;  // e / u, C/kg
inline constexpr int kStepsPerPoint = 20;

struct Triple {
  double x = 0, y = 0, z = 0;
  Triple operator+(const Triple& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Triple operator*(double s) const { return {x * s, y * s, z * s}; }
  double Norm() const { return std::sqrt(x * x + y * y + z * z); }
};

Triple Cross(const Triple& a, const Triple& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

o_twinsol::o_twinsol() {
  const double currents[kCoilCount] = {59.0, 41.0, 30.0};
  for (int i = 0; i < kCoilCount; ++i) {
    coils[i].enabled = i == 0;
    coils[i].current = currents[i];
  }
  // The foil starts at the exit of the first coil, the only one enabled by default.
  absorberPosition = coils[0].TotalLength();
  UpdateOffsets();
}

void o_twinsol::Assign(const o_twinsol& other) {
  *this = other;
  UpdateOffsets();
}

void o_twinsol::UpdateOffsets() {
  double offset = 0;
  for (o_solenoid& coil : coils) {
    coil.offset = offset;
    // A disabled coil still receives the running offset but adds no length, so the next enabled
    // coil starts at the same place.
    if (!coil.enabled) continue;
    offset += coil.TotalLength();
    coil.UpdateGeometry();
  }
}

double o_twinsol::TotalLength() const {
  double length = 0;
  for (const o_solenoid& coil : coils)
    if (coil.enabled) length += coil.TotalLength();
  return length;
}

G_twinsol::G_twinsol() { chargeDifference = ion.GetZ() - ion.GetQ(); }

void G_twinsol::Assign(const G_twinsol& other) {
  *this = other;
  UpdateOffsets();
}

const OPTICAL_MATRIX& G_twinsol::CoilMatrix(int i) {
  o_solenoid& coil = coils[i];
  coil.TransferMatrix(ion, coil.polarity, softEdges, nullptr, -1, true);
  return coil.Matrix();
}

// The returned reference is to matrix_, so the next call overwrites what an earlier caller still
// holds.
const OPTICAL_MATRIX& G_twinsol::MatrixUpTo(double z) {
  matrix_ = OPTICAL_MATRIX();
  if (z >= 0 && z < 1e-10) return matrix_;
  const bool whole = z < 0;
  for (o_solenoid& coil : coils) {
    if (!coil.enabled) continue;
    const OPTICAL_MATRIX start = matrix_;
    coil.TransferMatrix(ion, coil.polarity, softEdges, &start, whole ? -1 : z, true);
    matrix_ = coil.Matrix();
    if (whole) continue;
    // From here z is the distance left after this coil. With two enabled coils of 2 m each, z = 5
    // is handed on as 5, then 3, and 1 m remains for the final drift.
    z -= coil.TotalLength();
    if (z <= 0) break;
  }
  if (!whole && z > 0) matrix_ = MATRIX::Multiply(DriftMatrix(z), matrix_);
  return matrix_;
}

int G_twinsol::TraceRay(std::array<distribution*, 8> outputs) {
  Celement charged(ion);
  double chargeOverMass = charged.GetQ() / charged.GetIonMass() * kChargePerMassUnit;
  double speed = BetaFromEnergy(ion.GetEnergy()) * kSpeedOfLightMs;
  Triple position{rayStart[kX] * 0.001, rayStart[kY] * 0.001, 0};
  const double tanX = std::tan(rayStart[kA] * 0.001), tanY = std::tan(rayStart[kB] * 0.001);
  // Dividing by this root gives the three components together exactly the length speed.
  const double vz = speed / std::sqrt(tanX * tanX + tanY * tanY + 1);
  Triple velocity{vz * tanX, vz * tanY, vz}, change{};
  double time = 0;
  bool absorbed = false;
  // The first distribution sets the number of steps for all eight; without it only the step n = 0
  // runs.
  const int points = outputs[0] ? outputs[0]->GetN() : 0;
  for (int n = 0; n <= kStepsPerPoint * points; ++n) {
    // The velocity at mid-step is predicted with half the change of the previous step, which is
    // zero on the first one. Since dt follows from w.z, each step advances by the fixed length
    // step along z, and the ion must keep moving forward.
    const Triple w = velocity + change * 0.5;
    const double dt = step / w.z;
    const double z = position.z + step / 2;
    const double r = std::hypot(position.x, position.y);
    double bz = 0, br = 0;
    for (const o_solenoid& coil : coils)
      if (coil.enabled) coil.AxialField(z, r, bz, br, coil.polarity);
    // The 1e-8 keeps the split of the radial field into x and y finite on the axis, where it gives
    // zero.
    const Triple b{br * position.x / (r + 1e-8), br * position.y / (r + 1e-8), bz};
    Triple e{};
    for (int i = 0; i < kCoilCount; ++i) {
      if (!coils[i].enabled || !coils[i].electrode.on) continue;
      const double er = coils[i].electrode.RadialField(r, z);
      if (er == kAbsentValue) return kAbsent * (i + 1);
      // The value -778 adds no electric field and the trace goes on, unlike kAbsentValue, which
      // ends it.
      if (er != -778) e = e + Triple{position.x, position.y, 0} * (er / (r + 1e-8));
    }
    // With step = 0.002 m, 20 steps put the stored points 0.04 m apart, so 185 intervals cover 7.4
    // m. Values are stored before the step is taken, so point 0 is the start of the ray.
    if (n % kStepsPerPoint == 0) {
      const double values[8] = {position.x * 1000,
                                std::atan(velocity.x / velocity.z) * 1000,
                                position.y * 1000,
                                std::atan(velocity.y / velocity.z) * 1000,
                                velocity.Norm() / kSpeedOfLightMs,
                                time,
                                br,
                                bz};
      for (int k = 0; k < 8; ++k)
        if (outputs[k]) outputs[k]->PutValue(n / kStepsPerPoint, values[k]);
    }
    const Triple a = (Cross(w, b) + e) * chargeOverMass;
    position = position + w * dt + a * (dt * dt / 2);
    // Setting z from the step count keeps rounding errors from adding up and the stored points on
    // their grid.
    position.z = (n + 1) * step;
    time += Triple{a.x * dt * dt / 2, a.y * dt * dt / 2, step}.Norm() / speed * 1e9;
    change = a * dt;
    velocity = velocity + change;
    if (absorberOn && !absorbed && position.z > absorberPosition) {
      absorbed = true;
      const double now = velocity.Norm();
      // An inclined ray crosses more material: the foil's thickness grows by |v| / vz.
      const double thickness = absorber.GetThickness(kMgPerCm2) * now / velocity.z;
      const double energy = ResidualEnergy(charged, EnergyFromBeta(now / kSpeedOfLightMs), absorber, thickness);
      if (energy <= 0) return -779;
      speed = BetaFromEnergy(energy) * kSpeedOfLightMs;
      // The foil changes only the speed; the direction stays. The speed variable must follow,
      // because the time sum divides by it.
      velocity = velocity * (speed / now);
      const int q = charged.GetZ() - chargeDifference;
      // The ion leaves with charge Z - chargeDifference, but at least 1, and the force factor is
      // then computed anew.
      charged.SetQFromDouble(q > 0 ? q : 1);
      chargeOverMass = charged.GetQ() / charged.GetIonMass() * kChargePerMassUnit;
    }
  }
  return 1;
}

}  // namespace zefa
