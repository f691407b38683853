// The parameters of the excitation-energy fit and their ".fitset" file: the
// text against a golden file, a round trip, and the reading defaults.

#include "app/aa_fit_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

AAFitFile DefaultFitFile() {
  AAFitFile file;
  file.weights = DataFitSettings().weights;
  file.lineValue = 11;
  file.levmar = {kDefaultLevmarOptions, 1000, 1, 4};
  return file;
}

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
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(a.levmar.opts[k], b.levmar.opts[k]);
}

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

TEST(AAFitSettingsTest, TextMatchesTheGoldenFile) {
  EXPECT_EQ(AAFitFileText(DefaultFitFile()), testing::ReadSourceFile("app/tests/data/default.fitset"));
}

TEST(AAFitSettingsTest, SavedFileReadsBackTheSameValues) {
  AAFitFile file = DefaultFitFile();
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
  ExpectSameFile(ReadAAFitFile(path, DefaultFitFile()), file);
}

TEST(AAFitSettingsTest, MissingKeysTakeTheReadingDefaults) {
  const testing::TempFolder folder;
  const std::string path = folder.Path() + "/bounds.fitset";
  WriteText(path, "[E_bound]\nEbound01=11\nEbound11=25\n");
  AAFitFile memory = DefaultFitFile();
  memory.fit.sigmaUse = {0, 0, 0};
  memory.fit.aaFactorUse = 1;
  memory.fit.timeCoefBoundUse = 0;
  memory.fit.sigmaBounds[0] = 3;
  memory.weights = {3, 3, 3, 3};
  const AAFitFile read = ReadAAFitFile(path, memory);
  EXPECT_EQ(read.fit.energyBounds[1], 11);
  EXPECT_EQ(read.fit.energyBounds[4], 25);
  EXPECT_EQ(read.fit.energyBounds[0], 0);
  EXPECT_EQ(read.fit.sigmaBounds[0], 3);  // bounds keep the values in memory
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
