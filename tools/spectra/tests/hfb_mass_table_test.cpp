// The outside HFB mass table: which lines are data rows, the odd nuclei formed
// from their even-even neighbours, and the mass-excess file.

#include "tools/spectra/hfb_mass_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "foundation/constants.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

class HfbMassTableTest : public ::testing::Test {
 protected:
  testing::TempFolder folder_;
};

TEST_F(HfbMassTableTest, DataRowsCommentsAndSkippedLines) {
  const std::string path = folder_.Write("table.kmass",
                                 "! comment\n"
                                 "; comment\n"
                                 "82 126 -1636.43 0.0 0.0 free words\n"
                                 "82,124,-1622.0,0.1,0.2\n"
                                 "82 128 -1640.0 0.0\n"      // four values
                                 "82 130 -1650.0 0.0 abc\n"  // fifth is a word
                                 "0 2 -1 0 0\n"
                                 "201 300 -1 0 0\n"
                                 "50 -1 -1 0 0\r\n"
                                 "50 501 -1 0 0\n"
                                 "\n");
  HfbTableCounts counts;
  HfbTables tables;
  EXPECT_EQ(ReadHfbMassTable(path, counts, &tables), 2);
  EXPECT_EQ(counts.dataRows, 2);
  EXPECT_EQ(counts.comments, 2);
  EXPECT_EQ(counts.total, 11);
  EXPECT_FLOAT_EQ(tables.binding.Value(208, 82), -1636.43f);
  EXPECT_FLOAT_EQ(tables.neutronGap.Value(206, 82), 0.2f);
  EXPECT_FALSE(tables.binding.HasValue(210, 82));

  HfbTableCounts untouched{5, 6, 7};
  EXPECT_EQ(ReadHfbMassTable(folder_.Path() + "/missing.kmass", untouched, nullptr), -1);
  EXPECT_EQ(untouched.total, 7);
}

TEST_F(HfbMassTableTest, OddNucleiFromTheirEvenEvenNeighbours) {
  HfbTables t;
  const auto set = [](s_me_table& table, int A, int Z, double v) { table.SetEntry(A, Z, v, 0); };
  // Even-even: Z 50 at A 100 and 102, Z 52 at A 102 and 104 (BE, neutron gap, proton gap).
  for (const auto& [A, Z, be, pn, pp] : {std::tuple{100, 50, -1600.0, 0.6, 1.0}, std::tuple{102, 50, -1610.0, 0.8, 1.2},
                                         std::tuple{102, 52, -1620.0, 0.5, 1.4}, std::tuple{104, 52, -1630.0, 0.7, 1.6}}) {
    set(t.binding, A, Z, be);
    set(t.neutronGap, A, Z, pn);
    set(t.protonGap, A, Z, pp);
  }
  FillOddNuclei(t);
  struct Case {
    int A, Z;
    double binding, gap;
    const s_me_table& gaps;
  };
  const Case cases[] = {
      {101, 50, -1604.3, 0.7, t.neutronGap},  // odd N: mean binding plus the mean neutron gap
      {103, 52, -1624.4, 0.6, t.neutronGap},
      {101, 51, -1608.8, 1.2, t.protonGap},   // odd Z between the isotones (100, 50) and (102, 52)
      {103, 51, -1618.6, 1.4, t.protonGap},
      {102, 51, -1613.05, 1.3, t.protonGap},  // odd-odd between (101, 50) and (103, 52)
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(t.binding.Value(c.A, c.Z), c.binding, 1e-3) << c.A << " " << c.Z;
    EXPECT_NEAR(c.gaps.Value(c.A, c.Z), c.gap, 1e-6) << c.A << " " << c.Z;
  }
  EXPECT_NEAR(t.protonGap.Value(101, 50), 1.1, 1e-6);  // averaged along the odd-N pass

  HfbTables oneSided;
  set(oneSided.binding, 100, 50, -1600);
  set(oneSided.binding, 102, 50, -1610);
  set(oneSided.neutronGap, 100, 50, 0.6);
  set(oneSided.neutronGap, 102, 50, 0.8);
  set(oneSided.protonGap, 100, 50, 1.0);
  FillOddNuclei(oneSided);
  EXPECT_TRUE(oneSided.binding.HasValue(101, 50));
  EXPECT_FALSE(oneSided.protonGap.HasValue(101, 50));
}

