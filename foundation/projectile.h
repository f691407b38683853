#pragma once
// Cproj: the primary beam, a nucleus with its energy, its intensity kept in four
// units, and the accelerator's time structure.

#include <array>
#include <string>

#include "foundation/nucleus.h"

namespace zefa {

enum IntensityUnit : int { kEnA = 0, kPnA = 1, kPps = 2, kKilowatt = 3 };
inline constexpr int kIntensityUnitCount = 4;

class Cproj : public Celement {
 public:
  Cproj(int Z, int N, int Q, double energy, double intensity, int unit);
  Cproj(const Cproj& other);
  Cproj& operator=(const Cproj& other) { Assign(other); return *this; }

  void Assign(const Cproj& other);
  // A new nucleus or charge re-derives the four intensities from the given one.
  void SetNucleus(const Celement& nucleus);
  void Set(int Z, int N, int Q);
  // Stores the value in its unit and derives the other three; an unknown unit is
  // stored and changes no intensity.
  void SetIntensity(double value, int unit);

  double GetEnergy() const { return energy_; }       // MeV/u
  void SetEnergy(double energy) { energy_ = energy; }
  double GetIntensity(int unit) const { return intensity_[unit]; }
  int GetIntensityUnit() const { return intensityUnit_; }
  double GetRfFrequency() const { return rfFrequency_; }   // MHz
  void SetRfFrequency(double mhz) { rfFrequency_ = mhz; }
  double GetBunchLength() const { return bunchLength_; }   // ns
  void SetBunchLength(double ns) { bunchLength_ = ns; }

  // The intensity in its own unit with the unit name, e.g. "20 enA".
  std::string IntensityText() const;
  // "nucleus (energy MeV/u)"; style 1 plain, otherwise plot markup.
  std::string GetText(int style) const;
  using Celement::GetText;
  // Ion-source voltage in kV.
  double GetSourceVoltage() const;

 private:
  void RederiveIntensities();

  double energy_ = 0;
  std::array<double, kIntensityUnitCount> intensity_{};
  int intensityUnit_ = kPnA;
  double rfFrequency_ = 20;
  double bunchLength_ = 1;
};

extern Cproj* gProjectile;
// Horizontal angle of the beam to the spectrometer axis (experiment key
// "AngleX", mrad): the emission angle of the two-body velocity ratio.
inline double gBeamAngleX = 0.0;

}  // namespace zefa
