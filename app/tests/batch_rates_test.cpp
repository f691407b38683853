// The batch rate calculation on the default experiment with a scripted batch
// dialog and scripted calculation steps: the first rectangle, the files and
// their lines, the refused beam lists and decks, the remaining-time text and the model
// put back after the run.

#include "app/batch_rates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/file_commands_fixture.h"
#include "app/transport_import.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "documents/line_document_ranges.h"
#include "engine/spectrometer_tuning.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/command_messages.h"
#include "platform/system/user_file_limits.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/mutated_inputs.h"
#include "settings/program_paths.h"
#include "testing/refused_files.h"
#include "testing/registry_entries.h"

namespace zefa {
namespace {

using testing::FileCommandsTest;

// The batch dialog and the calculation steps, scripted.
class ScriptedBatchHost : public BatchHost {
 public:
  void RunSettingsDialog(BatchSettings& settings, double&) override {
    seen = settings;
    if (dialog) dialog(settings);
  }
  int TuneDipoles() override {
    ++tunings;
    static_cast<BLOCK_Optic*>(FirstFieldElement(true))->SetField(7.5);
    return tuneCode ? tuneCode(*gSettingNucleus) : 1;
  }
  // Registers the setting nucleus with a rate of 1000 pps per Z (none for an odd Z with noOddZ).
  void CalculateNucleusRate() override {
    ++rates;
    if (noOddZ && gSettingNucleus->GetZ() % 2 == 1) return;
    Ccalc entry(*gSettingNucleus);
    entry.ResizeResults();
    entry.SetResultsToOne();
    entry.SetResult(kSlotIonProductionRate, 1000.0 * gSettingNucleus->GetZ());
    entry.SetResult(kSlotTotalTransmission, 0.25);
    RegisterResult(entry);
  }
  void ResetCalculation() override {}
  void ShowResultsFile(const std::string& path) override { shown.push_back(path); }
  double Seconds() override { return 0; }

  std::function<void(BatchSettings&)> dialog;
  std::function<int(const Creglage&)> tuneCode;  // none: 1
  BatchSettings seen;
  bool noOddZ = false;
  int tunings = 0;
  int rates = 0;
  std::vector<std::string> shown;
};

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class BatchRatesTest : public FileCommandsTest {
 protected:
  BatchRatesTest() : savedFolder_(gBatchResultsFolder), savedFile_(gBatchFile), savedList_(gBeamListFile) {
    gBatchSettings = BatchSettings();
    gBatchResultsFolder = files_.Path();
    gBatchFile = "current_batch.txt";
  }
  ~BatchRatesTest() override {
    gBatchSettings = BatchSettings();
    gBatchResultsFolder = savedFolder_;
    gBatchFile = savedFile_;
    gBeamListFile = savedList_;
  }
  // The present beam over Z 15..16, N 25..26 with the options given.
  void RunCurrentBeam(int rate, int tune) {
    host_.dialog = [=](BatchSettings& s) {
      s = BatchSettings{16, 26, 15, 25, 0, 0, 0, tune, rate, 0, 1, 1};
    };
    CmBatchRateCalculation(host_, "");
  }
  std::string Path(const std::string& name) const { return files_.Path() + "/" + name; }

  ScriptedBatchHost host_;
  std::string savedFolder_;
  std::string savedFile_;
  std::string savedList_;
};

TEST_F(BatchRatesTest, FirstUseTakesTheBeamWithTheFragmentationMargin) {
  gProjectile->Set(20, 28, -1);
  const auto mechanisms = gActiveMechanisms;
  ActivateMechanism(kProjectileFragmentation);
  CmBatchRateCalculation(host_, "/home/user/data/run.zpp");
  gActiveMechanisms = mechanisms;
  EXPECT_EQ(host_.seen.Zmin, 1);
  EXPECT_EQ(host_.seen.Zmax, 22);
  EXPECT_EQ(host_.seen.Nmin, 0);
  EXPECT_EQ(host_.seen.Nmax, 30);
  EXPECT_EQ(gBatchFile, "run_batch.txt");
  // Nothing runs without a beam.
  EXPECT_FALSE(std::filesystem::exists(Path("batch_log.txt")));
}

TEST_F(BatchRatesTest, WithEveryOptionOffEachNucleusIsNotCalculated) {
  const std::string beam = gProjectile->GetText(1);
  const std::string target = gTargetBlock->Material().GetText(0);
  RunCurrentBeam(0, 0);
  const std::vector<std::string> lines = Lines(Path("current_batch.txt"));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], beam + " + " + target);
  EXPECT_EQ(lines[1] + "\n", kBatchHeaderLine);
  EXPECT_EQ(lines[2] + "\n", kBatchUnitsLine);
  const int order[4][2] = {{16, 26}, {16, 25}, {15, 26}, {15, 25}};
  for (int i = 0; i < 4; ++i) {
    const std::string& line = lines[3 + i];
    EXPECT_NE(line.find(Format(",%d,%d,", order[i][0] + order[i][1], order[i][0])), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with(",kv=-1")) << line;
  }
  // The log holds its header and units lines only.
  EXPECT_EQ(Lines(Path("batch_log.txt")).size(), 2u);
  EXPECT_EQ(host_.shown, (std::vector<std::string>{Path("current_batch.txt")}));
  EXPECT_EQ(host_.rates, 0);
  EXPECT_EQ(gBatchFile, "current_batch.txt");
}

