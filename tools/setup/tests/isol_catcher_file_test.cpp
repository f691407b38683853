/*
 * Checks that an ISOL catcher record survives being written to an INI-style file and read back,
 * and what happens when the file or a name in it is bad. The tests write into a temporary folder
 * and install a recording user channel, so messages meant for the user can be counted and
 * compared. The writer refuses an excitation file name that could not be read back, while the
 * reader reports a bad name and still loads the rest.
 */
#include "tools/setup/isol_catcher_file.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/system/user_channel.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;

class IsolCatcherFileTest : public ::testing::Test {
 protected:
  // Installing the recording channel hands back the one in use, which is kept so that the
  // destructor can restore it for other tests.
  IsolCatcherFileTest() : previous_(InstallUserChannel(std::make_unique<RecordingUserChannel>())) {}
  ~IsolCatcherFileTest() override { InstallUserChannel(std::move(previous_)); }
  // The cast holds as long as a test does not install another kind of channel, since the
  // constructor put a RecordingUserChannel in place.
  RecordingUserChannel& Channel() { return static_cast<RecordingUserChannel&>(User()); }

  TempFolder folder_;

 private:
  std::unique_ptr<UserChannel> previous_;
};

// The section names of an INI text in file order.
std::string SectionsOf(const std::string& text) {
  std::string names;
  // With multiline, ^ matches at the start of each line, so a bracket inside a value is not taken
  // for a header.
  const std::regex header(R"(^\[([^\]]*)\])", std::regex::multiline);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), header); it != std::sregex_iterator(); ++it)
    names += (*it)[1].str() + ";";
  return names;
}

TEST_F(IsolCatcherFileTest, ReadingBackGivesEveryFieldToItsPrecision) {
  o_isol_catcher written;
  // Several values carry more digits than a short fixed format would keep, so a rounding writer
  // would fail the exact comparisons below.
  written.sourceToTarget = 21.12345;
  written.targetToCatcher = 31.5;
  written.targetRadius = 10.0004;
  written.catcherRadius1 = 17;
  written.catcherRadius2 = 18.25;
  written.minimumSize = 0.12345;
  written.target = Compound(13, 3.5, kMillimetre);
  written.catcher = Compound(29, 7, kMillimetre);
  written.projectile = Cproj(8, 10, 7, 61.23456, 12.3456, kPnA);
  written.fragment.Set(3, 6, -1);
  written.emittance = BEAM({1.5, 2.25, 0.75, 3, 4, 0.05});
  written.place = 2;
  written.plot = 4;
  written.reaction = 1;
  written.crossSectionSource = 1;
  written.layers[3] = Compound(22, 5.5, kMgPerCm2Effective);
  // The flags are mixed so that a shifted or swapped material would show.
  written.layerUsed = {1, 0, 1, 1, 0, 1};
  ASSERT_EQ(WriteIsolCatcherFile(written, folder_ / "a.isol"), 1);

  o_isol_catcher read;
  ASSERT_TRUE(ReadIsolCatcherFile(read, folder_ / "a.isol"));
  // Values the keys' formats would round are written exactly.
  EXPECT_EQ(read.sourceToTarget, written.sourceToTarget);
  EXPECT_EQ(read.targetToCatcher, 31.5);
  EXPECT_EQ(read.targetRadius, 10.0004);
  EXPECT_EQ(read.catcherRadius1, 17);
  EXPECT_EQ(read.catcherRadius2, 18.25);
  EXPECT_EQ(read.minimumSize, 0.12345);
  EXPECT_EQ(read.target.GetComponentZ(0), 13);
  EXPECT_DOUBLE_EQ(read.target.GetThicknessInCurrentUnit(), 3.5);
  EXPECT_EQ(read.catcher.GetComponentZ(0), 29);
  EXPECT_EQ(read.projectile.GetZ(), 8);
  EXPECT_EQ(read.projectile.GetN(), 10);
  EXPECT_EQ(read.projectile.GetQ(), 7);
  EXPECT_EQ(read.projectile.GetEnergy(), 61.23456);
  EXPECT_DOUBLE_EQ(read.projectile.GetIntensity(kPnA), 12.3456);
  EXPECT_EQ(read.fragment.GetZ(), 3);
  EXPECT_EQ(read.fragment.GetN(), 6);
  const double emittance[] = {1.5, 2.25, 0.75, 3, 4, 0.05};
  for (int i = 0; i < kPhaseSpaceSize; ++i) EXPECT_DOUBLE_EQ(read.emittance[i], emittance[i]);
  EXPECT_EQ(read.place, 2);
  EXPECT_EQ(read.plot, 4);
  EXPECT_EQ(read.reaction, 1);
  EXPECT_EQ(read.crossSectionSource, 1);
  // No name was set, so the file holds NULL, and reading that gives no name rather than a file
  // called NULL.
  EXPECT_FALSE(read.ExcitationFileName());
  EXPECT_EQ(read.layerUsed, written.layerUsed);
  EXPECT_EQ(read.layers[3].GetComponentZ(0), 22);
  EXPECT_DOUBLE_EQ(read.layers[3].GetThicknessInCurrentUnit(), 5.5);
  EXPECT_TRUE(Channel().Messages().empty());
}

