/*
 * Tests reading and writing the program settings file, from defaults and ranges to paths, warnings
 * and the text that a write must preserve. The fixture points the program's folders at a temporary
 * one and puts the settings at known values. The tests then go through two tables,
 * OptionDefaults() for the options record and OtherSettings() for the separate globals, while
 * RangedRows() adds the limits that the controls impose. A typical test writes a file or changes
 * memory, calls WriteProgramIni or ReadProgramIni, and compares the globals or the file's text.
 * Messages to the user are caught by a temporarily installed recording channel.
 */
#include "settings/program_ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"
#include "platform/system/profile.h"
#include "platform/system/user_channel.h"
#include "settings/chart_display_settings.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "settings/program_paths.h"
#include "settings/tests/option_defaults.h"
#include "settings/tool_settings.h"
#include "settings/worker_count.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

using testing::OptionDefault;
using testing::OptionDefaults;
using testing::TempFolder;

// A setting of the file kept outside the options record.
struct OtherSetting {
  std::string name;
  double value;  // as a first start gives it
  // Takes no argument, unlike the getter of OptionDefault, because it reads its own global
  // directly.
  std::function<double()> get;
  std::function<void(double)> set;
};

// The variables are globals, so the lambdas can use them without a capture. The spelled-out
// expression becomes the row's name, and RangedRows() must use the same spelling to find it.
#define SETTING(variable, value)                                                       \
  OtherSetting {                                                                       \
#variable, value, [] { return static_cast<double>(variable); },                      \
        [](double x) { variable = static_cast<std::remove_reference_t<decltype(variable)>>(x); } \
  }

// Builds a new vector on each call, but the rows act on the same globals, so separate calls can
// set, read and restore them. The order is the same each time, which the read-back test relies on.
std::vector<OtherSetting> OtherSettings() {
  std::vector<OtherSetting> rows = {
      SETTING(gTweakPercent, 0.1),
      SETTING(gWorkerLimit, 0),
      SETTING(gFusionPlotPoints, 32),
      SETTING(gChartBackgroundColour, 15658734),
      SETTING(gPrintoutApplyMask, 507),
      SETTING(gPrintoutUseFieldFactors, 1),
      SETTING(gPrintoutUseManualFactor, 1),
      SETTING(gPrintoutManualFactor, 0.9707),
      SETTING(gChartIdentSettings.labels.width, 0),
      SETTING(gChartIdentSettings.labels.height, 1),
      SETTING(gChartIdentSettings.labels.italic, 0),
      SETTING(gChartIdentSettings.labels.bold, 1),
      SETTING(gChartIdentSettings.labels.underline, 0),
      SETTING(gChartIdentSettings.labels.show, 1),
      SETTING(gChartIdentSettings.labels.colour, 0),
      SETTING(gChartIdentSettings.labels.vshift, 0),
      SETTING(gChartIdentSettings.values.width, -2),
      SETTING(gChartIdentSettings.values.height, -2),
      SETTING(gChartIdentSettings.values.italic, 1),
      SETTING(gChartIdentSettings.values.bold, 0),
      SETTING(gChartIdentSettings.values.underline, 0),
      SETTING(gChartIdentSettings.values.show, 1),
      SETTING(gChartIdentSettings.values.colour, 0),
      SETTING(gChartIdentSettings.values.vshift, 0),
      SETTING(gChartIdentSettings.showUnit, 1),
      SETTING(gChartIdentSettings.halfLifeStyle, 1),
      SETTING(gChartIdentSettings.secondStyle, 0),
      SETTING(gChartIdentSettings.cellBorders, 0),
      SETTING(gChartIdentSettings.grids, 1),
      SETTING(gChartIdentSettings.projectileLines, 1),
      SETTING(gChartIdentSettings.borderColour, 8302127),
  };
  // Adds three rows for each decay mode, with the starting colours taken from the program's own
  // kDecayModeColours table, so a new mode is covered without a change here.
  for (int i = 0; i < kDecayModeCount; ++i) {
    const std::string key = kDecayModeColours[i].key;
    auto add = [&](const std::string& section, DecayColourTable& table, ColourWord value) {
      // These lambdas outlive the loop, so they copy `i`. Capturing `table` by reference is sound
      // because it refers to one of the global colour tables, not to a local.
      rows.push_back({section + " " + key, double(value), [&table, i] { return double(table[i]); },
                      [&table, i](double x) { table[i] = static_cast<ColourWord>(x); }});
    };
    add("Decay_Font", gDecayFontColours, kDecayModeColours[i].font);
    add("Decay_Background", gDecayBackgroundColours, kDecayModeColours[i].background);
    add("Decay_Label", gDecayLabelColours, kDecayModeColours[i].label);
  }
  return rows;
}
#undef SETTING

