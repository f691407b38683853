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

TEST(CosyExponent, CodesAndTheirOrders) {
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
  EXPECT_EQ(ParseCosyExponent(" 1 555550", indices), 25);  // no write beyond the list
}

class CosyMapTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    block_ = static_cast<BLOCK_Optic*>(Add(kDipoleBlock));
  }
  BLOCK_Optic* block_ = nullptr;
};

constexpr const char* kMap =
    "     I  COEFFICIENT            ORDER EXPONENTS\n"
    "  0.5000000E+00 -0.2000000E+01  0.0000000E+00  0.0000000E+00  0.1000000E+01 100000\n"
    "  0.1000000E+01  0.3000000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00 010000\n"
    "  0.7000000E+00  0.1100000E+01  0.2000000E+00  0.0000000E+00  0.3000000E+00 110000\n"
    "  0.9000000E+00  0.0000000E+00  0.0000000E+00  0.0000000E+00  0.4000000E+00 300000\n"
    "  ------------------------------------------------------------------------------\n";

TEST_F(CosyMapTest, FillsEachOrderWhereItBelongs) {
  OPTICAL_MATRIX target;
  CosyCounters counters;
  EXPECT_EQ(ReadCosyMap(kMap, *block_, target, 0, counters), 1);
  EXPECT_EQ(counters.lines, 4);
  EXPECT_EQ(target.UnitFlag(), kUnitCm);
  const double columnX[] = {0.5, -2.0, 0, 0, 1.0};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(target(s, kX), columnX[s]);
  EXPECT_EQ(target(kX, kA), 1.0);
  EXPECT_EQ(target(kDelta, kDelta), 1.0);
  const double rowAColumnX[] = {0.7, 1.1, 0.2, 0, 0.3};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(block_->OwnSecondOrder()[s](kA, kX), rowAColumnX[s]) << s;
  EXPECT_EQ(counters.second, 4);
  ASSERT_EQ(block_->HighOrderTerms().GetCount(), 2);
  const HighOrderElement& first = *block_->HighOrderTerms().begin();
  EXPECT_EQ(first.order, 3);
  EXPECT_EQ(first.output, kX);
  EXPECT_EQ(first.factors[0] + first.factors[1] + first.factors[2], 0);
  EXPECT_EQ(first.unit, kUnitCm);
  EXPECT_EQ(first.coefficient, 0.9);
  EXPECT_EQ(counters.higher, 2);
}

TEST_F(CosyMapTest, MissingNumbersAreStoredAsZero) {
  OPTICAL_MATRIX target;
  CosyCounters counters;
  EXPECT_EQ(ReadCosyMap("  0.5 0.25 001000\n", *block_, target, 0, counters), -3);
  EXPECT_EQ(target(kX, kY), 0.5);
  EXPECT_EQ(target(kA, kY), 0.25);
  EXPECT_EQ(target(kY, kY), 0);
}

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
  int Reload(const std::string& text) {
    std::ofstream(folder_ / "files" / "map.txt") << text;
    block_->SetMatrixFileName("map.txt");
    return ReloadLinkedMap(*block_);
  }
  std::filesystem::path folder_;
  std::string saved_;
};

