/*
 * Moves single settings between a profile and the variables they are bound to, with the key's kind
 * choosing the conversion. Reading checks numbers strictly and falls back to the default with a
 * note for the user; the other kinds are converted without a note. Writing turns the bound value
 * into text and puts it into the profile object, which the caller still has to save. The notes
 * quote the value taken through the same text function as the write, so the two agree in form.
 */
#include "settings/ini_key.h"

#include <algorithm>
#include <cmath>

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
// What an int holds, and the characters of a value a note shows.
constexpr QuantityRange kIntRange{-2147483648.0, 2147483647.0, true, true, "", true};
constexpr std::size_t kNoteValueLength = 40;
constexpr std::size_t kNotesShown = 20;

// Stores an integer into whichever integer field the key is bound to.
void SetInteger(const IniTarget& target, long value) {
  // The casts do not check the field's width, so the range of a key bound to a narrow field has to
  // fit that field. A target that is no integer is left alone.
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

// Reads a number key (an integer truncated toward zero); the note of a value not taken.
std::optional<std::string> ReadNumberKey(const IniKey& key, const ProfileFile& profile) {
  const std::optional<std::string> text = profile.Find(key.section, key.key);
  // The view points into text, which therefore has to live as long as value is used.
  const std::string_view value = text ? std::string_view(*text).substr(0, text->find(';')) : std::string_view();
  // A missing key takes the default silently; a key that is present but blank, or holds just a
  // comment, also gives a note.
  if (value.find_first_not_of(" \t") == std::string_view::npos) {
    // The default has to be set before the note is built, because IniKeyText reads the bound
    // variable and would otherwise quote the old value.
    SetIniKeyDefault(key);
    if (!text) return std::nullopt;
    return Format("line %d: \"%s\" in [%s] has no value: %s was taken.", profile.LineOf(key.section, key.key).value_or(0),
                  key.key.c_str(), key.section.c_str(), IniKeyText(key).c_str());
  }
  const bool real = key.kind == IniKind::kDouble;
  std::optional<double> number = ReadNumberField(value);
  // A number key takes the whole part; a whole-number key only a whole number.
  if (number && key.kind == IniKind::kNumber) number = std::trunc(*number);
  // A text of 3.7 is refused for kInt, while kNumber has already made it 3. The cut comes before
  // the range check, so with an inclusive upper limit of 5 a kNumber of 5.9 passes as 5.
  if (number && key.kind == IniKind::kInt && *number != std::trunc(*number)) number.reset();
  // Without a range of its own an integer key is still held to what an int can hold, which keeps
  // the cast to long below within bounds.
  const QuantityRange range = key.range.value_or(real ? kAnyNumber : kIntRange);
  const bool chosen = key.choices.empty() || (number && std::ranges::find(key.choices, *number) != key.choices.end());
  if (number && range.Contains(*number) && chosen) {
    if (real) *std::get<double*>(key.target) = *number;
    else SetInteger(key.target, static_cast<long>(*number));
    return std::nullopt;
  }
  SetIniKeyDefault(key);
  std::string described = range.Describe();
  if (range.whole && !described.empty()) described = "a whole number " + described;
  // A list of choices replaces the range in the note, as it is the narrower rule: choices 0, 1 and
  // 2 read "one of 0, 1, 2".
  if (!key.choices.empty()) {
    described = "one of ";
    // Comparing addresses finds the first entry, which gets no comma, even if its value occurs
    // again later.
    for (const int choice : key.choices) described += Format(&choice == &key.choices.front() ? "%d" : ", %d", choice);
  }
  // The temporary strings behind the c_str() calls live until the whole return expression is done,
  // so Format may read them.
  return Format("line %d: \"%s\" is no value of \"%s\" in [%s]%s: %s was taken.",
                profile.LineOf(key.section, key.key).value_or(0), std::string(value.substr(0, kNoteValueLength)).c_str(),
                key.key.c_str(), key.section.c_str(), described.empty() ? "" : (" (" + described + ")").c_str(),
                IniKeyText(key).c_str());
}

}  // namespace

std::optional<std::string> ReadIniKey(const IniKey& key, const ProfileFile& profile) {
  switch (key.kind) {
    case IniKind::kInt:
    case IniKind::kNumber:
    case IniKind::kDouble:
      return ReadNumberKey(key, profile);
    case IniKind::kFlag:
      // The comparison reduces the number to 0 or 1 before it is stored, so a default of 5 also
      // becomes 1.
      SetInteger(key.target, profile.GetInt(key.section, key.key, static_cast<int>(key.defaultValue)) != 0);
      break;
    case IniKind::kColour:
      *std::get<ColourWord*>(key.target) = static_cast<ColourWord>(
          ReadIniColour(profile, key.section, key.key, static_cast<long>(key.defaultValue)));
      break;
    case IniKind::kText: {
      const TextField& field = std::get<TextField>(key.target);
      *field.text = profile.GetString(key.section, key.key, key.textDefault, field.maxLength);
      break;
    }
    case IniKind::kPath: {
      // The path's present value serves as the default, so a missing key keeps it, apart from the
      // separator and folder changes.
      const PathBinding& binding = std::get<PathBinding>(key.target);
      *binding.path =
          Relative(NativeSeparators(profile.GetString(key.section, key.key, *binding.path)), binding.folder);
      break;
    }
    case IniKind::kUserDatabase: {
      const PathBinding& binding = std::get<PathBinding>(key.target);
      // An empty path is offered as "null", so that a missing key leads back to an empty path
      // below.
      const std::string current = binding.path->empty() ? kNoUserDatabase : *binding.path;
      const std::string value = profile.GetString(key.section, key.key, current);
      *binding.path = value.find(kNoUserDatabase) != std::string::npos
                          ? ""
                          : Relative(NativeSeparators(value), binding.folder);
      break;
    }
    case IniKind::kMaterial:
      // The result is dropped: a section without a detector line leaves the material as it was,
      // and no note is given.
      ReadCompoundIni(profile, key.section, *std::get<Compound*>(key.target));
      break;
  }
  return std::nullopt;
}

// Path and material targets match no branch here, nor in SetInteger, so they keep their present
// value.
void SetIniKeyDefault(const IniKey& key) {
  if (const auto* field = std::get_if<double*>(&key.target)) **field = key.defaultValue;
  else if (const auto* text = std::get_if<TextField>(&key.target)) *text->text = key.textDefault;
  else SetInteger(key.target, static_cast<long>(key.defaultValue));
}

// Gives an empty text for a material, whose several lines do not fit one value; StoreIniKey
// handles that kind before it gets here.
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
      // Writes the same word for an empty path that ReadIniKey turns back into an empty path.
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

std::string IniNotesText(const std::string& file, const std::vector<std::string>& notes) {
  std::string text = file + "\n";
  for (std::size_t i = 0; i < std::min(notes.size(), kNotesShown); ++i) text += notes[i] + "\n";
  // With 23 notes the loop adds the first 20 and this line says "... and 3 more such lines."
  if (notes.size() > kNotesShown) text += Format("... and %zu more such lines.\n", notes.size() - kNotesShown);
  return text;
}

}  // namespace zefa