// A value other than the first-start one that every write format keeps.
double Changed(double value) { return value == 0 ? 3 : value * 2; }
// The same with more digits than any write format shows ("%.3f", "%.3g", "%.3e").
double ChangedFinely(double value) { return Changed(value) * (1 + 1 / 3e5); }

// A row a control edits, with the control's range as its dialog gives it: a
// list's entries, a box 0-1, radio buttons their count, a field its range.
// `name` is the field of OptionDefaults or the name of OtherSettings; `with` a
// line the file holds beside it, so that the cluster stays a nucleus.
struct RangedRow {
  std::string name;
  const char* section;
  const char* key;
  QuantityRange range;
  // When not empty, narrows the range to the listed values: 48 lies within 16 to 1024 but is
  // refused as a number of plot points.
  std::vector<int> choices = {};
  // Without it, Z_cluster=200 would meet the default A_cluster of 12 and the pair would be
  // refused, although 200 is within its own range.
  const char* with = "";
};
// The two flags after the ends say whether each end belongs to the range: {0, 3, false, true, ""}
// means above 0 and at most 3. Here both ends belong.
constexpr QuantityRange Whole(int lo, int hi) { return {double(lo), double(hi), true, true, "", true}; }
constexpr QuantityRange kBox = Whole(0, 1);

