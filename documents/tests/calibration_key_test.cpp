// The text form of a calibration key: the input mode, the pair of the input
// direction with four significant digits, and the dimension (any text the
// dialog's cell takes, blanks, commas and ';' in it); a value without all four,
// or with a dimension longer than the cell takes, is refused and changes nothing.

#include <gtest/gtest.h>

#include <string>

#include "documents/model_keys.h"
#include "settings/calibration.h"

namespace zefa {
namespace {

TEST(CalibrationKeyTest, ReadsAndWritesTheInputPair) {
  struct Case {
    const char* read;  // null: the calibration as set up below
    double A, B;       // set as channel input before the read
    int mode;
    double Ach, Bch, Av, Bv;
    const char* dimension;
    const char* written;
  } cases[] = {
      {nullptr, 1, 0, 1, 1, 0, 1, 0, "ns", "1,1,0,ns"},
      {nullptr, 2, 10, 1, 2, 10, 0.5, -5, "ns", "1,2,10,ns"},
      {nullptr, 0.25, -3, 1, 0.25, -3, 4, 12, "ns", "1,0.25,-3,ns"},
      {"0,0.5,-2,MeV  ", 1, 0, 0, 2, 4, 0.5, -2, "MeV", "0,0.5,-2,MeV"},
      {"0,0.5,-2,MeV per u", 1, 0, 0, 2, 4, 0.5, -2, "MeV per u", "0,0.5,-2,MeV per u"},
      {"0,0.5,-2,counts, a%3Bb", 1, 0, 0, 2, 4, 0.5, -2, "counts, a;b", "0,0.5,-2,counts, a%3Bb"},
      {"0,0.5,-2,sixteen characters", 1, 0, 1, 1, 0, 1, 0, "ns", "1,1,0,ns"},
      {"1,3,1.5", 1, 0, 1, 1, 0, 1, 0, "ns", "1,1,0,ns"},
      {"0,0,5,mm ", 1, 0, 0, 1e20, -5e20, 1e-20, 5, "mm", "0,1e-20,5,mm"},  // a slope of 0 is taken as the least
      {"0,1e-20,5,mm ", 1, 0, 0, 1e20, -5e20, 1e-20, 5, "mm", "0,1e-20,5,mm"},
      {"1,7", 2, 10, 1, 2, 10, 0.5, -5, "ns", "1,2,10,ns"},  // fewer than two commas
      {"", 2, 10, 1, 2, 10, 0.5, -5, "ns", "1,2,10,ns"},
  };
  for (const Case& c : cases) {
    const std::string label = c.read ? c.read : c.written;
    Calibration calibration("ns");
    calibration.SetChannelInput(c.A, c.B);
    const double channelBefore = calibration.ValueToChannel(10);
    const ConfigKey key = CalibrationKey({"TKE_calibration", 14}, &calibration);
    if (c.read) {
      const KeyValueRead read = ReadKeyValue(key, c.read);
      if (read.change) read.change();
    }
    EXPECT_EQ(calibration.inputMode, c.mode) << label;
    EXPECT_DOUBLE_EQ(calibration.Ach, c.Ach) << label;
    EXPECT_DOUBLE_EQ(calibration.Bch, c.Bch) << label;
    EXPECT_DOUBLE_EQ(calibration.Av, c.Av) << label;
    EXPECT_DOUBLE_EQ(calibration.Bv, c.Bv) << label;
    EXPECT_EQ(calibration.quantity, c.dimension) << label;
    std::string units;
    EXPECT_EQ(key.write(units).value_or(""), c.written) << label;
    if (!c.read) {
      EXPECT_DOUBLE_EQ(channelBefore, (10 - c.B) / c.A) << label;  // on the line value = A channel + B
    }
  }
}

}  // namespace
}  // namespace zefa
