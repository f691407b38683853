/*
 * Works out the barrier, widths, entropies and relative yields of the fission channels of one
 * excited nucleus. Recompute derives what depends on Z and N and ends in ComputeChannels, which
 * adds what depends on the excitation energy and, at or above the barrier, calls
 * ComputeChannelYields. The nucleus setters run this whole path. The energy and cross-section
 * setters only clear the computed flag unless now is set, so the channels hold their earlier
 * values until ComputeChannels runs.
 */
#include "deexcitation/fissile_nucleus.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/fission_barrier.h"
#include "deexcitation/fission_fragment_excitation.h"
#include "foundation/constants.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kSymmetric = 2;

// The -10 for a negative energy lies below any real entropy, which is zero or more, so the later
// tests against -10 tell open channels from closed ones.
double Entropy(double a, double E) { return E >= 0 ? 2.0 * std::sqrt(a * E) : -10.0; }

// Liquid-drop stiffness c(x) against the fissility x = Z^2 / A.
double Stiffness(double x) {
  if (x < 34) return std::pow(10.0, -1.093364 + 0.082933 * x - 0.0002602 * x * x);
  return std::pow(10.0, 3.053536 - 0.056477 * x + 0.0002454 * x * x);
}

double MassCurvatureOf(double x) {
  if (x < 33.15) return 30.544 - 4.002 * x + 0.12 * x * x;
  return std::pow(10.0, 7.16993 - 0.26602 * x + 0.00283 * x * x);
}

}  // namespace

FissileNucleus::FissileNucleus(const Celement& nucleus, double excitation, double crossSection, bool withMatrices)
    : AF_FissileNucleus(nucleus, crossSection, excitation, 0), withMatrices_(withMatrices) {
  // Must come before Recompute, which puts the weight into the damping of the channel.
  channels_[0].weight = 2;
  Recompute();
}

void FissileNucleus::SetNucleus(const Celement& nucleus) {
  Assign(nucleus);
  Recompute();
}

void FissileNucleus::SetZNQ(int Z, int N, int Q) {
  Celement::Set(Z, N, Q);
  Recompute();
}

void FissileNucleus::SetExcitationEnergy(double excitation, bool now) {
  excitation_ = excitation;
  // Clearing the flag also lets ComputeChannels go on with a cross section of zero, where it would
  // otherwise return early.
  computed_ = 0;
  if (now) ComputeChannels();
}

void FissileNucleus::SetCrossSection(double crossSection, bool now) {
  crossSection_ = crossSection;
  computed_ = 0;
  if (now) ComputeChannels();
}

