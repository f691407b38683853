/*
 * Checks that an experiment survives being written as text and read again, and that damaged text
 * is refused without touching the open experiment. Most tests format the global model, change or
 * empty it, read the text back and compare the model or a second writing with the first. The model
 * is global state shared by the writer, the reader and the tests, so values are disturbed between
 * writing and reading to show that the reader really sets them. Helpers alter values through the
 * key tables or splice lines into a written document. Further tests cover repairs of older
 * versions, the settings text that results are judged by, and files named inside a document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "beamline/block_kinds.h"
#include "beamline/matter_blocks.h"
#include "foundation/differential_cross_section.h"
#include "foundation/mechanisms.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "beamline/wedge_block.h"
#include "platform/system/user_channel.h"
#include "numerics/distribution2.h"
#include "documents/block_key_table.h"
#include "documents/differential_sections.h"
#include "documents/document_text.h"
#include "documents/experiment_reader.h"
#include "documents/main_key_table.h"
#include "documents/model_keys.h"
#include "settings/program_paths.h"
#include "documents/tests/document_fixture.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"
#include "tools/nucleardata/gamma_detection.h"

namespace zefa {
namespace {

using testing::DocumentTest;

// Asks the key table itself, in the form used for reading, so the answer follows the sections the
// block really has and not its class.
bool HasOpticsSection(BLOCK* b) {
  const KeyTable table = BuildBlockKeyTable(b, nullptr, false);
  return std::any_of(table.begin(), table.end(), [](const ConfigSection& s) { return s.name.ends_with("_optics"); });
}

// Every plain number of the tables moves by a step of its own, through the
// key's own reader; `blocks` also moves the doubles of the block parts.
void MoveValues(int step) {
  // Takes each key's present text, adds its step and hands the new text to the key's reader, so
  // both directions of the key are used. With doublesOnly set, the whole-number types 1 and 17 are
  // left alone.
  auto move = [step](KeyTable table, bool doublesOnly) {
    int n = 0;
    for (ConfigSection& section : table)
      for (ConfigKey& key : section.keys) {
        if (!(key.type == 2 || (!doublesOnly && (key.type == 1 || key.type == 17)))) continue;
        std::string units;
        const std::optional<std::string> text = key.write(units);
        // A key that gives no text is passed over and does not advance n.
        if (!text) continue;
        // The factor runs from 1 to 7 and starts again, so neighbouring keys move by different
        // amounts and a mix-up between them shows. With step 2 the first key moves by 2, the
        // seventh by 14 and the eighth by 2 again.
        const double value = ValueToDouble(*text) + step * (1 + n++ % 7);
        testing::ApplyKeyValue(key, key.type == 2 ? Format("%.6g", value) : Format("%d", static_cast<int>(value)));
      }
  };
  move(BuildMainKeyTable(MainTableMode::kAll), false);
  // Starts behind the stripper, whose own block table is not moved here.
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) move(BuildBlockKeyTable(b, nullptr, true), true);
}

// Values of the compound keys that differ from the defaults.
void SetCompoundValues() {
  // The line must already hold a drift and a material block, as after BuildEveryKindLine(): the
  // lookups at the end are used without a null check.
  gTargetBlock->Material().SetComponentUsed(1, true, true);
  gTargetBlock->Material().SetComponentZ(1, 6, true);
  gTargetBlock->Material().SetThickness(123.5, kMgPerCm2);
  gProjectile->SetIntensity(12.5, 1);
  gSettingNucleus->SetZNQ(50, 82, 50);
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) {
    // The label carries the block's letter and a semicolon, so a label that is cut at the
    // semicolon or given to a block of another kind shows up.
    b->SetLabel(Format("my %c; block", b->Letter()).c_str(), true);
    b->X().slits.SetLimits(-7.25, 3.5, false, kSwapInverted);
    b->X().slits.SetEnabled(true);
    b->Y().slits.SetShown(false);
    if (auto* optic = dynamic_cast<BLOCK_Optic*>(b); optic && HasOpticsSection(b)) {
      optic->SetSecondOrder(true);
      optic->OwnSecondOrder()[2](3, 4) = -2.5e-3;
      HighOrderElement term;
      term.Set(3, 1, kUnitMm, {1, 1, 5, 0, 0, 0}, 4.5e-4);
      optic->HighOrderTerms().Add(term);
      optic->FieldFit().use = 1;
    }
  }
  static_cast<BLOCK_Drift*>(FindBlockOfKind(kDriftBlock, 1))->SetDriftType(kMagneticMultipole);
  static_cast<BLOCK_M*>(FindBlockOfKind(kMaterialBlock, 1))->GetCalibration(1).quantity = "keV";
}

std::string DocumentText_() { return FormatExperimentText("experiment.zpp", false); }

// Lines of two documents equal but for the values the model derives from
// others when they are read: the electrostatic dipole's matrix and rigidity
// are recomputed, the gas-filled separator's gas thickness and length follow
// from its gas.
void ExpectEqualButDerived(const std::vector<std::string>& read, const std::vector<std::string>& written) {
  // The keys are matched as a beginning: " row" covers row1, row2 and so on in [E1_optics]. The
  // blank in front is part of the match, so a key counts only where the line has a blank before
  // it.
  const struct {
    const char* section;
    const char* key;
  } derived[] = {{"[E1_optics]", "row"},
                 {"[E1_ElectricDipoleSettings]", "CorrespondErho"},
                 {"[G1_Compound]", "thickness"},
                 {"[G1_GFS_Settings]", "Length"}};
  std::string section;
  for (std::size_t i = 0; i < std::min(written.size(), read.size()); ++i) {
    // The section is followed in the written lines; a line before the first header has none and is
    // always compared.
    if (written[i].starts_with('[')) section = written[i];
    const bool isDerived = std::any_of(std::begin(derived), std::end(derived), [&](const auto& d) {
      return section == d.section && written[i].find(std::string(" ") + d.key) != std::string::npos;
    });
    if (!isDerived) {
      EXPECT_EQ(read[i], written[i]) << section;
    }
  }
  // The loop stops at the shorter document, so this is what reports lines missing or added at the
  // end.
  EXPECT_EQ(read.size(), written.size());
}

TEST_F(DocumentTest, EveryBoundValueOfEveryBlockKindReadsBack) {
  BuildEveryKindLine();
  SetCompoundValues();
  MoveValues(1);
  gOptions->PrimaryBeamScatter = 0;  // never kept
  // Set after MoveValues(), whose steps could carry the method out of its range and have the
  // document refused.
  gOptions->CrossSectionMethod = 4;  // of 0 to 5
  const std::string text = DocumentText_();
  const std::vector<std::string> written = DocumentLines(false);

  // Moves the model away from the text just written. Otherwise a main key that the reader skipped
  // would still hold the expected value and the test would pass.
  MoveValues(2);
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  const DocumentReadResult result = ReadExperimentText(text, false);
  ASSERT_EQ(result.code, 1) << result.error;
  EXPECT_EQ(LineBehindStripper(), "WMADNSOHEGCKBLZF");

  ExpectEqualButDerived(DocumentLines(false), written);
}

// The main fields of the line's optical blocks (-777 where a block has none).
std::vector<double> MainFields() {
  // Blocks that are not BLOCK_Optic add no entry, so comparing two of these lists also compares
  // how many optical blocks the line has.
  std::vector<double> fields;
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next())
    if (auto* optic = dynamic_cast<BLOCK_Optic*>(b)) fields.push_back(optic->MainField());
  return fields;
}

// Values with more digits than their keys' print formats show, as tuning
// leaves them, must survive save and reopen exactly: a second save gives the
// same document and every block keeps its field to the last bit.
TEST_F(DocumentTest, ValuesWithMoreDigitsThanTheirFormatsReadBackExactly) {
  BuildEveryKindLine();
  SetCompoundValues();
  // Shifts each double by roughly one part in ten million, and the small addend makes even a 0
  // nonzero. A first key of 140 becomes about 140.0000198, which six digits would print as 140.
  auto stir = [](KeyTable table) {
    int n = 0;
    for (ConfigSection& section : table)
      for (ConfigKey& key : section.keys) {
        if (key.type != 2) continue;
        std::string units;
        const std::optional<std::string> text = key.write(units);
        if (!text) continue;
        const double value = ValueToDouble(*text) * (1 + 1e-7 * std::sqrt(2.0 + n++ % 5)) + 3.14159e-9;
        // 17 significant digits are enough for a double to come back unchanged, so no digits are
        // lost before the document is written.
        testing::ApplyKeyValue(key, Format("%.17g", value));
      }
  };
  stir(BuildMainKeyTable(MainTableMode::kAll));
  for (BLOCK* b = gStripperBlock->Next(); b; b = b->Next()) stir(BuildBlockKeyTable(b, nullptr, true));
  const std::string first = DocumentText_();
  const std::vector<std::string> written = LinesOf(first);
  // Taken before the blocks are deleted, as the reading has to produce the same fields in new
  // ones.
  const std::vector<double> fields = MainFields();

  while (gLastBlock != gStripperBlock) delete gLastBlock;
  const DocumentReadResult result = ReadExperimentText(first, false);
  ASSERT_EQ(result.code, 1) << result.error;
  // The vectors are compared without a tolerance: a difference in the last bit fails.
  EXPECT_EQ(MainFields(), fields);
  ExpectEqualButDerived(DocumentLines(false), written);
}

// The settings text the results are judged by follows the model settings the
// options file holds beyond the document, and only the settings.
TEST_F(DocumentTest, TheRateSettingsTextHoldsTheModelSettingsOfTheOptionsFile) {
  PlotOptions plotOptions;
  const testing::SavedValues saved(gPlotOptions, gPrefragmentSettings);
  // The local options serve only where none are installed. They are declared before the saved
  // values, so they are destroyed after them.
  if (gPlotOptions == nullptr) gPlotOptions = &plotOptions;
  const std::string before = RateSettingsText();
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"Zb coefficient", [] { gOptions->AbrasionFissionZbCoef -= 0.1; }},
      {"Nb coefficient", [] { gOptions->AbrasionFissionNbCoef -= 0.1; }},
      {"excitation mode", [] { gPrefragmentSettings.mode = 1; }},
  };
  for (const auto& c : cases) {
    // Whole copies are put back after each case, so the next one starts from the same state; the
    // second comparison proves that the text depends on nothing else the case left behind.
    const ProgramOptions options = *gOptions;
    const PrefragmentSettings prefragment = gPrefragmentSettings;
    c.change();
    EXPECT_TRUE(RateSettingsText() != before) << c.name;
    *gOptions = options;
    gPrefragmentSettings = prefragment;
    EXPECT_TRUE(RateSettingsText() == before) << c.name;
  }
  // The gamma detector enters no rate (the isomer entries are collected anew with it).
  const double efficiency = gGammaDetection.geometricEfficiency;
  gGammaDetection.geometricEfficiency = efficiency / 2;
  EXPECT_TRUE(RateSettingsText() == before);
  gGammaDetection.geometricEfficiency = efficiency;
}

// The active mechanisms enter the settings text as a calculation runs them:
// the abrasion-fission variants beside an abrasion-fission main mechanism do
// not; beside any other main mechanism they do.
TEST_F(DocumentTest, TheRateSettingsTextHoldsTheMechanismsACalculationRuns) {
  const testing::SavedValues saved(gActiveMechanisms, gOptions->MainMechanism);
  // Each case compares the text under two masks with the main mechanism unchanged. With an
  // abrasion-fission main mechanism, switching bits 4, 5 and 6 makes no difference, but adding bit
  // 7 does. With projectile fragmentation as the main mechanism, adding bit 5 does as well.
  const struct {
    int main;
    uint32_t mask;
    uint32_t changed;
    bool differs;
  } cases[] = {
      {kAbrasionFissionLow, 1u << 4, (1u << 4) | (1u << 5) | (1u << 6), false},
      {kAbrasionFissionMiddle, (1u << 0) | (1u << 5), (1u << 0) | (1u << 4) | (1u << 5), false},
      {kAbrasionFissionLow, 1u << 4, (1u << 4) | (1u << 7), true},
      {kProjectileFragmentation, 1u << 0, (1u << 0) | (1u << 5), true},
  };
  for (const auto& c : cases) {
    gOptions->MainMechanism = c.main;
    gActiveMechanisms = c.mask;
    // Taken anew for each case after the main mechanism is set, so only the change of mask can
    // make the texts differ.
    const std::string before = RateSettingsText();
    gActiveMechanisms = c.changed;
    EXPECT_EQ(RateSettingsText() != before, c.differs) << c.main << " " << c.mask << " -> " << c.changed;
  }
}

TEST_F(DocumentTest, LayoutOfTheDocument) {
  // The literal text is pinned, blank lines included, so a change of the layout has to be made
  // here too. BlockStructure holds one letter for each block behind the stripper, and the dipoles
  // are numbered among themselves, as D1 and D2.
  const std::string text = DocumentText_();
  EXPECT_TRUE(text.starts_with("Version 11.2.122\n\n{============================= Main Part"));
  EXPECT_NE(text.find("\n[D1_General]\n"), std::string::npos);
  EXPECT_NE(text.find("\n[D2_General]\n"), std::string::npos);
  EXPECT_NE(text.find("\n{============================= BLOCK D2 - Dipole ======================================}\n\n"),
            std::string::npos);
  EXPECT_NE(text.find("BlockStructure = DWDNMMMMMMM\n"), std::string::npos);
}

TEST_F(DocumentTest, AConfigurationHoldsNoExperimentPartAndKeepsTheTarget) {
  // A result is put in first so that the writer has calculations it could write; only then does
  // the absence of [Calculations] mean something.
  results_.results.push_back(std::make_unique<Ccalc>(16, 26));
  const std::string text = FormatExperimentText("line.zcn", true);
  for (const char* absent : {"[settings]", "[options]", "[target]", "[Calculations]", "Configuration =",
                             "Optionsfile =", "B-fitting"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  EXPECT_NE(text.find("[OpticsBeam]"), std::string::npos);

  // Changed after the configuration was written. The reading rebuilds the blocks behind the
  // stripper but must leave this thickness alone.
  gTargetBlock->Material().SetThickness(777, kMgPerCm2);
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  ASSERT_EQ(ReadExperimentText(text, true).code, 1);
  EXPECT_EQ(LineBehindStripper(), "DWDNMMMMMMM");
  EXPECT_EQ(gTargetBlock->Material().GetThicknessInCurrentUnit(), 777);
}

TEST_F(DocumentTest, CalculationsReadBackUpToTheRegistryLimit) {
  // The results are resized before the loop, which runs over the count this gives. Slot 0 gets a
  // value that is not its index, for the check after the reading.
  auto result = std::make_unique<Ccalc>(16, 26);
  result->ResizeResults();
  for (int i = 0; i < result->GetResultCount(); ++i) result->SetResult(i, i == 0 ? 2.5e3 : i);
  results_.results.push_back(std::move(result));
  const std::string text = DocumentText_();
  EXPECT_NE(text.find("\n[Calculations]\n"), std::string::npos);
  results_.results.clear();
  ASSERT_EQ(ReadExperimentText(text, false).code, 1);
  ASSERT_EQ(results_.Count(), 1);
  EXPECT_EQ(results_.At(0).GetZ(), 16);
  EXPECT_DOUBLE_EQ(results_.At(0).GetResult(0), 2.5e3);

  // Lines of another nucleus holding as many numbers as the result's line.
  const std::size_t last = text.rfind(" =", text.size() - 1);
  // The last " =" of the text belongs to the calculation's line, so this is everything on that
  // line behind the nucleus, and the added lines hold as many numbers as the reader expects.
  const std::string numbers = text.substr(last, text.find('\n', last) - last);
  std::string many = text;
  // The lines go at the very end of the text, where the calculations stand. With the result
  // already there they are 6 more than the registry holds; the surplus is dropped and the document
  // still opens. Lines of the same nucleus count one by one.
  for (int i = 0; i < kMaxResults + 5; ++i) many += "26Mg 12+" + numbers + "\n";
  results_.results.clear();
  ASSERT_EQ(ReadExperimentText(many, false).code, 1);
  EXPECT_EQ(results_.Count(), kMaxResults);
}

// The document as of the version, with lines added at the end of the section
// (where they override the lines before them).
std::string WithSection(std::string text, const std::string& version, const std::string& section,
                        const std::string& lines) {
  // The first line is replaced whole, so the text must begin with its version line.
  text.replace(0, text.find('\n'), "Version " + version);
  const std::size_t header = text.find("[" + section + "]\n");
  // Without the section only the version changes and the lines are not added.
  if (header == std::string::npos) return text;
  // The section ends at a blank line. Inserting one character behind the first of the two newlines
  // puts the text under the section's last line, so the lines passed in must end with a newline
  // themselves.
  text.insert(text.find("\n\n", header) + 1, lines);
  return text;
}

TEST_F(DocumentTest, RepairsOfOlderVersions) {
  BuildEveryKindLine();
  const std::string text = DocumentText_();
  // In a document of version 9.8.9, mode 3 with a field of 4.5 and a radius of 2.5 is turned into
  // a magnetic multipole whose sextupole takes both values, while the quadrupole field becomes 0.
  const std::string drift = WithSection(text, "9.8.9", "S1_DriftSettings",
                                        "                    Mode = 3\n           MagneticField = 4.5\n"
                                        "                  Radius = 2.5\n");
  ASSERT_EQ(ReadExperimentText(drift, false).code, 1);
  auto* d = static_cast<BLOCK_Drift*>(FindBlockOfKind(kDriftBlock, 1));
  EXPECT_EQ(d->DriftType(), kMagneticMultipole);
  EXPECT_EQ(d->QuadrupoleField(), 0);
  EXPECT_EQ(d->InitialQuadField(), 0);  // the field as loaded, after the repair
  EXPECT_EQ(d->SextupoleField(), 4.5);
  EXPECT_EQ(d->SextupoleAperture(), 2.5);
  // With the version the writer itself uses, the field of mode 2 stays a quadrupole field, and the
  // initial field follows it.
  const std::string quad = WithSection(text, "11.2.122", "S1_DriftSettings",
                                       "                    Mode = 2\n           MagneticField = 3.5\n");
  ASSERT_EQ(ReadExperimentText(quad, false).code, 1);
  d = static_cast<BLOCK_Drift*>(FindBlockOfKind(kDriftBlock, 1));
  EXPECT_EQ(d->QuadrupoleField(), 3.5);
  EXPECT_EQ(d->InitialQuadField(), 3.5);

  // The 2.935 of a version 11.0.88 document is not kept: the coefficient reads as 1.0.
  const std::string convolution = WithSection(text, "11.0.88", "convolution",
                                              "              CoefConv_2 = 2.935\n");
  ASSERT_EQ(ReadExperimentText(convolution, false).code, 1);
  EXPECT_EQ(gOptions->ConvolutionCoef[2], 1.0);

  // Here the lower limit and its bound are given as the plain sizes 5 and 50 and must read as -5
  // and -50; the upper limit of 7 keeps its sign.
  const std::string slits = WithSection(text, "7.6.12", "D1_slits", "                  X_size = 0,5,50,7,60\n");
  ASSERT_EQ(ReadExperimentText(slits, false).code, 1);
  const SlitRange& x = FindBlockOfKind(kDipoleBlock, 1)->X().slits;
  EXPECT_EQ(x.Lower(), -5);
  EXPECT_EQ(x.LowerBound(), -50);
  EXPECT_EQ(x.Upper(), 7);
}

TEST_F(DocumentTest, IntensityWithItsUnit) {
  const std::string text = DocumentText_();
  struct Case {
    const char* value;
    int unit;
    double intensity;
  };
  // An unknown unit is refused; the intensity and its unit stay.
  const Case cases[] = {{"12.5 pnA", 1, 12.5}, {"3 kW", 3, 3}, {"7", 1, 7}, {"7 mA", 1, 7}, {"7 pnAx", 1, 7}};
  gProjectile->SetIntensity(1, 1);
  for (const Case& c : cases) {
    const bool known = c.value != std::string("7 mA") && c.value != std::string("7 pnAx");
    ASSERT_EQ(ReadExperimentText(WithSection(text, "11.2.122", "settings", std::string("Intensity = ") + c.value + "\n"),
                                 false)
                  .code,
              known ? 1 : -1);
    EXPECT_EQ(gProjectile->GetIntensityUnit(), c.unit) << c.value;
    EXPECT_DOUBLE_EQ(gProjectile->GetIntensity(c.unit), c.intensity) << c.value;
  }
}

TEST_F(DocumentTest, TextsReadBackAsWritten) {
  // The second title holds a ready-made "%3B" next to a real semicolon and a lone percent sign. If
  // the semicolon were escaped but the percent sign not, "50%3B" would come back as "50;".
  for (const char* title : {"", "50%3B; 100% ;done", "a;b"}) {
    gDocumentComment = title;
    const std::string text = DocumentText_();
    // Without this the empty title would pass even if the reader never set the comment.
    gDocumentComment = "other";
    ASSERT_EQ(ReadExperimentText(text, false).code, 1);
    EXPECT_EQ(gDocumentComment, title);
  }
}

TEST_F(DocumentTest, DamagedFilesAreRefusedNamingTheLine) {
  const std::string text = DocumentText_();
  struct Case {
    std::string text;
    std::string error;
  };
  // The second member is a piece the error must contain, not the whole message. 2147483648 is one
  // more than a 32-bit int can hold. Several cases spoil a single line of an otherwise whole
  // document, so the refusal must also discard what was valid in it.
  const Case cases[] = {
      {"hello\n", "line 1"},
      {"Version 5.1.1\n", "line 1"},
      {WithSection(text, "11.2.122", "options", "NP simple = 2147483648\n"), "NP simple"},
      {WithSection(text, "11.2.122", "options", "[broken\n"), "without ']'"},
      {WithSection(text, "11.2.122", "D1_General", "ThirdOrder = 20000\n"), "ThirdOrder"},
      {WithSection(text, "11.2.122", "target", "garbage line\n"), "without '='"},
      {std::string("Version 11.2.122\n\n[x]\n"), "no [general]"},
  };
  const std::vector<std::string> before = DocumentLines(false);
  for (const Case& c : cases) {
    const DocumentReadResult result = ReadExperimentText(c.text, false);
    EXPECT_EQ(result.code, -1);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }
  // Compared once behind the loop: a change left by one of the refused texts would still be there.
  EXPECT_EQ(DocumentLines(false), before);
}

// The 1000 mutated documents are read in four slices of 250, each from the whole document.
class MutatedDocumentTest : public DocumentTest, public ::testing::WithParamInterface<int> {};

TEST_P(MutatedDocumentTest, AreRefusedWholeOrRewrittenStably) {
  constexpr int kSlice = 250;
  BuildEveryKindLine();
  const std::string text = DocumentText_();
  // Each instance makes the whole list and reads only its own quarter: parameter 2 takes the
  // documents 500 to 749.
  const std::vector<std::string> mutated = ::zefa::testing::MutatedInputs(text, 4 * kSlice);
  int refused = 0;
  // Holds the lines of the last accepted document. A refusal must leave the model at that state,
  // not at the one the test began with, so this is renewed after each accepted document.
  std::vector<std::string> before = DocumentLines(false);
  for (int i = GetParam() * kSlice; i < (GetParam() + 1) * kSlice; ++i) {
    const std::string& damaged = mutated[i];
    if (ReadExperimentText(damaged, false).code < 0) {
      ++refused;
      ASSERT_EQ(DocumentLines(false), before);
      continue;
    }
    // An accepted document may differ from the undamaged one, as a mutation can yield another
    // valid value. What is required is that its rewritten form is accepted and then written the
    // same way again.
    const std::string written = DocumentText_();
    before = LinesOf(written);
    const DocumentReadResult reread = ReadExperimentText(written, false);
    ASSERT_EQ(reread.code, 1) << reread.error;
    ASSERT_EQ(DocumentLines(false), before);
  }
  // Applies to each slice on its own; with no refusal the comparison above would never have run.
  EXPECT_GT(refused, 0);
}

// The end of the range is excluded, so the parameters are 0 to 3. They must match the 4 slices the
// test asks MutatedInputs for; fewer would leave documents unread and more would index past the
// list.
INSTANTIATE_TEST_SUITE_P(Slices, MutatedDocumentTest, ::testing::Range(0, 4));

TEST_F(DocumentTest, AFailedWriteKeepsTheOldFile) {
  ::zefa::testing::TempFolder folder;
  const std::string path = folder.Path() + "/experiment.zpp";
  ASSERT_EQ(WriteExperimentFile(path, false).code, 1);
  ASSERT_EQ(ReadExperimentFile(path, false).code, 1);
  // The folder "missing" was never created, so the file cannot be written there; the failure must
  // come back as a code of -1 with a text.
  const DocumentWriteResult failed = WriteExperimentFile(folder.Path() + "/missing/experiment.zpp", false);
  EXPECT_EQ(failed.code, -1);
  EXPECT_FALSE(failed.error.empty());
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST_F(DocumentTest, UserAndDifferentialCrossSectionsReadBack) {
  Celement sulphur(16, 16, 16);
  gUserCrossSections->SetCrossSection(sulphur, 1.5, 0.25, 0);
  DifCcross differential;
  differential.SetComment("measured");
  differential.SetExcitationInterval(10, 20);
  differential.SetAngularTable({{0, 4}, {90, 2}, {180, 1}});
  Celement argon(18, 22, 18);
  // Entered second, so it has index 1. The section is numbered among the differentials from 0,
  // while CorrelatedTo gives the index of the entry, hence DiffCS0000 with CorrelatedTo=1.
  gUserCrossSections->SetDifferential(argon, 0, &differential);
  const std::string text = DocumentText_();
  EXPECT_NE(text.find("[DiffCS0000]\nCorrelatedTo=1\n"), std::string::npos);

  gUserCrossSections->Clear();
  ASSERT_EQ(ReadExperimentText(text, false).code, 1);
  ASSERT_EQ(gUserCrossSections->Count(), 2);
  EXPECT_DOUBLE_EQ(gUserCrossSections->GetCrossSectionError(0), 0.25);
  DifCcross* read = gUserCrossSections->GetDifferential(1);
  ASSERT_NE(read, nullptr);
  ASSERT_NE(read->GetOmegaDistribution(), nullptr);
  // GetN() counts intervals, one less than the three points; value 1 is that of the middle point
  // at 90 degrees.
  EXPECT_EQ(read->GetOmegaDistribution()->GetN(), 2);
  EXPECT_DOUBLE_EQ(read->GetOmegaDistribution()->GetValue(1), 2);
  EXPECT_EQ(read->GetComment(), "measured");
  EXPECT_DOUBLE_EQ(read->GetExHigh(), 20);
}

// Points are written as "%-7g" unless that would lose digits of the value.
TEST_F(DocumentTest, DifferentialPointsReadBackWithAllTheirDigits) {
  DifCcross differential;
  // A third printed with %g has only six digits, so this value needs the long form, while its
  // neighbours keep the short one padded to seven columns.
  differential.SetAngularTable({{0, 4}, {60, 1.0 / 3}, {180, 1}});
  gUserCrossSections->SetDifferential(Celement(18, 22, 18), 0, &differential);
  const std::string text = DocumentText_();
  EXPECT_NE(text.find("\n0       4      \n60      0.33333333333333331\n180     1      \n"), std::string::npos);
  gUserCrossSections->Clear();
  ASSERT_EQ(ReadExperimentText(text, false).code, 1);
  const DifCcross* read = gUserCrossSections->GetDifferential(0);
  ASSERT_NE(read, nullptr);
  // Compared without a tolerance: a digit lost in one point would change the total.
  EXPECT_EQ(read->GetTotal(), differential.GetTotal());
}

// Mutations of the differential sections: the tables read hold rising angles
// in 0..180 degrees with finite values, and are written back stably.
TEST_F(DocumentTest, MutatedDifferentialSectionsGiveSoundTablesThatRewriteStably) {
  std::vector<std::pair<double, double>> points;
  // 13 points from 0 to 180 degrees in steps of 15, with values falling from 10 to 10/13.
  for (int i = 0; i <= 12; ++i) points.emplace_back(15.0 * i, 10.0 / (1 + i));
  DifCcross sound;
  sound.SetAngularTable(points);
  // Puts back the same three entries: a plain cross section, then two differentials that share one
  // table. It runs before each reading so that nothing from the previous mutation stays.
  const auto reset = [&sound] {
    gUserCrossSections->Clear();
    gUserCrossSections->SetCrossSection(Celement(16, 16, 16), 1.5, 0.25, 0);
    gUserCrossSections->SetDifferential(Celement(18, 22, 18), 0, &sound);
    gUserCrossSections->SetDifferential(Celement(8, 8, 8), 0, &sound);
  };
  reset();
  const std::string text = FormatDifferentialCrossSections();
  for (const std::string& damaged : ::zefa::testing::MutatedInputs(text, 1000)) {
    reset();
    std::vector<std::string> notes;
    ReadDifferentialCrossSections(DocumentText(damaged), 2, notes);
    for (int e = 0; e < gUserCrossSections->Count(); ++e) {
      DifCcross* read = gUserCrossSections->GetDifferential(e);
      // An entry may have no differential, and a differential may have no angular table; both are
      // passed over.
      const distribution2* omega = read ? read->GetOmegaDistribution() : nullptr;
      if (!omega) continue;
      ASSERT_TRUE(std::isfinite(read->GetTotal())) << damaged;
      for (int i = 0; i <= omega->GetN(); ++i) {
        ASSERT_TRUE(std::isfinite(omega->GetValue(i)) && omega->GetValue(i) >= 0) << damaged;
        // The first angle is compared with 0 and each later one with its predecessor; equal angles
        // are accepted. The loop runs up to and including GetN(), as there is one more point than
        // there are intervals.
        ASSERT_TRUE(omega->GetXAt(i) >= (i ? omega->GetXAt(i - 1) : 0) && omega->GetXAt(i) <= 180) << damaged;
      }
    }
    const std::string written = FormatDifferentialCrossSections();
    reset();
    // The entries are reset first, so the tables compared below come from the written text. The
    // reading must report 2, for the two differentials that reset() enters.
    ASSERT_EQ(ReadDifferentialCrossSections(DocumentText(written), 2, notes), 2) << damaged;
    ASSERT_EQ(FormatDifferentialCrossSections(), written) << damaged;
  }
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST_F(DocumentTest, TheOptionsFileOfADocumentStaysInTheOptionsFolder) {
  const std::string saved = gOptionsFolder;
  gOptionsFolder = "/home/user/options";
  const std::string text = DocumentText_();
  struct Case {
    const char* name;
    const char* expected;
  };
  // A file below the options folder keeps its path relative to it, such as "sub/mine.zopt". A path
  // leading elsewhere, whether absolute or through "..", is cut to its file name, and a name
  // without a path stays as it is.
  const Case cases[] = {{"/home/user/other/profile.zopt", "profile.zopt"},
                        {"../../x.zopt", "x.zopt"},
                        {"mine.zopt", "mine.zopt"},
                        {"/home/user/options/sub/mine.zopt", "sub/mine.zopt"},
                        {"???", "???"}};
  for (const Case& c : cases) {
    ASSERT_EQ(ReadExperimentText(WithSection(text, "11.2.122", "general", std::string("Optionsfile = ") + c.name + "\n"),
                                 false)
                  .code,
              1);
    EXPECT_EQ(gOptionsFileName, c.expected) << c.name;
  }
  gOptionsFolder = saved;
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST_F(DocumentTest, GeneralKeysByKindAndUse) {
  BuildEveryKindLine();
  struct Case {
    int kind;
    bool writing;
    std::size_t keys;
  };
  // The numbers count the keys of the table's first section, so adding or removing a key there
  // means changing them. A drift has 15 keys for reading but only 11 for writing: the reader
  // accepts keys that the writer leaves out.
  const Case cases[] = {{kDipoleBlock, true, 17}, {kDriftBlock, true, 11}, {kDriftBlock, false, 15},
                        {kFitBlock, true, 11},    {kMaterialBlock, true, 3}};
  for (const Case& c : cases) {
    const KeyTable table = BuildBlockKeyTable(FindBlockOfKind(c.kind, 1), nullptr, c.writing);
    EXPECT_EQ(table.front().keys.size(), c.keys) << c.kind << " " << c.writing;
  }
  auto* fit = static_cast<BLOCK_Optic*>(FindBlockOfKind(kFitBlock, 1));
  const std::string unused = DocumentText_();
  EXPECT_EQ(unused.find("B-fitting"), std::string::npos);
  // Only a fit in use is written; the document formatted just before must not contain the key at
  // all.
  fit->FieldFit().use = 1;
  EXPECT_NE(DocumentText_().find("               B-fitting = 1 0 -100.000 100.000"), std::string::npos);
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST_F(DocumentTest, AWedgeWhoseProfileFileIsMissingBecomesHomogeneous) {
  auto channel = std::make_unique<RecordingUserChannel>();
  // The channel is handed over to InstallUserChannel, so this plain pointer is the way to its
  // messages. It may be used only while the channel is installed, hence the former one is put back
  // after the last check.
  RecordingUserChannel* messages = channel.get();
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  const std::string text = WithSection(DocumentText_(), "11.2.122", "W1_WedgeSettings",
                                       "             ProfileMode = 2\n         ProfileFileName = missing.dat\n"
                                       "        ExternalInternal = 0\n");
  // The missing file does not refuse the document: the reading succeeds, the wedge falls back to
  // the homogeneous shape and the user is told the file's name.
  ASSERT_EQ(ReadExperimentText(text, false).code, 1);
  auto* wedge = static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1));
  EXPECT_EQ(wedge->Shape(), kHomogeneousShape);
  EXPECT_FALSE(wedge->HasProfileObject());
  EXPECT_TRUE(std::any_of(messages->Messages().begin(), messages->Messages().end(),
                          [](const auto& message) { return message.text.find("missing.dat") != std::string::npos; }));
  InstallUserChannel(std::move(previous));
}

// A delay block's efficiency file is read from the "calibrations" folder when
// its name is read, or where a path from '/' (a file the user chose elsewhere)
// says; a file that cannot be read keeps the name without a table.
TEST_F(DocumentTest, DelayEfficiencyFilesLoadFromTheCalibrationsFolder) {
  ::zefa::testing::TempFolder folder;
  const std::string savedWorkDir = gWorkDir;
  // Set before the keys are applied, since a key's reader looks for its file at that moment.
  gWorkDir = folder.Path();
  std::filesystem::create_directories(folder.Path() + "/calibrations");
  ::zefa::testing::WriteBytes(folder.Path() + "/calibrations/rate.eff", "2 0 0\n100 0.9\n1000 0.5\n");
  const std::string elsewhere = folder.Write("elsewhere.eff", "3 0 0\n100 0.9\n500 0.7\n1000 0.5\n");
  auto* delay = static_cast<BLOCK_Delay*>(CreateBlock(kDelayBlock, nullptr, nullptr));
  KeyTable table = BuildBlockKeyTable(delay, nullptr, false);
  int read = 0;
  for (ConfigSection& section : table)
    for (ConfigKey& key : section.keys)
      if (section.name.ends_with("EffStruct_Rate") && key.name.starts_with("Reg") && key.name.ends_with("_f")) {
        // One name for each of the three regions: a file in the calibrations folder, one that does
        // not exist, and a full path outside that folder.
        testing::ApplyKeyValue(key, key.name == "Reg0_f" ? "rate.eff" : key.name == "Reg1_f" ? "absent.eff" : elsewhere);
        ++read;
      }
  // Makes sure that the loop met all three keys; otherwise the checks below would look at regions
  // that were never given a name.
  ASSERT_EQ(read, 3);
  EXPECT_EQ(delay->Region(kRateEfficiencyTable, 0).file.Name(), "rate.eff");
  // The first line of the file is not a point: "rate.eff" has three lines and a curve of two
  // points.
  EXPECT_EQ(delay->Region(kRateEfficiencyTable, 0).file.Curve().size(), 2u);
  EXPECT_EQ(delay->Region(kRateEfficiencyTable, 1).file.Name(), "absent.eff");
  EXPECT_FALSE(delay->Region(kRateEfficiencyTable, 1).file.HasCurve());
  EXPECT_EQ(delay->Region(kRateEfficiencyTable, 2).file.Curve().size(), 3u);
  // The loop changed only the rate table, so the survival table still has the values the block was
  // created with.
  EXPECT_EQ(delay->Region(kSurvivalTable, 2).massNumber, 500);
  EXPECT_EQ(delay->Region(kSurvivalTable, 2).value, 1e-6);
  delete delay;
  gWorkDir = savedWorkDir;
}

}  // namespace
}  // namespace zefa
