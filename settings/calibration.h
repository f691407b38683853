#pragma once
// Calibration: a linear channel calibration, physical value = slope x channel +
// offset, of one quantity ("PhysValue" when none is named).

#include <string>

namespace zefa {

struct Calibration {
  explicit Calibration(const char* quantity = nullptr) : quantity(quantity ? quantity : "PhysValue") {}

  int inputMode = 0;  // 1 channel to value, 0 value to channel
  double slope = 1;
  double offset = 0;
  std::string quantity;
};

}  // namespace zefa
