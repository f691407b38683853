// A record set's events transported on workers: a seed gives the same events for any
// worker count, every event is counted once in the records and in the blocks, isotopes drawn in
// turn come in the order of a run on one thread, a passed event's deposition profiles
// come with it, and so do the envelopes of a trajectory plot; the workers build no
// cross-section model. A change of what the runs read reaches the next slice; a save that
// changes nothing leaves the events alone.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "beamline/dipole_block.h"
#include "beamline/line_calculations.h"
#include "foundation/background_work.h"
#include "foundation/chart_tables.h"
#include "foundation/mass_model.h"
#include "foundation/nuclide_database.h"
#include "foundation/projectile.h"
#include "foundation/tests/database_fixture.h"
#include "foundation/scoped_value.h"
#include "montecarlo/tests/abrasion_ablation_setup.h"
#include "montecarlo/tests/fission_beam_setup.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "platform/system/user_channel.h"
#include "plot/mc_records.h"
#include "plot/mc_trans_isotope_run.h"
#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"
#include "settings/databases.h"
#include "tools/nucleardata/nuclide_record.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;
using testing::MonteCarloRunTest;
using testing::OpenedTable;

using EventRecord = std::tuple<int, int, double, double>;  // code, isotope, first pair

class McRecordWorkersTest : public MonteCarloRunTest {
 protected:
  static constexpr int kZ = DefaultExperiment::kSettingZ;
  // The nuclei (41S and 42S) of the mechanism followed to the second dipole with unit weights,
  // prepared (the kinematics of a fission or two-body product made as a plot's runs make them);
  // `kept` are left.
  static std::unique_ptr<McRecordSet> Records(int workers, bool byWeight,
                                              const std::vector<Ccalc>& nuclei = {Nucleus(kZ, 25), Nucleus(kZ, 26)},
                                              int kept = 2, int mechanism = kProjectileFragmentation) {
    auto records = std::make_unique<McRecordSet>();
    records->AllocateMCRecords(static_cast<int>(nuclei.size()));
    for (const Ccalc& nucleus : nuclei) {
      auto run = std::make_unique<MC_TransPlot>(nucleus, mechanism, At(0, SecondDipole()), At(2, SecondDipole()));
      run->FollowConjugateKinematics();
      records->AddMCRecord(std::make_unique<McTransIsotopeRun>(std::move(run), nucleus, 0, true), 1e9);
    }
    EXPECT_EQ(records->InitializeMCRecords(), kept);
    records->SetDrawByRate(byWeight);
    records->SetWorkers(workers);
    return records;
  }
  // `slices` slices of `events` events as the counting run reads them.
  static std::vector<EventRecord> Events(McRecordSet& records, int slices, int events,
                                         const std::function<void()>& afterPrefetch = {}) {
    std::vector<EventRecord> read;
    for (int s = 0; s < slices; ++s) {
      records.Prefetch(events);
      if (afterPrefetch) afterPrefetch();  // while the workers transport the slice ahead
      for (int n = 0; n < events; ++n) {
        const McEvent e = records.Next();
        read.emplace_back(e.code, e.isotope, e.first.x, e.first.y);
      }
    }
    return read;
  }
};

// Slices of 300 events: whole blocks and a part one each.
TEST_F(McRecordWorkersTest, SameSeedGivesTheSameEventsOnAnyWorkerCountEachCountedOnce) {
  ResetStatistics();
  Seed(5);
  const std::unique_ptr<McRecordSet> records = Records(2, true);
  const std::vector<EventRecord> first = Events(*records, 2, 300);
  EXPECT_EQ(records->Tried(0) + records->Tried(1), 600);
  EXPECT_GT(records->Tried(0), 240);  // drawn by their equal weights
  EXPECT_GT(records->Tried(1), 240);
  EXPECT_EQ(gTargetBlock->Statistics().Passed(0), 600);  // every event entered the target once
  const std::vector<std::vector<int>> statistics = StatisticsToSecondDipole();
  for (const int workers : {2, 4, 8}) {
    ResetStatistics();
    Seed(5);
    EXPECT_EQ(Events(*Records(workers, true), 2, 300), first) << workers;
    EXPECT_EQ(StatisticsToSecondDipole(), statistics) << workers;
  }
}

