#pragma once
// TGraphTool: the column of tool buttons of a plot window, chosen by its plot
// mode. A press activates the owner window and sends it the button's id as a
// command. The table of buttons is ToolButtonsOfMode.

#include <QWidget>
#include <map>
#include <vector>

#include "platform/ui/window.h"
#include "plot/window/plot_window_commands.h"

class QToolButton;

namespace zefa {

struct ToolButtonSpec {
  int id;
  const char* hint;  // "" without a hint
  bool enabled;      // as created
};

// The buttons of a plot mode in their order; isomers: the results hold isomers (mode 20's gamma button).
std::vector<ToolButtonSpec> ToolButtonsOfMode(int mode, bool isomers);

class TGraphTool : public QWidget {
  Q_OBJECT

 public:
  TGraphTool(ui::Window& owner, int mode, bool isomers);

  int Mode() const { return mode_; }
  // The ids of the buttons, top to bottom.
  std::vector<int> ButtonIds() const;
  bool HasButton(int id) const { return buttons_.count(id) != 0; }
  // False for a button that is absent.
  bool IsEnabled(int id) const;
  // Nothing for a button that is absent.
  void EnableButton(int id, bool enable);
  // Removes the last identification button, if any.
  void RemoveIdentButton();
  // Activates the owner window and sends it the command.
  void ForwardCommand(int id);

 private:
  ui::Window& owner_;
  int mode_;
  std::vector<QToolButton*> order_;
  std::map<int, QToolButton*> buttons_;  // the last button of each id
};

}  // namespace zefa
