#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "beamline/beam_line.h"
#include "beamline/block_kind.h"
#include "beamline/degrader_profile.h"
#include "beamline/matter_blocks.h"
#include "beamline/wedge_block.h"
#include "foundation/differential_cross_section.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "platform/system/user_channel.h"
#include "documents/experiment_reader.h"
#include "documents/options_file.h"
#include "documents/tests/document_fixture.h"
#include "settings/program_options.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::DocumentTest;

std::string CurrentDocument() { return FormatExperimentText("experiment.zpp", false); }

TEST_F(DocumentTest, EveryBeamReopensWithItsChargeState) {
  while (gLastBlock != gStripperBlock) delete gLastBlock;  // a short document
  for (int Z = 1; Z <= 118; ++Z) {
    for (const int Q : {Z, 1}) {
      gProjectile->Set(Z, Z + 1, Q);
      const std::string text = CurrentDocument();
      gProjectile->Set(20, 28, 20);
      ASSERT_EQ(ReadExperimentText(text, false).code, 1);
      EXPECT_EQ(gProjectile->GetZ(), Z) << Q;
      EXPECT_EQ(gProjectile->GetA(), 2 * Z + 1) << Q;
      EXPECT_EQ(gProjectile->GetQ(), Q) << Z;
    }
  }
}

TEST_F(DocumentTest, SavedBeamLinesReadAsTheIonTheyName) {
  const std::string text = CurrentDocument();
  struct Case {
    const char* line;
    int Z, A, Q;
  };
  const Case cases[] = {{"14C6+", 6, 14, 6},     {"12C3+", 6, 12, 3},  {"19F5+", 9, 19, 5},
                        {"127I20+", 53, 127, 20}, {"2H1+", 1, 2, 1},    {"58Ni28+", 28, 58, 28},
                        {"238U", 92, 238, 92},    {"14C 6+", 6, 14, 6}, {"127I", 53, 127, 53}};
  for (const Case& c : cases) {
    const std::string line = std::string("A,Z,Q = ") + c.line + "\n";
    const std::size_t at = text.find("\n\n", text.find("[settings]\n")) + 1;  // the last line wins
    ASSERT_EQ(ReadExperimentText(std::string(text).insert(at, line), false).code, 1);
    EXPECT_EQ(gProjectile->GetZ(), c.Z) << c.line;
    EXPECT_EQ(gProjectile->GetA(), c.A) << c.line;
    EXPECT_EQ(gProjectile->GetQ(), c.Q) << c.line;
  }
}

TEST_F(DocumentTest, RereadingReplacesTheCalculationsAndTheirRateSum) {
  for (const int Z : {16, 18}) {
    auto result = std::make_unique<Ccalc>(Z, Z + 10);
    result->ResizeResults();
    results_.results.push_back(std::move(result));
  }
  Celement sulphur(16, 16, 16);
  gUserCrossSections->SetCrossSection(sulphur, 1.5, 0.25, 0);
  const std::string text = CurrentDocument();
  for (int pass = 0; pass < 3; ++pass) {
    gResultRateSum = 99;
    ASSERT_EQ(ReadExperimentText(text, false).code, 1);
    EXPECT_EQ(results_.Count(), 2);
    EXPECT_EQ(gUserCrossSections->Count(), 1);
    EXPECT_EQ(gResultRateSum, 0);
  }
  gResultRateSum = 5;
  ASSERT_EQ(ReadExperimentText("Version 11.2.122\n\n[x]\n", false).code, -1);
  EXPECT_EQ(gResultRateSum, 5);
  EXPECT_EQ(results_.Count(), 2);
  EXPECT_EQ(gUserCrossSections->Count(), 1);
}

