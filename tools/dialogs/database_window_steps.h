#pragma once
// What the nuclide and isomer database windows share in moving from one
// nucleus or record to another.

#include <functional>

#include "platform/ui/dialog.h"

namespace zefa {
class Celement;
struct DBF;
}

namespace zefa::ui {

enum NucleusStepButton : int {
  kZUpButton = 16678,
  kZDownButton = 16677,
  kNUpButton = 16680,
  kNDownButton = 16679,
};

// Binds the four step buttons of the dialog to step(dZ, dN), a step that would
// leave Z 1..200 or N 0..500 being 0.
void BindNucleusSteps(Dialog& dialog, const Celement& nucleus, std::function<void(int dZ, int dN)> step);
// Makes the record step away from the current one current (kept within the
// table) and the nucleus that of its A and Z fields; false, the user told,
// when the record cannot be read.
bool StepTableRecord(DBF& table, int step, int fieldA, int fieldZ, Celement& nucleus);
// The main window's choose-nucleus dialog on the nucleus, which takes the choice.
void ChooseNucleusInMainWindow(Celement& nucleus);

}  // namespace zefa::ui
