/*
 * Keeps three tables of dialog runners keyed by resource id, one for each kind of model: nucleus,
 * block and calibration. The Register and Run templates hold the shared logic, and the public
 * functions choose the table. Since the tables are separate, an id registered in one is unknown to
 * the others. A further table remembers the open one-at-a-time windows.
 */
#include "views/dialog_registry.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/system/user_channel.h"

namespace zefa::ui {

namespace {

// Built on first use, so a registration made during another file's static initialisation still
// finds a constructed table.
std::unordered_map<int, DialogRunner>& Runners() {
  static std::unordered_map<int, DialogRunner> runners;
  return runners;
}

std::unordered_map<int, BlockDialogRunner>& BlockRunners() {
  static std::unordered_map<int, BlockDialogRunner> runners;
  return runners;
}

std::unordered_map<int, CalibrationDialogRunner>& CalibrationRunners() {
  static std::unordered_map<int, CalibrationDialogRunner> runners;
  return runners;
}

template <class Runner>
void Register(std::unordered_map<int, Runner>& runners, int resourceId, Runner runner) {
  // An empty std::function tests false; erasing an id that has no entry does nothing.
  if (runner)
    runners[resourceId] = std::move(runner);
  else
    runners.erase(resourceId);
}

// The models travel by reference, so the runner works on the caller's own objects. For an unknown
// id they stay untouched and the caller sees the same result as a cancelled dialog.
template <class Runner, class... Models>
int Run(const std::unordered_map<int, Runner>& runners, int resourceId, QWidget* parent, Models&... models) {
  const auto found = runners.find(resourceId);
  if (found == runners.end()) {
    User().MessageBox("This dialog (" + std::to_string(resourceId) + ") is not available yet.",
                      "Not available", mb::kOk | mb::kIconInformation);
    return kIdCancel;
  }
  const Runner runner = found->second;  // a copy: the dialog may register others
  return runner(parent, models...);
}

}  // namespace

void RegisterDialog(int resourceId, DialogRunner runner) { Register(Runners(), resourceId, std::move(runner)); }

bool IsDialogRegistered(int resourceId) { return Runners().count(resourceId) != 0; }

std::vector<int> RegisteredDialogs() {
  std::vector<int> ids;
  for (const auto& [id, runner] : Runners()) ids.push_back(id);
  // The hash map iterates in no fixed order.
  std::sort(ids.begin(), ids.end());
  return ids;
}

QPointer<QWidget>& OpenModelessWindow(int resourceId) {
  static std::unordered_map<int, QPointer<QWidget>> open;
  // Indexing creates a null entry for a new id, so the caller can assign through the returned
  // reference. The QPointer turns null by itself when its window is destroyed.
  return open[resourceId];
}

void RaiseWindow(QWidget& window) {
  // Clears only the minimised bit, so a maximised window stays maximised.
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

int RunRegisteredDialog(int resourceId, QWidget* parent, Creglage& nucleus) {
  return Run(Runners(), resourceId, parent, nucleus);
}

void RegisterBlockDialog(int resourceId, BlockDialogRunner runner) {
  Register(BlockRunners(), resourceId, std::move(runner));
}

int RunRegisteredBlockDialog(int resourceId, QWidget* parent, BLOCK& block) {
  return Run(BlockRunners(), resourceId, parent, block);
}

bool IsBlockDialogRegistered(int resourceId) { return BlockRunners().count(resourceId) > 0; }

void RegisterCalibrationDialog(int resourceId, CalibrationDialogRunner runner) {
  Register(CalibrationRunners(), resourceId, std::move(runner));
}

int RunRegisteredCalibrationDialog(int resourceId, QWidget* parent, Calibration& calibration,
                                   const std::string& quantity) {
  return Run(CalibrationRunners(), resourceId, parent, calibration, quantity);
}

}  // namespace zefa::ui
