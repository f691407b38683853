#pragma once
// A material (Compound) in a section of a settings file: the line "detector"
// = "count,unit,thickness,density,angle,gas  ; comment" and one line
// "ingradient<n>" = "Z,atoms,mass   ; comment" per used component, n = 1 upward.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/compound.h"

namespace zefa {

class ProfileFile;

// The fields of a "detector" line; those after a missing ',' are absent. The
// count is limited to kMaxComponents; a ';' ends the fields.
struct DetectorLine {
  int count = 0;
  std::optional<int> unit;
  std::optional<double> thickness;
  std::optional<double> density;
  std::optional<double> angle;
  std::optional<bool> gas;
};
DetectorLine ParseDetectorLine(std::string_view text);
std::string FormatDetectorLine(int count, int unit, double thickness, double density, double angle, bool gas);

// The fields of an "ingradient" line, read the same way.
struct ComponentLine {
  int z = 0;
  std::optional<int> atoms;
  std::optional<double> mass;
};
ComponentLine ParseComponentLine(std::string_view text);
std::string FormatComponentLine(int z, int atoms, double mass);

// "ingradient" followed by the running number.
std::string ComponentKey(int number);
// What a missing "ingradient" key reads as: "1,10,1" for the first component,
// "6,4,12" for the others (isobutane of a gas detector).
std::string_view DefaultComponentText(int index);

// Reads the material lines into the material; a section without "detector"
// leaves it unchanged and gives false. Thickness, angle and gas flag are set
// first, then components 1..4 are switched off and the listed ones set, and
// the density is applied last because component changes recompute it.
bool ReadCompoundIni(const ProfileFile& profile, std::string_view section, Compound& material);
bool ReadCompoundIni(const std::string& fileName, std::string_view section, Compound& material);

// Puts the material lines into the profile; false when a line could not be stored.
bool StoreCompoundIni(ProfileFile& profile, std::string_view section, const Compound& material);
// Writes the material lines with one save of the file; false when it cannot be written.
bool WriteCompoundIni(const std::string& fileName, std::string_view section, const Compound& material);

}  // namespace zefa
