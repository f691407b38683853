#pragma once
// The cross sections the models have computed and cached for a mechanism,
// copied into a user cross-section store: the abrasion-ablation runs of
// projectile fragmentation and fusion-residue, the fission-fragment models of
// the fission mechanisms (2 to 6).

namespace zefa {

class CSfile;

// A cached computation of the mechanism exists, its settings still hold and it holds a result.
bool HasCalculatedCrossSections(int mechanism);
// The size of that computation: the initial nuclei of the abrasion-ablation
// run (mechanisms 0, 1) or the fragments of the fission model (2 to 6); 0
// when there is none or its settings no longer hold.
int CalculatedCrossSectionCount(int mechanism);
// Copies every positive cross section of the cached computation into the
// store (error 0, the mechanism as tag); false when there is none to copy.
bool CopyCalculatedCrossSections(CSfile& store, int mechanism);

}  // namespace zefa
