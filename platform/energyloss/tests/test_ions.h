#pragma once
// A projectile of the stopping-power tests: its atomic number and mass.

namespace zefa::testing {

struct Ion {
  int z;
  double mass;  // u
};

}  // namespace zefa::testing
