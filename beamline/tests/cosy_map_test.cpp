/*
 * Checks the reading of COSY maps at three levels: the exponent code that ends a line, a whole
 * text held in memory, and a file reloaded into an optical block. The reader takes the text and a
 * name, which it puts in its faults. Reload tests need a real file, so their fixture points the
 * global gWorkDir at a scratch folder while a test runs. A faulty map must leave the block
 * unchanged.
 */
#include "beamline/cosy_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "beamline/optical_block.h"
#include "beamline/tests/line_fixture.h"
#include "settings/program_paths.h"
#include "testing/mutated_inputs.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

using testing::LineTest;

TEST(CosyExponent, CodesAndTheirOrders) {
  // A result of zero or more is the order, the sum of the digits, and the list names each variable
  // once per power. In 000102000 the digits 1 and 2 stand at positions 3 and 5, counted from 0, so
  // the order is 3 and the list {3, 5, 5}. Negative results tell refusals apart, such as -2 for a
  // 6 or a dash.
  const struct {
    const char* line;
    int result;
    std::vector<int> indices;
  } cases[] = {
      {" 1.0 2.0 3.0 4.0 5.0 100000", 1, {0}},
      {" 1.0 2.0 3.0 4.0 5.0 110000  \r\n", 2, {0, 1}},
      {" 1.0 2.0 3.0 4.0 5.0\t300000", 3, {0, 0, 0}},
      {" 1 2 3 4 5 000102000", 3, {3, 5, 5}},
      {" 1 2 3 4 5 000000", 0, {}},
      {" 1 2 3 4 5 1000001", -5, {}},
      {" 1 2 3 4 5 10000", -3, {}},
      {" 1 2 3 4 5 160000", -2, {}},
      {"100000", -1, {}},
      {"", -1, {}},
      {" 1 2 3 4 5 1000000000", -4, {}},
      {"-------", -2, {}},
  };
  for (const auto& c : cases) {
    CosyIndices indices;
    EXPECT_EQ(ParseCosyExponent(c.line, indices), c.result) << c.line;
    for (std::size_t k = 0; k < c.indices.size(); ++k) EXPECT_EQ(indices[k], c.indices[k]) << c.line;
  }
  CosyIndices indices;
  // The full sum, 5 x 5 = 25, still comes back, so a caller must check the order before it reads
  // that many indices.
  EXPECT_EQ(ParseCosyExponent(" 1 555550", indices), 25);  // no write beyond the list
}

// Puts one dipole block in the base fixture's line. The cast is unchecked, so the kind given to
// Add must derive from BLOCK_Optic.
class CosyMapTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    block_ = static_cast<BLOCK_Optic*>(Add(kDipoleBlock));
  }
  BLOCK_Optic* block_ = nullptr;
};

// The first-order lines of a, y, b and l, which every map below needs beside its own.
constexpr const char* kOtherColumns =
    " 0 1 0 0 0 010000\n 0 0 1 0 0 001000\n 0 0 0 1 0 000100\n 0 0 0 0 1 000010\n";

std::string WithColumns(const std::string& lines) { return kOtherColumns + lines; }

// Seven lines carry coefficients; the heading and the dashes are passed over. Each line holds the
// x, a, y, b and l parts of one product of variables, so 110000 is the term in x times a.
constexpr const char* kMap =
    "     I  COEFFICIENT            ORDER EXPONENTS\n"
    "  0.5000000E+00 -0.2000000E+01  0.0000000E+00  0.0000000E+00  0.1000000E+01 100000\n"
    "  0.1000000E+01  0.3000000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00 010000\n"
    "  0.0000000E+00  0.0000000E+00  0.1000000E+01  0.0000000E+00  0.0000000E+00 001000\n"
    "  0.0000000E+00  0.0000000E+00  0.0000000E+00  0.1000000E+01  0.0000000E+00 000100\n"
    "  0.0000000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00  0.1000000E+01 000010\n"
    "  0.7000000E+00  0.1100000E+01  0.2000000E+00  0.0000000E+00  0.3000000E+00 110000\n"
    "  0.9000000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00  0.4000000E+00 300000\n"
    "  ------------------------------------------------------------------------------\n";

