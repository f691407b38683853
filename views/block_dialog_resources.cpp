/*
 * Looks up a block kind's dialog id in a table indexed by kind, so the entries must stand in the
 * order of the kind numbers.
 */
#include "views/block_dialog_resources.h"

#include "beamline/block_kind.h"

namespace zefa::ui {

namespace {

// By block kind.
constexpr int kBlockDialogs[kBlockKindCount] = {
    kTargetDialog,
    kStripperDialog,
    kWedgeDialog,
    kMatterBlockDialog,  // material
    kMatterBlockDialog,  // Faraday cup
    kDipoleDialog,
    kWienFilterDialog,
    kDriftDialog,
    kRotateDialog,
    kShiftDialog,
    kElectrostaticDipoleDialog,
    kGasFilledSeparatorDialog,
    kCompensatingDipoleDialog,
    kRfSeparatorDialog,
    kRfBuncherDialog,
    kSolenoidDialog,
    kDelayDialog,
    kFitDialog,
};

}  // namespace

// The range test guards the index into the table.
int BlockDialogResource(int kind) { return IsBlockKind(kind) ? kBlockDialogs[kind] : 0; }

}  // namespace zefa::ui
