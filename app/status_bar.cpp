/*
 * Builds the frame's status bar from Qt labels and lays a small check box over one of them. The
 * labels are permanent widgets, so temporary messages do not cover them. The check box is in no
 * layout: an event filter on its label moves it whenever the label moves or changes size.
 */
#include "app/status_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>

namespace zefa {

namespace {

// The gadgets' widths in average characters, in gadget order.
constexpr std::array<int, StatusBar::kGadgetCount> kGadgetWidths = {10, 11, 15, 22};

constexpr int kRightMargin = 4;
constexpr int kCheckBoxId = 26233;
constexpr int kCheckBoxSize = 14;
constexpr int kCheckBoxLeft = 3;
// The charge-state gadget's text starts right of the check box.
constexpr int kCheckBoxRoom = kCheckBoxLeft + kCheckBoxSize + 4;

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  setContentsMargins(0, 0, kRightMargin, 0);
  const int charWidth = fontMetrics().averageCharWidth();
  for (int i = 0; i < kGadgetCount; ++i) {
    auto* gadget = new QLabel(this);
    gadget->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    gadget->setAlignment(Qt::AlignCenter);
    gadget->setMinimumWidth(kGadgetWidths[i] * charWidth);
    gadgets_[i] = gadget;
    addPermanentWidget(gadget);
  }
  gadgets_[kChargeStates]->setContentsMargins(kCheckBoxRoom, 0, 0, 0);
  gadgets_[kChargeStates]->installEventFilter(this);
  // Replaces the width set in the loop, adding the check box room of 3 + 14 + 4 = 21 pixels. At 7
  // pixels a character, 15 characters give 105 + 21 = 126.
  gadgets_[kChargeStates]->setMinimumWidth(kGadgetWidths[kChargeStates] * charWidth + kCheckBoxRoom);

  checkBox_ = new QCheckBox(this);
  checkBox_->setProperty("id", kCheckBoxId);
  checkBox_->setFixedSize(kCheckBoxSize, kCheckBoxSize);
  checkBox_->setToolTip("Charge states");
  checkBox_->setStyleSheet("QCheckBox { background-color: rgb(255, 255, 192); }");
  // QCheckBox::clicked is not emitted by setChecked, so code can update the box without setting
  // off checkBoxClicked.
  connect(checkBox_, &QCheckBox::clicked, this, &StatusBar::checkBoxClicked);
}

void StatusBar::SetStatusText(const std::string& text) {
  clearMessage();
  showMessage(text.empty() ? QString(" ") : QString::fromStdString(text));
  // Paints now instead of waiting for the event loop, so progress text shows even during a long
  // calculation.
  repaint();
}

void StatusBar::SetGadgetText(Gadget gadget, const std::string& text) {
  gadgets_[gadget]->setText(QString::fromStdString(text));
}

QString StatusBar::GadgetText(Gadget gadget) const { return gadgets_[gadget]->text(); }

QRect StatusBar::GadgetRect(Gadget gadget) const { return gadgets_[gadget]->geometry(); }

void StatusBar::PlaceCheckBox() {
  const QRect gadget = GadgetRect(kChargeStates);
  // QRect::bottom() is top + height - 1, hence the + 1. Top 2 and height 20 give (2 + 21 + 1) / 2
  // + 1 = 13, and the box starts at 13 - 7 = 6.
  const int centre = (gadget.top() + gadget.bottom() + 1) / 2 + 1;
  checkBox_->move(gadget.left() + kCheckBoxLeft, centre - kCheckBoxSize / 2);
  checkBox_->raise();
  checkBox_->update();
}

// Only watches: the event still goes on to the base class, so the label handles its own moves and
// resizes.
bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gadgets_[kChargeStates] && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
    PlaceCheckBox();
  return QStatusBar::eventFilter(watched, event);
}

}  // namespace zefa
