/*
 * Checks how web pages, program files and help documents are turned into addresses and opened. The
 * address builders answer an empty QUrl for input they refuse; the open functions hand an accepted
 * address to the installed opener and report a refusal or failure through the user channel. The
 * fixture replaces both ends with recorders and points the global directories at a temporary
 * folder, so the tests can compare what was to be opened and what the user was told.
 */
#include "platform/ui/shell_open.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/user_channel.h"
#include "settings/internet_options.h"
#include "settings/program_paths.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing::TempFolder;

constexpr const char* kBase = "https://docs.example.org/zefa/";

// A missing slash after the base is added, backslashes become slashes and a leading one is
// dropped. An escape such as %2C is kept, while the % in 100%_sure.pdf, which starts no escape,
// becomes %25. Query and fragment pass through.
TEST(WebAddressTest, RelativePartsBelowTheBaseAreJoinedAndEncoded) {
  struct Case {
    const char* base;
    const char* relative;
    const char* address;
  } cases[] = {
      {kBase, "7_5/zefa++_7_5.pdf#page=13", "https://docs.example.org/zefa/7_5/zefa++_7_5.pdf#page=13"},
      {"https://docs.example.org/zefa", "paper/isomers.pdf", "https://docs.example.org/zefa/paper/isomers.pdf"},
      {"http://docs.example.org", "doc/foil/", "http://docs.example.org/doc/foil/"},
      {kBase, "\\9_2\\9_2_85\\9_2_91_slits.pdf", "https://docs.example.org/zefa/9_2/9_2_85/9_2_91_slits.pdf"},
      {kBase, "8_5\\2009_catcher.pdf", "https://docs.example.org/zefa/8_5/2009_catcher.pdf"},
      {kBase, "6_1/zefa++_6.htm#_Toc26162442", "https://docs.example.org/zefa/6_1/zefa++_6.htm#_Toc26162442"},
      {"https://data.example.org", "nudat2/reCenter.jsp?z=8&n=10",
       "https://data.example.org/nudat2/reCenter.jsp?z=8&n=10"},
      {"https://data.example.org/", "cgi-bin/nuclinfo2014?82%2C208",
       "https://data.example.org/cgi-bin/nuclinfo2014?82%2C208"},
      {kBase, "my docs/a b.pdf", "https://docs.example.org/zefa/my%20docs/a%20b.pdf"},
      {kBase, "100%_sure.pdf", "https://docs.example.org/zefa/100%25_sure.pdf"},
      {kBase, "a/./b.pdf", "https://docs.example.org/zefa/a/./b.pdf"},
  };
  for (const Case& c : cases) {
    const QUrl url = WebAddress(c.base, c.relative);
    EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), c.address) << c.relative;
  }
}

// Climbs are refused in plain, backslash and percent-encoded form, so a search for ../ alone would
// not be enough. A base is refused if it is empty, has no http or https scheme, has no host or
// carries a query.
TEST(WebAddressTest, SchemesHostsClimbsAndBadBasesAreRefused) {
  struct Case {
    const char* base;
    const char* relative;
  } cases[] = {
      {kBase, "http://evil.example.com/x.pdf"},
      {kBase, "//evil.example.com/x.pdf"},
      {kBase, "\\\\evil.example.com\\x.pdf"},
      {kBase, "javascript:alert(1)"},
      {kBase, "../x"},
      {kBase, "a/../../b"},
      {kBase, "a\\..\\..\\b"},
      {kBase, "%2e%2e/x"},
      {kBase, "a/..%2F..%2Fb"},
      {kBase, ".."},
      {"", "doc/a.pdf"},
      {"docs.example.org/zefa/", "doc/a.pdf"},
      {"ftp://docs.example.org/", "doc/a.pdf"},
      {"file:///etc/", "passwd"},
      {"https:///zefa/", "doc/a.pdf"},
      {"https://docs.example.org/?page=", "doc/a.pdf"},
  };
  for (const Case& c : cases) EXPECT_TRUE(WebAddress(c.base, c.relative).isEmpty()) << c.base << " + " << c.relative;
}

