// The main window's choose-nucleus commands with the chart pick behind the
// Table of Nuclides button: command 209 picks once and never reopens its
// dialog, command 210 reopens it after any pick and resets the chosen nucleus
// when the dialog is cancelled, and the setting fragment is chosen the same way.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/ui/command_ids.h"
#include "app/tests/program_fixture.h"
#include "editors/nucleus_target/choose_fragment_dialog.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "foundation/charge_state_setting.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "views/iso_table.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::TypeInto;

class NucleusChoosersTest : public ProgramTest {
 protected:
  // Acts on the dialog T once a turn of the event loop finds it open, trying
  // for a bounded number of turns.
  template <class T>
  void OnNextDialog(std::function<void(T&)> act, int turns = 100) {
    QTimer::singleShot(0, [this, act, turns] {
      if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
        ++shown_;
        act(*dialog);
      } else if (turns > 0) {
        OnNextDialog<T>(act, turns - 1);
      }
    });
  }
  // Lets the tries of OnNextDialog run out.
  static void Flush() {
    for (int turn = 0; turn <= 100; ++turn) QApplication::processEvents();
  }
  // The Table of Nuclides button (its id follows the dialog's mode), a right
  // click on the chart once the pick runs, then next.
  void CancelThroughTheChart(ui::Dialog& dialog, int button, std::function<void()> next) {
    RightClickDuringPick(std::move(next));
    ClickControl(dialog, button);
  }
  // The pick runs once the event loop turns without a modal dialog.
  void RightClickDuringPick(std::function<void()> next, int turns = 100) {
    QTimer::singleShot(0, [this, next, turns] {
      if (QApplication::activeModalWidget() == nullptr) {
        QTest::mouseClick(Window().IsoTable(), Qt::RightButton);
        next();
      } else if (turns > 0) {
        RightClickDuringPick(next, turns - 1);
      }
    });
  }

  int shown_ = 0;
};

TEST_F(NucleusChoosersTest, ChooseNucleusNeverReopensAfterTheChart) {
  ASSERT_EQ(Start(), 0);
  OnNextDialog<ui::TCNSDlg>([this](ui::TCNSDlg& dialog) {
    CancelThroughTheChart(dialog, ui::kTableCloseButton, [this] {
      OnNextDialog<ui::TCNSDlg>([](ui::TCNSDlg& again) { ClickControl(again, kIdCancel); });
    });
  });
  EXPECT_TRUE(Window().Command(kCmChooseNucleus));
  Flush();
  EXPECT_EQ(shown_, 1);
}

TEST_F(NucleusChoosersTest, ChooseNucleusWithChargesReopensAndItsCancelResetsTheNucleus) {
  ASSERT_EQ(Start(), 0);
  gSelectedNucleus->SetZNQ(16, 26, -1);
  OnNextDialog<ui::TCN2Dlg>([this](ui::TCN2Dlg& dialog) {
    CancelThroughTheChart(dialog, ui::kTableButton, [this] {
      OnNextDialog<ui::TCN2Dlg>([](ui::TCN2Dlg& again) { ClickControl(again, kIdCancel); });
    });
  });
  EXPECT_TRUE(Window().Command(kCmChooseNucleusWithCharges));
  Flush();
  EXPECT_EQ(shown_, 2);  // shown again after the pick
  EXPECT_EQ(gSelectedNucleus->GetZ(), 1);
  EXPECT_EQ(gSelectedNucleus->GetN(), 0);
}

TEST_F(NucleusChoosersTest, ChooseNucleusWithChargesKeepsTheNucleusOnOk) {
  ASSERT_EQ(Start(), 0);
  gSelectedNucleus->SetZNQ(16, 26, -1);
  OnNextDialog<ui::TCN2Dlg>([](ui::TCN2Dlg& dialog) { ClickControl(dialog, kIdOk); });
  EXPECT_TRUE(Window().Command(kCmChooseNucleusWithCharges));
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(gSelectedNucleus->GetZNCode(), 16026);
}

TEST_F(NucleusChoosersTest, SettingFragmentReopensAfterThePickAndCancelKeepsTheChosenNucleus) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(gSettingNucleus->GetZNCode(), 16026);
  gSelectedNucleus->SetZNQ(10, 12, -1);
  OnNextDialog<ui::TCN2Dlg>([this](ui::TCN2Dlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Setting Fragment");
    CancelThroughTheChart(dialog, ui::kTableCloseButton, [this] {
      OnNextDialog<ui::TCN2Dlg>([](ui::TCN2Dlg& again) { ClickControl(again, kIdCancel); });
    });
  });
  EXPECT_TRUE(Window().Command(kCmSettingFragment));
  Flush();
  EXPECT_EQ(shown_, 2);
  EXPECT_EQ(gSelectedNucleus->GetZNCode(), 10012);
  EXPECT_EQ(gSettingNucleus->GetZNCode(), 16026);

  OnNextDialog<ui::TCN2Dlg>([](ui::TCN2Dlg& dialog) {
    TypeInto(dialog, ui::kProtonEdit, "15");
    TypeInto(dialog, ui::kMassEdit, "40");
    ClickControl(dialog, kIdOk);
  });
  EXPECT_TRUE(Window().Command(kCmSettingFragment));
  Flush();
  EXPECT_EQ(gSettingNucleus->GetZNCode(), 15025);
  EXPECT_FALSE(gSettingNucleus->IsSetting());
}

}  // namespace
}  // namespace zefa