TEST_F(DocumentTest, FreshBlocksReopenAsTheyWereSaved) {
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  for (const int kind : {kRFseparBlock, kRFbuncherBlock, kSolenoidBlock}) CreateBlock(kind, nullptr, nullptr);
  const std::vector<std::string> written = DocumentLines(false);
  ASSERT_EQ(ReadExperimentText(CurrentDocument(), false).code, 1);
  ExpectSameLines(DocumentLines(false), written);
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST_F(DocumentTest, AByteOrderMarkIsNotPartOfTheFirstLine) {
  gDocumentComment = "marked";
  const std::string text = std::string(kUtf8ByteOrderMark) + CurrentDocument();
  gDocumentComment = "other";
  ASSERT_EQ(ReadExperimentText(text, false).code, 1);
  EXPECT_EQ(gDocumentComment, "marked");
}

TEST_F(DocumentTest, OnlyRegularFilesAreOpened) {
  const std::vector<std::string> before = DocumentLines(false);
  for (const char* path : {"/dev/zero", "/dev/null", "/"}) {
    const DocumentReadResult result = ReadExperimentFile(path, false);
    EXPECT_EQ(result.code, -2) << path;
    EXPECT_NE(result.error.find("not a regular file"), std::string::npos) << result.error;
  }
  EXPECT_EQ(DocumentLines(false), before);
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

// The document with the line added at the end of the section, where it overrides the lines before it.
std::string WithLine(std::string text, const std::string& section, const std::string& line) {
  const std::size_t header = text.find("[" + section + "]\n");
  if (header != std::string::npos) text.insert(text.find("\n\n", header) + 1, line + "\n");
  return text;
}

TEST_F(DocumentTest, HugeCountsAreRefused) {
  const std::vector<std::string> before = DocumentLines(false);
  for (const char* line : {"NP simple = 2147483647000", "NP simple = nan", "NP wedge = -inf"})
    EXPECT_EQ(ReadExperimentText(WithLine(CurrentDocument(), "options", line), false).code, -1) << line;
  EXPECT_EQ(DocumentLines(false), before);
}

TEST_F(DocumentTest, HugeAndNonFiniteNumbersAreNeverStored) {
  // A number outside its key's range refuses the document whole, naming the key; the rest are stored finite.
  const struct {
    const char* section;
    const char* line;
    const char* refusedKey;  // null when the numbers lie within their ranges
  } cases[] = {
      {"settings", "Energy = nan", "Energy"},
      {"settings", "RF frequency = -inf", "RF frequency"},
      {"settings", "Bunch length = 1e999", "Bunch length"},
      {"settings", "Energy = -nan(0x1)", "Energy"},
      {"target", "Target contents = 0,4,1000000,9.012", nullptr},
      // More atoms than a component keeps, taken as the 1000000 it keeps, as earlier versions took it.
      {"target", "Target contents = 0,4,2147483647,9.012", nullptr},
      {"target", "Target contents = 0,4,2147483648,9.012", "Target contents"},
      // A weight the element does not keep, taken as Z as earlier versions took it.
      {"target", "Target contents = 0,4,2,504.5", nullptr},
      {"target", "Target contents = 0,2147483647,-2147483648,nan", "Target contents"},
      {"target", "Target thickness = 1e300,inf,nan,1e308,3,4", "Target thickness"},
      {"target", "Target thickness = 2147483648,1,1,1,1,1", "Target thickness"},
      {"D1_General", "Length = 1e999", "Length"},
      {"D1_slits", "X_size = 1,nan,-inf,inf,1e400", "X_size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<std::string> before = DocumentLines(false);
    const DocumentReadResult result = ReadExperimentText(WithLine(CurrentDocument(), c.section, c.line), false);
    if (c.refusedKey) {
      ASSERT_EQ(result.code, -1);
      EXPECT_NE(result.error.find(Format("\"%s\" in [%s]", c.refusedKey, c.section)), std::string::npos)
          << result.error;
      ExpectSameLines(DocumentLines(false), before);
      continue;
    }
    ASSERT_EQ(result.code, 1);
    const std::string written = CurrentDocument();
    for (const char* word : {"nan", "inf", "NAN", "INF"}) EXPECT_EQ(written.find(word), std::string::npos);
    const std::vector<std::string> lines = DocumentLines(false);
    ASSERT_EQ(ReadExperimentText(written, false).code, 1);
    ExpectSameLines(DocumentLines(false), lines);
  }
}

// The fusion model's numbers take what the fusion dialog's fields take: one below 0 is refused
// naming its key, the document as it was; 0 is read. A diffuseness below 0, which earlier versions
// took as the least one where it is used, as 0 is, opens as 0 (old_form_lines_test).
TEST_F(DocumentTest, FusionNumbersBelowZeroAreRefusedNamingTheirKey) {
  const std::string text = CurrentDocument();
  const std::vector<std::string> before = DocumentLines(false);
  std::string zeros = text;
  for (const std::string key : {"H_omega", "WS_V0", "WS_R0", "WS_a"}) {
    SCOPED_TRACE(key);
    const DocumentReadResult refused = ReadExperimentText(WithLine(text, "mechanism", key + " = -0.5"), false);
    ASSERT_EQ(refused.code, -1);
    EXPECT_NE(refused.error.find(Format("\"%s\" in [mechanism]", key.c_str())), std::string::npos) << refused.error;
    ExpectSameLines(DocumentLines(false), before);
    zeros = WithLine(zeros, "mechanism", key + " = 0");
  }
  zeros = WithLine(zeros, "mechanism", "FusDiffuseness = 0");
  ASSERT_EQ(ReadExperimentText(zeros, false).code, 1);
  EXPECT_EQ(gOptions->FusionDiffuseness, 0);
}

// A defect in microns the target or degrader would not keep (thicker than the layer, below 0)
// opens with 0.1 %, which the layer takes instead, as earlier versions took it, whatever the
// version line; the message names the line, whichever of the thickness and defect lines comes last.
TEST_F(DocumentTest, ADefectInMicronsTheLayerWouldNotKeepOpensWithTheShareItTakes) {
  const std::string text = CurrentDocument();
  const struct {
    const char* first;
    const char* second;
    const char* namedKey;  // null when the defect is kept
    const char* microns;
  } cases[] = {
      {"Target thickness = 0,100,1.848,0,0,0", "Target Defect = 1,500", "Target Defect", "500"},
      {"Target thickness = 0,100,1.848,0,0,0", "Target Defect = 1,-5", "Target Defect", "-5"},
      {"Target Defect = 1,500", "Target thickness = 0,100,1.848,0,0,0", "Target thickness", "500"},
      {"Target thickness = 0,100,1.848,0,0,0", "Target Defect = 1,100", nullptr, "100"},
  };
  for (const char* version : {"Version 11.2.122", "Version 11.2.100"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(version) + ": " + c.first + " / " + c.second);
      std::string lines = WithLine(WithLine(text, "target", c.first), "target", c.second);
      lines.replace(0, lines.find('\n'), version);
      const auto [opened, told] = testing::ReadExperimentTextTelling(lines);
      ASSERT_EQ(opened.code, 1) << opened.error;
      if (!c.namedKey) {
        EXPECT_EQ(told.find("holds a defect"), std::string::npos) << told;
        EXPECT_EQ(gTargetBlock->Material().GetDefect(), 100);
        continue;
      }
      EXPECT_NE(told.find(Format("\"%s\" in [target] holds a defect of %s micron in a layer of 100 micron: 0.1 %% "
                                 "was taken",
                                 c.namedKey, c.microns)),
                std::string::npos)
          << told;
      EXPECT_DOUBLE_EQ(gTargetBlock->Material().GetDefectInUnit(kMicron), 0.1);
    }
  }
}

// So in a block's part too (a material, a target or a degrader behind the stripper), read with a
// table kept for the block kind: each part is checked against its own layer, never the last one's.
TEST_F(DocumentTest, ADefectInMicronsABlocksLayerWouldNotKeepOpensWithTheShareItTakes) {
  for (const int kind : {kTargetBlock, kTargetBlock, kStripperBlock}) CreateBlock(kind, nullptr, nullptr);
  const std::string text = CurrentDocument();
  const std::string thin = "thickness = 0,100,1.848,0,0,0";
  const struct {
    const char* section;
    std::string first;
    std::string second;
    const char* namedKey;
    const char* microns;
  } cases[] = {
      {"M1_Compound", thin, "Defect = 1,500", "Defect", "500"},
      {"M1_Compound", "Defect = 1,250", thin, "thickness", "250"},  // within the 300 micron saved before
      {"T2_Compound", thin, "Defect = 1,500", "Defect", "500"},
      {"R2_Compound", thin, "Defect = 1,-5", "Defect", "-5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + ": " + c.first + " / " + c.second);
    ASSERT_NE(text.find(std::string("[") + c.section + "]"), std::string::npos);
    const auto [opened, told] =
        testing::ReadExperimentTextTelling(WithLine(WithLine(text, c.section, c.first), c.section, c.second));
    ASSERT_EQ(opened.code, 1) << opened.error;
    EXPECT_NE(told.find(Format("\"%s\" in [%s] holds a defect of %s micron in a layer of 100 micron: 0.1 %% was taken",
                               c.namedKey, c.section, c.microns)),
              std::string::npos)
        << told;
    if (std::string(c.section) == "M1_Compound") {
      auto* material = static_cast<BLOCK_Compound*>(FindBlockOfKind(kMaterialBlock, 1));
      EXPECT_DOUBLE_EQ(material->Material().GetDefectInUnit(kMicron), 0.1);
    }
  }
  // A defect of 500 micron in a thick layer, then a new target's part (its layer of 0 micron, its
  // defect in %) read with the same table.
  const std::string twoParts = WithLine(WithLine(text, "T2_Compound", "thickness = 0,1000,1.848,0,0,0"), "T2_Compound",
                                        "Defect = 1,500");
  const auto [opened, told] = testing::ReadExperimentTextTelling(twoParts);
  ASSERT_EQ(opened.code, 1) << opened.error;
  EXPECT_EQ(told.find("holds a defect"), std::string::npos) << told;
}

// The mass model's parts above what the model holds open as the largest it holds, which the
// model brought them to, with a note naming their key; -1 (which kept the previous part) is
// refused naming the key; the largest it holds is read.
TEST_F(DocumentTest, MassModelPartsAboveTheModelsOpenAsItsLargest) {
  const std::string text = CurrentDocument();
  const struct {
    const char* key;
    int above;
    int largest;
    int (s_mass::*read)() const;
  } cases[] = {{"MassMethod", 2, 1, &s_mass::GetMassMethod},
               {"MassDataBase", 3, 2, &s_mass::GetMassDatabase},
               {"Mass formula", 3, 2, &s_mass::GetMassFormula}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::vector<std::string> before = DocumentLines(false);
    const DocumentReadResult refused = ReadExperimentText(WithLine(text, "mechanism", Format("%s = -1", c.key)), false);
    ASSERT_EQ(refused.code, -1);
    EXPECT_NE(refused.error.find(Format("\"%s\" in [mechanism]", c.key)), std::string::npos) << refused.error;
    ExpectSameLines(DocumentLines(false), before);
    const auto [taken, told] = testing::ReadExperimentTextTelling(WithLine(text, "mechanism", Format("%s = %d", c.key, c.above)));
    ASSERT_EQ(taken.code, 1) << taken.error;
    EXPECT_NE(told.find(Format("\"%s\" in [mechanism] holds %d, past its range", c.key, c.above)), std::string::npos)
        << told;
    EXPECT_EQ((gMassModel->*c.read)(), c.largest);
    ASSERT_EQ(ReadExperimentText(WithLine(text, "mechanism", Format("%s = %d", c.key, c.largest)), false).code, 1);
    EXPECT_EQ((gMassModel->*c.read)(), c.largest);
  }
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST_F(DocumentTest, AShortenedDocumentIsReadWithAWarningNamingWhatIsMissing) {
  const std::string text = CurrentDocument();
  const std::size_t d2 = text.find("{============================= BLOCK D2");
  ASSERT_NE(d2, std::string::npos);
  const std::string cut = text.substr(0, text.find("\n[", text.find("[N1_General]")) + 1);
  struct Case {
    std::string text;
    const char* warning;  // null for none
  };
  const Case cases[] = {
      {text, nullptr},
      {text.substr(0, d2), "D2, N1, M1, M2, M3, M4, M5, M6, M7"},
      {cut, "M1, M2"},
      {cut.substr(0, cut.size() - 3), "may have been cut"},
  };
  for (const Case& c : cases) {
    auto channel = std::make_unique<RecordingUserChannel>();
    RecordingUserChannel* messages = channel.get();
    std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
    EXPECT_EQ(ReadExperimentText(c.text, false).code, 1);
    if (c.warning) {
      ASSERT_EQ(messages->Messages().size(), 1u) << c.warning;
      EXPECT_NE(messages->Messages()[0].text.find(c.warning), std::string::npos) << messages->Messages()[0].text;
    } else {
      EXPECT_TRUE(messages->Messages().empty());
    }
    InstallUserChannel(std::move(previous));
  }
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST_F(DocumentTest, ALongDifferentialTableKeepsItsFirstPointsWithAMessage) {
  Celement sulphur(16, 16, 16);
  gUserCrossSections->SetCrossSection(sulphur, 1.5, 0.25, 0);
  DifCcross differential;
  differential.SetAngularTable({{0, 4}, {180, 1}});
  gUserCrossSections->SetDifferential(sulphur, 0, &differential);
  std::string text = CurrentDocument();
  const std::size_t count = text.find("NofPoints  = 2\n");
  ASSERT_NE(count, std::string::npos);
  std::string lines = "NofPoints  = 100000\n";
  for (int i = 0; i < 100000; ++i) lines += Format("%g 1\n", i * 180.0 / 99999);
  ASSERT_EQ(text.find("\n[", count), std::string::npos);  // the last section
  text = text.substr(0, count) + lines;

  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel* messages = channel.get();
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  EXPECT_EQ(ReadExperimentText(text, false).code, 1);
  ASSERT_FALSE(messages->Messages().empty());
  EXPECT_NE(messages->Messages().back().text.find("100000 points"), std::string::npos);
  InstallUserChannel(std::move(previous));
  DifCcross* read = gUserCrossSections->GetDifferential(0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetOmegaDistribution()->GetN() + 1, kMaxAngularPoints);
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

using testing::SixteenStepProfileText;

TEST_F(DocumentTest, ACurvedWedgeProfileInsideTheDocumentReopens) {
  auto* wedge = testing::FirstWedgeWithProfileInside();
  ASSERT_NE(wedge, nullptr);
  const std::vector<std::string> written = DocumentLines(false);
  ASSERT_EQ(ReadExperimentText(CurrentDocument(), false).code, 1);
  wedge = static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1));
  EXPECT_EQ(wedge->Shape(), kCurvedShape);
  ExpectSameLines(DocumentLines(false), written);
}

// A document naming "../../elsewhere/x.degra" as its wedge's profile file and
// "../../x:y.zopt" as its options file keeps the names of those files in the
// degrader and options folders: the profile is read from the degrader folder
// only, and the options written at shutdown go to the options folder, not to
// the working folder.
TEST_F(DocumentTest, NamesADocumentHoldsStayInTheDegraderAndOptionsFolders) {
  namespace fs = std::filesystem;
  using ::zefa::testing::TempFolder;
  TempFolder root;
  for (const char* folder : {"work/degrader", "work/options", "elsewhere", "cwd"}) fs::create_directories(root / folder);
  const std::string profile = SixteenStepProfileText();
  root.Write("elsewhere/x.degra", profile);
  ::zefa::testing::SavedValues<std::string, std::string, std::string> saved(gDegraderFolder, gOptionsFolder,
                                                                           gOptionsFileName);
  gDegraderFolder = root / "work/degrader";
  gOptionsFolder = root / "work/options";
  struct WorkingFolder {
    const fs::path previous = fs::current_path();
    explicit WorkingFolder(const fs::path& folder) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(previous); }
  } workingFolder(root / "cwd");
  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel* messages = channel.get();
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));

  auto* wedge = static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1));
  ASSERT_NE(wedge, nullptr);
  wedge->SetShape(kCurvedShape);
  wedge->SetProfileInternal(0);
  wedge->SetProfileFileName("../../elsewhere/x.degra");
  gOptionsFileName = "../../x:y.zopt";
  const std::string text = CurrentDocument();
  EXPECT_EQ(ReadExperimentText(text, false).code, 1);
  wedge = static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1));
  EXPECT_EQ(wedge->GetProfileFileName(), "x.degra");
  EXPECT_EQ(wedge->Shape(), kHomogeneousShape);
  const std::size_t told = messages->Messages().size();
  ASSERT_GE(told, 1u);
  EXPECT_NE(messages->Messages().back().text.find("\"x.degra\""), std::string::npos) << messages->Messages().back().text;
  for (const RecordingUserChannel::Message& message : messages->Messages())
    EXPECT_EQ((message.caption + message.text).find("elsewhere"), std::string::npos) << message.caption;
  EXPECT_EQ(gOptionsFileName, "x:y.zopt");
  EXPECT_TRUE(WriteOptionsFile("", true));
  EXPECT_TRUE(fs::is_regular_file(root / "work/options/x:y.zopt"));
  EXPECT_TRUE(fs::is_empty(root / "cwd"));
  EXPECT_EQ(root.Listing(), "cwd;elsewhere;work;");
  EXPECT_EQ(root.Read("elsewhere/x.degra"), profile);

  root.Write("work/degrader/x.degra", profile);
  EXPECT_EQ(ReadExperimentText(text, false).code, 1);
  wedge = static_cast<BLOCK_Wedge*>(FindBlockOfKind(kWedgeBlock, 1));
  EXPECT_EQ(wedge->Shape(), kCurvedShape);
  EXPECT_EQ(messages->Messages().size(), told);

  InstallUserChannel(std::move(previous));
}

}  // namespace
}  // namespace zefa
