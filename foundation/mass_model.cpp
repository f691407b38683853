#include "foundation/mass_model.h"

#include <algorithm>

namespace zefa {

s_mass* gMassModel = nullptr;

namespace {

int Clamp(int value, int high) { return std::clamp(value, 0, high); }

}  // namespace

s_mass::s_mass(int method, int database, int formula)
    : method_(Clamp(method, 1)),
      database_(Clamp(database, 2)),
      formula_(Clamp(formula, 2)),
      code_(GetCode()) {}

int s_mass::MakeCode(int method, int database, int formula) {
  return Clamp(method, 1) * 10000 + Clamp(database, 2) * 100 + Clamp(formula, 2);
}

int s_mass::SetCode(int method, int database, int formula) {
  code_ = MakeCode(method < 0 ? code_ / 10000 : method, database < 0 ? code_ / 100 % 100 : database,
                   formula < 0 ? code_ % 100 : formula);
  return code_;
}

bool s_mass::ApplyCode() {
  if (code_ == GetCode()) return false;
  method_ = code_ / 10000;
  database_ = code_ / 100 % 100;
  formula_ = code_ % 100;
  return true;
}

double s_mass::GetMassExcess(const Celement&, double* error, int) const {
  if (error) *error = 0;
  return 0;
}

}  // namespace zefa