TEST_F(IsolCatcherFileTest, WritingReplacesTheFileWithExactlyItsSections) {
  // The old content has a foreign section and an outdated key in a section the writer also uses;
  // merging into the file instead of replacing it would leave both behind.
  folder_.Write("a.isol", "[foreign]\nkey=1\n[geometry]\nold=2\n");
  ASSERT_EQ(WriteIsolCatcherFile(o_isol_catcher(), folder_ / "a.isol"), 1);
  const std::string text = folder_.Read("a.isol");
  EXPECT_EQ(SectionsOf(text),
            "geometry;target;catcher;projectile;fragment;beam_emittance;options;materials;"
            "Material_01;Material_02;Material_03;Material_04;Material_05;Material_06;");
  EXPECT_EQ(text.find("old"), std::string::npos);
  EXPECT_NE(text.find("excitation_file=NULL"), std::string::npos);
}

// A choice outside the dialog's buttons is refused (below); a missing one keeps its field.
TEST_F(IsolCatcherFileTest, OptionsMissingOrOutOfRange) {
  struct Case {
    const char* options;
    int place, plot;
  };
  const Case cases[] = {{"", 2, 3}, {"[options]\nplace=2\nplot=3\nreaction=1\n", 2, 3},
                        {"[options]\nplace=0\nplot=4\n", 0, 4}};
  for (const Case& c : cases) {
    o_isol_catcher record;
    record.place = 2;
    record.plot = 3;
    record.reaction = 1;
    record.crossSectionSource = 1;
    ASSERT_TRUE(ReadIsolCatcherFile(record, folder_.Write("a.isol", std::string("[geometry]\nTarget Radius=7\n") + c.options)));
    EXPECT_EQ(record.place, c.place) << c.options;
    EXPECT_EQ(record.plot, c.plot) << c.options;
    // Unlike place and plot, a missing reaction falls back to 0 instead of keeping the 1 set
    // above. The same goes for the cross-section source, which no case names.
    EXPECT_EQ(record.reaction, std::string(c.options).find("reaction=1") != std::string::npos ? 1 : 0);
    EXPECT_EQ(record.crossSectionSource, 0);
    EXPECT_DOUBLE_EQ(record.targetRadius, 7);
    // The file has no such key, so the record's initial 20 stays.
    EXPECT_DOUBLE_EQ(record.sourceToTarget, 20);
  }
}

// A table file inside the folder whose path is exactly `length` bytes long.
std::string ExcitationTableOfPathLength(const testing::TempFolder& folder, std::size_t length) {
  // The 6 bytes are the slash and ".zexf". A folder path of 20 bytes and a length of 199 give 173
  // letters: 20 + 1 + 173 + 5 = 199. The folder path must be shorter than length - 6, or the
  // unsigned subtraction wraps around.
  const std::string table = folder.Path() + "/" + std::string(length - folder.Path().size() - 6, 'e') + ".zexf";
  testing::WriteBytes(table, "10 10\n50 10\n");
  return table;
}

// A short name and the longest the file holds are read back whole, with their table.
TEST_F(IsolCatcherFileTest, NamedExcitationFileIsLoaded) {
  const std::string longest = ExcitationTableOfPathLength(folder_, kIsolExcitationNameLength);
  ASSERT_EQ(longest.size(), 199u);
  for (const std::string& table : {folder_.Write("t.zexf", "10 10\n50 10\n"), longest}) {
    o_isol_catcher written;
    written.SetExcitationFileName(table);
    ASSERT_EQ(WriteIsolCatcherFile(written, folder_ / "a.isol"), 1);
    o_isol_catcher read;
    ASSERT_TRUE(ReadIsolCatcherFile(read, folder_ / "a.isol"));
    EXPECT_EQ(read.ExcitationFileName(), table);
    // The table written for each name has two lines, so two rows show that the table itself was
    // loaded and not just its name.
    EXPECT_EQ(read.ExcitationRows(), 2);
  }
  EXPECT_TRUE(Channel().Messages().empty());
}

