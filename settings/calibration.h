#pragma once
// Calibration: a linear channel calibration of one quantity ("PhysValue" when
// none is named), given as value = slope x channel + offset (input mode 1) or
// as channel = slope x value + offset (input mode 0).

#include <string>

namespace zefa {

struct Calibration {
  explicit Calibration(const char* quantity = nullptr) : quantity(quantity ? quantity : "PhysValue") {}

  int inputMode = 0;  // 1 channel to value, 0 value to channel
  double slope = 1;
  double offset = 0;
  std::string quantity;

  // The channel of a physical value through whichever line was given (0 for
  // a channel-to-value line of slope 0).
  double ValueToChannel(double value) const {
    if (inputMode == 0) return slope * value + offset;
    return slope != 0 ? (value - offset) / slope : 0;
  }
};

}  // namespace zefa
