/*
 * Follows a solenoid block of the beam line into the two-solenoid tool. The block and a fragment
 * become a model, the model goes to a file with a name made from the time, and the file read back
 * must show the block's values in the first coil, with the other coils and the absorber off.
 */
#include "tools/setup/twinsol_hand_over.h"

#include <gtest/gtest.h>

#include "beamline/solenoid_block.h"
#include "testing/temp_folder.h"
#include "tools/setup/twinsol_file.h"

namespace zefa {
namespace {

TEST(TwinsolHandOver, TheFileGivesBackEveryValueOfTheBlock) {
  BLOCK_Sol block("SOL", nullptr);
  block.fieldMode = kCurrentGiven;
  block.current = 47.5;
  block.coilLength = 0.4;
  block.firstHalf = 0.25;
  block.secondHalf = 0.35;
  block.direction = -1;
  block.SetChargeChange(2);
  // The lengths and the current are assigned directly to the fields, so the block's geometry is
  // updated before the model is taken from it.
  block.UpdateGeometry();
  block.EntranceSizes() = BEAM({1.5, 12, 2.5, 14, 0, 0.3});
  block.EntranceCentre() = BEAM({0.5, -1, 0.25, 2, 0, 0});
  const Celement fragment(50, 82, 50, true);
  const G_twinsol model = TwinsolFromSolenoidBlock(block, fragment, 120.5);

  testing::TempFolder folder;
  std::tm time{};
  // std::tm counts years from 1900 and months from zero, so 126 and 2 mean March 2026. The name
  // pads hour and minute to two digits but not month and day.
  time.tm_year = 126;
  time.tm_mon = 2;
  time.tm_mday = 7;
  time.tm_hour = 9;
  time.tm_min = 5;
  const std::string path = folder / SolenoidBlockFileName(time);
  EXPECT_EQ(path, folder / "SolBlock_2026-3-7_09-05.twnsl");
  ASSERT_EQ(WriteTwinsolFile(model, path, TwinsolPlotOptions()), 1);
  G_twinsol read;
  TwinsolPlotOptions options;
  ASSERT_TRUE(ReadTwinsolFile(read, path, options));
  EXPECT_EQ(read.ion.GetZ(), 50);
  EXPECT_EQ(read.ion.GetN(), 82);
  // The fragment enters with charge 50 and the block's charge change of 2 leaves 48.
  EXPECT_EQ(read.ion.GetQ(), 48);
  EXPECT_DOUBLE_EQ(read.ion.GetEnergy(), 120.5);
  const o_solenoid& coil = read.coils[0];
  EXPECT_TRUE(coil.enabled);
  EXPECT_FALSE(read.coils[1].enabled || read.coils[2].enabled || read.absorberOn);
  EXPECT_EQ(coil.polarity, -1);
  EXPECT_EQ(coil.fieldMode, kCurrentGiven);
  EXPECT_DOUBLE_EQ(coil.current, 47.5);
  EXPECT_DOUBLE_EQ(coil.coilLength, 0.4);
  EXPECT_DOUBLE_EQ(coil.secondHalf, 0.35);
  EXPECT_NEAR(coil.peakField, block.peakField, 1e-4);
  // The plotted distance is the length of the block: 0.25 + 0.35 = 0.6.
  EXPECT_DOUBLE_EQ(read.maxDistance, 0.6);
  EXPECT_DOUBLE_EQ(read.step, 0.002);
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    EXPECT_DOUBLE_EQ(read.beam[i], block.EntranceSizes()[i]) << i;
    EXPECT_DOUBLE_EQ(read.rayStart[i], block.EntranceCentre()[i]) << i;
  }
}

}  // namespace
}  // namespace zefa