// The workers transport the next slice of 300 while one is read: a slice of another size
// throws it away and gives the events it gives without it, the first 200 of that slice,
// each counted once.
TEST_F(McRecordWorkersTest, ASliceOfAnotherSizeGivesTheEventsOfTheSameStreams) {
  ResetStatistics();
  Seed(8);
  const std::vector<EventRecord> whole = Events(*Records(4, true), 2, 300);
  ResetStatistics();
  Seed(8);
  const std::unique_ptr<McRecordSet> records = Records(4, true);
  std::vector<EventRecord> read = Events(*records, 1, 300);
  for (const EventRecord& e : Events(*records, 1, 200)) read.push_back(e);
  EXPECT_EQ(read, std::vector<EventRecord>(whole.begin(), whole.begin() + 500));
  EXPECT_EQ(gTargetBlock->Statistics().Passed(0), 500);
}

// A command or a modal dialog holds the work: the slice transported ahead is done before the
// hold begins, so that the dialog may replace what the workers read (here the mass model, as the
// mechanism dialog does), and no slice goes on while it lives; the events are those of a run
// without it.
TEST_F(McRecordWorkersTest, AHoldSettlesTheSliceAheadAndKeepsTheEvents) {
  ResetStatistics();
  Seed(12);
  const std::vector<EventRecord> plain = Events(*Records(4, true), 3, 300);
  ResetStatistics();
  Seed(12);
  const std::unique_ptr<McRecordSet> records = Records(4, true);
  std::vector<EventRecord> read = Events(*records, 1, 300);
  {
    const BackgroundWorkHold hold;
    EXPECT_TRUE(BackgroundWorkHeld());
    s_mass* const replaced = gMassModel;
    auto* replacement = new s_mass(replaced->GetMassMethod(), replaced->GetMassDatabase(), replaced->GetMassFormula());
    replacement->LoadDatabaseMasses();
    replacement->Rebuild();
    delete replaced;
    gMassModel = replacement;
    for (const EventRecord& e : Events(*records, 1, 300)) read.push_back(e);
  }
  EXPECT_FALSE(BackgroundWorkHeld());
  for (const EventRecord& e : Events(*records, 1, 300)) read.push_back(e);
  EXPECT_EQ(read, plain);
  EXPECT_EQ(gTargetBlock->Statistics().Passed(0), 900);
}

// The deposition per mm along the layer adds up to the event's loss at the layer's end.
TEST_F(McRecordWorkersTest, PassedEventsBringTheirDepositionProfiles) {
  BLOCK* detector = Block(kMaterialBlock, 1);
  McRecordSet records;
  records.AllocateMCRecords(1);
  auto run = std::make_unique<MC_TransPlot>(Setting(), 0, At(15, detector), At(12, detector));
  records.AddMCRecord(std::make_unique<McTransIsotopeRun>(std::move(run), Setting(), 0, true), 1e9);
  ASSERT_EQ(records.InitializeMCRecords(), 1);
  records.SetWorkers(2);
  records.SetKeepProfiles(true);
  records.Prefetch(6);
  int passed = 0;
  for (int e = 0; e < 6; ++e) {
    const McEvent event = records.Next();
    const McProfiles p = records.Profiles(event.isotope);
    if (event.code < 0 || !event.first.Valid()) {
      EXPECT_TRUE(p.first.empty()) << e;
      continue;
    }
    ++passed;
    const int n = static_cast<int>(p.first.size()) - 1;
    ASSERT_GT(n, 0);
    ASSERT_EQ(p.second.size(), p.first.size());
    double sum = 0;
    for (int k = 1; k <= n; ++k) sum += p.first[k] * p.length / n;
    EXPECT_GT(p.second[n], 0);
    EXPECT_NEAR(sum, p.second[n], 1e-9 * p.second[n]) << e;
  }
  EXPECT_GT(passed, 2);
}

