#pragma once
// FissionKinematicsMCSettings: the settings of the Monte Carlo sampler of two-body
// breakups (fission fragments or two-body reaction products), and the program-wide
// record the fragment plot and its batch mode use. Its initializers are the
// start-up defaults.

namespace zefa {

struct FissionKinematicsMCSettings {
  int plotKind = 5;                     // 0..15, see MonteCarloPlotKindQuantities
  double horizontalAcceptance = 3000;   // half-width, mrad
  double verticalAcceptance = 3000;     // half-width, mrad
  double beamEnergySpread = 0;          // sigma, MeV/u
  double targetResolution = 0.1;        // sigma, MeV/u, when the reaction point is not sampled
  double horizontalJitter = 0.5;        // sigma of the horizontal half-width, mrad
  double verticalJitter = 0.5;          // sigma of the vertical half-width, mrad
  double beamSpreadX = 0;               // sigma, mrad
  double beamSpreadY = 0;               // sigma, mrad
  double rigidityCentre = 0;            // T m; not above 0: no rigidity window
  double rigidityWindow = 1000;         // half-width, %
  int rectangularAcceptance = 1;        // 1 rectangle, else ellipse
  int sampleReactionPoint = 0;          // 1: the reaction happens at a random depth
  int furtherSwitch = 0;                // not read by the sampler
  int applyAcceptances = 1;             // acceptances, rigidity window and resolutions
  int furtherInt1 = 0;                  // not read by the sampler
  int furtherInt2 = 0;                  // not read by the sampler
  unsigned char samplePartner = 0;      // the partner is sampled too
  unsigned char bothMustPass = 0;       // an event counts only when both pass
  double energyResolution = 0;          // sigma, MeV/u
  double angularResolution = 0;         // sigma, mrad
  double fragmentExcitation = 0;        // MeV, from the kinematics
  double partnerExcitation = 0;         // MeV, from the kinematics
};

inline FissionKinematicsMCSettings gFissionKinematicsMCSettings;

}  // namespace zefa
