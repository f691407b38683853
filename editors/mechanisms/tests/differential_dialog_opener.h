#pragma once
// The differential cross-section dialog as a user opens it: from the
// cross-section value dialog of the nucleus, the two-body reaction chosen.

#include <QComboBox>

#include "editors/fission/cross_section_value_dialog.h"
#include "foundation/mechanisms.h"
#include "testing/gui_harness.h"

namespace zefa::testing {

inline void OpenDifferentialDialog(Celement& nucleus) {
  ui::TCSDlg values(nullptr, nucleus);
  values.Create();
  auto* reactions = testing_support::FindControl<QComboBox>(values, ui::kCsValueMechanismList);
  reactions->setCurrentIndex(kTwoBodyReaction);
  emit reactions->activated(kTwoBodyReaction);
  testing_support::ClickControl(values, ui::kCsValueDifferential);
  testing_support::ClickControl(values, kIdCancel);
}

}  // namespace zefa::testing
