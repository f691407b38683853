/*
 * Turns variables of the model into keys that print themselves into key lines and parse themselves
 * back, and finds the key a given line names. The builders at the end make a key from a pair of
 * closures, one that writes the current value and one that reads a new one. Reading has two
 * phases: ReadKeyValue parses and checks at once, but hands back the assignment as a closure, so
 * the model stays as it was until the caller runs it. The search for unwritable numbers relies on
 * this: it prints each value and feeds the text through the key's own read, dropping the resulting
 * change.
 */
#include "documents/document_key.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/system/number_conversion.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "foundation/text_lines.h"
#include "documents/key_line.h"
#include "foundation/line_fault.h"

namespace zefa {

namespace {

// Judged by the last character alone, so a format with text after its conversion counts as a
// double's.
bool IsIntegerFormat(const std::string& format) {
  return !format.empty() && (format.back() == 'd' || format.back() == 'i');
}

// Two characters after a '%' that make it an escape.
bool IsEscapeCode(std::string_view text, std::size_t percent) {
  // The '%' and both characters after it must fit in the text; a "%3" at the very end is plain
  // text.
  if (percent + 3 > text.size()) return false;
  const char a = text[percent + 1];
  const char b = text[percent + 2];
  return (a == '3' && (b == 'B' || b == 'b')) || (a == '2' && b == '5');
}

// The refused number of the written value with four significant digits, or the fewest more
// with which the key refuses it too.
std::string RefusedNumberText(const ConfigKey& key, const std::string& value, const KeyNumberFault& fault) {
  constexpr int kLeastDigits = 4;
  const std::size_t from = value.find_first_not_of(" \t");
  // The fault's offset is counted from the first character that is not blank. The clamp keeps the
  // pointer given to strtod inside the string, at worst on its terminator.
  const std::size_t at = std::min(from == std::string::npos ? value.size() : from + fault.at.value_or(0), value.size());
  char* end = nullptr;
  const double number = std::strtod(value.c_str() + at, &end);
  const std::string before = value.substr(0, at);
  const std::string after = end;
  std::string text;
  for (int digits = kLeastDigits; digits <= std::numeric_limits<double>::max_digits10; ++digits) {
    text = SignificantDigitsText(number, digits);
    // The rounded number goes back between its unchanged neighbours, so a fault in the second
    // number of a value is tried again in the second place. The read's change is dropped. If no
    // shorter text is refused, the one with max_digits10 digits is returned.
    if (ReadKeyValue(key, before + text + after).fault) break;
  }
  return text;
}

}  // namespace

const ConfigKey* FindLineKey(const ConfigSection& section, std::string_view keyText) {
  std::string_view name = TrimRight(keyText);
  // For a text of blanks alone the search gives npos, which the minimum turns into the whole
  // length.
  name.remove_prefix(std::min(name.size(), name.find_first_not_of(' ')));
  const ConfigKey* match = nullptr;
  for (const ConfigKey& key : section.keys) {
    // An exact or numbered name returns at once, even after an earlier key was found by
    // containment. That is why the contained match is only remembered until the loop ends.
    if (key.name == name) return &key;
    if (key.numbered && name.size() > key.name.size() && name.starts_with(key.name) &&
        name.find_first_not_of("0123456789", key.name.size()) == std::string_view::npos)
      return &key;
    // An empty name would be found in every text, so it is left out here.
    if (!match && section.naming == KeyNaming::kContained && !key.name.empty() &&
        keyText.find(key.name) != std::string_view::npos)
      match = &key;
  }
  return match;
}

KeyValueRead ReadKeyValue(const ConfigKey& key, std::string_view value, std::size_t column) {
  if (!key.read) return {};
  const std::string_view units = TrimRight(key.units);
  // Empty units are a prefix of every value and would wipe them all, hence the test for them
  // first.
  if (!units.empty() && column >= kKeyLineUnitsColumn && value.starts_with(units)) value = {};
  ValueReader in(value, key.ranges, key.units);
  KeyChange change = key.read(in);
  // The fault is known only after the key's read has run. The change is dropped with it, so a
  // caller cannot apply a refused value.
  if (in.Fault()) return {{}, in.Fault(), std::nullopt};
  return {std::move(change), std::nullopt, in.Taken()};
}

std::optional<WrittenNumberFault> FindWrittenNumberFault(const KeyTable& table) {
  for (const ConfigSection& section : table) {
    if (section.lines != SectionLines::kKeys) continue;
    for (const ConfigKey& key : section.keys) {
      // A copy, because write may replace the units; the fault then carries those that were really
      // written.
      std::string units = key.units;
      const std::optional<std::string> value = key.write ? key.write(units) : std::nullopt;
      if (!value) continue;
      if (const std::optional<KeyNumberFault> fault = ReadKeyValue(key, *value).fault)
        return WrittenNumberFault{section.name, key.name, *value, *fault, units,
                                  RefusedNumberText(key, *value, *fault)};
    }
  }
  return std::nullopt;
}

std::string WrittenNumberText(const WrittenNumberFault& fault) {
  std::string text = "\"" + fault.key + "\" ";
  if (!fault.fault.what.empty()) text += fault.fault.what + " ";
  text += fault.number;
  if (!fault.units.empty()) text += " " + fault.units;
  return text + " (" + fault.fault.range + ")";
}

std::optional<std::string> WrittenNumberOutOfRange(const KeyTable& table) {
  const std::optional<WrittenNumberFault> fault = FindWrittenNumberFault(table);
  if (!fault) return std::nullopt;
  return "the " + KeyFieldName(fault->section, fault->key, fault->fault.what, fault->fault.range);
}

ConfigKey WithRanges(ConfigKey key, std::vector<QuantityRange> ranges) {
  key.ranges = std::move(ranges);
  return key;
}

std::optional<std::string> FormatConfigKeyLine(const ConfigKey& key) {
  if (!key.write) return std::nullopt;
  std::string units = key.units;
  const std::optional<std::string> value = key.write(units);
  if (!value) return std::nullopt;
  return FormatKeyLine(key.name, *value, units, key.comment);
}

bool LeftOutOfConfiguration(const ConfigSection& section, const ConfigKey& key, bool blockPart) {
  // Names of block sections start with the block's letter and number, as in "D1_General", so only
  // their end is compared.
  if (blockPart) return section.name.ends_with("_General") && key.name == "B-fitting";
  return section.name == "general" && (key.name == "Configuration" || key.name == "Optionsfile");
}

// Together with UnescapeValueText this gives the text back unchanged: "a;b%3B" is written as
// "a%3Bb%253B" and read as "a;b%3B". A '%' that starts no escape stays single.
std::string EscapeValueText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ';')
      out += "%3B";
    else if (text[i] == '%' && IsEscapeCode(text, i))
      out += "%25";
    else
      out += text[i];
  }
  return out;
}

