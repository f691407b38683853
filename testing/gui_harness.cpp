/*
 * Lets tests drive widgets as a user would, with typed keys, mouse clicks and loss of focus, and
 * draw them into images. Controls are found by their numeric id below a root widget; the input
 * helpers silently do nothing when the id is not found, so a test notices only by the missing
 * effect.
 */
#include "testing/gui_harness.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "platform/ui/controls.h"
#include "testing/test_paths.h"

namespace zefa::testing_support {

QWidget* FindById(QWidget& root, int id) { return ui::FindControlById(root, id); }

void TypeInto(QWidget& root, int id, const QString& text) {
  QWidget* widget = FindById(root, id);
  if (widget == nullptr) return;
  auto* edit = qobject_cast<QLineEdit*>(widget);
  // Selecting everything makes the first key replace the old text; other widgets just receive the
  // keys.
  if (edit != nullptr) edit->selectAll();
  if (edit != nullptr && text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);  // the user empties the field
  QTest::keyClicks(widget, text);
}

void LeaveField(QWidget& root, int id) {
  QWidget* widget = FindById(root, id);
  if (widget == nullptr) return;
  // Sent straight to the widget, so its leave handling runs before this returns, even if the
  // widget never had the real focus.
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(widget, &leave);
}

namespace {

// Where a user clicks a control: check and radio boxes take clicks only on
// their box and text, which a wide box leaves off its middle.
QPoint ClickPoint(QWidget& widget) {
  QStyle::SubElement element;
  if (qobject_cast<QRadioButton*>(&widget))
    element = QStyle::SE_RadioButtonIndicator;
  else if (qobject_cast<QCheckBox*>(&widget))
    element = QStyle::SE_CheckBoxIndicator;
  else
    return widget.rect().center();
  QStyleOptionButton option;
  // Fills in the widget's rectangle and state, from which the style works out where the indicator
  // lies.
  option.initFrom(&widget);
  return widget.style()->subElementRect(element, &option, &widget).center();
}

}  // namespace

void ClickControl(QWidget& root, int id) {
  QWidget* widget = FindById(root, id);
  if (widget == nullptr) return;
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, ClickPoint(*widget));
}

QImage Render(QWidget& widget, double scale) {
  // A widget that was never shown has no final style or layout yet; both are forced here before
  // its size is read.
  widget.ensurePolished();
  if (QLayout* layout = widget.layout()) layout->activate();
  // At scale 2 a widget of 200 x 100 gets 400 x 200 pixels, and the pixel ratio keeps drawing in
  // widget coordinates.
  QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  // A new QImage holds undefined pixels, which would show wherever the widget paints nothing.
  image.fill(Qt::transparent);
  widget.render(&image);
  return image;
}

void SaveRenderings(QWidget& widget, const QString& name) {
  const QString target = QString::fromStdString(testing::RenderingsFolder().string());
  Render(widget, 1.0).save(target + "/" + name + ".png");
  Render(widget, 2.0).save(target + "/" + name + "@2x.png");
}

}  // namespace zefa::testing_support
