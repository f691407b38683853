#pragma once
// A line of target and stripper with carbon-12 (6+) as the setting nucleus, and
// checks shared by the tests of the block kinds.

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/matrix.h"
#include "beamline/tests/line_fixture.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"

namespace zefa::testing {

class BlockKindTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    saved_ = gSettingNucleus;
    setting_.ResizeChargeStates();
    gSettingNucleus = &setting_;
  }
  void TearDown() override {
    gSettingNucleus = saved_;
    LineTest::TearDown();
  }

  Creglage setting_{6, 6, 6};

 private:
  Creglage* saved_ = nullptr;
};

// Determinant of the 2 x 2 block of plane 0 (x, a) or 1 (y, b).
inline double PlaneDeterminant(const MATRIX& m, int plane) {
  const int u = plane == 0 ? kX : kY;
  return m(u, u) * m(u + 1, u + 1) - m(u, u + 1) * m(u + 1, u);
}

inline constexpr double kDegree = 0.017453292519943295;

}  // namespace zefa::testing