// The lines without a rate and without a reason of their own are summed up at the end of the
// run by why they have none.
TEST_F(BatchRatesTest, TheEndSummaryCountsTheBareLinesByKind) {
  const struct {
    int rate;
    bool noOddZ;
    const char* summary;  // none: no message
  } cases[] = {
      {0, false, "4 lines give no rate (kv=-1): 4 not calculated (the rate was not asked)."},
      {1, true, "2 lines give no rate (kv=-1): 2 without a rate (not produced or lost)."},
      {1, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate + 2 * c.noOddZ);
    Channel().Clear();
    host_.noOddZ = c.noOddZ;
    RunCurrentBeam(c.rate, 0);
    if (c.summary == nullptr) {
      EXPECT_TRUE(Channel().Messages().empty());
      continue;
    }
    ASSERT_EQ(Channel().Messages().size(), 1u);
    EXPECT_EQ(Channel().Messages()[0].text, c.summary);
  }
}

// A nucleus whose tuning fails, whatever its code (the refusal and the fission codes too),
// gets a line that says so and no rate; the others are rated; the batch says so once.
TEST_F(BatchRatesTest, ANucleusWhoseTuningFailsGetsNoRate) {
  const std::pair<int, const char*> failures[] = {
      {-1, "tuning failed: no valid beam or setting nucleus"},
      {kSettingFragmentLost, "tuning failed: the nucleus does not reach the first field element"},
      {kTuningOutOfRange, "tuning refused: a field out of its range"},
      {-777, "tuning failed: fission cannot produce the nucleus"},
      {-780, "tuning failed: the fission cross section is 0"},
  };
  for (const auto& [code, text] : failures) {
    SCOPED_TRACE(code);
    Channel().Clear();
    host_.rates = 0;
    // 16,26 and 15,25 fail; 16,25 and 15,26 are rated.
    host_.tuneCode = [code](const Creglage& nucleus) { return (nucleus.GetZ() + nucleus.GetN()) % 2 == 0 ? code : 1; };
    RunCurrentBeam(1, 1);
    const std::vector<std::string> lines = Lines(Path("current_batch.txt"));
    ASSERT_EQ(lines.size(), 7u);
    for (const int i : {3, 6}) EXPECT_TRUE(lines[i].ends_with(std::string(",kv=-1, ") + text)) << lines[i];
    for (const int i : {4, 5}) EXPECT_EQ(lines[i].find("kv="), std::string::npos) << lines[i];
    EXPECT_EQ(host_.rates, 2);
    ASSERT_EQ(Channel().Messages().size(), 1u);
    EXPECT_EQ(Channel().Messages()[0].text, "The tuning failed for 2 nuclei: their lines say why and give no rate.");
  }
}

