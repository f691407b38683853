// The calculation commands on the default experiment with a recording rate
// driver: which nuclei an area visits in which order, how Escape stops it, the
// corners it leaves for the previous area, all nuclei, the mechanisms of one
// nucleus (with the real rate driver, its rates under the document's other
// mechanisms), and the messages of the tuning.

#include "app/calculation_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/line_calculations.h"
#include "beamline/optical_block.h"
#include "documents/document_key.h"
#include "documents/line_document_ranges.h"
#include "documents/main_key_table.h"
#include "engine/block_result_slots.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/chart_tables.h"
#include "foundation/charge_state_setting.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/scripted_user.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

// One call of the rate driver: the selected nucleus and the main mechanism in force at that
// moment. The defaulted equality lets a test compare a whole run as a vector, so order and repeats
// count as well as membership.
struct Visit {
  int Z;
  int N;
  int mechanism;
  bool operator==(const Visit&) const = default;
};

// Stands in for the dialogs, the clock, the repaints and the rate driver, so a command runs
// without windows or physics. Inputs are scripted through `choices`, `afterRate` and the two
// result fields, and what the command asked for is read back from the recorded vectors and
// counters.
class RecordingHost : public CalculationHost {
 public:
  // An empty queue answers 0, which the commands take as Cancel; otherwise the next scripted
  // nucleus is written into gSelectedNucleus, where the caller picks it up, and 1 is returned. The
  // caption is recorded first, so a cancelled dialog is recorded too.
  int ChooseNucleus(const std::string& caption) override {
    captions.push_back(caption);
    if (choices.empty()) return 0;
    gSelectedNucleus->SetZNQ(choices.front().GetZ(), choices.front().GetN(), -1);
    choices.pop_front();
    return 1;
  }
  bool ChooseSecondaryReactionRange(Celement&) override { return false; }
  void ShowElapsedTime(long seconds) override { elapsed.push_back(seconds); }
  void RefreshSetupLayout() override {}
  void RefreshIsoTable() override { ++chartRefreshes; }
  void RefreshSetupAndMenus() override {}
  void ResetCalculation() override {}
  void ResetAndRefreshAll() override { ++fullRefreshes; }
  // Calculates nothing. The mechanism is read from gOptions at the time of the call, because a
  // command may switch it between calls. The clock moves on before the hook runs, and the hook
  // runs last so that it can act on the nucleus just recorded, for instance by queuing an Escape
  // behind it.
  void CalculateNucleusRate(int, bool) override {
    visits.push_back({gSelectedNucleus->GetZ(), gSelectedNucleus->GetN(), gOptions->MainMechanism});
    clock += kSecondsPerRate;
    if (afterRate) afterRate();
  }
  int TuneDipoles() override { return realTuning ? TuneDipolesForSettingNucleus() : tuneResult; }
  // The element is recorded in both modes, so `centred` shows how far along the line the command
  // got even when the real tuning does the work.
  int CenterOnSlits(BLOCK* field) override {
    centred.push_back(field);
    return realTuning ? TuneBlockAtSlitMiddle(field) : slitResult;
  }
  // Whole-second time stands still, so an elapsed time computed from it is 0. Only Seconds()
  // advances, by one step per recorded nucleus, and it paces the repaints and the status line.
  long Now() override { return 0; }
  double Seconds() override { return clock; }

  // Each nucleus takes 1/16 s: the chart is repainted after every second one.
  static constexpr double kSecondsPerRate = 0.0625;
  double clock = 0;

  // Consumed from the front, one per dialog. An area command needs two entries, and fewer make its
  // later dialog a Cancel.
  std::deque<Celement> choices;
  std::vector<std::string> captions;
  std::vector<Visit> visits;
  std::vector<long> elapsed;
  std::vector<BLOCK*> centred;
  // Optional, called after each recorded nucleus. It must be cleared before a second run that
  // should not trigger it again.
  std::function<void()> afterRate;
  int chartRefreshes = 0;
  int fullRefreshes = 0;
  int tuneResult = 1;
  int slitResult = 1;
  bool realTuning = false;  // the tuning functions instead of the results above
};

