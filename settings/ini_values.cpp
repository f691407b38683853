#include "settings/ini_values.h"

#include <optional>

#include "foundation/number_conversion.h"
#include "platform/system/profile.h"

namespace zefa {

double ReadIniDouble(std::string_view section, std::string_view key, double defaultValue,
                     const std::string& fileName) {
  const std::optional<std::string> text = ProfileFile(fileName).Find(section, key);
  return text ? TextToDouble(*text) : defaultValue;
}

long ReadIniColour(std::string_view section, std::string_view key, long defaultValue,
                   const std::string& fileName) {
  const std::optional<std::string> text = ProfileFile(fileName).Find(section, key);
  return text ? TextToLong(*text) : defaultValue;
}

}  // namespace zefa