// The first field element brought down to the Brho limit and the elements after it retuned, in a
// line no document would hold: the nucleus's tuning is refused, its line says so, and the batch
// tells it once, in its summary at the end.
TEST_F(BatchRatesTest, ARefusedRetuningUnderTheBrhoLimitFailsTheNucleus) {
  struct RefusingLine {
    RefusingLine() {
      UseTunedLineCheck([] { return std::optional<std::string>("Dipole 2 would get \"Brho\" 2e+06 Tm"); });
    }
    ~RefusingLine() { UseTunedLineCheck(LineValueOutsideDocumentRange); }
  };
  const double limit = gBatchBrhoLimit;
  gBatchBrhoLimit = 5;  // below the 7.5 Tm of the scripted tuning
  auto* first = static_cast<BLOCK_Optic*>(FirstFieldElement(true));
  const double before = first->MainField();
  host_.dialog = [](BatchSettings& s) { s = BatchSettings{16, 26, 15, 25, 0, 0, 0, 1, 1, 1, 1, 1}; };
  {
    const RefusingLine refusing;
    const CommandMessages command;
    CmBatchRateCalculation(host_, "");
  }
  gBatchBrhoLimit = limit;
  const std::vector<std::string> lines = Lines(Path("current_batch.txt"));
  ASSERT_EQ(lines.size(), 7u);
  for (int i = 3; i < 7; ++i)
    EXPECT_TRUE(lines[i].ends_with(",kv=-1, tuning refused: a field out of its range")) << lines[i];
  EXPECT_EQ(host_.tunings, 4);
  EXPECT_EQ(host_.rates, 0);
  EXPECT_EQ(first->MainField(), before);
  // No box per nucleus: one summary at the end, naming the first refused value.
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text,
            "The tuning failed for 4 nuclei: their lines say why and give no rate.\n"
            "The first refused tuning: Dipole 2 would get \"Brho\" 2e+06 Tm.");
}

