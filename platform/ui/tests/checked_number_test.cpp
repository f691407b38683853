/*
 * Checks how typed text becomes a number: the bare reading of the text, then the range of a field,
 * then a dialog that refuses bad input. ReadNumber takes or rejects a text, CheckedNumber adds the
 * range and RefusalMessage words the refusal, while CellInt is a lenient reader. The dialog tests
 * tie an edit to a name and range through its id, then leave the edit or call NumbersValid and
 * count the messages the scripted user received. Those counts build up within a test, so the order
 * of its steps matters.
 */
#include "platform/ui/checked_number.h"

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/cell_numbers.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tests/dialog_fixture.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::DialogTest;
using testing::kTestDialog;

TEST(CheckedNumberTest, SignsAndScientificNotationAreNumbersAndNothingElseIs) {
  struct Case {
    const char* text;
    bool number;
    // Compared only in rows whose number is true; the 0 in the other rows is a filler.
    double value;
  } cases[] = {
      {"1e9", true, 1e9},      {"-5", true, -5},       {"+2.5E-3", true, 2.5e-3}, {" 7 ", true, 7},
      {".5", true, 0.5},       {"abc", false, 0},      {"", false, 0},            {"  ", false, 0},
      {"1e", false, 0},        {"1-2", false, 0},      {"1 2", false, 0},         {"inf", false, 0},
      {"nan", false, 0},       {"0x10", false, 0},     {"1e999", false, 0},       {"12abc", false, 0},
  };
  for (const Case& c : cases) {
    // Blanks are ignored around a number but not inside it. The C library's strtod would take
    // "inf", "nan", "0x10" and the leading part of "12abc"; here each is refused, as is "1e999",
    // which overflows a double.
    const std::optional<double> value = ReadNumber(c.text);
    EXPECT_EQ(value.has_value(), c.number) << '"' << c.text << '"';
    if (value && c.number) {
      EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
  }
}

TEST(CheckedNumberTest, TheRangeDecidesAndTheMessageNamesFieldRangeAndText) {
  const NumberField energy{"Energy", EnergyPerNucleonRange()};
  EXPECT_EQ(energy.range.hi, 50000) << "the highest energy of the range tables";
  EXPECT_TRUE(CheckedNumber(energy, "1e3"));
  EXPECT_TRUE(CheckedNumber(energy, "50000"));
  EXPECT_FALSE(CheckedNumber(energy, "50000.1"));
  EXPECT_FALSE(CheckedNumber(energy, "0")) << "an energy must be above 0";
  // The wording follows the bounds: an excluded low end reads "above 0", an included high end "at
  // most 50000". Two included ends read "from 0 to 180", and a field without bounds names none. An
  // empty text is reported as "nothing was typed" instead of in quotes.
  EXPECT_EQ(RefusalMessage(energy, "999999999"),
            "Energy must be a number above 0 and at most 50000 MeV/u; \"999999999\" was typed.");
  EXPECT_EQ(RefusalMessage({"Theta c.m.", kAngleRange}, "200"),
            "Theta c.m. must be a number from 0 to 180 deg; \"200\" was typed.");
  EXPECT_EQ(RefusalMessage({"Shift", kAnyNumber}, ""), "Shift must be a number; nothing was typed.");
  EXPECT_TRUE(CheckedNumber({"Shift", kAnyNumber}, "-1e-3"));
  const NumberField points{"Points", kScanPointsRange};
  // Whether a count is whole is judged by its value and not its spelling, so "1e1" passes as 10.
  EXPECT_EQ(CheckedNumber(points, "1e1"), 10) << "a count in scientific notation";
  EXPECT_FALSE(CheckedNumber(points, "2.5")) << "a count takes no fraction";
  EXPECT_EQ(CheckedNumber(points, "0"), 0) << "the scan's dialog takes it as one point";
  EXPECT_EQ(RefusalMessage(points, "2.5"), "Points must be a whole number at most 100000; \"2.5\" was typed.");
}

// Unlike ReadNumber, CellInt uses the number a text begins with and drops the rest: "12abc" gives
// 12, "2.7" gives 2, and a text without a number gives 0. The exponent still counts, so "1e3" is
// 1000 and not the 1 that atoi would give.
TEST(CellIntTest, AWholeNumberInScientificNotationReadsWhole) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"1e3", 1000}, {"-5", -5}, {"12abc", 12}, {"2.7", 2}, {"", 0}, {"abc", 0}};
  for (const auto& c : cases) EXPECT_EQ(CellInt(c.text), c.value) << c.text;
}

using CheckedEditTest = DialogTest;

