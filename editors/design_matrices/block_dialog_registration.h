#pragma once
// Puts the dialogs that work on a block (acceptances, block matrices, general
// settings, calibration) and the block-array dialog into the dialog registry,
// so that the block dialogs, views and the design dialog open them by id.

namespace zefa::ui {

void RegisterBlockToolDialogs();

}  // namespace zefa::ui
