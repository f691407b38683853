#pragma once
// Whether a nucleus can appear on the chart of a calculation: known in the
// chart, or made by a fission mechanism that is the main one.

#include "foundation/nucleus.h"

namespace zefa {

// 1 when the nuclide state of the nucleus is above 0, or when a fission model
// of the main mechanism (fusion-fission for 2, Coulomb fission for 3, the
// three abrasion-fission regions for 4 to 6) that is active in
// gActiveMechanisms gives it a positive cross section; 0 otherwise.
int ProducibleInChart(const Celement& nucleus);

// 1 when the nuclide state of the nucleus is above 0, or when a cached model
// of the main fission mechanism (FissionModelSlots) whose slot bit is set in
// "HML_show" gives it a final cross section or emitted nucleons as an excited
// fragment; 0 otherwise. Computes no model.
int IsFissionFragmentKnown(const Celement& nucleus);

}  // namespace zefa
