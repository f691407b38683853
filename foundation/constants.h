#pragma once
// Physical constants, unit factors and the markers shared by the whole program.
// The values are the program's own (mixed vintages on purpose: results and
// stored files depend on them); do not replace them with newer evaluations.
// The atomic mass unit is the exception: every conversion between mass and
// energy, momentum or rigidity derives from the one value below.

namespace zefa {

// Mass and energy
inline constexpr double kAtomicMassUnitMeV = 931.49410242;            // MeV per u (CODATA 2018)
inline constexpr double kInverseAtomicMassUnitMeV = 1.0 / kAtomicMassUnitMeV;  // u per MeV
inline constexpr double kElectronMassMeV = 0.51099891;
inline constexpr double kElectronMassKeV = 510.99891;
inline constexpr double kElectronMassKeVShort = 510.9;                // radiative-capture formulas
inline constexpr double kElectronMassPerU = 0.0005485463521667581;    // electron mass in u
inline constexpr double kAtomicMassUnitMg = 1.660538921e-21;          // mg per u
inline constexpr double kAvogadroNumber = 6.02214076e23;              // per mol
inline constexpr double kPickupFermiMomentum = 220.0;                 // MeV/c, pick-up velocity shift
inline constexpr double kHbarCShort = 197.0;                          // MeV fm, Friedman momentum width

// Mass excesses (MeV) of the light particles in the mass formulas and Q values
inline constexpr double kNeutronMassExcess = 8.0713171;
inline constexpr double kHydrogenMassExcess = 7.2889705;   // hydrogen atom
inline constexpr double kDeuteronMassExcess = 13.1357216;
inline constexpr double kTritonMassExcess = 14.949806;
inline constexpr double kHelium3MassExcess = 14.9312148;
inline constexpr double kHelium4MassExcess = 2.42491565;
inline constexpr double kTwoNeutronMassExcess = 16.1426342;
inline constexpr double kTwoHydrogenMassExcess = 14.577941;

// Quantum constants
inline constexpr double kHbarC = 197.327053;                // MeV fm
inline constexpr double kHbarSquaredOver2u = 20.9;          // MeV fm^2, hbar^2 / (2 u)
// Radius of the uniformly charged sphere of a nucleus: r0 A^(1/3).
inline constexpr double kNuclearRadiusParameterFm = 1.2;    // fm
inline constexpr double kFineStructure = 0.007297352521;
inline constexpr double kFineStructurePrecise = 0.0072973525205055605;
inline constexpr double kFineStructureOld = 0.0072992700729927005;  // 1/137
inline constexpr double kInverseFineStructure = 137.035999990715;
inline constexpr double kBohrRadiusCm = 5.29177249e-09;
inline constexpr double kRydbergKeV = 0.0136056931;
// Velocity in units of the Bohr velocity 2.19e6 m/s: v (m/s) x this factor.
inline constexpr double kInverseBohrVelocity = 4.5662100456621004e-07;
inline constexpr double kInverseHbarC = 0.0050677288531745315;  // 1 / (MeV fm)
inline constexpr double kHbarMeVs = 6.58211889e-22;             // MeV s
inline constexpr double kInverseTwoPi = 0.15915494309189535;
// Frequency of 1 MeV in units of 10^21 per second (dissipation of fission)
inline constexpr double kMeVFrequency21 = 1.5192700020954757;

// Light and time
inline constexpr double kSpeedOfLight = 299.792458;                   // mm/ns = m/us
inline constexpr double kSpeedOfLightMs = 299792458.0;                // m/s
inline constexpr double kSpeedOfLightCmNs = 29.979245799999998;       // cm/ns
inline constexpr double kSpeedOfLightFmPerS = 2.99792458e23;          // fm/s
inline constexpr double kInverseSpeedOfLightNsPerM = 3.335640951981521;
// NUBASE2020's year of 365.2422 days, the unit of its half-lives in years.
inline constexpr double kSecondsPerYear = 31556926;
// ln 2 as the decay constants of isomers and delay-block survival take it.
inline constexpr double kLn2Rounded = 0.693;

// Rigidities: Brho (Tm) = beta gamma m / Q x kBrhoFactor, Erho (V) = beta^2 gamma m / Q x kErhoFactor
// (u c / e and u c^2 / e).
inline constexpr double kBrhoFactor = kAtomicMassUnitMeV / kSpeedOfLight;
inline constexpr double kInverseBrhoFactor = 1.0 / kBrhoFactor;
inline constexpr double kErhoFactor = kAtomicMassUnitMeV * 1e6;
inline constexpr double kInverseErhoFactor = 1.0 / kErhoFactor;

// Charge
inline constexpr double kElementaryChargeC = 1.6021766208e-19;
inline constexpr double kElementaryChargePerNA = 1.6021766208e-10;    // particle nA per (particle/s)
inline constexpr double kParticlesPerSecondPerPnA = 6241509125.883257;
inline constexpr double kKilowattPerMeVPerParticle = 1.6021766208e-16;

// Electromagnetic interaction
inline constexpr double kFineStructureConstant = 0.007297352521;
inline constexpr double kBetheFactor = 0.307075;   // 4 pi N_A r_e^2 m_e c^2, MeV cm2/mol

// Angles. The short factors are the program's; the precise ones (full double
// values) serve the long-double conversions.
inline constexpr double kDegToRad = 0.017453292519943;
inline constexpr double kRadToDeg = 57.2957795130823;
inline constexpr double kDegToMrad = 17.453292519943;
inline constexpr double kMradToDeg = 0.0572957795130823;
inline constexpr double kDegToRadPrecise = 0.017453292519943295;
inline constexpr double kRadToDegPrecise = 57.29577951308232;
inline constexpr double kDegToMradPrecise = 17.453292519943297;
inline constexpr double kMradToDegPrecise = 0.05729577951308232;
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kPiShort = 3.141592654;
inline constexpr double kFourPi = 12.56637061435916;
inline constexpr double kTwoPi = 6.28318530717958;
inline constexpr double kTwoPiPrecise = 6.28318530717959;  // of the RF blocks

// Widths: FWHM = kFwhmPerSigma x sigma; kSigmaPerFwhm is its inverse as stored.
inline constexpr double kFwhmPerSigma = 2.3548;
inline constexpr double kSigmaPerFwhm = 0.42466451503312386;
// Width (sigma) of a physical line from its rays at E -+ s, one sigma either
// side of the mean: |E0 - E1| / 2.
inline constexpr double kLineWidthPerRaySpan = 0.5;
// Bunch length (FWHM, ns) to its sigma as the fragment trace takes it: 1 / 2.36.
inline constexpr double kBunchSigmaPerLength = 0.4237288135593220;

// Cross sections
// Charge equilibrium: a transient fallen to 1 % after exp(-4.6) (ln 100).
inline constexpr double kChargeEquilibriumDecay = 4.6;
inline constexpr double kCm2PerMillibarn = 1e-27;
// A production cross section that is zero but stays safe for logarithms (mb);
// values below kNotProducedLimit count as not produced.
inline constexpr double kZeroCrossSection = 1e-99;
inline constexpr double kNotProducedLimit = 1e-98;
// Passed as the stripper cross section: none is wanted.
inline constexpr double kNoStripperCrossSection = -7711.0;

// Coulomb constant e^2 in MeV fm, three values on purpose
inline constexpr double kCoulombBarrierE2 = 1.438;               // barrier and radius systematics
inline constexpr double kCoulombE2 = 1.44;                       // Bass model, evaporation and fission-fragment barriers
inline constexpr double kCoulombE2Precise = 1.4399650676710507;  // closest approach, Rutherford constant

// Markers: -777 is a value that is absent, undetermined or not yet computed.
inline constexpr int kAbsent = -777;
inline constexpr double kAbsentValue = -777.0;
inline constexpr double kHalfLifeBelowRange = -776.0;  // half-life below 1e-21 s
inline constexpr double kStableHalfLife = 1e20;        // s: the half-life of a stable nucleus

// Starting values of extremum searches
inline constexpr double kSearchMinStart = 1e50;     // running minimum starts here
inline constexpr double kSearchMaxStart = -1e50;    // running maximum starts here

// Narrowest width of a drawn Gaussian; narrower ones are drawn this wide.
inline constexpr double kSigmaFloor = 1e-6;

// Return codes
inline constexpr int kInvalidInput = -1;
inline constexpr int kLostOrAborted = -2;

}  // namespace zefa