TEST_F(IsolCatcherFileTest, ExcitationNameTheFileCannotGiveBackIsRefusedByTheWriter) {
  const std::string old = folder_.Write("a.isol", "[options]\nexcitation_file=NULL\n");
  // One byte over the limit, and the table does exist, so its length is the sole reason to refuse
  // it.
  const std::string tooLong = ExcitationTableOfPathLength(folder_, kIsolExcitationNameLength + 1);
  struct Case {
    std::string name;
    const char* why;
  };
  // NULL at the start is refused because the file uses that word for "no excitation file". An
  // empty name that was set is a fault too, unlike a name never set, which is written as NULL.
  for (const Case& c : {Case{tooLong, "is 200 characters long; the catcher file holds at most 199"},
                        Case{"first\nsecond.zexf", "holds a line break"},
                        Case{"first\rsecond.zexf", "holds a line break"}, Case{"tab\t.zexf", "control character"},
                        Case{" blank.zexf", "begins or ends with a blank"},
                        Case{"blank.zexf ", "begins or ends with a blank"},
                        Case{"NULL.zexf", "begins with \"NULL\""}, Case{"", "is empty"}}) {
    SCOPED_TRACE(c.name);
    o_isol_catcher record;
    record.SetExcitationFileName(c.name);
    std::string fault;
    EXPECT_EQ(WriteIsolCatcherFile(record, old, &fault), -1);
    EXPECT_NE(fault.find("The excitation file name"), std::string::npos) << fault;
    EXPECT_NE(fault.find(c.why), std::string::npos) << fault;
    // The writer passes on the text of IsolExcitationNameFault unchanged, so a caller can check a
    // name beforehand and show the same words.
    EXPECT_EQ(IsolExcitationNameFault(c.name), fault);
    // The name is checked before the file is touched: after a refusal the earlier content is still
    // there byte for byte.
    EXPECT_EQ(testing::ReadBytes(old), "[options]\nexcitation_file=NULL\n");
  }
}

// A missing excitation file, or a name too long to be the one written, is
// reported with the whole name as caption; the rest of the file loads.
TEST_F(IsolCatcherFileTest, BadExcitationNameIsReportedAndTheRestLoads) {
  struct Case {
    std::string name;
    std::string message;
  };
  for (const Case& c :
       {Case{folder_ / "missing.zexf", "File  open error!\nCheck path"},
        Case{ExcitationTableOfPathLength(folder_, kIsolExcitationNameLength + 1),
             "The excitation file name is 200 characters long; the catcher file holds at most 199."}}) {
    SCOPED_TRACE(c.name);
    o_isol_catcher record;
    // The materials section follows the bad name on purpose, to show that reading goes on after
    // the report.
    ASSERT_TRUE(ReadIsolCatcherFile(record, folder_.Write("a.isol", "[options]\nexcitation_file=" + c.name +
                                                                      "\n[materials]\nm2=1\n")));
    ASSERT_EQ(Channel().Messages().size(), 1u);
    EXPECT_EQ(Channel().Messages()[0].text, c.message);
    EXPECT_EQ(Channel().Messages()[0].caption, c.name);
    EXPECT_FALSE(record.ExcitationFileName());
    // Keys count from 1 and the array from 0, so m2 is layerUsed[1].
    EXPECT_EQ(record.layerUsed[1], 1);
    // Without clearing, the second case would find two messages and fail the count.
    Channel().Clear();
  }
}

TEST_F(IsolCatcherFileTest, UnreadableOrUnwritablePathFails) {
  o_isol_catcher record;
  record.place = 0;
  EXPECT_FALSE(ReadIsolCatcherFile(record, folder_ / "none.isol"));
  // A folder exists but cannot be read as a file, so it has to fail like a missing path.
  EXPECT_FALSE(ReadIsolCatcherFile(record, folder_.Path()));
  // A failed read leaves the record as it was.
  EXPECT_EQ(record.place, 0);
  EXPECT_EQ(WriteIsolCatcherFile(record, folder_ / "no/such/folder.isol"), -1);
}

}  // namespace
}  // namespace zefa