void FissileNucleus::Recompute() {
  const int Z = GetZ(), N = GetN(), A = GetA();
  if (withMatrices_) {
    for (auto& m : matrices_) {
      if (m) m->Resize(Z, N, true);
      else m = std::make_unique<FissionCSmatrix>(Z, N);
    }
  }
  hasPostScission_ = false;
  // Spin 0; the two -1 arguments take the factor and the model from the options.
  barrier_ = FissionBarrier(A, Z, 0, -1, -1, false);
  const double Ad = std::max(A, 1);
  fissility_ = static_cast<double>(Z) * Z / Ad;
  const double x = fissility_;
  massCurvature_ = MassCurvatureOf(x);
  rawStiffness_ = Stiffness(x);
  neutronStiffness_ = 8.0 * rawStiffness_ / (std::max(N, 1) * static_cast<double>(std::max(N, 1)));
  chargeStiffness_ = 8.0 * rawStiffness_ / (std::max(Z, 1) * static_cast<double>(std::max(Z, 1)));
  halfZ_ = 0.5 * Z;
  halfA_ = 0.5 * A;
  halfN_ = 0.5 * N;
  levelDensity_ = Ad / 8.0;
  const double cZ = chargeStiffness_;
  for (int j = 0; j < 2; ++j) {
    const FissionShell& shell = gOptions->FissionShells[j];
    FissionChannel& c = channels_[j];
    c.shellCharge = Z * static_cast<double>(shell.N) / std::max(N, 1) - shell.cpol * Ad / std::max(N, 1);
    // Minimum of the sum of two parabolas, the liquid drop around Z/2 and the shell around
    // shellCharge. With stiffnesses 0.02 and 0.06 and centres 46 and 54 it lies at 52; the two
    // energies below are taken there, 0.02 * 36 = 0.72 and dU + 0.06 * 4.
    c.chargePosition = (cZ * halfZ_ + shell.C * c.shellCharge) / (cZ + shell.C);
    // Inverts the relation that gave shellCharge from the shell's neutron number.
    c.neutronPosition = N * (c.chargePosition + shell.cpol * Ad / std::max(N, 1)) / std::max(Z, 1);
    c.mass = c.neutronPosition + c.chargePosition;
    c.shellEnergy = shell.dU + shell.C * (c.shellCharge - c.chargePosition) * (c.shellCharge - c.chargePosition);
    c.liquidDropEnergy = cZ * (c.chargePosition - halfZ_) * (c.chargePosition - halfZ_);
    c.barrier = c.liquidDropEnergy + c.shellEnergy;
  }
  FissionChannel& sym = channels_[kSymmetric];
  sym.mass = Ad;
  // The symmetric channel is the zero of the energy scale, so the barriers of the shell channels
  // are relative to it and may be negative.
  sym.shellEnergy = sym.liquidDropEnergy = sym.barrier = 0;
  for (FissionChannel& c : channels_) {
    c.levelDensity = c.mass / 8.0;
    // Mass 238 with weight 1 gives 29.75 / 590, about 0.05 per MeV, so a shell effect fades by a
    // factor e over some 20 MeV.
    c.damping = c.weight * c.levelDensity / (0.4 * std::pow(std::max(c.mass, 1.0), 1.3333));
  }
  shellDamping_ = sym.damping;
  neutronEvenOddAmplitude_ = 0.03;
  neutronEvenOddRatio_ = 1.03 / 0.97;
  pairingGap_ = 12.0 / std::sqrt(Ad);
  pairingThreshold_ = barrier_ + 2.0 * pairingGap_;
  barrierShift_ = std::max(0.0, 3.53 * (x - 34.25));
  saddleToScission_ = std::max(0.0, 0.02227 * Z * Z / std::cbrt(Ad) - 24.0);
  computed_ = 0;
  ComputeChannels();
}

void FissileNucleus::ComputeChannels() {
  excess_ = -1;
  if (excitation_ <= 0) return;
  if (crossSection_ <= 0 && computed_) return;
  excess_ = excitation_ - barrier_;
  const double Delta = pairingGap_;
  // The amplitude is the full gap up to the threshold and falls by a factor e per MeV above it.
  // Both forms agree at the threshold, where the excess is 2 Delta.
  evenOddAmplitude_ = excitation_ < pairingThreshold_ ? Delta : Delta * std::exp(-(excess_ - 2.0 * Delta));
  chargeEvenOddRatio_ = (1 + evenOddAmplitude_) / (1 - evenOddAmplitude_);
  const double Rz = chargeEvenOddRatio_, Rn = neutronEvenOddRatio_;
  evenOdd_ = {Rz * Rn, Rz / Rn, Rn / Rz, 1.0 / (Rz * Rn)};
  defaultTotalExcitation_ = excess_ + barrierShift_;
  // Below the barrier the even-odd factors and the default total excitation are already updated,
  // but the channels are not and the computed flag is not set.
  if (excess_ < 0) return;
  ComputeChannelYields();
  if (crossSection_ < 0) crossSection_ = 0;
  computed_ = 1;
}

