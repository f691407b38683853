// Help, web-link and outside-program commands.

#include "app/help_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QUrl>
#include <QUrlQuery>

#include "app/new_version_dialog.h"
#include "foundation/scoped_value.h"
#include "platform/ui/command_target.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/internet_options.h"
#include "testing/scripted_user.h"
#include "views/nucleus_report_window.h"
#include "views/picture_window.h"

namespace zefa {
namespace {

// Sends menu commands to a bare command target and checks where they lead: an address handed to
// the opener, a message to the user, or a window below the owner. The fixture replaces the
// program's URL opener with one that records, so no browser or mail program starts, and puts the
// previous one back afterwards. The base addresses are global strings that a test sets before it
// sends a command; with its base empty, a command has to explain itself in one message instead.
class Commands : public ui::CommandTarget {};

class HelpCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Returning true reports the address as opened, so the commands see a successful opening.
    previous_ = ui::InstallUrlOpener([this](const QUrl& url) {
      opened_.push_back(url);
      return true;
    });
    // owner_ becomes the parent of the windows the commands open, which is how the last test finds
    // them with findChildren.
    BindHelpCommands(commands_, &owner_);
  }
  void TearDown() override {
    ui::InstallUrlOpener(previous_);
    // The bases outlive the fixture, and one left set would make the test of unset links open
    // pages instead of showing messages.
    for (std::string* text : {&gDocumentationBase, &gDiscoveryAbstractsBase, &gContactAddress}) text->clear();
  }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  testing_support::ScriptedUser user_;
  QWidget owner_;
  Commands commands_;
  std::vector<QUrl> opened_;

 private:
  ui::UrlOpener previous_;
};

// The folder pads the charge to two digits and the file does not, so Z = 6 gives 06-carbon but
// 6-C-12; the mass number is Z + N, here 92 + 146 = 238.
TEST(DiscoveryAbstract, FolderOfTheElementAndFileOfTheNucleus) {
  EXPECT_EQ(DiscoveryAbstractAddress(Celement(92, 146, 92)), "92-uranium/92-U-238.pdf");
  EXPECT_EQ(DiscoveryAbstractAddress(Celement(50, 82, 50)), "50-tin/50-Sn-132.pdf");
  EXPECT_EQ(DiscoveryAbstractAddress(Celement(6, 6, 6)), "06-carbon/6-C-12.pdf");
}

TEST_F(HelpCommandsTest, DiscoveryAbstractOfTheSelectedNucleusBelowItsBase) {
  gDiscoveryAbstractsBase = "https://discovery.example.org/abstracts/";
  Creglage* saved = gSelectedNucleus;
  Creglage uranium(92, 146, -1);
  gSelectedNucleus = &uranium;
  commands_.Command(kCmOpenDiscoveryDocument);
  // Restored before the first ASSERT, which returns from the test on failure and would leave the
  // global pointing at the destroyed local.
  gSelectedNucleus = saved;
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString(), "https://discovery.example.org/abstracts/92-uranium/92-U-238.pdf");
}

TEST_F(HelpCommandsTest, ContactMailCarriesTheVersionInItsSubject) {
  EXPECT_EQ(ContactSubject(), "ZEFA - Version 11.2.122");
  gContactAddress = "authors@example.org";
  commands_.Command(kCmContactAuthors);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].scheme(), "mailto");
  EXPECT_EQ(opened_[0].path(), "authors@example.org");
  EXPECT_EQ(QUrlQuery(opened_[0]).queryItemValue("subject", QUrl::FullyDecoded), "ZEFA - Version 11.2.122");
  // An address that brings its own query is refused with a message: the count of opened addresses
  // stays at the one from the first mail.
  gContactAddress = "x@example.org?cc=someone@example.org";
  commands_.Command(kCmContactAuthors);
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_EQ(Messages().size(), 1u);
}

// Every command that leaves the program either opens a page below a
// configured base or tells the user plainly why nothing opens.
TEST_F(HelpCommandsTest, OutsideProgramsAndUnsetLinksSayWhy) {
  const struct {
    int id;
    const char* says;
  } cases[] = {
      {14755, "\"PACE4\" (pace4.exe)\nis not available"},
      {14758, "(moter.exe)\nis not available"},
      {22908, "(charge.exe)\nis not available"},
      {26232, "(zefa.xlsm)\nis not available"},
      {18863, "(PID_Calibration.xlsx)\nis not available"},
      {21479, "units converter\nis not available"},
      {22907, "FORTRAN files to C\nis not available"},
      {26241, "No address is set for the European primary beam list."},
      {26231, "No address is set for the program's web site"},
      {14241, "No address is set for the mail of the authors"},
      {14252, "No address is set for the nuclear knowledge base ("},
      {kCmOpenDiscoveryDocument, "No address is set for the isotope discovery abstracts (\"Isotope discovery\""},
      {18943, "No documentation is installed."},
  };
  Creglage tin(50, 82, -1);
  const ScopedValue<Creglage*> selected(gSelectedNucleus, &tin);
  for (const auto& c : cases) {
    // Cleared for each command, so that the single message counted below is this command's own.
    user_.Channel().Clear();
    EXPECT_TRUE(commands_.Command(c.id)) << c.id;
    ASSERT_EQ(Messages().size(), 1u) << c.id;
    EXPECT_NE(Messages()[0].text.find(c.says), std::string::npos) << c.id << ": " << Messages()[0].text;
  }
  EXPECT_TRUE(opened_.empty());
}

// The base ends in a slash, and the path of each page follows it directly.
TEST_F(HelpCommandsTest, ProgramSitePagesOpenBelowTheDocumentationBase) {
  gDocumentationBase = "https://zefa.example.org/";
  commands_.Command(26231);
  commands_.Command(18943);
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[0].toString(), "https://zefa.example.org/9_8/ISOL/ISOLatZEFA.pdf");
  EXPECT_EQ(opened_[1].toString(), "https://zefa.example.org/9_8/ZEFA_stability_plot.pdf");
}

TEST_F(HelpCommandsTest, PeriodicTableAndNewVersionWindows) {
  commands_.Command(14258);
  commands_.Command(ui::kCmNewVersion);
  const auto pictures = owner_.findChildren<TShowBitWin*>();
  ASSERT_EQ(pictures.size(), 1);
  EXPECT_EQ(pictures[0]->Frame().windowTitle(), "Periodic Table of Elements ");
  const auto dialogs = owner_.findChildren<ui::TNewVersionDlg*>();
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_FALSE(dialogs[0]->IsAutomatic());
  EXPECT_TRUE(dialogs[0]->isVisible());
  for (auto* picture : pictures) picture->Frame().close();
  for (auto* dialog : dialogs) dialog->close();
}

}  // namespace
}  // namespace zefa
