#pragma once
// The fragment's momentum record (the target's phase-space set, one sample per
// momentum bin) carried through matter: energy loss, energy straggling and
// thickness variation per bin, the block's momentum distribution as a sum of
// asymmetric Gaussians with what has stopped removed, reaction losses and
// lateral straggling.
//
// Units: energies MeV/u, momenta MeV/c, thicknesses mg/cm2, positions mm.

namespace zefa {

class BLOCK;
class BLOCK_Compound;
class BLOCK_GFS;
class Ccalc;
class Celement;

// Results of the energy steps.
inline constexpr int kNucleusStopped = 0;
inline constexpr int kNucleusPassed = 1;
inline constexpr int kGasSwitchedOff = 2;
inline constexpr int kGasWithoutThickness = 3;

// A wedge, material or detector block after the stripper: the record through
// the block's material, the block's second momentum distribution summed from
// it, the unreacted and unstopped factors, the planes' spot widths and the
// target's position records widened by lateral straggling. kNucleusPassed
// (also for zero thickness or an inactive transport: the second momentum
// distribution is then a copy of the first) or kNucleusStopped.
int MatterEnergyStep(BLOCK_Compound& block, const Ccalc& nucleus);

// The same through the gas of a gas-filled separator, summed into the block's
// first momentum distribution: kGasSwitchedOff (nothing changed),
// kGasWithoutThickness, kNucleusPassed or kNucleusStopped.
int GasEnergyStep(BLOCK_GFS& block, const Ccalc& nucleus);

// The block's momentum distribution (mode 0 the first, any other the second)
// as the sum of the record's bins, each an asymmetric Gaussian in energy. The
// part below zero energy has stopped: the bins keep their share above zero
// (a matter block's unstopped factor takes it in mode 1); when nothing is left
// the transport becomes inactive. Cleared while the transport is inactive.
void SumGaussAndAlign(BLOCK& block, const Celement& nucleus, int mode);

// Widens the target's position records of both planes by the lateral
// straggling sigma (mm), referred to the line start through the cumulative
// matrix upstream; nothing for a sigma below 0.5 % of the beam's half extents.
void LateralStragglingStep(BLOCK& block, double sigma);

// The block's momentum spread and both planes' position spreads from the
// intensity-weighted means over the record's bins (all 0 without intensity).
void RecordSpreadMeans(BLOCK& block);

}  // namespace zefa
