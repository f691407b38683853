#pragma once
// TRadLengthDlg: the radiation length of a copy of the target's material by
// the complete formula and by its approximation; the copy can be edited.

#include "foundation/compound.h"
#include "platform/ui/dialog.h"

namespace zefa::ui {

inline constexpr int kRadiationLengthDialog = 11440;
inline constexpr int kRadiationLengthMaterialButton = 11442;
inline constexpr int kRadiationLengthMaterialName = 11441;
inline constexpr int kRadiationLengthComplete = 11443;
inline constexpr int kRadiationLengthApproximate = 11444;

class TRadLengthDlg : public Dialog {
  Q_OBJECT

 public:
  TRadLengthDlg(QWidget* parent, const Compound& material, int resourceId = kRadiationLengthDialog);

  const Compound& Material() const { return material_; }

 protected:
  void SetupWindow() override { UpdateView(); }

 private:
  void UpdateView();

  Compound material_;
};

// Registers the dialog for its launcher, on the target's material.
void RegisterRadiationLengthDialog();

}  // namespace zefa::ui
