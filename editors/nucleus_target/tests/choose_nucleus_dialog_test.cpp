/*
 * Tests the nucleus dialog and the ion dialog, which adds a charge state, from typed text to the
 * stored result. Edits change a copy that EditedNucleus exposes; OK checks it, writes it to the
 * caller's nucleus and the global selection, sets the result flag and posts refresh commands to
 * the main window. The fixture's main window records those commands and can play the part of a
 * user picking on the chart. Because refreshes are posted, tests must process events before
 * looking for them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "platform/ui/command_ids.h"
#include "editors/nucleus_target/choose_ion_dialog.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

// Reads edits and labels alike. A control that is absent or of another kind gives a marker text,
// so the comparison fails readably instead of crashing.
std::string TextOf(QWidget& dialog, int id) {
  QWidget* control = FindById(dialog, id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text().toStdString();
  return "<no control>";
}

// The nucleus dialog shown on a nucleus, as the main window opens it.
struct NucleusDialog {
  NucleusDialog(Celement& nucleus, int mode = 0)
      : dialog(nullptr, nucleus, "Choose nucleus", mode, &result, false, kChooseNucleusDialog) {
    dialog.show();
  }
  // Has to be declared before the dialog, since members are initialised in this order. The
  // dialog's constructor already writes 0 here; declared after it, the flag would be set back to
  // -1.
  int result = -1;
  TCNSDlg dialog;
};

TEST_F(ChooseNucleusTest, SetupShowsTheNucleusAndItsState) {
  Celement nucleus(92, 146, 92, true);
  NucleusDialog d(nucleus);
  // The dialog clears the flag on opening, so a caller reads 0 until OK or the table button
  // changes it.
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(TextOf(d.dialog, kMassEdit), "238");
  EXPECT_EQ(TextOf(d.dialog, kElementEdit), "U");
  EXPECT_EQ(TextOf(d.dialog, kProtonEdit), "92");
  EXPECT_EQ(TextOf(d.dialog, kStateText), "Alpha decay");
  EXPECT_EQ(d.dialog.GetNuclideState(), 5);
  EXPECT_EQ(d.dialog.windowTitle(), "Choose nucleus");
}

// Typing into the edits: what the nucleus becomes and whether it passes.
TEST_F(ChooseNucleusTest, TypedNucleiAreValidOnlyWithinTheBounds) {
  // Each row starts from 12C. Limits are tested from both sides: A of 700 passes and 701 fails, Z
  // of 200 passes and 201 fails. A nucleus within the limits but not in the chart reads "Doesn't
  // exist!", which is a different state from "ERROR!!". In the row with Z typed as 0, A = 12
  // leaves N = 12, and with Z stored as 1 the mass number becomes 13.
  struct Case {
    const char* element;  // null: keep
    const char* Z;        // null: keep
    const char* A;        // null: keep
    int wantZ;
    int wantA;
    const char* state;
  } cases[] = {
      {nullptr, nullptr, "14", 6, 14, "Beta- decay"},
      {nullptr, nullptr, "5", 6, 6, "ERROR!!"},          // A < Z: N = 0, the typed A is not the nucleus's
      {nullptr, nullptr, "700", 6, 700, "Doesn't exist!"},
      {nullptr, nullptr, "701", 6, 701, "ERROR!!"},
      {nullptr, "1", nullptr, 1, 12, "Doesn't exist!"},
      {nullptr, "200", "400", 200, 400, "Doesn't exist!"},
      {nullptr, "201", "402", 201, 402, "ERROR!!"},
      {nullptr, "0", nullptr, 1, 13, "ERROR!!"},         // element mode stores Z = 1; 0 typed is not it
      {"C", nullptr, nullptr, 6, 12, "Stable"},
      {"ni", nullptr, "58", 28, 58, "Stable"},
      {"Xq", nullptr, nullptr, 6, 12, "Unknown element \"Xq\""},  // the nucleus stays
  };
  for (const Case& c : cases) {
    Celement nucleus(6, 6, 6, true);
    NucleusDialog d(nucleus);
    // A is typed last, so it is applied to the Z that the other two fields have set.
    if (c.element) TypeInto(d.dialog, kElementEdit, c.element);
    if (c.Z) TypeInto(d.dialog, kProtonEdit, c.Z);
    if (c.A) TypeInto(d.dialog, kMassEdit, c.A);
    const std::string label = std::string(c.element ? c.element : "-") + " Z " + (c.Z ? c.Z : "-") +
                              " A " + (c.A ? c.A : "-");
    EXPECT_EQ(d.dialog.EditedNucleus().GetZ(), c.wantZ) << label;
    EXPECT_EQ(d.dialog.EditedNucleus().GetA(), c.wantA) << label;
    EXPECT_EQ(TextOf(d.dialog, kStateText), c.state) << label;
  }
}

TEST_F(ChooseNucleusTest, ElementAndZFollowEachOther) {
  Celement nucleus(6, 6, 6, true);
  NucleusDialog d(nucleus);
  TypeInto(d.dialog, kElementEdit, "C");
  EXPECT_EQ(TextOf(d.dialog, kProtonEdit), "6");
  TypeInto(d.dialog, kProtonEdit, "8");
  EXPECT_EQ(TextOf(d.dialog, kElementEdit), "O");
  EXPECT_EQ(TextOf(d.dialog, kMassEdit), "12");  // A is kept, N follows
  // Typing Z holds A, so oxygen with A = 12 is left with 12 - 8 = 4 neutrons.
  EXPECT_EQ(d.dialog.EditedNucleus().GetN(), 4);
}

// Unlike other bad numbers, a mass of 0 is rewritten in the field itself. The resulting Z = 1, N =
// 0 is within the limits, so the state is not "ERROR!!".
TEST_F(ChooseNucleusTest, ZeroMassNumberBecomesOne) {
  Celement nucleus(1, 0, 1, true);
  NucleusDialog d(nucleus);
  TypeInto(d.dialog, kMassEdit, "0");
  EXPECT_EQ(TextOf(d.dialog, kMassEdit), "1");
  EXPECT_EQ(TextOf(d.dialog, kStateText), "Doesn't exist!");
}

TEST_F(ChooseNucleusTest, InvalidNucleusIsRefusedOnOk) {
  Celement nucleus(6, 6, 6, true);
  NucleusDialog d(nucleus);
  // Five nucleons can't hold six protons, so this fails the limits and gives the general message.
  TypeInto(d.dialog, kMassEdit, "5");
  ASSERT_EQ(TextOf(d.dialog, kStateText), "ERROR!!");
  ClickControl(d.dialog, kIdOk);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Error!");
  EXPECT_EQ(Messages()[0].caption, "Check cells!");
  // The mass is made good again first, so the second refusal can only come from the element
  // symbol, which the message then names.
  TypeInto(d.dialog, kMassEdit, "12");
  TypeInto(d.dialog, kElementEdit, "Qq");
  ClickControl(d.dialog, kIdOk);
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1].text, "Unknown element \"Qq\"");
  EXPECT_TRUE(d.dialog.isVisible());
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(nucleus.GetA(), 12);
  // A wrongly posted refresh would still be waiting in the queue; handling events first makes the
  // empty list meaningful.
  QApplication::processEvents();
  EXPECT_TRUE(mainWindow_.commands.empty());
}

// Each step button at its bound changes nothing; inside it steps and makes Q = Z.
TEST_F(ChooseNucleusTest, StepButtonsStopAtTheBounds) {
  // The limits are 1 to 200 for Z and 0 to 500 for N. The first four rows start on a limit and
  // stay there, and the last four move by one. A Z step keeps N, so 6,6 becomes 7,6 with A = 13,
  // whereas typing Z keeps A.
  struct Case {
    int Z, N, button, wantZ, wantN;
  } cases[] = {
      {1, 0, kZMinusButton, 1, 0},     {200, 300, kZPlusButton, 200, 300}, {6, 0, kNMinusButton, 6, 0},
      {6, 500, kNPlusButton, 6, 500},  {6, 6, kZPlusButton, 7, 6},         {6, 6, kZMinusButton, 5, 6},
      {6, 6, kNPlusButton, 6, 7},      {6, 6, kNMinusButton, 6, 5},
  };
  for (const Case& c : cases) {
    Celement nucleus(c.Z, c.N, c.Z, true);
    NucleusDialog d(nucleus);
    ClickControl(d.dialog, c.button);
    EXPECT_EQ(d.dialog.EditedNucleus().GetZ(), c.wantZ) << c.Z << "," << c.N << " button " << c.button;
    EXPECT_EQ(d.dialog.EditedNucleus().GetN(), c.wantN) << c.Z << "," << c.N << " button " << c.button;
    EXPECT_EQ(d.dialog.EditedNucleus().GetQ(), c.wantZ);
    // The fields must follow the buttons, as the step changes the nucleus and not the text
    // directly.
    EXPECT_EQ(TextOf(d.dialog, kMassEdit), std::to_string(c.wantZ + c.wantN));
    EXPECT_EQ(TextOf(d.dialog, kProtonEdit), std::to_string(c.wantZ));
    EXPECT_NE(TextOf(d.dialog, kStateText), "ERROR!!");
  }
}

TEST_F(ChooseNucleusTest, OkStoresThePickAndPostsTheRefreshesInOrder) {
  Celement nucleus(6, 6, 6, true);
  NucleusDialog d(nucleus);
  TypeInto(d.dialog, kMassEdit, "14");
  ClickControl(d.dialog, kIdOk);
  EXPECT_FALSE(d.dialog.isVisible());
  EXPECT_EQ(d.dialog.result(), kIdOk);
  EXPECT_EQ(d.result, 1);
  EXPECT_TRUE(nucleus.Is(14, 6));
  EXPECT_TRUE(selected_.Is(14, 6));
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(mainWindow_.commands.empty());  // posted, not sent
  // Delivers the posted commands, which now appear in the order they were posted.
  QApplication::processEvents();
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmRefreshSetupAndMenus, kCmRefreshIsoTable}));
}

TEST_F(ChooseNucleusTest, NucleusOutsideTheChartIsAcceptedAfterANote) {
  Celement nucleus(6, 6, 6, true);
  NucleusDialog d(nucleus);
  // The limit of 500 on N holds for the step button only. A typed A of 600 is under 700, so it
  // passes the checks and merely brings a note.
  TypeInto(d.dialog, kMassEdit, "600");  // N = 594 > 500
  EXPECT_EQ(TextOf(d.dialog, kStateText), "Doesn't exist!");
  ClickControl(d.dialog, kIdOk);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "This isotope doesn't exist!");
  EXPECT_EQ(Messages()[0].caption, "ZEFA++ attention");
  EXPECT_EQ(d.dialog.result(), kIdOk);
  EXPECT_EQ(nucleus.GetN(), 594);
}

TEST_F(ChooseNucleusTest, CancelChangesNothing) {
  Celement nucleus(6, 6, 6, true);
  // A third nucleus, 58Ni, is placed in the selection, so that writing either the old or the
  // edited carbon there would be caught.
  selected_.SetZNQ(28, 30, 28);
  NucleusDialog d(nucleus);
  TypeInto(d.dialog, kMassEdit, "14");
  ClickControl(d.dialog, kIdCancel);
  EXPECT_EQ(d.dialog.result(), kIdCancel);
  EXPECT_EQ(d.result, 0);
  EXPECT_TRUE(nucleus.Is(12, 6));
  EXPECT_TRUE(selected_.Is(58, 28));
}

TEST_F(ChooseNucleusTest, ClosingTableButtonCancelsWithFlagTwo) {
  Celement nucleus(6, 6, 6, true);
  NucleusDialog d(nucleus, 0);
  EXPECT_NE(FindById(d.dialog, kTableCloseButton), nullptr);
  EXPECT_EQ(FindById(d.dialog, kTableButton), nullptr);
  ClickControl(d.dialog, kTableCloseButton);
  EXPECT_EQ(d.dialog.result(), kIdCancel);
  // The 2 lets the caller tell this exit from a plain Cancel, which leaves 0, although the
  // dialog's own result is the same for both.
  EXPECT_EQ(d.result, 2);
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(ChooseNucleusTest, ModeAboveNineHidesTheTableButton) {
  Celement nucleus(6, 6, 6, true);
  // Mode 10 still creates the button but keeps it hidden, so the lookup finds a control.
  NucleusDialog d(nucleus, 10);
  EXPECT_FALSE(FindById(d.dialog, kTableCloseButton)->isVisible());
  d.dialog.ShowNucleusControls(false);
  EXPECT_FALSE(FindById(d.dialog, kMassEdit)->isVisible());
  EXPECT_FALSE(FindById(d.dialog, 543)->isVisible());
  d.dialog.ShowNucleusControls(true);
  EXPECT_TRUE(FindById(d.dialog, kMassEdit)->isVisible());
  // Showing the nucleus controls again must not bring back the button that the mode has hidden.
  EXPECT_FALSE(FindById(d.dialog, kTableCloseButton)->isVisible());
}

// The in-place button hides the dialog, lets the main window pick and shows the
// pick; the modal run goes on throughout.
TEST_F(ChooseNucleusTest, InPlacePickTakesTheChartsChoiceWithinTheModalRun) {
  Celement nucleus(6, 6, 6, true);
  int result = -1;
  TCNSDlg dialog(nullptr, nucleus, nullptr, 1, &result, false, kChooseNucleusDialog);
  bool hiddenDuringPick = false;
  // Stands for the user's pick; the main window runs it when it receives the chart command.
  mainWindow_.pick = [&] {
    hiddenDuringPick = !dialog.isVisible();
    EXPECT_TRUE(selected_.Is(12, 6));  // the chart starts from the edited nucleus
    selected_.SetZNQ(28, 30, 28);
  };
  // Queued before Execute, which blocks: the timer fires once the modal loop is running. If hiding
  // the dialog ended that loop, Execute would return before OK and the check on its value would
  // fail.
  QTimer::singleShot(0, [&] {
    ClickControl(dialog, kTableButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(TextOf(dialog, kMassEdit), "58");
    EXPECT_EQ(TextOf(dialog, kElementEdit), "Ni");
    EXPECT_EQ(TextOf(dialog, kStateText), "Stable");
    ClickControl(dialog, kIdOk);
  });
  EXPECT_EQ(dialog.Execute(), kIdOk);
  EXPECT_TRUE(hiddenDuringPick);
  // Only the chart command has arrived, as it is sent directly; the refreshes from OK are still
  // queued.
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmChooseNucleusOnChart});
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(nucleus.Is(58, 28));
}

// A right click on the chart leaves gSelectedNucleus, and so the nucleus, as it was.
TEST_F(ChooseNucleusTest, CancelledPickKeepsTheNucleus) {
  Celement nucleus(92, 146, 92, true);
  // No pick function is set, so the chart command returns with the selection unchanged, as after a
  // cancelled pick.
  NucleusDialog d(nucleus, 1);
  ClickControl(d.dialog, kTableButton);
  EXPECT_TRUE(d.dialog.EditedNucleus().Is(238, 92));
  EXPECT_EQ(TextOf(d.dialog, kStateText), "Alpha decay");
}

// The ion dialog.
struct IonDialog {
  IonDialog(Celement& nucleus, int mode = 1)
      : dialog(nullptr, nucleus, nullptr, mode, &result, false) {
    dialog.show();
  }
  // Comes before the dialog for the same reason as in NucleusDialog: the constructor writes
  // through its address.
  int result = -1;
  TCN1Dlg dialog;
};

TEST_F(ChooseNucleusTest, IonChargeStateIsCutToZ) {
  Celement ion(28, 30, 20, true);
  IonDialog d(ion);
  EXPECT_EQ(TextOf(d.dialog, kChargeEdit), "20");
  // A charge above Z is cut and the field rewritten, 35 to 28. A charge of 0 is treated
  // differently: it is not raised to 1 but makes the ion invalid.
  TypeInto(d.dialog, kChargeEdit, "35");
  EXPECT_EQ(TextOf(d.dialog, kChargeEdit), "28");
  EXPECT_EQ(d.dialog.EditedNucleus().GetQ(), 28);
  EXPECT_EQ(TextOf(d.dialog, kStateText), "Stable");
  TypeInto(d.dialog, kChargeEdit, "0");
  EXPECT_EQ(TextOf(d.dialog, kStateText), "ERROR!!");
  TypeInto(d.dialog, kChargeEdit, "26");
  ClickControl(d.dialog, kIdOk);
  EXPECT_EQ(ion.GetQ(), 26);
}

// The edits keep what is typed and take whole numbers in any notation; the nucleus's own
// bounds and the rewrite of A <= 0 stay; a text that is no whole number is refused by name on OK.
TEST_F(ChooseNucleusTest, TypedTextIsKeptAndTakenAsAWholeNumber) {
  // Each row starts from fully stripped 12C and edits one field. Whole numbers count by value, so
  // 1.4e1 is 14 and 5.0 is 5. A text refused later may still have moved the nucleus: 12.5 leaves A
  // at 12, and 1e acts like a mass of 1, which is below Z and so leaves A at 6.
  struct Case {
    int edit;
    const char* typed;
    const char* wantText;
    int wantZ, wantA, wantQ;
    bool valid;
    const char* refusal;  // null: OK closes
  } cases[] = {
      {kMassEdit, "1.4e1", "1.4e1", 6, 14, 6, true, nullptr},
      {kMassEdit, "-5", "1", 6, 6, 6, false, nullptr},  // A <= 0 becomes 1, below Z
      {kMassEdit, "12.5", "12.5", 6, 12, 6, false, "Mass number A must be a whole number from -2147483648 to 2147483647; \"12.5\" was typed."},
      {kMassEdit, "1e", "1e", 6, 6, 6, false, "Mass number A must be a whole number from -2147483648 to 2147483647; \"1e\" was typed."},
      {kProtonEdit, "7e0", "7e0", 7, 12, 7, true, nullptr},
      {kProtonEdit, "-", "-", 6, 12, 6, false, "Atomic number Z must be a whole number from -2147483648 to 2147483647; \"-\" was typed."},
      {kChargeEdit, "5.0", "5.0", 6, 12, 5, true, nullptr},
      {kChargeEdit, "-5", "-5", 6, 12, -5, false, nullptr},
      {kChargeEdit, "q", "q", 6, 12, 6, false, "Charge state q must be a whole number from -2147483648 to 2147483647; \"q\" was typed."},
  };
  for (const Case& c : cases) {
    Celement ion(6, 6, 6, true);
    IonDialog d(ion);
    // The message list keeps growing over the rows, so the refusal is checked against the count
    // before this one.
    const size_t before = Messages().size();
    TypeInto(d.dialog, c.edit, c.typed);
    EXPECT_EQ(TextOf(d.dialog, c.edit), c.wantText) << c.typed;
    EXPECT_EQ(d.dialog.EditedNucleus().GetZ(), c.wantZ) << c.typed;
    EXPECT_EQ(d.dialog.EditedNucleus().GetA(), c.wantA) << c.typed;
    EXPECT_EQ(d.dialog.EditedNucleus().GetQ(), c.wantQ) << c.typed;
    EXPECT_EQ(TextOf(d.dialog, kStateText) != "ERROR!!", c.valid) << c.typed;
    ClickControl(d.dialog, kIdOk);
    EXPECT_EQ(d.result, c.valid ? 1 : 0) << c.typed;
    // For rows without a refusal text only the result flag is checked. A charge of -5 is such a
    // row: it is a whole number, so no field is named, yet the ion is invalid and the flag stays
    // 0.
    if (c.refusal == nullptr) continue;
    ASSERT_EQ(Messages().size(), before + 1) << c.typed;
    EXPECT_EQ(Messages().back().text, c.refusal);
  }
}

// The ion starts with 8 electrons, Z = 28 and charge 20. A typed A leaves the charge alone, while
// a new Z resets it to Z. The step buttons reset it every time, so even a step in N gives 28.
TEST_F(ChooseNucleusTest, IonIsFullyStrippedWhenZChangesButNotWhenAChanges) {
  struct Case {
    const char* what;
    std::function<void(TCN1Dlg&)> act;
    int wantQ;
  } cases[] = {
      {"A", [](TCN1Dlg& d) { TypeInto(d, kMassEdit, "60"); }, 20},
      {"Z", [](TCN1Dlg& d) { TypeInto(d, kProtonEdit, "27"); }, 27},
      {"element", [](TCN1Dlg& d) { TypeInto(d, kElementEdit, "Co"); }, 27},
      {"Z step", [](TCN1Dlg& d) { ClickControl(d, kZMinusButton); }, 27},
      {"N step", [](TCN1Dlg& d) { ClickControl(d, kNPlusButton); }, 28},
  };
  for (const Case& c : cases) {
    Celement ion(28, 30, 20, true);
    IonDialog d(ion);
    c.act(d.dialog);
    EXPECT_EQ(d.dialog.EditedNucleus().GetQ(), c.wantQ) << c.what;
    EXPECT_EQ(TextOf(d.dialog, kChargeEdit), std::to_string(c.wantQ)) << c.what;
    EXPECT_NE(TextOf(d.dialog, kStateText), "ERROR!!") << c.what;
  }
}

TEST_F(ChooseNucleusTest, IonPickOnTheChartIsFullyStripped) {
  Celement ion(6, 6, 4, true);
  // The pick carries a charge of 80, which must be ignored: the dialog takes the nucleus and sets
  // the charge to its Z of 92.
  mainWindow_.pick = [&] { selected_.SetZNQ(92, 146, 80); };
  IonDialog d(ion, 1);
  ClickControl(d.dialog, kTableButton);
  EXPECT_TRUE(d.dialog.EditedNucleus().Is(238, 92));
  EXPECT_EQ(TextOf(d.dialog, kChargeEdit), "92");
}

}  // namespace
}  // namespace zefa::ui