TEST_F(LinkedMapTest, ResultCodesAndOrderFlags) {
  block_->SetMatrixFileName("absent.txt");
  EXPECT_EQ(ReloadLinkedMap(*block_), -1);
  EXPECT_EQ(Reload("nothing here\n"), -2);
  EXPECT_EQ(Reload(" 1 2 100000\n"), -3);

  EXPECT_EQ(Reload(" 1 0 0 0 0 100000\n"), 1);
  EXPECT_FALSE(block_->HasSecondOrder());
  EXPECT_FALSE(block_->HasThirdOrder());
  EXPECT_EQ(block_->OwnMatrix()(kX, kX), 1);

  EXPECT_EQ(Reload(" 2 0 0 0 0 100000\n 1 0 0 0 0 200000\n"), 2);
  EXPECT_TRUE(block_->HasSecondOrder());
  EXPECT_FALSE(block_->HasThirdOrder());
  EXPECT_EQ(block_->OwnMatrix()(kX, kX), 2);

  EXPECT_EQ(Reload(" 1 0 0 0 0 100000\n 1 0 0 0 0 040000\n"), 2);
  EXPECT_FALSE(block_->HasSecondOrder());
  EXPECT_FALSE(block_->HasThirdOrder());

  EXPECT_EQ(Reload(" 1 0 0 0 0 002000\n 1 0 0 0 0 040000\n"), 2);
  EXPECT_TRUE(block_->HasSecondOrder());
  EXPECT_TRUE(block_->HasThirdOrder());
  // Folders of names written on Windows.
  std::filesystem::create_directories(folder_ / "files" / "maps");
  std::ofstream(folder_ / "files" / "maps" / "m.txt") << " 3 0 0 0 0 100000\n";
  block_->SetMatrixFileName("maps\\m.txt");
  EXPECT_EQ(ReloadLinkedMap(*block_), 1);
  EXPECT_EQ(block_->OwnMatrix()(kX, kX), 3);
}

// A coefficient that is not a finite number within the range of map
// coefficients refuses the whole map, naming the file and the line; the block
// keeps its matrices and order flags.
TEST_F(LinkedMapTest, CoefficientOutOfRangeIsRefusedAndTheBlockKeepsItsMatrices) {
  ASSERT_EQ(Reload(" 2 0 0 0 0 100000\n 1 0 0 0 0 200000\n 1 0 0 0 0 040000\n"), 3);
  const std::string path = (folder_ / "files" / "map.txt").string();
  const struct {
    const char* map;
    int line;
  } cases[] = {
      {" 1e308 0 0 0 0 100000\n", 1},
      {"header 1e308\n 1 0 0 0 0 100000\n 0 1 0 0 -1.000001e12 010000\n", 3},
      {" 1 0 0 0 0 100000\n 1 inf 0 0 0 200000\n", 2},
      {" 1 0 0 0 0 100000\n 0 0 0 0 0 200000\n 0 0 nan 0 0 002000\n", 3},
      {" 1 0 0 0 1e400 100000\n", 1},
      {" 1 0 0 0 0 100000\n 0 0 0 -1e13 0 500000\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    std::ofstream(folder_ / "files" / "map.txt") << c.map;
    std::string fault;
    EXPECT_EQ(ReloadLinkedMap(*block_, &fault), kCosyCoefficientRefused);
    EXPECT_EQ(fault, path + ", line " + std::to_string(c.line) +
                         ": a map coefficient is not a finite number from -1e+12 to 1e+12.");
    EXPECT_EQ(block_->OwnMatrix()(kX, kX), 2);
    EXPECT_EQ(block_->OwnMatrix().UnitFlag(), kUnitCm);
    EXPECT_EQ(block_->OwnSecondOrder()[kX](kX, kX), 1);
    EXPECT_TRUE(block_->HasSecondOrder());
    EXPECT_TRUE(block_->HasThirdOrder());
    EXPECT_EQ(block_->HighOrderTerms().GetCount(), 1);
  }
  // The ends of the range are taken.
  EXPECT_EQ(Reload(" 1e12 -1e12 0 0 0 100000\n"), 1);
  EXPECT_EQ(block_->OwnMatrix()(kX, kX), 1e12);
  EXPECT_EQ(block_->OwnMatrix()(kA, kX), -1e12);
  EXPECT_EQ(CosyMapFault(" 1e12 -1e12 0 0 0 100000\n", path), "");
}

TEST_F(CosyMapTest, SurvivesMutatedMaps) {
  for (const std::string& text : testing::MutatedInputs(kMap, 1000)) {
    OPTICAL_MATRIX target;
    CosyCounters counters;
    const int status = ReadCosyMap(text, *block_, target, 1, counters);
    EXPECT_TRUE(status == 1 || status == -3);
    EXPECT_LE(counters.lines, 8);
  }
}

}  // namespace
}  // namespace zefa
