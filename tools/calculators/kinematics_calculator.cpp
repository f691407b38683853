/*
 * Keeps the participants of a nuclear reaction consistent and recomputes its kinematics after each
 * change of input. Setters store one input and enter the chain at the step it affects: the nuclei
 * and mass excesses are settled first, then the kinematics object is built at the energy left at
 * the reaction place, then Q and the validity flags are derived, and Solve comes last. The
 * settings record is held by reference, so a changed reaction type or beam kind outlives the
 * calculator, and the record must outlive it too.
 */
#include "tools/calculators/kinematics_calculator.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/fusion_target_table.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "matter/residual_energy.h"
#include "reactions/fusion_compound.h"
#include "reactions/two_body_tables.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kMaxResidualZ = 200;
constexpr int kMaxResidualN = 500;
constexpr int kKinematicsPointCount = 1000;
constexpr double kCalculatorTargetMicron = 0.1;
constexpr double kCompoundBeamIntensityPps = 1e5;
constexpr double kMinGammaSourceExcitation = 0.0009;
constexpr double kMottLimit = 0.2;

// The nucleus, fully stripped.
Celement BareNucleus(const Celement& c) { return Celement(c.GetZ(), c.GetN(), c.GetZ()); }

bool IsFissionMechanism(int mechanism) { return mechanism >= 2 && mechanism <= 6; }

// The fixed beam lets the calculator be built when no experiment beam exists.
Cproj ExperimentBeam() { return gProjectile ? *gProjectile : Cproj(1, 0, 1, 10, 1, kPnA); }

// Works on a copy, so the thickness of the experiment's target block is untouched.
Compound CalculatorMaterial() {
  Compound material = gTargetBlock ? gTargetBlock->Material() : Compound();
  material.SetMultiComponent();
  material.SetThickness(kCalculatorTargetMicron, kMicron);
  return material;
}

// Mott's scattering matters when the Sommerfeld-like ratio Z_A Z_B alpha / beta is small.
bool MottByDefault(const Celement& beam, double energy, const Celement& target) {
  // The energy floor keeps beta above zero for the division. Z = 6 on Z = 6 gives 36/137 = 0.26
  // even at beta = 1, so Mott stays off there.
  const double beta = BetaFromEnergy(std::max(energy, 0.00001));
  return beam.GetZ() * target.GetZ() * kFineStructure / beta < kMottLimit;
}

}  // namespace

KinematicsCalculator::KinematicsCalculator(KinematicsSettingsRecord& settingsRecord)
    : settings(settingsRecord), beam(ExperimentBeam()), material(CalculatorMaterial()) {
  const int mechanism = gOptions ? gOptions->MainMechanism : 0;
  fissionMechanism = IsFissionMechanism(mechanism);
  twoBodyMechanism = mechanism == 7;
  if (mechanism == 2 && gFusionCompound && gProjectile) {
    beam.SetNucleus(BareNucleus(*gFusionCompound));
    beam.SetIntensity(kCompoundBeamIntensityPps, kPps);
    FillFusionTargetTable();
    const FusionTargetPoint& entrance = gFusionTargetTable[0];
    // The compound carries the beam energy that is not in the CM motion, shared over its mass: 40
    // u at 5 MeV/u is 200 MeV, less 160 MeV in the CM leaves 40 MeV, and over 200 u that is 0.2
    // MeV/u.
    beam.SetEnergy((gProjectile->GetNuclearMass() * entrance.BeamEnergy - entrance.CmEnergy) /
                   gFusionCompound->GetNuclearMass());
    // The compound acts as the beam, so its excitation enters Q on the initial side.
    excitation[kKinematicsBeam] = entrance.ExcitationEnergy;
  }
  target = BareNucleus(Celement(material));
  // Chosen after the beam may have become the compound, because the fallback fragment copies the
  // beam.
  fragment = (fissionMechanism || twoBodyMechanism) && gSettingNucleus ? BareNucleus(*gSettingNucleus)
                                                                        : BareNucleus(beam);
  residual = target;
  // The chain can clear this flag but never sets it, so the default has to be in place before the
  // chain starts.
  mott = MottByDefault(beam, beam.GetEnergy(), target);
  settings.reactionType = twoBodyMechanism ? kTwoBodyKinematics : fissionMechanism ? kBreakUpKinematics
                                                                                   : kScatteringKinematics;
  SetReactionType(settings.reactionType);
}

// Leaves both mechanism flags false, so SetBeamKind here falls back on the beam as fragment. The
// residual copies the target, which is declared, and so initialised, before it.
KinematicsCalculator::KinematicsCalculator(KinematicsSettingsRecord& settingsRecord, const Cproj& beamIon,
                                           const Compound& targetMaterial, const Celement& fragmentNucleus)
    : settings(settingsRecord),
      beam(beamIon),
      material(targetMaterial),
      target(BareNucleus(Celement(targetMaterial))),
      fragment(BareNucleus(fragmentNucleus)),
      residual(target) {
  mott = MottByDefault(beam, beam.GetEnergy(), target);
  SetReactionType(settings.reactionType);
}

