#include "platform/ui/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QtDebug>
#include <algorithm>

#include "foundation/background_work.h"
#include "foundation/document_range.h"
#include "platform/ui/column_flow.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_layouts.h"
#include "platform/ui/dialog_watch.h"
#include "platform/ui/edit_filters.h"

namespace zefa::ui {

namespace {

// Gives the edit a validator of its own, replacing one it had.
void InstallValidator(QLineEdit& edit, QValidator* validator) {
  const QValidator* previous = edit.validator();
  edit.setValidator(validator);
  if (previous != nullptr && previous->parent() == &edit) delete previous;
}

// Runs the dialog's check of a checked edit when the edit loses the focus.
class LeavingWatch : public QObject {
 public:
  LeavingWatch(Dialog& dialog, int id, QObject* parent) : QObject(parent), dialog_(dialog), id_(id) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::FocusOut) return false;
    // Moving to another field; not a switch to another window or a popup.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
        reason == Qt::ShortcutFocusReason)
      dialog_.CheckOnLeaving(id_);
    return false;
  }

 private:
  Dialog& dialog_;
  int id_;
};

// A read-only edit takes the background the style gives a disabled one, so
// that it does not look as if it took typing; an editable one the usual one.
void ShowReadOnly(QLineEdit& edit, bool readOnly) {
  edit.setReadOnly(readOnly);
  QPalette colours = edit.palette();
  const QPalette usual = edit.parentWidget() != nullptr ? edit.parentWidget()->palette() : QApplication::palette(&edit);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    colours.setColor(group, QPalette::Base,
                     readOnly ? colours.color(QPalette::Disabled, QPalette::Base) : usual.color(group, QPalette::Base));
  edit.setPalette(colours);
}

// An edit the user can type into now.
bool Editable(const QLineEdit& edit, const QWidget& dialog) {
  return edit.isEnabled() && !edit.isReadOnly() && edit.isVisibleTo(&dialog);
}

// The tab widget that shows widget as one of its pages behind a visible tab; null for any other widget.
QTabWidget* TabsShowing(QWidget& widget) {
  QWidget* stack = widget.parentWidget();
  auto* tabs = stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  if (tabs == nullptr) return nullptr;
  const int index = tabs->indexOf(&widget);
  return index >= 0 && tabs->isTabVisible(index) ? tabs : nullptr;
}

// An edit the user can type into now or after choosing its tab page; one the dialog
// disabled, made read only or hid is not.
bool EditableOnItsPage(QLineEdit& edit, const QWidget& dialog) {
  if (!edit.isEnabled() || edit.isReadOnly()) return false;
  for (QWidget* widget = &edit; widget != nullptr && widget != &dialog; widget = widget->parentWidget())
    if (widget->isHidden() && TabsShowing(*widget) == nullptr) return false;
  return true;
}

// Brings the tab pages holding widget to the front.
void BringPagesToFront(QWidget& widget, const QWidget& dialog) {
  for (QWidget* page = &widget; page != nullptr && page != &dialog; page = page->parentWidget())
    if (QTabWidget* tabs = TabsShowing(*page)) tabs->setCurrentWidget(page);
}

// Moves all but the last row of the dialog's layout into a scroll area when
// the layout cannot shrink to kDialogRoom.
void ScrollWhatDoesNotFit(QDialog& dialog) {
  dialog.ensurePolished();  // sizes as they will be shown
  auto* root = qobject_cast<QBoxLayout*>(dialog.layout());
  const QSize least = dialog.minimumSizeHint();  // the dialog shrinks to the room down to this
  const bool fits = least.width() <= kDialogRoom.width() && least.height() <= kDialogRoom.height();
  if (root == nullptr || root->count() < 2 || fits) return;
  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(0, 0, 0, 0);
  while (root->count() > 1) {
    QLayoutItem* item = root->takeAt(0);
    if (QWidget* widget = item->widget()) {
      rows->addWidget(widget, 0, item->alignment());
      delete item;
    } else if (QLayout* layout = item->layout()) {
      layout->setParent(nullptr);
      rows->addLayout(layout);
    } else {
      rows->addItem(item);
    }
  }
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  root->insertWidget(0, scroll);
  // The content at its full size where it fits, else as much as fits, with room for the scroll bars.
  const QMargins margins = root->contentsMargins();
  const int roomWidth = kDialogRoom.width() - margins.left() - margins.right();
  const int roomHeight = kDialogRoom.height() - margins.top() - margins.bottom() - root->spacing() -
                         root->itemAt(1)->sizeHint().height();
  const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
  const QSize full = content->sizeHint();
  const int fullWidth = full.width() + (full.height() > roomHeight ? bar : 0);
  const int fullHeight = full.height() + (fullWidth > roomWidth ? bar : 0);
  scroll->setMinimumSize(std::min(fullWidth, roomWidth), std::min(fullHeight, roomHeight));
  if (fullWidth <= roomWidth) scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (fullHeight <= roomHeight) scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Lets the sizes the layouts hold follow the texts and controls set since they
// were built, which a hidden dialog does not yet do by itself.
void RenewSizes(QDialog& dialog) {
  for (QWidget* widget : dialog.findChildren<QWidget*>()) widget->updateGeometry();
  for (QLayout* layout : dialog.findChildren<QLayout*>()) layout->invalidate();
  dialog.ensurePolished();
}

// Opens a layout wider or taller than kDialogRoom, which can shrink to it, at
// the room's size; a fixed size becomes a minimum.
void ShrinkToTheRoom(QDialog& dialog) {
  QLayout* root = dialog.layout();
  const QSize hint = dialog.sizeHint();
  if (root == nullptr || (hint.width() <= kDialogRoom.width() && hint.height() <= kDialogRoom.height())) return;
  if (root->sizeConstraint() == QLayout::SetFixedSize) root->setSizeConstraint(QLayout::SetMinimumSize);
  dialog.resize(hint.boundedTo(kDialogRoom));
}

}  // namespace

