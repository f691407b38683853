#pragma once
// SettingNucleusRestore: puts the setting fragment back as it was when the
// guard was made, on every way out of the scope.

#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"

namespace zefa {

class SettingNucleusRestore {
 public:
  SettingNucleusRestore() : saved_(*gSettingNucleus) {}
  SettingNucleusRestore(const SettingNucleusRestore&) = delete;
  SettingNucleusRestore& operator=(const SettingNucleusRestore&) = delete;
  ~SettingNucleusRestore() { gSettingNucleus->Assign(saved_); }

 private:
  Creglage saved_;
};

}  // namespace zefa
