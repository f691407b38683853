// The compound dictionary made from the elemental materials, read by the program's reader.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/evaluated_tables.h"
#include "data/installation_files.h"
#include "foundation/compound_dictionary.h"
#include "platform/system/file_text.h"
#include "testing/test_paths.h"

namespace zefa::data {
namespace {

TEST(CompoundDictionaryFile, TheProgramReadsSolidsFirstAndGasesLast) {
  const std::string text = MakeCompoundDictionary({{1, "H", 8.3748e-5, true}, {4, "Be", 1.848, false}});
  std::istringstream in(text);
  const CompoundDictionary dictionary = ReadCompoundDictionary(in);
  EXPECT_TRUE(dictionary.problems.empty());
  ASSERT_EQ(dictionary.categories[0].size(), 1u);
  EXPECT_EQ(dictionary.categories[0][0].name, "Beryllium");
  EXPECT_DOUBLE_EQ(dictionary.categories[0][0].density, 1.848);
  EXPECT_TRUE(dictionary.categories[1].empty());
  EXPECT_TRUE(dictionary.categories[2].empty());
  ASSERT_EQ(dictionary.categories[kDictionaryGasCategory].size(), 1u);
  EXPECT_EQ(dictionary.categories[kDictionaryGasCategory][0].components[0].Z, 1);
}

TEST(CompoundDictionaryFile, TheGeneratedFileHoldsEveryElementWithADensity) {
  const std::optional<std::string> text = ReadFileText(testing::ProgramDir() + "/bin/compound.dat");
  ASSERT_TRUE(text.has_value());
  std::istringstream in(*text);
  const CompoundDictionary dictionary = ReadCompoundDictionary(in);
  EXPECT_TRUE(dictionary.problems.empty());
  EXPECT_EQ(dictionary.categories[0].size() + dictionary.categories[kDictionaryGasCategory].size(), 98u);
  EXPECT_EQ(dictionary.categories[kDictionaryGasCategory].size(), 12u);
}

}  // namespace
}  // namespace zefa::data
