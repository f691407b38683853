/*
 * Converts a material to and from the text lines of a profile section. Parsing cuts the comment,
 * splits at commas and makes the later fields optional, so a short line changes just the
 * properties it names. Reading applies the detector line first, then the numbered component lines;
 * storing asks the material for the same values and formats them in the same field order. The
 * overloads that take a file name build a ProfileFile and pass it on.
 */
#include "settings/compound_ini.h"

#include <algorithm>
#include <vector>

#include "platform/system/number_conversion.h"
#include "foundation/text_format.h"
#include "platform/system/profile.h"

namespace zefa {

namespace {

// The comma-separated fields before the comment.
std::vector<std::string_view> Fields(std::string_view text) {
  // The comment is cut before the split because it holds commas itself; without a ';' find gives
  // npos and substr keeps the whole text.
  text = text.substr(0, text.find(';'));
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    // At the last field comma is npos and substr clamps the length to the end of the text. Empty
    // text still gives one empty field, so field 0 exists for both parsers.
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::optional<int> IntField(const std::vector<std::string_view>& fields, std::size_t i) {
  if (i >= fields.size()) return std::nullopt;
  return static_cast<int>(TextToLong(fields[i]));
}

std::optional<double> DoubleField(const std::vector<std::string_view>& fields, std::size_t i) {
  if (i >= fields.size()) return std::nullopt;
  return TextToDouble(fields[i]);
}

}  // namespace

// "2,1,10" gives count 2, unit 1 and thickness 10, while density, angle and gas stay empty.
DetectorLine ParseDetectorLine(std::string_view text) {
  const std::vector<std::string_view> fields = Fields(text);
  DetectorLine line;
  line.count = std::min(*IntField(fields, 0), kMaxComponents);
  line.unit = IntField(fields, 1);
  line.thickness = DoubleField(fields, 2);
  line.density = DoubleField(fields, 3);
  line.angle = DoubleField(fields, 4);
  if (const std::optional<int> gas = IntField(fields, 5)) line.gas = *gas != 0;
  return line;
}

std::string FormatDetectorLine(int count, int unit, double thickness, double density, double angle, bool gas) {
  return Format("%1d,%1d,%.7g,%.7g,%.3f,%1d  ; Number,State,Thickness,density,angle,SolidGas", count, unit,
                thickness, density, angle, gas ? 1 : 0);
}

ComponentLine ParseComponentLine(std::string_view text) {
  const std::vector<std::string_view> fields = Fields(text);
  return ComponentLine{*IntField(fields, 0), IntField(fields, 1), DoubleField(fields, 2)};
}

std::string FormatComponentLine(int z, int atoms, double mass) {
  return Format("%d,%d,%.3f   ; Z,Atoms,Mass", z, atoms, mass);
}

std::string ComponentKey(int number) { return Format("ingradient%d", number); }

std::string_view DefaultComponentText(int index) { return index == 0 ? "1,10,1" : "6,4,12"; }

bool ReadCompoundIni(const std::string& fileName, std::string_view section, Compound& material) {
  return ReadCompoundIni(ProfileFile(fileName), section, material);
}

bool ReadCompoundIni(const ProfileFile& profile, std::string_view section, Compound& material) {
  const std::optional<std::string> detector = profile.Find(section, "detector");
  if (!detector) return false;
  const DetectorLine line = ParseDetectorLine(*detector);
  // A thickness (field 2) implies that the unit (field 1) was there too, so the unit can be
  // dereferenced.
  if (line.thickness) material.SetThickness(*line.thickness, *line.unit);
  if (line.angle) material.SetAngle(*line.angle);
  if (line.gas) {
    if (*line.gas) material.SetGas();
    else material.ClearGas();
  }
  for (int i = 1; i < kMaxComponents; ++i) material.SetComponentUsed(i, false, true);
  for (int i = 0; i < line.count; ++i) {
    // Keys count from 1, slots and default texts from 0: slot 0 reads "ingradient1".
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

bool WriteCompoundIni(const std::string& fileName, std::string_view section, const Compound& material) {
  ProfileFile profile(fileName);
  // A failed store skips the save.
  return StoreCompoundIni(profile, section, material) && profile.Save();
}

bool StoreCompoundIni(ProfileFile& profile, std::string_view section, const Compound& material) {
  bool stored = profile.SetString(
      section, "detector",
      FormatDetectorLine(material.UsedComponentCount(), material.GetUnit(), material.GetThicknessInCurrentUnit(),
                         material.GetDensity(), material.GetAngle(), material.IsGas()));
  int number = 0;
  // Unused slots take no number: with slots 0 and 2 in use the keys are 1 and 2, and reading them
  // back fills slots 0 and 1.
  for (int i = 0; i < kMaxComponents; ++i) {
    if (!material.IsComponentUsed(i)) continue;
    // SetString stands before && so that the remaining lines are still stored after one has
    // failed.
    stored = profile.SetString(section, ComponentKey(++number),
                               FormatComponentLine(material.GetComponentZ(i), material.GetComponentAtoms(i),
                                                   material.GetComponentMass(i))) &&
             stored;
  }
  return stored;
}

}  // namespace zefa
