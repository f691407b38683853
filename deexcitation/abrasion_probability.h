#pragma once
// Combinatorial probabilities of the abrasion model: which protons and neutrons
// of the projectile survive the abrasion, and which are picked up from the target.

namespace zefa {

// Probability that the abrasion of a projectile (Zp, Ap) keeps exactly the
// prefragment's protons and neutrons, times the probability of the nucleons the
// prefragment holds beyond the projectile's, picked up from the target (Zt, At).
double AbrasionCombinatorialProbability(double A, double Z, double Ap, double Zp, double At, double Zt);

// k! (n - k)! / n! = 1 / C(n, k); 1 when n < k.
long double InverseBinomial(int k, int n);
// 1 x 2 x ... x n; 1 for n < 2.
long double Factorial(int n);

}  // namespace zefa
