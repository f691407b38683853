// The radiation-length window: both formulas for elements and water, and the
// view refreshed after the material editor however it ends.

#include "tools/dialogs/radiation_length_dialog.h"

#include <gtest/gtest.h>

#include <QDialog>

#include "editors/nucleus_target/material_dialog.h"
#include "matter/tests/energy_loss_fixtures.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing_fixtures::Water;

TEST(RadiationLengthWindow, BothFormulas) {
  struct Case {
    Compound material;
    const char* complete;
    const char* approximate;
  };
  // Carbon, lead and water. The approximate formula comes out above the complete one for carbon
  // and water but below it for lead, so a mix-up of the two fields would fail in each case.
  const Case cases[] = {{Compound(6), "42.70", "43.01"}, {Compound(82), "6.37", "6.31"}, {Water(), "36.08", "36.33"}};
  for (const Case& c : cases) {
    TRadLengthDlg dialog(nullptr, c.material);
    dialog.show();
    EXPECT_EQ(dialog.Text(kRadiationLengthComplete), c.complete);
    EXPECT_EQ(dialog.Text(kRadiationLengthApproximate), c.approximate);
  }
}

TEST(RadiationLengthWindow, CancelledEditorStillRefreshes) {
  TRadLengthDlg dialog(nullptr, Water());
  dialog.show();
  testing_support::SaveRenderings(dialog, "radiation_length");
  // A marker that can only vanish if the view is written again after the editor closes.
  dialog.SetText(kRadiationLengthComplete, "stale");
  // Armed before the click, because the click does not return while the modal editor is open.
  testing_support::WhenModalShows<QDialog>([](QDialog& editor) { editor.reject(); });
  testing_support::ClickControl(dialog, kRadiationLengthMaterialButton);
  EXPECT_EQ(dialog.Text(kRadiationLengthComplete), "36.08");
}

}  // namespace
}  // namespace zefa::ui
