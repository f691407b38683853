#pragma once
// Properties of a nucleus computed from masses: separation energies, decay Q
// values, binding energies, odd-even staggering and pairing indicators, the
// lowest particle or fission threshold; the decay-mode classifier and the
// reaction Q values. Energies in MeV; -777 means not available.

#include <array>
#include <optional>
#include <string>

#include "foundation/mass_model.h"

namespace zefa {

class Celement;

// The fission barrier (MeV) of a nucleus by barrier model 0..6, which the lowest
// thresholds take into account; start-up sets it to the fission-barrier models
// (UseFissionBarrierThresholds, deexcitation/fission_barrier.h). Unset, no model
// takes part.
using ThresholdFissionBarrier = double (*)(const Celement& nucleus, int model);
inline ThresholdFissionBarrier gThresholdFissionBarrier = nullptr;

// Property codes of NuclearProperty (0..31).
enum PropertyCode : int {
  kSn = 0,
  kS2n = 1,
  kSp = 2,
  kS2p = 3,
  kQAlpha = 4,
  kQBetaMinus = 5,
  kQBetaPlus = 6,
  kHalfLifeProperty = 7,
  kMassExcessProperty = 8,
  kBindingEnergyProperty = 9,
  kBindingPerNucleon = 10,
  kSd = 11,
  kS3He = 12,
  kSt = 13,
  kLowestThreshold = 14,
  kLowestThresholdWithBarriers = 15,
  kLowestThresholdPlain = 16,
  kNeutronStaggering = 17,
  kNeutronStaggeringOdd = 18,
  kNeutronStaggeringEven = 19,
  kNeutronMean = 20,
  kNeutronHalfDifference = 21,
  kProtonStaggering = 22,
  kProtonStaggeringOdd = 23,
  kProtonStaggeringEven = 24,
  kProtonMean = 25,
  kProtonHalfDifference = 26,
  kNeutronProtonSum = 27,
  kNeutronPairing = 28,
  kProtonPairing = 29,
  kDeuteronPairing = 30,
  kFourPointMass = 31,
};

// Decay-mode codes of DecayModes: 0 stable; 1..7 unbound (1n, 2n, 1p+CB,
// 2p+CB, 1p, 2p, alpha+CB); 8 alpha, 9 beta-, 10 beta+, chained as
// code x 100 + next (809, 810, 910, 80910).
inline constexpr int kDecayAlpha = 8;
inline constexpr int kDecayBetaMinus = 9;
inline constexpr int kDecayBetaPlus = 10;

// The data of DecayModes: Sp, S2p, Sp + Bp, S2p + B2p, Q alpha, Q alpha - B
// alpha (Sn when Z or N is below 3), S2n, Q beta-, Q beta+, -777.
using DecayData = std::array<double, 10>;
enum DecayDataIndex : int {
  kDataSp = 0,
  kDataS2p = 1,
  kDataSpBarrier = 2,
  kDataS2pBarrier = 3,
  kDataQAlpha = 4,
  kDataQAlphaBarrier = 5,
  kDataS2n = 6,
  kDataQBetaMinus = 7,
  kDataQBetaPlus = 8,
};

// Property `code` of the nucleus (error in *error, -777 when unknown) under the
// mass code (below 0: 201). With databaseFirst and the database table, codes
// 0..5 and 8..10 come from the nuclide database record.
double NuclearProperty(const Celement& nucleus, int code, double* error = nullptr,
                       int massCode = kWorkingTableCode, bool databaseFirst = false);
// The decay-mode code; its text in *text and the data in *data when given.
int DecayModes(const Celement& nucleus, std::string* text = nullptr, DecayData* data = nullptr);
// True for decay-mode codes 1, 2, 3, 4 and 7 (the code in *code when given).
bool IsUnbound(const Celement& nucleus, int* code = nullptr);
// Barrier (MeV) for emitting a proton (kind 1), two protons (2) or an alpha (4).
double EmissionCoulombBarrier(const Celement& nucleus, int kind);
double NeutronPairingGap(const Celement& nucleus);
double ProtonPairingGap(const Celement& nucleus);
// Q value (MeV) of projectile (+ the target nucleus when given) -> fragment +
// residue, less the fragment's neutron and proton pairing gaps when asked (and
// known); -777 when a mass is unknown or the residue lies outside Z 0..200,
// N 0..500. The error goes to *error. The target of a setting is TargetNucleus()
// (beamline/matter_blocks.h).
double ReactionQValue(const Celement& fragment, double* error, const std::optional<Celement>& target,
                      bool neutronPairing, bool protonPairing);
// Energy balance of making the fragment: -ReactionQValue with the target when
// the fragment has at least the projectile's Z and N (-777 without a target),
// else ME(fragment) - ME(projectile); -777 when unknown.
double FragmentQValue(const Celement& fragment, const std::optional<Celement>& target);
// ME(projectile) - ME(fragment), less the fragment's pairing gaps when asked
// (and known); -777 when a mass is unknown.
double ProjectileFragmentMassDifference(const Celement& fragment, double* error, bool neutronPairing,
                                        bool protonPairing);
// Binding energy at the drip line of the element minus that of the nucleus
// (mode 0) or of the nucleus less one neutron (modes 1, 2).
double DripLineBindingDifference(const Celement& nucleus, double* error, int mode);

}  // namespace zefa
