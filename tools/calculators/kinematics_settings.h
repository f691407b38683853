#pragma once
// The choices of the kinematics calculator that outlive one opening of it:
// angles, detector geometries and radio choices. Lives for the whole run and
// is never written to a file. Index 0 is the fragment C, 1 the residual D.

#include <array>

namespace zefa {

// Reaction types.
inline constexpr int kTwoBodyKinematics = 0;
inline constexpr int kScatteringKinematics = 1;
inline constexpr int kBreakUpKinematics = 2;
// Beam kinds.
inline constexpr int kHeavyIonBeam = 0;
inline constexpr int kNeutronBeam = 1;
inline constexpr int kGammaBeam = 2;
// Which of the four angles the user enters.
inline constexpr int kCmAngleOfC = 0;
inline constexpr int kCmAngleOfD = 1;
inline constexpr int kLabAngleOfC = 2;
inline constexpr int kLabAngleOfD = 3;
// Reaction places in the target.
inline constexpr int kAtEntrance = 0;
inline constexpr int kInMiddle = 1;
inline constexpr int kAtExit = 2;

// A detector ("monitor"), cm: its height sets the azimuthal width, its width
// in the reaction plane the polar width.
struct KinematicsDetector {
  double height = 2;
  double width = 1;
  double distance = 100;
};

struct KinematicsSettingsRecord {
  std::array<double, 2> cmAngle{50, 130};
  std::array<double, 2> labAngle{5, 5};
  std::array<KinematicsDetector, 2> detector{};
  int searchDirection = 0;  // 0 from 0 degrees up, 1 from 180 degrees down
  int angleInput = kCmAngleOfC;
  int reactionType = kScatteringKinematics;
  int beamKind = kHeavyIonBeam;
  int plotEnergyOption = 0;  // 0 energies after the reaction, 1 at the detectors
  int reactionPlace = kInMiddle;
  double otherBeamEnergy = 10;      // MeV, neutron or gamma beam
  double otherBeamIntensity = 1e10; // counts per second, neutron or gamma beam
};

inline KinematicsSettingsRecord KinematicsSettings;

}  // namespace zefa
