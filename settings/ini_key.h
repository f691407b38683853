#pragma once
// One key of a settings file bound to the value that holds it: how the value
// is read (with the default a missing key gives) and how it is written. The
// settings files are tables of these keys, in the order of the write.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "foundation/quantity_ranges.h"
#include "settings/chart_display_settings.h"

namespace zefa {

class Compound;
class ProfileFile;

enum class IniKind {
  kInt,           // a whole number
  kNumber,        // double truncated toward zero into an integer
  kDouble,
  kColour,        // colour word
  kFlag,          // profile integer held as a byte: any non-zero value is 1
  kText,          // text cut to the field's length
  kPath,          // stored without the folder prefix
  kUserDatabase,  // a path, or "null" for none
  kMaterial,      // the material lines of a section (compound_ini.h); the key is unused
};

struct TextField {
  std::string* text;
  std::size_t maxLength;
};

struct PathBinding {
  std::string* path;
  std::string folder;  // prefix removed before writing and after reading; empty: none
};

using IniTarget = std::variant<int*, std::int16_t*, std::uint8_t*, double*, ColourWord*, TextField, PathBinding,
                               Compound*>;

struct IniKey {
  std::string section;
  std::string key;
  IniKind kind;
  const char* format;  // of the write (see IniKeyText); unused for texts, paths and materials
  double defaultValue;
  IniTarget target;
  std::string textDefault = {};  // default of a text
  // Of a number: what it may be (see ReadIniKey); none takes any number.
  std::optional<QuantityRange> range = {};
  // Of a whole number chosen in a list: the entries; empty takes any in the range.
  std::span<const int> choices = {};
};

// Reads the key from the profile into its target; a missing key gives the
// default. A number key's value that is empty or not one number (a comment
// after ';' aside), or lies outside its range or its choices, gives the
// default too, and the
// note returned names the line, the key, the value and what was taken.
std::optional<std::string> ReadIniKey(const IniKey& key, const ProfileFile& profile);
// The notes of a reading as the warning of a settings file shows them: the
// file, then at most 20 notes and how many more there were.
std::string IniNotesText(const std::string& file, const std::vector<std::string>& notes);
// Sets the target to the key's default.
void SetIniKeyDefault(const IniKey& key);
// The value text as the write puts it: a double in the key's format when that
// text reads back as exactly the value, else its round-trip text, so that equal
// texts mean equal values and a written file reopens unchanged.
std::string IniKeyText(const IniKey& key);
// Puts the key (every line of a material) into the profile; false when a line
// could not be stored.
bool StoreIniKey(const IniKey& key, ProfileFile& profile);

}  // namespace zefa
