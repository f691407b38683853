#pragma once
// The abrasion-ablation cross section (mb) of a fragment (A, Z) from a projectile
// (Ap, Zp) on a target nucleus (At, Zt): a cached evaporation run of the beam on
// the target's fusion component.

namespace zefa {

// The last Z of unattended abrasion-ablation runs; the secondary-reaction
// calculation lowers it to the lowest Z of its window.
inline int gAbrasionAblationDefaultLastZ = 130;

// Hook: answers 0 until the abrasion-ablation model (with its de-excitation
// cascade) exists; the dispatcher then reports 1e-99.
double AbrasionAblationCrossSection(double A, double Z, double Ap, double Zp, double At, double Zt);

}  // namespace zefa
