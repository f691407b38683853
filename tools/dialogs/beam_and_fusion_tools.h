#pragma once
// The beam and fusion tools opened from the menus through their launchers: the
// Brho(Erho) analyzer, the calibration dialog, the angle-on-target calculator,
// the fusion-residue calculator and the fusion information window.

namespace zefa::ui {

void RegisterBeamAndFusionTools();

}  // namespace zefa::ui
