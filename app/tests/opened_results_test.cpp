// The results a document holds are judged when it is opened: an unchanged
// document gives them back bit for bit; a half-life of the database, a nuclide
// state, an attached cross-section file, a delay block's efficiency file or an
// installed half-life or fission-barrier file changed between saving and
// opening, and results saved after their settings changed are dropped, the
// status line saying why; results saved without a stamp, or with one of an
// earlier form, are dropped with a message naming the document; those of the
// previous version are judged by its stamp. Program
// settings that feed no rate keep them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/result_keeper.h"
#include "app/tests/file_commands_fixture.h"
#include "beamline/block_kinds.h"
#include "beamline/calc_block.h"
#include "deexcitation/fission_barrier_table.h"
#include "documents/result_stamp_text.h"
#include "foundation/chart_tables.h"
#include "foundation/half_lives.h"
#include "foundation/mechanisms.h"
#include "foundation/nucleus.h"
#include "foundation/paths.h"
#include "foundation/scoped_value.h"
#include "foundation/user_cross_sections.h"
#include "platform/dbase/dbase.h"
#include "settings/databases.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"

namespace zefa {
namespace {

using testing::FileCommandsTest;

// A change of an input between saving and opening, put back after.
struct ChangeBetweenSaveAndOpen {
  const char* name;
  std::function<void(const testing::TempFolder&)> before;  // before the entries and the save
  std::function<void(const testing::TempFolder&)> change;  // after the save; none: the stamp line removed
  std::function<void()> undo;
  const char* status;
};

class OpenedResultsTest : public FileCommandsTest {
 protected:
  // As the program keeps it: the main mechanism among the active ones.
  OpenedResultsTest() : active_(gActiveMechanisms, gActiveMechanisms) { EnsureMainMechanismActive(); }
  // Two entries whose values need every digit: thirds, sevenths, a tiny one.
  void RegisterTwoEntries() {
    RegisterEntry(16, 26, 0);
    RegisterEntry(14, 29, 0);
    const int columns = gCalcBlock->Count();
    for (int r = 0; r <= gLastResultIndex; ++r)
      for (int i = 0; i < std::min(columns, gResults[r]->GetResultCount()); ++i)
        if (i != 2) gResults[r]->SetResult(i, (r + 1) * std::pow(10.0, -i) / (3.0 + 4 * i));
  }
  static std::vector<std::vector<double>> Entries() {
    std::vector<std::vector<double>> entries;
    for (int r = 0; r <= gLastResultIndex; ++r) {
      std::vector<double>& values = entries.emplace_back();
      for (int i = 0; i < std::min(gCalcBlock->Count(), gResults[r]->GetResultCount()); ++i)
        values.push_back(gResults[r]->GetResult(i));
    }
    return entries;
  }
  // Saved, changed, opened: the results are gone and the status line says why.
  void ExpectDroppedOnOpening(const ChangeBetweenSaveAndOpen& c) {
    const testing::TempFolder folder;
    if (c.before) c.before(folder);
    RegisterTwoEntries();
    std::string text = FormatExperimentText("x.zpp", false);
    if (!c.change) {
      const std::size_t line = text.find("\nStamp = ");
      ASSERT_NE(line, std::string::npos);
      text.erase(line, text.find('\n', line + 1) - line);
    }
    const std::string path = folder.Write("x.zpp", text);
    if (c.change) c.change(folder);
    ClearResults();
    Channel().Clear();
    gDocumentModified = 0;  // the drop before marked it: no save question
    Open(path);
    EXPECT_EQ(gLastResultIndex, -1) << c.name;
    EXPECT_TRUE(StatusSaid(c.status)) << c.name;
    if (c.undo) c.undo();
    ClearResults();
  }
  std::string Save(const std::string& name) { return files_.Write(name, FormatExperimentText(name, false)); }
  ScopedValue<uint32_t> active_;
  bool StatusSaid(const char* text) {
    const std::vector<std::string>& said = Channel().StatusTexts();
    return std::find(said.begin(), said.end(), text) != said.end();
  }
};

TEST_F(OpenedResultsTest, AnUnchangedDocumentReopensWithEveryEntryBitForBit) {
  RegisterTwoEntries();
  const std::string path = Save("same.zpp");  // puts the entries in their standard order
  const std::vector<std::vector<double>> before = Entries();
  ClearResults();
  Open(path);
  EXPECT_EQ(Entries(), before);
  EXPECT_FALSE(StatusSaid(kChangedResultsDropped));
  EXPECT_FALSE(StatusSaid(kUnstampedResultsDropped));
}

TEST_F(OpenedResultsTest, ResultsOfAnotherHalfLifeOrNuclideStateOrOtherSettingsAreDropped) {
  // A nuclide database of one record, as the reader of the half-lives sees it.
  DBF database;
  ASSERT_EQ(database.table.Create({DbfField{"HALFLIFE", kDbfCharacter, 10, 0}}), 0);
  ASSERT_EQ(database.table.AddRecord({"1.0"}), 0);
  database.handle = 1;
  const ScopedValue<DBF*> nuclides(gNuclideDatabase, &database);
  int stamps = 0;
  const ChartTable chart = gNuclideStateTable;
  const ChangeBetweenSaveAndOpen cases[] = {
      {"a half-life in the database", nullptr,
       [&](const testing::TempFolder&) {
         std::string record = database.table.Record(1);
         ASSERT_EQ(database.table.SetFieldText(record, 1, "1.234"), 0);
         ASSERT_EQ(database.table.PutRecord(1, record), 0);
       },
       nullptr, kChangedResultsDropped},
      // The Isotopes window writes the state table, which a new process reads.
      {"a nuclide state",
       [](const testing::TempFolder&) { gNuclideStateTable.assign(kChartCellCount, '0' + kStateBetaMinus); },
       [](const testing::TempFolder&) { SetNuclideState(Celement(16, 28), kStateAbsent); },
       [&] { gNuclideStateTable = chart; }, kChangedResultsDropped},
      // Every stamp differs from the one before: the settings changed after the calculation.
      {"results saved after their settings changed",
       [&](const testing::TempFolder&) { UseResultStampSource([&] { return std::to_string(++stamps); }); },
       [&](const testing::TempFolder&) {}, [&] { UseResultStampSource({}); }, kChangedResultsDropped},
  };
  for (const ChangeBetweenSaveAndOpen& c : cases) ExpectDroppedOnOpening(c);
}

// Results that cannot be judged go with a message naming the document, whose
// drop leaves it unmodified; a result line that does not read refuses nothing then.
TEST_F(OpenedResultsTest, ResultsWithoutAStampOfThisFormGoWithAMessageAndLeaveTheDocumentUnmodified) {
  const auto stampLine = [](const std::string& text) { return text.find("\nStamp = ") + 1; };
  const auto withoutStamp = [&](std::string& text) {
    const std::size_t line = stampLine(text);
    text.erase(line, text.find('\n', line) + 1 - line);
  };
  // The digest without the number of its form, as the earlier form wrote it.
  const auto earlierForm = [&](std::string& text) { text.erase(text.find(':', stampLine(text)), 1); };
  const auto notANumber = [](std::string& text) {
    const std::size_t values = text.find(" =", text.find("\n42S "));
    text.replace(values + 2, text.find(',', values) - values - 2, "nan");
  };
  const std::pair<const char*, std::function<void(std::string&)>> cases[] = {
      {"no stamp", withoutStamp},
      {"a stamp of the earlier form", earlierForm},
      {"no stamp and a rate that is no number",
       [&](std::string& text) {
         withoutStamp(text);
         notANumber(text);
       }},
      {"a stamp of the earlier form and a rate that is no number",
       [&](std::string& text) {
         earlierForm(text);
         notANumber(text);
       }},
  };
  for (const auto& [name, damage] : cases) {
    RegisterTwoEntries();
    std::string text = FormatExperimentText("x.zpp", false);
    ASSERT_NE(text.find("\nStamp = "), std::string::npos);
    damage(text);
    const std::string path = files_.Write("unstamped.zpp", text);
    ClearResults();
    Channel().Clear();
    gDocumentModified = 0;
    Open(path);
    EXPECT_EQ(commands_.DocumentFile(), NormalPath(path)) << name;
    EXPECT_EQ(gLastResultIndex, -1) << name;
    EXPECT_EQ(gDocumentModified, 0) << name;
    const std::vector<RecordingUserChannel::Message>& said = Channel().Messages();
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const RecordingUserChannel::Message& m) {
      return m.caption == kResultsDroppedCaption && m.text == NormalPath(path) + "\n" + kUnstampedResultsDropped;
    })) << name;
  }
  // A stamp of this form with a rate that is no number refuses the document.
  RegisterTwoEntries();
  std::string text = FormatExperimentText("x.zpp", false);
  notANumber(text);
  const std::string path = files_.Write("damaged.zpp", text);
  ClearResults();
  Open(path);
  EXPECT_NE(commands_.DocumentFile(), NormalPath(path));
}

