#pragma once
// While a catcher run asks the production models about its own set-up, the
// program's projectile, target material, main mechanism and fragment models are
// replaced; this guard saves them and puts them back on every way out.

#include <optional>

#include "foundation/compound.h"
#include "foundation/projectile.h"

namespace zefa {

class IsolProductionGuard {
 public:
  IsolProductionGuard();
  ~IsolProductionGuard();
  IsolProductionGuard(const IsolProductionGuard&) = delete;
  IsolProductionGuard& operator=(const IsolProductionGuard&) = delete;

  // Makes the set-up's reaction (0 fragmentation, 1 fusion residue), target and
  // projectile the program's.
  void Use(int reaction, const Compound& target, const Cproj& projectile);

 private:
  std::optional<Compound> target_;
  std::optional<Cproj> projectile_;
  int mechanism_ = 0;
  int velocityMethod_ = 0;
  int momentumMethod_ = 0;
  int crossSectionMethod_ = 0;
};

}  // namespace zefa
