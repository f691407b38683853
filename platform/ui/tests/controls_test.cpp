/*
 * Checks the helper functions that treat different Qt widgets alike by text, list, selection or
 * checked state, and the button that draws a glyph for its state. Controls carry a numeric "id"
 * property, which the warnings use to name a control that cannot do what was asked. The fixture
 * supplies a window with a layout, and AddControl puts each control into it.
 */
#include "platform/ui/controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/glyph_button.h"
#include "platform/ui/tests/dialog_fixture.h"

namespace zefa::ui {
namespace {

// Creates a control owned by the parent and gives it its id. The parent must already have a
// layout, since the control is added to it without a check.
template <class T>
T* AddControl(QWidget& parent, int id) {
  auto* control = new T(&parent);
  control->setProperty("id", id);
  parent.layout()->addWidget(control);
  return control;
}

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() { new QVBoxLayout(&window_); }
  QWidget window_;
};

TEST_F(ControlsTest, TextOfEveryKindThatHoldsText) {
  QWidget* controls[] = {AddControl<QLineEdit>(window_, 530), AddControl<QLabel>(window_, 536),
                         AddControl<QCheckBox>(window_, 5691), AddControl<GlyphButton>(window_, 9665)};
  for (QWidget* control : controls) {
    // The line break and the blank after it must come back unchanged from each kind, including the
    // single-line edit.
    SetControlText(control, "Table of\n Nuclides");
    EXPECT_EQ(ControlText(control), "Table of\n Nuclides") << control->metaObject()->className();
  }
  auto* combo = AddControl<QComboBox>(window_, 5692);
  FillList(combo, {"20+", "19+"});
  // A combo box has no text of its own here; its text is that of the selected entry, so index 1
  // reads "19+".
  SelectIndex(combo, 1);
  EXPECT_EQ(ControlText(combo), "19+");
}

TEST_F(ControlsTest, KindsWithoutTextOrLinesAreReported) {
  auto* slider = AddControl<QSlider>(window_, 8801);
  WarningLog warnings;
  SetControlText(slider, "12");
  EXPECT_EQ(ControlText(slider), "");
  FillList(slider, {"a"});
  EXPECT_EQ(SelectedIndex(slider), -1);
  SetChecked(slider, true);
  // Each of the five calls above leaves one warning, the reading ones included, and they return ""
  // and -1. The assertion stops the test before the list is indexed if one is absent.
  ASSERT_EQ(warnings.Messages().size(), 5);
  EXPECT_EQ(warnings.Messages()[0], "control 8801 (QSlider) cannot hold text");
  EXPECT_EQ(warnings.Messages()[4], "control 8801 (QSlider) cannot be checked");
}

// Qt ignores setChecked(false) on the checked button of an exclusive group, whether the group
// comes from a shared parent or from a QButtonGroup. SetChecked has to get past both kinds and
// still leave the exclusive settings on, which the checks after the calls confirm.
TEST_F(ControlsTest, RadioButtonsCanBeLeftAllUnchecked) {
  auto* first = AddControl<QRadioButton>(window_, 8215);
  auto* second = AddControl<QRadioButton>(window_, 8216);
  auto* grouped = AddControl<QRadioButton>(window_, 8217);
  auto* groupedOther = AddControl<QRadioButton>(window_, 8218);
  QButtonGroup group;
  group.addButton(grouped);
  group.addButton(groupedOther);

  SetChecked(first, true);
  SetChecked(second, true);
  EXPECT_FALSE(IsChecked(first));
  SetChecked(second, false);
  EXPECT_FALSE(IsChecked(second));
  SetChecked(grouped, true);
  SetChecked(grouped, false);
  EXPECT_FALSE(IsChecked(grouped));
  EXPECT_TRUE(first->autoExclusive());
  EXPECT_TRUE(group.exclusive());

  QTest::mouseClick(first, Qt::LeftButton);
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_FALSE(IsChecked(first));  // the user still gets one of the group
}

TEST_F(ControlsTest, ListBoxesAndComboBoxesAreFilledAndSelectedAlike) {
  QWidget* lists[] = {AddControl<QComboBox>(window_, 17400), AddControl<QListWidget>(window_, 5665)};
  for (QWidget* list : lists) {
    FillList(list, {"Mylar", "Kapton", "Havar"});
    // A second fill replaces the first, so the counts below are 2 and not 5.
    FillList(list, {"Air", "Water"});
    // A filled combo box selects its first entry by itself, while a list box starts with no
    // selection.
    EXPECT_EQ(SelectedIndex(list), list == lists[0] ? 0 : -1);
    SelectIndex(list, 1);
    EXPECT_EQ(SelectedIndex(list), 1);
  }
  EXPECT_EQ(qobject_cast<QComboBox*>(lists[0])->count(), 2);
  EXPECT_EQ(qobject_cast<QListWidget*>(lists[1])->count(), 2);
}

// QProgressBar has placeholders of its own, such as %v and %p, so a printf format must be
// translated before it is set. "%%" has to come out as a single percent sign.
TEST(GaugeTest, TextFollowsThePrintfFormatOfItsValue) {
  QProgressBar gauge;
  gauge.setValue(42);
  SetGaugeFormat(gauge, "%d%%");
  EXPECT_EQ(gauge.text(), "42%");
  SetGaugeFormat(gauge, "Step %d");
  EXPECT_EQ(gauge.text(), "Step 42");
}

// One colour fills the whole glyph, so a single pixel is enough to tell which glyph was chosen.
QPixmap Filled(Qt::GlobalColor colour) {
  QPixmap pixmap(8, 8);
  pixmap.fill(colour);
  return pixmap;
}

TEST(GlyphButtonTest, DrawsTheGlyphOfItsStateOrElseTheNormalOne) {
  QWidget window;
  auto* other = new QPushButton(&window);
  auto* button = new GlyphButton("Ok", &window);
  new QVBoxLayout(&window);
  window.layout()->addWidget(other);
  window.layout()->addWidget(button);
  window.show();
  // Qt gives a widget the focus only in the active window; without this the focus case would not
  // reach its state.
  QApplication::setActiveWindow(&window);

  const QPixmap normal = Filled(Qt::green);
  button->SetNormalGlyph(normal);
  struct Case {
    const char* name;
    std::function<void()> enter;
    GlyphButton::State state;
    Qt::GlobalColor colour;
  };
  const Case cases[] = {
      {"normal", [] {}, GlyphButton::State::kNormal, Qt::green},
      {"focus", [&] { button->setFocus(); }, GlyphButton::State::kFocus, Qt::blue},
      {"pressed", [&] { button->setDown(true); }, GlyphButton::State::kPressed, Qt::red},
      {"disabled", [&] { button->setEnabled(false); }, GlyphButton::State::kDisabled, Qt::gray},
  };
  // The pass with the normal glyph alone must come first, because the state glyphs are not removed
  // again.
  for (bool stateGlyphs : {false, true}) {
    if (stateGlyphs) {
      button->SetFocusGlyph(Filled(Qt::blue));
      button->SetPressedGlyph(Filled(Qt::red));
      button->SetDisabledGlyph(Filled(Qt::gray));
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (stateGlyphs ? " with state glyphs" : " normal glyph only"));
      // Undoes what the previous case did: the other button takes the focus, and the button is
      // released and enabled before the next state is entered.
      other->setFocus();
      button->setDown(false);
      button->setEnabled(true);
      c.enter();
      EXPECT_EQ(button->CurrentState(), c.state);
      const QColor expected = stateGlyphs ? QColor(c.colour) : QColor(Qt::green);
      EXPECT_EQ(button->CurrentGlyph().toImage().pixelColor(0, 0), expected);
    }
  }
}

TEST(GlyphButtonTest, DesignerPropertiesSetTheGlyphs) {
  GlyphButton button;
  button.setProperty("normalGlyph", Filled(Qt::green));
  // setProperty accepts an undeclared name and merely stores the value, so the getters are asked
  // whether the glyph really arrived.
  button.setProperty("disabledGlyph", Filled(Qt::gray));
  EXPECT_EQ(button.NormalGlyph().toImage().pixelColor(0, 0), QColor(Qt::green));
  EXPECT_EQ(button.DisabledGlyph().toImage().pixelColor(0, 0), QColor(Qt::gray));
  EXPECT_EQ(button.iconSize(), QSize(8, 8));
}

}  // namespace
}  // namespace zefa::ui
