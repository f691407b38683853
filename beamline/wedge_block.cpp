/*
 * Computes the thickness of a degrader at a position across the beam, and prepares the profiles,
 * energies and limits for editing it. The block picks a formula or a stored profile by its shape
 * and converts between micron and mass thickness through temporary Compound copies. The dialog
 * class holds its own copies of the profiles but still asks the live wedge, through a plain
 * pointer, for thickness, slope and neighbours. That wedge must therefore outlive the dialog
 * object.
 */
#include "beamline/wedge_block.h"

#include <algorithm>
#include <cmath>

#include "beamline/beam_line.h"
#include "beamline/optical_block.h"
#include "foundation/charge_state_setting.h"
#include "foundation/text_lines.h"
#include "settings/global_objects.h"

namespace zefa {

BLOCK_Wedge::BLOCK_Wedge(const char* label, int materialZ, BLOCK* after)
    : BLOCK_Compound_CS(kWedgeBlock, label, materialZ, after), ClassCalculateForBlock(this) {
  SetDefect(0.1, 0);
}

BLOCK* BLOCK_Wedge::Clone() const {
  auto* copy = new BLOCK_Wedge(*this);
  // The calculation base was constructed with the original block's address, so the clone is made
  // its own owner.
  copy->SetOwner(copy);
  return copy;
}

double BLOCK_Wedge::MassThicknessOf(double micron) const {
  // Working on a plain Compound copy leaves the block's own thickness alone and bypasses the
  // SetThickness override, which would rescale the profiles.
  Compound copy(static_cast<const Compound&>(*this));
  copy.SetThickness(micron, kMicronEffective);
  return copy.GetEffectiveMassThickness();
}

const CurvedProfileBase* BLOCK_Wedge::ActiveProfile() const {
  // A selected profile without tables counts as absent; callers then fall back to the uniform
  // thickness or a zero slope.
  if (shape_ == kCurvedShape && HasCurvedProfile()) return curved_.get();
  if (shape_ == kCustomShape && HasCustomShape()) return custom_.get();
  return nullptr;
}

double BLOCK_Wedge::ThicknessAt(double x, double y) {
  const double t0 = MaterialThickness();
  // Reversal mirrors the x position for the other shapes; a plain wedge is reversed by the sign of
  // its slope instead.
  if (direction == 1 && shape_ != kWedgeShape) x = -x;
  const double u = y != kNoPosition && plane == 1 ? y : x;
  switch (shape_) {
    case kWedgeShape:
      return ThicknessAtPosition(u);
    case kHomogeneousShape:
      return t0;
    default: {
      const CurvedProfileBase* profile = ActiveProfile();
      if (!profile) return t0;
      const double micron = profile->ThicknessAt(u);
      return micron != 0 ? MassThicknessOf(micron) : 0;
    }
  }
}

double BLOCK_Wedge::ThicknessAtPosition(double u, double slope) {
  if (slope == kNoPosition) slope = SlopeAngle();
  const double t0 = MaterialThickness();
  if (t0 == 0) return 0;
  // The factor 1000 turns mm into micron. A slope of 10 mrad at u = 20 mm adds the mass thickness
  // of about 200 micron of material.
  return t0 + std::tan(slope * 0.001) * MassThicknessOf(u * 1000);
}

double BLOCK_Wedge::SlopeAngle() const {
  if (shape_ == kWedgeShape) return slope_;
  const CurvedProfileBase* profile = ActiveProfile();
  return profile ? profile->SlopeAngle() : 0;
}

void BLOCK_Wedge::SetThickness(double value, int unit) {
  // The material comes first, because the profiles are scaled to the micron thickness read back
  // from it. Only the profile of the current shape is rescaled.
  Compound::SetThickness(value, unit);
  if (shape_ == kCurvedShape && HasCurvedProfile()) curved_->ScaleToThickness(GetThickness(kMicronEffective));
  if (shape_ == kCustomShape && HasCustomShape()) custom_->ScaleToThickness(GetThickness(kMicronEffective));
}

void BLOCK_Wedge::SetProfileFileName(const char* text) { profileFile_ = text ? FirstLine(text) : std::string(); }

void BLOCK_Wedge::SetShapeFileName(const char* text) { shapeFile_ = text ? FirstLine(text) : std::string(); }

BLOCK_Wedge_Dlg::BLOCK_Wedge_Dlg(BLOCK_Wedge* w)
    : wedge(w),
      wantedProfile(w->wantedProfile),
      slope(w->GetWedgeAngle()),
      plane(w->plane),
      profileInternal(w->IsProfileInternal()),
      shapeInternal(w->IsShapeInternal()),
      coefficients(w->coefficients),
      polynomialOrder(w->polynomialOrder) {
  currentSlope = w->SlopeAngle();
  // Deep copies let the dialog change its profiles without touching those of the wedge.
  if (w->GetCurvedProfile()) curved = std::make_unique<CurvedProfile>(*w->GetCurvedProfile());
  if (w->GetCustomShape()) custom = std::make_unique<CustomShape>(*w->GetCustomShape());
  fieldUpstream = w->FirstFieldElementUpstream();
  BLOCK* previous = w->PrevEnabled();
  opticUpstream = previous ? previous->FirstOpticalUpstream() : nullptr;
  BLOCK* next = w->NextEnabled();
  fieldDownstream = next ? next->NextFieldElement(false) : nullptr;
  if (Creglage* setting = gSettingNucleus) {
    const int stage = fieldUpstream ? std::max(static_cast<BLOCK_Optic*>(fieldUpstream)->ChargeIndex(), 0) : 0;
    // This changes the charge of the shared setting nucleus, and both energies below are computed
    // with it. The stage is that of the upstream field element, with a negative index taken as 0;
    // a stage beyond the known charge states leaves the charge as it was.
    if (stage < setting->GetChargeStateCount()) setting->SetQFromDouble(setting->GetChargeState(stage));
    if (previous) energyIn = previous->EnergyAfter(*setting, -1, 0);
    energyOut = w->EnergyAfter(*setting, -1, 0);
  }
}

double BLOCK_Wedge_Dlg::ThicknessAtPosition(double u, double slopeAngle) {
  if (slopeAngle == BLOCK_Wedge::kNoPosition) slopeAngle = wedge->SlopeAngle();
  const double t0 = wedge->MaterialThickness();
  if (t0 <= 0) return 0;
  if (!fieldUpstream || slopeAngle == 0) return t0;
  return wedge->ThicknessAtPosition(u, slopeAngle);
}

std::optional<BentPlate> BLOCK_Wedge_Dlg::CalculateCurvedProfile(double angle, double x0, double length, int n,
                                                                 CurvedProfileBase& profile) {
  if (wedge->MaterialThickness() <= 0) return std::nullopt;
  // Tables with the wanted number of intervals are kept and only moved to the new extent.
  if (profile.HasTables() && profile.Thicknesses()->GetN() == n)
    profile.SetExtent(x0, length);
  else
    profile.CreateTables(n, x0, length);
  Compound layer(wedge->Material());
  distribution& thickness = *profile.Thicknesses();
  for (int i = 0; i <= thickness.GetN(); ++i) {
    // The wedge formula yields mg/cm2 while the profile holds micron, so each point is converted
    // through a layer of the wedge's material.
    layer.SetThickness(ThicknessAtPosition(thickness.GetX(i), angle), kMgPerCm2Effective);
    thickness.PutValue(i, layer.GetThickness(kMicronEffective));
  }
  return profile.BendPlate();
}

void BLOCK_Wedge_Dlg::ComputeSlitLimits() {
  slitLower = -1000;
  slitUpper = 1000;
  dispersion = opticUpstream ? static_cast<BLOCK_Optic*>(opticUpstream)->Dispersion(plane, true) : 0;
  const auto narrow = [&](BLOCK* b) {
    const SlitRange& slits = b->Plane(plane).slits;
    if (!slits.IsEnabled()) return;
    slitLower = std::max(slitLower, slits.Lower());
    slitUpper = std::min(slitUpper, slits.Upper());
  };
  // Going upstream, the first block with a length, or the stripper, still counts before the walk
  // stops; going downstream, the first block with a length is left out.
  for (BLOCK* b = wedge->PrevEnabled(); b; b = b->PrevEnabled()) {
    narrow(b);
    if (b == gStripperBlock || b->GetLength() > 0) break;
  }
  for (BLOCK* b = wedge->NextEnabled(); b && b->GetLength() <= 0; b = b->NextEnabled()) narrow(b);
  const double micron = wedge->GetThickness(kMicronEffective);
  // A negative slope thins the wedge towards the upper slit, a positive one towards the lower. For
  // 1000 micron and an upper slit at 30 mm the limit is -atan(0.9 / 30), about -30 mrad. The floor
  // of 0.01 mm keeps a slit at the axis from dividing by zero.
  slopeLower = -std::atan(0.9 * micron * 0.001 / std::max(std::fabs(slitUpper), 0.01)) * 1000;
  slopeUpper = std::atan(0.9 * micron * 0.001 / std::max(std::fabs(slitLower), 0.01)) * 1000;
  if (gSettingNucleus) energyOut = wedge->EnergyAfter(*gSettingNucleus, -1, 0);
}

}  // namespace zefa
