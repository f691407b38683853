/*
 * Checks the reading and editing of settings files made of [section] and key=value lines. The free
 * functions take a path and act on the file at once, while a ProfileFile object holds the text,
 * collects changes and writes them when Save is called. Edited files are compared as whole texts,
 * because comments, line ends and the order of keys must survive. Further tests cover names and
 * values that are refused and files that cannot be written, where the old contents have to remain.
 */
#include "platform/system/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace zefa {
namespace {

using testing::TempFolder;


// Holds traps for the two read tests below: a key before any section, a commented key ahead of the
// real one, a key repeated in other case, a line without an equals sign, and values with quotes,
// spaces or trailing letters.
constexpr const char* kSettings =
    "; first line\n"
    "Orphan=before any section\n"
    "[Evaporation]\n"
    "NPevaporation=32\n"
    "Make a full version of CS file = 1\n"
    "  Calculate ablation=0  \n"
    "; Gamma_Surface=0.5\n"
    "Gamma_Surface=0.95\n"
    "gamma_surface=0.5\n"
    "no equals sign here\n"
    "[MSP144]\n"
    "detector=2,1,10,0.0012,0.000,1  ; Number,State,Thickness,density,angle,SolidGas\n"
    "Title=\"quoted\" text\n"
    "Empty=\n"
    "[RDG_Value]\n"
    "Width=-2\n"
    "Colour=16777088l\n"
    "Bad=abc\n"
    "Huge=99999999999\n"
    "Blank=   \n"
    "[Plots]\n"
    "RO_Wedge=Wedge2\n";

TEST(ProfileFile, ReadsStringsAsTheWindowsFunctionsDo) {
  TempFolder folder;
  const std::string file = folder.Write("a.ini", kSettings);
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // Names match in any letter case, and spaces around keys and values are dropped. Within a value,
  // quotes and text after a semicolon stay. A key with nothing after its equals sign counts as
  // found, so it does not give the default. A key ahead of the first section cannot be reached,
  // not even with an empty section name.
  const Case cases[] = {
      {"Evaporation", "NPevaporation", "32"},
      {"EVAPORATION", "npevaporation", "32"},
      {"Evaporation", "Make a full version of CS file", "1"},
      {"Evaporation", "Calculate ablation", "0"},
      {"Evaporation", "Gamma_Surface", "0.95"},  // first match; the comment is no key
      {"Evaporation", "no equals sign here", "default"},
      {"Evaporation", "Orphan", "default"},
      {"", "Orphan", "default"},
      {"MSP144", "detector", "2,1,10,0.0012,0.000,1  ; Number,State,Thickness,density,angle,SolidGas"},
      {"MSP144", "Title", "\"quoted\" text"},
      {"MSP144", "Empty", ""},
      {"MSP144", "NPevaporation", "default"},
      {"Missing", "NPevaporation", "default"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "default", file), c.value)
        << c.section << " " << c.key;
  }
  // The last argument limits the length of the result: "Wedge2" cut to 4 characters is "Wedg".
  EXPECT_EQ(GetPrivateProfileString("Plots", "RO_Wedge", "", file, 4), "Wedg");
  EXPECT_EQ(GetPrivateProfileString("Plots", "Missing", "no file", folder / "none.ini"), "no file");
}

TEST(ProfileFile, ReadsIntegersWithSign) {
  TempFolder folder;
  const std::string file = folder.Write("a.ini", kSettings);
  struct Case {
    const char* key;
    int value;
  };
  // Reading stops at the first character that is no digit, so "16777088l" gives 16777088. Text
  // without a number gives 0, but a blank value gives the default 55, just as a missing key does.
  // A number too large for int is held at INT_MAX.
  const Case cases[] = {{"Width", -2},      {"Colour", 16777088}, {"Bad", 0},       {"Huge", INT_MAX},
                        {"Blank", 55},      {"Missing", 55}};
  for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileInt("RDG_Value", c.key, 55, file), c.value) << c.key;
}

