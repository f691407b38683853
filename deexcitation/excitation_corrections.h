#pragma once
// Corrections of a prefragment's excitation energy: the thermalization
// correction (only the share of the energy deposited during the passage of the
// two nuclei that has time to thermalize counts) and the limiting-temperature
// correction (temperatures above the break-up temperature count 3 percent).
// Both act on the excitation distribution of a Fireball in place.

namespace zefa {

class Celement;
class Fireball;

// With the fireball's cached thermalization switch on, every energy of the
// excitation distribution is scaled by its thermalization factor at the chords
// located for mass A, and the distribution is re-expressed over the new
// energies (maximum 1). mean and sigma of the distribution in any case; the
// result is the factor at the middle point (1 when the switch is off).
double ThermalizationCorrection(Fireball& fireball, int A, double& mean, double& sigma);
// Share in (0, 1] of the excitation E (MeV) of a prefragment of mass A that is
// thermalized while the nuclei pass each other along the chords (fm): the mean
// of exp(-k (t^2 - x^2) / 2) over the passage time t, k = (E / A / t) / tau,
// tau the thermalization time of gFireball's settings limited to
// [1e-25, 1e-18] s. 1 for A >= A_projectile, A < 1, E <= 0 or a beam at rest.
double ThermalizationFactor(double E, int A, double chord1, double chord2);
// E with the temperature above the break-up temperature counted at 3 percent
// ("Apply_LimTemp" on); E < 0 gives 0.
double LimitedExcitation(const Celement& nucleus, double E);
// E becomes LimitedExcitation (nucleus, E) and width is scaled with it;
// returns the ratio new / old, 0 (nothing changed) when E or the new E is not positive.
double ThermalExcitationRatio(const Celement& nucleus, double& E, double& width);
// The fireball's excitation distribution with every energy limited
// (LimitedExcitation), then each point smoothed over its interval as the limit
// compresses it, at least one interval of the new grid ("Apply_LimTemp" on).
// Unchanged when no energy of the distribution is above the limit.
void ApplyLimitingTemperature(Fireball& fireball, const Celement& nucleus);

}  // namespace zefa
