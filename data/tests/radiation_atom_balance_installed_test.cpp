// The radiation residue run on the installed chart, half-lives, branching
// ratios and masses: implanted unbound nuclei pass their atoms on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "data/tests/installed_data.h"
#include "foundation/half_lives.h"
#include "settings/program_options.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_run.h"
#include "tools/nucleardata/radiation_settings.h"

namespace zefa {
namespace {

using testing::InstalledData;
using testing::kProgramDir;

class InstalledRadiationRun : public InstalledData {
 protected:
  InstalledRadiationRun() {
    gHalfLifeTables[kBranchingRatioTable] = std::make_unique<s_me_table>(nullptr, 0, false);
    gHalfLifeTables[kBranchingRatioTable]->Read(kProgramDir + "/bin/branching_ratio.zbase");
    *gOptions = ProgramOptions{};
    gRadiationIrradiation = RadiationIrradiation{};
  }
  ~InstalledRadiationRun() override {
    gHalfLifeTables[kBranchingRatioTable].reset();
    gRadiationAll.reset();
    gRadiationRun.reset();
    SetCurrentRadiation(nullptr);
    gRadiationIrradiation = RadiationIrradiation{};
    *gOptions = ProgramOptions{};
  }
};

// 5He, 5Li, 8Be and 9B break up at once into 4He and nucleons or a second
// alpha: each implanted atom leaves one 4He (emitted particles are not
// residues, as in alpha and proton decay). 8Li decays through 8Be too.
TEST_F(InstalledRadiationRun, ImplantedUnboundNucleiLeaveTheirResiduesAndEveryAtomIsKept) {
  const struct {
    int Z, A;
  } implanted[] = {{2, 5}, {3, 5}, {4, 8}, {5, 9}, {3, 8}, {5, 12}};
  constexpr double kRate = 1e3, kTime = 10, kDecayTime = 60;
  gRadiationAll = std::make_unique<Radiation>();
  RadiationImplant detector{2, 0, 0, std::vector<double>(gRadiationAll->Count(), 0.0)};
  for (const auto& n : implanted) {
    const int index = gRadiationAll->IndexOf(n.Z, n.A - n.Z);
    ASSERT_GE(index, 0) << n.A;
    detector.detectorRates[index] = kRate;
  }
  gRadiationIrradiation.time = kTime;
  gRadiationIrradiation.decayTime = kDecayTime;
  RadiationResidueRun run;
  ASSERT_EQ(run.Calculate(detector), 1);
  const Radiation& model = *gRadiationRun;
  const auto amount = [&model](int Z, int A) {
    const int index = model.IndexOf(Z, A - Z);
    return index >= 0 ? model.amounts[index] : -1.0;
  };
  const double implantedAtoms = std::size(implanted) * kRate * kTime;
  double total = 0;
  for (int i = 0; i < model.Count(); ++i) total += std::max(model.amounts[i], 0.0);
  EXPECT_NEAR(total / implantedAtoms, 1, 1e-6);
  // At the end of the decay 8Li (839.9 ms, NUBASE2020) and 12B (20.20 ms) are gone.
  EXPECT_NEAR(amount(2, 4), 5 * kRate * kTime, 1e-6 * implantedAtoms);
  EXPECT_NEAR(amount(6, 12), kRate * kTime, 1e-6 * implantedAtoms);
}

}  // namespace
}  // namespace zefa
