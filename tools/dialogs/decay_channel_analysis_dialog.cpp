/*
 * Ties four groups of radios to the program-wide decay-channel selection. A click writes the index
 * of the checked radio into one field; a new channel then goes through ShowSelection, which
 * applies the channel's rules and sets the radios again, while the other groups only need their
 * mode text renewed. Clicks are ignored until SetupWindow has reopened the selection and set the
 * dialog ready.
 */
#include "tools/dialogs/decay_channel_analysis_dialog.h"

#include "settings/evaporation_settings.h"

namespace zefa::ui {
namespace {

constexpr int kDecayChannelRadios = 11;
constexpr int kDecayValueRadios = 4;
constexpr int kDecayModeRadios = 2;
constexpr int kDecayRatioRadios = 4;

}  // namespace

TDecayChannelAnalysisDlg::TDecayChannelAnalysisDlg(QWidget* parent, DecayChannelSelection* result, std::string* title,
                                                   int resourceId)
    : Dialog(parent, resourceId), result_(result), title_(title) {
  SetBackgroundColour(Rgb(195, 198, 198));
  SetStaticTextColour(Rgb(50, 0, 50));
  DecayChannelSelection& s = gDecayChannelSelection;
  for (int i = 0; i < kDecayChannelRadios; ++i)
    OnCommand(kDecayChannelRadio + i, [this, &s] {
      if (!IsReady()) return;
      s.Channel = SelectedOf(kDecayChannelRadio, kDecayChannelRadios);
      ShowSelection();
    });
  // The handlers hold a reference to a field of the global selection, so it stays valid after the
  // constructor returns; first and count are copied.
  const auto group = [this](int first, int count, int& field) {
    for (int i = 0; i < count; ++i)
      OnCommand(first + i, [this, first, count, &field] {
        if (!IsReady()) return;
        field = SelectedOf(first, count);
        ShowModeText();
      });
  };
  group(kDecayValueRadio, kDecayValueRadios, s.Value);
  group(kDecayModeRadio, kDecayModeRadios, s.Mode);
  group(kDecayRatioRadio, kDecayRatioRadios, s.RatioTo);
}

// The index in the group is the value stored: with radio 13343 checked, the value group gives 2.
// With none checked the result is 0.
int TDecayChannelAnalysisDlg::SelectedOf(int first, int count) const {
  for (int i = 0; i < count; ++i)
    if (IsChecked(first + i)) return i;
  return 0;
}

void TDecayChannelAnalysisDlg::SetupWindow() {
  ReopenDecayChannelSelection(gDecayChannelSelection, gEvaporationChannels);
  for (int k = 0; k < kInitialDecayChannel; ++k) EnableControl(kDecayChannelRadio + k, gEvaporationChannels[k] != 0);
  SetReady(true);
  ShowSelection();
}

void TDecayChannelAnalysisDlg::ShowSelection() {
  DecayChannelSelection& s = gDecayChannelSelection;
  // The rules run before the radios are set, so the checks and the mode text show the selection as
  // the rules leave it.
  ApplyDecayChannelRules(s);
  for (int v = kSParent; v <= kSEvap; ++v) EnableControl(kDecayValueRadio + v, EntryValuesAllowed(s.Channel));
  EnableControl(kDecayRatioRadio, EntryValuesAllowed(s.Channel));  // "S parent"
  EnableControl(kDecayValueRadio + kSoTotalEvap, LeavingValueAllowed(s.Channel));
  // Checking radios from code must not run the click handlers, which would read groups that are
  // only partly set.
  auto quiet = SuspendNotifications();
  SetChecked(kDecayChannelRadio + s.Channel);
  SetChecked(kDecayValueRadio + s.Value);
  SetChecked(kDecayModeRadio + s.Mode);
  SetChecked(kDecayRatioRadio + s.RatioTo);
  ShowModeText();
}

void TDecayChannelAnalysisDlg::ShowModeText() {
  const bool ratio = gDecayChannelSelection.Mode == kRatioValue;
  ShowControl(kDecayRatioGroup, ratio);
  for (int r = 0; r < kDecayRatioRadios; ++r) ShowControl(kDecayRatioRadio + r, ratio);
  modeText_ = DecayChannelModeText(gDecayChannelSelection);
  SetText(kDecayModeText, modeText_);
}

void TDecayChannelAnalysisDlg::CmOk() {
  if (result_ != nullptr) *result_ = gDecayChannelSelection;
  if (title_ != nullptr) *title_ = modeText_;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