Dialog::Dialog(QWidget* parent, int resourceId) : QDialog(parent), resourceId_(resourceId) {
  if (const DialogLayout* layout = FindDialogLayout(resourceId)) {
    layout->setup(this);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
      if (edit->isReadOnly()) ShowReadOnly(*edit, true);
  } else {
    qWarning("dialog %d has no layout; it is shown empty", resourceId);
  }
  setProperty("resourceId", resourceId);
  BindButtons();
}

QWidget* Dialog::FindControl(int id) const {
  QWidget* control = FindControlById(*this, id);
  if (control == nullptr) qWarning("dialog %d has no control %d", resourceId_, id);
  return control;
}

void Dialog::ReportWrongKind(const QWidget& control, const char* wanted) const {
  qWarning("%s is not a %s", DescribeControl(control).c_str(), wanted);
}

void Dialog::BindButtons() {
  bool hasDefault = false;
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    const QVariant id = button->property("id");
    if (!id.isValid()) continue;
    // Through Send: a modeless dialog's button holds the work as a command does.
    connect(button, &QAbstractButton::clicked, this, [this, id = id.toInt()] { Send(this, id); });
    if (auto* push = qobject_cast<QPushButton*>(button)) hasDefault = hasDefault || push->isDefault();
  }
  // Enter presses OK unless the layout names another default button.
  if (!hasDefault) {
    if (auto* ok = qobject_cast<QPushButton*>(FindControlById(*this, kIdOk))) ok->setDefault(true);
  }
}

bool Dialog::Command(int id) {
  switch (id) {
    case kIdOk:
      accept();
      return true;
    case kIdCancel:
      CmCancel();
      return true;
    case kIdHelp:
      CmHelp();
      return true;
    default:
      return CommandTarget::Command(id);
  }
}

void Dialog::setVisible(bool visible) {
  if (visible && !setUp_) {
    setUp_ = true;
    ready_ = false;
    SetupWindow();
    // Fitted to the small screen as filled in.
    RenewSizes(*this);
    FlowIntoColumns(*this, kDialogRoom);
    ScrollWhatDoesNotFit(*this);
    ShrinkToTheRoom(*this);
    ready_ = true;
  }
  QDialog::setVisible(visible);
}

int Dialog::Execute() {
  const ModalDialogRun run;
  // What the dialog changes, no worker reads meanwhile.
  const BackgroundWorkHold hold;
  return exec();
}

void Dialog::Create() { show(); }

void Dialog::CloseWindow(int result) {
  if (NumbersValid()) Finish(result);
}

void Dialog::Finish(int result) { done(result); }

void Dialog::SetCaption(std::string_view caption) {
  setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void Dialog::OnChange(int id, Handler handler) {
  QWidget* control = FindControl(id);
  if (control == nullptr) return;
  const bool bound = changeHandlers_.count(id) != 0;
  changeHandlers_[id] = std::move(handler);
  if (bound) return;
  const auto notify = [this, id] {
    if (!ready_) return;
    const Handler handler = changeHandlers_.at(id);  // a copy: the handler may rebind its id
    handler();
  };
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    connect(edit, &QLineEdit::textChanged, this, notify);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    connect(combo, &QComboBox::activated, this, notify);
  } else if (auto* list = qobject_cast<QListWidget*>(control)) {
    connect(list, &QListWidget::currentRowChanged, this, notify);
  } else {
    changeHandlers_.erase(id);
    qWarning("%s has no change notification", DescribeControl(*control).c_str());
  }
}