// Runs the commands on the default experiment with the recording host. Much of the state they work
// on is global, so the constructor and destructor set the mechanism mask and the abort flag
// explicitly to keep tests independent of each other.
class CalculationCommandsTest : public ::testing::Test {
 protected:
  // The globals are set in the body, after the experiment has been built, so its set-up cannot
  // overwrite them. Bit n of gActiveMechanisms stands for mechanism n: the value 1 leaves just
  // mechanism 0 active, matching MainMechanism.
  CalculationCommandsTest() : experiment_(3), commands_(host_) {
    gOptions->MainMechanism = 0;
    gActiveMechanisms = 1;
    gAbortCalculation = 0;
  }
  ~CalculationCommandsTest() override {
    gActiveMechanisms = 0;
    gAbortCalculation = 0;
  }

  // Every nucleus of the rectangle is known except those listed.
  static void MarkKnown(int Z1, int N1, int Z2, int N2, std::vector<std::pair<int, int>> unknown = {}) {
    for (int Z = Z1; Z <= Z2; ++Z)
      for (int N = N1; N <= N2; ++N) SetNuclideState(Celement(Z, N), kStateBetaMinus);
    // Runs after the rectangle has been filled, since a listed nucleus lies inside it and the
    // later state has to win.
    for (auto [Z, N] : unknown) SetNuclideState(Celement(Z, N), kStateAbsent);
  }
  // The expected visits: rows in the order given, N falling from Nfrom to Nto inclusive within
  // each. Rows({10, 9}, 12, 9) gives 10,12 then 10,11 down to 10,9, then 9,12 down to 9,9, eight
  // visits in all.
  std::vector<Visit> Rows(std::vector<int> rows, int Nfrom, int Nto, int mechanism = 0,
                          std::vector<std::pair<int, int>> skipped = {}) {
    std::vector<Visit> visits;
    for (int Z : rows)
      for (int N = Nfrom; N >= Nto; --N)
        if (std::find(skipped.begin(), skipped.end(), std::pair{Z, N}) == skipped.end())
          visits.push_back({Z, N, mechanism});
    return visits;
  }
  RecordingUserChannel& Channel() { return user_.Channel(); }

  // Declaration order matters: the experiment is built first and destroyed last, and host_ must
  // exist before commands_, which is constructed from it.
  DefaultExperiment experiment_;
  testing_support::ScriptedUser user_;
  RecordingHost host_;
  CalculationCommands commands_;
};

