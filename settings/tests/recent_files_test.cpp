/*
 * Exercises the recent-files list against a real settings file in a temporary folder. The fixture
 * attaches the list to that file before each test; tests then store names with Open, read them
 * back in menu order with Shown, and sometimes look into the file's [MRU] section directly. The
 * last test builds its own list, to see what is refused while no settings file is attached.
 */
#include "settings/recent_files.h"

#include <gtest/gtest.h>

#include "platform/system/profile.h"
#include "testing/temp_folder.h"

namespace zefa {
namespace {

using testing::TempFolder;

class RecentFilesTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the fixture's tests can rely on an
  // attached list.
  void SetUp() override { ASSERT_TRUE(recent_.SetProfile(file_)); }

  // The names the File menu shows, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    // Asks by id because item.text carries the menu number, as in "&1 a.zpp", while GetMenuText
    // gives the bare name.
    for (const TMyRecentFiles::MenuItem& item : recent_.MenuItems()) names.push_back(recent_.GetMenuText(item.id));
    return names;
  }
  void Open(std::initializer_list<const char*> names) {
    for (const char* name : names) ASSERT_TRUE(recent_.SaveMenuChoice(name));
  }

  // Declared first: file_ is built from it, and the folder must outlive the list.
  TempFolder folder_;
  std::string file_ = folder_ / "zefapp.ini";
  TMyRecentFiles recent_{kMaxRecentFiles};
};

TEST_F(RecentFilesTest, SetProfileWritesTheCount) {
  EXPECT_EQ(GetPrivateProfileInt("MRU", "Count", 0, file_), 10);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(TMyRecentFiles(25).MaxCount(), 10);
}

TEST_F(RecentFilesTest, MostRecentFirstAndOneEntryPerFile) {
  // The first three opens give c, b, a; opening a again moves it to the front: a, c, b.
  Open({"/d/a.zpp", "/d/b.zpp", "/d/c.zpp", "/d/a.zpp"});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/d/a.zpp", "/d/c.zpp", "/d/b.zpp"}));
  Open({"/d/A.zpp"});  // file names are case-sensitive
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/d/A.zpp", "/d/a.zpp", "/d/c.zpp", "/d/b.zpp"}));
  EXPECT_TRUE(recent_.Contains("/d/c.zpp"));
  EXPECT_FALSE(recent_.Contains("/d/C.zpp"));
}

TEST_F(RecentFilesTest, ReopeningTheMiddleEntryShiftsTheThirdUp) {
  Open({"c", "b", "a", "b"});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "a", "c"}));
  // An empty result, not "Default", shows that the key is there with an empty value.
  EXPECT_EQ(GetPrivateProfileString("MRU", "MRU3", "Default", file_), "");
}

TEST_F(RecentFilesTest, AnEleventhFileDropsTheOldest) {
  // Eleven names, f0 to f10, for ten places: f0 falls out and f1 becomes the last.
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(recent_.SaveMenuChoice("f" + std::to_string(i)));
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown.front(), "f10");
  EXPECT_EQ(shown.back(), "f1");
  EXPECT_FALSE(recent_.Contains("f0"));
}

TEST_F(RecentFilesTest, MenuItems) {
  Open({"b.zpp", "a.zpp"});
  const std::vector<TMyRecentFiles::MenuItem> items = recent_.MenuItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, 31990);
  EXPECT_EQ(items[0].text, "&1 a.zpp");
  EXPECT_EQ(items[1].id, 31991);
  EXPECT_EQ(items[1].text, "&2 b.zpp");
  EXPECT_EQ(recent_.GetMenuText(31991), "b.zpp");
  EXPECT_EQ(recent_.GetMenuText(31992), "");  // free entry
  // Ten entries take the ids 31990 to 31999, so 32000 and 31989 lie just outside.
  EXPECT_EQ(recent_.GetMenuText(32000), "");  // outside the list
  EXPECT_EQ(recent_.GetMenuText(31989), "");
}

TEST(RecentFiles, WithoutProfileOrWritableFileNothingIsStored) {
  TMyRecentFiles recent(kMaxRecentFiles);
  EXPECT_FALSE(recent.SaveMenuChoice("a.zpp"));
  TempFolder folder;
  EXPECT_FALSE(recent.SetProfile(folder / "missing/zefapp.ini"));
  EXPECT_FALSE(recent.SaveMenuChoice("a.zpp"));
  EXPECT_TRUE(recent.MenuItems().empty());
}

}  // namespace
}  // namespace zefa
