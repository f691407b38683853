#pragma once
// The resources of each block kind: its picture and its dialog. The views open
// a block's dialog by the kind's resource id; the main window edits the target
// and the stripper on its own commands.

namespace zefa::ui {

// Pictures of the block kinds (image resource 13280 + kind), 31 x 20.
inline constexpr int kBlockPictureFirst = 13280;
inline constexpr int kBlockPictureWidth = 31;
inline constexpr int kBlockPictureHeight = 20;

inline constexpr int kCmTargetDialog = 18843;
inline constexpr int kCmStripperDialog = 18844;

inline constexpr int kTargetDialog = 11031;
inline constexpr int kStripperDialog = 11038;
inline constexpr int kWedgeDialog = 11033;
inline constexpr int kMatterBlockDialog = 11034;  // material block and Faraday cup
inline constexpr int kDipoleDialog = 18507;
inline constexpr int kWienFilterDialog = 18512;
inline constexpr int kDriftDialog = 18508;
inline constexpr int kRotateDialog = 18509;
inline constexpr int kShiftDialog = 1091;
inline constexpr int kElectrostaticDipoleDialog = 18510;
inline constexpr int kGasFilledSeparatorDialog = 18511;
inline constexpr int kCompensatingDipoleDialog = 18513;
inline constexpr int kRfSeparatorDialog = 18514;
inline constexpr int kRfBuncherDialog = 18520;
inline constexpr int kSolenoidDialog = 18515;
inline constexpr int kDelayDialog = 18516;
inline constexpr int kFitDialog = 18525;

// The dialog resource of the kind; 0 for a kind outside 0..17.
int BlockDialogResource(int kind);

}  // namespace zefa::ui
