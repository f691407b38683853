#pragma once
// What the dialog tests of this folder share: a line of target and stripper,
// a scripted user and a main window that records its commands.

#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "beamline/tests/line_fixture.h"
#include "platform/ui/command_target.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa::testing {

class LineDialogTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    ui::gMainWindowTarget = &mainWindow_;
  }
  void TearDown() override {
    QApplication::processEvents();
    ui::gMainWindowTarget = nullptr;
    LineTest::TearDown();
  }
  const std::vector<RecordingUserChannel::Message>& Messages() { return user_.Channel().Messages(); }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
};

}  // namespace zefa::testing
