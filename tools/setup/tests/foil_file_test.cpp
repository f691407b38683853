/*
 * Checks the foil file reader and writer on real files in a temporary folder. The tests cover a
 * round trip, the replacement of an existing file, partial files, refused values, a material of
 * two components and paths that cannot be used. Most go through FoilSetupCopy, whose starting
 * values serve as the reference for what a read must leave alone.
 */
#include "tools/setup/foil_file.h"

#include <gtest/gtest.h>

#include "beamline/beam.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "platform/system/profile.h"
#include "testing/temp_folder.h"
#include "tools/setup/foil_settings.h"

namespace zefa {
namespace {

// Bundles the four objects that the reader and writer take as separate arguments. The tests below
// rely on its defaults, such as Z = 18 and 25 micron of Z = 6.
struct FoilSetupCopy {
  FoilSettings settings;
  Cproj beam{18, 22, 18, 50, 1000, kPnA};
  Compound material{6, 25, kMicron};
  BEAM beamVector;

  bool Read(const std::string& path) { return ReadFoilFile(path, settings, beam, material, beamVector); }
  bool Write(const std::string& path) const { return WriteFoilFile(path, settings, beam, material, beamVector); }
};

TEST(FoilFile, WrittenAndReadBack) {
  const testing::TempFolder folder;
  FoilSetupCopy saved;
  saved.settings = {.FluxStructure = 3, .PulseDuration = 0.0123456, .SpotShape = 2, .procent = 87.654321,
                    .UseK1Function = 0, .epsilon = 0.654321, .SimulationSize = 4, .alpha1 = 1.234567e10};
  saved.beam = Cproj(28, 30, 26, 123.456789, 2345.678, kPnA);
  // Six different values, from 1.23456789 to 7.40740734, so that swapped or repeated rows would
  // show.
  for (int row = 0; row < 6; ++row) saved.beamVector[row] = 1.23456789 * (row + 1);
  ASSERT_TRUE(saved.Write(folder / "a.foil"));

  FoilSetupCopy read;
  ASSERT_TRUE(read.Read(folder / "a.foil"));
  // Values the keys' formats would round are written exactly.
  EXPECT_EQ(read.settings, saved.settings);
  EXPECT_EQ(read.beam.GetZ(), 28);
  EXPECT_EQ(read.beam.GetN(), 30);
  EXPECT_EQ(read.beam.GetQ(), 26);
  EXPECT_EQ(read.beam.GetEnergy(), 123.456789);
  EXPECT_DOUBLE_EQ(read.beam.GetIntensity(kPnA), 2345.678);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(read.beamVector[row], saved.beamVector[row]);
  EXPECT_NEAR(read.material.GetThickness(kMicron), 25, 1e-3);
}

TEST(FoilFile, SavingKeepsOnlyItsOwnKeys) {
  const testing::TempFolder folder;
  // One foreign section and one unknown key inside a section of the format: both must go, so
  // saving has to replace the file and not merge into it.
  const std::string path = folder.Write("b.foil", "[Other]\nkey=1\n[BeamShapes]\nstray=2\n");
  ASSERT_TRUE(FoilSetupCopy{}.Write(path));
  const std::string text = folder.Read("b.foil");
  EXPECT_EQ(text.find("Other"), std::string::npos);
  EXPECT_EQ(text.find("stray"), std::string::npos);
  // A missing section on the left gives npos, the largest size_t, and fails the comparison, so
  // these lines check presence as well as order.
  EXPECT_LT(text.find("[Projectile]"), text.find("[Target]"));
  EXPECT_LT(text.find("[Target]"), text.find("[BeamVector]"));
  EXPECT_LT(text.find("[Sublimation1]"), text.find("[Sublimation2]"));
  EXPECT_NE(text.find("ZEFAcoef=1.7"), std::string::npos);
}

TEST(FoilFile, MissingKeysKeepTheirValues) {
  const testing::TempFolder folder;
  FoilSetupCopy setup;
  setup.settings.epsilon = 0.3;
  ASSERT_TRUE(setup.Read(folder.Write("c.foil", "[BeamShapes]\nSelect=1\nprocent=75\n")));
  // Comparing the whole struct also catches a field changed by accident. The preset epsilon of 0.3
  // shows that a missing key keeps the caller's value.
  FoilSettings expected{.epsilon = 0.3};
  expected.SpotShape = 1;
  expected.procent = 75;
  EXPECT_EQ(setup.settings, expected);
  EXPECT_EQ(setup.beam.GetZ(), 18);
  EXPECT_NEAR(setup.material.GetThickness(kMicron), 25, 1e-9);
}

// A value outside the range of the dialog's field is refused with its line, key and range.
TEST(FoilFile, ValuesOutOfTheirFieldsRangeAreRefused) {
  const testing::TempFolder folder;
  struct Case {
    const char* text;
    const char* named;
  } cases[] = {
      {"[MaterialProperties]\nepsilon=2\n", "line 2: the value of \"epsilon\" in [MaterialProperties] (from 0 to 1)"},
      {"[Sublimation2]\nZEFAcoef=0\n", "line 2: the value of \"ZEFAcoef\" in [Sublimation2] (from 0.1 to 10)"},
      {"[BeamOptions]\nSelect=7\n", "line 2: the value of \"Select\" in [BeamOptions] (from 0 to 3)"},
      {"[Projectile]\nEnergy=1e300\n", "line 2: the value of \"Energy\" in [Projectile] (above 0 and at most 50000 MeV/u)"},
  };
  for (const Case& c : cases) {
    FoilSetupCopy setup;
    const FoilSetupCopy before = setup;
    std::string fault;
    // Called directly because FoilSetupCopy::Read does not pass on a fault text.
    EXPECT_FALSE(ReadFoilFile(folder.Write("d.foil", c.text), setup.settings, setup.beam, setup.material,
                              setup.beamVector, &fault));
    EXPECT_NE(fault.find(c.named), std::string::npos) << fault;
    EXPECT_EQ(setup.settings, before.settings);
    EXPECT_EQ(setup.beam.GetEnergy(), before.beam.GetEnergy());
  }
}

TEST(FoilFile, MaterialKeepsItsFirstComponent) {
  const testing::TempFolder folder;
  FoilSetupCopy saved;
  saved.material.SetComponentUsed(1, true, true);
  saved.material.SetComponentZ(1, 8, true);
  // Makes sure the material really has two components before saving; otherwise the count of 1
  // after reading would prove nothing.
  ASSERT_EQ(saved.material.UsedComponentCount(), 2);
  ASSERT_TRUE(saved.Write(folder / "e.foil"));
  FoilSetupCopy read;
  ASSERT_TRUE(read.Read(folder / "e.foil"));
  EXPECT_EQ(read.material.UsedComponentCount(), 1);
  EXPECT_EQ(read.material.GetComponentZ(0), 6);
}

TEST(FoilFile, UnreadableFileChangesNothing) {
  const testing::TempFolder folder;
  FoilSetupCopy setup;
  const FoilSettings before = setup.settings;
  EXPECT_FALSE(setup.Read(folder / "missing.foil"));
  // A folder given as the file must fail like a missing file.
  EXPECT_FALSE(setup.Read(folder.Path()));
  EXPECT_EQ(setup.settings, before);
  // The parent folders do not exist, and the writer must report failure, not create them.
  EXPECT_FALSE(FoilSetupCopy{}.Write(folder / "no/such/folder.foil"));
}

}  // namespace
}  // namespace zefa
