#pragma once
// The program started for real in the tests: the build's installation data
// copied into a fresh program folder, HOME at a fresh home folder, a scripted
// user, and the shared state of the test executable put back afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/main_window.h"
#include "app/start_mode.h"
#include "foundation/mechanisms.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/dialog.h"
#include "settings/tests/startup_folder.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "testing/test_paths.h"

namespace zefa::testing {

// A main window whose save question and per-block messages are scripted.
class ScriptedMainWindow : public TMainWindow {
 public:
  int AskSaveChanges() override {
    ++saveQuestions;
    return saveAnswer;
  }
  void OpenRecentFile(const std::string& fileName) override { openedRecentFiles.push_back(fileName); }
  void EvPerBlockMenu(int message, int id) override { perBlockMessages.push_back({message, id}); }

  int saveAnswer = 7;
  int saveQuestions = 0;
  std::vector<std::string> openedRecentFiles;
  std::vector<std::pair<int, int>> perBlockMessages;
};

class ScriptedApp : public TApp {
 public:
  using TApp::TApp;
  ScriptedMainWindow& Window() const { return static_cast<ScriptedMainWindow&>(*MainWindow()); }

 protected:
  std::unique_ptr<TMainWindow> CreateMainWindow() override { return std::make_unique<ScriptedMainWindow>(); }
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = getenv("HOME")) savedHome_ = home;
    setenv("HOME", home_.Path().c_str(), 1);
    namespace fs = std::filesystem;
    const fs::path installation = testing::ProgramDir();
    for (const char* name : {"bin", "charge_data", "discovery.iso"})
      fs::copy(installation / name, fs::path(ProgramDir()) / name, fs::copy_options::recursive);
    gStartFile.clear();
    gStartMode = kStartPlain;
  }
  void TearDown() override {
    app_.reset();
    gStartFile.clear();
    gStartMode = kStartPlain;
    gActiveMechanisms = 0;
    if (savedHome_)
      setenv("HOME", savedHome_->c_str(), 1);
    else
      unsetenv("HOME");
  }

  const std::string& ProgramDir() const { return folder_.Path(); }
  std::string ProgramFile(const std::string& name) const { return ProgramDir() + "/" + name; }
  const TempFolder& Home() const { return home_; }

  // Builds the main window and starts it up; the exit code of a failure, else 0.
  int Start() {
    app_ = std::make_unique<ScriptedApp>(ProgramDir());
    if (const int code = app_->BuildMainWindow()) return code;
    return app_->StartUp();
  }
  // Started, its posted work done, the line tuned for the setting fragment.
  void StartTuned() {
    ASSERT_EQ(Start(), 0);
    QApplication::processEvents();
    ASSERT_TRUE(Window().Command(kCmTuneOnBeamAxis));
  }
  // The program as `zefa startFile` (a plain start when empty), its posted work done.
  void StartWith(const std::string& startFile) {
    app_.reset();
    gStartFile = startFile;
    gStartMode = StartModeOf(startFile);
    ASSERT_EQ(Start(), 0);
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // Opens a modal dialog with open; the dialog gets act, then OK. False when none opened.
  static bool WithModal(const std::function<void()>& open, const std::function<void(ui::Dialog&)>& act) {
    bool met = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<ui::Dialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      met = true;
      act(*dialog);
      testing_support::ClickControl(*dialog, kIdOk);
    });
    open();
    return met;
  }
  ScriptedApp& App() { return *app_; }
  TMainWindow& Window() { return *app_->MainWindow(); }
  RecordingUserChannel& Channel() { return user_.Channel(); }
  ui::ScriptedSystemDialogs& Dialogs() { return user_.Dialogs(); }

 private:
  StartupFolder folder_;
  TempFolder home_;
  std::optional<std::string> savedHome_;
  testing_support::ScriptedUser user_;

 protected:
  std::unique_ptr<ScriptedApp> app_;
};

}  // namespace zefa::testing
