#pragma once
// The default experiment with the installed nuclide states and database
// masses (read beside the benchmark executable), the beam 238U at 1000 MeV/u
// on the default beryllium target, projectile fragmentation, and the
// separator tuned for 132Sn.

#include "bench/installed_nuclides.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

inline constexpr int kUraniumZ = 92;
inline constexpr int kUraniumN = 146;
inline constexpr int kTinZ = 50;
inline constexpr int kTinN = 82;

class UraniumChartExperiment {
 public:
  UraniumChartExperiment() : experiment_(0) {
    if (!nuclides_.Loaded()) return;
    *gProjectile = Cproj(kUraniumZ, kUraniumN, kUraniumZ, 1000.0, 1.0, kPnA);
    gOptions->MainMechanism = kProjectileFragmentation;
    gSettingNucleus->SetZNQ(kTinZ, kTinN, kTinZ);
    gSelectedNucleus->SetZNQ(kTinZ, kTinN, kTinZ);
    tuned_ = TuneDipolesForSettingNucleus() == 1;
  }
  ~UraniumChartExperiment() { ClearResults(); }
  UraniumChartExperiment(const UraniumChartExperiment&) = delete;
  UraniumChartExperiment& operator=(const UraniumChartExperiment&) = delete;

  bool Loaded() const { return tuned_; }

 private:
  testing::DefaultExperiment experiment_;
  bench::InstalledNuclides nuclides_;
  bool tuned_ = false;
};

}  // namespace zefa
