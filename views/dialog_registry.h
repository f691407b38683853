#pragma once
// Dialogs that other parts of the program provide, opened by their dialog
// resource id on a nucleus: the charge-state set-up (29549), the nuclide and
// isomer database dialogs (1541, 1542), the decay and branching dialogs (1064,
// 1065), the transmission statistics (1068), the abrasion-fission settings
// (3302) and the residue chooser (1020). A part registers its dialog when it is built; an id without a dialog
// tells the user it is not available yet and changes nothing.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/charge_state_setting.h"
#include "platform/system/user_channel.h"

namespace zefa {
class BLOCK;
struct Calibration;
}

namespace zefa::ui {

inline constexpr int kSetupChargeStatesDialog = 29549;
inline constexpr int kNuclideDatabaseDialog = 1541;
inline constexpr int kIsomerDatabaseDialog = 1542;
inline constexpr int kDecayAnalysisDialog = 1064;
inline constexpr int kBranchingRatioDialog = 1065;
inline constexpr int kTransmissionStatisticsDialog = 1068;
inline constexpr int kAbrasionFissionSettingsDialog = 3302;
inline constexpr int kFusionResidueCalculatorDialog = 18200;
// The choose-nucleus dialog captioned "Residue", as the fusion plot dialogs ask for their residue.
inline constexpr int kChooseResidueDialog = 1020;

// Runs the dialog modally on the nucleus (which it may change) and returns how it closed.
using DialogRunner = std::function<int(QWidget* parent, Creglage& nucleus)>;

// Registers the runner of a dialog resource; a later runner of the id replaces
// it, a null one removes it.
void RegisterDialog(int resourceId, DialogRunner runner);
bool IsDialogRegistered(int resourceId);
// The resource ids with a runner, in increasing order.
std::vector<int> RegisteredDialogs();
// Runs the registered dialog; without one the user is told and kIdCancel returned.
int RunRegisteredDialog(int resourceId, QWidget* parent, Creglage& nucleus);

// How many windows of a modeless kind may be open: a new one each time it is
// asked for, or one, which is shown and raised when asked for again.
enum class ModelessCount { kNewEachTime, kOneAtATime };

// The open window of a one-at-a-time kind; null when there is none.
QPointer<QWidget>& OpenModelessWindow(int resourceId);
// Shows the window (also when hidden or minimised) above the others and activates it.
void RaiseWindow(QWidget& window);

// The runner of a tool window that opens modeless (on the nucleus, when its
// constructor takes one), deletes itself when closed, and returns kIdOk at
// once. Its parent's end closes it.
template <class Dialog>
DialogRunner ModelessRunner(int resourceId, ModelessCount count = ModelessCount::kNewEachTime) {
  return [resourceId, count](QWidget* parent, Creglage& nucleus) {
    const bool one = count == ModelessCount::kOneAtATime;
    if (QWidget* open = one ? OpenModelessWindow(resourceId).data() : nullptr) {
      RaiseWindow(*open);
      return kIdOk;
    }
    Dialog* dialog;
    if constexpr (std::is_constructible_v<Dialog, QWidget*, Creglage&>) {
      dialog = new Dialog(parent, nucleus);
    } else {
      dialog = new Dialog(parent);
    }
    dialog->SetDeleteOnClose();
    dialog->Create();
    if (one) OpenModelessWindow(resourceId) = dialog;
    return kIdOk;
  };
}

template <class Dialog>
void RegisterModelessDialog(int resourceId, ModelessCount count = ModelessCount::kNewEachTime) {
  RegisterDialog(resourceId, ModelessRunner<Dialog>(resourceId, count));
}

// The same for the dialogs that work on a block of the line (the block
// dialogs, acceptances, matrices, block settings, calibration).
using BlockDialogRunner = std::function<int(QWidget* parent, BLOCK& block)>;
void RegisterBlockDialog(int resourceId, BlockDialogRunner runner);
int RunRegisteredBlockDialog(int resourceId, QWidget* parent, BLOCK& block);
bool IsBlockDialogRegistered(int resourceId);

// Those that the block dialogs and the views open on a block.
inline constexpr int kAcceptancesDialog = 6096;
inline constexpr int kBlockOpticMatrixDialog = 1028;
inline constexpr int kBlockSettingsDialog = 18600;
inline constexpr int kCalibrationDialog = 17480;

// The same for the dialogs that edit a calibration record in place, titled
// by the quantity it calibrates (the channel calibration, 7800).
inline constexpr int kChannelCalibrationDialog = 7800;
using CalibrationDialogRunner = std::function<int(QWidget* parent, Calibration& calibration, const std::string& quantity)>;
void RegisterCalibrationDialog(int resourceId, CalibrationDialogRunner runner);
int RunRegisteredCalibrationDialog(int resourceId, QWidget* parent, Calibration& calibration,
                                   const std::string& quantity);

}  // namespace zefa::ui
