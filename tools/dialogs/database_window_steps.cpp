/*
 * Changes a nucleus by a button step, a table record or the main window's chooser, keeping no
 * state beyond the objects passed in and the shared selected nucleus.
 */
#include "tools/dialogs/database_window_steps.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/charge_state_setting.h"
#include "foundation/text_format.h"
#include "platform/dbase/dbase.h"
#include "platform/system/user_channel.h"
#include "platform/ui/command_ids.h"
#include "settings/global_objects.h"

namespace zefa::ui {

// The handlers hold the nucleus by reference and read its Z and N at each click, so it must live
// as long as they can be called. At a limit step still runs, with (0, 0).
void BindNucleusSteps(Dialog& dialog, const Celement& nucleus, std::function<void(int dZ, int dN)> step) {
  dialog.OnCommand(kZUpButton, [&nucleus, step] { step(nucleus.GetZ() < 200 ? 1 : 0, 0); });
  dialog.OnCommand(kZDownButton, [&nucleus, step] { step(nucleus.GetZ() > 1 ? -1 : 0, 0); });
  dialog.OnCommand(kNUpButton, [&nucleus, step] { step(0, nucleus.GetN() < 500 ? 1 : 0); });
  dialog.OnCommand(kNDownButton, [&nucleus, step] { step(0, nucleus.GetN() > 0 ? -1 : 0); });
}

bool StepTableRecord(DBF& table, int step, int fieldA, int fieldZ, Celement& nucleus) {
  // Returns without a message; it also guarantees std::clamp below an upper bound of at least 1.
  if (table.handle == 0 || table.recordCount < 1) return false;
  // With 100 records and record 98 current, a step of 10 gives 108 and is cut to 100.
  const int record = std::clamp(table.currentRecord + step, 1, table.recordCount);
  if (d_getrec(table, record) != kDbfOk) {
    User().MessageBox(Format("Record %d cannot be read!", record), "Error!", mb::kIconError);
    return false;
  }
  const int Z = std::atoi(d_getfld(table, fieldZ).c_str());
  const int A = std::atoi(d_getfld(table, fieldA).c_str());
  nucleus.Set(Z, A - Z, nucleus.GetQ());
  return true;
}

void ChooseNucleusInMainWindow(Celement& nucleus) {
  if (gSelectedNucleus == nullptr) return;
  gSelectedNucleus->SetNucleus(nucleus);
  Send(gMainWindowTarget, kCmChooseNucleus);
  // Reads the choice back, which relies on Send returning only after the command has been handled.
  nucleus = *gSelectedNucleus;
}

}  // namespace zefa::ui
