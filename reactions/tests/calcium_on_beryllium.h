#pragma once
// Test fixture: 48Ca at 140 MeV/u on the beryllium target block, with the two
// fireballs of the prefragment and momentum models.

#include "deexcitation/fireball.h"
#include "reactions/tests/argon_on_beryllium.h"

namespace zefa::testing {

class CalciumOnBeryllium : public ArgonOnBeryllium {
 protected:
  void SetUp() override {
    ArgonOnBeryllium::SetUp();
    gProjectile = &calcium_;
    gFireball = &fireball_;
    gFireball2 = &fireball2_;
  }
  void TearDown() override {
    gFireball = gFireball2 = nullptr;
    ArgonOnBeryllium::TearDown();
  }

  Cproj calcium_{20, 28, 20, 140.0, 1.0, kPnA};
  Fireball fireball_{&gFireballSettings};
  Fireball fireball2_{&kSecondFireballSettings};
};

}  // namespace zefa::testing
