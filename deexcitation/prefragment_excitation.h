#pragma once
// Settings of the prefragment excitation energy: the two fireball settings
// records, the parametrised model's coefficient record and the choice of method;
// the excitation energy E* (MeV) of a prefragment by the geometric abrasion
// model (0) and the parametrised Gaussian (2). Ap is the mass number of
// gProjectile; an isobar of the projectile counts as a prefragment of mass Ap - 1.

#include <array>

namespace zefa {

class Celement;
class Fireball;

// What a Fireball reads through its settings pointer.
struct FireballSettings {
  int geometricCorrection = 1;         // "GeomAA_Correction": central collisions treated apart
  int thermalization = 0;              // "Thermalization"
  double thermalizationTime = 3.0;     // "ThermaTimeCoef", 1e-22 s
  double sigmaCoefficient = 9.6;       // "SigmaCoef_A", MeV
  double factorCoefficient1 = 1.5;     // "FactorCoef1"
  double factorCoefficient2 = 2.5;     // "FactorCoef2"
  int friction = 1;                    // "FrictionUse"
  double frictionCoefficient1 = 6.5;   // "FrictionCoef1", MeV/fm
  double frictionCoefficient2 = 0.5;   // "FrictionCoef2", MeV/fm^2
  double surfaceCoefficient = 0.95;    // "Gamma_Surface", MeV/fm^2

  bool operator==(const FireballSettings&) const = default;
};

// The unit of thermalizationTime, s (MeV s for the coefficient of the settings texts).
inline constexpr double kThermalizationTimeUnit = 1e-22;

// The fixed settings of the second fireball (momentum-distribution models).
inline constexpr FireballSettings kSecondFireballSettings = {1, 0, 0.0, 9.6, 1.5, 2.5, 0, 6.5, 0.0, 0.95};

// Coefficient triples (c0, c1, c2), evaluated as c0 + c1 x + c2 x^2.
using CoefficientTriple = std::array<double, 3>;

struct PrefragmentSettings {
  int mode = 0;          // "EE_C_mode"
  int zThreshold = 0;
  int aThreshold = 0;
  CoefficientTriple energyByPrefragmentMass{};
  CoefficientTriple widthByPrefragmentMass{};
  CoefficientTriple energyByAbradedMass{};  // "EnergyCoef_CB0".."EnergyCoef_CB2"
  CoefficientTriple widthByAbradedMass{};   // "SigmaCoef_CB0".."SigmaCoef_CB2"

  // The triples (0, 3, 0), (0, 2, 0), (0, 13.3, 0), (0, 9.6, 0); the ints stay.
  static void SetDefaults(PrefragmentSettings& settings);
};

// The method and the remaining settings of the excitation models ("Excitation").
struct ExcitationModelOptions {
  int method = 2;                  // "Method"
  double holeDepth = 40.0;         // "Hole Depth", MeV
  double meanTemperature = 13.0;   // "MeanTemperature", MeV
  double abrasionFactor = 1.0;     // "AA_factor"
  int limitTemperature = 0;        // "Apply_LimTemp"
  // The two global D parameters that the settings text of method 2 shows; no
  // options key or model sets them.
  std::array<double, 2> globalD{};
};

inline FireballSettings gFireballSettings;   // of gFireball
inline FireballSettings gFireballSettings2;  // of gFireball2
inline PrefragmentSettings gPrefragmentSettings;
inline ExcitationModelOptions gExcitationModelOptions;

// With thermal, every model entry ends with ThermalizationCorrection
// (excitation_corrections.h), from which models 1 to 3 take their mean and
// sigma; PrefragmentExcitationDistribution always applies it.

// Model 0: surface excess times the surface factor times the surface energy
// coefficient plus the friction energy at the located impact parameter; the
// width sqrt(|Ap - A|) x sigma coefficient is stored in the fireball and, with
// fill, the fireball's excitation distribution becomes that Gaussian.
double PrefragmentExcitation(Fireball& fireball, int A, bool force, bool fill, bool refresh, bool thermal = false);
// Geometric abrasion cross section (mb) of prefragments of mass A, from the
// ring of impact parameters that leave A and A + 1 nucleons; eHigh and eLow
// receive the model-0 E* at A and A + 1 (eLow untouched when the cross section is 0).
double PrefragmentExcitationDistribution(Fireball& fireball, double A, double& eLow, double& eHigh,
                                         bool refresh);
// Model 1, Gaimard-Schmidt holes, for a nucleus and for a mass number; a
// depth of -1 takes the hole depth setting. mean and sigma of the distribution.
void PrefragmentShellHoleEnergy(Fireball& fireball, const Celement& nucleus, double& mean, double& sigma,
                                double depth, bool thermal = false);
void HoleModelExcitation(Fireball& fireball, int A, double& mean, double& sigma, double depth,
                         bool thermal = false);
// Model 2 for a nucleus and for (A, Z); without a record gPrefragmentSettings.
void PrefragmentHoleDistribution(Fireball& fireball, const Celement& nucleus, double& mean, double& sigma,
                                 const PrefragmentSettings* settings, bool thermal = false);
void ParametrisedExcitation(Fireball& fireball, int A, int Z, double& mean, double& sigma,
                            const PrefragmentSettings* settings, bool thermal = false);

// Model 3: the gamma distribution of n abraded nucleons at temperature T
// (-1 takes the mean temperature setting, T <= 0 becomes 1 MeV); above 60
// nucleons the Gaussian of mean n T and width T sqrt(n).
void PrefragmentConvolution(Fireball& fireball, const Celement& nucleus, double& mean, double& sigma, double T,
                            bool thermal = false);
void ExponentialExcitation(Fireball& fireball, int A, int Z, double& mean, double& sigma, double T,
                           bool thermal = false);

}  // namespace zefa
