#pragma once
// The wedge thickness that the field elements around a wedge call for.

#include <optional>

#include "beamline/wedge_block.h"

namespace zefa {

// The thickness (mg/cm2 along the path) that brings the setting fragment from
// its energy before the wedge to the energy the next field element downstream
// is set for, the losses in the matter blocks between undone. Nullopt without
// such a field element, without a setting fragment, and for a disabled wedge.
std::optional<double> WedgeThicknessFromOptics(const BLOCK_Wedge_Dlg& wedge);

}  // namespace zefa