// The lambda runs once, on the first call, so that the fixed rows and the rows made by the loop
// can end up in one constant table.
const std::vector<RangedRow>& RangedRows() {
  static const std::vector<RangedRow> rows = [] {
    std::vector<RangedRow> table = {
        {"Animation3D", "Display", "3d-animation", kBox},
        {"Navigation", "Display", "navigation", kBox},
        {"Sound", "Display", "sound", kBox},
        {"ShowFit", "Display", "ShowFit", kBox},
        {"EnvelopeXY", "MatrixEnvelope", "XY", Whole(0, 2)},
        {"EnvelopeL", "MatrixEnvelope", "L", kBox},
        {"EnvelopeMatrix", "MatrixEnvelope", "Matrix", Whole(0, 2)},
        {"EnvelopeDimension", "MatrixEnvelope", "Dimension", kBox},
        {"EnvelopeDiagonal", "MatrixEnvelope", "Diagonal", Whole(0, 2)},
        {"EnvelopePlotQuads", "MatrixEnvelope", "PlotQuads", kBox},
        {"ShowIsomers", "Display", "ShowIsomers", kBox},
        {"ShowUnbound", "Display", "ShowUnbound", kBox},
        {"ShowUnknown", "Display", "ShowUnknown", kBox},
        {"DiscoveryHistory", "Display", "DiscoveryHistory", kBox},
        {"IonizationEnergy", "Mechanism", "ionization_energy", kBox},
        {"gTweakPercent", "Calculation", "Tweak", {0, 50, false, false, ""}},
        {"gFusionPlotPoints", "Plot", "NP_fusion_plot", Whole(16, 1024), {16, 32, 64, 128, 256, 512, 1024}},
        {"ProtonDecayCode", "ProtonDecay", "Code", kBox},
        {"ProtonDecayL1p", "ProtonDecay", "L_1p", Whole(0, 7)},
        {"ProtonDecayL2p", "ProtonDecay", "L_2p", Whole(0, 7)},
        {"ProtonDecayRadius", "ProtonDecay", "Radius", {0, 3, false, true, ""}},
        {"ProtonDecayUse", "ProtonDecay", "Use", Whole(0, 2)},
        {"AlphaDecayModel", "AlphaDecay", "Model", Whole(0, 3)},
        {"SpontaneousFissionModel", "SpontaneousFission", "Model", Whole(0, 5)},
        {"ClusterEmissionCode", "ClusterEmission", "Code", kBox},
        {"ZCluster", "ClusterEmission", "Z_cluster", Whole(1, 200), {}, "A_cluster=700"},
        {"ACluster", "ClusterEmission", "A_cluster", Whole(1, 700), {}, "Z_cluster=1"},
        {"ClusterEmissionRadius", "ClusterEmission", "Radius", {0, 3, false, true, ""}},
        {"IncludeUnbound", "Display", "IncludeUnbound", kBox},
        {"HalflifeThresholdUnbound", "Display", "HalflifeThresholdUnbound", {0, kInfinite, true, true, ""}},
        {"HalflifeThresholdStable", "Display", "HalflifeThresholdStable", {1e6, 1e20, true, true, ""}},
        {"DecayBranchRatio", "Display", "DecayBranchRatio", {1e-5, 50, true, true, ""}},
        {"gChartIdentSettings.showUnit", "RDG_Value", "Dim", kBox},
        {"gChartIdentSettings.halfLifeStyle", "RDG_Value", "Sec", kBox},
        {"gChartIdentSettings.secondStyle", "RDG_Value", "SecS", kBox},
        {"gChartIdentSettings.cellBorders", "RDG_Value", "CellBorder", kBox},
        {"gChartIdentSettings.grids", "RDG_Value", "Grid", kBox},
        {"gChartIdentSettings.projectileLines", "RDG_Value", "Slits", kBox},
        {"gPrintoutApplyMask", "R2700_printout", "Flags", Whole(0, 32767)},
        {"gPrintoutUseFieldFactors", "R2700_printout", "Factors", kBox},
        {"gPrintoutUseManualFactor", "R2700_printout", "ZEFAfactor_use", kBox},
    };
    // The label and value texts have the same eight style settings, so these are listed once and
    // combined with both sections below, giving sixteen rows.
    const struct {
      const char* field;
      const char* key;
      QuantityRange range;
    } style[] = {{"width", "Width", Whole(-3, 6)}, {"height", "Height", Whole(-3, 6)}, {"italic", "Italic", kBox},
                 {"bold", "Bold", kBox},           {"underline", "Under", kBox},         {"show", "Show", Whole(0, 2)},
                 {"colour", "Color", Whole(0, 5)}, {"vshift", "VShift", Whole(-3, 6)}};
    // `group` is the member name in memory and `section` the heading in the file. The formatted
    // name, such as "gChartIdentSettings.labels.width", has to equal the text that SETTING makes,
    // or ChangedWithin would find no range for it.
    for (const auto& [group, section] : {std::pair{"labels", "RDG_Ident"}, std::pair{"values", "RDG_Value"}})
      for (const auto& row : style)
        table.push_back({Format("gChartIdentSettings.%s.%s", group, row.field), section, row.key, row.range});
    return table;
  }();
  return rows;
}

// Returns null for a setting that no control edits, so callers must test the result before using
// it.
const RangedRow* RangedRowNamed(const std::string& name) {
  for (const RangedRow& row : RangedRows())
    if (name == row.name) return &row;
  return nullptr;
}

// With no choices listed, the range alone decides; otherwise the value must also equal one of
// them.
bool Takes(const RangedRow& row, double value) {
  return row.range.Contains(value) &&
         (row.choices.empty() || std::ranges::find(row.choices, value) != row.choices.end());
}

// The value changed within its control's range where it has one: `changed`
// when the range takes it, else the other end from the default.
double ChangedWithin(const std::string& name, double value, double changed) {
  // SpontaneousFissionModel starts at 4 and doubles to 8, beyond its range of 0 to 5, so it
  // becomes 5. A box that starts at 1 would become 2; as 1 is already the upper end, it becomes 0.
  // Either way the result differs from the default.
  const RangedRow* row = RangedRowNamed(name);
  if (row == nullptr || Takes(*row, changed)) return changed;
  return value == row->range.hi ? row->range.lo : row->range.hi;
}

class ProgramIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The options record is shared by the whole test program, so its state is copied here and
    // restored in TearDown.
    saved_ = *gOptions;
    // The program and work directories are the same folder here, so the tests find one zefapp.ini
    // at SettingsFile(). A test that needs two folders changes gWorkDir itself.
    gProgramDir = folder_.Path() + "/";
    gWorkDir = gProgramDir;
    gConfigFolder = gWorkDir + "config";
    gOptionsFolder = gWorkDir + "options";
    gFilesFolder = gWorkDir + "files";
    gBinFolder = gProgramDir + "bin";
    gWorkInRoot = 1;
    gProgramDirWritable = true;
    // The other globals are not saved. They are put at their first-start values before and after
    // each test, so a test may assume those values.
    for (const OtherSetting& row : OtherSettings()) row.set(row.value);
  }
  void TearDown() override {
    *gOptions = saved_;
    for (const OtherSetting& row : OtherSettings()) row.set(row.value);
    for (std::string& path : gPaths) path.clear();
    gDocumentationBase.clear();
    gWorkInRoot = 0;
    gProgramDirWritable = false;
    // ReadProgramIni leaves the stage at 5, which would carry over into later tests.
    gInitStage = 0;
  }
  std::string SettingsFile() const { return folder_ / "zefapp.ini"; }

  // GoogleTest constructs a new fixture for each test, so no settings file is left from one test
  // to the next.
  TempFolder folder_;
  ProgramOptions saved_;
};

TEST_F(ProgramIniTest, AnEmptyFileGivesTheDefaultOfEverySetting) {
  // No row has -5 as its default, so a field that still holds it after the read was not touched.
  for (const OptionDefault& row : OptionDefaults()) row.set(*gOptions, -5);
  for (const OtherSetting& row : OtherSettings()) row.set(Changed(row.value));
  folder_.Write("zefapp.ini", "");
  bool after = false;
  // The callback is passed to check that the read calls it.
  ReadProgramIni([&] { after = true; });
  EXPECT_TRUE(after);
  EXPECT_EQ(gInitStage, 5);
  for (const OptionDefault& row : OptionDefaults())
    EXPECT_EQ(row.get(*gOptions), row.inSettingsFile ? row.value : -5) << row.field;
  for (const OtherSetting& row : OtherSettings()) EXPECT_EQ(row.get(), row.value) << row.name;
}

// A double holds every digit of its value across the write and the read, not
// only those its format shows; a whole-number field holds the changed count.
TEST_F(ProgramIniTest, EverySettingWrittenReadsBackEqual) {
  // The values are kept in table order, and the checks after the read walk the same tables in the
  // same order to pair them up.
  std::vector<double> options;
  std::vector<double> others;
  int fine = 0;
  for (const OptionDefault& row : OptionDefaults())
    if (row.inSettingsFile) {
      // Tries the value with many digits first. If the field does not give that exact value back,
      // because it holds whole numbers or its range refuses the value, the plain changed value is
      // used instead. `fine` counts the rows where the digits survived.
      row.set(*gOptions, ChangedWithin(row.field, row.value, ChangedFinely(row.value)));
      if (row.get(*gOptions) == ChangedFinely(row.value)) ++fine;
      else row.set(*gOptions, ChangedWithin(row.field, row.value, Changed(row.value)));
      options.push_back(row.get(*gOptions));
    }
  for (const OtherSetting& row : OtherSettings()) {
    row.set(ChangedWithin(row.name, row.value, ChangedFinely(row.value)));
    if (row.get() == ChangedFinely(row.value)) ++fine;
    else row.set(ChangedWithin(row.name, row.value, Changed(row.value)));
    others.push_back(row.get());
  }
  EXPECT_GE(fine, 7);  // the tweak, the two radii, the half-life limits, the branch ratio, the printout factor
  ASSERT_TRUE(WriteProgramIni());

  *gOptions = ProgramOptions();
  // Memory goes back to the defaults before the read, so a changed value found afterwards can only
  // have come from the file.
  for (const OtherSetting& row : OtherSettings()) row.set(row.value);
  ReadProgramIni();
  std::size_t i = 0;
  for (const OptionDefault& row : OptionDefaults())
    if (row.inSettingsFile) {
      EXPECT_EQ(row.get(*gOptions), options[i++]) << row.field;
    }
  i = 0;
  for (const OtherSetting& row : OtherSettings()) EXPECT_EQ(row.get(), others[i++]) << row.name;
  EXPECT_EQ(GetPrivateProfileString("Version", "ZEFA", "", SettingsFile()), "11.2.122");
  // The starting colour 8302127 doubled is 16604254; the file holds it with a trailing "l", which
  // the read back above must accept.
  EXPECT_EQ(GetPrivateProfileString("RDG_Value", "BorderColor", "", SettingsFile()), "16604254l");
}

