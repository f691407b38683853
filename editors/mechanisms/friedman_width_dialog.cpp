/*
 * Edits three Friedman options directly in gOptions and shows the energies and the width that
 * follow for the setting fragment. SetupWindow keeps the incoming values, fills the controls and
 * marks the dialog ready before the first calculation. After that a click on a mode button or box
 * passes through SettingsChanged into gOptions and on to Compute. OK therefore has no option left
 * to store, while Cancel has to write the kept values back.
 */
#include "editors/mechanisms/friedman_width_dialog.h"

#include <algorithm>

#include "beamline/matter_blocks.h"
#include "deexcitation/fireball.h"
#include "deexcitation/prefragment_excitation.h"
#include "reactions/prefragment_search.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "editors/mechanisms/mechanism_dialog.h"
#include "editors/mechanisms/reaction_text.h"
#include "foundation/charge_state_setting.h"
#include "foundation/nuclear_properties.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "reactions/momentum_width.h"
#include "settings/global_objects.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"

namespace zefa::ui {

namespace {

constexpr int kWidthModeCount = 3;
constexpr int kFriedmanWidthOptionGroup = 8;  // "Friedman"

}  // namespace

TFriedmanDlg::TFriedmanDlg(QWidget* parent) : Dialog(parent, kFriedmanDialog) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  for (int i = 0; i < kWidthModeCount; ++i) OnCommand(kFriedmanModeFirst + i, [this] { SettingsChanged(); });
  for (int id : {kFriedmanPrefragmentOption, kFriedmanCoulomb}) OnCommand(id, [this] { SettingsChanged(); });
}

void TFriedmanDlg::SetupWindow() {
  const ProgramOptions& o = *gOptions;
  SetText(kFriedmanReactionLine, ReactionLineText());
  savedMode_ = o.FriedmanMode;
  savedApf_ = o.FriedmanApf;
  savedCoulomb_ = o.FriedmanCoulomb;
  SetChecked(kFriedmanPrefragmentOption, o.FriedmanApf == 1);
  SetChecked(kFriedmanCoulomb, o.FriedmanCoulomb == 1);
  SetText(kFriedmanSurface, TidyNumber("%.3f", kSurfaceCoefficientG));
  SetReadOnly(kFriedmanSurface);
  // A stored mode outside 0 to 2 selects the nearest button: 7 checks mode 2. The SettingsChanged
  // call below then writes 2 to the options, while savedMode_ still holds 7 for Cancel.
  SetChecked(kFriedmanModeFirst + std::clamp(o.FriedmanMode, 0, kWidthModeCount - 1));
  SetChecked(kFriedmanMakeDefault, false);
  // Must precede SettingsChanged, which returns at once while the dialog is not ready and would
  // leave the result cells unfilled.
  SetReady(true);
  SettingsChanged();
}

void TFriedmanDlg::SettingsChanged() {
  if (!IsReady()) return;
  ProgramOptions& o = *gOptions;
  for (int i = 0; i < kWidthModeCount; ++i)
    if (IsChecked(kFriedmanModeFirst + i)) o.FriedmanMode = i;
  o.FriedmanApf = IsChecked(kFriedmanPrefragmentOption) ? 1 : 0;
  o.FriedmanCoulomb = IsChecked(kFriedmanCoulomb) ? 1 : 0;
  Compute();
}

void TFriedmanDlg::Compute() {
  if (!gSettingNucleus || !gProjectile) return;
  const bool prefragmentOption = gOptions->FriedmanApf == 1;
  for (int id : {kFriedmanPrefragmentLabel, kFriedmanPrefragment, kFriedmanMassLabel, kFriedmanMass})
    ShowControl(id, prefragmentOption);
  Celement fragment(*gSettingNucleus);
  double mass = fragment.GetA();
  if (prefragmentOption && gFireball2) {
    Celement prefragment;
    // From here on the prefragment stands in for the fragment, so the Q value and the excitation
    // below belong to it.
    mass = FindPrefragment(*gFireball2, *gSettingNucleus, prefragment);
    fragment = prefragment;
    SetText(kFriedmanPrefragment, Format("%s", fragment.GetText().c_str()));
    SetText(kFriedmanMass, Format("%.1f", mass));
  }
  double q = 0;
  double s = 0;
  // When the setting nucleus is the projectile itself nothing is removed, and all three energies
  // stay 0.0.
  if (!gSettingNucleus->IsSameNucleus(*gProjectile)) {
    q = FragmentQValue(fragment, TargetNucleus());
    if (gFireball2) s = PrefragmentExcitation(*gFireball2, static_cast<int>(mass), true, false, true);
  }
  SetText(kFriedmanEnergyFirst, Format("%.1f", q));
  SetText(kFriedmanEnergyFirst + 1, Format("%.1f", s));
  // The sum is rounded on its own: 1.04 and 1.04 show as 1.0 and 1.0, but their sum as 2.1.
  SetText(kFriedmanEnergyFirst + 2, Format("%.1f", q + s));
  // The width is asked for the setting nucleus, even when the energies above were taken for its
  // prefragment.
  SetText(kFriedmanWidth, Format("%.1f", MomentumWidth(*gSettingNucleus, kWidthFriedman, true, false)));
}

void TFriedmanDlg::CmOk() {
  CloseWindow(kIdOk);
  SendToParent(*this, kCmChildDialogChanged);
  if (IsChecked(kFriedmanMakeDefault)) MarkOptionGroupChanged(kFriedmanWidthOptionGroup);
}

void TFriedmanDlg::CmCancel() {
  ProgramOptions& o = *gOptions;
  o.FriedmanMode = savedMode_;
  o.FriedmanApf = savedApf_;
  o.FriedmanCoulomb = savedCoulomb_;
  Dialog::CmCancel();
}

}  // namespace zefa::ui
