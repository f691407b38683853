#pragma once
// A user who goes on working while a calculation runs: every 20 ms while one
// holds the line, the results or the document (the nested loops of its waits),
// a click and a key on the toolbar's "Area of nuclei" and "Spectrometer
// Design" posted to the main window, both handlers replaced by counters that
// note whether they ran under the calculation; the post also edits the line
// through the edit given. Beside them a modeless window's own input, which
// only the input filter keeps from the window: a key typed into the pocket
// calculator and a click on one of its keys.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <utility>

#include "app/app.h"
#include "app/command_actions.h"
#include "app/frame.h"
#include "app/main_window.h"
#include "foundation/calculation_hold.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/pocket_calculator_dialog.h"

namespace zefa::testing {

class UserUnderCalculation {
 public:
  UserUnderCalculation(TApp& app, std::function<void()> edit) {
    TMainWindow& window = *app.MainWindow();
    window.OnCommand(kCmTransmissionArea, [this] {
      ++clicked;
      underCalculation += CalculationHeld();
    });
    window.OnCommand(kCmSpectrometerDesign, [this, edit = std::move(edit)] {
      ++edited;
      underCalculation += CalculationHeld();
      if (edit) edit();
    });
    for (QAction* action : app.Frame()->Toolbar().actions())
      if (CommandId(action) == kCmTransmissionArea) button_ = app.Frame()->Toolbar().widgetForAction(action);
    ui::Send(ui::gMainWindowTarget, ui::kCmMathematicalCalculator);
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* calculator = qobject_cast<ui::TCalc*>(window); calculator && calculator->isVisible()) calculator_ = calculator;
    if (calculator_) key_ = testing_support::FindById(*calculator_, '8');
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (!CalculationHeld()) return;
      ++tries;
      QTest::mouseClick(button_, Qt::LeftButton);
      QTest::keyClick(button_, Qt::Key_Space);
      ui::Post(ui::gMainWindowTarget, kCmSpectrometerDesign);
      QTest::keyClick(calculator_, '7');
      QTest::mouseClick(key_, Qt::LeftButton);
    });
  }
  ~UserUnderCalculation() { delete calculator_.data(); }
  UserUnderCalculation(const UserUnderCalculation&) = delete;
  UserUnderCalculation& operator=(const UserUnderCalculation&) = delete;

  // The toolbar button and the calculator work when no calculation runs.
  void CheckTheButton() {
    ASSERT_NE(button_, nullptr);
    const int before = clicked;
    QTest::mouseClick(button_, Qt::LeftButton);
    ASSERT_EQ(clicked, before + 1);
    clicked = before;
    ASSERT_TRUE(calculator_);
    ASSERT_NE(key_, nullptr);
    QTest::keyClick(calculator_, '7');
    QTest::mouseClick(key_, Qt::LeftButton);
    ASSERT_EQ(calculator_->Calculator().Display(), "78");
    calculator_->ProcessKey('C');
    ASSERT_EQ(calculator_->Calculator().Display(), "0");
  }
  void Start() { timer_.start(); }
  void Stop() { timer_.stop(); }

  // What the user met: tries under the calculation, clicks and edits that ran
  // (each post once), and how many of them ran under it.
  void ExpectNothingRanUnderIt() const {
    EXPECT_GT(tries, 0);
    EXPECT_EQ(underCalculation, 0);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(edited, tries);
    ASSERT_TRUE(calculator_);
    EXPECT_EQ(calculator_->Calculator().Display(), "0") << "the calculator took input under the calculation";
  }

  int tries = 0;
  int clicked = 0;
  int edited = 0;
  int underCalculation = 0;

 private:
  QWidget* button_ = nullptr;
  QPointer<ui::TCalc> calculator_;
  QWidget* key_ = nullptr;
  QTimer timer_;
};

}  // namespace zefa::testing
