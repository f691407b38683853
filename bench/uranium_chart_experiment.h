#pragma once
// The default experiment with the installed nuclide states and database
// masses (read beside the benchmark executable), the beam 238U at 1000 MeV/u
// on the default beryllium target, projectile fragmentation, and the
// separator tuned for 132Sn.

#include <string>

#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/nuclide_database.h"
#include "foundation/projectile.h"
#include "settings/databases.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/test_paths.h"

namespace zefa {

inline constexpr int kUraniumZ = 92;
inline constexpr int kUraniumN = 146;
inline constexpr int kTinZ = 50;
inline constexpr int kTinN = 82;

class UraniumChartExperiment {
 public:
  UraniumChartExperiment() : experiment_(0) {
    const std::string folder = zefa::testing::ProgramDir() + "/";
    const std::string workDir = gWorkDir;
    gWorkDir = folder;
    loaded_ = ReadNuclideStateTable() == 1;
    gWorkDir = workDir;
    nuclides_.path = folder + "bin/zefa2016.dbf";
    if (!loaded_ || d_open(nuclides_) != 0) {
      loaded_ = false;
      return;
    }
    gNuclideDatabase = &nuclides_;
    gMassModel->LoadDatabaseMasses();
    gMassModel->Rebuild();
    *gProjectile = Cproj(kUraniumZ, kUraniumN, kUraniumZ, 1000.0, 1.0, kPnA);
    gOptions->MainMechanism = kProjectileFragmentation;
    gSettingNucleus->SetZNQ(kTinZ, kTinN, kTinZ);
    gSelectedNucleus->SetZNQ(kTinZ, kTinN, kTinZ);
    loaded_ = TuneDipolesForSettingNucleus() == 1;
  }
  ~UraniumChartExperiment() {
    ClearResults();
    if (gNuclideDatabase != &nuclides_) return;
    gNuclideDatabase = nullptr;
    d_close(nuclides_);
  }
  UraniumChartExperiment(const UraniumChartExperiment&) = delete;
  UraniumChartExperiment& operator=(const UraniumChartExperiment&) = delete;

  bool Loaded() const { return loaded_; }

 private:
  DefaultExperiment experiment_;
  DBF nuclides_;
  bool loaded_ = false;
};

}  // namespace zefa
