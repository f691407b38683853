#include "settings/program_ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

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
  std::function<double()> get;
  std::function<void(double)> set;
};

#define SETTING(variable, value)                                                       \
  OtherSetting {                                                                       \
#variable, value, [] { return static_cast<double>(variable); },                      \
        [](double x) { variable = static_cast<std::remove_reference_t<decltype(variable)>>(x); } \
  }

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
  for (int i = 0; i < kDecayModeCount; ++i) {
    const std::string key = kDecayModeColours[i].key;
    auto add = [&](const std::string& section, DecayColourTable& table, ColourWord value) {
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

// The options a control edits, with its range: the other end from the default, and a value beyond.
struct BoundedOption {
  const char* field;
  const char* section;
  const char* key;
  int low;
  int high;
};
constexpr BoundedOption kBoundedOptions[] = {
    {"Animation3D", "Display", "3d-animation", 0, 1},   {"Navigation", "Display", "navigation", 0, 1},
    {"Sound", "Display", "sound", 0, 1},                {"ShowFit", "Display", "ShowFit", 0, 1},
    {"AlphaDecayModel", "AlphaDecay", "Model", 0, 3},   {"SpontaneousFissionModel", "SpontaneousFission", "Model", 0, 5},
};

// The row's value changed within its control's range where it has one.
double ChangedOption(const OptionDefault& row, double changed) {
  for (const BoundedOption& bounded : kBoundedOptions)
    if (row.field == bounded.field) return row.value == bounded.high ? bounded.low : bounded.high;
  return changed;
}

class ProgramIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *gOptions;
    gProgramDir = folder_.Path() + "/";
    gWorkDir = gProgramDir;
    gConfigFolder = gWorkDir + "config";
    gOptionsFolder = gWorkDir + "options";
    gFilesFolder = gWorkDir + "files";
    gBinFolder = gProgramDir + "bin";
    gWorkInRoot = 1;
    gProgramDirWritable = true;
    for (const OtherSetting& row : OtherSettings()) row.set(row.value);
  }
  void TearDown() override {
    *gOptions = saved_;
    for (const OtherSetting& row : OtherSettings()) row.set(row.value);
    for (std::string& path : gPaths) path.clear();
    gDocumentationBase.clear();
    gWorkInRoot = 0;
    gProgramDirWritable = false;
    gInitStage = 0;
  }
  std::string SettingsFile() const { return folder_ / "zefapp.ini"; }

  TempFolder folder_;
  ProgramOptions saved_;
};

TEST_F(ProgramIniTest, AnEmptyFileGivesTheDefaultOfEverySetting) {
  for (const OptionDefault& row : OptionDefaults()) row.set(*gOptions, -5);
  for (const OtherSetting& row : OtherSettings()) row.set(Changed(row.value));
  folder_.Write("zefapp.ini", "");
  bool after = false;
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
  std::vector<double> options;
  std::vector<double> others;
  int fine = 0;
  for (const OptionDefault& row : OptionDefaults())
    if (row.inSettingsFile) {
      row.set(*gOptions, ChangedOption(row, ChangedFinely(row.value)));
      if (row.get(*gOptions) == ChangedFinely(row.value)) ++fine;
      else row.set(*gOptions, ChangedOption(row, Changed(row.value)));
      options.push_back(row.get(*gOptions));
    }
  for (const OtherSetting& row : OtherSettings()) {
    row.set(ChangedFinely(row.value));
    if (row.get() == ChangedFinely(row.value)) ++fine;
    else row.set(Changed(row.value));
    others.push_back(row.get());
  }
  EXPECT_GE(fine, 7);  // the tweak, the two radii, the half-life limits, the branch ratio, the printout factor
  ASSERT_TRUE(WriteProgramIni());

  *gOptions = ProgramOptions();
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
  EXPECT_EQ(GetPrivateProfileString("RDG_Value", "BorderColor", "", SettingsFile()), "16604254l");
}

// The fusion plot's point count outside the offered 16 .. 1024 takes the nearest offered count.
TEST_F(ProgramIniTest, FusionPlotPointsStayAmongTheOfferedCounts) {
  const struct {
    const char* stored;
    int read;
  } cases[] = {{"0", 16}, {"-5", 16}, {"16", 16}, {"100", 100}, {"1024", 1024}, {"5000", 1024}};
  for (const auto& c : cases) {
    folder_.Write("zefapp.ini", std::string("[Plot]\nNP_fusion_plot=") + c.stored + "\n");
    ReadProgramIni();
    EXPECT_EQ(gFusionPlotPoints, c.read) << c.stored;
  }
}

