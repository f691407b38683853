#pragma once
// Velocity of a fragment after the reaction, as the ratio v_fragment / v_beam
// at a beam energy E (MeV/u). Models (option "Velocity" "Method"): 0 constant,
// 1 Borrel, 2 Rami, 3 convolution, 4 two-body, 5 Morrissey; around them the
// pick-up shift, the symmetric partner of light fragments and the lower bound
// of complete fusion. Masses are nuclear masses (u) of bare ions.

namespace zefa {

class Celement;
class Compound;

enum VelocityModel : int {
  kVelocityConstant = 0,
  kVelocityBorrel = 1,
  kVelocityRami = 2,
  kVelocityConvolution = 3,
  kVelocityTwoBody = 4,
  kVelocityMorrissey = 5,
};
inline constexpr int kVelocityMethodCount = 6;

// 1 when skip is set, else the option's model with the two-body bound on the
// material of the target block.
double FragmentVelocityRatio(const Celement& projectile, const Celement& fragment, double E, bool skip);
double FragmentVelocityRatioByModel(const Celement& projectile, const Celement& fragment, double E,
                                    int model, bool useExceed, Compound& material, bool skip);
// Models 0, 1, 2, 3 and 5 with the pick-up and symmetry treatment; model 4
// and unknown models give 1 before the pick-up factor.
double ParametrisedVelocityRatio(const Celement& projectile, const Celement& fragment, double E, int model);

double BorrelVelocityRatio(const Celement& projectile, const Celement& fragment, double E);
// Against gProjectile, with the prefragment excitation of gFireball (and the
// prefragment search on gFireball2 under "RamiPrefragment").
double RamiVelocityRatio(const Celement& fragment, double E);
double MorrisseyVelocityRatio(const Celement& projectile, const Celement& fragment, double E);
double FragmentVelocityRatioRami(const Celement& fragment, double E);
double FragmentVelocityRatioModel5(const Celement& projectile, const Celement& fragment, double E);

// Nucleons a fragment gained from the target (dZ, dN >= 0), and whether the
// pick-up shift applies ("Pfaff" on, charge exchange excepted under
// "ChargeExchange_Pfaff" = 1).
struct PickupNucleons {
  int dZ = 0;
  int dN = 0;
  bool active = false;
};
PickupNucleons PickupOf(const Celement& projectile, const Celement& fragment);

// Factor on the velocity of a fragment that picked up n nucleons.
double PickupVelocityFactor(const Celement& projectile, int n, double E);
// The fragment on the projectile-fragment line of the N-Z plane at the
// complementary mass A_P - A_F; false (partner untouched) when A_F >= A_P / 2.
bool SymmetricPartnerFragment(const Celement& projectile, const Celement& fragment, Celement& partner);
// MeV/u of an ion moving at ratio times the velocity of an ion of E MeV/u.
double EnergyAtVelocityRatio(double E, double ratio);
// Shift of the velocity ratio caused by the asymmetry ("Momentum" "Asymmetry",
// %) of a momentum distribution of width s (MeV/c).
double MomentumSpreadShift(const Celement& fragment, double E, double s);

// Momentum (MeV/c) and velocity of the bare nucleus (nuclear mass).
double NuclearBetaFromMomentum(const Celement& nucleus, double momentum);
double NuclearMomentumFromEnergy(const Celement& nucleus, double E);
double NuclearMomentumFromBeta(const Celement& nucleus, double beta);

}  // namespace zefa
