/*
 * Checks that program options survive being written to a .zopt file and read back, and pins how
 * the reader treats absent, damaged and out-of-range values. The helpers move a value between a
 * key's typed target and a variant, so tests can loop over the rows of OptionKeys() without
 * knowing the target types. The options live in global objects, so the fixture saves them, points
 * the options folder at a temporary one and restores them after the test. The usual path inside a
 * test is to set globals, write or hand-craft a file, disturb the globals, read, and compare.
 */
#include "documents/options_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "settings/evaporation_settings.h"
#include "deexcitation/prefragment_excitation.h"
#include "matter/charge_state_settings.h"
#include "foundation/compound.h"
#include "platform/system/number_conversion.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "foundation/user_cross_sections.h"
#include "montecarlo/ray_file_settings.h"
#include "platform/system/profile.h"
#include "platform/system/user_channel.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "settings/secondary_reaction_switch.h"
#include "settings/calendar_date.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/plot_options.h"
#include "settings/point_count.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/resolution_defaults.h"
#include "settings/scheme_options.h"
#include "testing/mutated_inputs.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"
#include "tools/fitting/fit_settings.h"
#include "tools/nucleardata/radiation_settings.h"

namespace zefa {
namespace {

using testing::TempFolder;
using Value = std::variant<long, double, std::string>;

// Integer-like targets widen to long, so comparisons and Set deal with one integer alternative. A
// target that matches none of the branches yields the variant's first alternative, long 0, as a
// placeholder.
Value Get(const IniTarget& target) {
  if (const auto* f = std::get_if<int*>(&target)) return long(**f);
  if (const auto* f = std::get_if<std::int16_t*>(&target)) return long(**f);
  if (const auto* f = std::get_if<std::uint8_t*>(&target)) return long(**f);
  if (const auto* f = std::get_if<ColourWord*>(&target)) return long(**f);
  if (const auto* f = std::get_if<double*>(&target)) return **f;
  if (const auto* f = std::get_if<TextField>(&target)) return *f->text;
  return {};
}

// The variant must hold the alternative Get gives for the same target, otherwise std::get throws
// std::bad_variant_access. Integers are narrowed back by a plain cast without a range check. A
// target that matches no branch is left alone, so Get's placeholder is ignored here.
void Set(const IniTarget& target, const Value& value) {
  if (const auto* f = std::get_if<int*>(&target)) **f = int(std::get<long>(value));
  else if (const auto* f = std::get_if<std::int16_t*>(&target)) **f = std::int16_t(std::get<long>(value));
  else if (const auto* f = std::get_if<std::uint8_t*>(&target)) **f = std::uint8_t(std::get<long>(value));
  else if (const auto* f = std::get_if<ColourWord*>(&target)) **f = ColourWord(std::get<long>(value));
  else if (const auto* f = std::get_if<double*>(&target)) **f = std::get<double>(value);
  else if (const auto* f = std::get_if<TextField>(&target)) *f->text = std::get<std::string>(value);
}

// Keeps every value the options file touches and puts it back afterwards.
class OptionsFileTest : public ::testing::Test {
 protected:
  // The objects behind the three pointers are installed before OptionKeys() is called and before
  // Get dereferences the first target.
  void SetUp() override {
    gMsp144Material = &material_;
    gPlotOptions = &plotOptions_;
    gUserCrossSections = &crossSections_;
    // saved_ runs parallel to the rows. TearDown asks for the rows again and pairs them by index,
    // so both calls must give the same rows in the same order.
    for (const OptionKey& row : OptionKeys()) saved_.push_back(Get(row.key.target));
    // Whole copies bring back members that a test or a read changed, whether or not a key row
    // points at them.
    options_ = *gOptions;
    targetWedge_ = gTargetWedgeSettings;
    binCount_ = gDefaultBinCount;
    optionsFolder_ = gOptionsFolder;
    optionsFileName_ = gOptionsFileName;
    gOptionsFolder = folder_.Path();
    // No group starts out marked, so an incremental write covers just what the test itself marks.
    gChangedOptionGroups = gChangedOptionGroups2 = 0;
  }
  void TearDown() override {
    // The rows are written through while the three pointers still refer to the fixture's objects;
    // the pointers become null only after the last Set.
    const std::vector<OptionKey> rows = OptionKeys();
    for (std::size_t i = 0; i < rows.size(); ++i) Set(rows[i].key.target, saved_[i]);
    *gOptions = options_;
    gTargetWedgeSettings = targetWedge_;
    gDefaultBinCount = binCount_;
    gOptionsFolder = optionsFolder_;
    gOptionsFileName = optionsFileName_;
    gChangedOptionGroups = gChangedOptionGroups2 = 0;
    gMsp144Material = nullptr;
    gUserCrossSections = nullptr;
    gPlotOptions = nullptr;
  }