void FissileNucleus::ComputeChannelYields() {
  const double a = levelDensity_;
  const double cZ = chargeStiffness_;
  FissionChannel& sym = channels_[kSymmetric];
  const double Bmin = std::min({1e50, channels_[0].barrier, channels_[1].barrier, sym.barrier});
  // The excess counts from the lowest barrier; this moves it to the symmetric scale, plus 0.5.
  // With excess 5 and barriers -2, 1 and 0 the channel excitations below become 5, 2 and 3.
  const double Etot = excess_ + (Bmin - sym.barrier) + 0.5;
  for (FissionChannel& c : channels_) {
    c.excitation = Etot - 0.5 - c.barrier;
    c.excitationLD = Etot - 0.5 - c.liquidDropEnergy;
    c.excitationScission = Etot + saddleToScission_ - c.barrier;
    c.saddleWidth = 1;
  }
  for (int j = 0; j < 2; ++j) {
    FissionChannel& c = channels_[j];
    const double damp = std::exp(-c.damping * c.excitation);
    // With damp = 1 this equals c.excitation, the full shell effect; at high excitation damp goes
    // to 0 and only the liquid-drop part remains.
    c.effectiveExcitation = c.excitationLD - c.shellEnergy * damp;
    // The squared width is half the temperature sqrt(E/a) over the total stiffness: temperature
    // 0.5 and stiffness 0.04 give 6.25, a width of 2.5. A closed channel keeps the width 1.
    if (c.effectiveExcitation > 0)
      c.saddleWidth = std::sqrt(0.5 * std::sqrt(c.effectiveExcitation / a) / (gOptions->FissionShells[j].C * damp + cZ));
  }
  sym.effectiveExcitation = sym.excitation;
  if (Etot > 0.5) sym.saddleWidth = std::sqrt(0.5 * std::sqrt((Etot + sym.excitation) / a) / cZ);
  sym.scissionWidth = sym.scaledWidth = sym.saddleWidth;

  const double Z = GetZ(), A = std::max(GetA(), 1);
  if (saddleToScission_ > 0 && channels_[0].neutronPosition > 75) {
    channels_[0].scissionWidth = 4.5825756 * Z / A;
    channels_[1].scissionWidth = Z * std::sqrt(std::max(0.0, 14.0 * (fissility_ - 35.0) + 28.0)) / A;
  } else {
    channels_[0].scissionWidth = channels_[1].scissionWidth = channels_[0].saddleWidth;
  }
  for (int j = 0; j < 2; ++j) {
    FissionChannel& c = channels_[j];
    // The width at scission is not allowed to fall below the width at the saddle.
    c.scissionWidth = std::max(c.scissionWidth, c.saddleWidth);
    c.scaledWidth = c.scissionWidth * gOptions->FissionShells[j].width;
  }
  for (FissionChannel& c : channels_) c.entropy = Entropy(a, c.effectiveExcitation);

  if (sym.entropy > -10) {
    sym.yield = 1;
    for (int j = 0; j < 2; ++j) {
      FissionChannel& c = channels_[j];
      const double ratio = 2.0 * c.saddleWidth / sym.saddleWidth;
      double y = std::exp(c.entropy - sym.entropy);
      // Takes off the liquid-drop share, so only the gain from the shell counts. With entropies 31
      // for the channel, 29 for its liquid-drop part and 30 for the symmetric channel, y is e -
      // 1/e = 2.35.
      if (c.excitationLD >= 0) y -= std::exp(2.0 * std::sqrt(a * c.excitationLD) - sym.entropy);
      c.yield = ratio * y;
    }
  } else if (channels_[0].entropy > -10) {
    sym.yield = 0;
    for (int j = 0; j < 2; ++j) channels_[j].yield = 2.0 * channels_[j].saddleWidth * std::exp(channels_[j].entropy);
  }
}

double FissileNucleus::MeanEvaporatedNucleons(const Celement& fragment) const {
  const FissionCSmatrix* m = Matrix(kFinalNucleons);
  return m ? m->Get(fragment.GetZ(), fragment.GetN(), true) : 0.0;
}

double FissileNucleus::MeanEvaporatedNeutrons(const Celement& fragment) const {
  const FissionCSmatrix* m = Matrix(kFinalNeutrons);
  return m ? m->Get(fragment.GetZ(), fragment.GetN(), true) : 0.0;
}

double FissileNucleus::TotalExcitationEnergy(const FissileNucleus& fissile, const Celement& fragment,
                                             const Celement& partner) {
  if (gOptions->FisTXEmethod == 0) return fissile.DefaultTotalExcitation();
  return MassDifferenceTotalExcitation(fissile, fissile.GetExcitationEnergy(), fragment, partner);
}

}  // namespace zefa
