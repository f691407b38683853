#pragma once
// One point of the primary beam's six-coordinate phase space (x, x', y, y', l, delta),
// drawn as the beam's coordinate specifications say: alone by a one-dimensional shape,
// or jointly with the coordinate it is paired with.
#include <array>

#include "beamline/matrix.h"

namespace zefa {

class BEAM;

using PhaseSpacePoint = std::array<double, kPhaseSpaceSize>;

// Centres and half-widths per coordinate; the specifications come from `specs`. The
// coordinates are visited in order, each not yet drawn is drawn (a pair both at once).
PhaseSpacePoint DrawBeamPhaseSpace(const BEAM& specs, const PhaseSpacePoint& centres,
                                   const PhaseSpacePoint& halfWidths);

}  // namespace zefa
