#pragma once
// Keys of experiment documents (".zpp") and configurations (".zcn"). A key
// binds a name to a value of the model; its type code decides how the value
// is printed into a key line and parsed back, so one table serves the reader
// and the writer. Sections group keys; a key table is the ordered list of
// sections of one part of a document.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/quantity_ranges.h"

namespace zefa {

class BLOCK_Wedge;

// Kinds of sections.
enum SectionKind : int {
  kExperimentSection = 0,     // written only into documents, skipped when a configuration is read
  kCommonSection = 1,         // always written and read
  kCurvedProfileSection = 5,  // the wedge's curved profile, its data inline
  kCustomShapeSection = 6,    // the wedge's custom shape, its data inline
};

// What the lines of a section are.
// The old layout's user cross sections hold the nucleus from the line's fourth
// character and the cross section alone.
enum class SectionLines { kKeys, kUserCrossSections, kOldUserCrossSections, kCalculations };

struct ConfigKey {
  std::string name;
  int type = 0;
  std::string format;
  std::string units;
  std::string comment;
  // The value text; nullopt writes no line. The beam intensity replaces the units.
  std::function<std::optional<std::string>(std::string& units)> write;
  // Applies the value text (leading blanks skipped, cut at the comment).
  std::function<void(std::string_view value)> read;
  // The value runs to the end of the line, ';' included.
  bool keepsSemicolons = false;
  // The ranges of the value's numbers, in order (see CheckKeyNumbers); the
  // numbers beyond them, and those of a key without any (a text, a name), are
  // not checked.
  std::vector<QuantityRange> ranges;
};

struct ConfigSection {
  std::string name;
  int kind = kCommonSection;
  SectionLines lines = SectionLines::kKeys;
  std::vector<ConfigKey> keys;
  BLOCK_Wedge* wedge = nullptr;  // of the profile sections
};

using KeyTable = std::vector<ConfigSection>;

// The key a key line names: the key of the text before '=', else the first
// key whose name occurs in that text (so "G_FrictionCoef1" reaches its own
// key, not "Friction"); null for none.
ConfigKey* FindLineKey(ConfigSection& section, std::string_view keyText);

// The numbers of a value: each piece between commas and blanks that starts
// with one ("nan" and "inf" included), in order.
std::vector<double> ValueNumbers(std::string_view value);

// A number of a value outside its range: which one ("number 3", empty for a
// key of one number) and the range it must lie in.
struct KeyNumberFault {
  std::string what;
  std::string range;
};
// The first number of the value outside the key's range for it; each range
// is bounded by kDocumentNumberRange (the whole-number one for whole
// numbers). nullopt when every number is within.
std::optional<KeyNumberFault> CheckKeyNumbers(const ConfigKey& key, std::string_view value);

// The key with the ranges of its numbers.
ConfigKey WithRanges(ConfigKey key, std::vector<QuantityRange> ranges);

// The key line of the key, or nullopt when it writes none.
std::optional<std::string> FormatConfigKeyLine(const ConfigKey& key);

// A text value as it is written: ';' (which would start a comment) becomes
// "%3B", and a '%' that would otherwise read as such an escape becomes "%25".
std::string EscapeValueText(std::string_view text);
std::string UnescapeValueText(std::string_view text);

// Value parsing as the document formats need it: leading blanks skipped, the
// longest number that fits, 0 when there is none or it is not finite (an int
// is clamped to its range).
int ValueToInt(std::string_view text);
double ValueToDouble(std::string_view text);
// The text after the first ',' of the text; nullopt when there is none.
std::optional<std::string_view> AfterComma(std::string_view text);
// The text with trailing blanks and tabs removed.
std::string_view TrimRight(std::string_view text);

// printf of one value; numbers tidied (trailing zeros and a bare point become
// blanks, or vanish when `fill` is '\0'). A double whose printed text would
// not read back as the same value is written in its shortest exact form.
std::string PrintInt(const std::string& format, int value);
std::string PrintDouble(const std::string& format, double value, char fill = ' ');

// The static part of a key: name, type code, print format, units and comment.
struct KeySpec {
  std::string name;
  int type;
  const char* format = "";
  const char* units = "";
  const char* comment = "";
};

// Keys whose value is one number reached through a getter and a setter. The
// number is an integer when the format's conversion is d or i; doubles are
// tidied, integers of type 17 too. Its range is kDocumentNumberRange, or
// kDocumentWholeNumberRange for an integer, until WithRanges gives the field's.
ConfigKey NumberKey(const KeySpec& spec, std::function<double()> get, std::function<void(double)> set);
ConfigKey IntKey(const KeySpec& spec, int* value);
// An int that sizes, divides or indexes something: read into [low, high].
ConfigKey RangeKey(const KeySpec& spec, int* value, int low, int high);
ConfigKey DoubleKey(const KeySpec& spec, double* value);
// Type 0: a text; an empty text reads back empty.
ConfigKey TextKey(const KeySpec& spec, std::string* text);
// A file name or "NULL" (types 23, 37, 38, 46, 61, 65, 71); the setter gets
// the first line of the value unless it is "NULL" or starts blank (then the
// clear function runs, when given).
ConfigKey FileNameKey(const KeySpec& spec, std::function<std::string()> get,
                      std::function<void(const std::string&)> set, std::function<void()> clear = {});

}  // namespace zefa
