#pragma once
// A dialog built from a dialog resource by id (see dialog_layouts.h), with its
// controls found by their "id" property. Buttons 1, 2 and 9 run the virtual
// CmOk, CmCancel and CmHelp; every other button's click runs its command
// (Command(id)). Escape and the window's close box act as Cancel; Enter presses
// OK unless the layout makes another button the default.
//
// Change notifications: OnChange binds a handler to an edit's text changes
// (the program's SetText notifies too, once per change), to a combo box's
// selection by the user and to a list box's current line. Handlers run only
// while the dialog is ready: not during construction and SetupWindow, and not
// inside SuspendNotifications(); the dialog's own list helpers notify nothing.
//
// Run modal with Execute (1 OK, 2 Cancel, or the value given to CloseWindow)
// or modeless with Create; both tell the dialog watch (dialog_watch.h).
//
// Checked number edits (SetNumberField) take any text while the user types. On
// leaving the field and on CloseWindow a text that is not a number of the
// field's range is refused: the user is told the field, its range and what was
// typed, and the field keeps the text; OK is checked before CmOk reads anything,
// an edit on a tab page not in front too (its page is brought to the front), but
// not one the dialog disabled, made read only or hid.
// FieldNumber(id) reads such an edit quietly. OnAccepted binds a handler to the
// user's leaving a checked edit that holds a number of its range: a dialog that
// applies its cells as the user goes applies them there and on OK, never a step
// of typing nor a refused text.

#include <QDialog>
#include <QSize>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/scoped_value.h"
#include "platform/system/user_channel.h"
#include "platform/ui/checked_number.h"
#include "platform/ui/colour.h"
#include "platform/ui/command_target.h"

namespace zefa::ui {

// The buttons OK and Cancel have the ids of the answers kIdOk and kIdCancel.
inline constexpr int kIdHelp = 9;

// The room of a dialog on the smallest screen the program supports, 1366 x 768:
// less a frame of 8 px a side, a title bar of 32 px and a taskbar of 48 px.
// When the dialog is first shown (after SetupWindow), a layout taller than that
// flows into columns (column_flow.h); one that still does not fit shows its
// content in a scroll area, with its last row (the buttons) kept below it.
inline constexpr QSize kDialogRoom(1366 - 2 * 8, 768 - 32 - 48);

class Dialog : public QDialog, public CommandTarget {
  Q_OBJECT

 public:
  // A resource id without a layout is reported and gives an empty dialog.
  Dialog(QWidget* parent, int resourceId);

  int ResourceId() const { return resourceId_; }

  // The control with this id; null, and reported, when there is none or it is not a T.
  template <class T>
  T* Control(int id) const {
    QWidget* control = FindControl(id);
    if (control == nullptr) return nullptr;
    T* typed = qobject_cast<T*>(control);
    if (typed == nullptr) ReportWrongKind(*control, T::staticMetaObject.className());
    return typed;
  }

  // Runs modal; returns how the dialog was closed.
  int Execute();
  // Shows the dialog modeless.
  void Create();
  // A modeless dialog made with new deletes itself once closed.
  void SetDeleteOnClose(bool on = true) { setAttribute(Qt::WA_DeleteOnClose, on); }
  // Closes with result unless a checked edit holds a refused text (the user is told).
  void CloseWindow(int result);
  void SetCaption(std::string_view caption);

  bool Command(int id) override;

  // Change notifications and the ready flag.
  using Handler = std::function<void()>;
  void OnChange(int id, Handler handler);  // a later binding of the id replaces it
  bool IsReady() const { return ready_; }
  void SetReady(bool ready) { ready_ = ready; }
  [[nodiscard]] ScopedValue<bool> SuspendNotifications() { return ScopedValue<bool>(ready_, false); }

  // Edits.
  void SetFilter(int id, std::string_view filter);
  // A checked number edit named name (as the user is told) taking numbers of range.
  void SetNumberField(int id, std::string name, QuantityRange range);
  // The number a checked edit holds when it is one of its range; none else.
  std::optional<double> FieldNumber(int id) const;
  // The checked edits by id.
  const std::unordered_map<int, NumberField>& NumberFields() const { return numberFields_; }
  // False, after telling the user, when a checked edit editable on its tab page holds a refused text.
  bool NumbersValid();
  // Tells the user when the checked edit holds a refused text (on leaving it); runs
  // its OnAccepted handler when it holds an accepted one.
  void CheckOnLeaving(int id);
  void OnAccepted(int id, Handler handler);  // a later binding of the id replaces it
  void SetTextLimit(int id, int limit);
  void SetReadOnly(int id, bool readOnly = true);

  // Helpers by id (controls.h).
  std::string Text(int id) const;
  void SetText(int id, std::string_view text);
  bool IsChecked(int id) const;
  void SetChecked(int id, bool checked = true);
  void EnableControl(int id, bool enable = true);
  void ShowControl(int id, bool show = true);
  void FillList(int id, const std::vector<std::string>& lines);
  int SelectedIndex(int id) const;
  void SelectIndex(int id, int index);

  // Colours of the dialog's background and of its static texts.
  void SetBackgroundColour(Colour colour);
  void SetStaticTextColour(Colour colour);

  void setVisible(bool visible) override;
  // OK runs CmOk only when every checked edit holds a number of its range.
  void accept() override {
    if (NumbersValid()) CmOk();
  }
  void reject() override { CmCancel(); }

 protected:
  // Fills the controls; runs once, before the dialog is first shown.
  virtual void SetupWindow() {}
  virtual void CmOk() { CloseWindow(kIdOk); }
  virtual void CmCancel() { Finish(kIdCancel); }
  virtual void CmHelp() {}

 private:
  QWidget* FindControl(int id) const;
  void ReportWrongKind(const QWidget& control, const char* wanted) const;
  void BindButtons();
  void Finish(int result);

  int resourceId_;
  bool setUp_ = false;
  bool ready_ = false;
  std::unordered_map<int, Handler> changeHandlers_;
  std::unordered_map<int, Handler> acceptedHandlers_;
  std::unordered_map<int, NumberField> numberFields_;
};

}  // namespace zefa::ui
