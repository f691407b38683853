/*
 * Drives the dipole dialog through its controls and checks what its shared part does to the block,
 * to the options and to the main window. Typed values act at once, before OK, so the tests look
 * both at the state while the dialog is open and at what Cancel puts back. Input that cannot be
 * taken shows as an error mark, a message from the scripted user, or a dialog that stays open
 * after OK. The blocks, thicknesses and calibration files are set up before each dialog is
 * constructed.
 */
#include "editors/blocks/block_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/command_ids.h"
#include "editors/blocks/dipole_dialog.h"
#include "editors/blocks/tests/block_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing::kExampleCalibration;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

class BlockDialogBaseTest : public BlockDialogTest {
 protected:
  // Radius, field and length get fixed values, so the tests can state their results as plain
  // numbers: a first tuned value of 2 stepped up by 10 % is 2.2.
  BLOCK_D* Dipole(const char* label = "D1") {
    BLOCK_D* dipole = AddDipole(label);
    dipole->SetRadius(2);
    dipole->SetField(2);
    dipole->SetLength(5);
    return dipole;
  }
  // isVisibleTo tells whether the mark would show with the dialog, so the answer does not depend
  // on the dialog's own visibility.
  static bool ErrorMarkShown(QWidget& dialog) { return FindById(dialog, kErrorMark)->isVisibleTo(&dialog); }
};

// Each step is a percentage of the value as it stands, so up and down do not cancel: 2 * 1.1 =
// 2.2, then 2.2 * 0.9 = 1.98 and not 2.
TEST_F(BlockDialogBaseTest, StepsUseTheTweakPercent) {
  TBrhoDlg dialog(nullptr, *Dipole());
  dialog.show();
  TypeInto(dialog, kTweakCell, "10");
  ClickControl(dialog, kStepButtonFirst);
  EXPECT_DOUBLE_EQ(std::stod(CellText(dialog, kTunedValueFirst)), 2.2);
  ClickControl(dialog, kStepButtonFirst + 1);
  EXPECT_DOUBLE_EQ(std::stod(CellText(dialog, kTunedValueFirst)), 1.98);
  EXPECT_DOUBLE_EQ(gTweakPercent, 10);
}

TEST_F(BlockDialogBaseTest, TweakOutsideTheOpenRangeIsRefused) {
  TBrhoDlg dialog(nullptr, *Dipole());
  dialog.show();
  // Both ends of the range are excluded, so the two limits themselves are the values to refuse.
  for (const char* tweak : {"0", "50"}) {
    TypeInto(dialog, kTweakCell, tweak);
    EXPECT_TRUE(ErrorMarkShown(dialog)) << tweak;
    // The mark alone does not stop the user; OK must be refused as well, with a message that
    // quotes the typed text.
    ClickControl(dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible()) << tweak;
    EXPECT_EQ(Messages().back().text,
              "Tweak must be a number above 0 and below 50 %; \"" + std::string(tweak) + "\" was typed.");
  }
  EXPECT_DOUBLE_EQ(gTweakPercent, 5);  // the "5" typed on the way to "50"
  TypeInto(dialog, kTweakCell, "0.5");
  EXPECT_FALSE(ErrorMarkShown(dialog));
  EXPECT_DOUBLE_EQ(gTweakPercent, 0.5);
}

// A tweak below the cell's three decimals, typed in another block's dialog, is shown whole:
// the next dialog takes its OK.
TEST_F(BlockDialogBaseTest, SmallTweakIsShownWhole) {
  gTweakPercent = 0.0004;
  TBrhoDlg dialog(nullptr, *Dipole());
  dialog.show();
  // Rounded to three decimals the cell would read 0, which lies outside the open range, and the OK
  // below would be refused over a value nobody typed here.
  EXPECT_EQ(std::stod(CellText(dialog, kTweakCell)), 0.0004);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
}

// A charge change beyond the setting nucleus is not taken: it keeps the last one taken.
TEST_F(BlockDialogBaseTest, ChargeChangeBeyondTheSettingNucleusIsNotTaken) {
  gOptions->ChargeStateMode = 1;
  BLOCK_D* dipole = Dipole();
  TBrhoDlg dialog(nullptr, *dipole);
  dialog.show();
  const struct {
    const char* typed;
    int stored;
  } cases[] = {{"31", 3}, {"-2", 3}, {"5", 5}};  // Z = 28; the "3" typed on the way to "31"
  // The cases share one dialog and build on each other: "31" leaves the 3 taken on the way, "-2"
  // changes nothing, and "5" replaces the 3.
  for (const auto& c : cases) {
    TypeInto(dialog, kChargeChangeCell, c.typed);
    EXPECT_EQ(dipole->ChargeChange(), c.stored) << c.typed;
    // The option's first entry must follow the block's charge change at every keystroke, and
    // Cancel has to put both back.
    EXPECT_EQ(gOptions->ChargeStateElectrons.at(0), c.stored) << c.typed;
  }
  EXPECT_EQ(CellText(dialog, kChargeChangeCell), "5");
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(dipole->ChargeChange(), 0);
  EXPECT_EQ(gOptions->ChargeStateElectrons.at(0), 0);
}

TEST_F(BlockDialogBaseTest, SectionElementModeTellsEveryChangeAndCancelRestoresIt) {
  BLOCK_D* dipole = Dipole();
  TBrhoDlg dialog(nullptr, *dipole);
  dialog.show();
  const std::size_t before = Messages().size();
  ClickControl(dialog, kSectionRadio);  // already set: no box
  ClickControl(dialog, kElementRadio);
  ClickControl(dialog, kSectionRadio);
  ClickControl(dialog, kElementRadio);
  // Four clicks give three messages, as the first one changes nothing. The count is asserted
  // because the lines below index into the list.
  ASSERT_EQ(Messages().size(), before + 3);
  EXPECT_EQ(Messages()[before].caption, "\"E\"-block mode selected!");
  EXPECT_EQ(Messages()[before + 1].caption, "\"S\"-block mode selected!");
  EXPECT_EQ(dipole->GetSEMethod(), kElementMethod);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(dipole->GetSEMethod(), kSectionMethod);
}

