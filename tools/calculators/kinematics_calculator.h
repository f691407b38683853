#pragma once
// KinematicsCalculator: the computation behind the relativistic kinematics
// calculator. It holds the four participants of B(A, C)D (or the break-up
// x(A, C D)x), their mass excesses and excitations, the beam energy at the
// reaction place, the two-body kinematics object and, after Solve, the
// energies, widths, solid angles, cross sections and counting rates seen by
// the detector of the fragment C (index 0) and of the residual D (index 1).
//
// The chain of recomputation: UpdateParticipants -> RebuildKinematics ->
// UpdateReaction -> Solve; each step may also be entered on its own.
// Angles in degrees, energies of nuclei MeV/u, Q and excitations MeV, solid
// angles msr, cross sections mb/sr, rates pps.

#include <array>
#include <memory>

#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "tools/calculators/kinematics_settings.h"

namespace zefa {

class ReactionCinematiqueDistribution;

// Participant rows.
inline constexpr int kKinematicsBeam = 0;
inline constexpr int kKinematicsTarget = 1;
inline constexpr int kKinematicsFragment = 2;
inline constexpr int kKinematicsResidual = 3;

struct KinematicsDetectorResult {
  double energyAfter = 0;       // LAB, after the reaction
  double energyAtDetector = 0;  // at the detector's entrance
  double cmEnergy = 0;
  double labHalfWidth = 0;      // polar, degrees
  double azimuthHalfWidth = 0;  // radians
  double labSolidAngle = 0;
  double cmEdge1 = 0, cmEdge2 = 0, cmMean = 0;
  double cmHalfWidth = 0;  // never below 0.0001
  double cmSolidAngle = 0;
  double edgeEnergyMean = 0;
  double edgeEnergyHalfSpread = 0;  // never below 0.0001
  double labCrossSection = 0;
  double rate = 0;
  bool rateComputed = false;
  bool inBeam = false;
  bool distanceValid = true;
};

class KinematicsCalculator {
 public:
  // Set-up from the experiment: beam gProjectile, target material of
  // gTargetBlock (0.1 micron), fragment gSettingNucleus for the fission and
  // two-body main mechanisms; with fusion-fission the beam is the compound
  // nucleus at its entrance energy and excitation. The reaction type follows
  // the main mechanism. Runs the whole chain.
  explicit KinematicsCalculator(KinematicsSettingsRecord& settings);
  // The given participants, reaction type from the settings; runs the chain.
  KinematicsCalculator(KinematicsSettingsRecord& settings, const Cproj& beam, const Compound& material,
                       const Celement& fragment);
  ~KinematicsCalculator();

  // Handlers' entry points; each runs the rest of the chain.
  void SetReactionType(int type);
  void SetBeamKind(int kind);
  void SetExcitation(int which, double value);
  void SetBeam(const Cproj& beam);
  void SetMaterial(const Compound& material);
  void SetFragment(const Celement& fragment);

  void ComputeReactionEnergy();
  void UpdateParticipants();
  void RebuildKinematics();
  void UpdateReaction();
  void Solve();
  // The excitations of C and D sharing max(Ex_opt, 0) by mass numbers.
  std::array<double, 2> SplitExcitation() const;

  const Celement& Participant(int which) const;
  bool ResidualIsGamma() const { return residual.IsEmpty(); }
  double BeamIntensityPps() const;
  // Thickness of the target (mg/cm2) before the reaction place and after it.
  double ThicknessBefore() const;
  double ThicknessAfter() const;
  // Scattering of a heavy ion: the CM cross section is Rutherford's.
  bool UsesRutherford() const;
  // The "Use Mott's scattering" box may be ticked.
  bool MottAllowed() const;

  KinematicsSettingsRecord& settings;
  Cproj beam;
  Compound material;
  Celement target, fragment, residual;
  std::array<double, 4> massExcess{};
  std::array<double, 4> excitation{};
  bool fissionMechanism = false;
  bool twoBodyMechanism = false;
  bool mott = false;
  double projectileSpin = 0;
  double userCrossSection = 100;

  std::unique_ptr<ReactionCinematiqueDistribution> kinematics;
  double reactionEnergy = 0;
  double Q = 0;
  double cmEnergy = 0;
  std::array<double, 2> maxLabAngle{};
  std::array<double, 2> cmAngleAtMax{};
  bool stopped = false;
  bool beyondMaximum = false;
  bool gammaZero = false;
  bool negativeQ = false;
  bool belowThreshold = false;
  bool plotsAllowed = false;
  bool fragmentPlotAllowed = false;
  bool optimumShown = false;
  double optimumQ = 0;
  double optimumExcitation = 0;

  double cmCrossSection = 0;
  std::array<KinematicsDetectorResult, 2> detectors{};

 private:
  void SolveAngles();
  void SolveEnergies();
  void SolveDetector(int which);
};

}  // namespace zefa
