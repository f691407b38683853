/*
 * Feeds typed keys and clicked buttons into one PocketCalculator and shows its display. Clicks
 * arrive in Command, typed keys in keyPressEvent, and both end in ProcessKey, which presses the
 * key and then refreshes the display. The angle unit is the exception: only Command sets it, since
 * KeyOfTyped lets neither R nor D through.
 */
#include "tools/dialogs/pocket_calculator_dialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cctype>

#include "platform/ui/colour.h"

namespace zefa::ui {

namespace {

constexpr int kFlashMs = 80;
constexpr Colour kCalculatorBackground = Rgb(0, 0, 255);
constexpr Colour kDisplayText = Rgb(255, 255, 192);

// The key of a typed character: the keyboard's own keys of the calculator.
char KeyOfTyped(const QKeyEvent& event) {
  // These keys are told by key code because their text is a control character, which the tests
  // below would turn down.
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kCalculatorEnter;
    case Qt::Key_Backspace:
      return kCalculatorBackspace;
    default:
      break;
  }
  const QString text = event.text();
  if (text.size() != 1) return 0;
  const char c = text.at(0).toLatin1();
  // The cast matters for Latin-1 letters above 127, which may be negative as char and are then not
  // valid for isdigit.
  if (std::isdigit(static_cast<unsigned char>(c))) return c;
  for (char key : {'.', '+', '-', '*', '/', '=', '%', '_', 'C', 'c'})
    if (c == key) return c;
  return 0;
}

}  // namespace

TCalc::TCalc(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  // The window takes every key itself: no button holds the focus or the default.
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    button->setFocusPolicy(Qt::NoFocus);
    if (auto* push = qobject_cast<QPushButton*>(button)) {
      push->setAutoDefault(false);
      push->setDefault(false);
    }
  }
  SetBackgroundColour(kCalculatorBackground);
  if (auto* display = Control<QLabel>(kCalculatorDisplay)) {
    // A label paints its Window colour only with this set; otherwise the black would not show.
    display->setAutoFillBackground(true);
    QPalette colours = display->palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, ToQColor(kDisplayText));
    display->setPalette(colours);
    QFont font = display->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    display->setFont(font);
  }
  for (int id : {kCalculatorRadians, kCalculatorDegrees}) {
    if (auto* radio = Control<QAbstractButton>(id)) {
      QPalette colours = radio->palette();
      colours.setColor(QPalette::WindowText, ToQColor(kDisplayText));
      radio->setPalette(colours);
    }
  }
}

void TCalc::SetupWindow() {
  // Only the radio buttons are set here, so they have to agree with the unit calculator_ starts
  // in.
  SetChecked(kCalculatorDegrees);
  SetChecked(kCalculatorRadians, false);
  UpdateDisplay();
}

bool TCalc::Command(int id) {
  // Ids 1 to 127 are key characters, so button 55 presses '7'; the three standard dialog ids are
  // left to the base class.
  if (id == kIdOk || id == kIdCancel || id == kIdHelp || id <= 0 || id > 127) return Dialog::Command(id);
  ProcessKey(static_cast<char>(id));
  // The unit changes after the conversion key of the same click.
  if (id == kCalculatorRadians || id == kCalculatorDegrees) calculator_.SetDegrees(IsChecked(kCalculatorDegrees));
  return true;
}

void TCalc::ProcessKey(char key) {
  calculator_.Press(key);
  UpdateDisplay();
}

void TCalc::UpdateDisplay() { SetText(kCalculatorDisplay, calculator_.Display()); }

void TCalc::FlashButton(int id) {
  auto* button = Control<QAbstractButton>(id);
  if (button == nullptr) return;
  button->setDown(true);
  // With the button as context, Qt drops the timer if the button is destroyed first. setDown
  // changes only the look and sends no click, so the key is not processed twice.
  QTimer::singleShot(kFlashMs, button, [button] { button->setDown(false); });
}

void TCalc::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CloseWindow(kIdCancel);
    return;
  }
  const char key = KeyOfTyped(*event);
  if (key == 0) {
    event->ignore();
    return;
  }
  // Button ids are upper case, so 'c' flashes button 'C', and Enter flashes '='; the calculator
  // still gets the key as typed.
  FlashButton(key == kCalculatorEnter ? '=' : std::toupper(static_cast<unsigned char>(key)));
  ProcessKey(key);
}

}  // namespace zefa::ui
