/*
 * Keeps the beam intensity of a projectile in four units at once and derives three of them from
 * the one the user gave. SetIntensity does the conversion from charge, mass number and energy, so
 * energy must be in place before it runs. Changing the nucleus or copying the object goes through
 * it again, with the value in the chosen unit held fixed.
 */
#include "foundation/projectile.h"

#include <cmath>

#include "foundation/constants.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"

namespace zefa {

Cproj* gProjectile = nullptr;

namespace {
// Both tables are indexed by the unit, so their order has to follow the unit constants.
constexpr std::array<const char*, kIntensityUnitCount> kIntensityFormats = {"%.4g", "%.4g", "%.4e", "%.4g"};
constexpr std::array<const char*, kIntensityUnitCount> kIntensityUnitNames = {" enA", " pnA", " pps", " kW"};

bool IsIntensityUnit(int unit) { return unit >= 0 && unit < kIntensityUnitCount; }
}  // namespace

Cproj::Cproj(int Z, int N, int Q, double energy, double intensity, int unit)
    : Celement(Z, N, Q, true), energy_(energy) {
  SetIntensity(intensity, unit);
}

Cproj::Cproj(const Cproj& other) : Celement(other) { Assign(other); }

// The energy is copied ahead of the intensity because the power conversion uses it.
void Cproj::Assign(const Cproj& other) {
  if (&other == this) return;
  Celement::Assign(other);
  energy_ = other.energy_;
  // An unknown unit carries no value of its own: copy the four intensities as they are.
  intensity_ = other.intensity_;
  if (IsIntensityUnit(other.intensityUnit_))
    SetIntensity(other.intensity_[other.intensityUnit_], other.intensityUnit_);
  else
    intensityUnit_ = other.intensityUnit_;
  rfFrequency_ = other.rfFrequency_;
  bunchLength_ = other.bunchLength_;
}

void Cproj::SetNucleus(const Celement& nucleus) {
  Celement::Assign(nucleus);
  RederiveIntensities();
}

void Cproj::Set(int Z, int N, int Q) {
  Celement::Set(Z, N, Q);
  RederiveIntensities();
}

// With 100 enA as the chosen unit, a change of charge from 10 to 20 keeps 100 enA and turns 10 pnA
// into 5.
void Cproj::RederiveIntensities() {
  if (IsIntensityUnit(intensityUnit_)) SetIntensity(intensity_[intensityUnit_], intensityUnit_);
}

void Cproj::SetIntensity(double value, int unit) {
  intensityUnit_ = unit;
  // Side effect: a charge below 1 is replaced by Z, that is, a fully stripped ion. If it is still
  // below 1, the conversion uses 1.
  if (GetQ() < 1) SetQFromDouble(GetZ());
  const double q = GetQ() >= 1 ? GetQ() : 1;
  double power = std::abs(GetA() * energy_ * kKilowattPerMeVPerParticle);  // kW per (particle/s)
  // The floor keeps the kW case from dividing by zero when energy or A is 0.
  if (power <= 1e-90) power = 1e-90;

  double& enA = intensity_[kEnA];
  double& pnA = intensity_[kPnA];
  double& pps = intensity_[kPps];
  double& kW = intensity_[kKilowatt];
  switch (unit) {
    case kEnA:
      enA = value;
      pnA = enA / q;
      pps = pnA * kParticlesPerSecondPerPnA;
      kW = power * pps;
      break;
    case kPnA:
      pnA = value;
      enA = pnA * q;
      pps = pnA * kParticlesPerSecondPerPnA;
      kW = power * pps;
      break;
    case kPps:
      pps = value;
      pnA = pps * kElementaryChargePerNA;
      enA = pnA * q;
      kW = power * pps;
      break;
    case kKilowatt:
      kW = value;
      pps = kW / power;
      pnA = pps * kElementaryChargePerNA;
      enA = pnA * q;
      break;
    // An unknown unit is remembered, but the four values stay as they were.
    default:
      break;
  }
}

std::string Cproj::IntensityText() const {
  if (!IsIntensityUnit(intensityUnit_)) return "";
  std::string text = Format(kIntensityFormats[intensityUnit_], intensity_[intensityUnit_]);
  TrimNumberText(text);
  return text + kIntensityUnitNames[intensityUnit_];
}

std::string Cproj::GetText(int style) const {
  std::string energy = Format("%.2f", energy_);
  TrimNumberText(energy);
  return Format("%s (%s MeV/u)", Celement::GetText(style == 1 ? 0 : 10, false, -1).c_str(),
                energy.c_str());
}

double Cproj::GetSourceVoltage() const {
  const double q = GetQ() > 1 ? GetQ() : 1;
  // Energy per nucleon times mass, divided by charge; the factor 1000 turns MV into kV for a mass
  // in u.
  return GetIonMass() * energy_ * 1000 / q;
}

}  // namespace zefa