// Defined here because the header only forward-declares the type held by the unique_ptr, and
// deleting it needs the full type.
KinematicsCalculator::~KinematicsCalculator() = default;

const Celement& KinematicsCalculator::Participant(int which) const {
  switch (which) {
    case kKinematicsBeam:
      return beam;
    case kKinematicsTarget:
      return target;
    case kKinematicsFragment:
      return fragment;
    default:
      return residual;
  }
}

// A break-up has no target in its energy balance, so both target terms become zero. Leaving
// break-up restores the mass excess, while the excitation stays zero until it is set again.
void KinematicsCalculator::SetReactionType(int type) {
  settings.reactionType = type;
  if (type == kBreakUpKinematics) {
    massExcess[kKinematicsTarget] = 0;
    excitation[kKinematicsTarget] = 0;
  } else {
    massExcess[kKinematicsTarget] = target.GetMassExcess();
  }
  UpdateParticipants();
}

// A neutron is Z = 0, N = 1 and a gamma the empty nucleus. Excitations are cleared because they
// belonged to the former beam. Break-up is not offered for these two beams; the switch to two-body
// runs the whole chain itself, hence the early return.
void KinematicsCalculator::SetBeamKind(int kind) {
  settings.beamKind = kind;
  if (kind == kHeavyIonBeam) beam.SetNucleus(BareNucleus(ExperimentBeam()));
  else beam.SetNucleus(Celement(0, kind == kNeutronBeam ? 1 : 0, 0));
  excitation = {};
  if (kind != kHeavyIonBeam && settings.reactionType == kBreakUpKinematics) {
    SetReactionType(kTwoBodyKinematics);
    return;
  }
  // After a neutron or gamma beam the fragment may have no charge, so a heavy-ion beam gets a
  // charged one again.
  if (kind == kHeavyIonBeam && fragment.GetZ() < 1)
    fragment = (fissionMechanism || twoBodyMechanism) && gSettingNucleus ? BareNucleus(*gSettingNucleus)
                                                                          : BareNucleus(beam);
  UpdateParticipants();
}

// The nuclei do not change, so the chain is entered after the participant step.
void KinematicsCalculator::SetExcitation(int which, double value) {
  excitation[which] = value;
  RebuildKinematics();
}

void KinematicsCalculator::SetBeam(const Cproj& beamIon) {
  beam = beamIon;
  UpdateParticipants();
}

void KinematicsCalculator::SetMaterial(const Compound& targetMaterial) {
  material = targetMaterial;
  target = BareNucleus(Celement(material));
  if (settings.reactionType != kBreakUpKinematics) massExcess[kKinematicsTarget] = target.GetMassExcess();
  UpdateParticipants();
}

// Lasts only outside scattering, where UpdateParticipants replaces the fragment by the beam.
void KinematicsCalculator::SetFragment(const Celement& fragmentNucleus) {
  fragment = BareNucleus(fragmentNucleus);
  UpdateParticipants();
}

double KinematicsCalculator::ThicknessBefore() const {
  const double T = material.GetEffectiveMassThickness();
  switch (settings.reactionPlace) {
    case kAtEntrance:
      return 0;
    case kInMiddle:
      return T / 2;
    default:
      return T;
  }
}

double KinematicsCalculator::ThicknessAfter() const {
  return material.GetEffectiveMassThickness() - ThicknessBefore();
}

double KinematicsCalculator::BeamIntensityPps() const {
  return settings.beamKind == kHeavyIonBeam ? beam.GetIntensity(kPps) : settings.otherBeamIntensity;
}

bool KinematicsCalculator::UsesRutherford() const {
  return settings.reactionType == kScatteringKinematics && settings.beamKind == kHeavyIonBeam;
}

bool KinematicsCalculator::MottAllowed() const {
  return beam.IsSameNucleus(target) && settings.beamKind == kHeavyIonBeam;
}

// Neutrons and gammas keep the entered energy; a heavy ion first loses energy in the target layer
// before the reaction place and counts as stopped when nothing is left.
void KinematicsCalculator::ComputeReactionEnergy() {
  if (settings.beamKind != kHeavyIonBeam) reactionEnergy = settings.otherBeamEnergy;
  else reactionEnergy = ResidualEnergy(beam, beam.GetEnergy(), material, ThicknessBefore());
  stopped = reactionEnergy <= 0;
}

