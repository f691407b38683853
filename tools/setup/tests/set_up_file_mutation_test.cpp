// The set-up files (".foil", ".twnsl", ".isol") against mutated copies of a
// sound file: a reader refuses with a fault naming file, line and key and
// leaves its model alone, or accepts only finite values in range, which its
// writer writes back so that a second read gives the same file.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "beamline/beam.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "platform/system/user_channel.h"
#include "settings/checked_ini.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"
#include "tools/setup/foil_file.h"
#include "tools/setup/foil_settings.h"
#include "tools/setup/isol_catcher_file.h"
#include "tools/setup/twinsol_file.h"

namespace zefa {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A format as the test sees it: the text its writer gives for the model read
// so far (empty when the writer refuses), and a read of a file over that model.
struct SetUpFormat {
  // Also the extension of the file under test, and the name shown when a check fails.
  const char* name;
  // Puts the model back to its starting values, so that one read cannot lend its values to the
  // next.
  std::function<void()> reset;
  std::function<std::string(const std::string& path)> write;
  std::function<bool(const std::string& path, std::string& fault)> read;
};

// The foil reader and writer take these four objects one by one; held together, they are reset by
// one assignment.
struct FoilModel {
  FoilSettings settings;
  // The charge, mass and energy here, and the leading 1 of the vector, appear in the written text
  // as "Z=18", "Energy=10.0000" or "X=1.0000". A later test searches for those strings and skips a
  // case it does not find, so changing these values would quietly drop cases.
  Cproj beam{18, 22, 18, 10.0, 1.0, kPnA};
  Compound material{6, 1.0, kMgPerCm2};
  BEAM vector{std::array<double, 6>{1, 2, 3, 4, 0, 0.5}};
};

// A failed write gives an empty text, so the callers need only one check.
std::string WrittenText(const std::string& path, bool written) { return written ? ReadBytes(path) : std::string(); }

// The functions hold references to the caller's models, not copies, so the models must outlive the
// returned list. The foil writer reports success as a bool, the other two as a number above 0.
std::vector<SetUpFormat> Formats(FoilModel& foil, G_twinsol& twinsol, TwinsolPlotOptions& options,
                                 o_isol_catcher& isol) {
  return {
      {"foil", [&] { foil = FoilModel(); },
       [&](const std::string& path) {
         return WrittenText(path, WriteFoilFile(path, foil.settings, foil.beam, foil.material, foil.vector));
       },
       [&](const std::string& path, std::string& fault) {
         return ReadFoilFile(path, foil.settings, foil.beam, foil.material, foil.vector, &fault);
       }},
      {"twnsl", [&] { twinsol = NewTwinsolModel(); options = TwinsolPlotOptions(); },
       [&](const std::string& path) { return WrittenText(path, WriteTwinsolFile(twinsol, path, options) > 0); },
       [&](const std::string& path, std::string& fault) { return ReadTwinsolFile(twinsol, path, options, &fault); }},
      {"isol", [&] { isol = o_isol_catcher(); },
       [&](const std::string& path) { return WrittenText(path, WriteIsolCatcherFile(isol, path) > 0); },
       [&](const std::string& path, std::string& fault) { return ReadIsolCatcherFile(isol, path, &fault); }},
  };
}

class SetUpFileMutationTest : public ::testing::Test {
 protected:
  // The readers and writers run with a recording channel in place of the user's. The earlier
  // channel is kept and handed back by the destructor.
  SetUpFileMutationTest() : previous_(InstallUserChannel(std::make_unique<RecordingUserChannel>())) {}
  ~SetUpFileMutationTest() override { InstallUserChannel(std::move(previous_)); }

  TempFolder folder_;
  FoilModel foil_;
  G_twinsol twinsol_ = NewTwinsolModel();
  TwinsolPlotOptions options_;
  o_isol_catcher isol_;

