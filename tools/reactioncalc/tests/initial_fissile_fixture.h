#pragma once
// Test fixture of the initial-fissile-nuclei search: 238U at 1000 MeV/u on
// beryllium, results in a temporary "CrossSections" folder, the search's
// settings restored after each test, and a small stage-I run (237U and its
// two lighter isotopes excited to 20-40 MeV) in place of the full cascade.
// The post-scission evaporation is off, so that stage II is quick.

#include <memory>
#include <string>

#include "deexcitation/tests/evaporation_fixture.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"
#include "tools/reactioncalc/initial_fissile_nuclei.h"

namespace zefa::testing {

class InitialFissileNucleiFixture : public EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    savedSettings_ = gIfnSettings;
    savedFolder_ = gCrossSectionFolder;
    gCrossSectionFolder = folder_.Path();
    gIfnSettings = IfnSettings{};
    gIfnSettings.coulombFission = false;
    gOptions->FisPostScissionEvaporation = 0;
    UseBeam(92, 146, 1000, 4, 100);
  }
  void TearDown() override {
    gIfnSettings = savedSettings_;
    gCrossSectionFolder = savedFolder_;
    EvaporationTest::TearDown();
  }
  // 237U, 236U and 235U, fissile with cross sections falling from about 60 to 7 mb.
  static std::unique_ptr<ManagementAbrationAblation> SmallRun() {
    return std::make_unique<ManagementAbrationAblation>(false, Celement(92, 145), 0, kRunOneNucleus, false, 92,
                                                        EvaporationFiles{}, 20, 40, 100, kShapeGaussian, nullptr,
                                                        92143);
  }
  // A search for the final fragment after stage I on the small run.
  static std::unique_ptr<InitialFissileNucleiSearch> Counted(const Celement& fragment) {
    auto search = std::make_unique<InitialFissileNucleiSearch>(fragment);
    search->ApplyCoefficients();
    search->UseRun(SmallRun());
    return search;
  }

  IfnSettings savedSettings_;
  std::string savedFolder_;
};

}  // namespace zefa::testing
