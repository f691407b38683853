#pragma once
// PhysicalCalculator: one ion, the quantity the user types and everything derived
// from the energy per mass unit E (MeV/u): rigidities, momenta, velocity, the
// passage through an "into" material, the range in a range material and the
// thickness of it that leaves a rest energy. No windows: the physical calculator
// dialog shows what this computes.

#include <string>

#include "foundation/compound.h"
#include "foundation/nucleus.h"

namespace zefa {

// The quantity typed; the value is the offset of its radio button from the first.
enum PhysicalInput : int {
  kInputEnergy = 0,
  kInputBrho = 1,
  kInputErho = 2,
  kInputMomentum = 3,
  kInputMomentumPerCharge = 4,
  kInputAfterBlock = 5,
  kInputEnergyPerNucleon = 6,
  kInputTke = 7,
  kInputVelocity = 8,
  kInputBeta = 9,
  kInputGamma = 10,
  kInputRangeMass = 11,
  kInputRangeLength = 12,
  kInputEnergyAfter = 13,
};
inline constexpr int kPhysicalInputCount = 14;

// Below this E (MeV/u) nothing is derived.
inline constexpr double kLowestCalculatorEnergy = 0.00001;

// Everything Recalculate derives from E. Energies in MeV/u unless said otherwise.
struct PhysicalValues {
  double perNucleon = 0;         // MeV per nucleon
  double brho = 0;               // Tm
  double erho = 0;               // V
  double tke = 0;                // MeV
  double velocity = 0;           // cm/ns
  double beta = 0;
  double gamma = 1;
  double momentum = 0;           // MeV/c
  double momentumPerCharge = 0;  // GeV/c
  double energyAfter = 0;        // behind the into-material
  double energyLoss = 0;         // MeV, in the into-material
  double brhoBareAfter = 0;      // Tm, behind the into-material for Q = Z
  double energyStraggling = 0;
  double angularStraggling = 0;  // mrad
  double lateralSpread = 0;      // micron
  double meanCharge = 0;         // equilibrium charge in the into-material
  double chargeWidth = 0;
  double equilibriumThickness = 0;  // mg/cm2; not above 0 when unknown
};

class PhysicalCalculator {
 public:
  // The into-material starts as silicon of thickness 0; the rest-thickness and
  // range-straggling materials as copies of the range material.
  PhysicalCalculator(const Celement& ion, const Compound& rangeMaterial);

  Celement& Ion() { return ion_; }
  const Celement& Ion() const { return ion_; }
  double IonMass() const { return ion_.GetIonMass(); }
  Compound& IntoMaterial() { return into_; }
  Compound& RangeMaterial() { return range_; }
  const Compound& RestMaterial() const { return rest_; }
  const Compound& RangeStragglingMaterial() const { return rangeStraggling_; }

  double Energy() const { return energy_; }
  void SetEnergy(double energy) { energy_ = energy; }
  double RestEnergy() const { return restEnergy_; }
  void SetRestEnergy(double energy) { restEnergy_ = energy; }

  // E from the value typed for the input (not kInputAfterBlock). A velocity or
  // beta at or above light speed and a gamma below 1 leave E alone and return the
  // text that replaces the typed one ("0.10", "1"); else the result is empty.
  std::string TakeInput(int input, double value);

  // Derives every value from E. When E is below kLowestCalculatorEnergy, E
  // becomes that energy, nothing is derived and the result is false. The status
  // line says when the charge-state model is used outside its range, and is
  // cleared when it is back inside.
  bool Recalculate();
  const PhysicalValues& Values() const { return values_; }

  // The range material is shown in g/cm2 and mm (its unit has the x1000 bit).
  bool LargeRangeUnits() const;
  int RangeMassUnit() const;    // effective mg/cm2 or g/cm2
  int RangeLengthUnit() const;  // effective micron or mm
  // After the range material was chosen anew: the rest material copies it and
  // its thickness becomes the range of the ion.
  void TakeNewRangeMaterial();

  // The text an input's edit shows when it is not the one typed in (tidied).
  std::string InputText(int input) const;

 private:
  void SetRangeThickness(double massThickness);
  void SayWhetherChargeModelExtrapolates();

  Celement ion_;
  Compound into_;
  Compound range_;
  Compound rest_;
  Compound rangeStraggling_;
  double energy_ = 0;
  double restEnergy_ = 0;
  PhysicalValues values_;
  bool rangeNoteShown_ = false;
};

// printf of one value, tidied as shown numbers are.
std::string ShownNumber(const char* format, double value);

}  // namespace zefa
