/*
 * Checks reading single numbers and colours from an ini file, above all when the default applies:
 * for a missing key, but not for a key whose text is no number.
 */
#include "settings/ini_values.h"

#include <gtest/gtest.h>

#include "foundation/text_format.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;

TEST(ReadIniDouble, ValueOrTheDefaultUnchanged) {
  TempFolder folder;
  const std::string file = folder.Write("a.zopt",
                                        "[Mechanism]\nEPAX_p_Up2=-1.303e-05\nCoefStraggK1=0.217\n"
                                        "Text=abc\nEmpty=\nComma=0.9707,1\n");
  struct Case {
    const char* key;
    double defaultValue;
    double value;
  };
  // "abc" and an empty value give 0 although the default is 5, and "0.9707,1" is read up to the
  // comma. A default passed through "%g" would keep six digits and turn 0.0027378507 into
  // 0.00273785.
  const Case cases[] = {
      {"EPAX_p_Up2", 0, -1.303e-5},  {"CoefStraggK1", 0, 0.217}, {"Text", 5, 0},
      {"Empty", 5, 0},               {"Comma", 0, 0.9707},       {"Missing", 1e-30, 1e-30},
      {"Missing", 0.0027378507, 0.0027378507},  // not rounded through "%g"
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ReadIniDouble("Mechanism", c.key, c.defaultValue, file), c.value) << c.key;
  }
}

TEST(ReadIniColour, ReadsTheNumberBeforeTheLetter) {
  TempFolder folder;
  // "%ul" is the conversion %u followed by a plain letter l, so the file holds "16777088l"; the
  // background entry has no letter, and both forms must be read.
  const std::string file = folder.Write("zefapp.ini", "[Scheme]\ntarget=" + Format("%ul", 16777088u) + "\n"
                                                      "background=15658734\nbad=red\n");
  EXPECT_EQ(ReadIniColour("Scheme", "target", 0, file), 16777088);
  EXPECT_EQ(ReadIniColour("Scheme", "background", 0, file), 15658734);
  EXPECT_EQ(ReadIniColour("Scheme", "bad", 7, file), 0);
  EXPECT_EQ(ReadIniColour("Scheme", "dipole", 489483, file), 489483);
}

}  // namespace
}  // namespace zefa