TEST_F(HfbMassTableTest, WritesMassExcessesBesideTheInput) {
  EXPECT_EQ(ZmeFileFor("/d/x.dat"), "/d/x.zme");
  EXPECT_EQ(ZmeFileFor("/d/table"), "/d/table.zme");
  const std::string input = folder_.Write("pb.dat",
                                  "82 126 -1636.43 0.0 0.0\n"
                                  "1 0 -1 0 0\n"        // Z 1 is not written
                                  "200 300 -1 0 0\n"    // nor Z 200
                                  "50 50 5.0 0 0\n");   // a positive binding energy
  const HfbConversion result = ConvertHfbMassTable(input, ZmeFileFor(input));
  EXPECT_TRUE(result.read);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.skipped, 1);
  EXPECT_EQ(folder_.Read("pb.zme"), "82126 -2.174852e+01\n");

  const HfbConversion unreadable = ConvertHfbMassTable(folder_.Path() + "/none.dat", folder_.Path() + "/none.zme");
  EXPECT_FALSE(unreadable.read);
  EXPECT_FALSE(unreadable.written);
}

// A row with a positive binding energy is refused whole: no odd neighbour is
// formed from it, only the accepted even-even row is written (its mass excess
// from the binding energy and the neutron and hydrogen mass excesses).
TEST_F(HfbMassTableTest, NothingIsDerivedFromARefusedRow) {
  const std::string input = folder_.Write("ca.dat",
                                          "20 28 300.0 1.0 1.5\n"     // 48Ca: positive, refused
                                          "20 30 -427.49 1.0 1.5\n");  // 50Ca
  HfbTableCounts counts;
  HfbTables tables;
  EXPECT_EQ(ReadHfbMassTable(input, counts, &tables), 2);
  EXPECT_EQ(counts.refused, 1);
  EXPECT_FALSE(tables.binding.HasValue(48, 20));
  EXPECT_FALSE(tables.neutronGap.HasValue(48, 20));

  const HfbConversion result = ConvertHfbMassTable(input, ZmeFileFor(input));
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.skipped, 1);
  const std::string text = folder_.Read("ca.zme");
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  const double excess = -427.49 + 30 * 8.0713171 + 20 * 7.2889705;  // -39.571 MeV
  EXPECT_NEAR(std::stod(text.substr(text.rfind(' '))), excess, 1e-4) << text;
}

// A binding energy beyond 10 MeV per nucleon (-1e308 overflowed the averages
// of the odd neighbours to -inf) is refused like a positive one; mutated
// tables never give a mass excess that is not finite.
TEST_F(HfbMassTableTest, NoBindingEnergyBeyondAnyNucleusReachesTheFile) {
  const std::string sound =
      "! Z N BE gapP gapN\n20 28 -416.0 1.0 1.5\n20 30 -427.49 1.0 1.5\n22 28 -437.8 1.2 1.1\n";
  std::string huge = sound;
  huge.replace(huge.find("-416.0"), 6, "-1e308");
  HfbTableCounts counts;
  HfbTables tables;
  EXPECT_EQ(ReadHfbMassTable(folder_.Write("huge.dat", huge), counts, &tables), 3);
  EXPECT_EQ(counts.refused, 1);
  EXPECT_FALSE(tables.binding.HasValue(48, 20));
  EXPECT_EQ(ReadHfbMassTable(folder_.Write("over.dat", "20 30 -500.1 1 1\n"), counts, nullptr), 1);
  EXPECT_EQ(counts.refused, 1);  // 10.002 MeV per nucleon

  for (const std::string& variant : testing::MutatedInputs(sound, 18)) {
    const std::string input = folder_.Write("m.dat", variant);
    if (!ConvertHfbMassTable(input, ZmeFileFor(input)).written) continue;
    const std::string text = folder_.Read("m.zme");
    EXPECT_EQ(text.find("inf"), std::string::npos) << variant;
    EXPECT_EQ(text.find("nan"), std::string::npos) << variant;
  }
}

}  // namespace
}  // namespace zefa
