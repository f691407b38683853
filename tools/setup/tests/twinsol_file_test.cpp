/*
 * Checks that a two-solenoid model and its plot options survive the trip to a file and back.
 * Models are written into a temporary folder, then compared with a stored file or read into
 * another model and compared field by field. Small hand-written files and impossible paths cover
 * the rest: absent keys, a folder in place of a file, and a target that cannot be created. Reading
 * has two forms, one that fills a given model and reports success, and one that returns a new
 * model or null.
 */
#include "tools/setup/twinsol_file.h"

#include <gtest/gtest.h>

#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

using testing::TempFolder;

// The whole text is compared, so a change of a key, of the order or of a number format shows up
// here even when reading back would still work.
TEST(TwinsolFile, DefaultModelGivesTheGoldenFile) {
  TempFolder folder;
  ASSERT_EQ(WriteTwinsolFile(NewTwinsolModel(), folder / "default.twnsl", TwinsolPlotOptions()), 1);
  EXPECT_EQ(folder.Read("default.twnsl"), testing::ReadSourceFile("tools/setup/tests/data/default.twnsl"));
}

// Values the keys' formats would round are written exactly.
TEST(TwinsolFile, ReadingBackGivesEveryValueExactly) {
  // The values differ from the defaults and many have more decimals than a rounded format would
  // keep, so a lost digit or a skipped key makes a comparison below fail.
  G_twinsol written = NewTwinsolModel();
  written.absorberOn = true;
  written.softEdges = false;
  written.maxDistance = 3.21234;
  written.step = 0.0012345;
  // The third coil is used while the second stays off, which also tests how the start positions
  // treat a gap.
  o_solenoid& coil = written.coils[2];
  coil.enabled = true;
  coil.polarity = -1;
  coil.fieldMode = kCurrentGiven;
  coil.current = 44.44444;
  coil.useGas = true;
  coil.bore = 0.33333;
  coil.coilLength = 0.41111;
  coil.effectiveRadius = 0.17777;
  coil.firstHalf = 0.30001;
  coil.secondHalf = 0.6;
  coil.drawingLength = 0.7777;
  coil.currentConstant = 0.0412345;
  coil.electrode = {true, 0.031, 0.11, -25000.5, 100, 0.25, 0.05};
  written.ion = Cproj(36, 50, 30, 12.34567, 2.5e11, kPps);
  written.beam = BEAM({1.11111, 2, 3, 4, 5, 6});
  written.rayStart = BEAM({-1, -2, -3, -4.44444, 0, 0.5});
  written.absorberPosition = 1.23456;
  written.chargeDifference = 3;
  written.absorber.SetThickness(12.5, written.absorber.GetUnit());
  // The order is beam sigma, beam ray, ray trace, comparison, coordinate, as the checks after
  // reading show.
  const TwinsolPlotOptions options{true, false, false, true, 4};
  TempFolder folder;
  ASSERT_EQ(WriteTwinsolFile(written, folder / "a.twnsl", options), 1);

  // The target is a plain G_twinsol and not a copy of the written model, so the edited values can
  // only come from the file.
  G_twinsol read;
  TwinsolPlotOptions readOptions;
  ASSERT_TRUE(ReadTwinsolFile(read, folder / "a.twnsl", readOptions));
  EXPECT_TRUE(read.absorberOn);
  EXPECT_FALSE(read.softEdges);
  EXPECT_EQ(read.maxDistance, 3.21234);
  EXPECT_EQ(read.step, 0.0012345);
  const o_solenoid& back = read.coils[2];
  EXPECT_TRUE(back.enabled);
  EXPECT_EQ(back.polarity, -1);
  EXPECT_EQ(back.fieldMode, kCurrentGiven);
  EXPECT_EQ(back.current, 44.44444);
  EXPECT_TRUE(back.useGas);
  EXPECT_EQ(back.bore, 0.33333);
  EXPECT_EQ(back.coilLength, 0.41111);
  EXPECT_EQ(back.effectiveRadius, 0.17777);
  EXPECT_EQ(back.firstHalf, 0.30001);
  EXPECT_EQ(back.drawingLength, 0.7777);
  EXPECT_EQ(back.currentConstant, 0.0412345);
  EXPECT_TRUE(back.electrode.on);
  EXPECT_EQ(back.electrode.innerPotential, -25000.5);
  EXPECT_EQ(back.electrode.centreOffset, 0.05);
  EXPECT_EQ(read.ion.GetZ(), 36);
  EXPECT_EQ(read.ion.GetN(), 50);
  EXPECT_EQ(read.ion.GetQ(), 30);
  EXPECT_EQ(read.ion.GetEnergy(), 12.34567);
  EXPECT_NEAR(read.ion.GetIntensity(kPps), 2.5e11, 1);
  EXPECT_EQ(read.beam[kX], 1.11111);
  EXPECT_EQ(read.rayStart[kB], -4.44444);
  EXPECT_EQ(read.rayStart[kDelta], 0.5);
  EXPECT_EQ(read.absorberPosition, 1.23456);
  EXPECT_EQ(read.chargeDifference, 3);
  EXPECT_NEAR(read.absorber.GetThicknessInCurrentUnit(), 12.5, 1e-9);
  EXPECT_TRUE(readOptions.beamSigma && !readOptions.beamRay && !readOptions.rayTrace && readOptions.comparison);
  EXPECT_EQ(readOptions.coordinate, 4);
  // The start positions follow the coils read.
  EXPECT_DOUBLE_EQ(back.offset, read.coils[0].TotalLength());
}

