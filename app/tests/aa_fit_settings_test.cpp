// The parameters of the excitation-energy fit and their ".fitset" file: the
// text against a golden file, a round trip, and the reading defaults.

#include "app/aa_fit_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/system/file_text.h"
#include "settings/checked_ini.h"
#include "testing/mutated_inputs.h"
#include "testing/refused_files.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

// These checks push an AAFitFile through AAFitFileText to text, put the text in a temporary folder
// and load it with ReadAAFitFile. The reader takes a second AAFitFile holding the values in
// memory, which supplies the bounds a file leaves out, and an optional string that receives the
// reason for a refusal. DefaultFitFile is the common starting point: it is compared with stored
// text, edited field by field, or damaged in its text form. ExpectSameFile then compares what was
// read with what was written, without tolerance.
AAFitFile DefaultFitFile() {
  AAFitFile file;
  file.weights = DataFitSettings().weights;
  file.lineValue = 11;
  // The 1000 is the iteration limit, which appears as Niter=1000 in the text and is the string the
  // refusal cases search for.
  file.levmar = {kDefaultLevmarOptions, 1000, 1, 4};
  return file;
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller reads it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

void ExpectSameFile(const AAFitFile& a, const AAFitFile& b) {
  EXPECT_TRUE(a.fit == b.fit);
  EXPECT_EQ(a.weights, b.weights);
  EXPECT_EQ(a.divide, b.divide);
  EXPECT_EQ(a.lastZ, b.lastZ);
  EXPECT_EQ(a.lineKind, b.lineKind);
  EXPECT_EQ(a.lineValue, b.lineValue);
  EXPECT_EQ(a.levmar.itmax, b.levmar.itmax);
  EXPECT_EQ(a.levmar.useBounds, b.levmar.useBounds);
  EXPECT_EQ(a.levmar.example, b.levmar.example);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(a.levmar.opts[k], b.levmar.opts[k]);
}

// Comparing addresses shows that the accessors return the stored fields themselves, so writing
// through them changes the settings. Parameters 0 to 2 are the energy coefficients and 3 to 5 the
// sigma ones; a bounds array holds three lower limits, then three upper ones. Upper(2) is
// therefore energyBounds[2 + 3], and Lower(4) is sigmaBounds[4 - 3].
TEST(AAFitSettingsTest, ParametersAddressTheirFields) {
  AAFitSettings s;
  EXPECT_EQ(&s.Lower(1), &s.energyBounds[1]);
  EXPECT_EQ(&s.Upper(2), &s.energyBounds[5]);
  EXPECT_EQ(&s.Lower(4), &s.sigmaBounds[1]);
  EXPECT_EQ(&s.Upper(5), &s.sigmaBounds[5]);
  EXPECT_EQ(&s.Upper(kAAFactorParameter), &s.aaFactorBounds[1]);
  EXPECT_EQ(&s.Lower(kTimeCoefParameter), &s.timeCoefBounds[0]);
  EXPECT_EQ(&s.Use(3), &s.sigmaUse[0]);
  EXPECT_EQ(&s.BoundUse(kTimeCoefParameter), &s.timeCoefBoundUse);
}

// The whole text is compared, so a change of key order, spacing or number format also needs a new
// data file.
TEST(AAFitSettingsTest, TextMatchesTheGoldenFile) {
  EXPECT_EQ(AAFitFileText(DefaultFitFile()), testing::ReadSourceFile("app/tests/data/default.fitset"));
}

TEST(AAFitSettingsTest, SavedFileReadsBackTheSameValues) {
  AAFitFile file = DefaultFitFile();
  // The pairs are 1.25 to 14, 11 to 29.5 and -1.5 to 1.75. A lower limit must not exceed its upper
  // one here, because the reader refuses such a file.
  file.fit.energyBounds = {1.25, 11, -1.5, 14, 29.5, 1.75};
  file.fit.sigmaBounds = {0.5, 5, -1, 9, 19, 2.5};
  file.fit.energyUse = {1, 0, 1};
  file.fit.energyBoundUse = {0, 1, 0};
  file.fit.sigmaUse = {1, 1, 0};
  file.fit.sigmaBoundUse = {0, 0, 1};
  file.fit.aaFactorBounds = {0.75, 1.25};
  file.fit.aaFactorUse = 1, file.fit.aaFactorBoundUse = 0;
  file.fit.timeCoefBounds = {0.2, 8};
  file.fit.timeCoefUse = 1, file.fit.timeCoefBoundUse = 0;
  file.weights = {0.25, 1.5, 2, 0.125};
  file.divide = 0;
  file.lastZ = 12;
  file.lineKind = 2;
  file.lineValue = 20;
  file.levmar = {{2e-3, 1e-12, 1e-14, 1e-19, -1e-6}, 50, 0, 7};
  const testing::TempFolder folder;
  const std::string path = folder.Path() + "/AA.fitset";
  WriteText(path, AAFitFileText(file));
  // The reader gets the defaults as its memory, so a key that was not written would come back with
  // another value than the one set above. If the file is refused, value() throws and the test
  // fails.
  ExpectSameFile(ReadAAFitFile(path, DefaultFitFile()).value(), file);
}

// Values the dialogs take that the keys' formats would round or lose (tiny
// tolerances, long fractions, the largest iteration count) read back equal.
TEST(AAFitSettingsTest, TinyAndHugeAllowedValuesReadBackEqual) {
  AAFitFile file = DefaultFitFile();
  file.fit.energyBounds = {-1e300, 1e-300, 0.123456789, 1e300, 2.5e-7, 0.3333333333333333};
  file.fit.timeCoefBounds = {1e-9, 123456.7890123};
  file.weights = {1e-300, 1e300, 0, 0.1};
  // 4.9e-324 is the smallest positive double, so a short fixed format would turn it into zero.
  // 100000 iterations are still accepted, while 100001 is among the refused values below.
  file.levmar = {{1e-300, 4.9e-324, 1.234567e-17, 1e300, -1e-300}, 100000, 1, 4};
  const testing::TempFolder folder;
  const std::string path = folder.Write("AA.fitset", AAFitFileText(file));
  std::string fault;
  const std::optional<AAFitFile> read = ReadAAFitFile(path, DefaultFitFile(), &fault);
  ASSERT_TRUE(read) << fault;
  ExpectSameFile(*read, file);
}

// An unreadable file or a value no fit allows: refused with the file's name
// (and the line and key of the value); the fit stays as it was.
TEST(AAFitSettingsTest, UnreadableFilesAndValuesOutOfRangeAreRefused) {
  const testing::TempFolder folder;
  const std::string sound = AAFitFileText(DefaultFitFile());
  // The first occurrence of from is replaced by to; key is the one the fault must name. It can
  // differ from the edited key: a lower limit of 35 is reported at Ebound11, the upper limit it
  // contradicts.
  struct Case {
    const char* from;
    const char* to;
    const char* key;
  };
  const Case cases[] = {{"Ebound01=10", "Ebound01=nan", "Ebound01"},
                        {"Ebound01=10", "Ebound01=35", "Ebound11"},  // lower above upper
                        {"Niter=1000", "Niter=-5", "Niter"},
                        {"Niter=1000", "Niter=2147483647", "Niter"},
                        {"Niter=1000", "Niter=100001", "Niter"},
                        {"opt2=1.000e-15", "opt2=-1e-15", "opt2"},
                        {"LastZ=1", "LastZ=1000000000", "LastZ"},
                        {"Weight0=3", "Weight0=-1", "Weight0"},
                        {"opt1=1.000e-15", "opt1=inf", "opt1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = sound;
    const std::size_t at = text.find(c.from);
    // Stops when the default text no longer contains the searched string; otherwise the unchanged
    // file would be tested.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.from).size(), c.to);
    const std::string path = folder.Write("refused.fitset", text);
    std::string fault;
    EXPECT_FALSE(ReadAAFitFile(path, DefaultFitFile(), &fault));
    const std::size_t line = text.find(std::string(c.key) + "=");
    const int number = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(line), '\n')) + 1;
    // rfind with position 0 can match at the start alone, so the fault has to begin with the path
    // and line.
    EXPECT_EQ(fault.rfind(path + ", line " + std::to_string(number) + ": the ", 0), 0u) << fault;
    EXPECT_NE(fault.find(c.key), std::string::npos) << fault;
  }
  const testing::RefusedFiles refused;
  for (const std::string& path : refused.Paths(kMaxReadFileBytes)) {
    std::string fault;
    EXPECT_TRUE(testing::RefusesPromptly([&] { return !ReadAAFitFile(path, DefaultFitFile(), &fault); })) << path;
  }
}

