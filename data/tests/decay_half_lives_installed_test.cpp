// Decay half-lives by the model formulas on the installed masses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "data/tests/installed_data.h"
#include "deexcitation/barrier_widths.h"
#include "deexcitation/decay_half_lives.h"
#include "foundation/constants.h"
#include "foundation/nuclear_properties.h"
#include "foundation/text_format.h"
#include "platform/system/user_channel.h"
#include "settings/global_objects.h"
#include "settings/program_ini.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::InstalledData;
using DecayHalfLives = InstalledData;

TEST_F(DecayHalfLives, ProtonEmissionOf151LuByBothCodes) {
  const Celement lutetium(71, 80, 71, true);
  ASSERT_NEAR(NuclearProperty(lutetium, 2), -1.2410, 5e-4);
  gOptions->ProtonDecayL1p = 6;  // l = 5
  const struct {
    int code;
    double seconds;
  } cases[] = {{0, 0.01167}, {1, 0.01549}};
  for (const auto& c : cases) {
    gOptions->ProtonDecayCode = c.code;
    const double T = ProtonEmissionHalfLife(lutetium, nullptr);
    EXPECT_NEAR(T / c.seconds, 1.0, 0.01) << c.code;
    // Measured 78.4 ms: a bare penetrability is shorter, but by less than a decade.
    EXPECT_GT(T, 0.00784);
    EXPECT_LT(T, 0.0784);
  }
  *gOptions = ProgramOptions();
}

// Rows no control could give in the program settings file are noted as it is read, and the
// proton emitters' half-lives are those of the defaults.
TEST_F(DecayHalfLives, SettingsNoControlGivesAreNotedAndLeaveTheDefaultHalfLives) {
  const Celement lutetium(71, 80, 71, true);
  const double defaults = ProtonEmissionHalfLife(lutetium, nullptr);
  ASSERT_GT(defaults, 0);
  testing::TempFolder folder;
  folder.Write("zefapp.ini", "[ProtonDecay]\nCode=-1\nL_1p=2147483647\nL_2p=-3\nRadius=1e300\nUse=3\n"
                             "[ClusterEmission]\nRadius=0\nZ_cluster=0\n");
  const std::string workDir = gWorkDir;
  const int stage = gInitStage;
  gWorkDir = folder.Path() + "/";
  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel& messages = *channel;
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  ReadProgramIni();
  const std::unique_ptr<UserChannel> recorded = InstallUserChannel(std::move(previous));
  gWorkDir = workDir;
  gInitStage = stage;
  EXPECT_EQ(ProtonEmissionHalfLife(lutetium, nullptr), defaults);
  ASSERT_EQ(messages.Messages().size(), 1u);
  for (const char* key : {"Code", "L_1p", "L_2p", "Radius", "Use", "Z_cluster"})
    EXPECT_NE(messages.Messages()[0].text.find(Format("of \"%s\" in", key)), std::string::npos) << key;
  *gOptions = ProgramOptions();
}

TEST_F(DecayHalfLives, ProtonEmissionOf147TmFromItsH11Orbital) {
  // The 69th proton sits in 1h11/2; measured 10^0.59 s. A bare penetrability
  // without a spectroscopic factor lies 0.2 to 1 decade shorter.
  const Celement thulium(69, 78, 69, true);
  for (int code : {0, 1}) {
    gOptions->ProtonDecayCode = code;
    const double T = ProtonEmissionHalfLife(thulium, nullptr);
    EXPECT_DOUBLE_EQ(T, WidthHalfLife(gDecayWidths[5])) << code;
    EXPECT_GT(std::log10(T), 0.59 - 1) << code << " " << std::log10(T);
    EXPECT_LT(std::log10(T), 0.59 - 0.2) << code;
  }
  *gOptions = ProgramOptions();
}

TEST_F(DecayHalfLives, AlphaAndFissionSystematics) {
  const struct {
    int Z, A, model;
    double log10Seconds;
  } alpha[] = {
      {84, 212, 1, -6.513}, {84, 212, 2, -6.598}, {84, 212, 3, -6.311},
      {92, 238, 1, 17.318}, {92, 238, 2, 17.339}, {92, 238, 3, 17.567},
  };
  for (const auto& c : alpha)
    EXPECT_NEAR(std::log10(AlphaDecayHalfLife(Celement(c.Z, c.A - c.Z, c.Z, true), c.model)), c.log10Seconds, 0.01)
        << c.A << " " << c.model;
  // 238U's 10^16.26 years lie above the cap.
  EXPECT_EQ(SpontaneousFissionHalfLife(Celement(92, 146, 92, true), 2), kStableHalfLife);
}

// log10 of the spontaneous-fission half-life (years) of an even-even nucleus
// by the formula of Ren and Xu, Nucl. Phys. A 759 (2005) 64, eq. (3).
double RenXuLogYears(int Z, int N) {
  const double A = Z + N, z = Z - 90, y = N - Z - 52;
  return 21.08 + (-548.825021 * z - 5.359139 * z * z + 0.767379 * z * z * z - 4.28222 * z * y * y) / A;
}

// Measured partial fission half-lives (NUBASE2020), log10 years: 238U 4.468e9 y with
// 5.45e-5 % fission, 252Cf 2.645 y with 3.1028 %, 256Fm 157.1 min with 91.9 %.
struct MeasuredFission {
  int Z, N;
  double measured;
};
const MeasuredFission kUranium238{92, 146, std::log10(4.468e9 / 5.45e-7)};
const MeasuredFission kCalifornium252{98, 154, std::log10(2.645 / 0.031028)};
const MeasuredFission kFermium256{100, 156, std::log10(157.1 / 0.919 / 525960)};

TEST_F(DecayHalfLives, SpontaneousFissionOf252CfAnd256FmByEveryModel) {
  for (const MeasuredFission& c : {kCalifornium252, kFermium256}) {
    const Celement nucleus(c.Z, c.N, c.Z, true);
    const auto logYears = [&](int model) { return std::log10(SpontaneousFissionHalfLife(nucleus, model) / 31556926); };
    for (int model : {2, 3}) EXPECT_NEAR(logYears(model), RenXuLogYears(c.Z, c.N), 1e-6) << c.Z << " " << model;
    for (int model = 1; model <= 5; ++model) EXPECT_NEAR(logYears(model), c.measured, 3) << c.Z << " " << model;
  }
}

// Model 0, kept as its source formula gives it, falls 5 to 16 decades short (rounded).
TEST_F(DecayHalfLives, SpontaneousFissionModelZeroFallsFarShort) {
  for (const MeasuredFission& c : {kUranium238, kCalifornium252, kFermium256}) {
    const double logYears = std::log10(SpontaneousFissionHalfLife(Celement(c.Z, c.N, c.Z, true), 0) / 31556926);
    EXPECT_GT(c.measured - logYears, 4.5) << c.Z << " " << logYears;
    EXPECT_LT(c.measured - logYears, 16.5) << c.Z << " " << logYears;
  }
}

}  // namespace
}  // namespace zefa
