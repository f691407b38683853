/*
 * Looks a key up in a profile and converts its text, returning the caller's default if the key is
 * missing. The overloads with a file name build a new ProfileFile on each call, so code that reads
 * many keys does better to hold one profile and pass it.
 */
#include "settings/ini_values.h"

#include <cmath>
#include <optional>

#include "platform/system/number_conversion.h"
#include "platform/system/profile.h"

namespace zefa {

double ReadIniDouble(const ProfileFile& profile, std::string_view section, std::string_view key,
                     double defaultValue) {
  const std::optional<std::string> text = profile.Find(section, key);
  if (!text) return defaultValue;
  const double value = TextToDouble(*text);
  // Keeps infinities and NaN out of later calculations.
  return std::isfinite(value) ? value : defaultValue;
}

long ReadIniColour(const ProfileFile& profile, std::string_view section, std::string_view key,
                   long defaultValue) {
  const std::optional<std::string> text = profile.Find(section, key);
  // The default covers just a missing key; text that is present is converted whatever it holds.
  return text ? TextToLong(*text) : defaultValue;
}

double ReadIniDouble(std::string_view section, std::string_view key, double defaultValue,
                     const std::string& fileName) {
  return ReadIniDouble(ProfileFile(fileName), section, key, defaultValue);
}

long ReadIniColour(std::string_view section, std::string_view key, long defaultValue,
                   const std::string& fileName) {
  return ReadIniColour(ProfileFile(fileName), section, key, defaultValue);
}

}  // namespace zefa
