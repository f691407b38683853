/*
 * Fills the window from its own copy of the values, taken in the constructor, so the caller's
 * structure may change while the window is open. The constructor loads the warning picture, and
 * SetupWindow writes the texts and decides whether that picture shows.
 */
#include "app/fragment_information_dialog.h"

#include <QLabel>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/ui/button_glyphs.h"
#include "platform/ui/resource_images.h"

namespace zefa::ui {

namespace {

constexpr int kPictureSize = 24;

std::string Printed(const char* format, double value) {
  char text[40];
  // snprintf cuts at 39 characters plus the terminator, so 1e50 printed with "%.1f" loses its last
  // digits instead of overrunning the buffer.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

TMCFisInfDlg::TMCFisInfDlg(QWidget* parent, const ConjugateFragmentValues& values, int resourceId)
    : Dialog(parent, resourceId), values_(values) {
  SetButtonGlyphs(*this, {{kIdOk, 18593}});
  if (auto* picture = Control<QLabel>(kFisLowCrossSectionPicture))
    picture->setPixmap(QPixmap::fromImage(
        ReadResourceImage(":/images/pictures/low_cross_section.svg", {kPictureSize, kPictureSize})));
}

void TMCFisInfDlg::SetupWindow() {
  const ConjugateFragmentValues& v = values_;
  SetText(kFisParentLabel, v.fissile ? "Fissile nucleus" : "Projectile");
  SetText(kFisParentEnergyLabel, v.fissile ? "Fissile nucleus energy =" : "Projectile energy =");
  SetText(kFisParentText, v.parent);
  SetText(kFisFragmentText, v.fragment);
  SetText(kFisResidualText, v.residual);
  SetText(kFisFinalFragmentText, v.finalFragment);
  const std::pair<int, double> numbers[] = {
      {kFisParentExcitation, v.parentExcitation}, {kFisFragmentExcitation, v.fragmentExcitation},
      {kFisResidualExcitation, v.residualExcitation}, {kFisMaxLabAngle, v.maxLabAngle},
      {kFisEnergyMax, v.energyMax}, {kFisEnergyMin, v.energyMin}, {kFisParentEnergy, v.parentEnergy}};
  for (const auto& [id, value] : numbers) SetText(id, Printed("%.1f", value));
  // The exponent form keeps small values readable: 0.00123 shows as 1.2e-03, where "%.1f" would
  // give 0.0.
  SetText(kFisCrossSection, Printed("%.1e", v.crossSection));
  ShowControl(kFisLowCrossSectionPicture, v.crossSection < kFisLowCrossSection);
}

}  // namespace zefa::ui
