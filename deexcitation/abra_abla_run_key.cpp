#include "deexcitation/abra_abla_run_key.h"

#include "deexcitation/prefragment_excitation.h"
#include "foundation/mechanisms.h"
#include "settings/model_settings_digest.h"
#include "settings/program_options.h"

namespace zefa {

std::string AbraAblaRunKey::CurrentDigest(int mechanism) {
  if (mechanism == kFusionResidue) return ModelSettingsDigest(ModelSettingsForm::kWithBeamEnergy);
  // The thermalization of the prefragments takes the beam's velocity.
  return ModelSettingsDigest(gFireballSettings.thermalization != 0 ? ModelSettingsForm::kFragmentationRunWithBeamEnergy
                                                                   : ModelSettingsForm::kFragmentationRun);
}

void AbraAblaRunKey::Store(int lastZ) {
  lastZ_ = lastZ;
  mechanism_ = gOptions->MainMechanism;
  digest_ = CurrentDigest(mechanism_);
}

bool AbraAblaRunKey::Matches(bool store, int askedLastZ) {
  // The main mechanism is among the settings of the digest.
  if (lastZ_ <= askedLastZ && CurrentDigest(mechanism_) == digest_) return true;
  if (store) Store(askedLastZ);
  return false;
}

}  // namespace zefa
