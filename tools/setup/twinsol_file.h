#pragma once
// The two-solenoid separator's set-up file (".twnsl"): the coils with their
// electrodes, the projectile, the beam sigma and initial ray, the absorber and
// the utility's plot options, one INI section each.

#include <memory>
#include <string>

#include "beamline/twin_solenoid.h"

namespace zefa {

// Which curve families the plots show and the coordinate of the first plot
// (section "plot_options"); a file without them gives these values.
struct TwinsolPlotOptions {
  bool beamSigma = false;    // "TransportBeamSigma"
  bool beamRay = true;       // "TransportBeamRay"
  bool rayTrace = true;      // "RayTrace"
  bool comparison = false;   // "ScratchFileData"
  int coordinate = 0;        // "ComboSelectPos", 0 to 5
};

// A fresh set-up with the utility's beam: sigmas X 1, T 20, Y 1, P 20 and the
// ray X 5, T 20, Y -5, P 25 (mm, mrad).
G_twinsol NewTwinsolModel();

// The name put into the files folder (a name with its own folder stays).
std::string TwinsolFilePath(std::string name);

// Reads the file over the model: missing keys leave their fields, missing plot
// options take the defaults. False, with model and options unchanged, when the
// file cannot be read or a value breaks its check (settings/checked_ini.h;
// `fault` then names the file, line and key).
bool ReadTwinsolFile(G_twinsol& model, const std::string& path, TwinsolPlotOptions& options,
                     std::string* fault = nullptr);
// The same into a new set-up; null when the file cannot be read.
std::unique_ptr<G_twinsol> ReadTwinsolFile(const std::string& path, TwinsolPlotOptions& options,
                                           std::string* fault = nullptr);

// Replaces the file with exactly the set-up's keys; 1 when written, -1 when not
// (with the file unchanged and `fault` naming the quantity when a number is not finite).
int WriteTwinsolFile(const G_twinsol& model, const std::string& path, const TwinsolPlotOptions& options,
                     std::string* fault = nullptr);

}  // namespace zefa
