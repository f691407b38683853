#pragma once
// The mass model through which every mass excess of the program is looked up.
// Until the mass tables are loaded it knows no nucleus and answers 0.

namespace zefa {

class Celement;

class s_mass {
 public:
  // Mass excess in MeV (its error in *error when asked) from table 0..2.
  double GetMassExcess(const Celement& nucleus, double* error = nullptr, int table = 0) const;
};

extern s_mass* gMassModel;

}  // namespace zefa
