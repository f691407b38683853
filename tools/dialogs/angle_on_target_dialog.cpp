/*
 * Shows the settings of two magnets for a beam rigidity and an angle on target that the user
 * types. The rigidity starts from the beam line's own setting, and each change of an edit updates
 * a member and recalculates the six results. SetupWindow fills the edits before it allows the
 * first calculation.
 */
#include "tools/dialogs/angle_on_target_dialog.h"

#include <QLabel>
#include <cstdlib>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "foundation/text_format.h"
#include "platform/ui/cell_numbers.h"
#include "platform/ui/resource_images.h"

namespace zefa::ui {

namespace {

constexpr int kAngleOnTargetPicture = 16221;
constexpr int kAngleOnTargetEditLimit = 15;

// The main setting of the first enabled field element behind the stripper; 0 without one.
double FirstFieldBehindStripper() {
  // Without a stripper the loop does not start and the result is 0. Disabled blocks are passed
  // over, and so are optical blocks that are not field elements.
  for (BLOCK* b = gStripperBlock != nullptr ? gStripperBlock->NextEnabled() : nullptr; b != nullptr;
       b = b->NextEnabled())
    if (auto* optic = dynamic_cast<BLOCK_Optic*>(b); optic != nullptr && b->IsFieldElement()) return optic->MainField();
  return 0;
}

}  // namespace

T_AOZ_DLG::T_AOZ_DLG(QWidget* parent) : Dialog(parent, kAngleOnTargetDialog), brho_(FirstFieldBehindStripper()) {
  SetNumberField(kAngleOnTargetBrhoEdit, "Brho", InUnit(kPositiveRange, "Tm"));
  SetNumberField(kAngleOnTargetAngleEdit, "Angle", kAngleRange);
  for (int id : {kAngleOnTargetBrhoEdit, kAngleOnTargetAngleEdit}) SetTextLimit(id, kAngleOnTargetEditLimit);
  OnChange(kAngleOnTargetBrhoEdit, [this] {
    // While the edit holds no usable number, for example when it is being cleared, the last good
    // value stays in force.
    brho_ = FieldNumber(kAngleOnTargetBrhoEdit).value_or(brho_);
    Recalculate();
  });
  OnChange(kAngleOnTargetAngleEdit, [this] {
    angle_ = FieldNumber(kAngleOnTargetAngleEdit).value_or(angle_);
    Recalculate();
  });
  if (auto* picture = Control<QLabel>(kAngleOnTargetPicture)) {
    // Rendered at 480 x 400 pixels but shown at 240 x 200, because of the pixel ratio of 2 set
    // below.
    QPixmap sketch = QPixmap::fromImage(ReadResourceImage(":/images/pictures/angle_on_target.svg", {480, 400}));
    sketch.setDevicePixelRatio(2);  // sharp on high-density screens
    picture->setPixmap(sketch);
  }
}

void T_AOZ_DLG::SetupWindow() {
  SetText(kAngleOnTargetBrhoEdit, TidyNumber("%.4f", brho_));
  SetText(kAngleOnTargetAngleEdit, TidyNumber("%.4f", angle_));
  // Recalculate returns at once until this is set, so a change reported while the edits are being
  // filled writes no results. Setting it earlier could show results for a half-filled dialog.
  aozReady_ = true;
  Recalculate();
}

void T_AOZ_DLG::Recalculate() {
  if (!aozReady_) return;
  const AngleOnTarget r = ComputeAngleOnTarget(brho_, angle_);
  const std::string absent = "---";
  // The order is that of the result controls, whose ids run on from kAngleOnTargetFirstResult.
  // When the second magnet has no valid setting, its field and current show dashes, but its angle
  // is still given.
  const std::string shown[] = {
      Format("%.3f", r.angleDp2),
      Format("%.3f", r.fieldDp2),
      Format("%.1f", r.currentDp2),
      Format("%.3f", r.angle22),
      r.magnet22Valid ? Format("%.3f", r.field22) : absent,
      r.magnet22Valid ? Format("%.2f", r.current22) : absent,
  };
  for (int i = 0; i < 6; ++i) SetText(kAngleOnTargetFirstResult + i, shown[i]);
}

}  // namespace zefa::ui