// Mutated files: refused, or read as finite values in range that are written
// back to the same text.
TEST(AAFitSettingsTest, MutatedFilesAreRefusedOrReadBackStably) {
  const testing::TempFolder folder;
  const std::string sound = AAFitFileText(DefaultFitFile());
  int refused = 0;
  for (const std::string& variant : testing::MutatedInputs(sound, 24)) {
    const std::string path = folder.Write("mutated.fitset", variant);
    const std::optional<AAFitFile> read = ReadAAFitFile(path, DefaultFitFile());
    if (!read) {
      ++refused;
      continue;
    }
    // Stability is judged from the text written after the first reading, not from the variant,
    // which may lack keys or spell numbers differently.
    const std::string text = AAFitFileText(*read);
    EXPECT_EQ(NonFiniteKey(text), "") << variant;
    for (int parameter = 0; parameter < kAAFitParameterCount; ++parameter) {
      AAFitSettings fit = read->fit;
      EXPECT_LE(fit.Lower(parameter), fit.Upper(parameter)) << variant;
    }
    EXPECT_TRUE(kCountRange.Contains(read->levmar.itmax)) << variant;
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(kLevmarOptionRanges[k].Contains(read->levmar.opts[k])) << variant;
    const std::optional<AAFitFile> again = ReadAAFitFile(folder.Write("again.fitset", text), DefaultFitFile());
    ASSERT_TRUE(again) << text;
    EXPECT_EQ(AAFitFileText(*again), text);
  }
  // Without a single refusal the loop would have shown nothing about how damaged files are turned
  // away.
  EXPECT_GT(refused, 0);
}

