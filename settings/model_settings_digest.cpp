/*
 * Turns the settings text of each form into a digest and decides which digest a caller sees. The
 * installed source supplies the text, a pin keeps one set of digests for all threads, and a repin
 * swaps that set for a while. Nested repins must end in the reverse order of their making, since
 * each puts back the set it found.
 */
#include "settings/model_settings_digest.h"

#include <utility>

#include "foundation/shared_models.h"
#include "foundation/text_digest.h"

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

// Goes to the source directly: through ModelSettingsDigest a repin would only get the pinned
// digests back.
ModelSettingsDigests AllDigestsNow() {
  ModelSettingsDigests digests;
  for (int form = 0; form < kModelSettingsFormCount; ++form)
    digests.forms[form] = DigestNow(static_cast<ModelSettingsForm>(form));
  return digests;
}

}  // namespace

ModelSettingsParts PartsOfForm(ModelSettingsForm form) {
  switch (form) {
    case ModelSettingsForm::kWithoutBeamEnergy: return {.targetThickness = true};
    case ModelSettingsForm::kWithBeamEnergy: return {.beamEnergy = true, .targetThickness = true};
    case ModelSettingsForm::kSecondaryReactions: return {.beamEnergy = true, .userCrossSections = true};
    case ModelSettingsForm::kFragmentationRun: return {};
    case ModelSettingsForm::kFragmentationRunWithBeamEnergy: return {.beamEnergy = true};
  }
  return {};
}

void UseModelSettingsSource(ModelSettingsSource source) { gSource = std::move(source); }

std::string ModelSettingsDigest(ModelSettingsForm form) {
  const auto index = static_cast<std::size_t>(form);
  if (tCaller) return tCaller->forms[index];
  if (gPinned) return gPinnedDigests.forms[index];
  if (gSharedModelsReadOnly) return "unpinned";
  return DigestNow(form);
}

ModelSettingsDigests CurrentModelSettingsDigests() {
  ModelSettingsDigests digests;
  for (int form = 0; form < kModelSettingsFormCount; ++form)
    digests.forms[form] = ModelSettingsDigest(static_cast<ModelSettingsForm>(form));
  return digests;
}

// Keeps the pointer alone, so the digests must live until this thread stops asking or installs
// null.
void UseCallerModelSettings(const ModelSettingsDigests* digests) { tCaller = digests; }

ModelSettingsPin::ModelSettingsPin() {
  // A nested pin leaves here with outermost_ false, so its end does not lift the outer pin.
  if (gPinned || gSharedModelsReadOnly) return;
  gPinnedDigests = AllDigestsNow();
  gPinned = outermost_ = true;
}

ModelSettingsPin::~ModelSettingsPin() {
  if (outermost_) gPinned = false;
}

ModelSettingsRepin::ModelSettingsRepin() {
  if (!gPinned || gSharedModelsReadOnly) return;
  saved_ = std::exchange(gPinnedDigests, AllDigestsNow());
  active_ = true;
}

ModelSettingsRepin::~ModelSettingsRepin() {
  if (active_) gPinnedDigests = std::move(saved_);
}

}  // namespace zefa