std::string UnescapeValueText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && IsEscapeCode(text, i)) {
      // The character after '%' tells the two escapes apart. Both of its characters are then
      // skipped and the decoded '%' is not looked at again, so "%253B" becomes "%3B" and not ";".
      out += text[i + 1] == '2' ? '%' : ';';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

int ValueToInt(std::string_view text) {
  // strtol needs a terminated string, which a view does not promise.
  const std::string s(text);
  errno = 0;
  const long value = std::strtol(s.c_str(), nullptr, 10);
  // Where long is wider than int, "3000000000" arrives here whole and becomes 2147483647; strtol
  // itself stops at the limits of long.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double ValueToDouble(std::string_view text) {
  const std::string s(text);
  const double value = std::strtod(s.c_str(), nullptr);
  // strtod also takes "inf" and "nan", and gives infinity for a number too large such as "1e999";
  // all of them become 0.
  return std::isfinite(value) ? value : 0;
}

// The result points into the caller's text. A comma at the very end gives an empty text, not
// nullopt.
std::optional<std::string_view> AfterComma(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  return text.substr(comma + 1);
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string PrintInt(const std::string& format, int value) { return Format(format.c_str(), value); }

std::string PrintDouble(const std::string& format, double value, char fill) {
  std::string text = Format(format.c_str(), value);
  TrimNumberText(text, fill);
  // Checked last, on the tidied text: with "%.2f", 2.5 prints as "2.50" and is kept without its
  // zero, while 2.345 loses a digit and is replaced.
  return ExactPrintedText(std::move(text), value);
}

ConfigKey NumberKey(const KeySpec& spec, std::function<double()> get, std::function<void(double)> set) {
  ConfigKey key{spec.name, spec.type, spec.format, spec.units, spec.comment, {}, {}, false, {}};
  const bool integer = IsIntegerFormat(key.format);
  key.ranges = {integer ? kDocumentWholeNumberRange : kDocumentNumberRange};
  const bool tidy = spec.type == 17;
  // The closures hold copies, the format included, since the local key is gone once it has been
  // returned.
  key.write = [get, integer, tidy, format = key.format](std::string&) -> std::optional<std::string> {
    const double value = get();
    if (!integer) return PrintDouble(format, value, ' ');
    std::string text = PrintInt(format, static_cast<int>(value));
    if (tidy) TrimNumberText(text, ' ');
    return text;
  };
  key.read = [set](ValueReader& in) -> KeyChange {
    const double value = in.Number();
    in.End();
    // The number is captured, not the reader, which no longer exists when the change is run.
    return [set, value] { set(value); };
  };
  return key;
}

// The key keeps the bare pointer, so the variable must outlive the key and any change read through
// it.
ConfigKey IntKey(const KeySpec& spec, int* value) {
  ConfigKey key = NumberKey(spec, [value] { return *value; }, [value](double v) { *value = ClampToInt(v); });
  key.field = value;
  return key;
}

ConfigKey IntKey(const KeySpec& spec, int* value, const QuantityRange& range) {
  return WithRanges(IntKey(spec, value), {range});
}

ConfigKey RangeKey(const KeySpec& spec, int* value, int low, int high) {
  return IntKey(spec, value, QuantityRange{static_cast<double>(low), static_cast<double>(high), true, true, "", true});
}

ConfigKey DoubleKey(const KeySpec& spec, double* value) {
  ConfigKey key = NumberKey(spec, [value] { return *value; }, [value](double v) { *value = v; });
  key.field = value;
  return key;
}

ConfigKey TextKey(const KeySpec& spec, std::string* text) {
  ConfigKey key{spec.name, 0, spec.format, spec.units, spec.comment, {}, {}, false, {}};
  // A key line holds one line of text, so anything after the first line is not written.
  key.write = [text](std::string&) -> std::optional<std::string> { return EscapeValueText(FirstLine(*text)); };
  key.read = [text](ValueReader& in) -> KeyChange {
    // The text is decoded into a string of its own now, so the change does not depend on the
    // reader's input later.
    return [text, value = UnescapeValueText(in.Rest())] { *text = value; };
  };
  return key;
}

ConfigKey FileNameKey(const KeySpec& spec, std::function<std::string()> get,
                      std::function<void(const std::string&)> set, std::function<void()> clear) {
  ConfigKey key{spec.name, spec.type, spec.format, spec.units, spec.comment, {}, {}, false, {}};
  key.write = [get](std::string&) -> std::optional<std::string> {
    const std::string name = FirstLine(get());
    return name.empty() ? std::string("NULL") : EscapeValueText(name);
  };
  key.read = [set, clear](ValueReader& in) -> KeyChange {
    const std::string_view name = in.Rest();
    // Without a clear function this returns an empty change, which must be tested before it is
    // called.
    if (name.empty() || name.starts_with("NULL")) return clear;
    return [set, name = UnescapeValueText(name)] { set(name); };
  };
  return key;
}

}  // namespace zefa
