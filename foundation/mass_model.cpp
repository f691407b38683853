#include "foundation/mass_model.h"

namespace zefa {

s_mass* gMassModel = nullptr;

double s_mass::GetMassExcess(const Celement&, double* error, int) const {
  if (error) *error = 0;
  return 0;
}

}  // namespace zefa