// The checked edit keeps every character typed, refuses on leaving it and on
// OK with the field named, and keeps the refused text.
TEST_F(CheckedEditTest, TakesAnyTextAndRefusesOnLeavingAndOnOk) {
  testing_support::ScriptedUser user;
  Dialog dialog(nullptr, kTestDialog);
  dialog.SetNumberField(530, "Mass", {1, 300, true, true, ""});
  dialog.show();
  auto* edit = dialog.Control<QLineEdit>(530);
  ASSERT_NE(edit, nullptr);
  testing_support::TypeInto(dialog, 530, "-5e2x");
  EXPECT_EQ(dialog.Text(530), "-5e2x") << "no character dropped while typing";
  EXPECT_FALSE(dialog.FieldNumber(530));
  // The event is sent by hand, so the test does not depend on the window having the real focus.
  // sendEvent returns after delivery, so the message can be counted at once.
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(edit, &leave);
  ASSERT_EQ(user.Channel().Messages().size(), 1u);
  EXPECT_EQ(user.Channel().Messages()[0].text, "Mass must be a number from 1 to 300; \"-5e2x\" was typed.");
  // The check made on OK reports the same text again, which takes the count from one message to
  // two.
  EXPECT_FALSE(dialog.NumbersValid());
  EXPECT_EQ(user.Channel().Messages().size(), 2u);
  EXPECT_EQ(dialog.Text(530), "-5e2x") << "the text stays for the user to correct";
  testing_support::TypeInto(dialog, 530, "2.4e2");
  EXPECT_EQ(dialog.FieldNumber(530), 240);
  EXPECT_TRUE(dialog.NumbersValid());
  EXPECT_EQ(user.Channel().Messages().size(), 2u);
}

// The accepted-text handler runs when the user leaves the edit holding a number of its
// range: not while typing, not on a refused text.
TEST_F(CheckedEditTest, AcceptedHandlerRunsOnLeavingWithANumberOfTheRange) {
  testing_support::ScriptedUser user;
  Dialog dialog(nullptr, kTestDialog);
  dialog.SetNumberField(530, "Mass", {1, 300, true, true, ""});
  std::vector<std::string> applied;
  // The text is read when the handler runs, so the list records what the edit held at the moment
  // of leaving.
  dialog.OnAccepted(530, [&] { applied.push_back(dialog.Text(530)); });
  dialog.show();
  testing_support::TypeInto(dialog, 530, "25x");
  testing_support::LeaveField(dialog, 530);
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(user.Channel().Messages().size(), 1u);
  testing_support::TypeInto(dialog, 530, "250");
  EXPECT_TRUE(applied.empty()) << "typing applies nothing";
  testing_support::LeaveField(dialog, 530);
  EXPECT_EQ(applied, std::vector<std::string>{"250"});
  EXPECT_EQ(user.Channel().Messages().size(), 1u);
}


// OK checks an edit whose tab page is not in front and brings that page to the front; an edit
// the dialog itself hid, disabled or made read only, or whose tab it hid, stays unchecked.
TEST_F(CheckedEditTest, OkChecksEditsOnPagesBehindButNotOnesTheDialogPutAway) {
  const struct {
    const char* what;
    std::function<void(QTabWidget&, QLineEdit&)> putAway;
    bool refused;
  } cases[] = {
      {"on the page behind", [](QTabWidget&, QLineEdit&) {}, true},
      {"hidden", [](QTabWidget&, QLineEdit& edit) { edit.hide(); }, false},
      {"disabled", [](QTabWidget&, QLineEdit& edit) { edit.setEnabled(false); }, false},
      {"read only", [](QTabWidget&, QLineEdit& edit) { edit.setReadOnly(true); }, false},
      {"its tab hidden", [](QTabWidget& tabs, QLineEdit&) { tabs.setTabVisible(1, false); }, false},
  };
  constexpr int kBehind = 9700;
  for (const auto& c : cases) {
    testing_support::ScriptedUser user;
    Dialog dialog(nullptr, kTestDialog);
    auto* tabs = new QTabWidget(&dialog);
    tabs->addTab(new QWidget, "Front");
    auto* page = new QWidget;
    // 500 lies outside 1 to 300, so it is refused whenever it is checked. The edit sits in a plain
    // widget inside the page, so the page to bring forward is not its direct parent.
    auto* edit = new QLineEdit("500", new QWidget(page));
    edit->setProperty("id", kBehind);
    tabs->addTab(page, "Behind");
    dialog.SetNumberField(kBehind, "Mass", {1, 300, true, true, ""});
    dialog.show();
    // Done after show() with the front tab current, so the edit is out of sight in every case.
    // Plain visibility therefore cannot tell the first case, which must be checked, from the ones
    // put away.
    c.putAway(*tabs, *edit);
    EXPECT_EQ(dialog.NumbersValid(), !c.refused) << c.what;
    if (!c.refused) {
      EXPECT_TRUE(user.Channel().Messages().empty()) << c.what;
      EXPECT_EQ(tabs->currentIndex(), 0) << c.what;
      continue;
    }
    ASSERT_EQ(user.Channel().Messages().size(), 1u) << c.what;
    EXPECT_EQ(user.Channel().Messages()[0].text, "Mass must be a number from 1 to 300; \"500\" was typed.");
    EXPECT_EQ(tabs->currentWidget(), page) << "the page of the refused edit is shown";
    EXPECT_TRUE(edit->isVisibleTo(&dialog));
  }
}

}  // namespace
}  // namespace zefa::ui