// Envelopes of x from the target to the second dipole: a seed and a worker count give the
// same envelopes on any worker count (one thread others, from its own stream); a filled
// one starts with a known position.
TEST_F(McRecordWorkersTest, EnvelopesRepeatForTheirSeed) {
  const std::unique_ptr<distribution> envelope =
      CreateEnvelope(0, BlockDistance(gTargetBlock, SecondDipole()), 40);
  const auto run = [&](int workers) {
    Seed(31);
    const std::unique_ptr<McRecordSet> records = Records(workers, false);
    records->PrefetchEnvelopes(8, *envelope, 0, {});
    std::vector<std::vector<double>> envelopes;
    for (int e = 0; e < 8; ++e) {
      std::vector<double>& values = envelopes.emplace_back();
      if (records->NextEnvelope(*envelope, 0, {}) != 1) continue;
      for (int k = 0; k <= envelope->GetN(); ++k) values.push_back(envelope->GetValue(k));
      EXPECT_NE(values[0], kAbsentValue) << e;
    }
    EXPECT_EQ(records->Tried(0) + records->Tried(1), 8);
    return envelopes;
  };
  const std::vector<std::vector<double>> first = run(2);
  EXPECT_GT(std::count_if(first.begin(), first.end(), [](const auto& v) { return !v.empty(); }), 4);
  EXPECT_EQ(run(2), first);
  EXPECT_EQ(run(4), first);
  EXPECT_NE(run(1), first);
}

TEST_F(McRecordWorkersTest, IsotopesInTurnComeInTheOrderOfOneThread) {
  const std::unique_ptr<McRecordSet> records = Records(3, false);
  const std::vector<EventRecord> events = Events(*records, 2, 7);
  for (std::size_t n = 0; n < events.size(); ++n) EXPECT_EQ(std::get<1>(events[n]), static_cast<int>(n % 2)) << n;
}

// The default experiment with a nuclide database that holds 41S and 42S, whose masses the
// working masses take; the database window's record of a nucleus saved with a mass excess.
class McSettingsChangeTest : public McRecordWorkersTest {
 protected:
  void SetUp() override {
    McRecordWorkersTest::SetUp();
    previousChannel_ = InstallUserChannel(std::make_unique<RecordingUserChannel>());
    savedDatabase_ = gNuclideDatabase;
    database_ = std::make_unique<OpenedTable>(gNuclideDatabase, kNuclideFieldCount, 7,
                                              testing::Records{{16025, SulphurFields(41, "-19.0098", "1.99")},
                                                               {16026, SulphurFields(42, "-24.0908", "1.013")}});
    gMassModel->LoadDatabaseMasses();
    gMassModel->Rebuild();
  }
  void TearDown() override {
    database_.reset();
    gNuclideDatabase = savedDatabase_;
    gMassModel->LoadDatabaseMasses();
    gMassModel->Rebuild();
    InstallUserChannel(std::move(previousChannel_));
    McRecordWorkersTest::TearDown();
  }
  static std::vector<std::string> SulphurFields(int A, const char* excess, const char* halfLife) {
    std::vector<std::string> fields(kNuclideFieldCount - 1, "*");
    fields[kFieldA - 2] = std::to_string(A);
    fields[kFieldSymbol - 2] = "S";
    fields[kFieldZ - 2] = "16";
    fields[kFieldMassExcess - 2] = excess;
    fields[kFieldMassExcessError - 2] = "0.0030";
    fields[kFieldHalfLife - 2] = halfLife;
    fields[kFieldHalfLifeUnit - 2] = "sec";
    fields[kFieldHalfLifeError - 2] = "0.05";
    return fields;
  }
  // Saves the record of 42S as the database window does, its mass excess as given (MeV).
  static void SaveMass(const char* excess) {
    ASSERT_TRUE(FindInNuclideDatabase(Celement(16, 26)));
    NuclideRecordCells cells = ReadNuclideRecord(*gNuclideDatabase);
    if (excess) cells.texts[16684] = excess;
    ASSERT_EQ(WriteNuclideRecord(Celement(16, 26), cells), kDbfOk);
  }
  // How often the status line said that the run goes on with changed settings.
  static long SaidChanged() {
    const std::vector<std::string>& texts = static_cast<RecordingUserChannel&>(User()).StatusTexts();
    return std::count(texts.begin(), texts.end(), kMcSettingsChangedText);
  }

