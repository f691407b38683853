/*
 * Checks that saving a spectrum is all or nothing, for float text, matrix text and binary rows.
 * Each writer is wrapped as a function from a path to success, so one test can run them all under
 * every trouble in testing::SaveTroubles. A trouble lasts as long as its SaveTrouble object, which
 * is why the saves sit in an inner scope and the checks come after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "testing/save_troubles.h"
#include "tools/spectra/spectrum_writer.h"
#include "tools/spectra/tests/spectrum_test_support.h"

namespace zefa {
namespace {

using testing::TempFolder;

// Saves a 10 x 10 spectrum to the path; true when the save reports success.
using SpectrumSave = std::function<bool(const std::string& path)>;

const std::vector<float> kCounts(100, 7.0f);

// The text without the time of writing ("*** Dec 14 00:10:05 2026"), which two saves a second
// apart differ in.
std::string WithoutWritingTime(const std::string& text) {
  // The match stops before the line break, so the line count stays and the rest is compared in
  // full.
  return std::regex_replace(text, std::regex(R"(\*\*\* [^\n]*)"), "***");
}

bool SaveFloatText(const std::string& path) {
  G_spectre s(2, 4, kFloatValues);
  s.SetFileName(path);
  return WriteAscii2DFloat(true, s, kCounts, testing::RunHeaderFor(s, 10, 10), nullptr) == kSpectrumTextOk;
}

bool SaveMatrix(const std::string& path) {
  return WriteMatrixSpectrum(path, 0, std::vector<double>(100, 3.0), 10, 10, 0, 1, false) == kSpectrumTextOk;
}

bool SaveBinaryRows(const std::string& path) {
  G_spectre s(2, 1, kFloatValues);
  s.SetFileName(path);
  if (CreateBinarySpectrum(s) < 0) return false;
  int position = 0;
  bool written = true;
  // The write stands left of && so that it runs for every row, even after a failure, while one
  // failed row keeps the result false.
  for (int row = 0; row < 10; ++row)
    written = WriteBinaryRowFromFloat(s, std::span(kCounts).subspan(static_cast<std::size_t>(row) * 10, 10), position) >= 0 &&
              written;
  // Close comes first so that the file is closed even when a row failed, and its own result counts
  // towards success.
  return s.Close() && written;
}

TEST(SpectrumSave, TroubleKeepsTheOldFileAndLeavesNoTemporary) {
  struct Case {
    const char* what;
    SpectrumSave save;
  };
  const Case cases[] = {{"float text", SaveFloatText}, {"matrix text", SaveMatrix}, {"binary rows", SaveBinaryRows}};
  for (const Case& c : cases) {
    TempFolder fresh;
    ASSERT_TRUE(c.save(fresh / "s.spe")) << c.what;
    const std::string complete = WithoutWritingTime(fresh.Read("s.spe"));
    for (const std::string& trouble : testing::SaveTroubles()) {
      testing::RecordedUser user;
      TempFolder folder;
      const std::string path = folder.Write("s.spe", "old");
      bool saved;
      {
        testing::SaveTrouble during(trouble, folder.Path());
        saved = c.save(path);
      }
      EXPECT_FALSE(saved) << c.what << ", " << trouble;
      EXPECT_EQ(folder.Read("s.spe"), "old") << c.what << ", " << trouble;
      EXPECT_EQ(folder.Listing(), "s.spe;") << c.what << ", " << trouble;
      // A failed save must not block the next one: the same path now has to give the content of an
      // undisturbed save.
      ASSERT_TRUE(c.save(path)) << c.what << ", " << trouble;
      EXPECT_EQ(WithoutWritingTime(folder.Read("s.spe")), complete) << c.what << ", " << trouble;
    }
  }
}

TEST(SpectrumSave, AFailedWriteNamesTheFileAndTheReason) {
  testing::RecordedUser user;
  TempFolder folder;
  const std::string text = folder / "s.spe", binary = folder / "s.2d";
  {
    testing::SaveTrouble during("full disk", folder.Path());
    EXPECT_FALSE(SaveFloatText(text));
    EXPECT_FALSE(SaveBinaryRows(binary));
  }
  ASSERT_GE(user->Messages().size(), 2u);
  // The same full disk shows up at different steps: the text save reports an opening error, the
  // binary rows a writing error. The messages stand in the order of the two saves.
  EXPECT_EQ(user->Messages()[0].text, "Opening error!\n" + text + ": File too large");
  EXPECT_EQ(user->Messages()[1].text, "Writing error!\n" + binary + ": File too large");
}

}  // namespace
}  // namespace zefa
