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
      electrons_(gOptions->ChargeStateElectrons) {
  target_.CopyExactly(gTargetBlock->Material());
  stripper_.CopyExactly(gStripperBlock->Material());
  for (BLOCK* b = gStripperBlock->Next(); b != nullptr; b = b->Next()) {
    if (!b->IsOptical()) continue;
    auto* optic = static_cast<BLOCK_Optic*>(b);
    optics_.push_back({optic, optic->TakeField(), optic->ChargeChange()});
  }
}

LineSettingKeep::~LineSettingKeep() {
  if (!kept_) return;
  gTargetBlock->Material().CopyExactly(target_);
  gStripperBlock->Material().CopyExactly(stripper_);
  gSettingNucleus->Assign(setting_);
  gOptions->ChargeStateElectrons = electrons_;
  for (const OpticSetting& optic : optics_) {
    optic.block->SetChargeChange(optic.chargeChange);
    optic.block->PutField(*optic.field);
  }
  RecalculateOptics();
}

}  // namespace zefa
