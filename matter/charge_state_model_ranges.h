#pragma once
// Where each charge-state model holds: the ion energies and nuclear charges of the data
// its publication fitted. Outside them the models still give their numbers; the
// calculators and plots say that those numbers are extrapolations.

#include <string>

namespace zefa {

struct ChargeModelRange {
  double lowestEnergy = 0;   // MeV/u
  double highestEnergy = 0;  // MeV/u
  int lowestZ = 1;
  int highestZ = 92;
};

// The range of the model code (option "ChargeState") for an ion of charge Z. The models with
// the charge-state code take its range from the lowest energy of their low-energy model when
// Z reaches "MinZ_Global", and the low-energy model's range below.
ChargeModelRange ChargeModelValidity(int model, int Z);
bool InChargeModelRange(int model, int Z, double energy);

// "10-1000 MeV/u", or "Z 6-92 only" when Z is outside the model's charges.
std::string ChargeModelRangeText(int model, int Z);
// The labels of the models outside their ranges at E, comma separated; empty when none is.
std::string ChargeModelsOutsideRange(int Z, double energy);
// Empty inside the range; else what the calculator says, e.g. "Charge states: 1-Leon is
// outside its range at 300 MeV/u (1-100 MeV/u); the values are extrapolated".
std::string ChargeModelRangeNote(int model, int Z, double energy);

}  // namespace zefa