  std::string Path(const std::string& name) const { return folder_ / name; }

  TempFolder folder_;
  Compound material_{13, 0};
  CSfile crossSections_;
  PlotOptions plotOptions_;

 private:
  std::vector<Value> saved_;
  ProgramOptions options_;
  TargetWedgeSettings targetWedge_;
  int binCount_ = 0;
  std::string optionsFolder_;
  std::string optionsFileName_;
};

// A value other than the default; a double with more digits than its format shows.
Value DistinctValue(const OptionKey& row, int index) {
  const IniKey& key = row.key;
  switch (key.kind) {
    case IniKind::kFlag:
      return long(key.defaultValue == 0 ? 1 : 0);
    case IniKind::kText:
      // The text has at most four characters, "Q0" to "Q999", the length to which SpecialReadRules
      // sees a longer RO_Stopper value cut.
      return Format("Q%d", index % 1000);
    case IniKind::kDouble: {
      // The index term varies the value from row to row, and the last factor adds digits that a
      // short format rounds away. A default of 3 at index 8 gives 3 * 1.5 + 0.25 + 1 = 5.75, then
      // about 5.7500192.
      const double value = (key.defaultValue * 1.5 + 0.25 + index % 7) * (1 + 1 / 3e5);
      if (!key.range || key.range->Contains(value)) return value;
      // Inside the range, where the read keeps it: between the default and an end.
      const double end = std::isfinite(key.range->hi) ? key.range->hi : key.range->lo;
      // The fraction runs from 0.5 to about 0.735, which stays short of the end. With default 0.5,
      // range 0 to 1 and index 3, the first formula gives about 4, so this one returns about 0.5 +
      // 0.5 * 0.676 = 0.838.
      return key.defaultValue + (end - key.defaultValue) * (0.5 + index % 5 / 17.0) * (1 + 1 / 3e5);
    }
    default: {
      // The offset is 2 to 6, so the result differs from the default: 16 at index 3 becomes 21.
      const long value = long(key.defaultValue) + 2 + index % 5;
      if (!key.range || key.range->Contains(double(value))) return value;
      // A choice: the other end of the range.
      return long(key.defaultValue) == long(key.range->lo) ? long(key.range->hi) : long(key.range->lo);
    }
  }
}

// Keeps the alternative of the input, because Set throws when the type does not fit the target.
Value Cleared(const Value& value) {
  if (std::holds_alternative<std::string>(value)) return std::string("-");
  if (std::holds_alternative<double>(value)) return 0.0;
  return 0L;
}

TEST_F(OptionsFileTest, EveryKeyRoundTripsToTheSameValue) {
  std::vector<OptionKey> rows = OptionKeys();
  std::vector<Value> written;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].key.kind == IniKind::kMaterial) {
      // The placeholder keeps written aligned with rows; the material is compared through its
      // thickness at the end instead.
      written.push_back({});
      continue;
    }
    written.push_back(DistinctValue(rows[i], int(i)));
    Set(rows[i].key.target, written.back());
  }
  // The charge-state mode picks the point count applied after the read.
  gOptions->ChargeStateMode = 0;
  gSimplePointCount = 48;
  written[0] = long(48);  // "NPsimple" is the first key
  material_.SetThickness(25, kMicron);
  // Values that size or divide something are read into their range.
  gMCTransform = 8;
  gMCPixel = 7;
  gMCPixelTrans = 9;
  gPlotOptions->rfDivider = 11;
  // Keys written twice from one value hold what was set last.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].key.kind != IniKind::kMaterial) written[i] = Get(rows[i].key.target);
  ASSERT_TRUE(WriteOptionsFile(Path("all.zopt"), true));

  const ProfileFile profile(Path("all.zopt"));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const IniKey& key = rows[i].key;
    if (key.kind == IniKind::kMaterial) continue;
    // The expected text is formed from the live globals, so this loop has to run before they are
    // cleared. Rows marked tidy are written with their number text trimmed, and the expectation
    // follows.
    std::string expected = IniKeyText(key);
    if (rows[i].tidy) TrimNumberText(expected);
    EXPECT_EQ(profile.Find(key.section, key.key), expected) << key.section << " " << key.key;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // After this, a nonzero number or a text in a target can only have come back through the file.
    if (rows[i].key.kind != IniKind::kMaterial) Set(rows[i].key.target, Cleared(written[i]));
  }
  material_.SetThickness(1, kMicron);

  ReadOptionsFile(Path("all.zopt"));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OptionKey& row = rows[i];
    if (row.key.kind == IniKind::kMaterial) continue;
    // Rows of this read kind take the default whatever the file holds. Variant equality also
    // compares the alternative, so the default is wrapped as long and such a row needs an
    // integer-like target.
    const Value expected = row.read == OptionKey::Read::kSetDefault ? Value(long(row.key.defaultValue)) : written[i];
    EXPECT_EQ(Get(row.key.target), expected) << row.key.section << " " << row.key.key;
  }
  EXPECT_DOUBLE_EQ(material_.GetThicknessInCurrentUnit(), 25);
  // With the charge-state mode at 0, the read applies NPsimple as the default bin count.
  EXPECT_EQ(gDefaultBinCount, 48);
}