 private:
  std::unique_ptr<UserChannel> previousChannel_;
  DBF* savedDatabase_ = nullptr;
  std::unique_ptr<OpenedTable> database_;
};

// Each kind of change made between two slices of 100 events, as a dialog makes it (under a
// hold) or a modeless window (which holds itself): the second slice gives the events of a
// run prepared after the change, from the same seed and first event, on one, two and four
// workers, and the status line says the run goes on with the changed settings.
TEST_F(McSettingsChangeTest, TheSliceAfterAChangeIsThatOfARunPreparedAfterIt) {
  struct Change {
    const char* what;
    bool dialog;  // made in a dialog, which holds the work; else the function holds it
    std::function<void()> make, undo;
    bool changesEvents = true;
  };
  auto* dipole = static_cast<BLOCK_D*>(SecondDipole());
  const double thickness = gTargetBlock->GetThickness(kMgPerCm2);
  const double energy = gProjectile->GetEnergy();
  const SlitRange slits = dipole->X().slits;
  const double field = dipole->MainField();
  const ProgramOptions options = *gOptions;
  const Change changes[] = {
      {"target thickness", true, [&] { gTargetBlock->SetThickness(2 * thickness, kMgPerCm2); },
       [&] { gTargetBlock->SetThickness(thickness, kMgPerCm2); }},
      {"beam energy", true, [&] { gProjectile->SetEnergy(1.1 * energy); }, [&] { gProjectile->SetEnergy(energy); }},
      {"slit", true, [&] { dipole->X().slits.SetLimits(-2, 2, false, 0); }, [&] { dipole->X().slits.Assign(slits); }},
      {"dipole field", true, [&] { dipole->SetField(1.01 * field); }, [&] { dipole->SetField(field); }},
      {"width model", true, [&] { gOptions->MomentumMethod = kWidthFriedman; }, [&] { *gOptions = options; }},
      {"velocity model", true, [&] { gOptions->VelocityMethod = kVelocityMorrissey; }, [&] { *gOptions = options; }},
      {"angular straggling", true, [&] { gOptions->McStragAng = 1 - options.McStragAng; }, [&] { *gOptions = options; }},
      {"mass saved", false, [] { SaveMass("-22.0908"); }, [] { SaveMass("-24.0908"); }},
      {"nuclide state", false, [] { SetNuclideState(Celement(16, 26), kStateStable); },
       [] { SetNuclideState(Celement(16, 26), kStateBetaMinus); }, false},
  };
  const auto twoSlices = [](McRecordSet& records, int workers, const std::function<void()>& between) {
    Events(records, 1, 64);
    between();
    // On one thread the events draw from the calling thread's generator, which preparing
    // the runs again draws from too: it is seeded after.
    if (workers == 1) records.FollowSettingsInForce();
    Seed(23);
    return Events(records, 1, 64);
  };
  // A seed gives the same events on two workers as on four, others on one thread.
  const auto plain = [&](int workers) {
    Seed(17);
    return twoSlices(*Records(workers, true), workers, [] {});
  };
  const std::vector<EventRecord> unchanged[] = {plain(1), plain(2)};
  for (const Change& change : changes) {
    std::vector<EventRecord> changed[3];
    for (const int workers : {1, 2, 4}) {
      const long said = SaidChanged();
      changed[workers / 2] = [&] {
        Seed(17);
        return twoSlices(*Records(workers, true), workers, [&] {
          std::optional<BackgroundWorkHold> hold;
          if (change.dialog) hold.emplace();
          change.make();
        });
      }();
      EXPECT_EQ(SaidChanged(), said + 1) << change.what << " " << workers;
      change.undo();
    }
    change.make();
    const std::vector<EventRecord> prepared[] = {plain(1), plain(2)};
    change.undo();
    for (const int workers : {1, 2, 4}) {
      EXPECT_EQ(changed[workers / 2], prepared[workers > 1]) << change.what << " " << workers;
      if (change.changesEvents) {
        EXPECT_NE(changed[workers / 2], unchanged[workers > 1]) << change.what << " " << workers;
      }
    }
  }
}

