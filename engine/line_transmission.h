#pragma once
// The whole-line transmission of one calculated fragment: its phase space after
// the production target (or rebuilt from a matter production block's record),
// then every following enabled block in line order with that block's physics,
// each block writing its factors into the fragment's group of result slots,
// until nothing is left; in rate mode the product of the block transmissions
// becomes the fragment's rate. The blocks keep the distributions and factors of
// the last transmitted fragment.
//
// TransmitNucleus (beamline/transport_services.h) reaches TransmitNucleusAlongLine
// through the installed transport services. Rates in pps, energies in MeV/u.

#include "beamline/transport_services.h"

namespace zefa {

class BLOCK;
class BLOCK_Compound;
class BLOCK_Delay;
class Ccalc;
class distrFour;
class ObmenStruct;

// Result of a secondary-target mechanism whose production block holds no
// record of the fragment.
inline constexpr double kNoProductionRecord = -777;

// The engine's transmission. exchange: the plot record whose block receives
// the fragment's phase space as it passes; request: a phase-space set whose
// block ends the walk after receiving the phase space there (result 0).
// rateMode computes slot 0 and keeps the results; otherwise the fragment's
// slots are put back after the walk. fresh resets the slots first.
// Result in rate mode: the total transmission (slot 6), or 0 when the rate is
// below the "threshold" option and gNoRateThreshold is not set; otherwise the
// fragment's slot 6 as it was on entry. kNoProductionRecord as said above.
double TransmitNucleusAlongLine(Ccalc& fragment, ObmenStruct* exchange, distrFour* request, bool rateMode,
                                bool fresh);

// The rate driver's form: transmits with rates (the fragment as the setting
// nucleus while an enabled solenoid stands before the first Faraday cup) and
// registers a fragment whose result is above 0. 1 when registered, else 0.
int TransmitAndRegister(Ccalc& fragment, bool fresh);

// The matter block's charge-state ratio: 1.0, or, when the block is thicker
// than 0, the charge-state option is on and a field element follows before the
// next layer thicker than 0, the equilibrium fraction of the fragment's charge
// state at the stage after the block at its mean exit energy (0 below the
// individual cut-off). 1 when it was computed, else 0.
int ChargeFractionAfterMatter(BLOCK_Compound& block, Ccalc& fragment, int stage);

// When the request names the block: copies the target's phase space into it
// (the saved one, which entered the block, when entering), fills gBlockCapture
// with the block's slits and statistics and returns -777; otherwise 1.
double CaptureBlockDistributions(BLOCK& block, distrFour* request, bool entering = false);

// Delay block efficiencies.
// exp(-(0.693 / T1/2) t); 0 when the half-life (s) is not positive.
double SurvivorCoefficient(double halfLife, double time);
// 0.01 x percentage, at most 1; 0 when not positive.
double RegularEfficiency(double percentage);
// The switched-on efficiencies of the delay block for the fragment, from the
// mass region of its mass number: survival after the region's time with the
// nucleus's half-life (nuclear data, mode 2), the regular efficiency and the
// efficiency file's value at the fragment's rate entering the block.
void SetDelayEfficiencies(BLOCK_Delay& block, Ccalc& fragment);

}  // namespace zefa