TEST_F(CalculationCommandsTest, AreaVisitsRowsDownwardInEitherCornerOrderSkippingUnknownNuclei) {
  MarkKnown(8, 9, 10, 12, {{9, 11}});
  for (auto corners : {std::pair{Celement(10, 12), Celement(8, 9)}, std::pair{Celement(8, 9), Celement(10, 12)}}) {
    // Only the visits are cleared between the two passes. Captions, repaints and status texts
    // accumulate, which is why the totals checked after the loop are doubled.
    host_.visits.clear();
    host_.choices = {corners.first, corners.second};
    commands_.CmTransmissionArea();
    EXPECT_EQ(host_.visits, Rows({10, 9, 8}, 12, 9, 0, {{9, 11}}));
    EXPECT_EQ(gPreviousAreaUpper.GetZNCode(), Celement(10, 12).GetZNCode());
    EXPECT_EQ(gPreviousAreaLower.GetZNCode(), Celement(8, 9).GetZNCode());
    // The selection ends neither on a corner nor on the last nucleus visited, 8,9. The expected
    // 9,10 equals the corners' midpoint in whole numbers: (10 + 8) / 2 = 9 and (12 + 9) / 2 = 10.
    EXPECT_EQ(gSelectedNucleus->GetZNCode(), Celement(9, 10).GetZNCode());
  }
  EXPECT_EQ(host_.captions[0], "Choose First corner of rectangle");
  EXPECT_EQ(host_.captions[1], "Choose Opposite corner of rectangle");
  // Per area: a repaint after every second nucleus (1/8 s) and one at the end.
  const int nuclei = static_cast<int>(Rows({10, 9, 8}, 12, 9, 0, {{9, 11}}).size());
  // Three rows of four less the unknown one make 11 nuclei, so each area repaints 11 / 2 = 5 times
  // plus once at the end, 12 for both.
  EXPECT_EQ(host_.chartRefreshes, 2 * (nuclei / 2 + 1));
  // The status line names the first nucleus, then one every 1/8 s (every
  // second one), and is emptied at the end of each area.
  const std::vector<std::string>& texts = Channel().StatusTexts();
  // With 11 nuclei, the 1st, 3rd and so on to the 11th are named, (11 + 1) / 2 = 6 texts, and the
  // emptying adds one: 7 per area, 14 in all.
  ASSERT_EQ(texts.size(), 2u * ((nuclei + 1) / 2 + 1));
  EXPECT_EQ(texts.front(), "Calculating " + Celement(10, 12).GetText(0) + " .....  ESC - abort");
  // The second nucleus, 10,11, starts only 1/16 s after the first and is not named; 10,10 starts
  // at 1/8 s and is.
  EXPECT_EQ(texts[1], "Calculating " + Celement(10, 10).GetText(0) + " .....  ESC - abort");
  EXPECT_EQ(texts.back(), "");
}

TEST_F(CalculationCommandsTest, EqualCornersComputeOneNucleusStoredAsBothCorners) {
  MarkKnown(9, 10, 9, 10);
  host_.choices = {Celement(9, 10), Celement(9, 10)};
  commands_.CmTransmissionArea();
  EXPECT_EQ(host_.visits, (std::vector<Visit>{{9, 10, 0}}));
  // GetZNCode packs a nucleus as Z * 1000 + N, so 9,10 reads 9010.
  EXPECT_EQ(gPreviousAreaUpper.GetZNCode(), 9010);
  EXPECT_EQ(gPreviousAreaLower.GetZNCode(), 9010);
}

TEST_F(CalculationCommandsTest, CancelInACornerDialogChangesNothing) {
  gPreviousAreaUpper = Celement(5, 5);
  // One choice for two dialogs: the first corner is accepted and the second dialog is cancelled.
  // The accepted corner must not reach the stored area, hence the marker value 5,5 set beforehand.
  host_.choices = {Celement(9, 10)};
  commands_.CmTransmissionArea();
  EXPECT_TRUE(host_.visits.empty());
  EXPECT_EQ(gPreviousAreaUpper.GetZNCode(), 5005);
}

TEST_F(CalculationCommandsTest, EscapeAsksAndNoResumes) {
  MarkKnown(8, 9, 10, 12);
  // The Escape is already waiting when the run starts. After No the whole area is still visited,
  // and the single message shows that one key press asks once.
  Channel().QueueEscapes(1);
  Channel().QueueAnswer(kIdNo);
  host_.choices = {Celement(10, 12), Celement(8, 9)};
  commands_.CmTransmissionArea();
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "Do you really want to cancel calculations?");
  EXPECT_EQ(Channel().Messages()[0].caption, "Cancel?");
  EXPECT_EQ(host_.visits, Rows({10, 9, 8}, 12, 9));
}

