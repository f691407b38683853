#pragma once
// The set-up that the solenoid block editor hands over to the two-solenoid
// utility, and the name of the file it is written to.

#include <ctime>
#include <string>

#include "beamline/twin_solenoid.h"

namespace zefa {

class BLOCK_Sol;
class Celement;

// Solenoid 1 alone as a copy of the block's coil with its field direction, for the fragment with the
// block's charge state (Z minus its Z - Q) at the energy in front of the block,
// with the beam and ray entering the block; no absorber, rays plotted over the
// block's length with steps of 2 mm.
G_twinsol TwinsolFromSolenoidBlock(BLOCK_Sol& block, const Celement& fragment, double energy);

// "SolBlock_<year>-<month>-<day>_<hour>-<minute>.twnsl", hour and minute of two digits.
std::string SolenoidBlockFileName(const std::tm& time);

}  // namespace zefa
