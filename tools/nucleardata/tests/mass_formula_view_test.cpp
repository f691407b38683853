/*
 * Checks the mass source list and the derived mass properties shown for a nucleus. An entry's
 * position in the list is the source number, which maps to a code for the mass functions; property
 * texts come back in a map keyed by cell id. Expected values are recombined from single mass
 * excesses.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/constants.h"
#include "foundation/mass_model.h"
#include "foundation/nucleus.h"
#include "foundation/tests/mass_model_fixture.h"
#include "tools/nucleardata/mass_formula_view.h"

namespace zefa {
namespace {

class MassFormulaView : public testing::MassModelTest {};

TEST_F(MassFormulaView, SourcesNameTheCurrentFormulaAndPassTheirCodes) {
  const std::vector<std::string> entries = MassSourceEntries();  // the fixture's formula is 2
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].rfind("LDM0 - ", 0), 0u);
  EXPECT_EQ(entries[3], "3 AME2020 (database) + LDM2");
  EXPECT_EQ(entries[4].rfind("4 User's ME file (", 0), 0u);
  EXPECT_TRUE(entries[4].ends_with(") + LDM2"));
  // The three formulas get 100000 plus their number, while the database and the user's file get 0
  // and 100.
  const int codes[] = {100000, 100001, 100002, 0, 100};
  for (int source = 0; source < 5; ++source) EXPECT_EQ(MassSourceCode(source), codes[source]) << source;
}

// Each cell against the formula's masses combined by hand.
TEST_F(MassFormulaView, CellsHoldTheirPropertiesOfTheFormula) {
  // Arguments are A and Z, not Z and N, and 100001 is the code of source 1, the one requested
  // below.
  const auto me = [](int A, int Z) { return MassExcess(A, Z, nullptr, 100001); };
  const double n = kNeutronMassExcess;
  const double h = kHydrogenMassExcess;
  struct Case {
    int cell;
    double expected;
  };
  const Case cases[] = {
      {kCellMassExcess, me(40, 20)},
      {kCellBindingEnergy, 20 * h + 20 * n - me(40, 20)},
      {kCellSn, me(39, 20) + n - me(40, 20)},
      {kCellS2n, me(38, 20) + 2 * n - me(40, 20)},
      {kCellSp, me(39, 19) + h - me(40, 20)},
      {kCellS2p, me(38, 18) + 2 * h - me(40, 20)},
      {kCellQAlpha, me(40, 20) - me(36, 18) - kHelium4MassExcess},
      {kCellBetaMinus, me(40, 20) - me(40, 21)},
  };
  const std::map<int, std::string> texts = MassPropertyTexts(Celement(20, 20), 1);
  // Nine cells come back, eight of which are compared by value.
  EXPECT_EQ(texts.size(), 9u);
  for (const Case& c : cases) EXPECT_NEAR(std::atof(texts.at(c.cell).c_str()), c.expected, 2e-4) << c.cell;
}

TEST_F(MassFormulaView, AnAbsentValueShowsDashes) {
  // A nucleus beyond the mass tables has no mass in the database source.
  const std::map<int, std::string> texts = MassPropertyTexts(Celement(210, 300), 3);
  EXPECT_EQ(texts.at(kCellMassExcess), "---");
  // Sn needs the mass of the nucleus itself, so a missing mass turns the derived cell to dashes
  // too.
  EXPECT_EQ(texts.at(kCellSn), "---");
}

TEST(NucleusHeader, ShowsNumbersAndSymbol) {
  const std::map<int, std::string> texts = NucleusHeaderTexts(Celement(82, 127));
  EXPECT_EQ(texts.at(kHeaderA), "209");
  EXPECT_EQ(texts.at(kHeaderZ), "82");
  EXPECT_EQ(texts.at(kHeaderN), "127");
  EXPECT_EQ(texts.at(kHeaderSymbol), "Pb");
}

}  // namespace
}  // namespace zefa
