// The compound-material table and the stoichiometries of the compound dictionary.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "data/compound_materials.h"
#include "data/installation_files.h"
#include "foundation/compound_dictionary.h"
#include "foundation/element_tables.h"

namespace zefa::data {
namespace {

// Each line has a purpose. P10 ends after the five required fields, Water ends in a carriage
// return, and HeavyWater has the same atoms as Water, so its composition alone cannot show that
// its hydrogen is 2H. HeavyWater, Alloy6, TraceC and LongName can be read as materials but must be
// left out of the dictionary, each for a different reason.
const char* const kMaterialTable =
    "#category\tname\tdensity_g_cm3\tform\tcomposition\tsource\tnote\n"
    "Plastic-Polimers\tPolyethylene\t0.94\tatoms\t1:2 6:1\tsome table\t(CH2)n\n"
    "Liquids\tWater\t1\tatoms\t1:2 8:1\tsome table\tH2O\r\n"
    "Liquids\tHeavyWater\t1.105\tatoms\t1:2 8:1\tsome table\tD2O; H is 2H\n"
    "Gases\tP10\t0.0015613\tatoms\t1:4 6:1 18:9\n"
    "Gases\tAir\t0.00120479\tmass\t6:0.000124 7:0.755267 8:0.231781 18:0.012827\tsome table\tdry air\n"
    "Others\tSteel\t8\tmass\t24:0.169 26:0.7462 28:0.0848\tsome table\t\n"
    "Others\tAlloy6\t8.3\tatoms\t24:1 26:1 27:1 28:1 42:1 74:1\n"
    "Others\tTraceC\t7.8\tmass\t26:0.99999 6:0.00001\n"
    "Others\tLongName\t1\tatoms\t1:1000 6:1000 7:1000 8:1000\n";

std::vector<CompoundMaterial> MaterialTableFixture() {
  SourceProblems problems;
  std::vector<CompoundMaterial> materials = ReadCompoundMaterials(kMaterialTable, &problems);
  // front() is evaluated only when the check fails, that is when the list has an entry.
  EXPECT_TRUE(problems.empty()) << problems.front();
  return materials;
}

// Returns a reference into the vector passed in, which must outlive it and must not be empty: a
// missing name records a failure and gives back the first material so that the test can go on.
const CompoundMaterial& NamedMaterial(const std::vector<CompoundMaterial>& materials, const std::string& name) {
  for (const CompoundMaterial& m : materials)
    if (m.name == name) return m;
  ADD_FAILURE() << name << " missing";
  return materials.front();
}

TEST(CompoundMaterials, ReadsCategoriesFormsAndParts) {
  const std::vector<CompoundMaterial> materials = MaterialTableFixture();
  // The header line beginning with # is not counted. This check also ensures that NamedMaterial
  // has a first material to fall back on.
  ASSERT_EQ(materials.size(), 9u);
  const CompoundMaterial& water = NamedMaterial(materials, "Water");
  EXPECT_EQ(water.category, 2);
  EXPECT_DOUBLE_EQ(water.density, 1.0);
  EXPECT_FALSE(water.massFractions);
  ASSERT_EQ(water.parts.size(), 2u);
  // Parts keep the order of the line, so index 1 is oxygen here and index 3 is argon for Air
  // below.
  EXPECT_EQ(water.parts[1].Z, 8);
  EXPECT_EQ(water.parts[1].amount, 1.0);
  EXPECT_FALSE(water.deuterated);
  EXPECT_TRUE(NamedMaterial(materials, "HeavyWater").deuterated);
  EXPECT_EQ(NamedMaterial(materials, "Polyethylene").category, 1);
  EXPECT_EQ(NamedMaterial(materials, "P10").category, 3);
  EXPECT_EQ(NamedMaterial(materials, "Steel").category, 0);
  const CompoundMaterial& air = NamedMaterial(materials, "Air");
  EXPECT_TRUE(air.massFractions);
  EXPECT_DOUBLE_EQ(air.parts[3].amount, 0.012827);
}

TEST(CompoundMaterials, RefusesUnsoundLinesAndKeepsTheOthers) {
  // Each line has one fault, so the expected text shows which check refused it. The fractions 0.75
  // + 0.23 sum to only 0.98, whereas 1.01 - 0.01 sums to 1 and can be refused only for its sign.
  // Element 104 is just past the highest accepted Z.
  const struct {
    const char* line;
    const char* problem;
  } cases[] = {
      {"Metals\tIron\t7.8\tatoms\t26:1", "unknown category"},
      {"Liquids\tWater\t1\tatoms", "fewer than five fields"},
      {"Liquids\t\t1\tatoms\t1:2 8:1", "empty name"},
      {"Liquids\tWater, pure\t1\tatoms\t1:2 8:1", "comma"},
      {"Liquids\tWater\t0\tatoms\t1:2 8:1", "density"},
      {"Liquids\tWater\t1 g\tatoms\t1:2 8:1", "density"},
      {"Liquids\tWater\t1\tvolume\t1:2 8:1", "unknown form"},
      {"Liquids\tWater\t1\tatoms\t1:2.5 8:1", "atom count"},
      {"Liquids\tWater\t1\tatoms\t1:2000000 8:1", "atom count"},
      {"Liquids\tWater\t1\tatoms\t0:2 8:1", "names no element"},
      {"Liquids\tWater\t1\tatoms\t1:2 104:1", "names no element"},
      {"Liquids\tWater\t1\tatoms\tH:2 O:1", "names no element"},
      {"Liquids\tWater\t1\tatoms\t1:2 1:1", "given twice"},
      {"Liquids\tWater\t1\tatoms\t \tsome table", "no composition"},
      {"Gases\tAir\t0.0012\tmass\t7:0.75 8:0.23", "sum to"},
      {"Gases\tAir\t0.0012\tmass\t7:1.01 8:-0.01", "positive mass fraction"},
  };
  // The faulty line follows a sound one. The sound line must survive, and the single problem must
  // carry number 2.
  for (const auto& c : cases) {
    SourceProblems problems;
    const std::vector<CompoundMaterial> materials =
        ReadCompoundMaterials(std::string("Liquids\tGood\t1\tatoms\t1:2 8:1\n") + c.line + "\n", &problems);
    ASSERT_EQ(materials.size(), 1u) << c.line;
    EXPECT_EQ(materials[0].name, "Good");
    ASSERT_EQ(problems.size(), 1u) << c.line;
    // rfind with position 0 looks only at the start of the text, so this checks the prefix.
    EXPECT_EQ(problems[0].rfind("line 2: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

// Mass fractions of whole atom counts, with the program's atomic weights.
std::vector<MaterialPart> MassFractionsOf(const std::vector<MaterialPart>& atoms) {
  // For H2O the mass is about 2 x 1.008 + 15.999 = 18.015, giving fractions of 0.1119 and 0.8881.
  // The order of the parts is kept.
  double mass = 0;
  for (const MaterialPart& p : atoms) mass += p.amount * AtomicWeight(p.Z);
  std::vector<MaterialPart> fractions;
  for (const MaterialPart& p : atoms) fractions.push_back({p.Z, p.amount * AtomicWeight(p.Z) / mass});
  return fractions;
}

// Turns the counts back into mass fractions and compares them with the given ones. atoms must
// follow the order of fractions, since both are matched by index.
void ExpectMassFractionsGivenBack(const std::vector<MaterialPart>& fractions, const std::vector<int>& atoms) {
  std::vector<MaterialPart> counted;
  for (std::size_t i = 0; i < atoms.size(); ++i) counted.push_back({fractions[i].Z, double(atoms[i])});
  const std::vector<MaterialPart> given = MassFractionsOf(counted);
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    EXPECT_GE(atoms[i], 1);
    // The deviation is relative to each element's own fraction, so a trace element such as the
    // carbon in air is held as tightly as the main ones.
    EXPECT_LE(std::fabs(given[i].amount / fractions[i].amount - 1), kMassFractionTolerance) << fractions[i].Z;
  }
}

TEST(CompoundMaterials, MassFractionsBecomeTheSmallestWholeAtomCounts) {
  // Counts come back in the order of the input, as 37, 9, 4 shows, and without a common factor: 2
  // to 4 becomes 1 to 2.
  const struct {
    std::vector<MaterialPart> formula;
    std::vector<int> atoms;
  } cases[] = {
      {{{1, 2}, {8, 1}}, {2, 1}},
      {{{6, 2}, {1, 4}}, {1, 2}},           // C2H4 by mass is CH2
      {{{26, 37}, {24, 9}, {28, 4}}, {37, 9, 4}},
  };
  for (const auto& c : cases) {
    const std::optional<std::vector<int>> atoms = AtomCountsOfMassFractions(MassFractionsOf(c.formula));
    // An empty optional must end the test here, before it is dereferenced.
    ASSERT_TRUE(atoms.has_value()) << c.formula[0].Z;
    EXPECT_EQ(*atoms, c.atoms) << c.formula[0].Z;
  }
  // Water 3 % richer in hydrogen than H2O is no H2O, but still a formula.
  const std::vector<MaterialPart> richWater = {{1, 0.1153}, {8, 0.8847}};
  // 0.1153 / 1.008 against 0.8847 / 15.999 is about 2.07 hydrogen atoms per oxygen atom. Counts of
  // 2 and 1 would miss the hydrogen fraction by 3 %, so larger counts are needed.
  const std::optional<std::vector<int>> rich = AtomCountsOfMassFractions(richWater);
  ASSERT_TRUE(rich.has_value());
  EXPECT_NE(*rich, (std::vector<int>{2, 1}));
  ExpectMassFractionsGivenBack(richWater, *rich);
}

TEST(CompoundMaterials, MassFractionsNeedingTooManyAtomsHaveNoCounts) {
  // One carbon atom to 21000 iron atoms: beyond the atoms the search tries.
  EXPECT_FALSE(AtomCountsOfMassFractions({{26, 0.99999}, {6, 0.00001}}).has_value());
  // Dry air: one carbon atom to about 6500 others.
  const std::vector<MaterialPart> air = {{6, 0.000124}, {7, 0.755267}, {8, 0.231781}, {18, 0.012827}};
  const std::optional<std::vector<int>> atoms = AtomCountsOfMassFractions(air);
  ASSERT_TRUE(atoms.has_value());
  // Carbon is the rarest element, and one atom of it is enough. The other counts need not be the
  // nearest whole numbers: exact proportions give about 5223 nitrogen atoms, while the dictionary
  // test below expects 5122, about 2 % fewer, because smaller counts within the tolerance are
  // preferred.
  EXPECT_EQ((*atoms)[0], 1);
  ExpectMassFractionsGivenBack(air, *atoms);
}

TEST(CompoundMaterials, DictionaryTakesEachCategoryAndLeavesOutWhatItCannotHold) {
  std::vector<std::string> leftOut;
  const std::string text = MakeCompoundDictionary({{1, "H", 8.3748e-5, true}, {4, "Be", 1.848, false}},
                                                  MaterialTableFixture(), &leftOut);
  std::istringstream in(text);
  const CompoundDictionary dictionary = ReadCompoundDictionary(in);
  EXPECT_TRUE(dictionary.problems.empty());
  // Joins name and formula so that one comparison covers the content and the order of a category.
  const auto names = [&](int category) {
    std::vector<std::string> result;
    for (const DictionaryEntry& e : dictionary.categories[category])
      result.push_back(e.name + "," + e.stoichiometry);
    return result;
  };
  // Dividing Steel's fractions by the atomic weights gives chromium, iron and nickel in the ratio
  // 9 : 37 : 4. The element comes before the compounds.
  EXPECT_EQ(names(0), (std::vector<std::string>{"Beryllium,Be", "Steel,Cr9 Fe37 Ni4"}));
  EXPECT_EQ(names(1), (std::vector<std::string>{"Polyethylene,C H2"}));
  EXPECT_EQ(names(2), (std::vector<std::string>{"Water,H2 O"}));
  EXPECT_EQ(names(kDictionaryGasCategory),
            (std::vector<std::string>{"Hydrogen,H", "P10,C H4 Ar9", "Air,C Ar30 N5122 O1376"}));
  // The order follows the categories and not the table: HeavyWater, a liquid, stands third in the
  // table but comes after the three materials of category 0. LongName has only four elements, but
  // its formula takes 23 characters, while Air's 18 still fit.
  EXPECT_EQ(leftOut, (std::vector<std::string>{
                         "Alloy6: more than five elements",
                         "TraceC: no atom counts give back its mass fractions",
                         "LongName: its stoichiometry \"C1000 H1000 N1000 O1000\" is too long",
                         "HeavyWater: its hydrogen is 2H",
                     }));
}

}  // namespace
}  // namespace zefa::data
