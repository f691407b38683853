#include "app/result_keeper.h"

#include "engine/result_registry.h"

namespace zefa {

// A calculation that runs (a pinned stamp) may have switched settings for
// itself: its results are judged after it.
bool ResultKeeper::ClearWanted(bool modalRunning) const {
  if (modalRunning || ResultStampPinned()) return false;
  return gLastResultIndex < 0 || CurrentResultStamp() != ResultsStamp();
}

bool ResultKeeper::ModalDialogsClosed() const {
  return !ResultStampPinned() && gLastResultIndex >= 0 && CurrentResultStamp() != ResultsStamp();
}

}  // namespace zefa