TEST_F(CalculationCommandsTest, CancelAfterARowLeavesThePreviousAreaToTheRowsReached) {
  MarkKnown(8, 9, 10, 12);
  host_.afterRate = [this] {
    // 9,9 is the last nucleus of the row Z = 9, so the Escape is found with two full rows done and
    // the row Z = 8 not begun.
    if (gSelectedNucleus->GetZNCode() == 9009) Channel().QueueEscapes(1);
  };
  Channel().QueueAnswer(kIdYes);
  host_.choices = {Celement(10, 12), Celement(8, 9)};
  commands_.CmTransmissionArea();
  EXPECT_EQ(host_.visits, Rows({10, 9}, 12, 9));
  // The stored lower corner is raised from 8,9 to 9,9, so repeating the previous area covers just
  // the rows that were reached. The abort flag is back at 0, unlike after the immediate cancel at
  // the end of this test.
  EXPECT_EQ(gPreviousAreaLower.GetZNCode(), 9009);
  EXPECT_EQ(gAbortCalculation, 0);
  EXPECT_TRUE(host_.elapsed.empty());

  // The repeat visits 9,9 again; with the hook still in place it would queue another Escape.
  host_.afterRate = nullptr;
  host_.visits.clear();
  commands_.CmTransmissionPreviousArea();
  EXPECT_EQ(host_.visits, Rows({10, 9}, 12, 9));

  host_.visits.clear();
  // Cancelled before the first nucleus: nothing is visited and the abort flag stays at 1. The
  // fixture's destructor resets it.
  Channel().QueueEscapes(1);
  Channel().QueueAnswer(kIdYes);
  commands_.CmTransmissionPreviousArea();
  EXPECT_TRUE(host_.visits.empty());
  EXPECT_EQ(gAbortCalculation, 1);
}

TEST_F(CalculationCommandsTest, ACompletedRunShowsTheElapsedTimeWhenAsked) {
  MarkKnown(9, 10, 9, 10);
  gOptions->ShowTime = 1;
  host_.choices = {Celement(9, 10), Celement(9, 10)};
  commands_.CmTransmissionArea();
  gOptions->ShowTime = 0;
  // One entry of 0: the time is reported once, and Now() does not move.
  EXPECT_EQ(host_.elapsed, std::vector<long>{0});
}

TEST_F(CalculationCommandsTest, AllNucleiUnderFragmentationStartAboveTheBeam) {
  ASSERT_EQ(gProjectile->GetZ(), 20);
  ASSERT_EQ(gProjectile->GetN(), 28);
  // 21,30 lies one proton and two neutrons above the beam, and 1,0 is the far end. Other nuclei
  // known to the chart may be visited in between, so only the first and last visits are checked.
  MarkKnown(21, 30, 21, 30);
  MarkKnown(1, 0, 1, 0);
  commands_.CmTransmissionAllNuclei();
  ASSERT_GE(host_.visits.size(), 2u);
  EXPECT_EQ(host_.visits.front(), (Visit{21, 30, 0}));
  EXPECT_EQ(host_.visits.back(), (Visit{1, 0, 0}));
  EXPECT_EQ(gPreviousAreaUpper.GetZNCode(), 21030);
  EXPECT_TRUE(Channel().Messages().empty());
  EXPECT_EQ(gSelectedNucleus->GetZNCode(), gSettingNucleus->GetZNCode());
}

TEST_F(CalculationCommandsTest, AllNucleiUnderFusionResidueAskFirstAndStartAtTheCompound) {
  gOptions->MainMechanism = 1;
  // The mask has to follow the main mechanism: bit 1 for mechanism 1.
  gActiveMechanisms = 1u << 1;
  const Celement compound(gFusionCompound->GetZ(), gFusionCompound->GetN());
  MarkKnown(compound.GetZ(), compound.GetN(), compound.GetZ(), compound.GetN());
  Channel().QueueAnswer(kIdNo);
  commands_.CmTransmissionAllNuclei();
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "Are You sure to perform calculations for all nuclei?");
  EXPECT_EQ(Channel().Messages()[0].caption, "Fusion-Residual mode");
  EXPECT_TRUE(host_.visits.empty());

  Channel().QueueAnswer(kIdYes);
  commands_.CmTransmissionAllNuclei();
  EXPECT_EQ(gPreviousAreaUpper.GetZNCode(), compound.GetZNCode());
  // A visit to the beam nucleus 20,28 may come ahead of the compound, so the search passes over it
  // and checks the first other nucleus.
  const auto first = std::find_if(host_.visits.begin(), host_.visits.end(),
                                  [](const Visit& v) { return v.Z != 20 || v.N != 28; });
  ASSERT_NE(first, host_.visits.end());
  EXPECT_EQ(first->Z * 1000 + first->N, compound.GetZNCode());
  gOptions->MainMechanism = 0;
}