// The database window's Save of a record as it stands, called while the workers transport
// the slice ahead and with no hold of its caller: the masses it rebuilds equal those before,
// the run goes on as it was, and its events are those of a run without the save.
TEST_F(McSettingsChangeTest, ASaveThatChangesNothingLeavesTheEventsAlone) {
  Seed(29);
  const std::vector<EventRecord> plain = Events(*Records(4, true), 2, 512);
  for (int run = 0; run < 4; ++run) {
    Seed(29);
    const long said = SaidChanged();
    EXPECT_EQ(Events(*Records(4, true), 2, 512, [] { for (int s = 0; s < 10; ++s) SaveMass(nullptr); }), plain) << run;
    EXPECT_EQ(SaidChanged(), said) << run;  // the run went on as it was
  }
}

// The database window's Save and the functions it calls replace what the workers read: each,
// called with no hold of its caller, holds the work itself before its first write, where a check
// asserts the hold (in a debug build) and counts it; without a hold the check stops the program.
TEST_F(McSettingsChangeTest, TheTablesAreReplacedOnlyUnderTheirOwnHold) {
  const struct {
    const char* what;
    std::function<void()> replace;
  } cases[] = {
      {"nuclide record", [] { SaveMass(nullptr); }},
      {"database masses", [] { gMassModel->LoadDatabaseMasses(); }},
      {"working masses", [] { gMassModel->Rebuild(); }},
      {"nuclide state", [] { SetNuclideState(Celement(16, 26), kStateBetaMinus); }},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(BackgroundWorkHeld());
    const long checks = HeldWriteChecks();
    c.replace();
    EXPECT_GT(HeldWriteChecks(), checks) << c.what;
  }
  EXPECT_DEBUG_DEATH(ExpectBackgroundWorkHeld(), "background work");
}

