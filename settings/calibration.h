#pragma once
// Calibration: a linear channel calibration of one quantity ("PhysValue" when
// none is named), kept in both directions: value = Ach x channel + Bch and
// channel = Av x value + Bv. The input mode says which pair the user gave
// (1 channels, 0 values).

#include <cstddef>
#include <string>

namespace zefa {

// The longest name of a calibration's quantity ("MeV per u").
inline constexpr std::size_t kMaxCalibrationQuantityLength = 16;
// The slope a slope of 0 stands for: the inverse line stays finite.
inline constexpr double kSmallestCalibrationSlope = 1e-20;

struct Calibration {
  explicit Calibration(const char* quantity = nullptr) : quantity(quantity ? quantity : "PhysValue") {}

  int inputMode = 1;
  double Ach = 1, Bch = 0;
  double Av = 1, Bv = 0;
  std::string quantity;

  // The pair given as value = A x channel + B (a slope of 0 is taken as kSmallestCalibrationSlope);
  // the other pair follows and the input mode becomes 1.
  void SetChannelInput(double A, double B);
  // The pair given as channel = A x value + B; the input mode becomes 0.
  void SetValueInput(double A, double B);
  // The slope and offset of the pair the user gave.
  double GivenSlope() const { return inputMode == 1 ? Ach : Av; }
  double GivenOffset() const { return inputMode == 1 ? Bch : Bv; }

  double ValueToChannel(double value) const { return Av * value + Bv; }
};

}  // namespace zefa
