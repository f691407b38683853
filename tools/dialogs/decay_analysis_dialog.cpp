/*
 * Runs the decay analysis from CheckNucleus and lays its texts and marks over the base isotopes
 * dialog. The thresholds live in gOptions: a typed value is written there and CheckNucleus runs
 * again. The conflict buttons walk the chart by showing one nucleus after another until analysis_
 * reports a conflict. The calculators work on the shared selected nucleus, so the edited one is
 * copied there before they start.
 */
#include "tools/dialogs/decay_analysis_dialog.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <optional>
#include <string>

#include "foundation/chart_tables.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/command_target.h"
#include "platform/ui/controls.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/shell_open.h"
#include "settings/global_objects.h"
#include "settings/setting_controls.h"
#include "settings/version_number.h"
#include "tools/dialogs/decay_calculator_dialog.h"
#include "tools/dialogs/mass_formula_dialog.h"
#include "views/dialog_registry.h"
#include "views/outside_pages.h"

namespace zefa::ui {

namespace {

// Controls of the isotopes dialog that the analysis does not use.
constexpr int kUnusedIsotopeControls[] = {kDecayAnalysisButton, kTransformUnknownButton, kSearchBoundButton,
                                          kIncludeUnboundBox, kIsotopeAtomicMass, kDiscoveryAvailableBox,
                                          kColourStateCombo, kBackgroundColourControl, kElementColourControl,
                                          kRateColourControl, kBranchRatioButton};
// Pictures of outcomes the analysis never has.
constexpr int kNeverShownPictures[] = {9142, 9146, 9159, 9163, 9172};

struct OutsidePageButton {
  int button;
  int page;
};
constexpr OutsidePageButton kOutsidePageButtons[] = {{9123, kCmNuclideChartPage},
                                                     {9124, kCmElementCardPage},
                                                     {9122, kCmNuclideDataPage},
                                                     {9125, kCmIsotopeTablePage}};

constexpr int kThresholdEditLimit = 15;

// Takes a printf format for one double; 5 with "%.2f" is "5.00" before TrimNumberText shortens it.
std::string TrimmedNumber(const char* format, double value) {
  std::string text = Format(format, value);
  TrimNumberText(text);
  return text;
}

}  // namespace

TIsotopExDlg::TIsotopExDlg(QWidget* parent, Celement& nucleus) : TIsotopDlg(parent, nucleus, kDecayAnalysisDialog) {
  SetNumberField(kStableThresholdEdit, "Stable half-life threshold", InUnit(kPositiveRange, "s"));
  SetNumberField(kBranchRatioEdit, "Branching ratio threshold", {0, 100, true, true, "%"});
  for (int id : {kStableThresholdEdit, kBranchRatioEdit}) {
    SetTextLimit(id, kThresholdEditLimit);
    OnChange(id, [this] { ThresholdsTyped(); });
  }
  OnCommand(kPreviousConflictButton, [this] { StepToConflict(-1); });
  OnCommand(kNextConflictButton, [this] { StepToConflict(1); });
  OnCommand(kAlphaDecayButton, [this] { RunCalculator(kAlphaDecayDialog); });
  OnCommand(kProtonRadioactivityButton, [this] { RunCalculator(kProtonRadioactivityDialog); });
  OnCommand(kSpontaneousFissionButton, [this] { RunCalculator(kSpontaneousFissionDialog); });
  OnCommand(kHalfLivesAboutButton, [this] { RunHalfLifeAbout(this); });
  // The page is fixed when the button is bound, but edited_ is read at the click, so the link
  // follows the current nucleus.
  for (const OutsidePageButton& link : kOutsidePageButtons)
    OnCommand(link.button, [this, page = link.page] { OpenOutsidePage(page, edited_); });
  ShowPictures();
}

void TIsotopExDlg::ShowPictures() {
  const auto picture = [](const char* file, QSize size) {
    return QPixmap::fromImage(ReadResourceImage(QString(":/images/pictures/") + file, size));
  };
  const QPixmap outcomes[] = {picture("channel_closed.svg", {20, 20}), picture("channel_open.svg", {20, 20}),
                              picture("channel_unbound.svg", {20, 20})};
  // Each row has three consecutive labels, its first id plus the outcome: 0 closed, 1 open, 2
  // unbound. Row 9140 thus has its unbound picture at 9142, one of those SetupWindow hides for
  // good. An id without a label is skipped.
  for (int row : {9140, 9144, 9148, 9152, 9158, 9162, 9165, 9170})
    for (int outcome = 0; outcome < 3; ++outcome)
      if (auto* label = qobject_cast<QLabel*>(FindControlById(*this, row + outcome))) label->setPixmap(outcomes[outcome]);
  if (auto* label = qobject_cast<QLabel*>(FindControlById(*this, kConflictPicture)))
    label->setPixmap(picture("chart_conflict.svg", {32, 28}));
}

void TIsotopExDlg::SetupWindow() {
  // The base setup comes first, so the caption and the hidden controls set below have the last
  // word.
  TIsotopDlg::SetupWindow();
  SetCaption("Dialog \"Isotopes\" extended version : Decay analysis");
  SetText(kAnalysisMassesGroup, "from " + std::string(kProductName) + " masses  [in MeV]");
  for (int id : kUnusedIsotopeControls) ShowControl(id, false);
  for (int id : kNeverShownPictures) ShowControl(id, false);
  for (const OutsidePageButton& link : kOutsidePageButtons)
    for (const OutsidePage& page : kOutsidePages)
      if (page.id == link.page) SetText(link.button, OutsidePageLabel(page, edited_));
  {
    // Filling the cells must not count as typing: ThresholdsTyped would store the rounded texts
    // back into the options.
    auto quiet = SuspendNotifications();
    SetText(kStableThresholdEdit, TrimmedNumber("%.2e", gOptions->HalflifeThresholdStable));
    SetText(kBranchRatioEdit, TrimmedNumber("%.2f", gOptions->DecayBranchRatio));
  }
  // Set only once the controls are prepared, so a CheckNucleus call made during the base setup
  // does no analysis; the call below then makes the first one.
  analysisReady_ = true;
  CheckNucleus(false);
}

void TIsotopExDlg::CheckNucleus(bool forceError) {
  TIsotopDlg::CheckNucleus(forceError);
  // Hidden again after each base check, so that a check which shows the button cannot bring it
  // back.
  ShowControl(kSeeHistoryButton, false);
  // Cleared before the early return, so a nucleus that is not analysed does not keep the conflict
  // mark of the one before.
  analysis_ = DecayAnalysis();
  if (!analysisReady_ || GetNuclideState() < 0) return;
  analysis_ = AnalyseDecay(edited_, GetNuclideState(), *gOptions);
  for (const auto& [id, text] : analysis_.view.texts) SetText(id, text);
  for (const auto& [id, shown] : analysis_.view.shown) ShowControl(id, shown);
}

// Works on the two cells independently, so one refused text does not block the other. The clamp
// applies to the stored option only; the handler does not rewrite the cell, which may therefore
// show a number outside the limits in use.
void TIsotopExDlg::ThresholdsTyped() {
  if (!analysisReady_ || !IsReady()) return;
  // A refused text leaves its threshold as it was.
  if (const std::optional<double> stable = FieldNumber(kStableThresholdEdit))
    gOptions->HalflifeThresholdStable = std::clamp(*stable, kLowestStableThreshold, kHighestStableThreshold);
  if (const std::optional<double> ratio = FieldNumber(kBranchRatioEdit))
    gOptions->DecayBranchRatio = std::clamp(*ratio, kLowestBranchRatio, kHighestBranchRatio);
  CheckNucleus(false);
}

// Treats the chart as one sequence with N running fastest. Going up, N = kMaxChooseN at Z 8 is
// followed by Z 9, N 0; going down, Z 8, N 0 is followed by Z 7, N = kMaxChooseN. At either end it
// returns at once, leaving the last nucleus tried in the window and the selected nucleus and main
// table untouched.
void TIsotopExDlg::StepToConflict(int direction) {
  int Z = edited_.GetZ(), N = edited_.GetN();
  while (true) {
    if (direction > 0) {
      if (Z >= kMaxChooseZ && N >= kMaxChooseN) return;
      N = N >= kMaxChooseN ? 0 : N + 1;
      if (N == 0) ++Z;
    } else {
      if (Z <= 1 && N <= 0) return;
      N = N <= 0 ? kMaxChooseN : N - 1;
      if (N == kMaxChooseN) --Z;
    }
    edited_ = Celement(Z, N, Z);
    ShowNucleus();
    // Depends on ShowNucleus having run CheckNucleus for the new nucleus, since that is what
    // renews analysis_.
    if (analysis_.conflict) break;
  }
  if (gSelectedNucleus != nullptr) gSelectedNucleus->SetNucleus(edited_);
  Send(gMainWindowTarget, kCmRefreshIsoTable);
}

void TIsotopExDlg::RunCalculator(int resourceId) {
  if (gSelectedNucleus == nullptr) return;
  gSelectedNucleus->SetNucleus(edited_);
  RunRegisteredDialog(resourceId, this, *gSelectedNucleus);
}

void TIsotopExDlg::CmHelp() { OpenHelpContext(ResourceId()); }

void RegisterDecayAnalysisDialog() {
  RegisterModelessDialog<TIsotopExDlg>(kDecayAnalysisDialog, ModelessCount::kOneAtATime);
}

}  // namespace zefa::ui