// A number that is not one gives the default, named in one warning; the earlier reader took a word as 0.
TEST_F(ProgramIniTest, AWordInANumberKeyGivesTheDefaultWithAWarning) {
  // The valid key after the bad one shows that the read carries on past it.
  folder_.Write("zefapp.ini", "[ProtonDecay]\nRadius=abc\nL_1p=2\n");
  auto channel = std::make_unique<RecordingUserChannel>();
  // The channel object is moved away in the next statement, so this reference is the test's way to
  // reach the messages while the recorder is installed.
  RecordingUserChannel& messages = *channel;
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  ReadProgramIni();
  EXPECT_EQ(gOptions->ProtonDecayRadius, 1.17);
  EXPECT_EQ(gOptions->ProtonDecayL1p, 2);
  // An ASSERT rather than an EXPECT, because the lines below index the first message.
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "Reading the file");
  EXPECT_NE(messages.Messages()[0].text.find("line 2: \"abc\" is no value of \"Radius\" in [ProtonDecay] (above 0 and at most 3 fm): "
                                                   "1.17 was taken."),
            std::string::npos)
      << messages.Messages()[0].text;
  InstallUserChannel(std::move(previous));
}

// The value the file now holds of a row, as the write puts it.
std::string SettingText(const RangedRow& row) {
  for (const ProgramSettingValue& value : ProgramSettingValues())
    if (value.section == row.section && value.key == row.key) return value.text;
  // A text that no setting has, so a misspelled section or key in RangedRows() stops the test
  // below instead of passing unnoticed.
  return "(no such row)";
}

// Every row a control edits is read within the control's range: both ends are
// taken; beyond them, and a word or nan, the default, with one note naming the
// row. A row no control edits is read as written.
TEST_F(ProgramIniTest, RowsAControlEditsKeepItsRange) {
  for (const RangedRow& row : RangedRows()) {
    // Reading an empty file first puts the row at its default, and the text of that default is
    // what each refused value must lead back to.
    folder_.Write("zefapp.ini", "");
    ReadProgramIni();
    const std::string defaultText = SettingText(row);
    ASSERT_NE(defaultText, "(no such row)") << row.section << " " << row.key;
    std::vector<std::string> values;
    // An infinite end, as HalflifeThresholdUnbound has, cannot be tried as a number and is
    // skipped. Seventeen digits are enough for a double to read back unchanged.
    for (double end : {row.range.lo, row.range.hi})
      if (std::isfinite(end)) values.push_back(Format("%.17g", end));
    if (!row.range.whole && std::isfinite(row.range.hi))
      values.push_back(Format("%.17g", (row.range.lo + row.range.hi) / 2));
    // These are candidates, not certain refusals: -1 is valid for a width of -3 to 6, and 1e300
    // for a range without an upper end. `taken` below decides for each value and row.
    for (double beyond : {row.range.lo - 1, row.range.hi + 1, -1.0, 2147483647.0, 1e300})
      if (std::isfinite(beyond)) values.push_back(Format("%.17g", beyond));
    // 1e400 is too large for a double, so strtod returns infinity and the finite check rejects it.
    values.insert(values.end(), {"word", "nan", "1e400"});
    // Both lie between 16 and 1024 but are not on the list, so they test the choices and not the
    // range.
    if (!row.choices.empty()) values.insert(values.end(), {"100", "48"});
    for (const std::string& value : values) {
      SCOPED_TRACE(Format("[%s] %s = %s", row.section, row.key, value.c_str()));
      folder_.Write("zefapp.ini", Format("[%s]\n%s=%s\n%s\n", row.section, row.key, value.c_str(), row.with));
      auto channel = std::make_unique<RecordingUserChannel>();
      RecordingUserChannel& messages = *channel;
      std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
      ReadProgramIni();
      // Puts the earlier channel back before any check can leave the test. `recorded` now owns the
      // recorder, which keeps `messages` valid for the checks below.
      const std::unique_ptr<UserChannel> recorded = InstallUserChannel(std::move(previous));
      char* end = nullptr;
      const double number = std::strtod(value.c_str(), &end);
      // Each condition catches a different input: "word" leaves text unread, "nan" is read to its
      // end but is not finite, and a plain number may still be out of range. An excluded end, such
      // as 0 for the tweak, is refused by Takes.
      const bool taken = *end == '\0' && std::isfinite(number) && Takes(row, number);
      if (taken) {
        // Compares numbers, not text, because the file may write the same value in another form.
        EXPECT_EQ(std::strtod(SettingText(row).c_str(), nullptr), number);
        EXPECT_TRUE(messages.Messages().empty());
      } else {
        EXPECT_EQ(SettingText(row), defaultText);
        ASSERT_EQ(messages.Messages().size(), 1u);
        const std::string& text = messages.Messages()[0].text;
        EXPECT_NE(text.find(Format("line 2: \"%s\" is no value of \"%s\" in [%s]", value.c_str(), row.key,
                                   row.section)),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(": " + defaultText + " was taken."), std::string::npos) << text;
      }
    }
  }
  // A row no control edits: any number.
  folder_.Write("zefapp.ini", "[Calculation]\nWorkers=2147483647\n");
  ReadProgramIni();
  EXPECT_EQ(gWorkerLimit, 2147483647);
}

