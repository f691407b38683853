// Documents holding values the reader does not take as written (a results line
// short of numbers, a gas the separator does not take, a shape word, slits, an
// excitation interval short of a number, what earlier versions wrote): each
// opens with a note naming the line and the key, or is refused naming them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "documents/document_model.h"
#include "documents/tests/document_fixture.h"
#include "testing/document_number_lines.h"
#include "foundation/differential_cross_section.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"

namespace zefa {
namespace {

using testing::DocumentTest;

std::string TrimmedKeyOf(const std::string& line) {
  std::string key = line.substr(0, line.find('='));
  key.erase(0, key.find_first_not_of(' '));
  key.erase(key.find_last_not_of(' ') + 1);
  return key;
}

// The index of the first line of the first section whose name ends with `section` that names
// the key (any key line but the results' stamp when the key is empty).
std::optional<std::size_t> FirstKeyLine(const std::vector<std::string>& lines, const std::string& section,
                                     const std::string& key) {
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with('[')) {
      inside = lines[i].substr(1, lines[i].find(']') - 1).ends_with(section);
      continue;
    }
    if (inside && !lines[i].starts_with('{') && lines[i].find('=') != std::string::npos &&
        (key.empty() ? TrimmedKeyOf(lines[i]) != kResultsStampKey : TrimmedKeyOf(lines[i]) == key))
      return i;
  }
  return std::nullopt;
}

// A line of a section replaced: its value by `value` (the value's first numbers, those after
// the count `keep`, left out when `keep` is set), the version line by `version` when given.
struct TakenCase {
  std::string what;
  std::string section;  // the end of the section's name ("GFS_Settings")
  std::string key;      // empty: the section's first key line
  std::string value;
  std::optional<std::size_t> keep;
  std::string version;
  std::optional<std::size_t> place;  // when set, `value` replaces only the number at this place (from 0)
};

// The value with its comma-separated number at `place` replaced by `number`.
std::string WithNumberAt(const std::string& value, std::size_t place, const std::string& number) {
  std::size_t begin = 0;
  for (std::size_t k = 0; k < place; ++k) begin = value.find(',', begin) + 1;
  return value.substr(0, begin) + number + value.substr(std::min(value.find(',', begin), value.size()));
}

// The value of the line with only its first `keep` comma-separated numbers.
std::string LeadingNumbers(const std::string& value, std::size_t keep) {
  std::size_t end = 0;
  for (std::size_t k = 0; k < keep && end != std::string::npos; ++k) end = value.find(',', end + (k ? 1 : 0));
  return keep == 0 ? std::string() : value.substr(0, end);
}

