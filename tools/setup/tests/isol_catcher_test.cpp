/*
 * Checks the settings record of the catcher tool and its reader for excitation functions, text
 * files with an energy and a cross section per row. A test names a file with SetExcitationFileName
 * and then calls LoadExcitationFunction, which returns 1 and leaves a table, or returns an error
 * code and leaves none. The cases cover comments, separators, line ends, values out of range and
 * mutated text. The last tests cover the folder for relative names, the defaults and the copying
 * of a record with its table.
 */
#include "tools/setup/isol_catcher.h"

#include <gtest/gtest.h>

#include <cmath>

#include "settings/program_paths.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;

struct ExcitationCase {
  const char* name;
  const char* text;
  int code;
};

// A comment longer than a line buffer whose tail would read as wrong data.
const std::string kLongCommentText = "! " + std::string(300, 'x') + "\n10 5\n20 6\n";
// Points into the string above, which therefore has to be defined first: within a file such
// constants are initialised in order of definition. The case table holds only the pointer, so the
// string must also outlive it.
const char* const kLongComment = kLongCommentText.c_str();

class ExcitationFileCodes : public ::testing::TestWithParam<ExcitationCase> {};

TEST_P(ExcitationFileCodes, LoadGivesTheCode) {
  TempFolder folder;
  o_isol_catcher record;
  record.SetExcitationFileName(folder.Write("f.zexf", GetParam().text));
  EXPECT_EQ(record.LoadExcitationFunction(), GetParam().code);
  // The sound files in the list have two rows each, and on an error neither a row count nor a
  // table may remain.
  EXPECT_EQ(record.ExcitationRows(), GetParam().code == 1 ? 2 : 0);
  EXPECT_EQ(record.ExcitationFunction() != nullptr, GetParam().code == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExcitationFileCodes,
    ::testing::Values(ExcitationCase{"CommentsWithBreak", "! a\n; b\n", kExcitationReadError},
                      ExcitationCase{"CommentsWithoutBreak", "! a\n; b", kExcitationTooFewRows},
                      ExcitationCase{"OneRowWithBreak", "10 5\n", kExcitationReadError},
                      ExcitationCase{"OneRowWithoutBreak", "10 5", kExcitationTooFewRows},
                      ExcitationCase{"Empty", "", kExcitationReadError},
                      ExcitationCase{"SingleNumber", "10 5\n20\n", kExcitationWrongData},
                      ExcitationCase{"BlankLine", "10 5\n\n20 6\n", kExcitationWrongData},
                      ExcitationCase{"WordForCrossSection", "10 5\n20 mb\n", kExcitationWrongData},
                      ExcitationCase{"TwoRowsWithText", "10 5 first\n20 6 ; second\n", 1},
                      ExcitationCase{"TwoRowsWithoutBreak", "10 5\n20 6", 1},
                      ExcitationCase{"LongCommentLine", kLongComment, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcitationFile, RowsAreReadInFileOrderWithBracketsAndCommas) {
  TempFolder folder;
  o_isol_catcher record;
  // The energies 12.5, 40, 8 are deliberately out of order, so a reader that sorted its rows would
  // fail below.
  record.SetExcitationFileName(folder.Write("f.zexf", "! E  CS\n(12.5, 30)\n[40,2.5] tail\n{8 | 100}\n"));
  ASSERT_EQ(record.LoadExcitationFunction(), 1);
  ASSERT_EQ(record.ExcitationRows(), 3);
  const distribution2& table = *record.ExcitationFunction();
  const double expected[3][2] = {{12.5, 30}, {40, 2.5}, {8, 100}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(table.GetXAt(i), expected[i][0]);
    EXPECT_DOUBLE_EQ(table.GetValue(i), expected[i][1]);
  }
}

TEST(ExcitationFile, MissingFileOrNoNameGivesTheOpenError) {
  o_isol_catcher record;
  // No name has been set yet; this must give the same code as a path that doesn't exist.
  EXPECT_EQ(record.LoadExcitationFunction(), kExcitationOpenError);
  record.SetExcitationFileName("/nonexistent/f.zexf");
  EXPECT_EQ(record.LoadExcitationFunction(), kExcitationOpenError);
  EXPECT_EQ(ExcitationCodeText(kExcitationOpenError), "File  open error!\nCheck path");
  EXPECT_EQ(ExcitationCodeText(kExcitationReadError), "File reading error");
  EXPECT_EQ(ExcitationCodeText(kExcitationWrongData), "wrong data");
}

// A row whose energy is no positive number or whose cross section is below 0
// or not finite: wrong data, naming the file, line and field; no table.
TEST(ExcitationFile, ARowOutOfRangeIsWrongDataWithItsLine) {
  TempFolder folder;
  struct Case {
    const char* row;
    const char* field;
  };
  // The energy is judged first, and text, nan, inf and an overflowing 1e400 are refused alike. The
  // last row has a sound energy but no second number, so the fault names the cross section.
  const Case cases[] = {{"word 5", "energy"},   {"nan 5", "energy"},        {"inf 5", "energy"},
                        {"1e400 5", "energy"},  {"-3 5", "energy"},         {"0 5", "energy"},
                        {"3 -5", "cross section"}, {"3 nan", "cross section"}, {"3", "cross section"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string path = folder.Write("f.zexf", std::string("! E  sigma\n1 2\n") + c.row + "\n3 4\n");
    o_isol_catcher record;
    record.SetExcitationFileName(path);
    std::string fault;
    EXPECT_EQ(record.LoadExcitationFunction(&fault), kExcitationWrongData);
    EXPECT_EQ(record.ExcitationFunction(), nullptr);
    EXPECT_EQ(fault, path + ", line 3: the " + c.field + " is missing or out of range.");
  }
}

// Mutated files: refused, or every row read with an energy above 0 and a
// cross section not below 0, all finite.
TEST(ExcitationFile, MutatedFilesGiveOnlyRowsInRange) {
  TempFolder folder;
  const std::string sound = "! energy (MeV/u)  cross section (mb)\n4.5 0.25\n5 12.5\n6.25 40\n8 3\n";
  for (const std::string& variant : zefa::testing::MutatedInputs(sound, 24)) {
    o_isol_catcher record;
    record.SetExcitationFileName(folder.Write("m.zexf", variant));
    // Error codes are negative. A refused variant is a valid outcome, so only accepted tables are
    // examined further.
    if (record.LoadExcitationFunction() < 0) continue;
    const distribution2& table = *record.ExcitationFunction();
    // GetN() is the last index, not the count, so the loop includes it.
    for (int i = 0; i <= table.GetN(); ++i) {
      EXPECT_TRUE(std::isfinite(table.GetXAt(i)) && table.GetXAt(i) > 0) << variant;
      EXPECT_TRUE(std::isfinite(table.GetValue(i)) && table.GetValue(i) >= 0) << variant;
    }
  }
}

TEST(ExcitationFile, RelativeNameIsTakenInsideTheCrossSectionFolder) {
  TempFolder folder;
  folder.Write("f.zexf", "1 2\n3 4\n");
  // The folder is a global that later tests also use. The load below is checked with EXPECT, which
  // carries on after a failure, so the restoring line still runs.
  const std::string saved = gCatcherCrossSectionFolder;
  gCatcherCrossSectionFolder = folder.Path();
  o_isol_catcher record;
  record.SetExcitationFileName("f.zexf");
  EXPECT_EQ(record.LoadExcitationFunction(), 1);
  gCatcherCrossSectionFolder = saved;
}

TEST(IsolCatcherRecord, DefaultsAndCopies) {
  TempFolder folder;
  o_isol_catcher source;
  EXPECT_EQ(source.projectile.GetZ(), 3);
  EXPECT_DOUBLE_EQ(source.projectile.GetEnergy(), 35);
  EXPECT_EQ(source.fragment.GetN(), 4);
  EXPECT_DOUBLE_EQ(source.emittance[5], 0.1);
  EXPECT_EQ(source.place, 1);
  source.SetExcitationFileName(folder.Write("f.zexf", "1 2\n3 4\n"));
  ASSERT_EQ(source.LoadExcitationFunction(), 1);
  source.layerUsed[4] = 1;

  o_isol_catcher copy(source);
  EXPECT_EQ(copy.ExcitationRows(), 2);
  // Different addresses show that the copy owns its own table; a shared pointer would tie its
  // lifetime to the source.
  ASSERT_NE(copy.ExcitationFunction(), source.ExcitationFunction());
  EXPECT_DOUBLE_EQ(copy.ExcitationFunction()->GetValue(1), 4);
  EXPECT_EQ(copy.layerUsed[4], 1);

  // A source without a table leaves the destination without one.
  o_isol_catcher plain;
  plain.SetExcitationFileName("other.zexf");
  // The destination held two rows, so this also checks that Assign drops an old table instead of
  // keeping it beside the new file name.
  copy.Assign(plain);
  EXPECT_EQ(copy.ExcitationFunction(), nullptr);
  EXPECT_EQ(copy.ExcitationRows(), 0);
  EXPECT_EQ(copy.ExcitationFileName(), "other.zexf");
}

}  // namespace
}  // namespace zefa