TEST_F(BatchRatesTest, EscapeStopsTheRunAndKeepsWhatWasWritten) {
  Channel().QueueEscapes(1);
  RunCurrentBeam(1, 0);
  EXPECT_EQ(host_.rates, 0);
  // The file says where the user stopped the run.
  const std::vector<std::string> lines = Lines(Path("current_batch.txt"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "Stopped by the user at 42S (Z=16, N=26): it and the nuclei after it have no line.");
  EXPECT_EQ(host_.shown, (std::vector<std::string>{Path("current_batch.txt")}));
  EXPECT_EQ(gAbortCalculation, 0);
  EXPECT_EQ(gRunMode, 0);
}

TEST_F(BatchRatesTest, CalculatedNucleiGoToTheResultsAndTheLog) {
  RunCurrentBeam(1, 0);
  EXPECT_EQ(host_.rates, 4);
  const std::vector<std::string> results = Lines(Path("current_batch.txt"));
  const std::vector<std::string> log = Lines(Path("batch_log.txt"));
  ASSERT_EQ(results.size(), 7u);
  ASSERT_EQ(log.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(log[2 + i], results[3 + i]);
  const std::string& first = results[3];
  EXPECT_NE(first.find(",42,16,"), std::string::npos) << first;
  EXPECT_NE(first.find("1.600e+04, "), std::string::npos) << first;
  EXPECT_NE(first.find(" 25.000, 100.00, 100.00,  100.00,  100.00,  100.00,  100.00,  100.0,  1.000,"),
            std::string::npos)
      << first;
  // The columns: 26 fields, the last the main mechanism.
  EXPECT_EQ(std::count(first.begin(), first.end(), ','), 25) << first;
  EXPECT_TRUE(first.ends_with(Format(", %d", gOptions->MainMechanism))) << first;
}

TEST_F(BatchRatesTest, TheModelIsPutBackAndTheRegistryLeftEmpty) {
  BLOCK_Optic* first = static_cast<BLOCK_Optic*>(FirstFieldElement(true));
  const double field = first->MainField();
  const Cproj beam(*gProjectile);
  const Creglage setting(*gSettingNucleus);
  Compound& target = gTargetBlock->Material();
  const int targetZ = target.GetComponentZ(0);
  const double thickness = target.GetThicknessInCurrentUnit();
  const int mechanism = gOptions->MainMechanism;
  const double threshold = gOptions->DisplayThreshold;

  testing::WriteBytes(Path("beams.txt"), "! A Z E I unit atoms Zt thickness mechanism file\n"
                                         "50 20 100 10 1 1 6 500 0 calcium.txt\n");
  gBeamListFile = "beams.txt";
  host_.dialog = [](BatchSettings& s) {
    s.currentBeam = 0;
    s.rate = 1;
    s.tune = 1;
    s.beamCount = 1;
  };
  CmBatchRateCalculation(host_, "");
  ASSERT_GT(host_.tunings, 0);
  const std::vector<std::string> lines = Lines(Path("calcium.txt"));
  ASSERT_EQ(lines.size(), 3u + host_.tunings);
  EXPECT_NE(lines[0].find("50Ca"), std::string::npos) << lines[0];

  EXPECT_DOUBLE_EQ(first->MainField(), field);
  EXPECT_EQ(gProjectile->GetZ(), beam.GetZ());
  EXPECT_EQ(gProjectile->GetN(), beam.GetN());
  EXPECT_DOUBLE_EQ(gProjectile->GetEnergy(), beam.GetEnergy());
  EXPECT_EQ(gSettingNucleus->GetZ(), setting.GetZ());
  EXPECT_EQ(gSettingNucleus->GetN(), setting.GetN());
  EXPECT_EQ(target.GetComponentZ(0), targetZ);
  EXPECT_DOUBLE_EQ(target.GetThicknessInCurrentUnit(), thickness);
  EXPECT_EQ(gOptions->MainMechanism, mechanism);
  EXPECT_DOUBLE_EQ(gOptions->DisplayThreshold, threshold);
  EXPECT_EQ(gLastResultIndex, -1);
  EXPECT_EQ(gRunMode, 0);
}

// What the scans and tunes of a nucleus change: every optical block's field
// and setting charge state, the options' charge-state table and the target.
struct LineState {
  std::vector<double> fields;
  std::vector<int> charges;
  std::vector<int> electrons;
  double thickness = 0;
};

void ExpectLine(const LineState& line, const LineState& found, bool optimumTarget) {
  EXPECT_EQ(line.fields, found.fields) << optimumTarget;
  EXPECT_EQ(line.charges, found.charges) << optimumTarget;
  EXPECT_EQ(line.electrons, found.electrons) << optimumTarget;
  EXPECT_EQ(line.thickness, found.thickness) << optimumTarget;
}

// The fields read for the setting fragment given (a main field may be the
// setting fragment's rigidity there, as a Wien filter's).
LineState CurrentLineState(const Creglage& setting) {
  const Creglage kept(*gSettingNucleus);
  gSettingNucleus->Assign(setting);
  LineState state{{}, {}, gOptions->ChargeStateElectrons, gTargetBlock->Material().GetThickness(kMgPerCm2)};
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->Next()) {
    if (!b->IsOptical()) continue;
    auto* optic = static_cast<BLOCK_Optic*>(b);
    state.fields.push_back(optic->MainField());
    state.charges.push_back(optic->ChargeChange());
  }
  gSettingNucleus->Assign(kept);
  return state;
}

// The setting fragment calculated from an empty registry, which is left empty.
std::vector<std::string> BatchSettingFragmentRates() {
  gSelectedNucleus->Assign(*gSettingNucleus);
  gSelectedNucleus->SetChargeStatesFromElectrons();
  ClearResults();
  CalculateNucleusRate(0);
  const std::vector<std::string> entries = testing_support::RegistryEntries();
  ClearResults();
  return entries;
}

// Scans that leave the blocks' own field slots holding fields of their own,
// as the optimum-target scan and the charge-state search may: the optimum
// target another thickness, the charge states one electron more at the first
// stage. Each records the line it starts from.
class ScanningBatchHost : public ScriptedBatchHost {
 public:
  explicit ScanningBatchHost(const Creglage& setting) : setting_(setting) {}

  double OptimumTargetThickness(double, bool, bool) override {
    Scan();
    return 2 * gTargetBlock->Material().GetThickness(kMgPerCm2);
  }
  double OptimizeCharges(Creglage& nucleus) override {
    Scan();
    nucleus.SetChargeState(0, nucleus.GetChargeState(0) - 1);
    return 1;
  }

  std::vector<LineState> starts;

 private:
  void Scan() {
    starts.push_back(CurrentLineState(setting_));
    for (BLOCK* b = gFirstBlock; b != nullptr; b = b->Next())
      if (b->IsFieldElement()) {
        auto* optic = static_cast<BLOCK_Optic*>(b);
        optic->SetField(0.9 * optic->MainField());
        optic->CacheMainField();
      }
  }

  const Creglage setting_;
};

// With the optimum target and with the charge states, each nucleus starts
// from the line the batch found, and the batch leaves it so: a calculation
// afterwards equals the one before.
TEST_F(BatchRatesTest, EachNucleusStartsFromTheLineFoundAndTheRunLeavesIt) {
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);  // the setting fragment arrives
  const Creglage setting(*gSettingNucleus);
  const LineState found = CurrentLineState(setting);
  const std::vector<std::string> rates = BatchSettingFragmentRates();
  for (const bool optimumTarget : {true, false}) {
    ScanningBatchHost host(setting);
    host.dialog = [=](BatchSettings& s) {
      s = BatchSettings{16, 26, 16, 25, optimumTarget ? 1 : 0, 1, 0, 1, 1, 0, 1, 1};  // 42S and 41S
    };
    CmBatchRateCalculation(host, "");
    ASSERT_EQ(host.starts.size(), 2u) << optimumTarget;
    ASSERT_EQ(host.tunings, 2) << optimumTarget;
    for (const LineState& start : host.starts) ExpectLine(start, found, optimumTarget);
    ExpectLine(CurrentLineState(setting), found, optimumTarget);
    EXPECT_EQ(gSettingNucleus->GetText(4), setting.GetText(4)) << optimumTarget;
  }
  EXPECT_EQ(BatchSettingFragmentRates(), rates);
}

