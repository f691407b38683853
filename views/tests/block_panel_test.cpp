/*
 * Checks the panel that shows one block of the beam line, and the list that stacks these panels.
 * The text tests put blocks into the fixture's line and call MakeBlockPanelTexts or
 * MakeBlockPanelRows on them directly. The widget tests build a TShowBlock over one block or a
 * TShowSetup2 over the whole line, then read heights, colours, block pointers and the commands
 * sent. Blocks are added before a list is constructed, because the list takes its panels from the
 * line at that moment. After a refresh command the tests let the event loop run before they look
 * at the panels again.
 */
#include "views/block_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>

#include "platform/ui/command_ids.h"
#include "beamline/axis_blocks.h"
#include "beamline/drift_block.h"
#include "beamline/compensating_dipole_block.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "beamline/fit_block.h"
#include "beamline/line_copy.h"
#include "foundation/background_work.h"
#include "platform/system/user_channel.h"
#include "platform/ui/fonts.h"
#include "platform/ui/measuring_dc.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "views/block_list_panel.h"
#include "views/dialog_registry.h"
#include "views/push_buttons.h"
#include "views/tests/panel_fixture.h"

namespace zefa {
namespace {

// The number under which the click test registers its own drift dialog; a click on a drift panel
// has to arrive at the handler under this same number.
constexpr int kDriftDialog = 18508;

// One row of the drift table: the settings given to the block, then the three lines expected on
// its panel. The length is used both to create the drift and as its effective length.
struct DriftCase {
  double length;
  int type;
  int showMode;
  double quadField;
  double sextField;
  const char* first;
  const char* value;
  const char* unit;
};

class BlockPanelTest : public testing_fixtures::PanelTest {
 protected:
  // The handler registered by the click test holds a reference to a local counter of that test. It
  // is replaced by nullptr here so that no later test can call it after the counter is gone.
  void TearDown() override {
    ui::RegisterBlockDialog(kDriftDialog, nullptr);
    PanelTest::TearDown();
  }
};

// The lines depend on several settings at once. A length of 0.5 reads as 50 cm but 2 as 2 m. With
// field display on, a quadrupole of 1.5 and a sextupole of 2.5 together give MULT with the
// quadrupole value, while the sextupole alone gives SEXT and 2.5. A standard drift of zero length
// becomes slits with empty second and third lines.
TEST_F(BlockPanelTest, DriftLinesFollowLengthTypeAndShowMode) {
  const DriftCase cases[] = {
      {0.5, kStandardDrift, 0, 0, 0, "standard", "50", " cm"},
      {2, kBeamlineDrift, 0, 0, 0, "beam-line", "2", "m"},
      {2, kStandardDrift, 2, 0, 0, "standard", "2", "m"},           // a standard drift shows no field
      {2, kMagneticMultipole, 3, 1.5, 0, "QUAD", "1.5", "kG"},      // no calibration file: the field
      {2, kMagneticMultipole, 2, 1.5, 2.5, "MULT", "1.5", "kG"},
      {2, kMagneticMultipole, 2, 0, 2.5, "SEXT", "2.5", "kG6"},
      {0, kStandardDrift, 2, 0, 0, "slits", "", ""},
  };
  for (const DriftCase& c : cases) {
    BLOCK_Drift* drift = AddDrift(c.length);
    drift->SetDriftType(c.type);
    drift->SetEffectiveLength(c.length);
    drift->SetQuadrupole(5, c.quadField);
    drift->SetSextupole(5, c.sextField);
    drift->SetShowLength(c.showMode);
    const BlockPanelTexts texts = MakeBlockPanelTexts(*drift);
    EXPECT_EQ(texts.first, c.first) << c.length << " " << c.type;
    EXPECT_EQ(texts.value, c.value) << c.first;
    EXPECT_EQ(texts.unit, c.unit) << c.first;
    // Deleting a block also takes it off the line, so the next case starts from the same line as
    // this one.
    delete drift;
  }
}

// Offsets that are zero take no line and the others move up: with only index 1 set, its text
// stands first. With all four set, the fourth (-5) is dropped. The values -1.25 and -3.75 are
// exact ties at one decimal and round to the even digit, giving -1.2 and -3.8.
TEST_F(BlockPanelTest, ShiftListsAtMostThreeOffsets) {
  auto* shift = static_cast<BLOCK_Shift*>(Add(kShiftBlock));
  EXPECT_EQ(MakeBlockPanelTexts(*shift).first, "   no shifts");
  EXPECT_EQ(MakeBlockPanelTexts(*shift).value, " ");
  shift->Offset()[1] = 0.5;
  BlockPanelTexts one = MakeBlockPanelTexts(*shift);
  EXPECT_EQ(one.first, "d T = +0.5 mrad");
  EXPECT_EQ(one.value, " ");
  for (int i = 0; i < 4; ++i) shift->Offset()[i] = -1.25 * (i + 1);
  const BlockPanelTexts all = MakeBlockPanelTexts(*shift);
  EXPECT_EQ(all.first, "d X = -1.2 mm");
  EXPECT_EQ(all.value, "d T = -2.5 mrad");
  EXPECT_EQ(all.unit, "d Y = -3.8 mm");
}

TEST_F(BlockPanelTest, FitConstraintNames) {
  auto* fit = static_cast<BLOCK_Fit*>(Add(kFitBlock));
  fit->constraint = 38;
  fit->operand = 2;
  fit->value = 1.5;
  BlockPanelTexts texts = MakeBlockPanelTexts(*fit);
  EXPECT_EQ(texts.first, "constraint");
  EXPECT_EQ(texts.value, "s Y");
  EXPECT_EQ(texts.unit, " < 1.5");
  // Only the constraint number changes here, operand and value stay, so the name in the second
  // line must follow that number alone.
  fit->constraint = 13;
  EXPECT_EQ(MakeBlockPanelTexts(*fit).value, "R 32");
}

TEST_F(BlockPanelTest, ValueRowsOfTheFieldAndRfBlocks) {
  auto* compensating = static_cast<BLOCK_D6*>(Add(kCompDipBlock));
  compensating->SetField(1.23456);
  compensating->SetAngle(12.5);
  auto* separator = static_cast<BLOCK_Kicker*>(Add(kRFseparBlock));
  separator->phaseShift = 45.3;
  auto* buncher = static_cast<BLOCK_Buncher*>(Add(kRFbuncherBlock));
  buncher->phaseShift = -90;
  // Joins label, value and unit with bars so that a whole row is compared, and printed on failure,
  // as one string. The rows are made anew at each call and so show the block's present settings.
  const auto labels = [](BLOCK& block) {
    std::vector<std::string> out;
    for (const BlockPanelRow& row : MakeBlockPanelRows(block)) out.push_back(row.label + "|" + row.value + "|" + row.unit);
    return out;
  };
  // Numbers are rounded and carry no trailing zeros: 1.23456 becomes 1.2346 while 12.5 stays as it
  // is.
  EXPECT_EQ(labels(*compensating), (std::vector<std::string>{"Br|1.2346|Tm", "Angle|12.5|deg"}));
  ASSERT_EQ(labels(*separator).size(), 2u);
  EXPECT_EQ(labels(*separator)[1], "Ph|45.3|deg");
  EXPECT_EQ(MakeBlockPanelRows(*separator)[0].unit, "kV");
  EXPECT_EQ(labels(*buncher)[1], "Ph|-90|deg");
  // A drift has no value rows; its panel lives on the three text lines instead.
  EXPECT_TRUE(MakeBlockPanelRows(*AddDrift(1)).empty());

  auto* gas = static_cast<BLOCK_GFS*>(Add(kGasFSBlock));
  // The gas separator keeps three rows in either state and only their content changes. Without gas
  // the middle row is a grey "no gas"; with gas it shows the pressure. The last row turns from Z-Q
  // to <Q> when mean charge tuning is switched on.
  gas->SetGasFilled(0);
  gas->SetChargeChange(3);
  std::vector<BlockPanelRow> rows = MakeBlockPanelRows(*gas);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].label, "no gas");
  EXPECT_TRUE(rows[1].greyLabel);
  EXPECT_EQ(rows[2].label + "|" + rows[2].value, "Z-Q|3");
  gas->SetGasFilled(1);
  gas->SetPressure(2.5);
  gas->SetMeanChargeTuning(true);
  rows = MakeBlockPanelRows(*gas);
  EXPECT_EQ(rows[1].label, gas->GetText(-1));
  EXPECT_EQ(rows[1].value + "|" + rows[1].unit, "2.5|Torr");
  EXPECT_EQ(rows[2].label, "<Q>");
}

