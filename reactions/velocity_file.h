#pragma once
// The momentum characteristics of a fragment as the ".velocity" text file
// holds them: the reaction line, an empty line, the column header, then one
// tab-separated row per velocity and width model pair (Borrel-Goldhaber,
// Morrissey-Morrissey, Rami-Friedman) and per convolution variant. Every row
// begins with a line break; the text ends without one. Velocity ratios
// against the beam, widths in MeV/c, E in MeV/u; the projectile is gProjectile
// on the target block's material.

#include <string>

namespace zefa {

class Creglage;

inline constexpr const char* kVelocityFileHeader =
    "Velocity\tMom.width\t vv0_mean\tvv0_peak\tsigma\tsigma_g\tsigmaL_g\tsigmaR_g\tAsymmetry\tSepEnergy";

// The unreacted beam as fragment (its beam flag set) has zero widths in every
// row; an asymmetry without side widths is written -777.
std::string VelocityFileText(const Creglage& fragment, double E, const std::string& reactionLine);

}  // namespace zefa