// The cluster is a nucleus the chooser gives: A below Z takes both defaults, in one note naming both rows.
TEST_F(ProgramIniTest, AClusterLighterThanItsChargeTakesTheDefaultNucleus) {
  folder_.Write("zefapp.ini", "[ClusterEmission]\nZ_cluster=10\nA_cluster=8\n");
  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel& messages = *channel;
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  ReadProgramIni();
  const std::unique_ptr<UserChannel> recorded = InstallUserChannel(std::move(previous));
  EXPECT_EQ(gOptions->ZCluster, 6);
  EXPECT_EQ(gOptions->ACluster, 12);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].text.find("line 3: \"A_cluster\" 8 is below \"Z_cluster\" 10 in [ClusterEmission] "
                                             "(a nucleus has A from Z to 700): 6 and 12 were taken."),
            std::string::npos)
      << messages.Messages()[0].text;
}

TEST_F(ProgramIniTest, PathsAreStoredWithoutTheirFolder) {
  // The cases cover a file directly in its folder, one in a subfolder that keeps the "sub/" part,
  // and one outside that keeps its full path. An empty path is stored as "null" and must read back
  // as empty.
  struct Case {
    std::string* entry;
    const char* section;
    const char* key;
    std::string value;   // in memory before the write
    const char* stored;  // in the file
    const char* read;    // in memory after reading it back
  } cases[] = {
      {&gDefaultConfigFile, "DefaultFiles", "Configuration", gConfigFolder + "/my.zcn", "my.zcn", "my.zcn"},
      {&gDefaultOptionsFile, "DefaultFiles", "OptionFile", gOptionsFolder + "/sub/a.zopt", "sub/a.zopt",
       "sub/a.zopt"},
      {&gTwinsolFile, "DefaultFiles", "TwinsolFile", "/elsewhere/t.twnsl", "/elsewhere/t.twnsl",
       "/elsewhere/t.twnsl"},
      {&gMassTableFile, "Mechanism", "MassExcessFile", gWorkDir + "bin/AME2016.zme", "AME2016.zme", "AME2016.zme"},
      {&gIsomerDatabaseFile, "Mechanism", "IsomerDatabaseFile", gBinFolder + "/isomer.dbf", "isomer.dbf",
       "isomer.dbf"},
      {&gUserDatabaseFile, "DefaultFiles", "UserDBFFile", "", "null", ""},
      {&gPrintoutFolder, "R2700_printout", "TallumPath", "/home/user/data/printouts", "/home/user/data/printouts", "/home/user/data/printouts"},
  };
  for (const Case& c : cases) *c.entry = c.value;
  ASSERT_TRUE(WriteProgramIni());
  // Each global is overwritten once its stored text is checked, so a read that skipped an entry
  // would leave "changed" and fail below.
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "", SettingsFile()), c.stored) << c.key;
    *c.entry = "changed";
  }
  ReadProgramIni();
  for (const Case& c : cases) EXPECT_EQ(*c.entry, c.read) << c.key;
}