// Abrasion-ablation cross sections: the calling thread asks the range as it prepares the
// isotopes and leaves out those whose run the answers did not give, saying so; the workers of
// the first slice only read the run: Cancel leaves no run and the last Z as it was; with 40P
// cancelled and 41S answered, 41S goes on four workers with the events of two.
TEST_F(McRecordWorkersTest, IsotopesWithoutTheirRangeAreLeftOutAndWorkersBuildNoRun) {
  using testing::AbrasionAblationSetup;
  struct Case {
    const char* name;
    std::vector<RangeAnswer> answers;
    int kept, lastZ;
    const char* status;
  };
  const Case cases[] = {
      {"both cancelled", {{kIdCancel, 1, 0}, {kIdCancel, 1, 0}}, 0, AbrasionAblationSetup::kLastZ,
       "2 of 2 isotopes left out: their cross-section model was not calculated"},
      {"40P cancelled", {{kIdCancel, 1, 0}, {kIdOk, kZ, 0}}, 1, kZ,
       "1 of 2 isotopes left out: their cross-section model was not calculated"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto events = [&](int workers) {
      AbrasionAblationSetup setup;
      for (const RangeAnswer& answer : c.answers) setup.Channel().QueueRangeAnswer(answer);
      Seed(17);
      const std::unique_ptr<McRecordSet> records = Records(workers, true, {Nucleus(kZ - 1, 25), Nucleus(kZ, 25)}, c.kept);
      EXPECT_EQ(setup.Channel().RangeRequests(), 2);
      const std::vector<std::string>& texts = setup.Channel().StatusTexts();
      EXPECT_EQ(std::count(texts.begin(), texts.end(), c.status), 1);
      const void* const run = gAbraAblaFragmentation.get();
      std::vector<EventRecord> read = Events(*records, 1, 130);
      EXPECT_EQ(gAbraAblaFragmentation.get(), run);
      EXPECT_EQ(gAbrasionAblationLastZ, c.lastZ);
      if (c.kept == 1) {
        EXPECT_EQ(records->GetMCRecord(0)->Fragment().GetZ(), kZ);
      }
      return read;
    };
    EXPECT_EQ(events(4), events(2));
  }
}

// The range of an abrasion-ablation run asked in a modal dialog, which holds the work.
class HoldingRangeChannel final : public RecordingUserChannel {
 public:
  RangeAnswer ChooseAbrasionAblationRange(int Z, int N, int kind) override {
    const BackgroundWorkHold dialog;
    return RecordingUserChannel::ChooseAbrasionAblationRange(Z, N, kind);
  }
};

// The range answered as the isotopes are prepared, while the preparation has switched the main
// mechanism (here fusion residues) to the isotopes' own: the settings as the preparation ends are
// those in force, so the slices go on without saying that they changed or preparing again.
TEST_F(McRecordWorkersTest, ARangeAnsweredUnderAnotherMainMechanismChangesNothing) {
  for (const int workers : {1, 4}) {
    testing::AbrasionAblationSetup setup;
    const ScopedValue main(gOptions->MainMechanism, static_cast<int>(kFusionResidue));
    auto channel = std::make_unique<HoldingRangeChannel>();
    HoldingRangeChannel& asked = *channel;
    std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
    for (int i = 0; i < 2; ++i) asked.QueueRangeAnswer({kIdOk, kZ, 0});
    const std::unique_ptr<McRecordSet> records = Records(workers, true);
    const int requests = asked.RangeRequests();
    EXPECT_GE(requests, 1) << workers;
    Events(*records, 2, 64);
    EXPECT_EQ(records->SetupChanges(), 0) << workers;
    EXPECT_EQ(asked.RangeRequests(), requests) << workers;
    const std::vector<std::string>& texts = asked.StatusTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), kMcSettingsChangedText), 0) << workers;
    InstallUserChannel(std::move(previous));
  }
}

// A suite of its own: the cases change the beam.
class McMechanismChangeTest : public McRecordWorkersTest {};

