#pragma once
// The layers of the line that carry a nucleus's energy: an enabled matter
// block's material, or a gas-filled separator's gas while it is on; and the
// momentum of a nucleus after (or before) such a layer.
//
// Thicknesses in mg/cm2 along the path, momenta in MeV/c.

#include <optional>

namespace zefa {

class BLOCK;
class Celement;
class Compound;

struct LineLayer {
  const Compound* material = nullptr;
  double thickness = 0;          // effective mass thickness
  bool forChargeStates = false;  // the layer sets the charge state (always for a gas)
};

// The block's layer; none for other blocks and for a separator with its gas off.
std::optional<LineLayer> LayerOf(BLOCK* block);

// The nucleus's momentum after the layer; with `backwards` the momentum it had
// before it. 0 for a nucleus that stops; a momentum not above 0 stays 0.
double MomentumThroughLayer(const Celement& nucleus, double momentum, const LineLayer& layer, bool backwards);

}  // namespace zefa
