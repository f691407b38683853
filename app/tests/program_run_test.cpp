// The whole program on the default experiment: start-up, the frame as the
// user sees it, closing and the files it writes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/about_box.h"
#include "app/command_actions.h"
#include "platform/ui/command_ids.h"
#include "app/frame.h"
#include "app/status_bar.h"
#include "app/tests/program_fixture.h"
#include "app/view_pane.h"
#include "platform/ui/printer.h"
#include "platform/ui/qt_user_channel.h"
#include "views/iso_table.h"
#include "views/navigation_map.h"
#include "views/results_report.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;
using testing::ScriptedApp;

namespace fs = std::filesystem;

using ProgramRunTest = ProgramTest;

TEST_F(ProgramRunTest, StartsMaximisedWithMenusToolbarStatusBarAndViews) {
  ASSERT_EQ(Start(), 0);
  TFrame& frame = *App().Frame();
  EXPECT_TRUE(frame.isMaximized());
  EXPECT_EQ(frame.windowTitle(), " Z E F A ++   [Noname]");
  QStringList menus;
  // The ampersands that mark the keyboard shortcuts are taken out, so the titles compare as the
  // user reads them.
  for (const QAction* action : frame.menuBar()->actions()) menus << action->text().remove('&');
  EXPECT_EQ(menus, QStringList({"File", "Options", "Experiment Settings", "Physics Models", "Calculations",
                                "Utilities", "1D-Plot", "2D-Plot", "Databases", "Help"}));
  int buttons = 0;
  // Actions without a command, whose id is 0, are not counted.
  for (const QAction* action : frame.Toolbar().actions()) buttons += CommandId(action) != 0 ? 1 : 0;
  EXPECT_EQ(buttons, 35);
  ASSERT_NE(Window().SetupPanel(), nullptr);
  ASSERT_NE(Window().IsoTable(), nullptr);
  EXPECT_EQ(Window().SetupPanel()->Title(), "ShowSetup");
  EXPECT_EQ(Window().IsoTable()->windowTitle(), "IsoTable");
  ASSERT_NE(Window().NavigationMap(), nullptr);  // its option is on by default
  EXPECT_NE(OpenAboutBox(), nullptr);
  EXPECT_NE(App().GetPrinter(), nullptr);
  EXPECT_EQ(ui::ProgramPrinter(), App().GetPrinter());
  // Dialogs and views reach the main window, which runs the chart pick for them.
  EXPECT_EQ(ui::gMainWindowTarget, &Window());
  EXPECT_TRUE(Window().HasCommand(kCmChooseNucleusOnChart));
  EXPECT_EQ(frame.GetStatusBar().GadgetText(StatusBar::kCalcCount), "Ncalc=0   ");
  EXPECT_EQ(frame.GetStatusBar().GadgetText(StatusBar::kChargeStates), "No charge states");
  EXPECT_TRUE(frame.GetStatusBar().GadgetText(StatusBar::kDistributionInfo).startsWith("DG="));
  // The text after the check is evaluated only when it fails, so the first message is read only if
  // there is one.
  EXPECT_TRUE(Channel().Messages().empty()) << Channel().Messages()[0].text;
}

TEST_F(ProgramRunTest, RendersTidilyAtBothScales) {
  ASSERT_EQ(Start(), 0);
  ASSERT_NE(OpenAboutBox(), nullptr);
  testing_support::SaveRenderings(*OpenAboutBox(), "about_box");
  closeZEFAabout();
  EXPECT_EQ(OpenAboutBox(), nullptr);
  TFrame& frame = *App().Frame();
  // The program starts maximised; the frame has to leave that state before a fixed size can apply
  // to the picture.
  frame.showNormal();
  frame.resize(1366, 768);
  testing_support::SaveRenderings(frame, "main_window");
  EXPECT_TRUE(fs::exists(testing::RenderingsFolder() / "main_window@2x.png"));
}

TEST_F(ProgramRunTest, RunsUntilClosedAndWritesOnlyTheChangedOptionGroups) {
  app_ = std::make_unique<ScriptedApp>(ProgramDir());
  // The timer fires from the event loop inside Run, which would otherwise wait for the user to
  // close the frame. One group is marked as changed first, so that there is something to write.
  QTimer::singleShot(0, [this] {
    MarkOptionGroupChanged(10);
    App().Frame()->close();
  });
  fs::create_directories(ProgramFile("options"));
  testing::WriteBytes(ProgramFile("options/R2700_2019.zopt"), "");  // the default options file, all defaults
  EXPECT_EQ(app_->Run(), 0);
  EXPECT_EQ(App().Window().saveQuestions, 1);
  // Destroying the program completes its writing, so the files are read only after this.
  app_.reset();

  EXPECT_NE(testing::ReadBytes(ProgramFile("zefapp.ini")).find("[Version]"), std::string::npos);
  const std::string options = testing::ReadBytes(ProgramFile("options/R2700_2019.zopt"));
  // The first bracket must be the one of [Internet], and no other may follow from position 1 on. A
  // second group written along with the changed one would show up here.
  EXPECT_EQ(options.find('['), options.find("[Internet]")) << options;
  EXPECT_EQ(options.find('[', 1), std::string::npos) << options;
  EXPECT_TRUE(Channel().Messages().empty()) << Channel().Messages()[0].text;
}

