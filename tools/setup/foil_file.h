#pragma once
// The stripper-foil file (".foil", INI form): the beam, the foil material, the
// beam half-widths and the foil settings.

#include <string>

#include "foundation/quantity_ranges.h"

namespace zefa {

class BEAM;
class Compound;
class Cproj;
struct FoilSettings;

// Replaces the file by the sections of the set-up; false when it cannot be written,
// or, with the file unchanged and `fault` naming the quantity, when a number is not finite.
bool WriteFoilFile(const std::string& path, const FoilSettings& settings, const Cproj& beam,
                   const Compound& material, const BEAM& beamVector, std::string* fault = nullptr);

// The range of a settings number, in the file and in the dialog's cell alike.
QuantityRange FoilSettingRange(double FoilSettings::*field);

// Reads the set-up; a missing key keeps the value it had. The material keeps its first
// component; every number has the range of the dialog's field or choice that sets it. False, with
// nothing changed, when the file cannot be opened or a value breaks its check
// (settings/checked_ini.h; `fault` then names the file, line and key).
bool ReadFoilFile(const std::string& path, FoilSettings& settings, Cproj& beam, Compound& material,
                  BEAM& beamVector, std::string* fault = nullptr);

}  // namespace zefa
