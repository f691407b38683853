// The error-of-mean data file: reading, the statistics with hand values, and
// the results text.

#include "tools/calculators/mean_data_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/constants.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

// Each test gets its own temporary folder for the data files it writes.
class MeanDataFileTest : public ::testing::Test {
 protected:
  testing::TempFolder folder_;
};

// The line starting with a blank and an exclamation mark holds no leading number, so it must yield
// no point: three points remain.
constexpr const char* kFixture =
    "! X dX Y dY\n"
    "1 0.1 10 1\n"
    " ! not a comment, no numbers\n"
    "2 0.1 20 2\n"
    "3 0.1 10 1\n";

TEST_F(MeanDataFileTest, StatisticsOfTheFixtureByHand) {
  MeanDataFile file = ReadMeanDataFile(folder_.Write("fixture.txt", kFixture), kMeanColumnsXdXYdY);
  ASSERT_TRUE(file.Usable());
  EXPECT_EQ(file.points.size(), 3u);
  EXPECT_EQ(file.columns, 4);
  const MeanResults r = ComputeErrorOfMean(file.points);
  // Y is the weight: (10 x 1 + 20 x 2 + 10 x 3) / 40 = 2.
  EXPECT_NEAR(r[kMean], 2, 1e-12);
  // Weighted spread about the mean: sqrt((10 x 1 + 20 x 0 + 10 x 1) / 40) = sqrt(0.5).
  EXPECT_NEAR(r[kDeviation], 0.70711, 1e-5);
  EXPECT_NEAR(r[kMeanWeightSpread], 0.61237, 1e-5);
  // Propagated from both error columns. The X errors add 0.00375 to the square and the weight
  // errors 0.00125, and sqrt(0.005) = 0.070711.
  EXPECT_NEAR(r[kMeanError], 0.070711, 1e-6);
  EXPECT_NEAR(r[kDeviationWeightSpread], 0.5, 1e-9);
  // The same propagation for the deviation: 0.0025 from X and 0.00046875 from the weights, and the
  // root of their sum is 0.054487.
  EXPECT_NEAR(r[kDeviationError], 0.054487, 1e-6);
  // Drawn within the errors: the trial means scatter about the mean.
  EXPECT_NEAR(r[kMeanTrialMean], 2, 0.01);
  EXPECT_GT(r[kMeanTrialSigma], 0);
}

TEST_F(MeanDataFileTest, ExactDataGiveZeroInstrumentalErrors) {
  // The third column may be absent: the weight errors then count as 0, so the random trials have
  // nothing to vary and reproduce the mean itself.
  MeanDataFile file = ReadMeanDataFile(folder_.Write("exact.txt", "1 10\n2 20\n3 10\n"), kMeanColumnsXYdY);
  ASSERT_TRUE(file.Usable());
  EXPECT_EQ(file.columns, 2);
  const MeanResults r = ComputeErrorOfMean(file.points);
  for (int i : {kMeanError, kDeviationError, kMeanTrialSigma, kDeviationTrialSigma}) EXPECT_NEAR(r[i], 0, 1e-12) << i;
  EXPECT_DOUBLE_EQ(r[kMeanTrialMean], r[kMean]);
}

TEST_F(MeanDataFileTest, UnusableFilesAndLimits) {
  EXPECT_FALSE(ReadMeanDataFile(folder_.Path() + "/missing.txt", 0).opened);
  // Opened and Usable are separate answers: this file can be read, but without a weight column
  // there is nothing to compute from.
  const MeanDataFile oneColumn = ReadMeanDataFile(folder_.Write("one.txt", "1\n2\n3\n"), kMeanColumnsXYdY);
  EXPECT_TRUE(oneColumn.opened);
  EXPECT_FALSE(oneColumn.Usable());

  std::string many;
  for (int i = 1; i <= 600; ++i) many += std::to_string(i) + " 1\n";
  MeanDataFile file = ReadMeanDataFile(folder_.Write("many.txt", many), kMeanColumnsXYdY);
  ASSERT_EQ(file.points.size(), static_cast<std::size_t>(kMeanDataPointLimit));
  // Line i holds the value i, so this shows that the first lines are kept and those past the limit
  // dropped.
  EXPECT_EQ(file.points.back().value, kMeanDataPointLimit);

  MeanDataFile zeros = ReadMeanDataFile(folder_.Write("zeros.txt", "1 0\n2 0\n"), kMeanColumnsXYdY);
  // The weights add up to 0 and no mean exists. Every result is then the absent value, which the
  // report prints as three dashes instead of a number.
  const MeanResults r = ComputeErrorOfMean(zeros.points);
  for (double value : r) EXPECT_EQ(value, kAbsentValue);
  EXPECT_NE(ErrorOfMeanReport("zeros.txt", 2, 2, r).find("<X>\t---\n"), std::string::npos);
}

