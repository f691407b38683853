#include "engine/plot_exchange.h"

#include "beamline/block.h"

namespace zefa {

int ObmenStruct::CaptureAtBlock(BLOCK& block, const distrFour& phaseSpace) {
  if (&block != block_) return 0;
  phaseSpace_.Assign(phaseSpace);
  for (int plane = 0; plane < 2; ++plane) {
    const SlitRange& slits = block.Plane(plane).slits;
    limits_[plane] = {slits.Lower(), slits.Upper()};
  }
  captured_ = true;
  return 1;
}

}  // namespace zefa