TEST(CosyMap, FillsEachOrderWhereItBelongs) {
  const CosyMap map = ReadCosyMap(kMap, "map.txt");
  ASSERT_EQ(map.result, kCosyRead) << map.fault;
  EXPECT_EQ(map.lines, 7);
  EXPECT_EQ(map.first.UnitFlag(), kUnitCm);
  const double columnX[] = {0.5, -2.0, 0, 0, 1.0};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(map.first(s, kX), columnX[s]);
  EXPECT_EQ(map.first(kX, kA), 1.0);
  EXPECT_EQ(map.first(kDelta, kDelta), 1.0);  // no delta line: the unit column
  const double rowAColumnX[] = {0.7, 1.1, 0.2, 0, 0.3};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(map.second[s](kA, kX), rowAColumnX[s]) << s;
  EXPECT_EQ(map.second[kX].UnitFlag(), kUnitCm);
  EXPECT_EQ(map.nonZeroSecond, 4);
  // Of the five numbers in the 300000 line just 0.9 and 0.4 become terms, as zeros are left out.
  // The assertion also guards the use of begin() below.
  ASSERT_EQ(map.higher.GetCount(), 2);
  const HighOrderElement& first = *map.higher.begin();
  EXPECT_EQ(first.order, 3);
  EXPECT_EQ(first.output, kX);
  EXPECT_EQ(first.factors[0] + first.factors[1] + first.factors[2], 0);
  EXPECT_EQ(first.unit, kUnitCm);
  EXPECT_EQ(first.coefficient, 0.9);
  EXPECT_EQ(map.nonZeroHigher, 2);
}

// A map is refused whole, naming the file and what is wrong; its coefficients
// are bounded in the mm and mrad the document keeps them in, so x|a (mm/mrad,
// ten times its cm value) ends at 1e19 in the map, x|x at 1e20.
TEST(CosyMap, MapsWithAFaultAreRefused) {
  const std::string range = ": a map coefficient is not a finite number from -1e+20 to 1e+20 in mm and mrad.";
  const struct {
    std::string map;
    CosyResult result;
    std::string fault;
  } cases[] = {
      {"nothing here\n 1 2 3 4 5 000000\n", kCosyNoLines, "m.txt: no line of a map."},
      {WithColumns(" 0.5 0.25 100000\n"), kCosyNumberMissing, "m.txt, line 5: a used line lacks one of its five numbers."},
      {WithColumns(" 1 0 0 0 0 100000\n 1 x 0 0 0 200000\n"), kCosyNumberMissing,
       "m.txt, line 6: a used line lacks one of its five numbers."},
      {" 1 0 0 0 0 100000\n", kCosyFirstOrderMissing, "m.txt: the first-order line of a is missing."},
      {" 1 0 0 0 0 100000\n 0 1 0 0 0 010000\n 0 0 1 0 0 001000\n 0 0 0 1 0 000100\n 0 0 0 0 1 000001\n",
       kCosyFirstOrderMissing, "m.txt: the first-order line of l is missing."},
      {WithColumns(" 1e308 0 0 0 0 100000\n"), kCosyCoefficientRefused, "m.txt, line 5" + range},
      {"header 1e308\n" + WithColumns(" 1 0 0 0 -1.000001e20 100000\n"), kCosyCoefficientRefused,
       "m.txt, line 6" + range},
      {WithColumns(" 1 inf 0 0 0 100000\n"), kCosyCoefficientRefused, "m.txt, line 5" + range},
      {WithColumns(" 1 0 0 0 0 100000\n 0 0 nan 0 0 002000\n"), kCosyCoefficientRefused, "m.txt, line 6" + range},
      {WithColumns(" 1 0 0 0 1e400 100000\n"), kCosyCoefficientRefused, "m.txt, line 5" + range},
      {WithColumns(" 1 0 0 0 0 100000\n 0 0 0 0 1.000001e19 010000\n"), kCosyCoefficientRefused,
       "m.txt, line 6" + range},
      {WithColumns(" 1 0 0 0 0 100000\n 0 0 0 -1e23 0 050000\n"), kCosyCoefficientRefused, "m.txt, line 6" + range},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    const CosyMap map = ReadCosyMap(c.map, "m.txt");
    EXPECT_EQ(map.result, c.result);
    EXPECT_EQ(map.fault, c.fault);
  }
  // High-order terms up to the most a document holds: 2000 lines of five are taken, one more line is refused.
  std::string terms = WithColumns(" 1 0 0 0 0 100000\n");
  for (int i = 0; i < 2000; ++i) terms += " 1 1 1 1 1 300000\n";
  const CosyMap most = ReadCosyMap(terms, "m.txt");
  EXPECT_EQ(most.result, kCosyRead);
  EXPECT_EQ(most.nonZeroHigher, 10000);
  const CosyMap many = ReadCosyMap(terms + " 1 1 1 1 1 300000\n", "m.txt");
  EXPECT_EQ(many.result, kCosyTooManyTerms);
  EXPECT_EQ(many.fault, "m.txt, line 2006: more than 10000 high-order terms, the most a document holds.");
  // The ends of the range are taken.
  const CosyMap ends = ReadCosyMap(" 1e20 1e18 0 0 -1e20 100000\n 0 0 0 0 1e19 010000\n 0 0 1 0 0 001000\n"
                                   " 0 0 0 1 0 000100\n 0 0 0 0 1 000010\n 1e19 0 0 0 0 000001\n",
                                   "m.txt");
  ASSERT_EQ(ends.result, kCosyRead) << ends.fault;
  // x|x is the same number in cm and in mm, so it may reach 1e20 itself; l|a and x|delta grow
  // tenfold in mm and stop at 1e19.
  EXPECT_EQ(ends.first(kX, kX), 1e20);
  EXPECT_EQ(ends.first(kL, kA), 1e19);
  EXPECT_EQ(ends.first(kX, kDelta), 1e19);
}