// Previous names the upstream field element, else the stripper when it has a
// thickness, else the target; the last field element has no Next.
TEST_F(BlockDialogBaseTest, NeighbourButtonsNameTheNeighbours) {
  // The drift between the two dipoles shows that neighbours are looked up among the field
  // elements: D1's Next is D2 and not the drift.
  BLOCK_D* first = Dipole("D1");
  Add(kDriftBlock);
  BLOCK_D* last = Dipole("D2");
  const struct {
    BLOCK_D* dipole;
    double stripperThickness;
    const char* previous;
    const char* next;
  } cases[] = {{first, 10, "Stripper", "D2"}, {first, 0, "Target", "D2"}, {last, 10, "D1", nullptr}};
  for (const auto& c : cases) {
    // The thickness is set before the dialog is built, and each case gets a new dialog, so that
    // the button names come from this case's line.
    gStripperBlock->Material().SetThickness(c.stripperThickness, kMgPerCm2);
    TBrhoDlg dialog(nullptr, *c.dipole);
    dialog.show();
    auto* previous = FindControl<QPushButton>(dialog, kPreviousButton);
    auto* next = FindControl<QPushButton>(dialog, kNextButton);
    EXPECT_EQ(previous->text().toStdString(), c.previous);
    // Without a downstream neighbour the button keeps its plain "Next" and is disabled, instead of
    // naming a block.
    EXPECT_EQ(next->text().toStdString(), c.next != nullptr ? c.next : "Next");
    EXPECT_EQ(next->isEnabled(), c.next != nullptr);
  }
}

TEST_F(BlockDialogBaseTest, OkSendsTheResetThenPostsTheSetupRefresh) {
  BLOCK_D* dipole = Dipole();
  TBrhoDlg dialog(nullptr, *dipole);
  dialog.show();
  ClickControl(dialog, kTunedSelectorFirst + 1);
  std::vector<int> atReset;
  mainWindow_.onCommand = [&](int id) {
    // Copies the command list at the moment the reset arrives, which proves that nothing was sent
    // ahead of it.
    if (id == kCmResetCalculation) atReset = mainWindow_.commands;
  };
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(atReset, std::vector<int>{kCmResetCalculation});
  // The refresh is posted and not sent, so it is still missing right after the click and arrives
  // only once the event loop has run.
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmResetCalculation});
  QApplication::processEvents();
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmResetCalculation, kCmRefreshSetupPanel}));
  EXPECT_EQ(dipole->TunedParameter(), 1);
}

// "short.cal" announces five rows but holds four, and "absent.cal" is never written. Both must
// give one message captioned with the path and hide rows 2 and 3, while the usable files load
// silently and show the rows their columns allow.
TEST_F(BlockDialogBaseTest, CalibrationFilesThatCannotBeUsedAreTold) {
  BLOCK_D* dipole = Dipole();
  const auto rowShown = [](QWidget& dialog, int row) {
    return FindById(dialog, kTunedValueFirst + row)->isVisibleTo(&dialog);
  };
  const struct {
    const char* name;
    std::vector<std::string> lines;  // empty: no file
    const char* text;
    bool row2;
    bool row3;
  } cases[] = {
      {"short.cal", {"3 5", "0 0 0", "100 0.251 0.250", "200 0.502 0.500", "300 0.749 0.750"}, "Bad format!\n",
       false, false},
      {"absent.cal", {}, "Calibration file is absent!", false, false},
      {"two.cal", {"2 3", "0 0", "100 0.25", "200 0.5"}, nullptr, false, true},
      {"three.cal", kExampleCalibration, nullptr, true, true},
  };
  for (const auto& c : cases) {
    const std::string path = c.lines.empty() ? ScratchPath(c.name) : WriteFile(c.name, c.lines);
    dipole->SetCalibrationFile(path.c_str());
    const std::size_t before = Messages().size();
    TBrhoDlg dialog(nullptr, *dipole);
    dialog.show();
    if (c.text != nullptr) {
      ASSERT_EQ(Messages().size(), before + 1) << c.name;
      // rfind with position 0 can match only at the start, so this checks the beginning of the
      // message and leaves the rest of its text free.
      EXPECT_EQ(Messages().back().text.rfind(c.text, 0), 0u) << Messages().back().text;  // the start
      EXPECT_EQ(Messages().back().caption, path);
    } else {
      EXPECT_EQ(Messages().size(), before) << c.name;
    }
    EXPECT_EQ(rowShown(dialog, 2), c.row2) << c.name;
    EXPECT_EQ(rowShown(dialog, 3), c.row3) << c.name;
    // Row 3 must move up into the place of the hidden row 2. With rows 30 pixels apart, an unmoved
    // row 3 would be 60 below row 1, which is not less than 2 * 30, while a moved one is about 30
    // below.
    if (c.row3 && !c.row2) {  // the current stands where the field set would
      EXPECT_LT(FindById(dialog, kTunedValueFirst + 3)->y() - FindById(dialog, kTunedValueFirst + 1)->y(),
                2 * (FindById(dialog, kTunedValueFirst + 1)->y() - FindById(dialog, kTunedValueFirst)->y()))
          << c.name;
    }
  }
}

}  // namespace
}  // namespace zefa::ui