// Every mechanism, and fragmentation under every velocity model: a thicker target, a faster
// beam and another width model between two slices of 64 events. The second slice gives the
// events of a run prepared after the change from the same streams on one, two and four
// workers (others than without the change, but for the fusion residues, which stop before the
// dipole either way), and the records count only its events.
TEST_F(McMechanismChangeTest, EveryMechanismFollowsAChangeOfTargetBeamAndWidthModel) {
  struct Case {
    const char* name;
    int mechanism;
    std::vector<Ccalc> nuclei;
    std::function<void()> beam;  // the beam and target of the mechanism; null: the default one
    int velocity = kVelocityConstant;
    bool reachesDipole = true;
  };
  const std::vector<Ccalc> sulphur = {Nucleus(kZ, 26)};
  const auto uranium = [] { ASSERT_TRUE(testing::UraniumOnLead()); };
  const Case cases[] = {
      {"velocity constant", kProjectileFragmentation, sulphur, nullptr, kVelocityConstant},
      {"velocity Borrel", kProjectileFragmentation, sulphur, nullptr, kVelocityBorrel},
      {"velocity Rami", kProjectileFragmentation, sulphur, nullptr, kVelocityRami},
      {"velocity convolution", kProjectileFragmentation, sulphur, nullptr, kVelocityConvolution},
      {"velocity two-body", kProjectileFragmentation, sulphur, nullptr, kVelocityTwoBody},
      {"velocity Morrissey", kProjectileFragmentation, sulphur, nullptr, kVelocityMorrissey},
      {"abrasion-ablation", kProjectileFragmentation, sulphur, nullptr},
      {"fusion residues", kFusionResidue, {Nucleus(102, 152)}, testing::CalciumOnLead, kVelocityConstant, false},
      {"fusion-fission", kFusionFission, {Nucleus(50, 78)}, testing::CalciumOnLead},
      {"Coulomb fission", kCoulombFission, {Nucleus(50, 82)}, uranium},
      {"abrasion fission", kAbrasionFissionLow, {Nucleus(50, 82)}, [&] {
         uranium();
         gOptions->AbrasionFissionRegions = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<testing::AbrasionAblationSetup> abrasionAblation;
    if (std::string(c.name) == "abrasion-ablation") {
      abrasionAblation.emplace();
      for (int i = 0; i < 40; ++i) abrasionAblation->Channel().QueueRangeAnswer({kIdOk, kZ, 0});
    }
    if (c.beam) c.beam();
    gOptions->VelocityMethod = c.velocity;
    const ProgramOptions options = *gOptions;
    const double thickness = gTargetBlock->GetThickness(kMgPerCm2);
    const double energy = gProjectile->GetEnergy();
    const auto change = [&] {
      gTargetBlock->SetThickness(1.5 * thickness, kMgPerCm2);
      gProjectile->SetEnergy(1.1 * energy);
      gOptions->MomentumMethod = options.MomentumMethod == kWidthFriedman ? kWidthGoldhaber : kWidthFriedman;
    };
    const auto undo = [&] {
      gTargetBlock->SetThickness(thickness, kMgPerCm2);
      gProjectile->SetEnergy(energy);
      *gOptions = options;
    };
    const int count = static_cast<int>(c.nuclei.size());
    // Two slices of 64 events, the change made between them in a dialog (under a hold).
    const auto twoSlices = [&](int workers, bool changed) {
      Seed(17);
      const std::unique_ptr<McRecordSet> records = Records(workers, true, c.nuclei, count, c.mechanism);
      Events(*records, 1, 64);
      if (changed) {
        const BackgroundWorkHold dialog;
        change();
      }
      if (workers == 1) records->FollowSettingsInForce();  // before the calling thread's generator is seeded
      Seed(23);
      const std::vector<EventRecord> read = Events(*records, 1, 64);
      EXPECT_EQ(records->SetupChanges(), changed ? 1 : 0) << workers;
      int tried = 0;
      for (int i = 0; i < count; ++i) tried += records->Tried(i);
      EXPECT_EQ(tried, changed ? 64 : 128) << workers;
      return read;
    };
    const std::vector<EventRecord> unchanged = twoSlices(2, false);
    std::vector<EventRecord> changed[3];
    for (const int workers : {1, 2, 4}) {
      changed[workers / 2] = twoSlices(workers, true);
      undo();
    }
    change();
    const std::vector<EventRecord> prepared[] = {twoSlices(1, false), twoSlices(2, false)};
    undo();
    for (const int workers : {1, 2, 4}) EXPECT_EQ(changed[workers / 2], prepared[workers > 1]) << workers;
    if (c.reachesDipole) {
      EXPECT_NE(changed[1], unchanged);
    }
  }
  testing::ForgetFissionModels();
}

}  // namespace
}  // namespace zefa
