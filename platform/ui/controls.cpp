/*
 * Lets dialog code read and set controls through a plain QWidget pointer. A lookup goes by the
 * dynamic property "id", and the accessors then try qobject_cast on one widget class after another
 * until one fits. A null control is passed over in silence with an empty, false or -1 result,
 * while a widget of an unsuitable class is named in a Qt warning and left as it is. No state is
 * kept here; everything lives in the widgets.
 */
#include "platform/ui/controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QtDebug>

#include "platform/ui/device_font.h"

namespace zefa::ui {

namespace {

void ReportKind(const QWidget& control, const char* what) {
  qWarning("%s cannot %s", DescribeControl(control).c_str(), what);
}

}  // namespace

QWidget* FindControlById(const QWidget& root, int id) {
  // The validity test matters for id 0: a missing property converts to 0 as well, so without it a
  // lookup of 0 would match any widget that carries no id.
  const auto hasId = [id](const QObject& object) {
    const QVariant value = object.property("id");
    return value.isValid() && value.toInt() == id;
  };
  if (hasId(root)) return const_cast<QWidget*>(&root);
  // The search covers all descendants, not just direct children, and the first match wins, so an
  // id has to be unique below root for a definite answer.
  for (QWidget* child : root.findChildren<QWidget*>()) {
    if (hasId(*child)) return child;
  }
  return nullptr;
}

// The number of the dialog comes from the top-level window holding the control, and that part is
// left out when the window has no "resourceId".
std::string DescribeControl(const QWidget& control) {
  const QWidget& window = *control.window();
  std::string text = "control " + control.property("id").toString().toStdString() + " (" +
                     control.metaObject()->className() + ")";
  const QVariant resourceId = window.property("resourceId");
  if (resourceId.isValid()) text += " of dialog " + resourceId.toString().toStdString();
  return text;
}

std::string ControlText(const QWidget* control) {
  if (control == nullptr) return {};
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text().toStdString();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text().toStdString();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text().toStdString();
  if (auto* group = qobject_cast<const QGroupBox*>(control)) return group->title().toStdString();
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText().toStdString();
  if (auto* text = qobject_cast<const QPlainTextEdit*>(control)) return text->toPlainText().toStdString();
  ReportKind(*control, "hold text");
  return {};
}

void SetControlText(QWidget* control, std::string_view text) {
  if (control == nullptr) return;
  const QString value = ToQString(text);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(value);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(value);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    // A combo box with a fixed list does not pass the isEditable test, so it ends in the warning
    // and keeps its current line; such a box is set through SelectIndex.
    group->setTitle(value);
  } else if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->isEditable()) {
    combo->setEditText(value);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    plain->setPlainText(value);
  } else {
    ReportKind(*control, "hold text");
  }
}

bool IsChecked(const QWidget* control) {
  if (control == nullptr) return false;
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->isChecked();
  ReportKind(*control, "be checked");
  return false;
}

void SetChecked(QWidget* control, bool checked) {
  if (control == nullptr) return;
  auto* button = qobject_cast<QAbstractButton*>(control);
  if (button == nullptr) {
    ReportKind(*control, "be checked");
    return;
  }
  // An exclusive group refuses to uncheck its checked button; lift the rule for the moment.
  QButtonGroup* group = button->group();
  const bool groupExclusive = group != nullptr && group->exclusive();
  const bool autoExclusive = button->autoExclusive();
  // Two separate mechanisms can hold a radio button checked: its QButtonGroup, and autoExclusive
  // among buttons of the same parent. Both are lifted only for unchecking; when checking, they
  // must stay on so that the other buttons are released.
  if (!checked && groupExclusive) group->setExclusive(false);
  if (!checked) button->setAutoExclusive(false);
  button->setChecked(checked);
  // Restored only after setChecked, since the uncheck would be refused if either rule were back in
  // force.
  button->setAutoExclusive(autoExclusive);
  if (groupExclusive) group->setExclusive(true);
}

// Replaces the former lines, so the earlier selection is lost; a caller that wants a certain line
// selects it after filling.
void FillList(QWidget* control, const std::vector<std::string>& lines) {
  if (control == nullptr) return;
  QStringList items;
  for (const std::string& line : lines) items.append(QString::fromStdString(line));
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    combo->clear();
    combo->addItems(items);
  } else if (auto* list = qobject_cast<QListWidget*>(control)) {
    list->clear();
    list->addItems(items);
  } else {
    ReportKind(*control, "hold lines");
  }
}

int SelectedIndex(const QWidget* control) {
  if (control == nullptr) return -1;
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentIndex();
  if (auto* list = qobject_cast<const QListWidget*>(control)) return list->currentRow();
  ReportKind(*control, "hold lines");
  return -1;
}

// An index of -1 leaves no line current, matching what SelectedIndex returns for none.
void SelectIndex(QWidget* control, int index) {
  if (control == nullptr) return;
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    combo->setCurrentIndex(index);
  } else if (auto* list = qobject_cast<QListWidget*>(control)) {
    list->setCurrentRow(index);
  } else {
    ReportKind(*control, "hold lines");
  }
}

void SetGaugeFormat(QProgressBar& gauge, std::string_view format) {
  QString qtFormat = ToQString(format);
  // Qt writes the value as %v and needs no doubled percent sign: "%d%%" becomes "%v%%", then
  // "%v%", which shows 42% at value 42.
  qtFormat.replace("%d", "%v").replace("%%", "%");
  gauge.setFormat(qtFormat);
  gauge.setTextVisible(true);
}

}  // namespace zefa::ui
