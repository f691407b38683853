#pragma once
// TDecayChannelAnalysisDlg (resource 13300): chooses the channel and the cross
// section of the evaporation calculator's decay-channel chart, absolute or as
// a ratio, on the program-wide gDecayChannelSelection. "Plot" hands the
// selection and its mode text to the caller.

#include <string>

#include "platform/ui/dialog.h"
#include "tools/reactioncalc/decay_channel_selection.h"

namespace zefa::ui {

inline constexpr int kDecayChannelAnalysisDialog = 13300;

// The first radios of the groups, counted on by the selection's fields.
inline constexpr int kDecayChannelRadio = 13311;  // 13311..13321: 1n .. Break-up, Initial
inline constexpr int kDecayValueRadio = 13341;    // 13341..13344
inline constexpr int kDecayModeRadio = 13351;     // 13351..13352
inline constexpr int kDecayRatioRadio = 13361;    // 13361..13364
inline constexpr int kDecayRatioGroup = 13360;
inline constexpr int kDecayModeText = 13303;

class TDecayChannelAnalysisDlg : public Dialog {
  Q_OBJECT

 public:
  TDecayChannelAnalysisDlg(QWidget* parent, DecayChannelSelection* result, std::string* title,
                           int resourceId = kDecayChannelAnalysisDialog);

 protected:
  void SetupWindow() override;
  void CmOk() override;

 private:
  // The rules of the channel, the radios of the selection and the mode text.
  void ShowSelection();
  void ShowModeText();
  // The first selected radio of a group of count from first.
  int SelectedOf(int first, int count) const;

  DecayChannelSelection* result_;
  std::string* title_;
  std::string modeText_;
};

}  // namespace zefa::ui