// The lines the list counts run; a bad line is skipped, and the skipped lines
// are named in one message after the run.
TEST_F(BatchRatesTest, BadLinesOfABeamListAreSkippedAndNamedAtTheEnd) {
  const struct {
    const char* list;
    int count;
    std::vector<const char*> named;  // in the one message
    bool runs;                       // a.txt is made
  } cases[] = {
      {"40 18 100 10 1 1 6 500 0 a.txt\n40 18 100 10 1 1 6 500 0 ../x.txt\n", 2, {"line 2: the results file \"../x.txt\""}, true},
      {"40 18 100 10 1 1 6 500 0 /home/user/abs.txt\n", 1, {"line 1: the results file \"/home/user/abs.txt\""}, false},
      {"40 18 100 10 1 1 6 500 0 a.txt\n; comment\n40 18 100\n40 18 100 10 pps 1 6 500 0 b.txt\n", 1,
       {"beams.txt, line 3: the intensity is", "beams.txt, line 4: a value is out"}, true},
      {"40 18 100 10 1 1 6 500 0 a.txt\n", 2, {"1 complete lines of the 2"}, false},
  };
  gBeamListFile = "beams.txt";
  for (const auto& c : cases) {
    std::filesystem::remove(Path("a.txt"));
    std::filesystem::remove(Path("batch_log.txt"));
    testing::WriteBytes(Path("beams.txt"), c.list);
    host_.dialog = [&](BatchSettings& s) {
      s = BatchSettings{16, 26, 16, 26, 0, 0, 0, 0, 1, 0, 0, 0};
      s.beamCount = c.count;
    };
    const std::size_t before = Channel().Messages().size();
    CmBatchRateCalculation(host_, "");
    ASSERT_EQ(Channel().Messages().size(), before + 1) << c.list;
    for (const char* named : c.named) EXPECT_NE(LastMessage().text.find(named), std::string::npos) << LastMessage().text;
    EXPECT_EQ(std::filesystem::exists(Path("a.txt")), c.runs) << c.list;
    EXPECT_EQ(std::filesystem::exists(Path("batch_log.txt")), c.runs) << c.list;
  }
}

// The beam list and the imported deck, each on a pipe, a device, a folder and
// a file above its limit.
TEST_F(BatchRatesTest, FilesThatAreNotTheirsAreRefusedAtOnce) {
  const std::vector<std::string> taken = testing::FilesNotRefusedPromptly({
      {"beam list", kBeamListFileLimit,
       [this](const std::string& path) {
         Channel().Clear();
         gBeamListFile = path;
         host_.dialog = [](BatchSettings& s) {
           s.currentBeam = 0;
           s.beamCount = 1;
         };
         CmBatchRateCalculation(host_, "");
         return Channel().Messages().size() == 1 && LastMessage().text.find(path) != std::string::npos &&
                host_.rates == 0;
       }},
      {"deck", kTransportDeckLimit,
       [](const std::string& path) {
         return ImportTransportFile(path).status == TransportImportStatus::kCannotOpen;
       }},
  });
  EXPECT_EQ(taken, std::vector<std::string>{});
}