TEST_F(CalculationCommandsTest, OneAbrasionFissionMechanismRunsAndTheMainMechanismIsRestored) {
  gOptions->MainMechanism = 5;
  // Bits 3 to 6 are active. Of 4, 5 and 6 only the main mechanism, 5, is run, while 3 runs in its
  // own right, so two visits are expected in ascending order.
  gActiveMechanisms = (1u << 4) | (1u << 5) | (1u << 6) | (1u << 3);
  gSelectedNucleus->SetZNQ(10, 12, -1);
  commands_.CalculateAllMechanisms();
  EXPECT_EQ(host_.visits, (std::vector<Visit>{{10, 12, 3}, {10, 12, 5}}));
  EXPECT_EQ(gOptions->MainMechanism, 5);
  gOptions->MainMechanism = 0;
}

// The real rate driver on the host's workers.
class WorkerHost : public RecordingHost {
 public:
  explicit WorkerHost(int workers) : workers_(workers) {}
  // The qualified call goes past the recording override to the base class's driver. As a result
  // `visits` stays empty and the clock does not advance.
  void CalculateNucleusRate(int mode, bool force) override { CalculationHost::CalculateNucleusRate(mode, force); }
  int NucleusWorkers() const override { return workers_; }

 private:
  int workers_;
};

// Every registry entry: nucleus, mechanism and results.
std::vector<std::pair<int, std::vector<double>>> RegistryRows() {
  std::vector<std::pair<int, std::vector<double>>> rows;
  // gLastResultIndex is the index of the last entry, not a count, so the bound is inclusive.
  for (int i = 0; i <= gLastResultIndex; ++i) {
    const Ccalc& entry = *gResults[i];
    // The mechanism leads the row as a double, so two entries for one nucleus under different
    // mechanisms differ even when their results agree.
    std::vector<double> results{static_cast<double>(entry.GetMechanism())};
    for (int slot = 0; slot < entry.GetResultCount(); ++slot) results.push_back(entry.GetResult(slot));
    rows.emplace_back(entry.GetZNCode(), std::move(results));
  }
  return rows;
}

