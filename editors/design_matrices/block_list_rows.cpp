/*
 * Supplies the block lists with their colours, the word and picture of a row, and two edits of the
 * selected block. The edits go straight to the block: ApplyNameRule sets its label and
 * SetClampedChargeChange its charge change. No state is kept between calls; the charge range is
 * worked out anew from the setting nucleus each time.
 */
#include "editors/design_matrices/block_list_rows.h"

#include <QTreeWidget>
#include <algorithm>

#include "beamline/drift_block.h"
#include "foundation/charge_state_setting.h"
#include "editors/blocks/block_dialogs.h"
#include "platform/ui/dialog.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {

constexpr int kQuadrupolePicture = 13298;
constexpr int kElectricQuadrupolePicture = 13299;
constexpr int kSlitsPicture = 13300;
constexpr std::size_t kLabelLength = 49;

}  // namespace

void ColourBlockList(QTreeWidget& list) {
  QPalette palette = list.palette();
  palette.setColor(QPalette::Text, QColor(50, 0, 100));
  palette.setColor(QPalette::Base, QColor(220, 230, 249));
  list.setPalette(palette);
}

RowLook RowKeyword(BLOCK& block) {
  const int picture = kBlockPictureFirst + block.GetKind();
  switch (block.GetKind()) {
    case kDriftBlock: {
      // Length is tested before type, so a drift of zero length is listed as slits whatever its
      // type.
      if (block.GetLength() == 0) return {"_slits_", kSlitsPicture};
      const int type = static_cast<BLOCK_Drift&>(block).DriftType();
      if (type == kMagneticMultipole) return {"<Quad>", kQuadrupolePicture};
      if (type == kElectricQuadrupole) return {"<eQuad>", kElectricQuadrupolePicture};
      return {type == kBeamlineDrift ? "beamline" : "drift", picture};
    }
    case kDipoleBlock: return {"= Dipole", picture};
    case kElecDipBlock: return {"=ElecDip", picture};
    case kWienBlock: return {"> Wien", picture};
    default: return {block.Keyword(), picture};
  }
}

void ApplyNameRule(Dialog& dialog, BLOCK& block) {
  const bool automatic = dialog.IsChecked(kListAutomaticNameBox);
  dialog.SetReadOnly(kListBlockNameCell, automatic);
  if (!automatic) {
    block.SetLabel(dialog.Text(kListBlockNameCell).substr(0, kLabelLength).c_str(), true);
    return;
  }
  block.SetLabel(nullptr, false);
  // The default label is written quietly, so that it is not taken for a name the user typed.
  auto quiet = dialog.SuspendNotifications();
  dialog.SetText(kListBlockNameCell, block.GetLabel());
}

void SetClampedChargeChange(BLOCK& block, int chargeChange) {
  if (!block.IsFieldElement()) return;
  const int most = static_cast<int>(ChargeChangeRange().hi);
  // With Z = 20 the range is 0..19, so 25 becomes 19 and -3 becomes 0.
  static_cast<BLOCK_Optic&>(block).SetChargeChange(std::clamp(chargeChange, 0, most));
}

QuantityRange ChargeChangeRange() {
  // Without a nucleus Z counts as 1, which leaves only 0. The floor at 0 below also keeps the
  // limits in order, as std::clamp requires.
  const int Z = gSettingNucleus != nullptr ? gSettingNucleus->GetZ() : 1;
  return {0, static_cast<double>(std::max(Z - 1, 0)), true, true, "", true};
}

}  // namespace zefa::ui
