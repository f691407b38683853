#include "settings/model_settings_digest.h"

#include <utility>

#include "foundation/shared_models.h"
#include "foundation/text_digest.h"
#include "settings/secondary_reaction_switch.h"

namespace zefa {
namespace {

ModelSettingsSource gSource;
// Written on the calling thread only while no worker runs.
bool gPinned = false;
ModelSettingsDigests gPinnedDigests;
thread_local const ModelSettingsDigests* tCaller = nullptr;

std::string DigestNow(ModelSettingsForm form) {
  if (!gSource) return {};
  TextDigest digest;
  digest.Add(gSource(form));
  return digest.Hex();
}

}  // namespace

void UseModelSettingsSource(ModelSettingsSource source) { gSource = std::move(source); }

std::string ModelSettingsDigest(ModelSettingsForm form) {
  const auto index = static_cast<std::size_t>(form);
  if (tCaller) return tCaller->forms[index];
  if (gPinned) {
    // A form the pin left out is made when first asked, on the calling thread.
    std::string& pinned = gPinnedDigests.forms[index];
    if (pinned.empty() && !gSharedModelsReadOnly) pinned = DigestNow(form);
    return pinned;
  }
  if (gSharedModelsReadOnly) return "unpinned";
  return DigestNow(form);
}

ModelSettingsDigests CurrentModelSettingsDigests() {
  ModelSettingsDigests digests;
  for (int form = 0; form < kModelSettingsFormCount; ++form)
    digests.forms[form] = ModelSettingsDigest(static_cast<ModelSettingsForm>(form));
  return digests;
}

void UseCallerModelSettings(const ModelSettingsDigests* digests) { tCaller = digests; }

ModelSettingsPin::ModelSettingsPin() {
  if (gPinned || gSharedModelsReadOnly) return;
  gPinnedDigests = {};
  for (const ModelSettingsForm form : {ModelSettingsForm::kWithoutBeamEnergy, ModelSettingsForm::kWithBeamEnergy})
    gPinnedDigests.forms[static_cast<std::size_t>(form)] = DigestNow(form);
  // The secondary-reaction stores are read only with their switch on.
  if (gUseSecondaryReactions != 0) {
    constexpr ModelSettingsForm kStores = ModelSettingsForm::kSecondaryReactions;
    gPinnedDigests.forms[static_cast<std::size_t>(kStores)] = DigestNow(kStores);
  }
  gPinned = outermost_ = true;
}

ModelSettingsPin::~ModelSettingsPin() {
  if (outermost_) gPinned = false;
}

}  // namespace zefa