TEST(ProfileFile, ReadsCrLfFilesWithoutCarriageReturns) {
  TempFolder folder;
  const std::string file = folder.Write("a.ini", "[Version]\r\nZEFA=11.2.122\r\nWorkInROOT=0\r\n");
  // A carriage return left at the end of the line would become part of the value and fail the
  // comparison.
  EXPECT_EQ(GetPrivateProfileString("Version", "ZEFA", "", file), "11.2.122");
  EXPECT_EQ(GetPrivateProfileInt("Version", "WorkInROOT", 1, file), 0);
}

TEST(ProfileFile, EditedFileKeepsCommentsUnknownSectionsAndKeyOrder) {
  TempFolder folder;
  // The edits below build on one another, and the golden file holds their joint outcome, so
  // adding, dropping or reordering one may call for a new golden file.
  const std::string file =
      folder.Write("zefapp.ini", testing::ReadSourceFile("platform/system/tests/golden/settings_before.ini"));
  EXPECT_TRUE(WritePrivateProfileString("Version", "ZEFA", "11.2.122", file));
  EXPECT_TRUE(WritePrivateProfileString("version", "workinroot", "0", file));
  EXPECT_TRUE(WritePrivateProfileString("Display", "ShowUnbound", "1", file));
  EXPECT_TRUE(WritePrivateProfileString("DISPLAY", "ShowIsomers", "1", file));
  EXPECT_TRUE(WritePrivateProfileString("Plot", "NP_fusion_plot", "32", file));
  EXPECT_TRUE(WritePrivateProfileString("Display", "Calculate ablation", "1", file));
  EXPECT_EQ(folder.Read("zefapp.ini"), testing::ReadSourceFile("platform/system/tests/golden/settings_after.ini"));
  EXPECT_EQ(GetPrivateProfileInt("display", "ShowIsomers", -1, file), 1);
}

TEST(ProfileFile, AddedLinesFollowTheFilesLineEnds) {
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* after;
  };
  // A new key goes after the last key of its section, ahead of trailing comments and blank lines,
  // or right after the header if there are no keys. A last line without an end gets one, and \n is
  // used where the file shows no line end. A new section is set off by an empty line unless the
  // file is empty. Replacing a value keeps the spacing before it and drops the spaces after it: "x
  // =  1   " becomes "x =  2".
  const Case cases[] = {
      {"[A]\r\nx=1\r\n; note\r\n", "A", "y", "[A]\r\nx=1\r\ny=2\r\n; note\r\n"},
      {"[A]\nx=1", "A", "y", "[A]\nx=1\ny=2\n"},
      {"[A]", "A", "y", "[A]\ny=2\n"},
      {"[A]\nx=1\n\n; about B\n[B]\n", "A", "y", "[A]\nx=1\ny=2\n\n; about B\n[B]\n"},
      {"[A]\r\nx=1\r\n", "B", "y", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
      {"", "B", "y", "[B]\ny=2\n"},
      {"[A]\nx =  1   \n", "A", "x", "[A]\nx =  2\n"},
      {"[A]\nx=\n", "A", "x", "[A]\nx=2\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string file = folder.Write("a.ini", c.before);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, "2", file)) << c.before;
    EXPECT_EQ(folder.Read("a.ini"), c.after) << c.before;
  }
}

TEST(ProfileFile, CreatesAMissingFile) {
  TempFolder folder;
  EXPECT_TRUE(WritePrivateProfileString("MRU", "Count", "10", folder / "zefapp.ini"));
  EXPECT_EQ(folder.Read("zefapp.ini"), "[MRU]\nCount=10\n");
}

TEST(ProfileFile, RefusesTextThatWouldBreakTheLines) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // Each of these would read back as something else. The value "1\n[Injected]" would open a
  // section of its own, a ] would end the section name early, and x=y would be read as key x. A
  // key starting with ; or [ would pass for a comment or a header.
  const Case cases[] = {
      {"A", "x", "1\n[Injected]"}, {"A", "x", "1\r"}, {"A]", "x", "1"},  {"A\n", "x", "1"},
      {"A", "x=y", "1"},           {"A", "", "1"},    {"A", " ", "1"},   {"A", ";x", "1"},
      {"A", "[x", "1"},
  };
  TempFolder folder;
  const std::string file = folder.Write("a.ini", "[A]\nx=0\n");
  for (const Case& c : cases) EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, file)) << c.key;
  // One comparison after the loop is enough, since a single accepted write would have changed the
  // file.
  EXPECT_EQ(folder.Read("a.ini"), "[A]\nx=0\n");
}

