/*
 * Remembers the blocks chosen for a scan and looks them up again through the line binding at every
 * read, and resets the wedge scan's unstored values.
 */
#include "tools/fitting/fit_settings.h"

namespace zefa {

void RfScanBlocks::Set(BLOCK* separator, BLOCK* slits) {
  binding_.emplace();
  separator_ = separator;
  slits_ = slits;
}

void RfScanBlocks::Clear() {
  // Asked() tests the binding, so this withdraws the request.
  binding_.reset();
  separator_ = slits_ = nullptr;
}

BLOCK* RfScanBlocks::Separator() const { return binding_ ? binding_->Rebound(separator_) : nullptr; }

BLOCK* RfScanBlocks::Slits() const { return binding_ ? binding_->Rebound(slits_) : nullptr; }

void TargetWedgeSettings::ResetUnstored() {
  targetMin = targetMax = kAbsentValue;
  wedge1Min = wedge1Max = kAbsentValue;
  wedge2Min = wedge2Max = kAbsentValue;
  mode = keepIndex = wedge1Index = wedge2Index = 0;
}

}  // namespace zefa