TEST_F(ProgramRunTest, AFirstStartNamesTheOptionsFileItMadeAndWritesIntoIt) {
  // Unlike the run above, no options file is laid out beforehand, so the program has to make one
  // and take its name.
  ASSERT_EQ(Start(), 0);
  EXPECT_TRUE(fs::is_regular_file(ProgramFile("options/default.zopt")));
  EXPECT_EQ(gOptionsFileName, "default.zopt");
  EXPECT_NE(ResultsReportText("run.zpp", 0).find("\nOption : default.zopt \n"), std::string::npos);
  MarkOptionGroupChanged(10);
  // The marked group is written as the program is destroyed; the folder is listed afterwards.
  app_.reset();
  // The changed group went into the file in force, not into one named before the settings were read.
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(ProgramFile("options")))
    files.push_back(entry.path().filename().string());
  // The exact list also catches a second options file made under another name.
  EXPECT_EQ(files, std::vector<std::string>{"default.zopt"});
}

// A user channel that looks at the files whenever a message shows.
class WatchingChannel : public RecordingUserChannel {
 public:
  explicit WatchingChannel(std::function<void()> look) : look_(std::move(look)) {}
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
    // Looks before the message is recorded, so the files are seen in the state they had when the
    // program reported.
    look_();
    return RecordingUserChannel::MessageBox(text, caption, style);
  }

 private:
  std::function<void()> look_;
};

TEST_F(ProgramRunTest, SettingsAreWrittenBeforeTheOptions) {
  ASSERT_EQ(Start(), 0);
  MarkOptionGroupChanged(10);
  std::string settingsAtOptionsFailure;
  // With a file in the options folder's place writing the options fails and is reported.
  fs::remove_all(ProgramFile("options"));
  // A plain file now has the folder's name, so no options file can be created below it.
  testing::WriteBytes(ProgramFile("options"), "");
  InstallUserChannel(std::make_unique<WatchingChannel>(
      [&] { settingsAtOptionsFailure = testing::ReadBytes(ProgramFile("zefapp.ini")); }));
  // Shutting down writes the settings and then fails on the options. The message makes the channel
  // read zefapp.ini at that moment, and finding [Version] in it proves the order.
  app_.reset();
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].caption, "Error!");
  EXPECT_NE(settingsAtOptionsFailure.find("[Version]"), std::string::npos);
}

TEST_F(ProgramRunTest, CancelledSaveQuestionKeepsTheProgramAndPlaysNoSound) {
  ASSERT_EQ(Start(), 0);
  testing::WriteBytes(ProgramFile("bin/later.wav"), "RIFF");
  gOptions->Sound = 1;
  // Cancel makes the close event refused, so close returns false and the frame stays visible.
  App().Window().saveAnswer = kIdCancel;
  EXPECT_FALSE(App().Frame()->close());
  EXPECT_TRUE(App().Frame()->isVisible());
  EXPECT_TRUE(Channel().Sounds().empty());

  App().Window().saveAnswer = kIdNo;
  EXPECT_TRUE(App().Frame()->close());
  // Exactly one sound in the whole test: the cancelled attempt added none and the real close
  // played it once.
  ASSERT_EQ(Channel().Sounds().size(), 1u);
  EXPECT_EQ(fs::path(Channel().Sounds()[0]).filename(), "later.wav");
}

TEST_F(ProgramRunTest, StatusTextsOfTheQtChannelGoToTheStatusBar) {
  // The recording channel is replaced before the start, so that the status bar made there is
  // connected to the Qt channel.
  InstallUserChannel(std::make_unique<ui::QtUserChannel>());
  ASSERT_EQ(Start(), 0);
  User().SetStatusText("Calculating 42S");
  EXPECT_EQ(App().Frame()->GetStatusBar().currentMessage(), "Calculating 42S");
  app_.reset();
  // No check follows: the call passes if it returns without touching the destroyed status bar.
  User().SetStatusText("after the end");  // the sink is gone with the status bar
}

}  // namespace
}  // namespace zefa