// The calculation threshold keeps its format where it shows every digit, and
// is written whole where the format would round it.
TEST_F(OptionsFileTest, TheThresholdKeepsItsFormatUnlessItWouldLoseDigits) {
  const struct {
    // One decimal would turn 3580 into 3.6e+03, which reads back as 3600, so the whole number is
    // written. 3600 itself loses nothing in that format.
    double value;
    const char* text;
  } cases[] = {{1e-30, "1.0e-30"}, {3600, "3.6e+03"}, {3580, "3580"}, {1.25e-7, "1.25e-07"}};
  for (const auto& c : cases) {
    gOptions->DisplayThreshold = c.value;
    ASSERT_TRUE(WriteOptionsFile(Path("threshold.zopt"), true));
    EXPECT_EQ(ProfileFile(Path("threshold.zopt")).Find("Display", "threshold"), c.text);
    // 1 is none of the tested values, so the exact match below has to come from the file.
    gOptions->DisplayThreshold = 1;
    ReadOptionsFile(Path("threshold.zopt"));
    EXPECT_EQ(gOptions->DisplayThreshold, c.value) << c.text;
  }
}

TEST_F(OptionsFileTest, KeysAreInTheOrderOfTheGroups) {
  const std::vector<OptionKey> rows = OptionKeys();
  // Equal neighbours pass, since a group may hold several keys; only a falling group number breaks
  // the order.
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].group, rows[i].group) << rows[i].key.key;
  for (const OptionKey& row : rows) {
    EXPECT_NE(row.group, 2);
    EXPECT_NE(row.group, 13);
    EXPECT_LE(row.group, kSecondMaskGroup + 2);
  }
}

TEST_F(OptionsFileTest, ChargeStateModeTakesTheChargeStatePointCount) {
  gOptions->ChargeDistributionOrder = 0;
  gOptions->ChargeDistributionFlag = 0;
  // The point count for charge states is absent here, so its default of 32 applies and becomes the
  // bin count. Switching the mode on also moves the order and flag away from the zeros set above.
  testing::WriteBytes(Path("cs.zopt"), "[Display]\nChargeState=1\n");
  // A bare name resolves against gOptionsFolder, which is the fixture's temporary folder.
  ReadOptionsFile("cs.zopt");
  EXPECT_EQ(gOptions->ChargeStateMode, 1);
  EXPECT_EQ(gDefaultBinCount, 32);
  EXPECT_EQ(gOptions->ChargeDistributionOrder, 3);
  EXPECT_EQ(gOptions->ChargeDistributionFlag, 1);
}

