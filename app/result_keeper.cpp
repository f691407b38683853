#include "app/result_keeper.h"

#include <utility>

#include "engine/result_registry.h"

namespace zefa {

ResultKeeper::ResultKeeper(SettingsText settings) : settings_(std::move(settings)) {}

void ResultKeeper::DialogOpening() {
  if (gLastResultIndex < 0 || takenGeneration_ == gResultsGeneration) return;
  taken_ = settings_();
  takenGeneration_ = gResultsGeneration;
}

bool ResultKeeper::ClearWanted(bool modalRunning) {
  if (!modalRunning) return SettingsChanged();
  pending_ = true;
  return false;
}

bool ResultKeeper::ModalDialogsClosed() {
  if (!std::exchange(pending_, false)) return false;
  return SettingsChanged();
}

bool ResultKeeper::SettingsChanged() const {
  if (gLastResultIndex < 0 || takenGeneration_ != gResultsGeneration) return true;
  return settings_() != taken_;
}

}  // namespace zefa
