/*
 * Swaps the global Coulomb-fission cache for a freshly made one and swaps it back on destruction.
 * Lifetimes must nest, since each object restores what it found.
 */
#include "commands/temporary_coulomb_fission_model.h"

#include <memory>

#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "reactions/production_cross_section.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// "DeexcitFunctionPoints": the cached Coulomb and fusion models are taken unchecked.
constexpr int kCachedModelsUnchecked = 3;

}  // namespace

TemporaryCoulombFissionModel::TemporaryCoulombFissionModel(double excitation, double crossSection)
    : saved_(std::move(gCoulombFissionCS)), savedPoints_(gOptions->FisDeexcitFunctionPoints) {
  // A moved-from cache has no promised content, so it is reset before the new model goes in.
  gCoulombFissionCS = FissionModelCache();
  gCoulombFissionCS.model = std::make_unique<FissionCS>(*gProjectile, kCoulombFission);
  prepared_ =
      PrepareCoulombFissionCS(nullptr, *gCoulombFissionCS.model, gCoulombFissionCS.key, excitation, crossSection);
  // Set after the preparation, which therefore still runs with the user's own value.
  gOptions->FisDeexcitFunctionPoints = kCachedModelsUnchecked;
}

TemporaryCoulombFissionModel::~TemporaryCoulombFissionModel() {
  gCoulombFissionCS = std::move(saved_);
  gOptions->FisDeexcitFunctionPoints = savedPoints_;
}

}  // namespace zefa
