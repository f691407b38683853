#pragma once
// The own matrices of an optical block as a dialog found them at opening,
// put back by its Cancel.

#include "beamline/optical_block.h"

namespace zefa::ui {

struct SavedMatrices {
  OPTICAL_MATRIX first;
  SecondOrderMap second;
  bool hasSecond = false;

  void Save(BLOCK_Optic& block) {
    first = block.OwnMatrix();
    second = block.OwnSecondOrder();
    hasSecond = block.HasSecondOrder();
  }
  void Restore(BLOCK_Optic& block) const {
    block.OwnMatrix() = first;
    block.OwnSecondOrder() = second;
    block.SetSecondOrder(hasSecond);
  }
};

}  // namespace zefa::ui
