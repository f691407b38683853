#pragma once
// What the block dialog tests share: a line of target and stripper, the
// setting nucleus, a scripted user, a main window that records its commands,
// and calibration files written into a scratch folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "beamline/dipole_block.h"
#include "beamline/tests/line_fixture.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/tool_settings.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/test_paths.h"

namespace zefa::testing {

class BlockDialogTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    savedOptions_ = *gOptions;
    savedTweak_ = gTweakPercent;
    previousSetting_ = gSettingNucleus;
    gSettingNucleus = &setting_;
    ui::gMainWindowTarget = &mainWindow_;
    gStripperBlock->Material().SetThickness(10, kMgPerCm2);
    // The scratch folder is the work directory's "calibrations" folder, where
    // the blocks' calibration files must lie.
    workDir_ = testing::RunFolder() /
               (std::string("block_dialogs_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    folder_ = workDir_ / "calibrations";
    std::filesystem::create_directories(folder_);
    savedWorkDir_ = gWorkDir;
    gWorkDir = workDir_.string();
  }
  void TearDown() override {
    QApplication::processEvents();
    ui::gMainWindowTarget = nullptr;
    gSettingNucleus = previousSetting_;
    gTweakPercent = savedTweak_;
    *gOptions = savedOptions_;
    gWorkDir = savedWorkDir_;
    std::filesystem::remove_all(workDir_);
    LineTest::TearDown();
  }

  static BLOCK_D* AddDipole(const char* label = nullptr) { return static_cast<BLOCK_D*>(Add(kDipoleBlock, label)); }

  // Writes the lines into a file of the scratch folder; returns its path.
  std::string WriteFile(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = (folder_ / name).string();
    std::ofstream file(path);
    for (const std::string& line : lines) file << line << '\n';
    return path;
  }
  std::string ScratchPath(const std::string& name) const { return (folder_ / name).string(); }

  static std::string CellText(QWidget& dialog, int id) {
    auto* edit = testing_support::FindControl<QLineEdit>(dialog, id);
    return edit != nullptr ? edit->text().toStdString() : "<no edit>";
  }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  Creglage setting_{28, 30};

 private:
  ProgramOptions savedOptions_;
  double savedTweak_ = 0;
  Creglage* previousSetting_ = nullptr;
  std::string savedWorkDir_;
  std::filesystem::path workDir_;
  std::filesystem::path folder_;
};

// The example calibration: current, field read, field set.
inline const std::vector<std::string> kExampleCalibration = {"3 4", "0 0 0", "100 0.251 0.250", "200 0.502 0.500",
                                                             "300 0.749 0.750"};

}  // namespace zefa::testing