TEST(AAFitSettingsTest, MissingKeysTakeTheReadingDefaults) {
  const testing::TempFolder folder;
  const std::string path = folder.Path() + "/bounds.fitset";
  // The first digit of the key picks lower (0) or upper (1) and the second the coefficient, so
  // these two land in energyBounds[1] and energyBounds[1 + 3].
  WriteText(path, "[E_bound]\nEbound01=11\nEbound11=25\n");
  // The values in memory are set apart from the reading defaults, so the results show which source
  // was used: weights of 3 come back as 1 and 1000 iterations as 10, while the sigma limit of 3
  // survives.
  AAFitFile memory = DefaultFitFile();
  memory.fit.sigmaUse = {0, 0, 0};
  memory.fit.aaFactorUse = 1;
  memory.fit.timeCoefBoundUse = 0;
  memory.fit.sigmaBounds[0] = 3;
  memory.weights = {3, 3, 3, 3};
  const AAFitFile read = ReadAAFitFile(path, memory).value();
  EXPECT_EQ(read.fit.energyBounds[1], 11);
  EXPECT_EQ(read.fit.energyBounds[4], 25);
  EXPECT_EQ(read.fit.energyBounds[0], 0);
  EXPECT_EQ(read.fit.sigmaBounds[0], 3);  // bounds keep the values in memory
  // The flags do not share one default: energy switches on the middle coefficient alone, sigma all
  // three, and the factor and time parameters are off with their bounds on.
  const std::array<unsigned char, 3> middle = {0, 1, 0}, all = {1, 1, 1};
  EXPECT_EQ(read.fit.energyUse, middle);
  EXPECT_EQ(read.fit.energyBoundUse, middle);
  EXPECT_EQ(read.fit.sigmaUse, all);
  EXPECT_EQ(read.fit.sigmaBoundUse, all);
  EXPECT_EQ(read.fit.aaFactorUse, 0);
  EXPECT_EQ(read.fit.aaFactorBoundUse, 1);
  EXPECT_EQ(read.fit.timeCoefUse, 0);
  EXPECT_EQ(read.fit.timeCoefBoundUse, 1);
  EXPECT_EQ(read.weights, (std::array<double, 4>{1, 1, 1, 1}));
  EXPECT_EQ(read.divide, 1);
  EXPECT_EQ(read.lastZ, 1);
  EXPECT_EQ(read.lineKind, 0);
  EXPECT_EQ(read.lineValue, 1);
  EXPECT_EQ(read.levmar.itmax, 10);
  EXPECT_EQ(read.levmar.example, 4);
  EXPECT_DOUBLE_EQ(read.levmar.opts[3], 1e-20);
}

}  // namespace
}  // namespace zefa