// Zero thickness gives one space on each of the three lines, not an empty string as for the lower
// lines of a drift of zero length. A thickness of 250 brings back the value and its unit.
TEST_F(BlockPanelTest, MatterOfZeroThicknessShowsBlankLines) {
  gTargetBlock->Material().SetThickness(0, kMgPerCm2);
  const BlockPanelTexts texts = MakeBlockPanelTexts(*gTargetBlock);
  EXPECT_EQ(texts.first, " ");
  EXPECT_EQ(texts.value, " ");
  EXPECT_EQ(texts.unit, " ");
  gTargetBlock->Material().SetThickness(250, kMgPerCm2);
  EXPECT_EQ(MakeBlockPanelTexts(*gTargetBlock).unit, "mg/cm2");
  EXPECT_EQ(MakeBlockPanelTexts(*gTargetBlock).value, "   250");  // "%6g"
}

TEST_F(BlockPanelTest, PanelAfterCupIsGreyAndIgnoresClicks) {
  BLOCK* drift = AddDrift(1);
  int opened = 0;
  // Stands for the user's dialog: it alters the length, counts the call and answers OK. The comma
  // operator raises the counter first and then yields kIdOk as the result.
  ui::RegisterBlockDialog(kDriftDialog, [&opened](QWidget*, BLOCK& b) {
    static_cast<BLOCK_Drift&>(b).SetLength(2 + opened);  // a change
    return ++opened, kIdOk;
  });
  // The last argument marks the panel as inactive. Both mouse buttons are tried on it, and neither
  // may reach the dialog.
  TShowBlock inactive(nullptr, drift, true);
  inactive.resize(250, inactive.PanelHeight());
  EXPECT_EQ(inactive.StateColour(), ui::Rgb(180, 180, 180));
  EXPECT_FALSE(inactive.Button()->isEnabled());
  inactive.EvLButtonDown(0, {150, 10});
  inactive.EvRButtonDown(0, {150, 10});
  EXPECT_EQ(opened, 0);
  TShowBlock active(nullptr, drift, false);
  active.resize(250, active.PanelHeight());
  EXPECT_TRUE(active.Button()->isEnabled());
  active.EvLButtonDown(0, {150, 10});
  EXPECT_EQ(opened, 1);
  // The list covers both panels of this test, so it also shows that the inactive one sent nothing.
  // The accepted change on the active panel asks for a scheme refresh first and for cleared
  // calculations second.
  EXPECT_EQ(Commands(), (std::vector<int>{kCmRefreshScheme, kCmClearCalculations}));
}