// Documents earlier versions saved with their results, each stamp made by
// that version's digest: form 3 held the Monte Carlo options; form 2 held the
// equilibrium thickness too and no ionization potentials. Each keeps its
// results when its settings are those in force (form 2 saying that the
// installation's ionization potentials are taken for them) and loses them
// when a setting its form held differs; one its form did not hold changes
// nothing.
TEST_F(OpenedResultsTest, ResultsOfEarlierVersionsAreJudgedByTheirStamps) {
  const std::string form2 = testing::ReadSourceFile("app/tests/data/previous_version_results.zpp");
  const std::string form3 = testing::ReadSourceFile("app/tests/data/previous_version_form3_results.zpp");
  ASSERT_NE(form2.find("\nStamp = 2:"), std::string::npos);
  ASSERT_NE(form3.find("\nStamp = 3:"), std::string::npos);
  const auto with = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* name;
    std::string text;
    int lastIndex;
    const char* status;  // null: none of the two
  } cases[] = {
      {"form 2 as saved", form2, 1, kEarlierFormResultsKept},
      {"form 2, another equilibrium thickness", with(form2, "EquilThickness = 1", "EquilThickness = 0"), -1,
       kChangedResultsDropped},
      {"form 3 as saved", form3, 1, nullptr},
      {"form 3, another equilibrium thickness", with(form3, "EquilThickness = 1", "EquilThickness = 0"), 1, nullptr},
      {"form 3, another angular straggling", with(form3, "strag_ang = 1", "strag_ang = 0"), -1,
       kChangedResultsDropped},
  };
  for (const auto& c : cases) {
    const std::string path = files_.Write("previous.zpp", c.text);
    ClearResults();
    Channel().Clear();
    gDocumentModified = 0;
    Open(path);
    EXPECT_EQ(commands_.DocumentFile(), NormalPath(path)) << c.name;
    EXPECT_EQ(gLastResultIndex, c.lastIndex) << c.name;
    if (c.status) {
      EXPECT_TRUE(StatusSaid(c.status)) << c.name;
    } else {
      EXPECT_FALSE(StatusSaid(kEarlierFormResultsKept) || StatusSaid(kChangedResultsDropped)) << c.name;
    }
  }
