/*
 * Recomputes a beam's sigma whenever the interaction area or the percentage changes. The area is
 * kept in the global gInteractionArea, while sigma and the percentage reach the caller's variables
 * only through CmOk.
 */
#include "tools/dialogs/flux_sigma_dialog.h"

#include <optional>

#include "foundation/text_format.h"
#include "platform/ui/button_glyphs.h"
#include "platform/ui/cell_numbers.h"
#include "tools/setup/foil_settings.h"
#include "tools/setup/foil_spot.h"

namespace zefa::ui {

TFluxSigmaDlg::TFluxSigmaDlg(QWidget* parent, double& sigma, double& percent, int resourceId)
    : Dialog(parent, resourceId), sigmaTarget_(sigma), percentTarget_(percent), percent_(percent) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}, {kIdCancel, 18594}});
  SetNumberField(kInteractionAreaEdit, "Interaction area", kNonNegativeRange);
  SetNumberField(kAreaPercentEdit, "Area", kPercentRange);
  for (const int id : {kInteractionAreaEdit, kAreaPercentEdit}) {
    SetTextLimit(id, 30);
    OnChange(id, [this] { Recalculate(); });
  }
}

void TFluxSigmaDlg::SetupWindow() {
  SetText(kAreaPercentEdit, TidyNumber("%.2f", percent_));
  SetText(kInteractionAreaEdit, TidyNumber("%.2f", gInteractionArea));
  // Until this call Recalculate returns at once, so it cannot work on a half-filled window. The
  // direct call afterwards shows the first result. It reads the fields back, so percent_ takes the
  // displayed value: 68.268 becomes 68.27.
  SetReady(true);
  Recalculate();
}

void TFluxSigmaDlg::Recalculate() {
  if (!IsReady()) return;
  const std::optional<double> percent = FieldNumber(kAreaPercentEdit);
  const std::optional<double> area = FieldNumber(kInteractionAreaEdit);
  // With either field unreadable the result shows a dash, and the last valid numbers stay in the
  // members.
  if (!percent || !area) {
    SetText(kFluxSigmaValue, "-");
    return;
  }
  percent_ = *percent;
  gInteractionArea = *area;
  sigma_ = SigmaFromInteractionArea(gInteractionArea, percent_, radius_);
  SetText(kFluxSigmaValue, Format("%.3g", sigma_));
}

void TFluxSigmaDlg::CmOk() {
  sigmaTarget_ = sigma_;
  percentTarget_ = percent_;
  CloseWindow(kIdOk);
}

}  // namespace zefa::ui