// The height follows the number of slit pairs in use: one in X makes room below the button, a
// second in Y adds more. A left edge of -1 means that no slit indicator is placed. RebuildTexts
// comes after each switch, before the height is read again.
TEST_F(BlockPanelTest, SlitsInUseGrowThePanel) {
  BLOCK* drift = AddDrift(1);
  drift->X().slits.Disable();
  drift->Y().slits.Disable();
  TShowBlock panel(nullptr, drift, false);
  const int plain = panel.PanelHeight();
  EXPECT_EQ(panel.SlitIndicator().left, -1);
  drift->X().slits.Enable();
  panel.RebuildTexts(false);
  const int one = panel.PanelHeight();
  drift->Y().slits.Enable();
  panel.RebuildTexts(false);
  EXPECT_GT(one, 25);  // below the button
  EXPECT_GT(panel.PanelHeight(), one);
  EXPECT_NE(plain, one);
}

// With both slits off, nothing but the rows can claim the height, so the panel must be tall enough
// for them alone. The row count is taken from MakeBlockPanelRows, since it differs by kind: three
// for the gas separator, two for the compensating dipole.
TEST_F(BlockPanelTest, ThreeValueRowsFitWithoutSlits) {
  for (int kind : {kGasFSBlock, kWienBlock, kCompDipBlock}) {
    BLOCK* block = Add(kind);
    block->X().slits.Disable();
    block->Y().slits.Disable();
    TShowBlock panel(nullptr, block, false);
    const int rows = static_cast<int>(MakeBlockPanelRows(*block).size());
    ui::MeasuringDC dc;
    dc.SelectFont(ui::SharedFontSpec(ui::SharedFont::kSmallBold));
    EXPECT_GE(panel.PanelHeight(), rows * dc.GetTextMetrics().height) << block->GetLabel();
  }
}