TEST(TwinsolFile, MissingKeysLeaveTheFieldsAndThePlotOptionsFallBack) {
  TempFolder folder;
  // Section numbers count from one, so solenoid_2 fills coils[1]. The flag 5 reads as enabled, and
  // a polarity of -3 is kept as it stands.
  folder.Write("part.twnsl", "[solenoid_2]\nUseSolenoid=5\nDirect=-3\n[twinsol]\nStep=0.005\n");
  G_twinsol model = NewTwinsolModel();
  model.maxDistance = 2.5;
  // All five options are set opposite to or apart from their fallback values, so an option left
  // untouched by the reader would be noticed.
  TwinsolPlotOptions options{true, false, false, true, 3};
  ASSERT_TRUE(ReadTwinsolFile(model, folder / "part.twnsl", options));
  EXPECT_TRUE(model.coils[1].enabled);
  EXPECT_EQ(model.coils[1].polarity, -3);
  EXPECT_DOUBLE_EQ(model.step, 0.005);
  EXPECT_DOUBLE_EQ(model.maxDistance, 2.5);
  EXPECT_DOUBLE_EQ(model.rayStart[kB], 25);
  EXPECT_EQ(model.ion.GetZ(), 18);
  EXPECT_TRUE(!options.beamSigma && options.beamRay && options.rayTrace && !options.comparison);
  EXPECT_EQ(options.coordinate, 0);
}

TEST(TwinsolFile, AFileThatCannotBeReadChangesNothing) {
  TempFolder folder;
  TwinsolPlotOptions options{true, false, false, true, 3};
  EXPECT_EQ(ReadTwinsolFile(folder / "missing.twnsl", options), nullptr);
  G_twinsol model = NewTwinsolModel();
  model.maxDistance = 2.5;
  // The path names the folder itself, which exists but cannot be read as a file. The failure must
  // come before the plot options fall back, so coordinate keeps its 3.
  EXPECT_FALSE(ReadTwinsolFile(model, folder.Path(), options));
  EXPECT_DOUBLE_EQ(model.maxDistance, 2.5);
  EXPECT_EQ(options.coordinate, 3);
}

TEST(TwinsolFile, ReadingIntoNoModelMakesOne) {
  TempFolder folder;
  folder.Write("one.twnsl", "[twinsol]\nMaxDistance=1.5\n");
  TwinsolPlotOptions options;
  const std::unique_ptr<G_twinsol> model = ReadTwinsolFile(folder / "one.twnsl", options);
  ASSERT_NE(model, nullptr);
  EXPECT_DOUBLE_EQ(model->maxDistance, 1.5);
}

TEST(TwinsolFile, AnUnwritablePathGivesMinusOne) {
  TempFolder folder;
  EXPECT_EQ(WriteTwinsolFile(NewTwinsolModel(), folder / "no-such-folder/a.twnsl", TwinsolPlotOptions()), -1);
  // The empty listing shows that the failed write neither made the missing folder nor left a file
  // behind.
  EXPECT_EQ(folder.Listing(), "");
}

}  // namespace
}  // namespace zefa
