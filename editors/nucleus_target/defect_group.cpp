/*
 * Keeps a percent field and a micron field showing the same thickness defect of one layer.
 * SetLayer saves the unit and value for Restore and fills both fields; after that, typing in the
 * field of the layer's unit updates the layer and then the other field. Without a layer the
 * handlers do nothing.
 */
#include "editors/nucleus_target/defect_group.h"

#include <QLineEdit>
#include <optional>

#include "platform/ui/cell_numbers.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

namespace {

constexpr int kPercent = 0;
constexpr int kMicron = 1;

int EditOf(int unit) { return unit == kPercent ? kDefectPercentEdit : kDefectMicronEdit; }

// The layer's defect in % or micron, whichever form was entered.
double DefectIn(const Ctarget& layer, int unit) {
  // Switches the unit on a copy, so showing the other form leaves the layer's own unit alone.
  Ctarget view(layer);
  view.SetDefectInMicrons(unit == kMicron);
  return view.GetDefect();
}

}  // namespace

ThicknessDefectGroup::ThicknessDefectGroup(Dialog& dialog, const char* format, int limit)
    : dialog_(dialog), format_(format) {
  for (int unit : {kPercent, kMicron}) {
    const int id = EditOf(unit);
    dialog_.SetNumberField(id, "Thickness defect", unit == kPercent ? kPercentRange : InUnit(kNonNegativeRange, "micron"));
    dialog_.SetTextLimit(id, limit);
    dialog_.OnChange(id, [this, unit] { EvEdited(unit); });
    // The typed text is tidied only when editing ends; doing it at each keystroke would rewrite
    // the field under the user's cursor.
    if (auto* edit = dialog_.Control<QLineEdit>(id))
      QObject::connect(edit, &QLineEdit::editingFinished, &dialog_, [this, unit] { Show(unit); });
  }
  dialog_.OnCommand(kDefectPercentRadio, [this] { EvUnitChosen(); });
  dialog_.OnCommand(kDefectMicronRadio, [this] { EvUnitChosen(); });
}

void ThicknessDefectGroup::SetLayer(Ctarget* layer) {
  layer_ = layer;
  if (layer_ == nullptr) return;
  savedInMicrons_ = layer_->IsDefectInMicrons();
  savedValue_ = layer_->GetDefect();
  Show(kPercent);
  Show(kMicron);
  auto quiet = dialog_.SuspendNotifications();
  dialog_.SetChecked(kDefectPercentRadio, !savedInMicrons_);
  dialog_.SetChecked(kDefectMicronRadio, savedInMicrons_);
  dialog_.SetReadOnly(kDefectMicronEdit, !savedInMicrons_);
  dialog_.SetReadOnly(kDefectPercentEdit, savedInMicrons_);
}

void ThicknessDefectGroup::Restore() {
  if (layer_ != nullptr) layer_->SetDefect(savedValue_, savedInMicrons_ ? kMicron : kPercent);
}

void ThicknessDefectGroup::Show(int unit) {
  if (layer_ == nullptr) return;
  auto quiet = dialog_.SuspendNotifications();
  dialog_.SetText(EditOf(unit), TidyNumber(format_, DefectIn(*layer_, unit)));
}

void ThicknessDefectGroup::EvUnitChosen() {
  if (layer_ == nullptr) return;
  const bool percent = dialog_.IsChecked(kDefectPercentRadio);
  dialog_.SetReadOnly(kDefectPercentEdit, !percent);
  dialog_.SetReadOnly(kDefectMicronEdit, percent);
  // The unit must change before typing is accepted, because EvEdited ignores a field that is not
  // in the layer's unit.
  layer_->SetDefectInMicrons(!percent);
  Show(percent ? kPercent : kMicron);
  Show(percent ? kMicron : kPercent);
}

void ThicknessDefectGroup::EvEdited(int unit) {
  // Only the field in the layer's unit may write to it; the other just mirrors the value.
  if (layer_ == nullptr || layer_->IsDefectInMicrons() != (unit == kMicron)) return;
  const std::optional<double> defect = dialog_.FieldNumber(EditOf(unit));
  if (!defect) {
    // Unusable input puts a dash in the other field, and the layer keeps its last valid defect.
    auto quiet = dialog_.SuspendNotifications();
    dialog_.SetText(EditOf(1 - unit), "-");
    return;
  }
  layer_->SetDefect(*defect, unit);
  // 1 - unit turns percent (0) into micron (1) and back.
  Show(1 - unit);
}

}  // namespace zefa::ui
