// Malformed numbers in every place of every numeric key of the default
// document and of one with every block kind: each is refused naming its line
// and key, and the open experiment stays as it was, or, where earlier versions
// gave the form a clear meaning, opens with a note naming line and key. One case per document and
// kind of damage, so that no case runs long.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "documents/experiment_reader.h"
#include "documents/tests/document_fixture.h"
#include "foundation/text_format.h"
#include "testing/document_number_lines.h"

namespace zefa {
namespace {

using testing::DocumentTest;
using testing::KeyIndex;
using testing::NumberLine;
using testing::NumberPlace;
using testing::NumbersOf;

enum class Damage {
  kEmpty,             // the number removed
  kText,              // a word in its place
  kTrailingText,      // a word right after it
  kParentheses,       // "(1.5)"
  kBlankSeparator,    // a blank in place of the comma before it
  kMissingSeparator,  // the separator before it (after it, for the first) removed
  kExtraSeparator,    // a second comma before it
  kFraction,          // "2.5" in place of a whole number
  kExponent,          // "1e1" in place of a whole number
  kNan,
  kPastRange,         // just past an end of its range
};

const char* DamageName(Damage damage) {
  static const char* const kNames[] = {"Empty",    "Text",     "TrailingText", "Parentheses",
                                       "BlankSeparator", "MissingSeparator", "ExtraSeparator",
                                       "Fraction", "Exponent", "Nan",          "PastRange"};
  return kNames[static_cast<int>(damage)];
}

bool IsSeparator(char c) { return c == ',' || c == ' '; }

// The places of the key's value that hold its numbers: those its ranges give,
// the mass number of a nucleus, the flag after a block's label.
std::vector<NumberPlace> ValuePlaces(const ConfigKey& key, const std::vector<NumberPlace>& numbers) {
  if (key.type == 3 || key.type == 33) return {numbers.begin(), numbers.begin() + std::min<std::size_t>(1, numbers.size())};
  if (key.type == 21) return {numbers.end() - std::min<std::size_t>(1, numbers.size()), numbers.end()};
  if (key.ranges.empty()) return {};
  return {numbers.begin(), numbers.begin() + std::min(numbers.size(), key.ranges.size())};
}

// Text just past an end of the range of the place ("" when both ends are open).
std::string PastRange(const ConfigKey& key, std::size_t place) {
  const QuantityRange range = PlaceRange(key.ranges, place);
  const double step = range.whole ? 1 : 0;
  if (std::isfinite(range.hi))
    return Format("%.17g", range.hiIncluded ? (step ? range.hi + step : std::nextafter(range.hi, kInfinite)) : range.hi);
  return Format("%.17g", range.loIncluded ? (step ? range.lo - step : std::nextafter(range.lo, -kInfinite)) : range.lo);
}

// The line with the damage done to the number; nullopt when the damage does not apply to it.
std::optional<std::string> Damaged(const std::string& line, const NumberPlace& number, bool first, bool whole,
                                   const ConfigKey& key, Damage damage) {
  std::string out = line;
  const std::string text = line.substr(number.start, number.length);
  auto replace = [&](const std::string& by) { return out.replace(number.start, number.length, by); };
  const std::size_t before = number.start - 1;  // the separator before it
  switch (damage) {
    case Damage::kEmpty: return replace("");
    case Damage::kText: return replace("x");
    case Damage::kTrailingText: return replace(text + "x");
    case Damage::kParentheses: return replace("(" + text + ")");
    case Damage::kNan: return replace("nan");
    case Damage::kFraction:
      if (!whole) return std::nullopt;
      return replace(text + ".5");
    case Damage::kExponent:
      if (!whole) return std::nullopt;
      return replace("1e1");
    case Damage::kPastRange:
      if (number.place >= key.ranges.size()) return std::nullopt;
      return replace(PastRange(key, number.place));
    case Damage::kBlankSeparator:
      if (first || line[before] != ',') return std::nullopt;
      return out.replace(before, 1, " ");
    case Damage::kMissingSeparator: {
      if (!first) {
        std::size_t from = before;
        while (from > 0 && IsSeparator(line[from - 1])) --from;
        return out.erase(from, number.start - from);
      }
      std::size_t to = number.start + number.length;
      if (to >= line.size() || line[to] != ',') return std::nullopt;
      while (to < line.size() && IsSeparator(line[to])) ++to;
      return out.erase(number.start + number.length, to - number.start - number.length);
    }
    case Damage::kExtraSeparator: return out.insert(number.start, ",");
  }
  return std::nullopt;
}

constexpr Damage kDamages[] = {Damage::kEmpty,          Damage::kTrailingText,     Damage::kParentheses,
                               Damage::kBlankSeparator, Damage::kMissingSeparator, Damage::kExtraSeparator,
                               Damage::kFraction,       Damage::kExponent,         Damage::kNan,
                               Damage::kPastRange};
constexpr int kShards = 4;
// Besides a word in its place, each number gets this many other damages, in turn.
constexpr std::size_t kDamagesPerNumber = 2;

// The damaged lines of one number: a word in its place, and the next
// kDamagesPerNumber of the others that apply to it, taken in turn from `next`.
std::vector<std::string> DamagedLines(const std::string& line, const NumberPlace& number, bool first, bool whole,
                                      const ConfigKey& key, std::size_t& next, std::vector<int>& counts) {
  std::vector<std::string> lines;
  if (std::optional<std::string> text = Damaged(line, number, first, whole, key, Damage::kText)) {
    lines.push_back(*text);
    ++counts[static_cast<int>(Damage::kText)];
  }
  for (std::size_t tried = 0, taken = 0; tried < std::size(kDamages) && taken < kDamagesPerNumber; ++tried) {
    const Damage damage = kDamages[next++ % std::size(kDamages)];
    if (std::optional<std::string> damaged = Damaged(line, number, first, whole, key, damage)) {
      lines.push_back(*damaged);
      ++counts[static_cast<int>(damage)];
      ++taken;
    }
  }
  return lines;
}

class MalformedNumberTest : public DocumentTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(MalformedNumberTest, IsRefusedNamingLineAndKey) {
  const auto [everyKind, shard] = GetParam();
  if (everyKind) {
    BuildEveryKindLine();
    ASSERT_EQ(ReadExperimentText(FormatExperimentText("experiment.zpp", false), false).code, 1);
  }
  const std::string original = FormatExperimentText("experiment.zpp", false);
  const testing::NumberLineText text(original);
  const std::vector<std::string> before = DocumentLines(false);
  const KeyIndex keys;
  int keysSeen = 0;
  int numbers = 0;
  std::vector<int> counts(static_cast<int>(Damage::kPastRange) + 1);
  std::size_t next = 0;
  for (const NumberLine& line : testing::NumberLines(text.Lines())) {
    const ConfigKey* key = keys.Find(line.section, line.key);
    ASSERT_NE(key, nullptr) << line.section << " " << line.key;
    const std::string& written = text.Lines()[line.index];
    const std::vector<NumberPlace> places = ValuePlaces(*key, NumbersOf(written, line.valueStart));
    if (places.empty() || static_cast<int>(line.index % kShards) != shard) continue;
    ++keysSeen;
    for (const NumberPlace& number : places) {
      ++numbers;
      const bool whole = number.place < key->ranges.size() ? PlaceRange(key->ranges, number.place).whole
                                                           : key->type != 21 && key->type != 3 && key->type != 33;
      const bool first = number.place == 0 && number.start == line.valueStart;
      for (const std::string& changed : DamagedLines(written, number, first, whole, *key, next, counts)) {
        const auto [result, told] = testing::ReadExperimentTextTelling(text.WithValue(line, changed.substr(line.valueStart)));
        if (result.code == 1) {
          // A form earlier versions wrote or took with a clear meaning (two numbers run together
          // leave a thickness line short of one, a count past the most, a field below the least)
          // opens with what they took, and the message names line and key.
          EXPECT_NE(told.find(Format("line %zu: the value of \"%s\" in [%s] holds ", line.index + 1, line.key.c_str(),
                                     line.section.c_str())),
                    std::string::npos)
              << changed << "\n" << told;
          ASSERT_EQ(ReadExperimentText(original, false).code, 1);
          continue;
        }
        ASSERT_EQ(result.code, -1) << changed;
        EXPECT_EQ(result.error.find(Format("line %zu: ", line.index + 1)), 0u) << changed << "\n" << result.error;
        EXPECT_NE(result.error.find("\"" + line.key + "\" in [" + line.section + "]"), std::string::npos)
            << changed << "\n" << result.error;
      }
    }
  }
  EXPECT_GT(keysSeen, (everyKind ? 700 : 400) / kShards);
  ExpectSameLines(DocumentLines(false), before);
  RecordProperty("keys", keysSeen);
  RecordProperty("numbers", numbers);
  for (std::size_t d = 0; d < counts.size(); ++d) RecordProperty(DamageName(static_cast<Damage>(d)), counts[d]);
}

INSTANTIATE_TEST_SUITE_P(BothDocuments, MalformedNumberTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, kShards)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                           return std::string(std::get<0>(info.param) ? "EveryKind" : "Default") +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace zefa