TEST_F(DocumentTest, ValuesNotTakenAsWrittenAreNamedWithLineAndKey) {
  BuildEveryKindLine();
  gCalcBlock->CheckLine();  // the calculation columns follow the line, as the main window makes them
  auto result = std::make_unique<Ccalc>(16, 26);
  result->ResizeResults();
  for (int i = 0; i < result->GetResultCount(); ++i) result->SetResult(i, 1.5 + i);
  results_.results.push_back(std::move(result));
  DifCcross differential;
  differential.SetExcitationInterval(10, 20);
  differential.SetAngularTable({{0, 4}, {90, 2}, {180, 1}});
  gUserCrossSections->SetDifferential(Celement(18, 22, 18), 0, &differential);
  const std::vector<std::string> written = testing::SplitLines(FormatExperimentText("experiment.zpp", false));

  const TakenCase cases[] = {
      {"a results line without its numbers", "Calculations", "", "", 0, {}, {}},
      {"a results line cut after two numbers", "Calculations", "", "", 2, {}, {}},
      {"a gas pressure not above 0", "GFS_Settings", "Presure", "-1e20", {}, {}, {}},
      {"a gas density not above 0", "GFS_Settings", "Density", "-1e20", {}, {}, {}},
      {"a shape word the beam does not take", "OpticsBeam", "ShapeX", "2147483647", {}, {}, {}},
      {"joint slits not centred", "slits", "X_size", "1, -10000.00, -10000.0, 5.00, 10000.0", {}, {}, {}},
      {"a time resolution below 0", "Compound", "Resolution2", "-5, 1, 1", {}, {}, {}},
      {"a drift type of earlier versions", "DriftSettings", "Mode", "3", {}, "Version 9.8.9", {}},
      {"a convolution method of earlier versions", "convolution", "Convolution mode", "2", {}, "Version 6", {}},
      {"a convolution coefficient of earlier versions", "convolution", "CoefConv_2", "2.935", {}, "Version 6", {}},
      {"a convolution shift of earlier versions", "convolution", "ShiftConv_2", "0.153", {}, "Version 6", {}},
      {"slits mirrored by earlier versions", "slits", "X_size", "0, 3.00, 10.0, 5.00, 10.0", {}, "Version 6", {}},
      {"a time in seconds", "excitation_energy", "ThermaTimeCoef", "1e-21", {}, {}, {}},
      {"a gas thickness its gas replaces", "G1_Compound", "thickness", "2356194", {}, {}, 1},
      {"an excitation interval one number short", "DiffCS0000", "Ex12", "10", {}, {}, {}},
      {"an optics row past its range", "optics", "row3", "0, 0, 1, 0, 0, 2e20", {}, {}, {}},
  };
  for (const TakenCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = written;
    const std::optional<std::size_t> line = FirstKeyLine(lines, c.section, c.key);
    ASSERT_TRUE(line);
    const std::string key = TrimmedKeyOf(lines[*line]);
    const std::size_t equal = lines[*line].find('=');
    std::string value = c.value;
    std::string held = lines[*line].substr(equal + 1);
    held.erase(0, held.find_first_not_of(' '));
    if (c.keep) value = LeadingNumbers(held, *c.keep);
    if (c.place) value = WithNumberAt(held, *c.place, c.value);
    lines[*line] = lines[*line].substr(0, equal + 1) + " " + value;
    if (!c.version.empty()) lines[0] = c.version;
    std::vector<std::string> notes;
    const DocumentReadResult read = ReadExperimentText(testing::JoinedLines(lines), false, &notes);
    const std::string named = Format("line %zu: ", *line + 1);
    const auto names = [&](const std::string& text) {
      return text.find(named) != std::string::npos && text.find("\"" + key + "\"") != std::string::npos;
    };
    if (read.code == 1) {
      EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), names)) << ::testing::PrintToString(notes);
    } else {
      EXPECT_TRUE(names(read.error)) << read.error;
    }
  }
}

// A refusal quotes the refused number of a long line; a time in seconds opens as the
// coefficient its digits give, which the next save writes as such.
TEST_F(DocumentTest, NotesAndRefusalsShowTheNumbersThatChanged) {
  BuildEveryKindLine();
  std::vector<std::string> lines = testing::SplitLines(FormatExperimentText("experiment.zpp", false));
  const std::optional<std::size_t> row = FirstKeyLine(lines, "optics", "row3");
  ASSERT_TRUE(row);
  std::vector<std::string> refused = lines;
  refused[*row] = refused[*row].substr(0, refused[*row].find('=') + 1) +
                  " 1.0000000e+00, 2.0000000e+00, 3.0000000e+00, 4.0000000e+00, 5.0000000e+00, 2e20";
  const DocumentReadResult read = ReadExperimentText(testing::JoinedLines(refused), false);
  ASSERT_EQ(read.code, -1);
  EXPECT_NE(read.error.find("2e20"), std::string::npos) << read.error;

  const std::optional<std::size_t> time = FirstKeyLine(lines, "excitation_energy", "ThermaTimeCoef");
  ASSERT_TRUE(time);
  lines[*time] = lines[*time].substr(0, lines[*time].find('=') + 1) + " 1e-21";
  std::vector<std::string> notes;
  ASSERT_EQ(ReadExperimentText(testing::JoinedLines(lines), false, &notes).code, 1);
  EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const std::string& note) {
    return note.find("holds 1e-21, ") != std::string::npos && note.find(": 10 was taken.") != std::string::npos;
  })) << ::testing::PrintToString(notes);
  EXPECT_EQ(gFireballSettings.thermalizationTime, 10);
}

}  // namespace
}  // namespace zefa
