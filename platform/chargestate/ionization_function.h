#pragma once
// The universal function F(y) of K-shell ionization by a bare charged particle in the
// plane-wave Born approximation (Khandelwal, Choi and Merzbacher, At. Data 1 (1969) 103;
// tabulated by Benka and Kropf, At. Data Nucl. Data Tables 22 (1978) 219). y is the
// squared ratio of the projectile velocity to the orbital velocity of the electron,
// (v / (Z v0))^2 for a hydrogen-like K shell; the cross section per electron is
// 4 pi a0^2 (Z_t / Z^2)^2 F(y).

namespace zefa {

// F(y) from the table by linear interpolation between the knots around the integer
// part of the scaled y; y > 95 the Bethe asymptote joined to the table at 95;
// -777 for y <= 0.1.
double IonizationFunction(double y);

// F(y) as a smooth curve: log-log interpolation through every point of the table, the
// same asymptote above 95, and below 0.1 the power law of the table's first interval.
// 0 for y <= 0.
double SmoothIonizationFunction(double y);

}  // namespace zefa
