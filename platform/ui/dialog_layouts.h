#pragma once
// The registry of dialog layouts: a dialog resource id names a Qt Designer
// layout (resources/dialogs/<name>.ui) compiled into the program.

#include <vector>

class QDialog;

namespace zefa::ui {

struct DialogLayout {
  int resourceId;
  const char* name;                // the layout file's name without extension
  void (*setup)(QDialog* dialog);  // builds the controls into the dialog
};

// The layouts of resources/dialogs, generated at build time.
const std::vector<DialogLayout>& ProgramDialogLayouts();

// Adds layouts (the tests' own) to those searched; a resource id already known is replaced.
void RegisterDialogLayouts(const std::vector<DialogLayout>& layouts);
// The layout of a dialog resource; null when no layout has that id.
const DialogLayout* FindDialogLayout(int resourceId);

}  // namespace zefa::ui