TEST_F(OptionsFileTest, CountsOutOfRangeAndNonFiniteNumbersReadAsTheDefaults) {
  testing::WriteBytes(Path("bad.zopt"),
                      "[Distribution]\nNPsimple=-5\nNPcharge_states=100000000\nNPwedge=1\n"
                      "[Display]\nthreshold=nan\n[SecReactions]\nNPsecondary_reactions=2147483647\n");
  ASSERT_TRUE(ReadOptionsFile(Path("bad.zopt")));
  // The default of this count is the bin count in force, not a fixed number. The other counts fall
  // back to fixed defaults rather than to the nearest end of their range.
  EXPECT_EQ(gSimplePointCount, gDefaultBinCount);
  EXPECT_EQ(gChargeStatePointCount, 32);
  EXPECT_EQ(gWedgePointCount, 16);
  EXPECT_EQ(gSecondaryReactionPoints, 16);
  EXPECT_EQ(gOptions->DisplayThreshold, 1e-30);
}

TEST_F(OptionsFileTest, ChargeSuppressionValuesOutsideTheOpenUnitRangeReadAsTheDefaults) {
  // The values 1 and 0 test that both ends are excluded, -2e-3 lies below, and 0.25 shows that a
  // value inside is kept while its neighbours are replaced.
  testing::WriteBytes(Path("suppression.zopt"),
                      "[ChargeSuppression]\nFragmentIndivid=1\nFragmentTotal=0\nBeamIndivid=-2e-3\nBeamTotal=0.25\n");
  ASSERT_TRUE(ReadOptionsFile(Path("suppression.zopt")));
  EXPECT_EQ(gChargeStateSuppression.fragmentIndividual, 0.001);
  EXPECT_EQ(gChargeStateSuppression.fragmentTotal, 1e-05);
  EXPECT_EQ(gChargeStateSuppression.beamIndividual, 1e-09);
  EXPECT_EQ(gChargeStateSuppression.beamTotal, 0.25);
}

TEST_F(OptionsFileTest, AFileThatCannotBeReadChangesNothing) {
  gOptions->Display2 = 9;
  std::filesystem::create_directory(Path("folder.zopt"));
  // A directory cannot be read as a file, and /dev/zero never ends, so reading it to its end would
  // not finish. Display2 staying 9 separates this from a missing file, which resets it to 4.
  for (const std::string& path : {Path("folder.zopt"), std::string("/dev/zero")}) {
    EXPECT_FALSE(ReadOptionsFile(path)) << path;
    EXPECT_EQ(gOptions->Display2, 9);
  }
}

TEST_F(OptionsFileTest, MutatedFilesStoreNoNonFiniteNumberAndRewriteStably) {
  ASSERT_TRUE(WriteOptionsFile(Path("sound.zopt"), true));
  const std::string sound = testing::ReadBytes(Path("sound.zopt"));
  const std::vector<OptionKey> keys = OptionKeys();
  const std::vector<std::string> variants = testing::MutatedInputs(sound, 1000);
  for (std::size_t v = 0; v < variants.size(); ++v) {
    testing::WriteBytes(Path("mutated.zopt"), variants[v]);
    // Damaged content still counts as a successful read; the rules for single values have to
    // absorb it.
    ASSERT_TRUE(ReadOptionsFile(Path("mutated.zopt")));
    for (const OptionKey& row : keys) {
      if (row.key.kind != IniKind::kDouble) continue;
      ASSERT_TRUE(std::isfinite(*std::get<double*>(row.key.target))) << row.key.key << "\n" << variants[v];
    }
    if (v % 50 != 0) continue;  // a write syncs the disk: every fiftieth variant is written
    // The mutated text itself need not match the first write, because reading replaces bad values.
    // From then on a write, read and write must give the same bytes.
    ASSERT_TRUE(WriteOptionsFile(Path("first.zopt"), true));
    ASSERT_TRUE(ReadOptionsFile(Path("first.zopt")));
    ASSERT_TRUE(WriteOptionsFile(Path("second.zopt"), true));
    ASSERT_EQ(testing::ReadBytes(Path("second.zopt")), testing::ReadBytes(Path("first.zopt"))) << variants[v];
  }
}

