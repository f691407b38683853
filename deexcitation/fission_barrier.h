#pragma once
// Fission-barrier heights by model, in MeV at angular momentum L (hbar):
//   0 BarFit (Sierk), falling back to FisRot where it gives no barrier
//   1 FisRot (rotating liquid drop)
//   2 LDM (Myers-Swiatecki liquid drop, no spin)
//   3 to 6 the barrier tables (ETFSI, experimental, theoretical 2008 and 2015)
// Models 0 to 2 are scaled by the factor and corrected for shell and odd-even
// effects; models 2 to 6 take their spin dependence from "VanishMode"; a table
// without a value falls back to "ModeForUser".

namespace zefa {

class Celement;

// Odd-even constants of the barriers for an odd neutron and an odd proton
// number, MeV ("DeltaOddEven_N", "DeltaOddEven_Z").
inline double gNdeltaOddEven = 2.5;
inline double gZdeltaOddEven = 9.0;

// The barrier, never negative. A negative model takes "FissionBarrierMode", a
// factor that is not >= 0 "FissionBarrierFactor"; with noFallback a table
// without a value gives 0.
double FissionBarrier(int A, int Z, int L, double factor, int model, bool noFallback);
double FissionBarrierOf(const Celement& nucleus, int angularMomentum, double factor, int model,
                        bool noFallback);
// Lets the lowest thresholds of the nuclear properties (foundation/nuclear_properties.h)
// take the barriers of every model into account; called at start-up.
void UseFissionBarrierThresholds();

// B(L)/B(0) of BarFit (selector 0) or FisRot (1); 1 for other selectors. A
// negative selector takes "VanishMode".
double BarrierAngularMomentumRatio(int A, int Z, int L, int selector);
// (n "DeltaOddEven_N" + z "DeltaOddEven_Z") / sqrt(A), n and z 1 when N and Z
// are odd; 0 for Z <= 2.
double FissionBarrierOddEvenCorrection(const Celement& nucleus);

// Fissility x of the liquid drop (0.001 when the asymmetry factor is not positive).
double Fissility(double A, double Z);
// Liquid-drop barrier 0.7322 Z^2 / A^0.333333 10^(0.368 - 5.057 x + 8.93 x^2 - 8.71 x^3).
double LiquidDropFissionBarrier(double A, double Z);

}  // namespace zefa