TEST_F(CalculationCommandsTest, ThePreviousAreaOnFourWorkersRegistersWhatOneThreadDoes) {
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  ASSERT_LE(MatterIndexOf(nullptr), 1);  // one calculation per nucleus: the workers apply
  std::vector<std::vector<std::pair<int, std::vector<double>>>> registries;
  for (const int workers : {1, 4}) {
    // Each run starts from an empty registry and has its corners set afresh, so the second cannot
    // reuse results or an area left by the first.
    ClearResults();
    gPreviousAreaUpper = Celement(17, 27);
    gPreviousAreaLower = Celement(16, 25);
    WorkerHost host(workers);
    CalculationCommands commands(host);
    // The channel keeps the texts of both runs; this mark cuts out those of the current one.
    const std::size_t shown = Channel().StatusTexts().size();
    commands.CmTransmissionPreviousArea();
    registries.push_back(RegistryRows());
    EXPECT_EQ(gPreviousAreaLower.GetZNCode(), 16025);
    // The host's clock stands still: the status line names the first nucleus
    // only, never each one merged.
    const std::vector<std::string> texts(Channel().StatusTexts().begin() + static_cast<long>(shown),
                                         Channel().StatusTexts().end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Calculating " + Celement(17, 27).GetText(0) + " .....  ESC - abort", ""}));
  }
  ClearResults();
  ASSERT_FALSE(registries[0].empty());
  // Exact comparison without a tolerance: the four workers must give the same doubles in the same
  // order of entries as the single thread.
  EXPECT_EQ(registries[1], registries[0]);
}

// The rates of a nucleus under the document's mechanisms ("CalcOther"), read through its key,
// as the one-nucleus command calculates them with the real rate driver: under fragmentation and,
// when the key names it too, under two-body reactions.
std::vector<double> OtherMechanismRates(const char* calcOther, const Celement& nucleus) {
  KeyTable table = BuildMainKeyTable(MainTableMode::kAll);
  for (ConfigSection& section : table)
    for (ConfigKey& key : section.keys)
      if (section.name == "mechanism" && key.name == "CalcOther") {
        // Reading yields a fault or a pending change; the setting takes effect only when the
        // change is called.
        const KeyValueRead read = ReadKeyValue(key, calcOther);
        EXPECT_FALSE(read.fault) << calcOther;
        if (read.change) read.change();
      }
  ClearResults();
  gSelectedNucleus->SetZNQ(nucleus.GetZ(), nucleus.GetN(), -1);
  gSelectedNucleus->SetSettingFlag(false);
  WorkerHost host(1);
  CalculationCommands(host).CalculateAllMechanisms();
  std::vector<double> rates;
  for (const int mechanism : {kProjectileFragmentation, kTwoBodyReaction}) {
    const int index =
        FindResult(Creglage(nucleus.GetZ(), nucleus.GetN(), nucleus.GetZ()), kMatchNucleusMechanism, mechanism);
    // -1 marks a mechanism with no registry entry, which keeps it apart from a calculated rate of
    // 0.
    rates.push_back(index >= 0 ? gResults[index]->GetResult(kSlotIonProductionRate) : -1);
  }
  ClearResults();
  return rates;
}

TEST_F(CalculationCommandsTest, TheDocumentsOtherMechanismsGiveTheNucleusTheirRates) {
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  const Celement chlorine(17, 26);
  const std::vector<double> alone = OtherMechanismRates("1", chlorine);
  // The key's value is a bit mask: 1 alone for the first run, and 1 with the two-body bit added
  // for the second.
  const std::string twoBody = std::to_string(1 | (1 << kTwoBodyReaction));
  const std::vector<double> withTwoBody = OtherMechanismRates(twoBody.c_str(), chlorine);
  EXPECT_GT(alone[0], 0);
  EXPECT_EQ(alone[1], -1);
  // Exact equality: adding a mechanism must leave the fragmentation rate untouched.
  EXPECT_EQ(withTwoBody[0], alone[0]);
  EXPECT_GT(withTwoBody[1], 0);
}

// Adds sound to the fixture: the option is switched on and both sound files are put in the
// program's bin folder, then the option is switched off again afterwards.
class TuningTest : public CalculationCommandsTest {
 protected:
  TuningTest() {
    gOptions->Sound = 1;
    for (const char* sound : {"brho1.wav", "brho2.wav"}) std::ofstream(JoinPath(gProgramDir, "bin/") + sound) << "x";
  }
  ~TuningTest() override { gOptions->Sound = 0; }
};

TEST_F(TuningTest, FissionErrorsAreReportedAndEndTheTuning) {
  const std::pair<int, const char*> cases[] = {
      {-780, "Fission:\nIsotope cross section is equal to 0!"},
      {-777, "Fission:\nIt is impossible to produce this isotope!"},
      {-800, "Fission:\nIt is impossible to produce this isotope!"},
  };
  for (auto [result, text] : cases) {
    // Clears the previous case's message, so that exactly one is expected per result. Two
    // different codes, -777 and -800, share one text.
    Channel().Clear();
    host_.tuneResult = result;
    commands_.CmTuneOnBeamAxis();
    ASSERT_EQ(Channel().Messages().size(), 1u) << result;
    EXPECT_EQ(Channel().Messages()[0].text, text);
    EXPECT_EQ(Channel().Messages()[0].caption, "Error!");
    EXPECT_FALSE(commands_.TuneDone());
  }
  EXPECT_EQ(host_.fullRefreshes, 0);
}

TEST_F(TuningTest, AFirstFieldElementWithoutRigidityBlamesTheTarget) {
  auto* first = dynamic_cast<BLOCK_Optic*>(FirstFieldElement(true));
  ASSERT_NE(first, nullptr);
  // The host's tuning is a stub that reports success without touching the line, so the zero set
  // here is still there when the command looks at the field. The tuning still counts as done and
  // refreshes everything.
  first->SetField(0);
  commands_.CmTuneOnBeamAxis();
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "1st Optical Block Brho=0Tm\n\rProbably the target is too thick");
  ASSERT_EQ(Channel().Sounds().size(), 1u);
  EXPECT_TRUE(Channel().Sounds()[0].ends_with("brho1.wav"));
  EXPECT_TRUE(commands_.TuneDone());
  EXPECT_EQ(host_.fullRefreshes, 1);
}