// Reloads maps named relative to the folder "files" under gWorkDir. That global outlives a test,
// so SetUp saves it and TearDown puts it back.
class LinkedMapTest : public CosyMapTest {
 protected:
  void SetUp() override {
    CosyMapTest::SetUp();
    saved_ = gWorkDir;
    folder_ = testing::RunFolder() / "cosy";
    std::filesystem::create_directories(folder_ / "files");
    gWorkDir = folder_.string();
  }
  void TearDown() override {
    gWorkDir = saved_;
    std::filesystem::remove_all(folder_);
    CosyMapTest::TearDown();
  }
  // Returns the number of map lines used, or a result code on failure. The temporary stream closes
  // at the end of its statement, so the text is written out before the block reads it.
  int Reload(const std::string& text, std::string* fault = nullptr) {
    std::ofstream(folder_ / "files" / "map.txt") << text;
    block_->SetMatrixFileName("map.txt");
    return ReloadLinkedMap(*block_, fault);
  }
  std::filesystem::path folder_;
  std::string saved_;
};

TEST_F(LinkedMapTest, ResultCodesAndOrderFlags) {
  block_->SetMatrixFileName("absent.txt");
  EXPECT_EQ(ReloadLinkedMap(*block_), kCosyNoFile);

  EXPECT_EQ(Reload(WithColumns(" 1 0 0 0 0 100000\n")), 5);
  EXPECT_FALSE(block_->HasSecondOrder());
  EXPECT_FALSE(block_->HasThirdOrder());
  EXPECT_EQ(block_->OwnMatrix()(kX, kX), 1);

  EXPECT_EQ(Reload(WithColumns(" 2 0 0 0 0 100000\n 1 0 0 0 0 200000\n")), 6);
  EXPECT_TRUE(block_->HasSecondOrder());
  EXPECT_FALSE(block_->HasThirdOrder());
  EXPECT_EQ(block_->OwnMatrix()(kX, kX), 2);

  // The fourth-order line counts among the six lines but sets no flag, and the second-order flag
  // of the reload before is cleared. The third-order flag comes on below, where a second-order
  // line stands beside the same term.
  EXPECT_EQ(Reload(WithColumns(" 1 0 0 0 0 100000\n 1 0 0 0 0 040000\n")), 6);
  EXPECT_FALSE(block_->HasSecondOrder());
  EXPECT_FALSE(block_->HasThirdOrder());

  EXPECT_EQ(Reload(WithColumns(" 1 0 0 0 0 100000\n 1 0 0 0 0 002000\n 1 0 0 0 0 040000\n")), 7);
  EXPECT_TRUE(block_->HasSecondOrder());
  EXPECT_TRUE(block_->HasThirdOrder());
  // Folders of names written on Windows.
  std::filesystem::create_directories(folder_ / "files" / "maps");
  std::ofstream(folder_ / "files" / "maps" / "m.txt") << WithColumns(" 3 0 0 0 0 100000\n");
  block_->SetMatrixFileName("maps\\m.txt");
  EXPECT_EQ(ReloadLinkedMap(*block_), 5);
  EXPECT_EQ(block_->OwnMatrix()(kX, kX), 3);
}

