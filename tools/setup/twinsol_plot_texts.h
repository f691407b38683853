#pragma once
// The texts and derived curves of the two-solenoid utility's plot windows:
// the note lines describing the set-up and the scan, and the velocity
// components of the tracked ray.

#include <array>
#include <memory>
#include <string>

#include "numerics/distribution.h"

namespace zefa {

class G_twinsol;
class TwinsolCurves;
struct TwinsolScan;

using TwinsolNotes = std::array<std::string, 3>;

// Projectile, beam and ray; the first and second coils; the defocusing coil and the absorber.
TwinsolNotes TwinsolSetupNotes(G_twinsol& model);

// The quantity group and parameter; the place and its z; a warning when the
// scan moves the coil place at which the values are read.
TwinsolNotes TwinsolScanNotes(const TwinsolScan& scan, const std::string& parameterText,
                              const std::string& placeText, double z, bool placeInCoil);

// betaX, betaY, betaZ and beta of the tracked ray on the curves' grid.
inline constexpr int kTwinsolVelocityCount = 4;
inline constexpr const char* kTwinsolVelocityNames[kTwinsolVelocityCount] = {"betaX", "betaY", "betaZ", "beta"};
std::array<std::unique_ptr<distribution>, kTwinsolVelocityCount> TwinsolVelocities(TwinsolCurves& curves);

}  // namespace zefa