TEST_F(ProgramIniTest, ReadsWindowsPathsNumbersAndTheUserDatabase) {
  // The backslash must come back as a forward slash. The whole-number rows drop their fraction and
  // do not round: 2.9 gives 2, 14.7 gives 14 and 5.9 gives 5, where rounding up to 6 would leave
  // the range of 0 to 5.
  folder_.Write("zefapp.ini", "[DefaultFiles]\nConfiguration=VOTH\\R2700_2019.zcn\nUserDBFFile=" + gWorkDir +
                                  "bin/user.dbf\n[ProtonDecay]\nUse=2.9\n[ClusterEmission]\nA_cluster=14.7\n"
                                  "[SpontaneousFission]\nModel=5.9\n[RDG_Value]\nWidth=-2\nSec=0\nSecS=1\n");
  ReadProgramIni();
  EXPECT_EQ(gDefaultConfigFile, "VOTH/R2700_2019.zcn");
  EXPECT_EQ(gUserDatabaseFile, "user.dbf");
  EXPECT_EQ(gOptions->ProtonDecayUse, 2);
  EXPECT_EQ(gOptions->ACluster, 14);
  EXPECT_EQ(gOptions->SpontaneousFissionModel, 5);
  EXPECT_EQ(gChartIdentSettings.values.width, -2);
  EXPECT_EQ(gChartIdentSettings.halfLifeStyle, 0);
  EXPECT_EQ(gChartIdentSettings.secondStyle, 1);

  // The read takes "nullfile" for no user database too, not only the plain "null" that a write
  // puts there.
  folder_.Write("zefapp.ini", "[DefaultFiles]\nUserDBFFile=nullfile\n");
  ReadProgramIni();
  EXPECT_EQ(gUserDatabaseFile, "");
}

TEST_F(ProgramIniTest, TheDocumentationBaseIsReadAndLeftInTheFile) {
  folder_.Write("zefapp.ini", "[Documentation]\nBase=https://docs.example.org/zefa/\n");
  ReadProgramIni();
  EXPECT_EQ(gDocumentationBase, "https://docs.example.org/zefa/");
  // The write must not store this: the address in the file is only read by the program, so the old
  // text has to survive.
  gDocumentationBase = "changed";
  ASSERT_TRUE(WriteProgramIni());
  EXPECT_EQ(GetPrivateProfileString("Documentation", "Base", "", SettingsFile()), "https://docs.example.org/zefa/");

  // A missing key clears the value in memory; it does not keep the one read before.
  folder_.Write("zefapp.ini", "");
  ReadProgramIni();
  EXPECT_EQ(gDocumentationBase, "");
}

TEST_F(ProgramIniTest, WorkInRootGoesIntoTheProgramDirectoryToo) {
  TempFolder work;
  gWorkDir = work.Path() + "/";
  gWorkInRoot = 0;
  ASSERT_TRUE(WriteProgramIni());
  // The fallback of -1 tells a missing key from a stored 0.
  EXPECT_EQ(GetPrivateProfileInt("Version", "WorkInROOT", -1, work / "zefapp.ini"), 0);
  EXPECT_EQ(GetPrivateProfileInt("Version", "WorkInROOT", -1, SettingsFile()), 0);
  EXPECT_EQ(GetPrivateProfileString("Display", "sound", "", SettingsFile()), "");  // only the switch
}

TEST_F(ProgramIniTest, AFailedWriteIsReported) {
  // This folder is never created, so the file cannot be opened there. The write must then return
  // false and show a single message.
  gWorkDir = folder_ / "missing/";
  gWorkInRoot = 0;
  gProgramDirWritable = false;
  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel& messages = *channel;
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  EXPECT_FALSE(WriteProgramIni());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "Error!");
  InstallUserChannel(std::move(previous));
}


TEST_F(ProgramIniTest, WritingKeepsCommentsUnknownSectionsAndKeyOrder) {
  // ReadProgramIni is not called, so the write puts the values in memory into the existing text.
  // The result is compared as a whole, so a changed default, number format or added key also
  // requires a new expected file.
  folder_.Write("zefapp.ini", testing::ReadSourceFile("settings/tests/golden/program_ini_before.ini"));
  ASSERT_TRUE(WriteProgramIni());
  EXPECT_EQ(folder_.Read("zefapp.ini"), testing::ReadSourceFile("settings/tests/golden/program_ini_after.ini"));
}

}  // namespace
}  // namespace zefa