// The label of every kind of block, wrapped beside the glyph where it is long
// ("RFbuncher 1"), lies whole on the button, and the panel's texts and slits
// start below the button.
TEST_F(BlockPanelTest, EveryLabelFitsItsButton) {
  // Relies on the block kinds being consecutive numbers from kWedgeBlock to kFitBlock, so a kind
  // inserted between them is tested without a change here.
  for (int kind = kWedgeBlock; kind <= kFitBlock; ++kind) {
    BLOCK* block = Add(kind);
    // The slit indicator needs a slit in use to have a place, and its top is compared with the
    // button below.
    block->X().slits.Enable();
    TShowBlock panel(nullptr, block, false);
    panel.resize(250, panel.PanelHeight());
    testing_support::Render(panel);
    const TMyGlyphButton& button = *panel.Button();
    const ui::Rect face = ui::FromQRect(button.rect());
    const ui::Rect text = button.LayoutFace().textRect;
    EXPECT_GE(text.top, face.top) << block->GetLabel();
    EXPECT_LE(text.bottom, face.bottom) << block->GetLabel();
    EXPECT_LE(text.right, face.right) << block->GetLabel();
    EXPECT_GT(panel.SlitIndicator().top, button.geometry().bottom()) << block->GetLabel();
    if (kind == kFaradayCupBlock) {  // too wide for one line: parted at the capital, not inside a syllable
      const QString lines = QString::fromStdString(block->GetLabel()).replace("FaradayCup", "Faraday\nCup");
      // The box of 1000 by 1000 and the zero flags rule out any wrapping, so the only break is the
      // newline put before Cup. The button's text must have exactly the size of these two lines.
      const QRect parted = button.fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), 0, lines);
      EXPECT_EQ(QSize(text.Width(), text.Height()), parted.size()) << block->GetLabel();
    }
  }
}

// The same fixture under its own suite name, for the tests that build the whole list.
class BlockListTest : public BlockPanelTest {};

// The target gets no panel although it has a thickness, so the first of the three panels is the
// dipole. The cup itself stays active; only the drift behind it is greyed.
TEST_F(BlockListTest, ListsTheBlocksAfterTheStripperAndGreysThoseAfterTheCup) {
  gTargetBlock->Material().SetThickness(100, kMgPerCm2);
  BLOCK* dipole = Add(kDipoleBlock);
  BLOCK* cup = Add(kFaradayCupBlock);
  BLOCK* drift = AddDrift(1);
  TShowSetup2 list(nullptr);
  ASSERT_EQ(list.Panels().size(), 3u);
  EXPECT_EQ(list.Panels()[0]->Block(), dipole);
  EXPECT_EQ(list.Panels()[1]->Block(), cup);
  EXPECT_EQ(list.Panels()[2]->Block(), drift);
  EXPECT_FALSE(list.Panels()[1]->IsInactive());
  EXPECT_TRUE(list.Panels()[2]->IsInactive());
  ASSERT_NE(list.Panels()[1]->CupBox(), nullptr);
}

// The cup's check box switches the cup under a hold, as a command does: the work of a running
// plot is settled before the switch and the plot judges it at its next slice.
TEST_F(BlockListTest, TheCupsCheckBoxSwitchesTheCupUnderAHold) {
  Add(kDipoleBlock);
  BLOCK* cup = Add(kFaradayCupBlock);
  TShowSetup2 list(nullptr);
  struct PlotWork : BackgroundWork {
    explicit PlotWork(const BLOCK& cup) : cup(cup) {}
    // Notes the state of the cup at the moment a hold starts. A single entry equal to the state
    // before the click proves that there was one hold and that it began before the switch.
    void HoldBegins() override { enabledAtHold.push_back(cup.IsEnabled()); }
    const BLOCK& cup;
    std::vector<bool> enabledAtHold;
  } work(*cup);
  const bool before = cup->IsEnabled();
  list.Panels()[1]->CupBox()->click();
  EXPECT_EQ(cup->IsEnabled(), !before);
  EXPECT_EQ(work.enabledAtHold, std::vector<bool>{before});
}

// The option is read when a list is built, so a new temporary list is made for each value. The
// checks are EXPECTs, which let the test run on to the line that restores the global option.
TEST_F(BlockListTest, FitShownOnlyWithTheOption) {
  Add(kFitBlock);
  const int saved = gOptions->ShowFit;
  gOptions->ShowFit = 0;
  EXPECT_TRUE(TShowSetup2(nullptr).Panels().empty());
  gOptions->ShowFit = 1;
  EXPECT_EQ(TShowSetup2(nullptr).Panels().size(), 1u);
  gOptions->ShowFit = saved;
}

TEST_F(BlockListTest, RefreshAfterARemovedBlockRebuilds) {
  AddDrift(1);
  BLOCK* removed = AddDrift(2);
  TShowSetup2 list(nullptr);
  ASSERT_EQ(list.Panels().size(), 2u);
  // The panel's address serves as its identity: the same pointer after a refresh means that the
  // panel was kept, another one that the list was rebuilt. It is compared only, never followed.
  // The disabled drift keeps a panel, hence still two after the rebuild.
  const TShowBlock* first = list.Panels()[0];
  list.Command(kCmRefreshSetupPanel);  // all linked: refreshed in place
  QApplication::processEvents();
  EXPECT_EQ(list.Panels()[0], first);
  removed->SetEnabled(false);  // unlinked: the list is built anew
  list.Command(kCmRefreshSetupPanel);
  QApplication::processEvents();
  ASSERT_EQ(list.Panels().size(), 2u);
  EXPECT_NE(list.Panels()[0], first);
}

