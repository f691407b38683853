// The set-up files after mutation and the computations they feed: a file the
// reader takes runs (a catcher run, the foil lifetime, the two-solenoid
// transport, a settings printout applied to the line) with finite figures and
// within its size bound; a run beyond the bound is refused before it starts.
// Besides the harness's variants, each file is tried at the ends of the ranges
// its fields allow.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "beamline/beam.h"
#include "beamline/drift_block.h"
#include "beamline/tests/block_kind_fixture.h"
#include "foundation/absorbed_dose.h"
#include "engine/tests/default_experiment_suite.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "foundation/quantity_ranges.h"
#include "foundation/random.h"
#include "numerics/distribution.h"
#include "platform/system/user_channel.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"
#include "tools/setup/foil_file.h"
#include "tools/setup/foil_lifetime.h"
#include "tools/setup/foil_settings.h"
#include "tools/setup/isol_catcher_file.h"
#include "tools/setup/isol_catcher_run.h"
#include "tools/setup/separator_printout.h"
#include "tools/setup/separator_printout_apply.h"
#include "tools/setup/twinsol_file.h"
#include "tools/setup/twinsol_transport.h"

namespace zefa {
namespace {

using testing::BlockKindTest;
using testing::DefaultExperimentSuite;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

using KeyValue = std::pair<const char*, const char*>;

// The text with the value of the first line "<key>=..." replaced.
std::string WithValue(std::string text, const std::string& key, const std::string& value) {
  // The search text begins with a line break, so a key that is just the tail of a longer name does
  // not match, and neither does a key on the very first line. A missing key gives the text back
  // unchanged, and that edit then has no effect.
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return text;
  // The offset steps over the line break, the key and the equals sign: with "Step" found at 10,
  // the value starts at 10 + 4 + 2 = 16.
  const std::size_t start = at + key.size() + 2;
  // A value on a last line without a line break is handled too: find gives npos, the count becomes
  // huge, and replace cuts it off at the end of the text.
  return text.replace(start, text.find('\n', start) - start, value);
}

// A sample of the harness's variants and one variant per edited set of values.
std::vector<std::string> Variants(const std::string& sound, std::initializer_list<std::vector<KeyValue>> edits) {
  std::vector<std::string> variants = zefa::testing::MutatedInputs(sound, 9, 20261216);
  for (const std::vector<KeyValue>& edit : edits) {
    std::string text = sound;
    // Edits of one set pile up on the same copy, so fields that matter together, such as a tiny
    // Step with a long MaxDistance, reach their extremes in one file. The next set starts again
    // from the sound text.
    for (const auto& [key, value] : edit) text = WithValue(text, key, value);
    variants.push_back(text);
  }
  return variants;
}

// Fixture that puts a recording user channel in place for the length of a test, so that messages
// raised by the reader or the runs go to the recorder. InstallUserChannel hands back the channel
// it replaces; the fixture owns that one in the meantime and reinstalls it in its destructor,
// before its own members and the base suite are torn down.
class SetUpFileRunTest : public DefaultExperimentSuite {
 protected:
  SetUpFileRunTest() : previous_(InstallUserChannel(std::make_unique<RecordingUserChannel>())) {}
  ~SetUpFileRunTest() override { InstallUserChannel(std::move(previous_)); }

  TempFolder folder_;