TEST_F(TuningTest, TuningAtTheSlitMiddleStopsAtTheFirstFailingElement) {
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  // Zero means the element could not be centred. The command stops there, so only the first field
  // element is recorded, and its label becomes the message text.
  host_.slitResult = 0;
  commands_.CmTuneAtSlitMiddle();
  ASSERT_EQ(host_.centred.size(), 1u);
  EXPECT_EQ(host_.centred[0], FirstFieldElement(true));
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, host_.centred[0]->GetLabel());
  EXPECT_EQ(Channel().Messages()[0].caption, "Tuning at middle of slits: ERROR!");
}

// A refused tuning told the user itself and left the line as it was: the commands add nothing.
TEST_F(TuningTest, ARefusedTuningEndsTheCommandsWithoutAnotherMessage) {
  host_.tuneResult = kTuningOutOfRange;
  commands_.CmTuneOnBeamAxis();
  EXPECT_TRUE(Channel().Messages().empty());
  EXPECT_FALSE(commands_.TuneDone());
  EXPECT_EQ(host_.fullRefreshes, 0);

  // Now the beam-axis tune succeeds and the refusal comes from the first element's centring, which
  // also ends the command silently.
  host_.tuneResult = 1;
  host_.slitResult = kTuningOutOfRange;
  commands_.CmTuneAtSlitMiddle();
  EXPECT_EQ(host_.centred.size(), 1u);
  EXPECT_TRUE(Channel().Messages().empty());
}

// The slit-middle tune is one tuning with the beam-axis tune before it: refused at the second
// field element (the line's third check), it leaves both dipoles as they were before the command.
TEST_F(TuningTest, ASlitMiddleTuneRefusedAtTheSecondElementLeavesTheLineAsItWas) {
  int checks = 0;
  // An empty result accepts the line and a text refuses it. The beam-axis tune makes the first
  // check, the first element the second, and the second element the third, which is refused.
  UseTunedLineCheck([&checks]() -> std::optional<std::string> {
    if (++checks < 3) return std::nullopt;
    return "Dipole 2 would get \"Brho\" 2e+06 Tm (from -1e+06 to 1e+06 Tm)";
  });
  auto* first = static_cast<BLOCK_Optic*>(FirstFieldElement(true));
  auto* second = static_cast<BLOCK_Optic*>(SecondFieldElement(true));
  // Two recognisable fields, so that a dipole left with a tuned value would show in the checks
  // below.
  first->SetField(1.5);
  second->SetField(2.5);
  host_.realTuning = true;
  commands_.CmTuneAtSlitMiddle();
  // The installed check refers to the local counter, so it must be replaced before this test
  // returns. The replacement comes ahead of the assertions, where a failing one could leave the
  // function early.
  UseTunedLineCheck(LineValueOutsideDocumentRange);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(host_.centred, (std::vector<BLOCK*>{first, second}));
  EXPECT_EQ(first->MainField(), 1.5);
  EXPECT_EQ(second->MainField(), 2.5);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_NE(Channel().Messages()[0].text.find("is refused: Dipole 2 would get"), std::string::npos);
}

}  // namespace
}  // namespace zefa