TEST_F(OptionsFileTest, AMissingFileGivesTheDefaults) {
  // These starting values differ from the defaults, so a reset shows, and so does a setting that
  // is left alone.
  gDefaultBinCount = 64;
  gOptions->Display2 = 9;
  gOptions->AAShowOnce = 1;
  gOptions->PlotReactionFlag = 0;
  gUseAblation = 0;
  gCheckPeriodicity = 3;
  gEvaporationChannels[1] = 1;
  gFireballSettings.thermalizationTime = 0;
  ReadOptionsFile("missing.zopt");
  EXPECT_EQ(gOptions->Display2, 4);
  EXPECT_EQ(gOptions->AAShowOnce, 0);
  EXPECT_EQ(gOptions->PlotReactionFlag, 1);
  EXPECT_EQ(gUseAblation, 1);
  EXPECT_EQ(gSimplePointCount, 64);  // the current count
  EXPECT_EQ(gDefaultBinCount, 64);
  EXPECT_EQ(gEvaporationChannels[1], 1);  // a missing switch keeps its value
  EXPECT_DOUBLE_EQ(gFireballSettings.thermalizationTime, 3);
  EXPECT_DOUBLE_EQ(gResolutionDefaults.xResolution, 0.3);
  EXPECT_EQ(gTargetWedgeSettings.targetMin, kAbsentValue);
  EXPECT_EQ(gRayGenerator.locationCount, 3);
  for (int i = 0; i < kRayFileFieldCount; ++i) EXPECT_EQ(gRayGenerator.fieldIds[i], i);
  EXPECT_EQ(gLevmarSettings.itmax, 1000);
  EXPECT_DOUBLE_EQ(gLevmarSettings.opts[3], 1e-20);
  // No [Internet]: the first check one period after tomorrow.
  EXPECT_EQ(gCheckPeriodicity, 6);
  CalendarDate expected = Today();
  // Adding on day numbers carries over month and year ends; the period of 6 corresponds to 183
  // days here.
  DateFromDayNumber(expected, DayNumber(expected) + 1 + 183);
  EXPECT_EQ(gCheckingDate, FormatDate(expected));
}

TEST_F(OptionsFileTest, SpecialReadRules) {
  testing::WriteBytes(Path("rules.zopt"),
                      "[Distribution]\nNPforOptimalTargetPlot=77\n"
                      "[Plots]\nRO_Wedge=W3\nRO_Stopper=M12345\n"
                      "[Scheme]\nWidth=0\nHeight=-4\n"
                      "[Excitation]\nThermaTimeCoef=3e-22\n"
                      "[Evaporation]\nCalculate ablation=0\nCreate CS references file=1\n"
                      "[FissionBarrier]\nMode=2.9\n"
                      "[DataTW]\ndP=4.7\nWedgeAngle=0\n"
                      "[RayFile]\nHeader=5\n");
  gTargetWedgeSettings.targetMax = 10;
  ReadOptionsFile(Path("rules.zopt"));
  // The 77 in the file is not taken, and neither are the two [Evaporation] values checked below.
  EXPECT_EQ(gOptimumTargetPointCount, 32);
  EXPECT_EQ(gPlotOptions->wedge, "W3");
  EXPECT_EQ(gPlotOptions->stopper, "M123");
  EXPECT_EQ(gSchemeOptions.width, 1);
  EXPECT_EQ(gSchemeOptions.height, 1);
  // 3e-22 seconds times 1e22 gives 3, up to rounding.
  EXPECT_NEAR(gFireballSettings.thermalizationTime, 3, 1e-12);
  EXPECT_EQ(gEvaporationSettings.CalculateAblation, 1);
  EXPECT_EQ(gEvaporationSettings.CreateCsReferences, 0);
  // Fractions are cut, not rounded: 2.9 becomes 2 here and 4.7 becomes 4 for dP.
  EXPECT_EQ(gOptions->FissionBarrierMode, 2);
  EXPECT_EQ(gTargetWedgeSettings.deltaProtons, 4);
  EXPECT_EQ(gTargetWedgeSettings.wedgeAngleMode, 0);
  EXPECT_EQ(gTargetWedgeSettings.targetMax, kAbsentValue);
  EXPECT_EQ(gRayGenerator.header, 1);
  // A time the scale to 1e-22 s would overflow reads as the default.
  gFireballSettings.thermalizationTime = 5;
  testing::WriteBytes(Path("overflow.zopt"), "[Excitation]\nThermaTimeCoef=-1e308\n");
  ReadOptionsFile(Path("overflow.zopt"));
  EXPECT_EQ(gFireballSettings.thermalizationTime, 3);
}