// Whatever refuses a map, the block keeps its matrices, terms and order flags.
TEST_F(LinkedMapTest, AFailedReloadLeavesTheBlockAsItWas) {
  ASSERT_EQ(Reload(WithColumns(" 2 0.5 0 0 0 100000\n 1 0 0 0 0 200000\n 1 0 0 0 0 040000\n")), 7);
  // The file gives 0 for this element, so the 4 would be lost if a failed reload rebuilt the
  // matrix from any map text.
  block_->OwnMatrix()(kY, kB) = 4;
  const OPTICAL_MATRIX first = block_->OwnMatrix();
  const SecondOrderMap second = block_->OwnSecondOrder();
  const std::string path = (folder_ / "files" / "map.txt").string();
  // The third map fails after a complete first order, and the fourth gives x|x = 3 before a is
  // found missing. Either would show in the block if coefficients were stored before the whole
  // text was accepted.
  const struct {
    std::string map;
    int result;
    std::string fault;
  } cases[] = {
      {"nothing here\n", kCosyNoLines, path + ": no line of a map."},
      {WithColumns(" 1 2 100000\n"), kCosyNumberMissing, path + ", line 5: a used line lacks one of its five numbers."},
      {WithColumns(" 1 0 0 0 0 100000\n 1e308 0 0 0 0 200000\n"), kCosyCoefficientRefused,
       path + ", line 6: a map coefficient is not a finite number from -1e+20 to 1e+20 in mm and mrad."},
      {" 3 0 0 0 0 100000\n", kCosyFirstOrderMissing, path + ": the first-order line of a is missing."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    std::string fault;
    EXPECT_EQ(Reload(c.map, &fault), c.result);
    EXPECT_EQ(fault, c.fault);
    for (int i = 0; i < kPhaseSpaceSize; ++i)
      for (int j = 0; j < kPhaseSpaceSize; ++j) {
        EXPECT_EQ(block_->OwnMatrix()(i, j), first(i, j));
        for (int k = 0; k < kPhaseSpaceSize; ++k) EXPECT_EQ(block_->OwnSecondOrder()[k](i, j), second[k](i, j));
      }
    EXPECT_EQ(block_->OwnMatrix().UnitFlag(), kUnitCm);
    EXPECT_TRUE(block_->HasSecondOrder());
    EXPECT_TRUE(block_->HasThirdOrder());
    ASSERT_EQ(block_->HighOrderTerms().GetCount(), 1);
    EXPECT_EQ(block_->HighOrderTerms().begin()->coefficient, 1);
  }
}

TEST_F(CosyMapTest, SurvivesMutatedMaps) {
  for (const std::string& text : testing::MutatedInputs(kMap, 1000)) {
    const CosyMap map = ReadCosyMap(text, "m.txt");
    // A fault text and a successful read exclude each other, so a caller may test either one.
    EXPECT_EQ(map.result == kCosyRead, map.fault.empty());
    if (map.result != kCosyRead) continue;
    EXPECT_LE(map.lines, 14);
    OPTICAL_MATRIX target;
    PutCosyMap(map, *block_, target, 1);
  }
}

}  // namespace
}  // namespace zefa