TEST(ProfileFile, ReportsFilesThatCannotBeWritten) {
  TempFolder folder;
  EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", folder / "missing/a.ini"));
  std::filesystem::create_directory(folder / "folder.ini");
  EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", folder / "folder.ini"));
  // The one entry is folder.ini itself, so the first call did not create the missing folder
  // either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);  // no temporary left
}

TEST(ProfileFile, KeepsAReadOnlyFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempFolder folder;
  const std::string file = folder.Write("a.ini", "[A]\nx=0\n");
  chmod(file.c_str(), 0444);
  // Renaming a new file over an old one needs write permission on the folder only, so the file's
  // own mode has to be checked for 0444 to be respected.
  EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", file));
  EXPECT_EQ(folder.Read("a.ini"), "[A]\nx=0\n");
}

TEST(ProfileFile, SavingKeepsPermissionsAndLinks) {
  TempFolder folder;
  const std::string file = folder.Write("real.ini", "[A]\nx=0\n");
  chmod(file.c_str(), 0640);
  std::filesystem::create_symlink("real.ini", folder / "link.ini");
  // Saving through the link must change real.ini and leave the link a link.
  EXPECT_TRUE(WritePrivateProfileString("A", "x", "1", folder / "link.ini"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
  EXPECT_EQ(folder.Read("real.ini"), "[A]\nx=1\n");
  struct stat status;
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  // A newly created file would take its mode from the umask; the 0640 of the old file has to be
  // carried over.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(ProfileFile, SavesManyChangesAtOnce) {
  TempFolder folder;
  ProfileFile profile(folder / "options.zopt");
  EXPECT_TRUE(profile.SetString("Velocity", "Method", "0"));
  EXPECT_TRUE(profile.SetString("Velocity", "V0", "1.000"));
  EXPECT_EQ(profile.GetString("velocity", "v0", ""), "1.000");
  // The change is visible through the object at once, but nothing reaches the disk before Save.
  EXPECT_EQ(folder.Read("options.zopt"), "");
  EXPECT_TRUE(profile.Save());
  EXPECT_EQ(folder.Read("options.zopt"), "[Velocity]\nMethod=0\nV0=1.000\n");
}

// Lines added to an earlier section move the later sections down: each key
// still lands in, and is found in, its own section.
TEST(ProfileFile, KeysAddedBetweenSectionsStayInTheirSections) {
  TempFolder folder;
  ProfileFile profile(folder.Write("a.ini", "[A]\nx=1\n[B]\ny=1\n"));
  // Counting lines from 0, [B] stands at 2 in the beginning, at 3 after x2 and at 4 after x3. A
  // remembered position has to move along, or y2 would land in the wrong place.
  EXPECT_TRUE(profile.SetString("A", "x2", "2"));
  EXPECT_TRUE(profile.SetString("C", "z", "3"));
  EXPECT_TRUE(profile.SetString("A", "x3", "3"));
  EXPECT_TRUE(profile.SetString("B", "y2", "2"));
  EXPECT_TRUE(profile.SetString("C", "z2", "4"));
  EXPECT_EQ(profile.Text(), "[A]\nx=1\nx2=2\nx3=3\n[B]\ny=1\ny2=2\n\n[C]\nz=3\nz2=4\n");
  EXPECT_EQ(profile.GetString("b", "y2", ""), "2");
  // The search in A must stop at the next header instead of running on into B.
  EXPECT_EQ(profile.GetString("A", "y2", "none"), "none");
  EXPECT_EQ(profile.GetString("c", "Z2", ""), "4");
}

}  // namespace
}  // namespace zefa
