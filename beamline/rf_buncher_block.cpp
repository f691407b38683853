/*
 * Models a buncher as a plain drift for the optics and as a time-dependent accelerating gap for
 * single nuclei. Changes of the gap or of either drift go through UpdateLength to SetLength, which
 * derives the block length and rebuilds the matrix. EnergyKick combines voltage, frequency and
 * transit-time factor while stepping through the gap, and leaves the exit time in the block until
 * the next call overwrites it.
 */
#include "beamline/rf_buncher_block.h"

#include <algorithm>
#include <cmath>

#include "beamline/transport_services.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/numeric_helpers.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"

namespace zefa {

namespace {
inline constexpr double kTtfCoefficients[] = {-6.00043, 5.48384, -1.11337, -0.12661,
                                              0.0737497, -0.00941912, 0.000401609};
}  // namespace

BLOCK_Buncher::BLOCK_Buncher(const char* label, BLOCK* after) : BLOCK_Optic(kRFbuncherBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(false);
  SetQuadrupoles(0, 0);
  UpdateLength();
}

BLOCK* BLOCK_Buncher::Clone() const { return new BLOCK_Buncher(*this); }

void BLOCK_Buncher::SetLength(double, bool keepMatrices) {
  const double length = before_ + Gap() + after_;
  // The floor on the divisor avoids a division by zero. Drifts of 0.4 m around a gap of 0.2 m give
  // a length of 1 m and a fraction of 0.2.
  SetEffectiveLengthFactor(Gap() / std::max(length, 1e-10));
  BLOCK::SetLength(length, keepMatrices);
  RecomputeMatrices(0);
}

bool BLOCK_Buncher::RecomputeMatrices(int check) {
  if (check) return false;
  OwnMatrix().SetIdentity();
  OwnMatrix()(kX, kA) = OwnMatrix()(kY, kB) = GetLength(true);
  return true;
}

double BLOCK_Buncher::MainField() {
  const double momentum = TuneForSettingNucleus();
  TakeUpstreamChargeChange();
  return BrhoFromMomentum(momentum, gSettingNucleus->GetZ() - ChargeChange());
}

void BLOCK_Buncher::SetGap(double metres) {
  gapField_.SetGap(metres);
  UpdateLength();
}

double BLOCK_Buncher::Frequency() const {
  return frequencyMode == 1 || !gProjectile ? manualFrequency_ : gProjectile->GetRfFrequency();
}

double BLOCK_Buncher::AngularFrequency() const { return Frequency() * 1e6 * kTwoPiPrecise; }

double BLOCK_Buncher::TransitTimeFactor(double energy) const {
  if (ttfMode == 1) return manualTtf_;
  const double u = BetaFromEnergy(energy) * kSpeedOfLight * 0.1;  // cm/ns
  // The polynomial is used only between these speeds; a slower or faster nucleus gets a factor of
  // 1.
  if (u < 1.517 || u > 28.49) return 1.0;
  // The fit leaves 0..1 above about 8.6 cm/ns (and by 0.2 % near 3.2 cm/ns); a gap never gains more
  // than its voltage.
  return std::min(Polynomial(6, u, kTtfCoefficients), 1.0);
}

void BLOCK_Buncher::CreateProfiles() {
  DeleteProfiles();
  for (auto& profile : profiles_) profile = std::make_unique<distribution>(0.0, Gap(), gDefaultBinCount);
}

void BLOCK_Buncher::DeleteProfiles() {
  for (auto& profile : profiles_) profile.reset();
}

double BLOCK_Buncher::EnergyKick(Creglage& nucleus, double energy, double entryTime, bool keepProfiles) {
  // Set first, so that after a -776 or -777 return ExitTime gives the entry time.
  time_ = entryTime;
  if (energy < 0.0001) return -776;
  nucleus.SetQFromDouble(StageCharge(nucleus));
  const double omega = AngularFrequency(), phase0 = DegToRad(phaseShift);
  double beta = BetaFromEnergy(energy);
  double t = entryTime + before_ / beta * kInverseSpeedOfLightNsPerM;
  double psi = t * 1e-9 * omega + phase0;
  double sine = std::sin(psi);
  if (keepProfiles &&
      (!TimeProfile() || TimeProfile()->GetXmax() != Gap() || TimeProfile()->GetN() != gDefaultBinCount))
    CreateProfiles();
  const int n = gDefaultBinCount;
  // Energy per mass unit gained in one step at a sine of 1: charge 10, 500 kV, factor 1, 100 steps
  // and mass 20 give 5 MeV / 100 / 20 = 0.0025 MeV/u.
  const double gain = nucleus.GetQ() * Voltage() * TransitTimeFactor(energy) * 0.001 / n / nucleus.GetIonMass();
  const double step = Gap() / n;
  const auto store = [&](int i) {
    if (!keepProfiles) return;
    TimeProfile()->SetValue(i, t);
    EnergyProfile()->SetValue(i, energy);
    SpeedProfile()->SetValue(i, beta);
    PhaseProfile()->PutValue(i, psi);
    SineProfile()->PutValue(i, sine);
  };
  store(0);
  for (int i = 1; i <= n; ++i) {
    // The step is timed with the speed at its start; the energy then changes by the mean of the
    // sines at both ends, and the new speed times the next step.
    t += step / beta * kInverseSpeedOfLightNsPerM;
    psi = phase0 + omega * t * 1e-9;
    const double previous = sine;
    sine = std::sin(psi);
    energy += (previous + sine) * gain * 0.5;
    // Leaves before a speed is taken from a non-positive energy; profile points from i on are not
    // written.
    if (energy <= 0) return -777;
    beta = BetaFromEnergy(energy);
    store(i);
  }
  time_ = t + after_ / beta * kInverseSpeedOfLightNsPerM;
  return energy;
}

}  // namespace zefa
