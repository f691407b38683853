#pragma once
// Abrasion-ablation cross sections for the started default experiment while
// the object lives: the fast run, the default prefragment excitation, the
// range asked of a recording user (answers queued by the test) and the last Z
// at 14 before any run; no run before or after.

#include <memory>

#include "deexcitation/prefragment_excitation.h"
#include "foundation/scoped_value.h"
#include "platform/system/user_channel.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/production_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa::testing {

class AbrasionAblationSetup {
 public:
  static constexpr int kLastZ = 14;

  AbrasionAblationSetup()
      : previousChannel_(InstallUserChannel(std::make_unique<RecordingUserChannel>())),
        method_(gOptions->CrossSectionMethod, kAbrasionAblation),
        fast_(gOptions->AAFast, 1),
        prefragment_(gPrefragmentSettings, DefaultPrefragment()) {
    FreeAbrasionAblationRuns();
  }
  ~AbrasionAblationSetup() {
    FreeAbrasionAblationRuns();
    InstallUserChannel(std::move(previousChannel_));
  }
  AbrasionAblationSetup(const AbrasionAblationSetup&) = delete;
  AbrasionAblationSetup& operator=(const AbrasionAblationSetup&) = delete;

  RecordingUserChannel& Channel() { return static_cast<RecordingUserChannel&>(User()); }

 private:
  static PrefragmentSettings DefaultPrefragment() {
    PrefragmentSettings settings;
    PrefragmentSettings::SetDefaults(settings);
    return settings;
  }

  std::unique_ptr<UserChannel> previousChannel_;
  ScopedValue<int> method_;
  ScopedValue<int> fast_;
  ScopedValue<PrefragmentSettings> prefragment_;
  ScopedValue<int> rangeMode_{gAbrasionAblationRangeMode, 1};
  ScopedValue<int> lastZ_{gAbrasionAblationLastZ, kLastZ};
};

}  // namespace zefa::testing
