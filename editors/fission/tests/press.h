#pragma once
// A click on a check box or radio button of a dialog, wherever the layout
// stretched it (a mouse click in its middle may miss the label).

#include <QAbstractButton>

#include "testing/gui_harness.h"

namespace zefa::testing {

inline void Press(QWidget& root, int id) {
  if (auto* button = testing_support::FindControl<QAbstractButton>(root, id)) button->click();
}

}  // namespace zefa::testing
