#pragma once
// Test fixture of evaporation runs: formula masses in a temporary work folder
// that is also the cross-section folder, a beam on a target block, the
// fireball of prefragment excitation, a fresh recording user channel, and every
// setting the runs read restored after each test.

#include <gtest/gtest.h>

#include <memory>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/evaporation_run.h"
#include "deexcitation/evaporation_settings_override.h"
#include "deexcitation/fireball.h"
#include "foundation/compound.h"
#include "foundation/escape_poll.h"
#include "foundation/projectile.h"
#include "foundation/tests/mass_model_fixture.h"
#include "platform/system/user_channel.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"

namespace zefa::testing {

class EvaporationTest : public MassModelTest {
 protected:
  void SetUp() override {
    savedOptions_ = *gOptions;
    savedFireballSettings_ = gFireballSettings;
    savedExcitation_ = gExcitationModelOptions;
    savedPrefragment_ = gPrefragmentSettings;
    PrefragmentSettings::SetDefaults(gPrefragmentSettings);
    gPaths[kCrossSectionFolderPath] = folder_.Path();
    gTargetBlock = new BLOCK_Cible("Target", 4, nullptr);
    gFireball = &fireball_;
    InstallUserChannel(std::make_unique<RecordingUserChannel>());
    gAbortCalculation = 0;
    gUnattendedRun = 0;
  }
  void TearDown() override {
    gAbortCalculation = 0;
    gUnattendedRun = 0;
    InstallUserChannel(std::make_unique<RecordingUserChannel>());
    gFireball = nullptr;
    gProjectile = nullptr;
    delete gTargetBlock;
    gTargetBlock = nullptr;
    gPaths[kCrossSectionFolderPath].clear();
    gPaths[kEvaporationSettingsFilePath].clear();
    *gOptions = savedOptions_;
    gFireballSettings = savedFireballSettings_;
    gExcitationModelOptions = savedExcitation_;
    gPrefragmentSettings = savedPrefragment_;
  }
  // The beam (Z, N) at E MeV/u on a target of element Zt, thickness in mg/cm2.
  void UseBeam(int Z, int N, double E, int targetZ, double thickness) {
    beam_ = std::make_unique<Cproj>(Z, N, Z, E, 1.0, kPnA);
    gProjectile = beam_.get();
    gTargetBlock->Material() = Compound(targetZ, thickness, kMgPerCm2);
    fireball_.Update();
  }
  static RecordingUserChannel& Recorder() { return static_cast<RecordingUserChannel&>(User()); }

  const EvaporationSettingsOverride restoreEvaporation_;
  ProgramOptions savedOptions_;
  FireballSettings savedFireballSettings_;
  ExcitationModelOptions savedExcitation_;
  PrefragmentSettings savedPrefragment_;
  Fireball fireball_{&gFireballSettings};
  std::unique_ptr<Cproj> beam_;
};

}  // namespace zefa::testing
