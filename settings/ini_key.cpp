#include "settings/ini_key.h"

#include "platform/system/number_conversion.h"
#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/profile.h"
#include "settings/compound_ini.h"
#include "settings/ini_values.h"

namespace zefa {

namespace {

constexpr const char* kNoUserDatabase = "null";

// Stores an integer into whichever integer field the key is bound to.
void SetInteger(const IniTarget& target, long value) {
  if (const auto* field = std::get_if<int*>(&target)) **field = static_cast<int>(value);
  else if (const auto* field = std::get_if<std::int16_t*>(&target)) **field = static_cast<std::int16_t>(value);
  else if (const auto* field = std::get_if<std::uint8_t*>(&target)) **field = static_cast<std::uint8_t>(value);
  else if (const auto* field = std::get_if<ColourWord*>(&target)) **field = static_cast<ColourWord>(value);
}

long GetInteger(const IniTarget& target) {
  if (const auto* field = std::get_if<int*>(&target)) return **field;
  if (const auto* field = std::get_if<std::int16_t*>(&target)) return **field;
  if (const auto* field = std::get_if<std::uint8_t*>(&target)) return **field;
  if (const auto* field = std::get_if<ColourWord*>(&target)) return static_cast<long>(**field);
  return 0;
}

// The path without a leading folder + '/'.
std::string Relative(std::string path, const std::string& folder) {
  if (!folder.empty()) MakeRelativePath(path, folder);
  return path;
}

}  // namespace

void ReadIniKey(const IniKey& key, const ProfileFile& profile) {
  switch (key.kind) {
    case IniKind::kInt: {
      const int value = profile.GetInt(key.section, key.key, static_cast<int>(key.defaultValue));
      const bool inRange = !key.range || (value >= key.range->min && value <= key.range->max);
      SetInteger(key.target, inRange ? value : static_cast<long>(key.defaultValue));
      return;
    }
    case IniKind::kFlag:
      SetInteger(key.target, profile.GetInt(key.section, key.key, static_cast<int>(key.defaultValue)) != 0);
      return;
    case IniKind::kNumber:
      SetInteger(key.target, ClampToInt(ReadIniDouble(profile, key.section, key.key, key.defaultValue)));
      return;
    case IniKind::kDouble: {
      const double value = ReadIniDouble(profile, key.section, key.key, key.defaultValue);
      const bool inRange = !key.probability || (value > 0 && value < 1);
      *std::get<double*>(key.target) = inRange ? value : key.defaultValue;
      return;
    }
    case IniKind::kColour:
      *std::get<ColourWord*>(key.target) = static_cast<ColourWord>(
          ReadIniColour(profile, key.section, key.key, static_cast<long>(key.defaultValue)));
      return;
    case IniKind::kText: {
      const TextField& field = std::get<TextField>(key.target);
      *field.text = profile.GetString(key.section, key.key, key.textDefault, field.maxLength);
      return;
    }
    case IniKind::kPath: {
      const PathBinding& binding = std::get<PathBinding>(key.target);
      *binding.path =
          Relative(NativeSeparators(profile.GetString(key.section, key.key, *binding.path)), binding.folder);
      return;
    }
    case IniKind::kUserDatabase: {
      const PathBinding& binding = std::get<PathBinding>(key.target);
      const std::string current = binding.path->empty() ? kNoUserDatabase : *binding.path;
      const std::string value = profile.GetString(key.section, key.key, current);
      *binding.path = value.find(kNoUserDatabase) != std::string::npos
                          ? ""
                          : Relative(NativeSeparators(value), binding.folder);
      return;
    }
    case IniKind::kMaterial:
      ReadCompoundIni(profile, key.section, *std::get<Compound*>(key.target));
      return;
  }
}

void SetIniKeyDefault(const IniKey& key) {
  if (const auto* field = std::get_if<double*>(&key.target)) **field = key.defaultValue;
  else if (const auto* text = std::get_if<TextField>(&key.target)) *text->text = key.textDefault;
  else SetInteger(key.target, static_cast<long>(key.defaultValue));
}

std::string IniKeyText(const IniKey& key) {
  switch (key.kind) {
    case IniKind::kInt:
    case IniKind::kNumber:
    case IniKind::kFlag:
      return Format(key.format, static_cast<int>(GetInteger(key.target)));
    case IniKind::kDouble:
      return ExactNumberText(key.format, *std::get<double*>(key.target));
    case IniKind::kColour:
      return Format(key.format, *std::get<ColourWord*>(key.target));
    case IniKind::kText:
      return *std::get<TextField>(key.target).text;
    case IniKind::kPath: {
      const PathBinding& binding = std::get<PathBinding>(key.target);
      return Relative(*binding.path, binding.folder);
    }
    case IniKind::kUserDatabase: {
      const PathBinding& binding = std::get<PathBinding>(key.target);
      return binding.path->empty() ? kNoUserDatabase : Relative(*binding.path, binding.folder);
    }
    case IniKind::kMaterial:
      break;
  }
  return {};
}

bool StoreIniKey(const IniKey& key, ProfileFile& profile) {
  if (key.kind == IniKind::kMaterial)
    return StoreCompoundIni(profile, key.section, *std::get<Compound*>(key.target));
  return profile.SetString(key.section, key.key, IniKeyText(key));
}

}  // namespace zefa
