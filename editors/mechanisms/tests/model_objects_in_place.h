#pragma once
// The model objects the physics model dialogs work on (excitation models, the
// fissile region, the fusion compound, the selected nucleus at the setting
// fragment), put in place for a test and taken away after it.

#include <memory>

#include "beamline/beam_line.h"
#include "deexcitation/af_fissile_region.h"
#include "documents/startup_stages.h"
#include "foundation/projectile.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"

namespace zefa::testing {

class ModelObjectsInPlace {
 public:
  ModelObjectsInPlace() : savedSelected_(gSelectedNucleus) {
    gSelectedNucleus = gSettingNucleus;
    CreateExcitationModels();
    region_ = std::make_unique<AF_FissileRegion>();
    gAfFissileRegion = region_.get();
    fusion_ = std::make_unique<C_fusion_compound>(*gProjectile, gTargetBlock->Material());
    gFusionCompound = fusion_.get();
  }
  ~ModelObjectsInPlace() {
    gFusionCompound = nullptr;
    gAfFissileRegion = nullptr;
    FreeExcitationModels();
    gSelectedNucleus = savedSelected_;
  }
  ModelObjectsInPlace(const ModelObjectsInPlace&) = delete;
  ModelObjectsInPlace& operator=(const ModelObjectsInPlace&) = delete;

 private:
  Creglage* savedSelected_;
  std::unique_ptr<AF_FissileRegion> region_;
  std::unique_ptr<C_fusion_compound> fusion_;
};

}  // namespace zefa::testing
