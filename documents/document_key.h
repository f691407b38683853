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

#include "documents/value_reader.h"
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

using KeyChange = std::function<void()>;

struct ConfigKey {
  std::string name;
  int type = 0;
  std::string format;
  std::string units;
  std::string comment;
  // The value text; nullopt writes no line. The beam intensity replaces the units.
  std::function<std::optional<std::string>(std::string& units)> write;
  // Reads the value (leading blanks skipped, cut at the comment) from the
  // reader, which keeps the first fault; returns the change the value makes
  // to the model, made only when the whole document read cleanly (none for
  // a faulty value).
  std::function<KeyChange(ValueReader& value)> read;
  // The value runs to the end of the line, ';' included.
  bool keepsSemicolons = false;
  // The ranges of the value's numbers, in order (see ValueReader).
  std::vector<QuantityRange> ranges;
  // Lines name the key with a number after its name ("Line0000").
  bool numbered = false;
  // The variable the key's one number is (or a switch's labels stand for),
  // when it is one: a settings file that sets the same variable reads it
  // against the key's range.
  const void* field = nullptr;
};

// How key lines name their keys: by the exact name (the current layout), or
// by any text that contains it (the old layout, whose key texts carry more).
enum class KeyNaming { kExact, kContained };

struct ConfigSection {
  std::string name;
  int kind = kCommonSection;
  SectionLines lines = SectionLines::kKeys;
  std::vector<ConfigKey> keys;
  BLOCK_Wedge* wedge = nullptr;  // of the profile sections
  KeyNaming naming = KeyNaming::kExact;
  // Run as a part's section is entered: its keys forget what they read of an earlier part
  // (a block kind's table reads every block of the kind).
  std::function<void()> entered = nullptr;
};

using KeyTable = std::vector<ConfigSection>;

// The key a key line names: the key whose name is the text before '=' (blanks
// around it aside; a numbered key's name followed by digits); in a section of
// contained names else the first key whose name occurs in that text (so
// "G_FrictionCoef1" reaches its own key, not "Friction"); null for none.
const ConfigKey* FindLineKey(const ConfigSection& section, std::string_view keyText);

// Reads the value of a key line through the key: the change it makes, or the
// fault that refuses it.
struct KeyValueRead {
  KeyChange change;
  std::optional<KeyNumberFault> fault;
  std::optional<std::string> taken;  // what was taken for an older form (ValueReader::NoteTaken)
};
// `column` is where the value starts in its line: a value that starts in the
// units column with the key's units is those units alone, its number missing.
KeyValueRead ReadKeyValue(const ConfigKey& key, std::string_view value, std::size_t column = 0);

// A key whose value, as it would be written, its own read refuses.
struct WrittenNumberFault {
  std::string section;
  std::string key;
  std::string value;  // as written
  KeyNumberFault fault;
  std::string units;  // as written
  // The number as a message gives it: with four significant digits, or the fewest more with
  // which the key refuses it too ("1.000001e+06" for 1000001 past 1e+06, not "1e+06").
  std::string number;
};
std::optional<WrittenNumberFault> FindWrittenNumberFault(const KeyTable& table);
// The number as a screen gives it: the key, the number in its units (as the fault gives it)
// and its range: ""Brho" 1.000001e+06 Tm (from -1e+06 to 1e+06 Tm)".
std::string WrittenNumberText(const WrittenNumberFault& fault);

// The first key of the table whose value, as it would be written, its own
// read refuses: "the number 2 of the value of "row1" in [D1_optics] (from
// -1e+10 to 1e+10)"; nullopt when a document holding them would open.
std::optional<std::string> WrittenNumberOutOfRange(const KeyTable& table);

// The key with the ranges of its numbers.
ConfigKey WithRanges(ConfigKey key, std::vector<QuantityRange> ranges);

// The key line of the key, or nullopt when it writes none.
std::optional<std::string> FormatConfigKeyLine(const ConfigKey& key);

// Keys a configuration leaves out: the file names of the main part and the
// field fitting of a block (`blockPart`).
bool LeftOutOfConfiguration(const ConfigSection& section, const ConfigKey& key, bool blockPart);

// A text value as it is written: ';' (which would start a comment) becomes
// "%3B", and a '%' that would otherwise read as such an escape becomes "%25".
std::string EscapeValueText(std::string_view text);
std::string UnescapeValueText(std::string_view text);

// Value parsing of the old layout's keys: leading blanks skipped, the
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

// Keys whose value is one number reached through a getter and a setter,
// followed by nothing or the key's units. The number is an integer when the
// format's conversion is d or i; doubles are tidied, integers of type 17 too.
// Its range is kDocumentNumberRange, or kDocumentWholeNumberRange for an
// integer, until WithRanges gives the field's. The keys of a variable name it
// as their field.
ConfigKey NumberKey(const KeySpec& spec, std::function<double()> get, std::function<void(double)> set);
ConfigKey IntKey(const KeySpec& spec, int* value);
// An int of the range (a choice, a count that sizes or indexes something).
ConfigKey IntKey(const KeySpec& spec, int* value, const QuantityRange& range);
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