void KinematicsCalculator::UpdateParticipants() {
  massExcess[kKinematicsBeam] = beam.GetMassExcess();
  if (settings.reactionType == kScatteringKinematics) {
    fragment = BareNucleus(beam);
    residual = target;
  } else {
    // D follows from conservation of Z and N. For 12C + 208Pb with C = 13C, Z = 6 - 6 + 82 = 82
    // and N = 6 - 7 + 126 = 125, which is 207Pb. A break-up leaves the target out.
    int Z = beam.GetZ() - fragment.GetZ();
    int N = beam.GetN() - fragment.GetN();
    if (settings.reactionType == kTwoBodyKinematics) {
      Z += target.GetZ();
      N += target.GetN();
    }
    // An impossible residual falls back to the elastic pair. Z = N = 0 passes and is treated as a
    // gamma.
    if (Z < 0 || Z > kMaxResidualZ || N < 0 || N > kMaxResidualN) {
      fragment = BareNucleus(beam);
      residual = target;
    } else {
      residual = Celement(Z, N, Z);
    }
  }
  massExcess[kKinematicsFragment] = fragment.GetMassExcess();
  massExcess[kKinematicsResidual] = residual.GetMassExcess();
  RebuildKinematics();
}

void KinematicsCalculator::RebuildKinematics() {
  // A gamma residual has no excitation of its own, and its source gets at least a tiny one,
  // overwriting a smaller entered value.
  if (ResidualIsGamma()) {
    excitation[kKinematicsResidual] = 0;
    excitation[kKinematicsBeam] = std::max(excitation[kKinematicsBeam], kMinGammaSourceExcitation);
  }
  kinematics.reset();
  ComputeReactionEnergy();
  // The global bin count is changed only while the object is built, then put back for other users.
  const int savedCount = gDefaultBinCount;
  gDefaultBinCount = kKinematicsPointCount;
  kinematics = std::make_unique<ReactionCinematiqueDistribution>(
      reactionEnergy, beam, excitation[kKinematicsBeam], material, excitation[kKinematicsTarget], fragment,
      excitation[kKinematicsFragment], residual, excitation[kKinematicsResidual],
      settings.reactionType == kBreakUpKinematics);
  gDefaultBinCount = savedCount;
  // Each rebuild creates a new object, so the spin has to be handed over again.
  kinematics->projectile.spin = projectileSpin;
  UpdateReaction();
}

void KinematicsCalculator::UpdateReaction() {
  const bool breakUp = settings.reactionType == kBreakUpKinematics;
  if (breakUp) {
    massExcess[kKinematicsTarget] = 0;
    excitation[kKinematicsTarget] = 0;
  }
  // Initial minus final masses and excitations: 2 MeV more excitation in C lowers Q by 2 MeV.
  Q = massExcess[kKinematicsBeam] + excitation[kKinematicsBeam] + massExcess[kKinematicsTarget] +
      excitation[kKinematicsTarget] - massExcess[kKinematicsFragment] - excitation[kKinematicsFragment] -
      massExcess[kKinematicsResidual] - excitation[kKinematicsResidual];
  cmEnergy = kinematics ? kinematics->availableEnergy : 0;
  // With balanced mass excesses the excitation floor alone gives Q = 0.0009, which still counts as
  // zero here.
  gammaZero = ResidualIsGamma() && Q <= 0.00108;
  negativeQ = breakUp && Q < 0;
  // CM energy must cover a negative Q: 5 MeV with Q = -7 MeV leaves -2, below threshold.
  belowThreshold = settings.beamKind != kHeavyIonBeam && cmEnergy + Q < 0;
  plotsAllowed = !(negativeQ || gammaZero);
  fragmentPlotAllowed = (breakUp && Q >= 0 && !ResidualIsGamma()) || settings.reactionType == kTwoBodyKinematics;
  if (settings.reactionType == kScatteringKinematics && !MottAllowed()) mott = false;
  if (kinematics) {
    kinematics->mottCorrection = mott ? 1 : 0;
    kinematics->SetAreaDensity(material.AtomsPerMillibarn());
    kinematics->SetScale(BeamIntensityPps());
    maxLabAngle = {kinematics->maxFragAngle, kinematics->maxResAngle};
    cmAngleAtMax = {kinematics->cmAngleAtMaxFrag, kinematics->cmAngleAtMaxRes};
  }
  optimumShown = settings.reactionType == kTwoBodyKinematics && settings.beamKind == kHeavyIonBeam;
  if (optimumShown) {
    const double in = std::max(1.0, static_cast<double>(beam.GetZ() * target.GetZ()));
    const double out = std::max(1.0, static_cast<double>(fragment.GetZ() * residual.GetZ()));
    // Q scales with the change of the charge product: from 6 x 82 = 492 to 7 x 81 = 567 at 100 MeV
    // in the CM gives 75 / 492 x 100 = 15.2 MeV. The floor of 1 keeps the divisor from being zero.
    optimumQ = (out - in) / in * cmEnergy;
    optimumExcitation = Q - optimumQ;
  }
  Solve();
}

// Shares by mass number: 20 MeV over A = 12 and 188 is 0.1 per nucleon, so 1.2 and 18.8 MeV. A
// negative optimum gives zero for both.
std::array<double, 2> KinematicsCalculator::SplitExcitation() const {
  const double e = std::max(optimumExcitation, 0.0) / (fragment.GetA() + residual.GetA());
  return {fragment.GetA() * e, residual.GetA() * e};
}

}  // namespace zefa
