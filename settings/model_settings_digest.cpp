#include "settings/model_settings_digest.h"

#include <utility>

#include "foundation/shared_models.h"
#include "foundation/text_digest.h"

namespace zefa {
namespace {

ModelSettingsSource gSource;
// Written on the calling thread only while no worker runs.
bool gPinned = false;
std::string gPinnedDigests[2];  // without, with the beam's energy
thread_local const ModelSettingsDigests* tCaller = nullptr;

std::string DigestNow(bool withBeamEnergy) {
  if (!gSource) return {};
  TextDigest digest;
  digest.Add(gSource(withBeamEnergy));
  return digest.Hex();
}

}  // namespace

void UseModelSettingsSource(ModelSettingsSource source) { gSource = std::move(source); }

std::string ModelSettingsDigest(bool withBeamEnergy) {
  if (tCaller) return withBeamEnergy ? tCaller->withEnergy : tCaller->withoutEnergy;
  if (gPinned) return gPinnedDigests[withBeamEnergy ? 1 : 0];
  if (gSharedModelsReadOnly) return "unpinned";
  return DigestNow(withBeamEnergy);
}

ModelSettingsDigests CurrentModelSettingsDigests() { return {ModelSettingsDigest(false), ModelSettingsDigest(true)}; }

void UseCallerModelSettings(const ModelSettingsDigests* digests) { tCaller = digests; }

ModelSettingsPin::ModelSettingsPin() {
  if (gPinned || gSharedModelsReadOnly) return;
  gPinnedDigests[0] = DigestNow(false);
  gPinnedDigests[1] = DigestNow(true);
  gPinned = outermost_ = true;
}

ModelSettingsPin::~ModelSettingsPin() {
  if (outermost_) gPinned = false;
}

}  // namespace zefa
