/*
 * Snapshots of the beam line and its global settings, taken in a constructor and written back
 * later. LineSettingKeep notes the optical blocks where they stand and restores them in its
 * destructor, so those blocks must outlive the guard. LineEditKeep holds a copy of the whole line
 * and acts only when Restore is called, deleting the blocks behind the stripper and cloning the
 * copies.
 */
#include "beamline/line_setting_keep.h"

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/optics_recalculation.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

LineSettingKeep::LineSettingKeep()
    : target_(gTargetBlock->Material()),
      stripper_(gStripperBlock->Material()),
      setting_(*gSettingNucleus),
      electrons_(gOptions->ChargeStateElectrons),
      total_(gTotalMatrix),
      opticsChanged_(gOpticsChanged) {
  target_.CopyExactly(gTargetBlock->Material());
  stripper_.CopyExactly(gStripperBlock->Material());
  for (BLOCK* b = gStripperBlock->Next(); b != nullptr; b = b->Next()) {
    // Skipping the other blocks is what makes the static_cast below valid.
    if (!b->IsOptical()) continue;
    auto* optic = static_cast<BLOCK_Optic*>(b);
    optics_.push_back({optic, optic->TakeField(), optic->ChargeChange(), optic->TakeDerivedOptics()});
  }
}

LineSettingKeep::~LineSettingKeep() {
  // KeepChanges clears kept_, so true means that the old values go back.
  if (!kept_) return;
  gTargetBlock->Material().CopyExactly(target_);
  gStripperBlock->Material().CopyExactly(stripper_);
  gSettingNucleus->Assign(setting_);
  gOptions->ChargeStateElectrons = electrons_;
  for (const OpticSetting& optic : optics_) {
    optic.block->SetChargeChange(optic.chargeChange);
    optic.block->PutField(*optic.field);
  }
  // A second pass, after every field and charge is back, makes the derived optics the last thing
  // written to the blocks, whatever the setters above do to them.
  for (const OpticSetting& optic : optics_) optic.block->PutDerivedOptics(optic.optics);
  gTotalMatrix = total_;
  gOpticsChanged = opticsChanged_;
}

LineEditKeep::LineEditKeep()
    : line_(CurrentLine()),
      projectile_(*gProjectile),
      setting_(*gSettingNucleus),
      beam_(gBeam),
      beamOffset_(gBeamOffset),
      chargeStateMode_(gOptions->ChargeStateMode),
      mainMechanism_(gOptions->MainMechanism),
      total_(gTotalMatrix),
      opticsChanged_(gOpticsChanged) {}

// Each delete must move gLastBlock back for the loop to end. The target and stripper blocks
// survive, so pointers to them stay valid.
void LineEditKeep::Restore() {
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  for (const BLOCK* b = line_.Anchors().stripper->Next(); b; b = b->Next()) b->Clone();
  gTargetBlock->Material().CopyExactly(line_.Anchors().target->Material());
  gStripperBlock->Material().CopyExactly(line_.Anchors().stripper->Material());
  *gProjectile = projectile_;
  *gSettingNucleus = setting_;
  gBeam = beam_;
  gBeamOffset = beamOffset_;
  gOptions->ChargeStateMode = chargeStateMode_;
  gOptions->MainMechanism = mainMechanism_;
  gTotalMatrix = total_;
  gOpticsChanged = opticsChanged_;
}

}  // namespace zefa