void Dialog::SetFilter(int id, std::string_view filter) {
  if (auto* edit = Control<QLineEdit>(id)) InstallValidator(*edit, new FilterValidator(filter, edit));
}

void Dialog::SetNumberField(int id, std::string name, QuantityRange range) {
  auto* edit = Control<QLineEdit>(id);
  if (edit == nullptr) return;
  InstallValidator(*edit, nullptr);
  if (numberFields_.count(id) == 0) edit->installEventFilter(new LeavingWatch(*this, id, edit));
  numberFields_[id] = NumberField{std::move(name), DocumentRange(range)};
}

std::optional<double> Dialog::FieldNumber(int id) const {
  const auto field = numberFields_.find(id);
  if (field == numberFields_.end()) return ReadNumber(Text(id));
  return CheckedNumber(field->second, Text(id));
}

bool Dialog::NumbersValid() {
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    const QVariant id = edit->property("id");
    const auto field = id.isValid() ? numberFields_.find(id.toInt()) : numberFields_.end();
    if (field == numberFields_.end() || !EditableOnItsPage(*edit, *this)) continue;
    const std::string text = edit->text().toStdString();
    if (CheckedNumber(field->second, text)) continue;
    BringPagesToFront(*edit, *this);
    User().MessageBox(RefusalMessage(field->second, text), windowTitle().toStdString(),
                      mb::kOk | mb::kIconWarning);
    edit->setFocus();
    return false;
  }
  return true;
}

void Dialog::CheckOnLeaving(int id) {
  auto* edit = qobject_cast<QLineEdit*>(FindControlById(*this, id));
  const auto field = numberFields_.find(id);
  if (!ready_ || edit == nullptr || field == numberFields_.end() || !Editable(*edit, *this)) return;
  // Cancel closes without a word about what was typed.
  const QWidget* next = QApplication::focusWidget();
  if (next != nullptr && next->property("id").toInt() == kIdCancel) return;
  const std::string text = edit->text().toStdString();
  if (CheckedNumber(field->second, text)) {
    const auto accepted = acceptedHandlers_.find(id);
    if (accepted == acceptedHandlers_.end()) return;
    const Handler handler = accepted->second;  // a copy: the handler may rebind its id
    handler();
    return;
  }
  User().MessageBox(RefusalMessage(field->second, text), windowTitle().toStdString(), mb::kOk | mb::kIconWarning);
}

void Dialog::OnAccepted(int id, Handler handler) { acceptedHandlers_[id] = std::move(handler); }

void Dialog::SetTextLimit(int id, int limit) {
  QWidget* control = FindControl(id);
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // A selection list takes no typed text; an editable box limits its edit.
    if (combo->lineEdit() != nullptr) combo->lineEdit()->setMaxLength(limit);
    return;
  }
  if (auto* edit = Control<QLineEdit>(id)) edit->setMaxLength(limit);
}

void Dialog::SetReadOnly(int id, bool readOnly) {
  if (auto* edit = Control<QLineEdit>(id)) ShowReadOnly(*edit, readOnly);
}

std::string Dialog::Text(int id) const { return ControlText(FindControl(id)); }

void Dialog::SetText(int id, std::string_view text) { SetControlText(FindControl(id), text); }

bool Dialog::IsChecked(int id) const { return ui::IsChecked(FindControl(id)); }

void Dialog::SetChecked(int id, bool checked) { ui::SetChecked(FindControl(id), checked); }

void Dialog::EnableControl(int id, bool enable) {
  if (QWidget* control = FindControl(id)) control->setEnabled(enable);
}

void Dialog::ShowControl(int id, bool show) {
  if (QWidget* control = FindControl(id)) control->setVisible(show);
}

void Dialog::FillList(int id, const std::vector<std::string>& lines) {
  auto quiet = SuspendNotifications();
  ui::FillList(FindControl(id), lines);
}

int Dialog::SelectedIndex(int id) const { return ui::SelectedIndex(FindControl(id)); }

void Dialog::SelectIndex(int id, int index) {
  auto quiet = SuspendNotifications();
  ui::SelectIndex(FindControl(id), index);
}

void Dialog::SetBackgroundColour(Colour colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ToQColor(colour));
  // Disabled texts stay readable on a grey background.
  colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
  setPalette(colours);
}

void Dialog::SetStaticTextColour(Colour colour) {
  for (QLabel* label : findChildren<QLabel*>()) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ToQColor(colour));
    label->setPalette(colours);
  }
}

}  // namespace zefa::ui
