// The new-version dialog against a scripted version server.

#include "app/new_version_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "platform/web/version_service.h"
#include "settings/calendar_date.h"
#include "settings/internet_options.h"
#include "settings/option_groups.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing_support::FindControl;

// A choice in the combo box as the user makes it.
void Choose(QWidget& dialog, int id, int index) {
  auto* combo = FindControl<QComboBox>(dialog, id);
  combo->setCurrentIndex(index);
  // In Qt, setCurrentIndex from code does not emit activated, which is kept for choices by the
  // user, so it is emitted by hand; a handler tied to that signal would otherwise not run.
  emit combo->activated(index);
}

// Each test runs with the scripted service installed in place of the previous one. The installed
// service is owned elsewhere; service_ only points at it, and is valid just as long as it stays
// installed.
class NewVersionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scripted = std::make_unique<web::ScriptedVersionService>();
    // Taken before the move below, which leaves the unique_ptr empty.
    service_ = scripted.get();
    previous_ = web::InstallVersionService(std::move(scripted));
    // Known settings for the dialog to show: entry 6 of the period box and a date it prints as
    // 01-JAN-2001.
    gCheckPeriodicity = 6;
    gCheckingDate = "01-01-2001";
  }
  void TearDown() override { web::InstallVersionService(std::move(previous_)); }

  static std::string Label(QWidget& dialog, int id) {
    return FindControl<QLabel>(dialog, id)->text().toStdString();
  }
  // isHidden tells whether the label itself was hidden; isVisible would also be false whenever the
  // dialog around it is not shown.
  static bool PictureShown(QWidget& dialog) { return !FindControl<QLabel>(dialog, 6431)->isHidden(); }

  testing_support::ScriptedUser user_;
  web::ScriptedVersionService* service_ = nullptr;

 private:
  std::unique_ptr<web::VersionService> previous_;
};

TEST_F(NewVersionDialogTest, ShowsTheRunningVersionAndTheSettings) {
  TNewVersionDlg dialog(nullptr, false);
  dialog.Create();
  EXPECT_EQ(Label(dialog, 6410), "11.2.122");
  EXPECT_EQ(Label(dialog, 6411), "21-OCT-2019");
  EXPECT_EQ(Label(dialog, 6408), "01-JAN-2001");
  EXPECT_EQ(dialog.SelectedIndex(6405), 6);
  EXPECT_FALSE(PictureShown(dialog));
  // Queued only after the checks above, so that the saved picture shows the dialog with a newer
  // version found.
  service_->QueueAnswer("11.2.123\r\n21-OCT-2019");
  dialog.CheckNow();
  testing_support::SaveRenderings(dialog, "new_version");
}

// What each answer shows, and whether the automatic dialog stays open.
TEST_F(NewVersionDialogTest, AnswersOfTheServer) {
  // Versions compare number by number from the left: 11.1.999 is older than the running 11.2.122
  // despite its 999, and 12.0.0 is newer. An answer without the line break between version and
  // date fills neither label, just like no answer, and keeps the automatic dialog open.
  const struct {
    const char* answer;  // null: no answer
    const char* version;
    const char* date;
    bool picture;
    bool automaticStaysOpen;
  } cases[] = {
      {"11.2.122\r\n21-OCT-2019", "11.2.122", "21-OCT-2019", false, false},
      {"11.1.999\r\n01-JAN-2019", "11.1.999", "01-JAN-2019", false, false},
      {"11.2.123\r\n21-OCT-2019", "11.2.123", "21-OCT-2019", true, true},
      {"12.0.0\r\n01-JAN-2020", "12.0.0", "01-JAN-2020", true, true},
      {"11.2.123 21-OCT-2019", "", "", false, true},
      {nullptr, "", "", false, true},
  };
  for (const auto& c : cases) {
    for (bool automatic : {false, true}) {
      // A new dialog for each pass, so no label or picture is left from the answer before.
      TNewVersionDlg dialog(nullptr, automatic);
      dialog.Create();
      if (c.answer != nullptr) service_->QueueAnswer(c.answer);
      dialog.CheckNow();
      const std::string what = std::string(c.answer ? c.answer : "(none)") + (automatic ? " auto" : "");
      EXPECT_EQ(Label(dialog, 6413), c.version) << what;
      EXPECT_EQ(Label(dialog, 6412), c.date) << what;
      EXPECT_EQ(PictureShown(dialog), c.picture) << what;
      // A dialog opened by hand stays open whatever the answer; an automatic one closes when there
      // is nothing newer.
      EXPECT_EQ(dialog.isVisible(), !automatic || c.automaticStaysOpen) << what;
    }
  }
  EXPECT_TRUE(user_.Channel().Messages().empty());
}