// A number that is not one gives the default, named in one warning; the earlier reader took a word as 0.
TEST_F(ProgramIniTest, AWordInANumberKeyGivesTheDefaultWithAWarning) {
  folder_.Write("zefapp.ini", "[ProtonDecay]\nRadius=abc\nL_1p=2\n");
  auto channel = std::make_unique<RecordingUserChannel>();
  RecordingUserChannel& messages = *channel;
  std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
  ReadProgramIni();
  EXPECT_EQ(gOptions->ProtonDecayRadius, 1.17);
  EXPECT_EQ(gOptions->ProtonDecayL1p, 2);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "Reading the file");
  EXPECT_NE(messages.Messages()[0].text.find("line 2: \"abc\" is no value of \"Radius\" in [ProtonDecay]: 1.17 was taken."),
            std::string::npos)
      << messages.Messages()[0].text;
  InstallUserChannel(std::move(previous));
}

// An option a control edits (a box of the Preferences dialog, a model's radio buttons) is read
// within the control's range: both ends are taken; beyond them the default, with a note naming
// the row. A row no control bounds is read as written.
TEST_F(ProgramIniTest, OptionsAControlEditsKeepItsRange) {
  for (const BoundedOption& bounded : kBoundedOptions) {
    const auto row = std::find_if(OptionDefaults().begin(), OptionDefaults().end(),
                                  [&](const OptionDefault& r) { return r.field == bounded.field; });
    ASSERT_NE(row, OptionDefaults().end()) << bounded.field;
    for (const int value : {bounded.low, bounded.high, bounded.low - 1, bounded.high + 1, bounded.high + 5}) {
      SCOPED_TRACE(Format("%s = %d", bounded.field, value));
      folder_.Write("zefapp.ini", Format("[%s]\n%s=%d\n[ClusterEmission]\nA_cluster=%d\n", bounded.section,
                                         bounded.key, value, 300 + value));
      auto channel = std::make_unique<RecordingUserChannel>();
      RecordingUserChannel& messages = *channel;
      std::unique_ptr<UserChannel> previous = InstallUserChannel(std::move(channel));
      ReadProgramIni();
      const std::unique_ptr<UserChannel> recorded = InstallUserChannel(std::move(previous));
      EXPECT_EQ(gOptions->ACluster, 300 + value);
      const bool inside = value >= bounded.low && value <= bounded.high;
      EXPECT_EQ(row->get(*gOptions), inside ? value : row->value);
      ASSERT_EQ(messages.Messages().size(), inside ? 0u : 1u);
      if (!inside) {
        EXPECT_NE(messages.Messages()[0].text.find(Format("line 2: \"%d\" is no value of \"%s\" in [%s] (a whole number "
                                                          "from %d to %d): %g was taken.",
                                                          value, bounded.key, bounded.section, bounded.low,
                                                          bounded.high, row->value)),
                  std::string::npos)
            << messages.Messages()[0].text;
      }
    }
  }
}

TEST_F(ProgramIniTest, PathsAreStoredWithoutTheirFolder) {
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
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "", SettingsFile()), c.stored) << c.key;
    *c.entry = "changed";
  }
  ReadProgramIni();
  for (const Case& c : cases) EXPECT_EQ(*c.entry, c.read) << c.key;
}

TEST_F(ProgramIniTest, ReadsWindowsPathsNumbersAndTheUserDatabase) {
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

  folder_.Write("zefapp.ini", "[DefaultFiles]\nUserDBFFile=nullfile\n");
  ReadProgramIni();
  EXPECT_EQ(gUserDatabaseFile, "");
}

TEST_F(ProgramIniTest, TheDocumentationBaseIsReadAndLeftInTheFile) {
  folder_.Write("zefapp.ini", "[Documentation]\nBase=https://docs.example.org/zefa/\n");
  ReadProgramIni();
  EXPECT_EQ(gDocumentationBase, "https://docs.example.org/zefa/");
  gDocumentationBase = "changed";
  ASSERT_TRUE(WriteProgramIni());
  EXPECT_EQ(GetPrivateProfileString("Documentation", "Base", "", SettingsFile()), "https://docs.example.org/zefa/");

  folder_.Write("zefapp.ini", "");
  ReadProgramIni();
  EXPECT_EQ(gDocumentationBase, "");
}

TEST_F(ProgramIniTest, WorkInRootGoesIntoTheProgramDirectoryToo) {
  TempFolder work;
  gWorkDir = work.Path() + "/";
  gWorkInRoot = 0;
  ASSERT_TRUE(WriteProgramIni());
  EXPECT_EQ(GetPrivateProfileInt("Version", "WorkInROOT", -1, work / "zefapp.ini"), 0);
  EXPECT_EQ(GetPrivateProfileInt("Version", "WorkInROOT", -1, SettingsFile()), 0);
  EXPECT_EQ(GetPrivateProfileString("Display", "sound", "", SettingsFile()), "");  // only the switch
}

TEST_F(ProgramIniTest, AFailedWriteIsReported) {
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
  folder_.Write("zefapp.ini", testing::ReadSourceFile("settings/tests/golden/program_ini_before.ini"));
  ASSERT_TRUE(WriteProgramIni());
  EXPECT_EQ(folder_.Read("zefapp.ini"), testing::ReadSourceFile("settings/tests/golden/program_ini_after.ini"));
}

}  // namespace
}  // namespace zefa
