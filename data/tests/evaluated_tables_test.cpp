/*
 * Feeds short source texts to the readers of evaluated masses, reaction energies, ionization
 * energies and elemental materials, and checks which lines become entries and which are named as
 * problems. The mass and reaction cases start from a sound 12C line and overwrite single columns
 * of it, so that a rejected line can be traced to one field. ReadAmeReactions works on the table
 * that ReadAmeMasses has filled, so those two calls keep their order. The problem list is cleared
 * between calls.
 */
#include "data/evaluated_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace zefa::data {
namespace {

// The columns count here: N starts at column 4, Z at 9 and A at 14, each 5 wide, counted from 0.
// Shifting a character moves the fields the test overwrites.
constexpr const char* kCarbonMass =
    "   0    6    6   12 C             0.0         0.0        7680.1446     0.0002  B- -17338.0681     0.9999   12 "
    "000000.0         0.0";
constexpr const char* kCarbonReactions =
    "  12 C    6   31841.3091    0.0703  27185.4287    0.0809  -7366.5875    0.0354";

// The line with the field of the given columns replaced by a text (padded).
std::string WithField(std::string line, std::size_t start, std::size_t width, const std::string& text) {
  // The text is padded with width blanks and then cut to width, so the line keeps its length and
  // later columns stay in place. A text longer than the field loses its end.
  return line.replace(start, width, (text + std::string(width, ' ')).substr(0, width));
}

// The problems are named by their lines, in order.
void ExpectProblemLines(const SourceProblems& problems, std::initializer_list<int> lines) {
  // The sizes must agree before the loop indexes the problems. A mismatch leaves this helper, but
  // the calling test goes on.
  ASSERT_EQ(problems.size(), lines.size());
  std::size_t k = 0;
  for (int line : lines) EXPECT_EQ(problems[k++].rfind("line " + std::to_string(line) + ": ", 0), 0u) << problems[k - 1];
}

TEST(AmeSource, LinesWithoutANucleusOrWithBadValuesAreProblems) {
  const std::string sound = kCarbonMass;
  const std::string lines[] = {
      "header line without numbers",
      sound,
      WithField(sound, 9, 5, "   -6"),                // negative Z
      WithField(sound, 14, 5, "   13"),                // A is not Z + N
      WithField(sound, 28, 14, "   1e999"),            // overflows
      WithField(sound, 28, 14, "   nan"),
      WithField(sound, 54, 13, "  7680.1x"),           // not a number
      WithField(sound, 81, 13, " 2e7"),                // beyond any energy of the table
      WithField(sound, 42, 12, "   -0.5"),             // negative uncertainty
      WithField(WithField(sound, 4, 5, "    7"), 14, 5, "   13"),  // 13C, with "*" and "#" values
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // The search from the end hits the last line, 13C, and leaves the sound 12C line as it is. Both
  // replacements have the length of the text they replace, so the columns hold.
  text.replace(text.rfind("7680.1446"), 9, "7470#    ");
  text.replace(text.rfind("-17338.0681"), 11, "*          ");
  AmeTable table;
  SourceProblems problems;
  ReadAmeMasses(text, table, &problems);
  ExpectProblemLines(problems, {3, 4, 5, 6, 7, 8, 9});
  ASSERT_EQ(table.size(), 2u);
  // The key is 1000 Z + N: 13C with Z 6 and N 7 is 6007, 12C is 6006.
  EXPECT_TRUE(table.at(6007).bindingPerNucleon.estimated);
  EXPECT_FALSE(table.at(6007).betaMinus.known);

  problems.clear();
  const std::string reactions = std::string(kCarbonReactions) + "\n" + WithField(kCarbonReactions, 8, 3, "-6") + "\n" +
                                WithField(kCarbonReactions, 56, 12, "  inf") + "\n";
  ReadAmeReactions(reactions, table, false, &problems);
  ExpectProblemLines(problems, {2, 3});
  EXPECT_DOUBLE_EQ(table.at(6006).qAlpha.value, -7366.5875);
  problems.clear();
  ReadAmeReactions(reactions, table, true, &problems);  // the third pair is not read from the second file
  ExpectProblemLines(problems, {2});
}

TEST(IonizationSource, LinesOutsideTheElementsOrWithBadEnergiesAreProblems) {
  const std::string header =
      "Z,symbol,species,ion_charge,ionization_energy_eV,uncertainty_eV,is_theoretical,is_semi_empirical,"
      "isoelectronic_sequence,ground_shells,ground_configuration,ground_level,ionized_level,references\n";
  // The quoted level holds a comma. A reader that split inside quotes would shift the columns, and
  // the check of the references below would fail.
  const auto line = [](const std::string& z, const std::string& charge, const std::string& energy) {
    return z + ",He,He I," + charge + "," + energy + ",2.5e-08,0,0,He,1s2,1s2,1S0,\"1s, 2S<1/2>\",L17714\n";
  };
  SourceProblems problems;
  const auto energies = ReadIonizationEnergies(header + line("2", "1", "54.4177655") + line("-2", "0", "24.6") +
                                                   line("2", "2", "24.6") + line("2", "0", "nan") +
                                                   line("2", "0", "-24.6") + line("2", "0", "24.6eV") +
                                                   line("2x", "0", "24.6") + line("2", "0.5", "24.6") +
                                                   line("2", "0", ""),
                                               &problems);
  ASSERT_EQ(energies.size(), 1u);
  EXPECT_EQ(energies[0].ionCharge, 1);
  EXPECT_EQ(energies[0].references, "L17714");
  ExpectProblemLines(problems, {3, 4, 5, 6, 7, 8, 9});
}

TEST(ElementalMaterialSource, ReadsSolidsAndGasesAndNamesBadLines) {
  const std::string text =
      "# comment\n"
      "#  Z El  G4_name   density_g_cm3   I_eV   state  I_catima_eV\n"
      "   1 H   G4_H         8.37480e-5    19.2  gas        19.2\n"
      "   4 Be  G4_Be             1.848    63.7  solid      63.7\n"
      "  99 Es  -                   -        -  -         252.0\n"
      "   0 N   G4_N         1.16520e-3     82.  gas        82.0\n"
      "   6 C2  G4_C                 2.     81.  solid      81.0\n"
      "  13 Al  G4_Al            -2.699    166.  solid     166.0\n";
  SourceProblems problems;
  const std::vector<ElementalMaterial> materials = ReadElementalMaterials(text, &problems);
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[0].symbol, "H");
  EXPECT_TRUE(materials[0].gas);
  EXPECT_DOUBLE_EQ(materials[0].density, 8.3748e-5);
  EXPECT_EQ(materials[1].Z, 4);
  EXPECT_FALSE(materials[1].gas);
  ExpectProblemLines(problems, {6, 7, 8});
}

}  // namespace
}  // namespace zefa::data