// Every digit as saved: thirds of the first column.
  ClearResults();
  gDocumentModified = 0;
  Open(files_.Write("previous.zpp", form2));
  const std::vector<std::vector<double>> entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(std::min(entries[0][0], entries[1][0]), 1.0 / 3.0);
  EXPECT_EQ(std::max(entries[0][0], entries[1][0]), 2.0 / 3.0);
  ClearResults();
}

// The spontaneous-fission model, the cluster settings, the half-life limits
// and "include unbound" of the Isotopes window feed no rate: changed, the
// keeper keeps the results; changed between saving and opening, the document
// keeps them.
TEST_F(OpenedResultsTest, ProgramSettingsThatFeedNoRateKeepTheResults) {
  UseResultStampSource(ResultStampText);
  ProgramOptions& o = *gOptions;
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"spontaneous-fission model", [&] { o.SpontaneousFissionModel = o.SpontaneousFissionModel == 4 ? 2 : 4; }},
      {"cluster width code", [&] { o.ClusterEmissionCode = 1 - o.ClusterEmissionCode; }},
      {"cluster", [&] { o.ZCluster += 2, o.ACluster += 4; }},
      {"cluster radius", [&] { o.ClusterEmissionRadius *= 1.1; }},
      {"stable half-life limit", [&] { o.HalflifeThresholdStable *= 10; }},
      {"unbound half-life limit", [&] { o.HalflifeThresholdUnbound *= 10; }},
      {"include unbound", [&] { o.IncludeUnbound = 1 - o.IncludeUnbound; }},
  };
  const ResultKeeper keeper;
  const ProgramOptions saved = o;
  RegisterTwoEntries();
  const std::string path = Save("kept.zpp");
  const std::vector<std::vector<double>> before = Entries();
  for (const auto& [name, change] : changes) {
    change();
    EXPECT_FALSE(keeper.ClearWanted(false)) << name;
  }
  ClearResults();
  gDocumentModified = 0;
  Open(path);
  EXPECT_EQ(Entries(), before);
  o = saved;
  ClearResults();
  UseResultStampSource({});
}

