#pragma once
// The summaries of the distributions that the transmission engine leaves in the
// blocks, the target's correlations of position with momentum, and the reset of
// the Monte Carlo statistics of the line. A summary is the triple lower edge,
// mean, upper edge of distribution::PeakBounds.

namespace zefa {

class BLOCK;
class Celement;

// Per plane: the two position distributions, the angle distribution and, for a
// matter block, a copy of the angle summary. For the block: entrance energy,
// entrance momentum, exit energy, exit momentum (energies per nucleon of the
// nucleus converted from the momentum distributions).
void StoreComponentStatistics(BLOCK* block, const Celement& nucleus);
// Zeroes the twelve summaries of the block.
void ClearComponentStatistics(BLOCK* block);
// Per plane the entrance angle summary: the angle distribution handed over by
// the nearest enabled block upstream (nothing without one).
void StoreEntranceAngleStatistics(BLOCK* block);
// From the target's phase-space set: X0, X1, Y0, Y1, P0, P1 (each pair ordered)
// and the slopes of X and Y per momentum (mm per MeV/c; -777 without a
// momentum spread), stored in the block's target correlations.
void StoreTargetCorrelations(BLOCK* block);
// Resets the target's four gate statistics and the statistics of gFirstBlock
// and of every enabled block behind it.
void ResetTransmissionStatistics();

}  // namespace zefa