// The program directory "prog" and the work directory "work" in a temporary
// folder; the desktop's handler and the user channel replaced by recorders.
class ShellOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown restores by index, so the order matters: program directory, work directory,
    // documentation base.
    saved_ = {gProgramDir, gWorkDir, gDocumentationBase};
    std::filesystem::create_directories(root_ / "prog/doc");
    std::filesystem::create_directories(root_ / "work/results");
    std::filesystem::create_directories(root_ / "prog2");
    gProgramDir = root_ / "prog/";
    gWorkDir = root_ / "work/";
    gDocumentationBase.clear();
    auto channel = std::make_unique<RecordingUserChannel>();
    // The installed channel owns the recorder, so the plain pointer is taken before the move and
    // is valid only while the recorder stays alive there.
    user_ = channel.get();
    previousChannel_ = InstallUserChannel(std::move(channel));
    previousOpener_ = InstallUrlOpener([this](const QUrl& url) {
      opened_.push_back(url.toString(QUrl::FullyEncoded).toStdString());
      return true;
    });
  }
  void TearDown() override {
    // The recording lambda captures this, so the earlier opener has to be back before the fixture
    // is destroyed.
    InstallUrlOpener(std::move(previousOpener_));
    InstallUserChannel(std::move(previousChannel_));
    gProgramDir = saved_[0];
    gWorkDir = saved_[1];
    gDocumentationBase = saved_[2];
  }

  TempFolder root_;
  RecordingUserChannel* user_ = nullptr;
  std::vector<std::string> opened_;

 private:
  std::vector<std::string> saved_;
  std::unique_ptr<UserChannel> previousChannel_;
  UrlOpener previousOpener_;
};

// Paths are judged by the file they lead to: results/../results/run.txt is accepted, while the
// link in prog to outside.txt is refused. The name prog2 begins with prog, so a plain prefix match
// on the name would let it in. A missing file, a folder and an empty path are refused as well.
TEST_F(ShellOpenTest, OnlyFilesInsideTheProgramFoldersOpen) {
  const std::string manual = root_.Write("prog/doc/manual.pdf", "%PDF");
  const std::string results = root_.Write("work/results/run.txt", "1");
  const std::string outside = root_.Write("outside.txt", "x");
  std::filesystem::create_symlink(outside, root_ / "prog/link.txt");

  EXPECT_EQ(ProgramFileAddress(manual), QUrl::fromLocalFile(QString::fromStdString(manual)));
  EXPECT_EQ(ProgramFileAddress(root_ / "work/results/../results/run.txt"),
            QUrl::fromLocalFile(QString::fromStdString(results)));
  for (const std::string& refused :
       {outside, root_ / "prog/link.txt", root_ / "prog/../outside.txt", root_.Write("prog2/x.txt", "x"),
        root_ / "prog/missing.pdf", root_ / "prog", std::string()})
    EXPECT_TRUE(ProgramFileAddress(refused).isEmpty()) << refused;

  EXPECT_TRUE(OpenProgramFile(manual));
  EXPECT_FALSE(OpenProgramFile(outside));
  ASSERT_EQ(opened_.size(), 1u);
  ASSERT_EQ(user_->Messages().size(), 1u);
  EXPECT_NE(user_->Messages()[0].text.find(outside), std::string::npos);
}

TEST_F(ShellOpenTest, HelpWithoutABaseTellsTheUserThatNoDocumentationIsInstalled) {
  EXPECT_FALSE(OpenHelpDocument("7_5/zefa++_7_5.pdf#page=13"));
  EXPECT_FALSE(OpenHelpContext(18018));
  EXPECT_TRUE(opened_.empty());
  ASSERT_EQ(user_->Messages().size(), 2u);
  for (const RecordingUserChannel::Message& message : user_->Messages()) {
    // With a start of 0, rfind can only match at the beginning, so the text must open with this
    // sentence and the rest is left free.
    EXPECT_EQ(message.text.rfind("No documentation is installed.", 0), 0u) << message.text;
    EXPECT_EQ(message.style, mb::kOk | mb::kIconInformation);
  }
}

// Context 18018 becomes the fragment #context-18018 of help/index.html, and 0 opens that page with
// no fragment. The climbing path adds no entry to opened_ and causes the one error message.
TEST_F(ShellOpenTest, HelpOpensPagesBelowTheConfiguredBase) {
  gDocumentationBase = kBase;
  EXPECT_TRUE(OpenHelpDocument("7_5/zefa++_7_5.pdf#page=13"));
  EXPECT_TRUE(OpenHelpContext(18018));
  EXPECT_TRUE(OpenHelpContext(0));
  EXPECT_FALSE(OpenHelpDocument("../../etc/passwd"));
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://docs.example.org/zefa/7_5/zefa++_7_5.pdf#page=13",
                                               "https://docs.example.org/zefa/help/index.html#context-18018",
                                               "https://docs.example.org/zefa/help/index.html"}));
  ASSERT_EQ(user_->Messages().size(), 1u);
  EXPECT_EQ(user_->Messages()[0].caption, "Error!");
}

TEST_F(ShellOpenTest, AFailingDesktopHandlerIsReported) {
  // Takes the place of the recorder from SetUp; TearDown still restores the opener that was saved
  // first.
  InstallUrlOpener([](const QUrl&) { return false; });
  EXPECT_FALSE(OpenWebPage(kBase, "doc/a.pdf"));
  ASSERT_EQ(user_->Messages().size(), 1u);
  EXPECT_NE(user_->Messages()[0].text.find("https://docs.example.org/zefa/doc/a.pdf"), std::string::npos);
}

}  // namespace
}  // namespace zefa::ui