 private:
  std::unique_ptr<UserChannel> previous_;
};

TEST_F(SetUpFileRunTest, AcceptedCatcherFilesRunWithFiniteFigures) {
  const std::string path = folder_ / "set-up.isol";
  // The sound text comes from the writer and the default record, so the variants follow the
  // current file format without a copy of it kept here.
  ASSERT_EQ(WriteIsolCatcherFile(o_isol_catcher(), path), 1);
  const std::string sound = ReadBytes(path);
  int runs = 0;
  for (const std::string& variant :
       Variants(sound, {{{"Energy", "50000"}},
                        {{"Energy", "0.00001"}},
                        {{"Energy", "1e200"}},
                        {{"Energy", "1e6"}},
                        {{"Length: Source_Target", "1e300"}, {"Target Radius", "1e300"}},
                        {{"Length: Target_Capture", "0"}, {"Catcher Radius1", "0"}, {"MinimumSize", "0"}},
                        {{"Length: Source_Target", "-3"}},
                        {{"crosssection", "1e9"}},
                        {{"m1", "-32767"}}})) {
    // The trace shows the first 400 characters of the failing variant, which keeps a failure
    // message readable when a mutation has made the text long.
    SCOPED_TRACE(variant.substr(0, 400));
    WriteBytes(path, variant);
    // A new record per variant keeps values read from one file out of the next run.
    o_isol_catcher record;
    std::string fault;
    // A refusal by the reader is a valid outcome here. The claims below concern the files it
    // accepts, and the count after the loop shows that enough of them were.
    if (!ReadIsolCatcherFile(record, path, &fault)) continue;
    ASSERT_TRUE(EnergyPerNucleonRange().Contains(record.projectile.GetEnergy()));
    // Reseeding before each run makes a variant's events independent of how many random numbers
    // the earlier variants used, so a failure can be repeated.
    SeedRandom(5);
    MonteCarloIsolPlot run(record);
    for (int event = 0; event < 12; ++event) {
      double x = 0, y = 0;
      // An event may end without a point, shown by a result other than 1. Its x and y are then not
      // judged.
      if (run.TransportEvent(x, y) != 1) continue;
      EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << x << " " << y;
    }
    run.ComputeEfficiencies();
    // The figures are read after ComputeEfficiencies, which follows the events. A run in which no
    // event gave a point still has to produce finite figures.
    for (const double figure : {run.Efficiency(), run.Survived(), run.EventRate(), run.CrossSection()})
      EXPECT_TRUE(std::isfinite(figure)) << figure;
    ++runs;
  }
  // Without this floor the test would pass even if the reader refused every variant.
  EXPECT_GT(runs, 3);
}

// At the highest energy a file may hold the default set-up still gives a point
// for every event (above 1e6 MeV/u it gave none, without a word).
TEST_F(SetUpFileRunTest, TheHighestAllowedEnergyStillGivesPoints) {
  o_isol_catcher record;
  // The limit comes from the range itself, so the test moves along with it if the allowed energies
  // change.
  record.projectile.SetEnergy(EnergyPerNucleonRange().hi);
  SeedRandom(5);
  MonteCarloIsolPlot run(record);
  for (int event = 0; event < 20; ++event) {
    double x = 0, y = 0;
    EXPECT_EQ(run.TransportEvent(x, y), 1);
  }
}

TEST_F(SetUpFileRunTest, AcceptedFoilFilesGiveFiniteLifetimes) {
  const std::string path = folder_ / "set-up.foil";
  const BEAM sizes{std::array<double, 6>{1, 2, 3, 4, 0, 0.5}};
  ASSERT_TRUE(WriteFoilFile(path, FoilSettings(), Cproj(18, 22, 18, 10, 1, kPnA), Compound(6, 1, kMgPerCm2), sizes));
  const std::string sound = ReadBytes(path);
  // The radius helper and the history are shared by the whole loop, so a run also has to cope with
  // what the previous one left in them.
  GaussianEnclosingRadius radius;
  distribution history(0, 1, 128);
  int runs = 0;
  for (const std::string& variant : Variants(sound, {{{"Energy", "50000"}},
                                                    {{"Energy", "0.00001"}, {"Intensity", "0"}},
                                                    {{"Energy", "1e300"}},
                                                    {{"epsilon", "3"}},
                                                    {{"ZEFAcoef", "0"}},
                                                    {{"epsilon", "0"}, {"ZEFAcoef", "10"}},
                                                    {{"Select", "7"}}})) {
    SCOPED_TRACE(variant.substr(0, 400));
    WriteBytes(path, variant);
    FoilSettings settings;
    // Beam, material and sizes start from the same values that were written to the sound file, so
    // each round begins from the sound set-up whatever the previous variant held.
    Cproj beam(18, 22, 18, 10, 1, kPnA);
    Compound material(6, 1, kMgPerCm2);
    BEAM vector = sizes;
    std::string fault;
    if (!ReadFoilFile(path, settings, beam, material, vector, &fault)) continue;
    ASSERT_TRUE(EnergyPerNucleonRange().Contains(beam.GetEnergy()));
    Celement nucleus(material);
    nucleus.SetFromCompound(material);
    const FoilLifetime r =
        RecalculateFoilLifetime(settings, beam, material, nucleus, vector[kX], vector[kY], radius, history);
    // An incomplete spot is passed over, because its figures are not claimed to be finite. Such a
    // variant does not count as a run either, so the floor below refers to completed calculations.
    if (!r.spot.complete) continue;
    for (const double figure : {r.beamPower, r.powerLost, r.particleFlux, r.displacementRate, r.temperature,
                                r.radiationLifetime, r.sublimationLifetime, r.times.rise, r.times.fall,
                                r.times.plateau, r.plan.range, r.spot.area, r.spot.flux, r.pulse.ratio})
      EXPECT_TRUE(std::isfinite(figure)) << figure;
    ++runs;
  }
  EXPECT_GT(runs, 3);
}

TEST_F(SetUpFileRunTest, TwoSolenoidRunsStayWithinTheirIntervalsOrAreRefusedBeforeTheyStart) {
  const std::string path = folder_ / "set-up.twnsl";
  ASSERT_EQ(WriteTwinsolFile(NewTwinsolModel(), path, TwinsolPlotOptions()), 1);
  const std::string sound = ReadBytes(path);
  int runs = 0, refused = 0;
  for (const std::string& variant : Variants(sound, {{{"Step", "0.0005"}},
                                                    {{"Step", "0.00001"}, {"MaxDistance", "100"}},
                                                    {{"Step", "0"}},
                                                    {{"MaxDistance", "1e9"}},
                                                    {{"MaxDistance", "-3"}},
                                                    {{"Energy", "1e200"}}})) {
    SCOPED_TRACE(variant.substr(0, 400));
    WriteBytes(path, variant);
    G_twinsol model = NewTwinsolModel();
    TwinsolPlotOptions options;
    std::string fault;
    if (!ReadTwinsolFile(model, path, options, &fault)) continue;
    TwinsolCurves curves;
    // The interval count is worked out before the transport starts, which lets an oversized grid
    // be refused without computing it.
    const double intervals = TwinsolIntervals(model.maxDistance, model.step);
    // An empty fault text means that the run may go ahead. For a refused one the test wants three
    // things to agree: a count above the limit, the refusal code, and curves that were not resized
    // to the requested grid.
    if (!TwinsolRunFault(model).empty()) {
      EXPECT_GT(intervals, kSolenoidIntervalLimit);
      EXPECT_EQ(ComputeTwinsolTransport(model, curves), kTwinsolRunRefused);
      EXPECT_EQ(curves.Curve(0).GetN(), 4);
      ++refused;
      continue;
    }
    ASSERT_LE(intervals, kSolenoidIntervalLimit);
    ComputeTwinsolTransport(model, curves);
    // In an accepted run the curves are sized by the same interval count, cut to a whole number.
    EXPECT_EQ(curves.Curve(0).GetN(), static_cast<int>(intervals));
    ++runs;
  }
  EXPECT_GT(runs, 2);
  // Exactly one variant may pass the reader and then fail the limit. A reader that let more
  // extreme distances or steps through could raise this count.
  EXPECT_EQ(refused, 1);
}

// Fixture for beam lines with magnetic multipoles. AddMultipole appends a drift block with both a
// quadrupole and a sextupole, so that one block can take either kind of printout value.
class PrintoutRunTest : public BlockKindTest {
 protected:
  BLOCK_Drift* AddMultipole(const char* label) {
    BLOCK_Drift* drift = AddDrift(0.5);
    drift->SetLabel(label, true);
    drift->SetDriftType(kMagneticMultipole);
    drift->SetQuadrupole(5.0, 1.0);
    drift->SetSextupole(5.0, 0.5);
    return drift;
  }
};

TEST_F(PrintoutRunTest, AppliedPrintoutsGiveFieldsWithinRangeAndRefusedOnesChangeNothing) {
  // The labels carry the same letter and number as the ZA12 and ZB34 lines of the printout below.
  const std::vector<BLOCK_Drift*> drifts = {AddMultipole("QA12"), AddMultipole("QB34")};
  const std::string sound =
      "Setting of 15 Dec\nBeam: 40 Ar (W840) 18, 50.0 MeV/u\n RF: 12.345 MHz\nSeg 1: 2.9000 Tm\n"
      "ZA12             5.000 0.980\nZA12SX           0.750\nZB34             -3.25 1.010\n";
  TempFolder folder;
  const std::string path = folder / "setting.txt";
  std::vector<std::string> variants = zefa::testing::MutatedInputs(sound, 11, 20261216);
  for (const char* edit : {"5e300 0.980", "100 1e-300", "-100 10", "100.5 1"}) {
    std::string text = sound;
    // The replaced text "5.000 0.980" is 11 characters long and holds the two numbers of the ZA12
    // line. The edits try a huge field, a vanishing factor, a negative field with a large factor,
    // and a field just above 100.
    variants.push_back(text.replace(text.find("5.000 0.980"), 11, edit));
  }
  int applied = 0, refused = 0;
  for (const std::string& variant : variants) {
    SCOPED_TRACE(variant);
    WriteBytes(path, variant);
    // The value 7 is a marker: it wipes what the previous variant applied, and a refused printout
    // must leave it in all three fields of both blocks.
    for (BLOCK_Drift* drift : drifts) drift->MeasuredQuadField = drift->QuadFieldFactor = drift->MeasuredSextField = 7;
    SeparatorPrintout printout;
    const PrintoutReading reading = ReadSeparatorPrintout(path, printout);
    if (!reading.read || !reading.fault.empty()) {
      for (const BLOCK_Drift* drift : drifts)
        EXPECT_TRUE(drift->MeasuredQuadField == 7 && drift->QuadFieldFactor == 7 && drift->MeasuredSextField == 7);
      // Only a reading with a fault text counts as refused. A file that was simply not read still
      // has to leave the markers alone, but adds nothing to the count.
      refused += !reading.fault.empty();
      continue;
    }
    // The mask has one bit per item, and the shifts bind tighter than the bitwise or, so both
    // quadrupoles and sextupoles are asked for.
    ApplyPrintoutMultipoles(1 << kPrintoutQuadrupolesItem | 1 << kPrintoutSextupolesItem, {});
    for (const BLOCK_Drift* drift : drifts) {
      for (const double field : {drift->MeasuredQuadField, drift->MeasuredSextField})
        EXPECT_TRUE(field == kAbsentValue || kMultipoleFieldRange.Contains(field)) << field;
      EXPECT_TRUE(kFieldFactorRange.Contains(drift->QuadFieldFactor)) << drift->QuadFieldFactor;
      EXPECT_TRUE(std::isfinite(drift->QuadrupoleField()) && std::isfinite(drift->SextupoleField()));
    }
    ++applied;
  }
  // Both outcomes need a few cases, otherwise one branch of the loop could go untested unnoticed.
  EXPECT_GT(applied, 2);
  EXPECT_GT(refused, 2);
}

}  // namespace
}  // namespace zefa
