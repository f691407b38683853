#pragma once
// The magnetic spectrometer of the utility: an ion of charge Q and mass m (u),
// bent by the field B (T), lands at the distance X (m) along the focal plane;
// its energy is C(B) (B X Q / m)^2 MeV/u. The focal-plane detector reads
// channels, calibrated linearly by gMsp144Settings.

#include "foundation/compound.h"
#include "foundation/nucleus.h"

namespace zefa {

// The spectrometer coefficient C(B): parabolic through the table up to 2 T,
// the line through the last two points beyond; at least 0.1.
double MSP144Coefficient(double B);
// max(1e-7, C(B) (B X Q / m)^2), MeV/u.
double MSP144EnergyPerNucleon(double B, double X, double Q, double m);
// The distance at which an ion of E MeV/u lands in the field B.
double MSP144Distance(double E, double B, double Q, double m);
// The field above which the energy at a distance falls again (top of B^2 C(B)).
double MSP144TopField();
// The field that bends an ion of E MeV/u to the distance X (within 0.0005
// MeV/u), searched on the rising branch of E(B) from 1 T; kAbsent when E lies
// beyond the energy at the top field.
double MSP144FieldForEnergy(double E, double X, double Q, double m);

// Calibration X[m] = A (X[chan] - X1) / (X2 - X1) + B, with a channel span of
// 0.01 when X1 and X2 (nearly) coincide; an A below 1e-8 in size becomes 0.01
// in the settings before a metre position is converted.
double MSP144ChannelToMetre(double channel);
double MSP144MetreToChannel(double metres);
// Whether the position lies outside the calibrated range [B, B + A].
bool MSP144OutOfRange(double metres);

// Gas pressure (torr) that stops the ion of E MeV/u at the end of the detector,
// whose thickness is given for 760 torr.
double MSP144StoppingPressure(const Celement& ion, double E, const Compound& detector);

}  // namespace zefa