// The blocks behind the stripper deleted and made anew, as reading the document again does,
// with no rebuild asked for: the panels never read a deleted block. They paint and refresh
// the block now at their place (of their kind and label), or nothing where the place is gone,
// and the list is built anew from the line.
TEST_F(BlockListTest, PanelsOfDeletedBlocksTakeTheLineAsItIsNow) {
  AddDrift(1);
  Add(kDipoleBlock);
  Add(kDipoleBlock);
  MarkLineRead("line.zpp");
  TShowSetup2 list(nullptr);
  list.resize(280, 200);
  list.show();
  QApplication::processEvents();
  ASSERT_EQ(list.Panels().size(), 3u);
  while (gLastBlock != gStripperBlock) delete gLastBlock;
  // The new drift is 2 long where the deleted one was 1, so the value line checked at the end can
  // only match if it was taken from the new block.
  BLOCK_Drift* drift = AddDrift(2);
  BLOCK* dipole = Add(kDipoleBlock);
  MarkLineRead("line.zpp");
  testing_support::Render(list);
  // Before the refresh the three old panels still exist and each looks up its place in the new
  // line. The old line had two dipoles and the new one has one, so the third panel finds nothing;
  // the refresh then drops it.
  EXPECT_EQ(list.Panels()[0]->Block(), drift);
  EXPECT_EQ(list.Panels()[1]->Block(), dipole);
  EXPECT_EQ(list.Panels()[2]->Block(), nullptr);  // no second dipole now
  list.Command(kCmRefreshSetupPanel);
  QApplication::processEvents();
  ASSERT_EQ(list.Panels().size(), 2u);
  EXPECT_EQ(list.Panels()[0]->Block(), drift);
  EXPECT_EQ(list.Panels()[0]->Texts().value, MakeBlockPanelTexts(*drift).value);
  EXPECT_EQ(list.Panels()[1]->Block(), dipole);
}

// Ten panels need more than 200 pixels, which makes the spare height negative and brings up the
// bar. The list is shown first because isVisible is false for a child of a hidden window. One line
// down moves the first panel from 0 to minus one scroll unit.
TEST_F(BlockListTest, OverflowShowsAScrollBarAndNarrowsThePanels) {
  for (int i = 0; i < 10; ++i) Add(kDipoleBlock);
  TShowSetup2 list(nullptr);
  list.resize(250, 200);
  list.show();
  QApplication::processEvents();
  ASSERT_EQ(list.Panels().size(), 10u);
  EXPECT_LT(list.SpareHeight(), 0);
  ASSERT_NE(list.ScrollBar(Qt::Vertical), nullptr);
  EXPECT_TRUE(list.ScrollBar(Qt::Vertical)->isVisible());
  const int bar = list.ScrollBar(Qt::Vertical)->width();
  EXPECT_EQ(list.Panels()[0]->width(), 250 - bar);
  list.EvVScroll(ui::ScrollCode::kLineDown, 0);
  EXPECT_EQ(list.Panels()[0]->y(), -kBlockListScrollUnit);
}

// Collects many panel forms in one picture: a multipole with slits, a filled gas separator, a
// shift without offsets and, behind the cup, a greyed drift of zero length.
TEST_F(BlockListTest, Renders) {
  gTargetBlock->Material().SetThickness(100, kMgPerCm2);
  Add(kDipoleBlock);
  BLOCK_Drift* quad = AddDrift(0.5);
  quad->SetDriftType(kMagneticMultipole);
  quad->SetEffectiveLength(0.5);
  quad->SetQuadrupole(5, 1.5);
  quad->X().slits.Enable();
  static_cast<BLOCK_GFS*>(Add(kGasFSBlock))->SetGasFilled(1);
  Add(kCompDipBlock);
  Add(kRFseparBlock);
  Add(kRFbuncherBlock);
  static_cast<BLOCK_Rotate*>(Add(kRotateBlock))->SetAngle(90);
  Add(kShiftBlock);
  Add(kFaradayCupBlock);
  AddDrift(0);
  TShowSetup2 list(nullptr);
  list.resize(280, 480);
  list.show();
  QApplication::processEvents();
  testing_support::SaveRenderings(list, "block_list");
}

}  // namespace
}  // namespace zefa