 private:
  std::unique_ptr<UserChannel> previous_;
};

TEST_F(SetUpFileMutationTest, RefuseWithoutChangeOrWriteBackStably) {
  int refused = 0;
  for (const SetUpFormat& format : Formats(foil_, twinsol_, options_, isol_)) {
    SCOPED_TRACE(format.name);
    format.reset();
    const std::string file = folder_ / (std::string("set-up.") + format.name);
    // The text of the untouched model serves twice: as the source of the mutations and as the
    // measure of an unchanged model.
    const std::string sound = format.write(file);
    ASSERT_FALSE(sound.empty());
    // Writes are synced to disk and cost the most: the model's text before each read is the sound file.
    int index = 0;
    for (const std::string& variant : zefa::testing::MutatedInputs(sound, 13)) {
      // Numbers the variant, so a failure tells which one it was.
      SCOPED_TRACE(index++);
      // The model must match the sound text before each read, or the comparison after a refusal
      // would prove nothing.
      format.reset();
      WriteBytes(file, variant);
      std::string fault;
      if (!format.read(file, fault)) {
        ++refused;
        EXPECT_NE(fault.find(file + ", line "), std::string::npos) << fault;
        // Writing the model out again shows whether a refused read changed any value that the file
        // holds.
        EXPECT_EQ(format.write(folder_ / "after"), sound);
        continue;
      }
      // An accepted variant is compared with its own rewritten form, not with the variant's text,
      // which may spell the same values differently.
      const std::string first = format.write(folder_ / "first");
      ASSERT_FALSE(first.empty()) << variant;
      EXPECT_EQ(NonFiniteKey(first), "");
      // Without this reset, a key missing from the first file could go unnoticed, its value still
      // being in the model.
      format.reset();
      ASSERT_TRUE(format.read(folder_ / "first", fault)) << fault;
      EXPECT_EQ(format.write(folder_ / "second"), first);
    }
  }
  // Guards against a run that proves little, with no variants or with readers that accept every
  // one.
  EXPECT_GT(refused, 0);
}

// The values the runs found unchecked: each refused with its line.
TEST_F(SetUpFileMutationTest, HugeChargesAndMassesAreRefusedWithTheirLine) {
  struct Case {
    const char* from;
    const char* to;
  };
  // The cases cover a charge at the top of a 32-bit int, an exponent in a whole-number key, a
  // negative energy, a charge state above Z, a huge mass, and values that are not finite.
  const Case cases[] = {{"Z=18", "Z=2147483647"}, {"Z=18", "Z=1e9"}, {"Energy=10.0000", "Energy=-777"},
                        {"Q=18", "Q=19"}, {",1.008", ",1e308"}, {"X=1.0000", "X=-inf"}, {"X=1.0000", "X=nan"}};
  for (const SetUpFormat& format : Formats(foil_, twinsol_, options_, isol_)) {
    format.reset();
    const std::string sound = format.write(folder_ / "sound");
    for (const Case& c : cases) {
      const std::size_t at = sound.find(c.from);
      // Not every format has every key; a case without its text is passed over.
      if (at == std::string::npos) continue;
      SCOPED_TRACE(std::string(format.name) + ": " + c.to);
      std::string text = sound;
      text.replace(at, std::string(c.from).size(), c.to);
      const std::string path = folder_.Write("mutated", text);
      const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
      std::string fault;
      EXPECT_FALSE(format.read(path, fault));
      EXPECT_NE(fault.find(path + ", line " + std::to_string(line) + ":"), std::string::npos) << fault;
    }
  }
}

// Tiny and huge values the dialogs take, and those the keys' formats would
// round away ("%.4f" of 0.00001 MeV/u): each writer's file reads back equal.
TEST_F(SetUpFileMutationTest, AllowedValuesReadBackEqual) {
  const double tiny = 1e-300, huge = 1e300;
  // The first two would both become 0.0000 with four decimals. A third has no finite binary or
  // decimal form, so it comes back equal only if enough digits are written.
  const double energies[] = {0.00001, 0.00004999, 1.0 / 3, 50000};
  const std::string path = folder_ / "round.trip";
  for (const double energy : energies) {
    SCOPED_TRACE(energy);
    const Cproj beam(18, 22, 18, energy, 1.0 / 7, kPnA);

    o_isol_catcher isol;
    isol.projectile = beam;
    isol.sourceToTarget = tiny, isol.targetToCatcher = huge, isol.targetRadius = 0;
    // 4.9e-324 is the smallest positive double; a reader that took such values for underflow would
    // fail here.
    isol.catcherRadius1 = 0.123456789, isol.catcherRadius2 = 1e-5, isol.minimumSize = 4.9e-324;
    isol.emittance = BEAM(std::array<double, 6>{-huge, tiny, -tiny, 1.0 / 3, 0, huge});
    ASSERT_EQ(WriteIsolCatcherFile(isol, path), 1);
    // A new object, so that an equal value can only have come from the file.
    o_isol_catcher isolBack;
    ASSERT_TRUE(ReadIsolCatcherFile(isolBack, path));
    EXPECT_EQ(isolBack.projectile.GetEnergy(), energy);
    // The first pair names its type so that the others can be plain braces. The comparison is
    // exact, without tolerance, since the file has to carry every bit.
    for (const auto& [back, written] :
         {std::pair{isolBack.sourceToTarget, isol.sourceToTarget}, {isolBack.targetToCatcher, isol.targetToCatcher},
          {isolBack.targetRadius, isol.targetRadius}, {isolBack.catcherRadius1, isol.catcherRadius1},
          {isolBack.catcherRadius2, isol.catcherRadius2}, {isolBack.minimumSize, isol.minimumSize}})
      EXPECT_EQ(back, written);
    for (int i = 0; i < kPhaseSpaceSize; ++i) EXPECT_EQ(isolBack.emittance[i], isol.emittance[i]);

    FoilModel foil;
    foil.beam = beam;
    foil.settings.PulseDuration = tiny, foil.settings.RepetitionFrequency = huge;
    foil.settings.procent = 100, foil.settings.epsilon = 1e-300, foil.settings.ZEFAcoef = 10;
    // The largest finite double: written with its last digits rounded up, it would read back as
    // infinity or not at all.
    foil.settings.alpha1 = 1.7976931348623157e308, foil.settings.alpha2 = 0, foil.settings.foil_k2 = -huge;
    foil.settings.InitialTemperature = 1.0 / 3, foil.settings.DisplacementEnergy = 12.3456789;
    foil.vector = BEAM(std::array<double, 6>{tiny, huge, 1e-5, 0, -1.0 / 3, 0.5});
    ASSERT_TRUE(WriteFoilFile(path, foil.settings, foil.beam, foil.material, foil.vector));
    FoilModel foilBack;
    ASSERT_TRUE(ReadFoilFile(path, foilBack.settings, foilBack.beam, foilBack.material, foilBack.vector));
    // Compares the settings as a whole.
    EXPECT_EQ(foilBack.settings, foil.settings);
    EXPECT_EQ(foilBack.beam.GetEnergy(), energy);
    for (int i = 0; i < kPhaseSpaceSize; ++i) EXPECT_EQ(foilBack.vector[i], foil.vector[i]);

    G_twinsol twinsol = NewTwinsolModel();
    twinsol.ion.Assign(beam);
    twinsol.step = 1e-5, twinsol.maxDistance = 100;
    // Different values on different coils, so a mix-up of their sections would show.
    twinsol.coils[0].electrode.innerPotential = -huge, twinsol.coils[1].bore = tiny, twinsol.absorberPosition = 1.0 / 3;
    ASSERT_EQ(WriteTwinsolFile(twinsol, path, options_), 1);
    G_twinsol twinsolBack = NewTwinsolModel();
    TwinsolPlotOptions options;
    ASSERT_TRUE(ReadTwinsolFile(twinsolBack, path, options));
    EXPECT_EQ(twinsolBack.ion.GetEnergy(), energy);
    EXPECT_EQ(twinsolBack.step, 1e-5);
    EXPECT_EQ(twinsolBack.maxDistance, 100);
    EXPECT_EQ(twinsolBack.coils[0].electrode.innerPotential, -huge);
    EXPECT_EQ(twinsolBack.coils[1].bore, tiny);
    EXPECT_EQ(twinsolBack.absorberPosition, 1.0 / 3);
  }
}

TEST(NonFiniteKeyTest, NamesTheFirstKeyHoldingAnInfinityOrNaN) {
  // An inf behind the semicolon belongs to a comment, and a word within a list is not a number.
  EXPECT_EQ(NonFiniteKey("[a]\nx=1.5\ny=2,3,text ; inf\n"), "");
  // A list is checked item by item; the search stops at y, so the nan in z is not reported. The
  // section is named because keys may repeat between sections.
  EXPECT_EQ(NonFiniteKey("[a]\nx=1.5\n[b]\ny=2,-inf,3\nz=nan\n"), "[b] y");
  // A text that merely begins with "infinity" does not count, but a nan with a sign does.
  EXPECT_EQ(NonFiniteKey("[a]\nname=infinity stone\nz=-nan\n"), "[a] z");
}

}  // namespace
}  // namespace zefa
