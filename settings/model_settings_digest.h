#pragma once
// The digest of the settings the cached models read (the abrasion-ablation
// runs, the fission models): the results' stamp less what no model reads,
// from the source the program installs at start-up
// (ModelSettingsText, documents/result_stamp_text.h). A cache keeps the
// digest it was built under and is used only while the one in force is equal.

#include <array>
#include <functional>
#include <string>

namespace zefa {

// The forms of the settings text: without the beam's energy (for the models
// that read no energy), with it; that of the secondary-reaction stores,
// whose factors are curves over the target's thickness and read the
// production cross sections: with the beam's energy and the user cross
// sections, without the target's thickness; and those of the fragmentation
// run, which reads no thickness: without the target's thickness, with the
// beam's energy or without it.
enum class ModelSettingsForm : int {
  kWithoutBeamEnergy,
  kWithBeamEnergy,
  kSecondaryReactions,
  kFragmentationRun,
  kFragmentationRunWithBeamEnergy
};
inline constexpr int kModelSettingsFormCount = 5;

// What of the settings a form holds beside those every form holds.
struct ModelSettingsParts {
  bool beamEnergy = false;
  bool targetThickness = false;
  bool userCrossSections = false;
};
ModelSettingsParts PartsOfForm(ModelSettingsForm form);

// The text of the settings in force in a form.
using ModelSettingsSource = std::function<std::string(ModelSettingsForm form)>;
// For every thread; with none installed every digest is empty.
void UseModelSettingsSource(ModelSettingsSource source);

// The digest of the settings in force: on a worker the one of the copies it
// started from, else the one the pin of the running calculation took, else
// made now. A worker without either gets one that no cache holds, so that it
// leaves the model to the calling thread.
std::string ModelSettingsDigest(ModelSettingsForm form);
inline std::string ModelSettingsDigest(bool withBeamEnergy) {
  return ModelSettingsDigest(withBeamEnergy ? ModelSettingsForm::kWithBeamEnergy
                                            : ModelSettingsForm::kWithoutBeamEnergy);
}

// The digests in force on the calling thread (the pin's, else made now), for
// the copies a worker starts from (engine/worker_copies.h); installed on the
// worker, ModelSettingsDigest gives them there for as long as the worker lives,
// across calculations (a Monte Carlo window's workers outlive them).
struct ModelSettingsDigests {
  std::array<std::string, kModelSettingsFormCount> forms;  // by ModelSettingsForm
};
ModelSettingsDigests CurrentModelSettingsDigests();
// For this thread; null for none.
void UseCallerModelSettings(const ModelSettingsDigests* digests);

// While one lives (the outermost of nested ones), ModelSettingsDigest gives,
// on every thread, the digests of every form made when it was made on the
// calling thread: once for a calculation, not for each nucleus or worker. A
// calculation that switches settings for a while (the mechanism of each run)
// switches them as a function of those in force, or takes them anew while
// the switch holds (ModelSettingsRepin); a scan that changes what a model
// reads from one point to the next takes none around its points. Made on a
// worker it does nothing.
class ModelSettingsPin {
 public:
  ModelSettingsPin();
  ~ModelSettingsPin();
  ModelSettingsPin(const ModelSettingsPin&) = delete;
  ModelSettingsPin& operator=(const ModelSettingsPin&) = delete;

 private:
  bool outermost_ = false;
};

// While one lives, the pin in force holds the digests of the settings as they
// are when it was made (a switch the calculation made after the pin, such as
// the enlarged target of a secondary-reaction run), so that a model built
// meanwhile is kept for the settings it read; the pin's own digests come back
// when it ends. Without a pin, or on a worker, it does nothing.
class ModelSettingsRepin {
 public:
  ModelSettingsRepin();
  ~ModelSettingsRepin();
  ModelSettingsRepin(const ModelSettingsRepin&) = delete;
  ModelSettingsRepin& operator=(const ModelSettingsRepin&) = delete;

 private:
  bool active_ = false;
  ModelSettingsDigests saved_;
};

}  // namespace zefa
