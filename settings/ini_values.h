#pragma once
// Doubles and colour words in settings files, beyond the strings and integers
// of the profile functions. A missing key gives the default unchanged; a value
// that is not a number reads as 0, one that is not finite as the default.

#include <string>
#include <string_view>

namespace zefa {

class ProfileFile;

double ReadIniDouble(const ProfileFile& profile, std::string_view section, std::string_view key,
                     double defaultValue);
long ReadIniColour(const ProfileFile& profile, std::string_view section, std::string_view key,
                   long defaultValue);

// The same, reading the file itself.
double ReadIniDouble(std::string_view section, std::string_view key, double defaultValue,
                     const std::string& fileName);

// Colour words are written "%ul": the decimal number followed by the letter l.
long ReadIniColour(std::string_view section, std::string_view key, long defaultValue,
                   const std::string& fileName);

}  // namespace zefa
