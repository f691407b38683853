#pragma once
// Titles and notes of the two-dimensional fragment plot and of the
// registration-efficiency batch built on it, and the marker bands of its
// laboratory angle axes.

#include <string>

#include "deexcitation/fission_kinematics_mc_settings.h"

namespace zefa {

class ReactionCinematique;

// "<C or C_final><mark>[ & <D or D_final><mark>] fragment kinematics (final)|(excited)"
// with "  $BOTH fragments should pass$" when both are plotted and must pass.
std::string FragmentPlotTitle(const ReactionCinematique& reaction, const FissionKinematicsMCSettings& settings,
                              bool finalChosen);
// The reaction with its products and the projectile energy.
std::string FragmentPlotReactionNote(const ReactionCinematique& reaction, int reactionType, bool finalChosen,
                                     double beamEnergy, bool heavyIonBeam);
// The target (when its thickness is included), Q, the excitations and the angular distribution.
std::string FragmentPlotQNote(ReactionCinematique& reaction, int reactionType, bool targetIncluded,
                              bool userAngles = false);
// The acceptance shape and sizes, and the momentum acceptance when below 100 %.
std::string FragmentPlotAcceptanceNote(const FissionKinematicsMCSettings& settings);

// The marker band of an axis quantity (MonteCarloQuantityTitle): Ax and Ay in
// the laboratory around 0, A around 135 degrees, each 90 degrees wide, in mrad.
bool LabAngleMarkerBand(int quantity, double& halfWidth, double& centre);

}  // namespace zefa
