#pragma once
// Operations of the isotopes dialog over the whole nuclide state table. They
// change the table in memory only; the caller writes it.

namespace zefa {

class TMyGauge;

// The smallest half-life threshold (s) of proton emitters.
inline constexpr double kSmallestUnboundThreshold = 1e-20;
// A typed threshold, at least kSmallestUnboundThreshold.
double UnboundThresholdFromTyped(double typed);

// Every Unknown cell becomes Doesn't exist; the number of cells changed.
int TransformUnknownToAbsent();

// Marks Unknown every cell in state Doesn't exist whose nucleus is particle
// bound (decay-mode code 0) or decays by alpha or beta (codes above 7). A
// proton emitter below the barrier (codes 5 and 6) counts as bound when
// includeUnbound is set and its half-life is at least the threshold (s).
// The gauge, when given, follows Z. Returns the number of cells marked.
int MarkParticleBoundNuclei(bool includeUnbound, double threshold, TMyGauge* gauge);

}  // namespace zefa
