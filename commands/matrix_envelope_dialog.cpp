/*
 * Shows the envelope options of gOptions as radio groups and check boxes, and stores them back on
 * acceptance. Two tables tie the control ids to the option fields, and both SetupWindow and CmOk
 * walk them, so a new option needs only a table row.
 */
#include "commands/matrix_envelope_dialog.h"

#include "platform/ui/button_glyphs.h"
#include "platform/ui/command_target.h"
#include "settings/global_objects.h"
#include "settings/program_ini.h"
#include "settings/program_options.h"
#include "settings/setting_controls.h"

namespace zefa::ui {

namespace {

// The option holds the position within the group, so the ids must be consecutive: with first
// 15501, option 2 is button 15503.
struct EnvelopeRadios {
  int first;
  int count;
  int ProgramOptions::*option;
};

constexpr EnvelopeRadios kEnvelopeRadioGroups[] = {
    {kEnvelopeComponentsFirst, kEnvelopeXYCount, &ProgramOptions::EnvelopeXY},
    {kEnvelopeMatricesFirst, kEnvelopeMatrixCount, &ProgramOptions::EnvelopeMatrix},
    {kEnvelopeDimensionFirst, kEnvelopeDimensionCount, &ProgramOptions::EnvelopeDimension},
    {kEnvelopeElementsFirst, kEnvelopeDiagonalCount, &ProgramOptions::EnvelopeDiagonal},
};

struct EnvelopeBox {
  int id;
  int ProgramOptions::*option;
};

constexpr EnvelopeBox kEnvelopeBoxes[] = {{kEnvelopeLRowBox, &ProgramOptions::EnvelopeL},
                                          {kEnvelopeQuadPlotBox, &ProgramOptions::EnvelopePlotQuads}};

}  // namespace

TMatrixEnvelopeDlg::TMatrixEnvelopeDlg(QWidget* parent, int resourceId) : Dialog(parent, resourceId) {
  SetButtonGlyphs(*this, {{kEnvelopePlotButton, 18591}, {kIdCancel, 18594}});
  OnCommand(kEnvelopePlotButton, [this] { CmOk(); });
  // Leaves the dialog open and the options untouched.
  OnCommand(kEnvelopeScratchButton, [] { Send(gMainWindowTarget, kCmCopyQuadFieldsToScratch); });
}

void TMatrixEnvelopeDlg::SetupWindow() {
  // A stored value outside the group checks none of its buttons.
  for (const EnvelopeRadios& group : kEnvelopeRadioGroups)
    for (int i = 0; i < group.count; ++i) SetChecked(group.first + i, i == gOptions->*group.option);
  for (const EnvelopeBox& box : kEnvelopeBoxes) SetChecked(box.id, gOptions->*box.option != 0);
}

void TMatrixEnvelopeDlg::CmOk() {
  // A group with no button checked keeps its former option.
  for (const EnvelopeRadios& group : kEnvelopeRadioGroups)
    for (int i = 0; i < group.count; ++i)
      if (IsChecked(group.first + i)) {
        gOptions->*group.option = i;
        break;
      }
  for (const EnvelopeBox& box : kEnvelopeBoxes) gOptions->*box.option = IsChecked(box.id) ? 1 : 0;
  // Comes after the options are stored, so the settings file receives the new values.
  if (IsChecked(kEnvelopeMakeDefault)) WriteProgramIni();
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
