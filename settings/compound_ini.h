#pragma once
// A material (Compound) in a section of a settings file: the line "detector"
// = "count,unit,thickness,density,angle,gas  ; comment" and one line
// "ingradient<n>" = "Z,atoms,mass   ; comment" per used component, n = 1 upward.
// The functions work on any type with the Compound operations they call.

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/profile.h"

namespace zefa {

inline constexpr int kMaxMaterialComponents = 5;

// The fields of a "detector" line; those after a missing ',' are absent. The
// count is limited to kMaxMaterialComponents; a ';' ends the fields.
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
template <class Material>
bool ReadCompoundIni(const std::string& fileName, std::string_view section, Material& material) {
  const ProfileFile profile(fileName);
  const std::optional<std::string> detector = profile.Find(section, "detector");
  if (!detector) return false;
  const DetectorLine line = ParseDetectorLine(*detector);
  if (line.thickness) material.SetThickness(*line.thickness, *line.unit);
  if (line.angle) material.SetAngle(*line.angle);
  if (line.gas) {
    if (*line.gas) material.SetGas();
    else material.ClearGas();
  }
  for (int i = 1; i < kMaxMaterialComponents; ++i) material.SetComponentUsed(i, false, true);
  for (int i = 0; i < line.count; ++i) {
    const ComponentLine component =
        ParseComponentLine(profile.GetString(section, ComponentKey(i + 1), DefaultComponentText(i)));
    material.SetComponentUsed(i, true, true);
    material.SetComponentZ(i, component.z, true);
    if (component.atoms) material.SetComponentAtoms(i, *component.atoms, true);
    if (component.mass) material.SetComponentMass(i, *component.mass);
  }
  if (line.density) material.SetDensity(*line.density);
  return true;
}

// Writes the material lines with one save of the file; false when it cannot be written.
template <class Material>
bool WriteCompoundIni(const std::string& fileName, std::string_view section, const Material& material) {
  ProfileFile profile(fileName);
  bool stored = profile.SetString(
      section, "detector",
      FormatDetectorLine(material.UsedComponentCount(), material.GetUnit(), material.GetThicknessInCurrentUnit(),
                         material.GetDensity(), material.GetAngle(), material.IsGas()));
  int number = 0;
  for (int i = 0; i < kMaxMaterialComponents; ++i) {
    if (!material.IsComponentUsed(i)) continue;
    stored = profile.SetString(section, ComponentKey(++number),
                               FormatComponentLine(material.GetComponentZ(i), material.GetComponentAtoms(i),
                                                   material.GetComponentMass(i))) &&
             stored;
  }
  return stored && profile.Save();
}

}  // namespace zefa
