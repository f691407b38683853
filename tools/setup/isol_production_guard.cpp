/*
 * Lends the program-wide production settings to a catcher run: the constructor saves them, Use
 * overwrites them and the destructor writes them back. Model options that a caller changes
 * directly while the guard lives are restored too.
 */
#include "tools/setup/isol_production_guard.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "foundation/mechanisms.h"
#include "settings/program_options.h"

namespace zefa {

IsolProductionGuard::IsolProductionGuard()
    : mechanism_(gOptions->MainMechanism),
      velocityMethod_(gOptions->VelocityMethod),
      momentumMethod_(gOptions->MomentumMethod),
      crossSectionMethod_(gOptions->CrossSectionMethod) {
  // Without a block or projectile the copy stays empty, and the destructor skips it.
  if (gTargetBlock) target_ = gTargetBlock->Material();
  if (gProjectile) projectile_ = *gProjectile;
}

IsolProductionGuard::~IsolProductionGuard() {
  gOptions->MainMechanism = mechanism_;
  gOptions->VelocityMethod = velocityMethod_;
  gOptions->MomentumMethod = momentumMethod_;
  gOptions->CrossSectionMethod = crossSectionMethod_;
  if (target_ && gTargetBlock) gTargetBlock->Material() = *target_;
  if (projectile_ && gProjectile) *gProjectile = *projectile_;
}

void IsolProductionGuard::Use(int reaction, const Compound& target, const Cproj& projectile) {
  // Values other than 1 all select fragmentation.
  gOptions->MainMechanism = reaction == 1 ? kFusionResidue : kProjectileFragmentation;
  if (gTargetBlock) gTargetBlock->Material() = target;
  if (gProjectile) *gProjectile = projectile;
}

}  // namespace zefa
