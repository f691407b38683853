#pragma once
// Operations on controls as the dialogs use them, whatever Qt widget holds the
// control. Each takes the control as found by id (null: nothing happens, the
// lookup has reported it) and reports a control of a kind it cannot serve.

#include <string>
#include <string_view>
#include <vector>

class QProgressBar;
class QWidget;

namespace zefa::ui {

// The descendant of root (or root itself) whose property "id" is id; null when none.
QWidget* FindControlById(const QWidget& root, int id);
// "control 530 (QLineEdit) of dialog 1020", for reports.
std::string DescribeControl(const QWidget& control);

// Text of edits, statics, buttons, group boxes and combo boxes (their current line).
std::string ControlText(const QWidget* control);
void SetControlText(QWidget* control, std::string_view text);

// Check boxes and radio buttons. Unchecking a radio button leaves its group
// with none checked, as the dialogs expect.
bool IsChecked(const QWidget* control);
void SetChecked(QWidget* control, bool checked);

// Combo boxes and list boxes: the lines, and the selected line (-1: none).
void FillList(QWidget* control, const std::vector<std::string>& lines);
int SelectedIndex(const QWidget* control);
void SelectIndex(QWidget* control, int index);

// A gauge's text from a printf-style format of its value: "%d%%" shows "42%".
void SetGaugeFormat(QProgressBar& gauge, std::string_view format);

}  // namespace zefa::ui