TEST(BeamListLine, MutatedListsGiveOnlyLinesInRange) {
  const std::string sound =
      "! beams\n40 18 100.5 10 1 1 6 500 0 a.txt\n238 92 1000 2 3 2 4 1.5e3 11 b.txt\n; end\n";
  for (const std::string& text : testing::MutatedInputs(sound, 400)) {
    std::istringstream in(text);
    BLF_line line;
    for (int answer = 0; answer != -1;) {
      answer = ReadBeamListLine(in, line);
      ASSERT_GE(answer, kBeamListValueOutOfRange) << text;
      if (answer != 1) continue;
      EXPECT_TRUE(line.Z >= 1 && line.Z <= line.A && line.A - line.Z <= 500) << text;
      EXPECT_TRUE(line.energy > 0 && line.intensity >= 0 && line.thickness > 0) << text;
      EXPECT_TRUE(std::isfinite(line.energy + line.intensity + line.thickness)) << text;
      EXPECT_TRUE(line.unit >= 0 && line.unit <= 3 && line.targetAtoms >= 1) << text;
      EXPECT_TRUE(line.targetZ >= 1 && line.targetZ <= 200 && line.mechanism >= 0 && line.mechanism < 12) << text;
    }
  }
}

TEST(BatchRemainingTime, SplitsTheEstimateIntoHoursMinutesAndSeconds) {
  EXPECT_EQ(RemainingTimeText(3, 2, 7322), "it remains 02:02:02");
  EXPECT_EQ(RemainingTimeText(10, 10, 590), "it remains 00:00:59");
  EXPECT_EQ(RemainingTimeText(101, 2, 1.5), "it remains 00:01:15");
}

TEST(BeamListLine, AnswersCompleteCommentEndAndTheFirstBadField) {
  const struct {
    const char* text;
    int answer;
  } cases[] = {
      {"40 18 100.5 10 1 1 6 500 0 a.txt", 1}, {"! a comment", 0}, {"; another", 0}, {"   ", 0},
      {"x", -4},  {"40", -4},  {"40 18", -5},  {"40 18 100 10 1 1 6 500", -11}, {"4e30 18", -5},
      {"40 18 100 10 1 1 6 500 0", -12},
      // A complete line with a value out of range.
      {"48 20 140.0 80 pps 1 4 500 0 ca48_be.txt", -13}, {"48 0 140.0 80 1 1 4 500 0 ca48_be.txt", -13},
      {"10 20 140.0 80 1 1 4 500 0 ca48_be.txt", -13},   {"48 20 0 80 1 1 4 500 0 ca48_be.txt", -13},
      {"48 20 140.0 80 1 1 4 500 12 ca48_be.txt", -13},  {"48 20 140.0 80 1 0 4 500 0 ca48_be.txt", -13},
      {"48 201 140.0 80 1 1 4 500 0 ca48_be.txt", -13},  {"48 20 nan 80 1 1 4 500 0 ca48_be.txt", -13},
      {"48 20 140.0 -80 1 1 4 500 0 ca48_be.txt", -13},  {"48 20 140.0 inf 1 1 4 500 0 ca48_be.txt", -13},
      {"48 20 140.0 80 1.5 1 4 500 0 ca48_be.txt", -13}, {"48 20 140.0 80 -1 1 4 500 0 ca48_be.txt", -13},
      {"48 20 140.0 80 1 1 300 500 0 ca48_be.txt", -13}, {"48 20 140.0 80 1 1 0 500 0 ca48_be.txt", -13},
      {"48 20 140.0 80 1 1 4 0 0 ca48_be.txt", -13},     {"48 20 140.0 80 1 1 4 500 -1 ca48_be.txt", -13},
      {"48 20 140.0 80 1 1 4 500 0 ca48_be.txt", 1},     {"48 20 140.0 0 1 1 4 500 0 ca48_be.txt", 1},
      {"238 92 100 10 3 1 6 500 11 a.txt", 1},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    BLF_line line;
    EXPECT_EQ(ReadBeamListLine(in, line), c.answer) << c.text;
  }
  std::istringstream in("40 18 100.5 10 1 2 6 500 3 a.txt\n");
  BLF_line line;
  ASSERT_EQ(ReadBeamListLine(in, line), 1);
  EXPECT_EQ(line.A, 40);
  EXPECT_EQ(line.Z, 18);
  EXPECT_DOUBLE_EQ(line.energy, 100.5);
  EXPECT_EQ(line.targetAtoms, 2);
  EXPECT_EQ(line.mechanism, 3);
  EXPECT_EQ(line.file, "a.txt");
  EXPECT_EQ(ReadBeamListLine(in, line), -1);
  for (const char* name : {"../x.txt", "/home/user/x.txt", "a\\b.txt", "..", ""}) EXPECT_FALSE(IsPlainFileName(name)) << name;
  EXPECT_TRUE(IsPlainFileName("x.txt"));
}

}  // namespace
}  // namespace zefa
