/*
 * Guards set-up files in both directions. On reading, CheckedIni looks up each number, tests it
 * and remembers a fault; the projectile and compound readers run their checks first and hand over
 * new values only while Ok() holds. On writing, NonFiniteKey scans the finished text for
 * infinities and NaNs, and NonFiniteSaveText turns the key it returns into the message.
 */
#include "settings/checked_ini.h"

#include <cmath>
#include <optional>

#include "foundation/compound.h"
#include "foundation/line_fault.h"
#include "foundation/number_text.h"
#include "foundation/projectile.h"
#include "platform/system/profile.h"
#include "settings/compound_ini.h"

namespace zefa {

namespace {

// The value's number: one finite number, then nothing but blanks or a ';' comment.
std::optional<double> IniNumber(const std::string& text) { return ReadNumberField(text.substr(0, text.find(';'))); }

}  // namespace

double CheckedIni::Real(std::string_view section, std::string_view key, double current, ValueCheck valid) {
  const std::optional<std::string> text = profile_.Find(section, key);
  if (!text || text->empty()) return current;
  const std::optional<double> value = IniNumber(*text);
  if (value && valid(*value)) return *value;
  Refuse(section, key);
  return current;
}

int CheckedIni::Integer(std::string_view section, std::string_view key, int current, ValueCheck valid) {
  const std::optional<std::string> text = profile_.Find(section, key);
  if (!text || text->empty()) return current;
  const std::optional<double> value = IniNumber(*text);
  // IsIntegerValue comes before the cast, because converting a double outside the int range is
  // undefined.
  if (value && IsIntegerValue(*value) && valid(*value)) return static_cast<int>(*value);
  Refuse(section, key);
  return current;
}

double CheckedIni::Real(std::string_view section, std::string_view key, double current, const QuantityRange& range) {
  const std::optional<std::string> text = profile_.Find(section, key);
  if (!text || text->empty()) return current;
  const std::optional<double> value = IniNumber(*text);
  if (value && range.Contains(*value)) return *value;
  Refuse(section, key, {}, range.Describe());
  return current;
}

int CheckedIni::Integer(std::string_view section, std::string_view key, int current, const QuantityRange& range) {
  const std::optional<std::string> text = profile_.Find(section, key);
  if (!text || text->empty()) return current;
  const std::optional<double> value = IniNumber(*text);
  if (value && IsIntegerValue(*value) && range.Contains(*value)) return static_cast<int>(*value);
  Refuse(section, key, {}, range.Describe());
  return current;
}

void CheckedIni::Refuse(std::string_view section, std::string_view key, std::string_view what, std::string_view range) {
  if (!fault_.empty()) return;
  fault_ = LineFaultText(profile_.Path(), profile_.LineOf(section, key).value_or(0),
                         KeyFieldName(section, key, what, range));
}

Cproj ReadCheckedProjectile(CheckedIni& ini, std::string_view section, const Cproj& current, int unit) {
  const int z = ini.Integer(section, "Z", current.GetZ(), IsNuclearCharge);
  const int n = ini.Integer(section, "N", current.GetN(), IsNeutronNumber);
  const int q = ini.Integer(section, "Q", current.GetQ(), IsIntegerValue);
  // The two numbers may come from different places: a file that sets only Z is tested against the
  // current Q.
  if (!IsIonCharge(q, z)) ini.Refuse(section, "Q");
  const double energy = ini.Real(section, "Energy", current.GetEnergy(), EnergyPerNucleonRange());
  const double intensity = ini.Real(section, "Intensity", current.GetIntensity(unit), IsNonNegativeFinite);
  // One bad key discards the values already read, so the projectile is replaced whole or not at
  // all.
  if (!ini.Ok()) return current;
  return Cproj(z, n, q, energy, intensity, unit);
}

void ReadCheckedCompound(CheckedIni& ini, std::string_view section, Compound& material) {
  const ProfileFile& profile = ini.Profile();
  const std::optional<std::string> detector = profile.Find(section, "detector");
  if (!detector) return;
  const DetectorLine line = ParseDetectorLine(*detector);
  if (line.count < 1) ini.Refuse(section, "detector", "component count");
  // Optional fields are tested only when the line gives them.
  if (line.unit && !(*line.unit >= 0 && *line.unit <= 7)) ini.Refuse(section, "detector", "thickness unit");
  if (line.thickness && !IsNonNegativeFinite(*line.thickness)) ini.Refuse(section, "detector", "thickness");
  if (line.density && !IsPositiveFinite(*line.density)) ini.Refuse(section, "detector", "density");
  if (line.angle && !IsTiltAngle(*line.angle)) ini.Refuse(section, "detector", "angle");
  for (int i = 0; i < line.count; ++i) {
    // Component keys count from 1, the default texts from 0. A missing component line is checked
    // as its default text.
    const std::string key = ComponentKey(i + 1);
    const ComponentLine component = ParseComponentLine(profile.GetString(section, key, DefaultComponentText(i)));
    if (!IsNuclearCharge(component.z)) ini.Refuse(section, key, "Z");
    if (component.atoms && !(*component.atoms >= 1 && *component.atoms <= kMaxComponentAtoms))
      ini.Refuse(section, key, "atom count");
    if (component.mass && !IsAtomicMass(*component.mass)) ini.Refuse(section, key, "mass");
  }
  // Stops before ReadCompoundIni can work on refused numbers.
  if (!ini.Ok()) return;
  // Reads into a copy, so that the caller's material stays as it was if the thickness test below
  // fails.
  Compound read = material;
  ReadCompoundIni(profile, section, read);
  // Fields that pass singly can still combine into a thickness that is not finite, so the result
  // is tested in all eight units.
  for (int unit = 0; unit <= 7; ++unit)
    if (!IsNonNegativeFinite(read.GetThickness(unit))) ini.Refuse(section, "detector", "thickness");
  if (ini.Ok()) material = read;
}

std::string NonFiniteKey(const std::string& iniText) {
  std::string section;
  std::size_t start = 0;
  while (start < iniText.size()) {
    std::size_t end = iniText.find('\n', start);
    if (end == std::string::npos) end = iniText.size();
    const std::string line = iniText.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.front() == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const std::size_t equals = line.find('=');
    // An empty line has no '=', so front() is not reached for it.
    if (equals == std::string::npos || line.front() == ';') continue;
    // The value's comma-separated fields before a comment.
    const std::string value = line.substr(equals + 1, line.find(';', equals) - equals - 1);
    // The <= also admits an empty last field. For "1,2" the fields start at 0 and 2; then 4
    // exceeds the size 3 and ends the loop.
    for (std::size_t field = 0; field <= value.size();) {
      std::size_t comma = value.find(',', field);
      if (comma == std::string::npos) comma = value.size();
      std::string text = value.substr(field, comma - field);
      const std::size_t first = text.find_first_not_of(" \t\r");
      // Trims the carriage return too, which would otherwise make the whole-field test below fail
      // on files with CRLF line ends.
      text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
      char* parsed = nullptr;
      const double number = std::strtod(text.c_str(), &parsed);
      // Only a field that is a number to its end counts: "info" stops after "inf" and is passed
      // over, while "1e999" overflows to infinity and is reported.
      if (!text.empty() && *parsed == '\0' && !std::isfinite(number))
        return "[" + section + "] " + line.substr(0, equals);
      field = comma + 1;
    }
  }
  return {};
}

std::string NonFiniteSaveText(const std::string& key) {
  return "Not saved: the value of " + key + " is not a finite number.";
}

}  // namespace zefa