// The time coefficient: a time in seconds scales into its range, with a note; one that does not,
// or a number that is none of them, reads as the default with a note.
TEST_F(OptionsFileTest, TheTimeCoefficientReadsIntoItsRange) {
  struct Case {
    const char* value;
    double taken;
    bool noted;
  };
  // 1e-20 is accepted as a coefficient, while 1e-21 is too small and is taken as seconds: times
  // 1e22 it gives 10. 1e-42 scales to 1e-20, just inside, but 1e-50 scales to 1e-28 and falls back
  // to 3.
  const Case cases[] = {{"2.5", 2.5, false}, {"1e-20", 1e-20, false}, {"1e-21", 10, true},
                        {"1e-42", 1e-20, true},  {"1e-50", 3, true},      {"0", 3, true}, {"-1", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    gFireballSettings.thermalizationTime = 5;
    testing::WriteBytes(Path("time.zopt"), std::string("[Excitation]\nThermaTimeCoef=") + c.value + "\n");
    auto channel = std::make_unique<RecordingUserChannel>();
    // Moving the pointer leaves the object in place, so this reference stays valid while the
    // channel is installed.
    RecordingUserChannel& messages = *channel;
    std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
    ReadOptionsFile(Path("time.zopt"));
    std::string told;
    for (const RecordingUserChannel::Message& message : messages.Messages()) told += message.text;
    // The returned recorder is destroyed here, so its texts have to be collected beforehand.
    InstallUserChannel(std::move(previous));
    EXPECT_NEAR(gFireballSettings.thermalizationTime, c.taken, c.taken * 1e-12);
    EXPECT_EQ(told.find("ThermaTimeCoef") != std::string::npos, c.noted) << told;
  }
}

TEST_F(OptionsFileTest, ValuesThatSizeOrDivideAreReadIntoRange) {
  // Pixel counts go to the nearest end of 1 to 30, so 45 gives 30 and -2 gives 1. A divider out of
  // range becomes 1 even when it is too large, as with 5000.
  struct Case { const char* plots; int pixel, pixelTrans, transform, divider; };
  const Case cases[] = {
      {"MCpixel=0\nMCpixelTrans=45\nMCtransform=3\nHF diviser=0\n", 1, 30, 2, 1},
      {"MCpixel=45\nMCpixelTrans=-2\nMCtransform=16\nHF diviser=5000\n", 30, 1, 16, 1},  // outside the document's range
      {"MCpixel=30\nMCpixelTrans=1\nMCtransform=0\nHF diviser=-3\n", 30, 1, 2, 1},
      {"MCpixel=7\nMCpixelTrans=9\nMCtransform=4\nHF diviser=12\n", 7, 9, 4, 12},
  };
  for (const Case& c : cases) {
    testing::WriteBytes(Path("ranges.zopt"), std::string("[Plots]\n") + c.plots);
    ReadOptionsFile(Path("ranges.zopt"));
    EXPECT_EQ(gMCPixel, c.pixel) << c.plots;
    EXPECT_EQ(gMCPixelTrans, c.pixelTrans) << c.plots;
    EXPECT_EQ(gMCTransform, c.transform) << c.plots;
    EXPECT_EQ(gPlotOptions->rfDivider, c.divider) << c.plots;
  }
}


TEST_F(OptionsFileTest, AnIncrementalWriteWritesTheMarkedGroupsAndClearsTheMasks) {
  gOptionsFileName = "current.zopt";
  MarkOptionGroupChanged(7);
  MarkOptionGroupChanged2(5);  // no such group: nothing written
  // An empty path stands for gOptionsFileName in the options folder. Success clears both masks,
  // including the bit that had no group.
  ASSERT_TRUE(WriteOptionsFile("", false));
  EXPECT_EQ(folder_.Read("current.zopt"), testing::ReadSourceFile("documents/tests/golden/options_group7.zopt"));
  EXPECT_EQ(gChangedOptionGroups, 0u);
  EXPECT_EQ(gChangedOptionGroups2, 0u);
}

TEST_F(OptionsFileTest, OnlyIrradiationKeysWithTheSecondBitOfTheSecondMask) {
  // Bits count from zero, so 1 marks the second one. The whole file is compared, so a key from
  // another group would fail the test.
  MarkOptionGroupChanged2(1);
  ASSERT_TRUE(WriteOptionsFile(Path("r.zopt"), false));
  EXPECT_EQ(folder_.Read("r.zopt"), "[RadiationRes]\nIrrRate=1.0000e+10\nIrrTime=1.0000e+00\nDecayTime=1.0000e+02\n");
}

TEST_F(OptionsFileTest, AFullWriteKeepsTheMasksAndTidiesTheResolution) {
  MarkOptionGroupChanged(22);
  gResolutionDefaults.timeResolution = 0.1;
  ASSERT_TRUE(WriteOptionsFile(Path("full.zopt"), true));
  // Only an incremental write clears the masks; a full one leaves the mark for group 22.
  EXPECT_EQ(gChangedOptionGroups, 1u << 22);
  const ProfileFile profile(Path("full.zopt"));
  EXPECT_EQ(profile.Find("Resolution", "Time Resolution"), "0.1");
  EXPECT_EQ(profile.Find("SecReactions", "NPsecondary_reactions"), "16");
  EXPECT_EQ(profile.Find("SecReactions", "SecondaryReactions"), "0");
  EXPECT_EQ(profile.Find("Distribution", "NPsecondary_reactions"), std::nullopt);
  EXPECT_EQ(profile.Find("MSP144", "detector").value_or("").substr(0, 6), "1,0,0,");
}

TEST_F(OptionsFileTest, AQuestionMarkNameIsNeverWritten) {
  MarkOptionGroupChanged(0);
  gOptionsFileName = "???";
  // The call reports success although it writes nothing, and the mark stays set for a later write
  // under a real name.
  EXPECT_TRUE(WriteOptionsFile("", false));
  EXPECT_TRUE(WriteOptionsFile("?other", true));
  EXPECT_EQ(folder_.Listing(), "");
  EXPECT_EQ(gChangedOptionGroups, 1u);
}

TEST_F(OptionsFileTest, AFailedWriteIsReportedAndKeepsTheMasks) {
  MarkOptionGroupChanged(3);
  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel& messages = *channel;
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  // The folder "missing" does not exist, so the file cannot be created. Keeping the mark lets a
  // later write still store group 3.
  EXPECT_FALSE(WriteOptionsFile(Path("missing/x.zopt"), false));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "Error!");
  InstallUserChannel(std::move(previous));
  EXPECT_EQ(gChangedOptionGroups, 1u << 3);
}

// Only a path from '/' leads out of the options folder: a drive or a ':' in a
// name from a document, or its "..", does not.
TEST_F(OptionsFileTest, NamesStayInTheOptionsFolderUnlessAbsolute) {
  EXPECT_EQ(OptionsFilePath("a.zopt"), folder_ / "a.zopt");
  EXPECT_EQ(OptionsFilePath("sub/a.zopt"), folder_ / "sub/a.zopt");
  EXPECT_EQ(OptionsFilePath("/abs/a.zopt"), "/abs/a.zopt");
  // Of a backslash path only the last component is kept, whereas the forward-slash subfolder above
  // survives.
  EXPECT_EQ(OptionsFilePath("C:\\x\\a.zopt"), folder_ / "a.zopt");
  EXPECT_EQ(OptionsFilePath("x:y.zopt"), folder_ / "x:y.zopt");
  EXPECT_EQ(OptionsFilePath("../../x:y.zopt"), folder_ / "x:y.zopt");
}

}  // namespace
}  // namespace zefa