TEST_F(NewVersionDialogTest, TheProgramsServiceGivesAConnectionError) {
  // Replaces the scripted service, so service_ must not be used in the rest of this test.
  web::InstallVersionService(nullptr);
  TNewVersionDlg dialog(nullptr, true);
  dialog.Create();
  dialog.CheckNow();
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "Connection error!");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "FTP");
  EXPECT_EQ(user_.Channel().Messages()[0].style & mb::kIconError, mb::kIconError);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Label(dialog, 6413), "");
}

TEST_F(NewVersionDialogTest, AsksTheChosenServer) {
  gDocumentationBase = "https://zefa.example.org/docs";
  TNewVersionDlg dialog(nullptr, false);
  dialog.Create();
  Choose(dialog, 6406, 1);
  dialog.CheckNow();
  EXPECT_EQ(gVersionSiteChoice, 1);
  EXPECT_EQ(service_->Addresses(), std::vector<std::string>{"https://zefa.example.org/docs/mirror/version"});
  // These settings are globals that SetUp does not reset, so they are put back for the tests that
  // follow.
  gDocumentationBase.clear();
  gVersionSiteChoice = 0;
}

TEST(NextCheckDate, PeriodCountedFromToday) {
  // The fields run year, day, month: this is 1 March 2027.
  const CalendarDate march1{2027, 1, 3};
  EXPECT_EQ(NextCheckDate(2, march1), "08-03-2027");
  EXPECT_EQ(CheckDateText(2, NextCheckDate(2, march1)), "08-MAR-2027");
  // Period 7 adds 365 days, not a calendar year: 2028 is a leap year, so the count from 1 March
  // 2027 ends on 29 February.
  EXPECT_EQ(NextCheckDate(7, march1), "29-02-2028");
  EXPECT_EQ(NextCheckDate(0, march1), "");
  // With period 0 the text is empty even when a date is stored.
  EXPECT_EQ(CheckDateText(0, "08-03-2027"), "");
}

TEST_F(NewVersionDialogTest, PeriodChoiceStoresTheNextDate) {
  TNewVersionDlg dialog(nullptr, false);
  dialog.Create();
  Choose(dialog, 6405, 2);
  EXPECT_EQ(gCheckPeriodicity, 2);
  EXPECT_EQ(gCheckingDate, NextCheckDate(2, Today()));
  EXPECT_EQ(Label(dialog, 6408), CheckDateText(2, gCheckingDate));
  Choose(dialog, 6405, 0);
  EXPECT_EQ(gCheckPeriodicity, 0);
  EXPECT_EQ(Label(dialog, 6408), "");
}

TEST_F(NewVersionDialogTest, MakeDefaultMarksTheInternetGroup) {
  TNewVersionDlg dialog(nullptr, false);
  dialog.Create();
  // Cleared first, so the exact comparison below shows that the click marks bit 10 and no other
  // group.
  gChangedOptionGroups = 0;
  testing_support::ClickControl(dialog, 6401);
  EXPECT_EQ(gChangedOptionGroups, 1u << 10);
  gChangedOptionGroups = 0;
}

}  // namespace
}  // namespace zefa::ui
