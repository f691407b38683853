#pragma once
// The optics recalculation of the whole line and the line checks behind it.

#include <cstdint>

#include "beamline/matrix.h"

namespace zefa {

class BLOCK;

// Per thread, as the line they follow (a worker of a parallel run recalculates its own):
// the cumulative first-order matrix of the last enabled optical block before
// the first Faraday cup;
extern thread_local OPTICAL_MATRIX gTotalMatrix;
// set by whatever changes the optics, cleared by RecalculateOptics.
extern thread_local constinit uint8_t gOpticsChanged;

// Whether the block's matrices follow from its settings alone (an electrostatic
// dipole, an RF buncher): no document keeps them, every opening builds them.
bool MatricesFollowSettings(const BLOCK& block);
// Builds such a block's matrices from its settings, as opening a document does;
// called wherever the settings change. True when it built them.
bool BuildMatricesFromSettings(BLOCK& block);

// Rebuilds the optics of every enabled optical block after gFirstBlock up to the
// first enabled Faraday cup, in line order and in mm: drifts and solenoids
// rebuild their matrices, so do the blocks whose matrices follow their settings,
// every block its cumulative matrices. gTotalMatrix takes the last cumulative
// matrix (the unit matrix when no block was visited).
void RecalculateOptics();

// Reasons of FindEffectiveLengthProblem, 0 when the line passes.
extern int gEffectiveLengthProblem;
// The first enabled drift whose effective length cannot be shared with its
// neighbours; null when all pass.
BLOCK* FindEffectiveLengthProblem();
// The message of a reason 0..5.
const char* EffectiveLengthProblemText(int reason);

}  // namespace zefa