// A number that is not finite, or a weight or error below 0, refuses the file
// with its line and column; words still end a line's numbers.
TEST_F(MeanDataFileTest, ValuesOutOfRangeRefuseTheFileWithTheirLine) {
  struct Case {
    const char* line;
    int format;
    const char* column;
  };
  // Values such as 1e308 and 1e51 are finite and still refused, so the check also bounds the size;
  // 1e400 does not even fit a double.
  const Case cases[] = {{"2 inf 20 2", kMeanColumnsXdXYdY, "dX"}, {"nan 0.1 20 2", kMeanColumnsXdXYdY, "X"},
                        {"2 0.1 -20 2", kMeanColumnsXdXYdY, "Y"}, {"2 0.1 20 1e400", kMeanColumnsXdXYdY, "dY"},
                        {"2 -Infinity", kMeanColumnsXYdY, "Y"},    {"2 20 -1", kMeanColumnsXYdY, "dY"},
                        {"1e308 0.1 20 2", kMeanColumnsXdXYdY, "X"}, {"2 1e51 20 2", kMeanColumnsXdXYdY, "dX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line is the third one because the heading counts as a line too, so the message
    // matches what an editor shows.
    const std::string path = folder_.Write("bad.txt", std::string("! X dX Y dY\n1 0.1 10 1\n") + c.line + "\n");
    const MeanDataFile file = ReadMeanDataFile(path, c.format);
    EXPECT_TRUE(file.opened);
    EXPECT_FALSE(file.Usable());
    EXPECT_EQ(file.fault, path + ", line 3: the " + c.column + " is missing or out of range.");
  }
  // A word where dY could stand ends the numbers without a fault, unlike a number that is out of
  // range.
  const MeanDataFile worded = ReadMeanDataFile(folder_.Write("words.txt", "1 10 one\n2 20 two\n"), kMeanColumnsXYdY);
  EXPECT_EQ(worded.fault, "");
  EXPECT_EQ(worded.points.size(), 2u);

  // The harness's variants and the ends of the data's range: what is taken gives a report without nan or inf.
  std::vector<std::string> variants = testing::MutatedInputs(kFixture, 24);
  // Extremes of size and zero weights. Even the fourth power of 1e50 is 1e200, which still fits a
  // double.
  for (const char* line : {"1e50 1e50 1e50 1e50", "-1e50 0 1e-300 0", "1e-300 0 1e-300 1e50", "5 0 0 0"})
    variants.push_back(std::string(kFixture) + line + "\n" + line + "\n");
  for (const std::string& variant : variants) {
    MeanDataFile file = ReadMeanDataFile(folder_.Write("m.txt", variant), kMeanColumnsXdXYdY);
    // Checked before the Usable test, so a refused file may not hold bad points either. A finite
    // sum of non-negative errors and weights proves each term finite.
    for (const MeanPoint& p : file.points)
      EXPECT_TRUE(std::isfinite(p.value) && p.valueError >= 0 && p.weight >= 0 && p.weightError >= 0 &&
                  std::isfinite(p.valueError + p.weight + p.weightError))
          << variant;
    if (!file.Usable()) continue;
    // The name passed here must not contain "nan" or "inf", or the searches below would match it
    // instead of a number.
    const std::string report = ErrorOfMeanReport("m.txt", static_cast<int>(file.points.size()), file.columns,
                                                 ComputeErrorOfMean(file.points));
    EXPECT_EQ(report.find("nan"), std::string::npos) << variant << report;
    EXPECT_EQ(report.find("inf"), std::string::npos) << variant << report;
  }
}

TEST_F(MeanDataFileTest, ResultsText) {
  MeanResults r;
  // Each entry shows its own index: Sig(X) prints 4.5 and is entry 4, though it stands second in
  // the report. A swapped label or reordered enum therefore changes the text.
  for (int i = 0; i < kMeanResultCount; ++i) r[i] = i + 0.5;
  EXPECT_EQ(ErrorOfMeanReport("/home/user/data/points.txt", 3, 4, r),
            "Original file:\n/home/user/data/points.txt\nN_row=3  N_column=4\n\n"
            "<X>\t5.0000e-01\n"
            "Sig(X)\t4.5000e+00\n"
            "d[<X>]stat\t1.5000e+00\n"
            "d[<X>]instr\t2.5000e+00\n"
            "d[<X>]ins_MC\t3.5000e+00\n"
            "d[Sig(X)]stat\t5.5000e+00\n"
            "d[Sig(X)]instr\t6.5000e+00\n"
            "d[Sig(X)]ins_MC\t7.5000e+00\n"
            "<X>_MC\t8.5000e+00\n"
            "Sig_MC\t9.5000e+00\n");
}

}  // namespace
}  // namespace zefa
