#pragma once
// The main window's commands that edit the beam and the matter of the line:
// Projectile (the beam dialog on a copy of the projectile, with the chart pick;
// OK also sets the second secondary-target range to the beam's), Target (the
// fusion-target form for the mechanisms that use a fusion component), Stripper
// (after either, however it closed, the other takes its angle while the two are
// held together), and the registration of the dialogs other views open by
// resource id.

#include <QWidget>

namespace zefa::ui {

inline constexpr int kCmBeam = 18842;
inline constexpr int kCmTarget = 18843;
inline constexpr int kCmStripper = 18844;
inline constexpr int kCmTransmissionStatistics = 18873;

void CmBeam(QWidget* parent);
void CmTarget(QWidget* parent);
void CmStripper(QWidget* parent);
// The matter block and transmission statistics dialogs in the dialog registry.
void RegisterExperimentDialogs();

}  // namespace zefa::ui
