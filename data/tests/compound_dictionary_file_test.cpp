// The compound dictionary made from the elemental and compound materials, read by the program's reader.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "data/evaluated_tables.h"
#include "data/installation_files.h"
#include "foundation/compound.h"
#include "foundation/compound_dictionary.h"
#include "matter/stopping_power.h"
#include "matter/tests/energy_loss_fixtures.h"
#include "platform/system/file_text.h"
#include "testing/test_paths.h"

namespace zefa::data {
namespace {

// The gas is given first on purpose: hydrogen must still end up in the gas category and beryllium
// in category 0, so the order of the input does not decide the place.
TEST(CompoundDictionaryFile, TheProgramReadsSolidsFirstAndGasesLast) {
  const std::string text = MakeCompoundDictionary({{1, "H", 8.3748e-5, true}, {4, "Be", 1.848, false}}, {});
  std::istringstream in(text);
  const CompoundDictionary dictionary = ReadCompoundDictionary(in);
  EXPECT_TRUE(dictionary.problems.empty());
  ASSERT_EQ(dictionary.categories[0].size(), 1u);
  // The input holds only the symbol Be; the dictionary carries the element's full name.
  EXPECT_EQ(dictionary.categories[0][0].name, "Beryllium");
  EXPECT_DOUBLE_EQ(dictionary.categories[0][0].density, 1.848);
  EXPECT_TRUE(dictionary.categories[1].empty());
  EXPECT_TRUE(dictionary.categories[2].empty());
  ASSERT_EQ(dictionary.categories[kDictionaryGasCategory].size(), 1u);
  EXPECT_EQ(dictionary.categories[kDictionaryGasCategory][0].components[0].Z, 1);
}

// Needs bin/compound.dat, so the installation data must have been made before. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value; a missing file is read
// as an empty text and the failure is recorded.
CompoundDictionary GeneratedDictionary() {
  const std::optional<std::string> text = ReadFileText(testing::ProgramDir() + "/bin/compound.dat");
  EXPECT_TRUE(text.has_value());
  std::istringstream in(text.value_or(""));
  CompoundDictionary dictionary = ReadCompoundDictionary(in);
  EXPECT_TRUE(dictionary.problems.empty());
  return dictionary;
}

// The match is exact and limited to one category. The pointer leads into the dictionary passed in,
// so that dictionary must outlive it.
const DictionaryEntry* FindEntry(const CompoundDictionary& dictionary, int category, const std::string& name) {
  for (const DictionaryEntry& entry : dictionary.categories[category])
    if (entry.name == name) return &entry;
  return nullptr;
}

TEST(CompoundDictionaryFile, TheGeneratedFileHoldsTheElementsAndTheCompounds) {
  const CompoundDictionary dictionary = GeneratedDictionary();
  // 86 solid elements and 21 other compounds, 20 plastics, 18 liquids, 12 gaseous elements and 11 gases.
  const size_t sizes[kDictionaryCategoryCount] = {107, 20, 18, 23};
  // The sizes are exact, for example 86 + 21 = 107 in category 0 and 12 + 11 = 23 gases. Adding a
  // material to the source tables means changing them here.
  for (int category = 0; category < kDictionaryCategoryCount; ++category)
    EXPECT_EQ(dictionary.categories[category].size(), sizes[category]) << category;
  // The expected formulas put carbon first, then hydrogen, then the other symbols alphabetically,
  // and leave out a count of 1, as in "C H2".
  const struct {
    int category;
    const char* name;
    const char* stoichiometry;
    double density;
  } entries[] = {
      {0, "Iron", "Fe", 7.874},
      {0, "StainlessSteel", "Cr9 Fe37 Ni4", 8.0},
      {1, "Polyethylene", "C H2", 0.94},
      {1, "Mylar", "C10 H8 O4", 1.4},
      {1, "Kapton", "C22 H10 N2 O5", 1.42},
      {2, "Water", "H2 O", 1.0},
      {2, "LiquidH2", "H2", 0.0708},
      {3, "Isobutane", "C4 H10", 0.00251},
      {3, "Air", "C Ar30 N5122 O1376", 0.00120479},
  };
  for (const auto& e : entries) {
    const DictionaryEntry* entry = FindEntry(dictionary, e.category, e.name);
    // Ends the test before the null pointer would be used below.
    ASSERT_NE(entry, nullptr) << e.name;
    EXPECT_EQ(entry->stoichiometry, e.stoichiometry);
    EXPECT_DOUBLE_EQ(entry->density, e.density) << e.name;
  }
  // More than five elements, or 2H.
  for (const char* name : {"GlassPyrex", "Havar", "PhotoEmulsion", "CD2", "HeavyWater", "LiquidD2"})
    for (int category = 0; category < kDictionaryCategoryCount; ++category)
      EXPECT_EQ(FindEntry(dictionary, category, name), nullptr) << name;
}

// The dictionary is held in a local variable because entry points into it. When the name is
// missing, the failure is recorded and a default Compound is returned.
Compound ChosenFromTheDictionary(int category, const std::string& name) {
  Compound material;
  const CompoundDictionary dictionary = GeneratedDictionary();
  const DictionaryEntry* entry = FindEntry(dictionary, category, name);
  EXPECT_NE(entry, nullptr) << name;
  if (entry) ApplyDictionaryEntry(*entry, category, material);
  return material;
}

TEST(CompoundDictionaryFile, WaterChosenFromItIsLiquidH2O) {
  const Compound water = ChosenFromTheDictionary(2, "Water");
  EXPECT_FALSE(water.IsGas());
  EXPECT_DOUBLE_EQ(water.GetDensity(), 1.0);
  ASSERT_EQ(water.UsedComponentCount(), 2);
  // Two hydrogen atoms weigh about 2.016 of the molecule's 18.015, which gives 0.1119. Hydrogen is
  // component 0 and oxygen component 1, as in the formula.
  EXPECT_NEAR(water.GetComponentMassFraction(0), 0.1119, 1e-4);
  EXPECT_EQ(water.GetComponentZ(1), 8);
}

// Stopping of 100 MeV protons (MeV cm2/g) by every method against a table value.
void ExpectProtonStoppingNear(const Compound& material, double reference, double tolerance) {
  // The 100 MeV are the proton's whole energy, while StoppingPower is given energy per mass unit.
  // As the proton is slightly heavier than 1 u, the value is a little below 100.
  const double energy = 100.0 / testing_fixtures::kProtonMass;  // MeV/u
  for (int method : {kStoppingHubert, kStoppingZiegler, kStoppingAtimaLS, kStoppingAtima}) {
    // The factor 1000 turns a stopping power per mg/cm2 into one per g/cm2, the unit of the
    // reference.
    const double stopping =
        1000.0 * StoppingPower(testing_fixtures::Ion(1, 1), material, energy, method);
    // The tolerance is relative: 0.01 around 7.29 accepts about 7.22 to 7.36.
    EXPECT_NEAR(stopping / reference, 1.0, tolerance) << method << ": " << stopping << " MeV cm2/g";
  }
}

// PSTAR (ICRU 49): 7.29 MeV cm2/g.
TEST(CompoundDictionaryFile, WaterChosenFromItStopsProtonsAsTheTable) {
  ExpectProtonStoppingNear(ChosenFromTheDictionary(2, "Water"), 7.29, 0.01);
}

// Bethe theory with the mean excitation energies of ICRU 49 (polyethylene 57.4, Mylar 78.7,
// Kapton 79.6, air 85.7 eV), which at 100 MeV is within 0.2 % of the PSTAR tables.
TEST(CompoundDictionaryFile, PlasticsAndAirChosenFromItStopProtonsAsTheTables) {
  const struct {
    int category;
    const char* name;
    double reference;
  } cases[] = {{1, "Polyethylene", 7.746}, {1, "Mylar", 6.792}, {1, "Kapton", 6.682},
               {3, "Air", 6.445}};
  for (const auto& c : cases) {
    // The helper's own message names only the method, so the trace adds which material failed.
    SCOPED_TRACE(c.name);
    // The tolerance is wider than for water; for polyethylene 0.015 accepts about 7.63 to 7.86.
    ExpectProtonStoppingNear(ChosenFromTheDictionary(c.category, c.name), c.reference, 0.015);
  }
}

}  // namespace
}  // namespace zefa::data