TEST_F(OpenedResultsTest, ResultsOfAnotherAttachedCrossSectionOrEfficiencyFileAreDropped) {
  const std::string savedWorkDir = gWorkDir;
  const auto efficiencies = [](const testing::TempFolder& f, const char* text) {
    std::filesystem::create_directories(f.Path() + "/calibrations");
    f.Write("calibrations/rate.eff", text);
  };
  const ChangeBetweenSaveAndOpen cases[] = {
      {"the attached cross-section file",
       [](const testing::TempFolder& f) {
         CSfile& store = *gUserCrossSections;
         store.storeInExperiment = 0;
         store.SetFileName(f.Path() + "/user.cs", {}, FileNameSource::kUser);
         store.SetCrossSection(Celement(16, 26), 2.0, 0, 0);
       },
       [](const testing::TempFolder&) {
         CSfile& store = *gUserCrossSections;
         store.SetCrossSection(Celement(16, 26), 5.0, 0, 0);
         ASSERT_EQ(store.Write(), 1);
         store.SetCrossSection(Celement(16, 26), 2.0, 0, 0);
       },
       [] {
         gUserCrossSections->Clear();
         gUserCrossSections->FreeNames();
         gUserCrossSections->storeInExperiment = 1;
       },
       kChangedResultsDropped},
      {"a delay block's efficiency file",
       [&](const testing::TempFolder& f) {
         gWorkDir = f.Path();
         efficiencies(f, "2 0 0\n100 0.9\n1000 0.5\n");
         EfficiencyFile& file = static_cast<BLOCK_Delay*>(CreateBlock(kDelayBlock, nullptr, gLastBlock))
                                    ->Region(kRateEfficiencyTable, 0)
                                    .file;
         file.SetFileName("rate.eff");
         ASSERT_EQ(file.Load(f.Path() + "/calibrations/rate.eff"), 1);
         gCalcBlock->CheckLine();  // the entries get the block's columns, as after a line edit
       },
       [&](const testing::TempFolder& f) { efficiencies(f, "2 0 0\n100 0.9\n1000 0.25\n"); },
       [&] {
         delete gLastBlock;
         gCalcBlock->CheckLine();
         gWorkDir = savedWorkDir;
       },
       kChangedResultsDropped},
  };
  for (const ChangeBetweenSaveAndOpen& c : cases) ExpectDroppedOnOpening(c);
}

// The installation's tables are read at start-up: a new process reads the
// file rewritten under its name.
TEST_F(OpenedResultsTest, ResultsOfAnotherInstalledHalfLifeOrBarrierFileAreDropped) {
  const std::array<std::string, 3> halfLifeFiles = gHalfLifeTableFiles;
  const std::array<std::string, 4> barrierFiles = gFissionBarrierFiles;
  const auto halfLives = [](const testing::TempFolder& f, int table, const char* text) {
    gHalfLifeTableFiles[table] = f.Write("half_lives.ztime", text);
    LoadHalfLifeTables();
  };
  // Only the first barrier file (the experimental barriers), in the folder's bin.
  const auto barriers = [](const testing::TempFolder& f, const char* text) {
    std::filesystem::create_directories(f.Path() + "/bin");
    f.Write("bin/barriers.dat", text);
    const ScopedValue<std::string> program(gProgramDir, f.Path());
    gFissionBarrierFiles = {"barriers.dat", "", "", ""};
    LoadFissionBarrierTables();
  };
  const auto installed = [&] {
    gHalfLifeTableFiles = halfLifeFiles;
    gFissionBarrierFiles = barrierFiles;
    LoadHalfLifeTables();
    LoadFissionBarrierTables();
  };
  const ChangeBetweenSaveAndOpen cases[] = {
      {"the beta half-life file", [&](const testing::TempFolder& f) { halfLives(f, kBetaHalfLifeTable, "16026 1.5 0.1\n"); },
       [&](const testing::TempFolder& f) { halfLives(f, kBetaHalfLifeTable, "16026 3.0 0.1\n"); }, installed,
       kChangedResultsDropped},
      {"the alpha half-life file",
       [&](const testing::TempFolder& f) { halfLives(f, kAlphaHalfLifeTable, "84128 1e-6 0\n"); },
       [&](const testing::TempFolder& f) { halfLives(f, kAlphaHalfLifeTable, "84128 2e-6 0\n"); }, installed,
       kChangedResultsDropped},
      {"the fission-barrier file", [&](const testing::TempFolder& f) { barriers(f, "92 238 6.3 5.5\n"); },
       [&](const testing::TempFolder& f) { barriers(f, "92 238 6.3 5.9\n"); }, installed, kChangedResultsDropped},
  };
  for (const ChangeBetweenSaveAndOpen& c : cases) ExpectDroppedOnOpening(c);
}

}  // namespace
}  // namespace zefa
